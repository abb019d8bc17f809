// WdoSysTray: the notification-area icon of Wendaro.

#include <QApplication>
#include <iostream>

#include "tray/EndSignalWatcher.h"
#include "tray/frmSysTray.h"
#include "ui/FontPreload.h"
#include "ui/LookAndFeel.h"
#include "ui/QtMessageBox.h"
#include "winsys/Application.h"
#include "winsys/Machine.h"

int main(int argc, char** argv) {
    ui::QtStartEnvironment environment;
    ui::FontConfigurationPreload fontConfiguration(environment);
    try {
        winsys::CurrentMachine();
    } catch (const winsys::MachineError& error) {
        fontConfiguration.Discard();
        // Without its machine the program has nothing to offer.
        std::cerr << "WdoSysTray: " << error.what() << '\n';
        return 2;
    }
    QApplication app(argc, argv);
    ui::ApplyProgramLook("WdoSysTray.exe");
    // The window is never shown; the program ends when it has unloaded and no About box is
    // open any more.
    QApplication::setQuitOnLastWindowClosed(false);
    winsys::SetAppTitle("WdoSysTray");
    ui::ScopedQtMessageBox messageBox;
    // Before the window loads: an end request that comes meanwhile waits for the event loop.
    tray::EndSignalWatcher endSignals;

    environment.Release(fontConfiguration);
    tray::frmSysTray form;
    QObject::connect(&form, &tray::frmSysTray::Unloaded, &app, [&form] {
        if (form.AboutBox() == nullptr || !form.AboutBox()->isVisible()) {
            QCoreApplication::quit();
        } else {
            QApplication::setQuitOnLastWindowClosed(true);
        }
    });
    QObject::connect(&endSignals, &tray::EndSignalWatcher::EndRequested, &form,
                     [&form] { form.EndProgram(); });
    return QApplication::exec();
}
