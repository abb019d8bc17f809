#pragma once
// Where the tray program finds the main program, and the command lines it starts it with.

#include <string>

namespace tray {

// The main program's path, looked for in this order: the default value of the App Paths
// entry wdo.exe (taken as it stands, not checked), Wdo.exe or Wdo (the host's name, as the
// build lays it out) in the tray program's own folder, Program Files\Wendaro\Wdo.exe on
// the drive of the Windows folder; "" when none.
std::string FindMainProgram();

// Whether a profile's path can be handed to the main program: its command line has no way
// to carry a double quote (each one opens or closes a quoted part and is dropped), so a
// path holding one would come apart there and its pieces read as switches ("/reboot").
// A Windows file name never holds one; a host's can. Nor can it carry a blank at either end
// of the path, which the main program drops from the value of /Load (a host file "lab.wdo "
// would be taken for "lab.wdo").
bool FitsCommandLine(const std::string& profile);

// The main program's path as the first word of a command line: quoted when it holds a
// blank, since the machine otherwise tries each blank-separated beginning of the line as
// a program ("C:\Program" before "C:\Program Files\..."); as it stands when it begins
// with a quote (written so where it was stored) or holds no blank; "" when it holds both a
// blank and a double quote, which no command line can carry.
std::string ProgramOnCommandLine(const std::string& mainPath);

// The command lines, beginning with ProgramOnCommandLine. The profile's path is always
// quoted, so that the main program, which cuts its line at every "/" outside quotes, gets a
// host path whole. A recent profile goes alone when its name ends in ".wdo" (the main
// program opens such a lone path), else with /Load. A path that does not fit a command line
// gives "" (nothing to start).
std::string OpenCommandLine(const std::string& mainPath);
std::string OpenProfileCommandLine(const std::string& mainPath, const std::string& profile);

// Quick Apply's three endings.
enum class ApplyEnding { Apply, Reboot, Shutdown };
std::string QuickApplyCommandLine(const std::string& mainPath, const std::string& profile,
                                  ApplyEnding ending);

// Whether a profile the user picked is still there (a normal file); false also for a path
// no file can have.
bool ProfileExists(const std::string& path);

// Whether a profile the user picked can be handed to the main program; when not, a box says
// why (message 81: its name holds a double quote; 82: it begins or ends with a blank; 12: no such
// file) and false.
bool CheckProfileToStart(const std::string& path);

}  // namespace tray
