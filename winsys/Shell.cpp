/*
 * Stands in for the shell's open and help calls. Each request is checked only as far as whether a
 * path names an existing file, resolved through ResolvePath, and is then recorded as one Journal
 * entry that holds its arguments and the result it gives. A process-wide string behind its own
 * mutex holds the application's help file.
 */
#include "winsys/Shell.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "winsys/FileSystem.h"
#include "winsys/Journal.h"

namespace winsys {

namespace {

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

std::string HandleText(HWND handle) {
    char text[16];
    // For example, handle 0x1A is written as "0x0000001A".
    std::snprintf(text, sizeof text, "0x%08X", handle);
    return text;
}

bool IsAddress(const std::string& target) {
    return target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
}

// A drive path, a host path or a UNC path: something that names a file.
bool IsPath(const std::string& target) {
    // A drive letter such as "C:", a leading "/" or a leading "\\" makes a path. A bare program
    // name such as "notepad.exe" is not a path, so it is accepted without a check.
    if (target.size() >= 2 && target[1] == ':') {
        return true;
    }
    return target.rfind("/", 0) == 0 || target.rfind("\\\\", 0) == 0;
}

bool FileExists(const std::string& path) {
    const std::filesystem::path host = ResolvePath(path);
    std::error_code error;
    // A path that ResolvePath cannot map comes back empty and counts as missing. The error_code
    // overload turns a failure of exists into false instead of an exception.
    return !host.empty() && std::filesystem::exists(host, error);
}

struct HelpFileState {
    std::mutex mutex;
    std::string file;
};
HelpFileState& HelpFile() {
    static HelpFileState state;
    return state;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND owner, const char* verb, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
    const std::string target = Text(file);
    HINSTANCE result = kShellExecuteOk;
    if (target.empty() || (!IsAddress(target) && IsPath(target) && !FileExists(target))) {
        result = SE_ERR_FNF;
    }
    Journal("ShellExecute", {{"owner", HandleText(owner)},
                             {"target", target},
                             {"verb", Text(verb)},
                             {"parameters", Text(parameters)},
                             {"folder", Text(directory)},
                             {"show", std::to_string(showCommand)},
                             {"result", std::to_string(result)}});
    return result;
}

BOOL WinHelpA(HWND owner, const char* helpFile, UINT command, std::uintptr_t data) {
    std::string file = Text(helpFile);
    std::string window;
    // "file>window": a Windows file name holds no '>', but a host folder may, so the window
    // is what follows the last '>', and only when no folder separator follows it.
    if (const auto mark = file.rfind('>');
        mark != std::string::npos && file.find_first_of("/\\", mark) == std::string::npos) {
        // For example, "C:\App\App.hlp>main" gives the file "C:\App\App.hlp" and the window
        // "main". "/a>b/App.hlp" keeps its whole text, because a '/' follows the '>'.
        window = file.substr(mark + 1);
        file.erase(mark);
    }
    // Only the context commands label data as a topic number; for the others it is recorded as
    // plain data.
    const bool topic = command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP;
    Journal("WinHelp", {{"owner", HandleText(owner)},
                        {"file", file},
                        {"window", window},
                        {"command", std::to_string(command)},
                        {topic ? "topic" : "data", std::to_string(data)},
                        {"found", !file.empty() && FileExists(file) ? "1" : "0"}});
    // The result is TRUE even when the help file is missing; the "found" field is the only place
    // that records this.
    return TRUE;
}

std::string AppHelpFile() {
    std::lock_guard guard(HelpFile().mutex);
    return HelpFile().file;
}

void SetAppHelpFile(const std::string& helpFile) {
    std::lock_guard guard(HelpFile().mutex);
    HelpFile().file = helpFile;
}

}  // namespace winsys
