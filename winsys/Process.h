#pragma once
// Starting another program of the machine from a command line, as Windows does for a
// command line without a separate program name.
//
// The program is the command line's first part: the text up to the closing double quote
// when it begins with one; otherwise, as Windows tries them, each longer run of
// blank-separated words ("C:\Program", then "C:\Program Files\Wendaro\Wdo.exe", ...) until
// one names a file of the machine (".exe" is added to a name without an extension, which
// is also tried as it stands, as programs of this host have no extension). A
// machine path resolves below the machine's drives, a host path ("/...") stands as it is;
// the file must be executable on this host. The program receives the rest of the command
// line, after the blanks that follow the program, as one argument, the text that Windows
// hands it as its command line (in UTF-8, as the host passes arguments); it runs on the
// current machine (WENDARO_MACHINE).
//
// Journal entry "CreateProcess" (command line, program, show, result, process id).

#include <string>

#include "winsys/WinTypes.h"

namespace winsys {

constexpr LONG ERROR_BAD_EXE_FORMAT = 193;

// The new process's id, or 0 with the last error set (ERROR_FILE_NOT_FOUND: no program
// found; ERROR_BAD_EXE_FORMAT: not executable; ERROR_NOT_ENOUGH_MEMORY: it could not be
// started). showCommand is one of the SW_ values: how the program's first window opens.
DWORD StartProcess(const std::string& commandLine, int showCommand);

// Waits until a process started by StartProcess has ended, at most timeoutMs (-1: no
// limit). True and its exit code when it has ended; false when it still runs.
bool WaitForProcessEnd(DWORD processId, int timeoutMs, int* exitCode = nullptr);

}  // namespace winsys
