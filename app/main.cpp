// Wdo: the main program. The window is the program: loading it starts the work, closing it
// ends it.

#include <QApplication>
#include <QStringList>
#include <iostream>
#include <string>
#include <vector>

#include "app/Installation.h"
#include "app/frmMain.h"
#include "ui/AnsiText.h"
#include "ui/FontPreload.h"
#include "ui/LookAndFeel.h"
#include "ui/NetscapeWarningDialog.h"
#include "ui/QtMessageBox.h"
#include "winsys/Machine.h"
#include "winsys/StartupHeap.h"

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

// The arguments after the program path, in the machine's code page.
std::vector<std::string> ProgramArguments() {
    std::vector<std::string> arguments;
    const QStringList all = QCoreApplication::arguments();
    for (int i = 1; i < all.size(); ++i)
        arguments.push_back(ui::FromQString(all[i]));
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    (void)winsys::PrepareStartupHeap();
    ui::FontConfigurationPreload fontConfiguration;
    try {
        winsys::CurrentMachine();
    } catch (const winsys::MachineError& error) {
        fontConfiguration.Discard();
        // Without its machine the program has nothing to show or change.
        std::cerr << "Wendaro: " << error.what() << '\n';
        return 2;
    }
    ui::ChooseQtPlatform();
    QApplication application(argc, argv);
    ui::ApplyProgramLook("Wdo.exe");
    ui::ScopedQtMessageBox messageBox;
    ui::ScopedNetscapeWarningView netscapeWarning;

    fontConfiguration.Wait();
    app::frmMain window;
    messageBox.Get().SetOwner(&window);
    window.SetCommandLine(CommandLineText(argc, argv));
    window.SetCommandArguments(ProgramArguments());
    const bool show = window.Form_Load();
    // The first run on a machine registers the program, as its installer would have.
    (void)app::InstallIntoMachine(QCoreApplication::applicationFilePath().toStdString());
    if (!show) {
        // No event loop runs after the switches, so what the window's controls posted to
        // themselves is never delivered; dropped at once, it is not looked up one control at
        // a time while the window is torn down.
        QCoreApplication::removePostedEvents(nullptr);
        return window.CommandLineExitCode();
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
