// Wdo: the main program. The window is the program: loading it starts the work, closing it
// ends it.

#include <QApplication>
#include <iostream>
#include <string>

#include "app/HiddenLoad.h"
#include "app/Installation.h"
#include "app/ProgramFolder.h"
#include "app/frmMain.h"
#include "ui/LookAndFeel.h"
#include "ui/NetscapeWarningDialog.h"
#include "ui/QtMessageBox.h"
#include "winsys/Machine.h"

namespace {

// The command line after the program path, as Windows hands it over: arguments joined by
// blanks, those with blanks quoted.
std::string CommandLineText(int argc, char** argv) {
    std::string text;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (!text.empty())
            text += ' ';
        if (argument.find(' ') != std::string::npos)
            argument = '"' + argument + '"';
        text += argument;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        winsys::CurrentMachine();
    } catch (const winsys::MachineError& error) {
        // Without its machine the program has nothing to show or change.
        std::cerr << "Wendaro: " << error.what() << '\n';
        return 2;
    }
    ui::ChooseQtPlatform();
    QApplication application(argc, argv);
    ui::ApplyLookAndFeel(app::InstalledProgramHostPath("Wdo.exe.manifest"));
    ui::ScopedQtMessageBox messageBox;
    ui::ScopedNetscapeWarningView netscapeWarning;

    const bool hiddenLoad = argc == 3 && std::string(argv[1]) == "--load-hidden";
    app::frmMain window;
    messageBox.Get().SetOwner(&window);
    window.SetCommandLine(hiddenLoad ? std::string() : CommandLineText(argc, argv));
    const bool show = window.Form_Load();
    // The first run on a machine registers the program, as its installer would have.
    (void)app::InstallIntoMachine(QCoreApplication::applicationFilePath().toStdString());
    if (!show)
        return 0;
    if (hiddenLoad) {
        const int result = app::RunHiddenLoad(window, argv[2]);
        window.Form_Unload();
        return result;
    }

    window.show();
    if (ui::IsHeadless()) {
        // Nobody can use a window without a display: it closes once it has been built.
        QApplication::processEvents();
        std::cerr << "Wendaro: no display; the main window closes after starting.\n";
        window.close();
        return 0;
    }
    return QApplication::exec();
}
