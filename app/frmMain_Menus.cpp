// The commands of the menus, the toolbar and the tab strip.

#include <QAction>
#include <QGroupBox>
#include <QTabWidget>

#include "app/frmMain.h"
#include "ui/FormSupport.h"

namespace app {

void frmMain::InitializeCommands() {
    auto wire = [this](QAction* item, auto command) {
        item->setEnabled(true);
        connect(item, &QAction::triggered, this, command);
    };
    wire(mnuFile(11), [this] { close(); });
    wire(mnuView(0), [this] { RefreshDisplay(); });
    wire(mnuView(7), [this] { SelectLanguage(); });
    connect(SSTab(), &QTabWidget::currentChanged, this, [this](int) { SSTab_Click(0); });
}

void frmMain::SSTab_Click(int /*previousTab*/) {
    const int shown = SSTab()->currentIndex();
    for (int index = 0; index <= 14; ++index) {
        QGroupBox* frame = fraFrame(index);
        frame->setEnabled(frame->parentWidget() == picContainer(shown));
    }
}

}  // namespace app
