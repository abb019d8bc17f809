#pragma once
// Shell and help requests of the current machine. Nothing is started: each request is
// written to the machine's journal, so that a user or a test can see what the program
// asked for.

#include <string>

#include "winsys/WinTypes.h"
#include "winsys/WinUser.h"

namespace winsys {

using HINSTANCE = HANDLE;

// ShellExecuteA results up to 32 are errors.
constexpr HINSTANCE SE_ERR_FNF = 2;
constexpr HINSTANCE kShellExecuteOk = 42;

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_FINDER = 0x000B;

// Journal entry "ShellExecute" (target, verb, parameters, folder, show, result). A web
// address or a program name is accepted; a path to a file that the machine lacks gives
// SE_ERR_FNF, as an empty target does.
HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand);

// Journal entry "WinHelp" (owner, file, window, command, topic or data, found). The help
// file may name a help window after ">" ("C:\App\App.hlp>main").
BOOL WinHelpA(HWND owner, const char* helpFile, UINT command, std::uintptr_t data);

// The application's help file, which its windows' help keys use (the application object's
// HelpFile). Empty until set; per process.
std::string AppHelpFile();
void SetAppHelpFile(const std::string& helpFile);

}  // namespace winsys
