// Wdo: the main program. The window is the program: loading it starts the work, closing it
// ends it.

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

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
std::string CommandLineText(const std::vector<std::string>& arguments) {
    std::string text;
    for (std::string argument : arguments) {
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
    for (int i = 1; i < all.size(); ++i) {
        arguments.push_back(ui::FromQString(all[i]));
        // A character the code page lacks reads as "?", which names no file: said here,
        // where the text it stood in is still known.
        if (ui::ToQString(arguments.back()) != all[i])
            std::cerr << "Wdo: the argument \"" << all[i].toStdString()
                      << "\" holds characters outside code page 1252; they read as \"?\".\n";
    }
    return arguments;
}

// Builds that look for leaks when the process ends take the full teardown at every end, so
// that all the toolkit and the libraries under it hold is freed before the check.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakCheckedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
constexpr bool kLeakCheckedBuild = true;
#else
constexpr bool kLeakCheckedBuild = false;
#endif
#else
constexpr bool kLeakCheckedBuild = false;
#endif

// The end of a run that nobody watches: a hidden run, or a window started without a display.
// Whoever started it waits for the process to end, and taking apart hundreds of controls and
// the toolkit piece by piece costs more than the rest of the ending. By now the window has
// unloaded or does so here, writing what it keeps (recent files, the window table), and the
// log closes its file after every line; so the machine is closed, the streams are flushed,
// and the process ends without the teardown. A run with a window that a person used still
// ends through the toolkit's teardown, which hands the clipboard's content over to the
// desktop. Returns `status` for main to return where the teardown is wanted.
int EndUnwatchedRun(app::frmMain& window, int status) {
    if (!window.IsUnloaded())
        window.Form_Unload();
    if (kLeakCheckedBuild)
        return status;
    winsys::SetCurrentMachine(nullptr);
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    ::_exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    (void)winsys::PrepareStartupHeap();
    ui::QtStartEnvironment environment;
    ui::FontConfigurationPreload fontConfiguration(environment);
    try {
        winsys::CurrentMachine();
    } catch (const winsys::MachineError& error) {
        fontConfiguration.Discard();
        // Without its machine the program has nothing to show or change.
        std::cerr << "Wendaro: " << error.what() << '\n';
        return 2;
    }
    QApplication application(argc, argv);
    ui::ApplyProgramLook("Wdo.exe");
    ui::ScopedQtMessageBox messageBox;
    ui::ScopedNetscapeWarningView netscapeWarning;

    environment.Release(fontConfiguration);
    app::frmMain window;
    messageBox.Get().SetOwner(&window);
    std::vector<std::string> arguments = ProgramArguments();
    window.SetCommandLine(CommandLineText(arguments));
    window.SetCommandArguments(std::move(arguments));
    const bool show = window.Form_Load();
    // The first run on a machine registers the program, as its installer would have.
    (void)app::InstallIntoMachine(ui::FromQString(QCoreApplication::applicationFilePath()));
    if (!show)
        return EndUnwatchedRun(window, window.CommandLineExitCode());

    window.show();
    if (ui::IsHeadless()) {
        // Nobody can use a window without a display: it closes once it has been built.
        QApplication::processEvents();
        std::cerr << "Wendaro: no display; the main window closes after starting.\n";
        window.close();
        return EndUnwatchedRun(window, 0);
    }
    return QApplication::exec();
}
