// What the three browser tabs share: building their controls.

#include <QLabel>

#include "app/frmMain.h"
#include "ui/FormSupport.h"

namespace app {

void frmMain::BuildBrowserTabs() {
    BuildIETab();
    BuildNetscapeTab();
    BuildOperaTab();
}

QLabel* frmMain::MakeBrowserLabel(const QString& name, int index, const QString& caption,
                                  QWidget* parent) {
    auto* label = ui::NewLabel(caption, parent);
    label->setObjectName(ui::ArrayName(name, index));
    return label;
}

}  // namespace app
