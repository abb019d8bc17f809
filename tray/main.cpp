// WdoSysTray: the notification-area icon of Wendaro.

#include <QApplication>

#include "tray/frmSysTray.h"
#include "ui/QtMessageBox.h"
#include "winsys/Application.h"

int main(int argc, char** argv) {
    ui::ChooseQtPlatform();
    QApplication app(argc, argv);
    // The window is never shown; the program ends when it has unloaded and no About box is
    // open any more.
    QApplication::setQuitOnLastWindowClosed(false);
    winsys::SetAppTitle("WdoSysTray");
    ui::ScopedQtMessageBox messageBox;

    tray::frmSysTray form;
    QObject::connect(&form, &tray::frmSysTray::Unloaded, &app, [&form] {
        if (form.AboutBox() == nullptr) {
            QCoreApplication::quit();
        } else {
            QApplication::setQuitOnLastWindowClosed(true);
        }
    });
    return QApplication::exec();
}
