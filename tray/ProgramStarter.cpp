/*
 * Keeps the starter that the tray's windows use: CurrentStarter returns the installed one if there
 * is one, else a function-local ProcessStarter. SetStarter swaps the installed pointer and returns
 * the old one.
 */
#include "tray/ProgramStarter.h"

#include "winsys/Process.h"
#include "winsys/WinUser.h"

namespace tray {

namespace {

IProgramStarter* gInstalled = nullptr;

}  // namespace

long ProcessStarter::Start(const std::string& commandLine, int windowStyle) {
    // Only vbMinimizedFocus starts the program minimized; any other style is shown normally.
    const int show =
        windowStyle == vbMinimizedFocus ? winsys::SW_SHOWMINIMIZED : winsys::SW_SHOWNORMAL;
    return static_cast<long>(winsys::StartProcess(commandLine, show));
}

IProgramStarter& CurrentStarter() {
    static ProcessStarter real;
    return gInstalled != nullptr ? *gInstalled : real;
}

IProgramStarter* SetStarter(IProgramStarter* starter) {
    IProgramStarter* previous = gInstalled;
    gInstalled = starter;
    return previous;
}

}  // namespace tray
