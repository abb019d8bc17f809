#include "tray/AboutBox.h"

#if __has_include("ui/frmAbout.h")
#include "ui/frmAbout.h"
#define WDO_HAVE_ABOUT 1
#else
#include <QDialog>
#endif

namespace tray {

QWidget* ShowAboutBoxModeless() {
#ifdef WDO_HAVE_ABOUT
    auto* about = new ui::frmAbout(nullptr);
#else
    // Until the shared About box is on this branch.
    auto* about = new QDialog(nullptr);
    about->setObjectName(QStringLiteral("frmAbout"));
    about->setWindowTitle(QStringLiteral("About Wendaro"));
#endif
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->setModal(false);
    about->show();
    return about;
}

}  // namespace tray
