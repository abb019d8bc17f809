// Wdo: the main program. The window is the program: loading it starts the work, closing it
// ends it.

#include <QApplication>
#include <string>

#include "app/ProgramFolder.h"
#include "app/frmMain.h"
#include "ui/LookAndFeel.h"
#include "ui/QtMessageBox.h"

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
    ui::ChooseQtPlatform();
    QApplication application(argc, argv);
    ui::ApplyLookAndFeel(app::InstalledProgramHostPath("Wdo.exe.manifest"));
    ui::ScopedQtMessageBox messageBox;

    app::frmMain window;
    messageBox.Get().SetOwner(&window);
    window.SetCommandLine(CommandLineText(argc, argv));
    if (!window.Form_Load())
        return 0;
    window.show();
    return QApplication::exec();
}
