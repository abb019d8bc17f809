#pragma once
// How the tray program starts the main program: a command line and a window style, the
// way the forms toolkit's Shell function takes them. Tests put in a starter that records
// the calls instead of starting processes.

#include <string>

namespace tray {

// Window styles of a started program (the toolkit's numbers).
constexpr int vbNormalFocus = 1;
constexpr int vbMinimizedFocus = 2;

class IProgramStarter {
public:
    virtual ~IProgramStarter() = default;
    // Starts the command line; returns the task (process) id, 0 when nothing was started.
    virtual long Start(const std::string& commandLine, int windowStyle) = 0;
};

// Starts a real process of the machine (winsys::StartProcess); the journal records it.
class ProcessStarter : public IProgramStarter {
public:
    long Start(const std::string& commandLine, int windowStyle) override;
};

// The starter the tray program's windows use: a ProcessStarter unless one is installed.
IProgramStarter& CurrentStarter();
// Installs a starter (not owned; null: the real one) and returns the previous one.
IProgramStarter* SetStarter(IProgramStarter* starter);

}  // namespace tray
