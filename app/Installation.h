#pragma once
// What an installer would have written into the machine for the main program: its App
// Paths entry, the key wdo.exe under
// \HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths (default value
// the program's path, Path its folder), through which the tray program and the shell find
// it. Here the program is the host's Wdo executable, so the
// entry holds its host path.

#include <string>

namespace app {

// Registers `programPath` (the running Wdo's host path, in the programs' text) when the machine has
// no entry for wdo.exe, or one naming a file that does not exist; an entry naming an existing
// program stays. True when the entry was written. Failures are logged, never shown.
bool InstallIntoMachine(const std::string& programPath);

}  // namespace app
