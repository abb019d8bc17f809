// The machine's table of top-level windows (see WinUser.h).

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/StateFile.h"
#include "winsys/Text.h"
#include "winsys/WinUser.h"
#include "winsys/WindowProc.h"

namespace winsys {

namespace {

// Kept in the machine's state folder; Load and Save read and write it whole on every call through
// WithTable.
constexpr const char* kTableFile = "windows.ini";
constexpr const char* kHeaderSection = "Windows";
// Handles are handed out from here upward in steps of kHandleStep, so the first three windows of a
// fresh table get 0x00010010, 0x00010014 and 0x00010018.
constexpr HWND kFirstHandle = 0x00010010;
constexpr HWND kHandleStep = 4;

// Eight upper-case hex digits after 0x; the same text is each window's section name, the
// NextHandle value and the journal's window field, so ParseHandle must accept it back.
std::string HandleText(HWND handle) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", handle);
    return text;
}

// Accepts only 0x or 0X followed by hex digits and nothing else. 0, HWND_BROADCAST and anything
// above 32 bits are refused, so a section named "Notepad" or "0x0" gives no handle and Load
// assigns one.
std::optional<HWND> ParseHandle(const std::string& text) {
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) {
        return std::nullopt;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + 2, &end, 16);
    if (*end != '\0' || value == 0 || value > 0xFFFFFFFFul || value == HWND_BROADCAST) {
        return std::nullopt;
    }
    return static_cast<HWND>(value);
}

// Process 0 marks windows of other programs of the machine, which never end with a process. kill
// with signal 0 sends nothing and only checks. EPERM means the process exists but belongs to
// another user, so its windows stay; any other failure, such as ESRCH, means it has ended.
bool ProcessAlive(long pid) {
    if (pid == 0) {
        return true;
    }
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The table as one process sees it between a load and a save.
struct Table {
    // AddWindow inserts new windows at the front and MakeForeground moves the foreground window
    // there, so index 0 is the topmost.
    std::vector<WindowInfo> windows;  // Z order, topmost first
    // Load raises it past every handle it reads, so NewHandle seldom has to step.
    HWND nextHandle = kFirstHandle;
    bool dirty = false;  // handles were assigned or dead windows removed while loading

    WindowInfo* Find(HWND handle) {
        for (auto& window : windows) {
            if (window.handle == handle) {
                return &window;
            }
        }
        return nullptr;
    }

    // Starts at nextHandle and steps past HWND_BROADCAST and handles in use. For example,
    // nextHandle 0x00010020 with 0x00010020 taken gives 0x00010024 and leaves nextHandle at
    // 0x00010028, so handles below it are not handed out again.
    HWND NewHandle() {
        HWND handle = nextHandle;
        while (handle == HWND_BROADCAST || Find(handle) != nullptr) {
            handle += kHandleStep;
        }
        nextHandle = handle + kHandleStep;
        return handle;
    }

    void Erase(HWND handle) {
        std::erase_if(windows, [&](const WindowInfo& w) { return w.handle == handle; });
    }

    // Clears every foreground flag, sets the one for this window and rotates it to the front,
    // keeping the others' order: [A, B, C] with C made foreground becomes [C, A, B]. An unknown
    // handle changes nothing.
    void MakeForeground(HWND handle) {
        auto it = std::find_if(windows.begin(), windows.end(),
                               [&](const WindowInfo& w) { return w.handle == handle; });
        if (it == windows.end()) {
            return;
        }
        for (auto& window : windows) {
            window.foreground = false;
        }
        it->foreground = true;
        std::rotate(windows.begin(), it, it + 1);
    }
};

// Rebuilds the table from the file on each call, so each call sees what other processes saved
// under the same lock.
Table Load(Machine& machine) {
    Table table;
    const StateFile file = StateFile::Load(machine.StatePath(kTableFile));
    if (const auto* header = file.Find(kHeaderSection)) {
        if (auto next = ParseHandle(header->Get("NextHandle"))) {
            table.nextHandle = *next;
        }
    }
    std::vector<const StateFile::Section*> unnumbered;
    bool foregroundSeen = false;
    for (const auto& section : file.Sections()) {
        if (EqualsNoCase(section.name, kHeaderSection)) {
            continue;
        }
        WindowInfo window;
        window.className = section.Get("Class");
        window.title = section.Get("Title");
        window.visible = section.Get("Visible", "1") == "1";
        window.minimized = section.Get("Minimized", "0") == "1";
        // Only the first section flagged Foreground keeps the flag, so at most one window is
        // foreground even in a hand-edited file.
        window.foreground = section.Get("Foreground", "0") == "1" && !foregroundSeen;
        foregroundSeen = foregroundSeen || window.foreground;
        window.process = static_cast<long>(section.GetNumber("Process", 0));
        // CloseAfter defaults to 1, so the first WM_CLOSE closes the window. It is held at 0 or
        // more, and 0 means WM_CLOSE never closes the window.
        window.closeAfter = static_cast<int>(std::max(0LL, section.GetNumber("CloseAfter", 1)));
        window.closeRequests = static_cast<int>(section.GetNumber("CloseRequests", 0));
        // Windows of ended processes are dropped, and dirty forces the save that removes them from
        // the file.
        if (!ProcessAlive(window.process)) {
            table.dirty = true;
            continue;
        }
        auto handle = ParseHandle(section.name);
        // A handle already used by an earlier section counts as missing, so two sections with the
        // same name become two windows with distinct handles. For example, a section 0x00010040
        // raises nextHandle to at least 0x00010044.
        if (handle && table.Find(*handle) == nullptr) {
            window.handle = *handle;
            table.nextHandle = std::max(table.nextHandle, *handle + kHandleStep);
        } else {
            table.dirty = true;  // listed by a template without a handle: one is given below
        }
        table.windows.push_back(window);
    }
    // Missing handles are given only after every section is read, so NewHandle cannot hand out one
    // that a later section names.
    for (auto& window : table.windows) {
        if (window.handle == 0) {
            window.handle = table.NewHandle();
        }
    }
    return table;
}

// Built from an empty StateFile holding only the table: a header with NextHandle, then one section
// per window in Z order.
bool Save(Machine& machine, const Table& table) {
    StateFile file;
    file.Get(kHeaderSection).Set("NextHandle", HandleText(table.nextHandle));
    for (const auto& window : table.windows) {
        auto& section = file.Get(HandleText(window.handle));
        section.Set("Class", window.className);
        section.Set("Title", window.title);
        section.Set("Visible", window.visible ? "1" : "0");
        section.Set("Minimized", window.minimized ? "1" : "0");
        section.Set("Foreground", window.foreground ? "1" : "0");
        section.Set("Process", std::to_string(window.process));
        section.Set("CloseAfter", std::to_string(window.closeAfter));
        section.Set("CloseRequests", std::to_string(window.closeRequests));
    }
    // Windows belong to running processes: a crash of the host ends them all.
    return file.Save(machine.StatePath(kTableFile), StateFile::Lifetime::WhileRunning);
}

// Runs `change` on the table under the machine's state lock and saves the table when the
// change says so (or loading tidied it). Returns what `change` returned.
template <typename Change>
auto WithTable(Change change) {
    // The process mutex keeps this process's threads apart and LockState takes the machine's state
    // lock. Load, change and save all run while both are held, so no other change can come in
    // between.
    Machine& machine = CurrentMachine();
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    Table table = Load(machine);
    bool modified = false;
    auto result = change(table, modified);
    // A failed save is ignored: the change still returns its result, and the next Load reads the
    // file as it stands.
    if (modified || table.dirty) {
        (void)Save(machine, table);
    }
    return result;
}

std::optional<WindowInfo> Lookup(HWND window) {
    // Returns a copy, so callers read the window's fields after the lock is released.
    return WithTable([&](Table& table, bool&) -> std::optional<WindowInfo> {
        if (const WindowInfo* info = table.Find(window)) {
            return *info;
        }
        return std::nullopt;
    });
}

// New windows go to the top of the Z order. A visible one also becomes foreground, while a hidden
// one sits on top without the flag. closeRequests starts at 0 and a negative closeAfter is stored
// as 0.
HWND AddWindow(const WindowSpec& spec, long process) {
    return WithTable([&](Table& table, bool& modified) {
        WindowInfo window;
        window.handle = table.NewHandle();
        window.className = spec.className;
        window.title = spec.title;
        window.visible = spec.visible;
        window.minimized = spec.minimized;
        window.process = process;
        window.closeAfter = std::max(0, spec.closeAfter);
        table.windows.insert(table.windows.begin(), window);
        if (spec.visible) {
            table.MakeForeground(window.handle);
        }
        modified = true;
        return window.handle;
    });
}

// WM_CLOSE to one window: counts the request and closes the window when its answer says so.
// Returns FALSE for an unknown window.
BOOL DeliverClose(HWND window) {
    struct Outcome {
        bool found = false;
        bool closed = false;
        WindowInfo info;
    };
    Outcome outcome = WithTable([&](Table& table, bool& modified) {
        Outcome result;
        WindowInfo* info = table.Find(window);
        if (info == nullptr) {
            return result;
        }
        result.found = true;
        info->closeRequests += 1;
        // Only windows of other programs (process 0) close here. For example, CloseAfter 2 leaves
        // the window after the first request (count 1) and erases it on the second (count 2).
        // Program windows only have their count raised.
        result.closed =
            info->process == 0 && info->closeAfter > 0 && info->closeRequests >= info->closeAfter;
        // Copied before Erase, so the journal line can still name the class and count of a window
        // that was closed.
        result.info = *info;
        if (result.closed) {
            table.Erase(window);
        }
        modified = true;
        return result;
    });
    if (!outcome.found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Journal("WM_CLOSE", {{"window", HandleText(window)},
                         {"class", outcome.info.className},
                         {"request", std::to_string(outcome.info.closeRequests)},
                         {"closed", outcome.closed ? "1" : "0"}});
    return TRUE;
}

// For WM_WININICHANGE, lParam is read as a pointer to the changed section's name, and null gives
// an empty one. Any other message is journaled only by its number: 0x0401 is written as "0x0401".
void JournalBroadcast(UINT message, LPARAM lParam) {
    std::vector<std::pair<std::string, std::string>> details{{"message", ""}};
    if (message == WM_WININICHANGE) {
        details[0].second = "WM_WININICHANGE";
        const char* section = reinterpret_cast<const char*>(lParam);
        details.emplace_back("section", section != nullptr ? section : "");
    } else {
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", message);
        details[0].second = text;
    }
    Journal("Broadcast", details);
}

}  // namespace

// The SW_ constant's name for the journal; an unknown command gives an empty string.
const char* ShowCommandName(int command) {
    switch (command) {
        case SW_HIDE:
            return "SW_HIDE";
        case SW_SHOWNORMAL:
            return "SW_SHOWNORMAL";
        case SW_SHOWMINIMIZED:
            return "SW_SHOWMINIMIZED";
        case SW_SHOWMAXIMIZED:
            return "SW_SHOWMAXIMIZED";
        case SW_SHOWNOACTIVATE:
            return "SW_SHOWNOACTIVATE";
        case SW_SHOW:
            return "SW_SHOW";
        case SW_MINIMIZE:
            return "SW_MINIMIZE";
        case SW_SHOWMINNOACTIVE:
            return "SW_SHOWMINNOACTIVE";
        case SW_SHOWNA:
            return "SW_SHOWNA";
        case SW_RESTORE:
            return "SW_RESTORE";
        default:
            return "";
    }
}

BOOL EnumWindows(const std::function<BOOL(HWND, LPARAM)>& callback, LPARAM lParam) {
    // A snapshot, so that the callback may use the table (and even close windows) freely.
    const std::vector<WindowInfo> windows =
        WithTable([](Table& table, bool&) { return table.windows; });
    // Stops at the first callback that returns FALSE; the result is TRUE either way.
    for (const auto& window : windows) {
        if (!callback(window.handle, lParam)) {
            break;
        }
    }
    return TRUE;
}

int GetWindowTextA(HWND window, char* buffer, int maxCount) {
    const auto info = Lookup(window);
    // An unknown window empties a usable buffer and sets ERROR_INVALID_WINDOW_HANDLE. For a known
    // window, a null buffer or a maxCount of 0 or less returns 0 without an error.
    if (!info) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        if (buffer != nullptr && maxCount > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    if (buffer == nullptr || maxCount <= 0) {
        return 0;
    }
    // Room is kept for the terminator: title "Notepad" with maxCount 5 copies "Note" and returns
    // 4.
    const std::size_t count = std::min(info->title.size(), static_cast<std::size_t>(maxCount - 1));
    std::memcpy(buffer, info->title.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

BOOL SetWindowTextA(HWND window, const char* text) {
    const bool found = WithTable([&](Table& table, bool& modified) {
        WindowInfo* info = table.Find(window);
        if (info == nullptr) {
            return false;
        }
        info->title = text != nullptr ? text : "";
        modified = true;
        return true;
    });
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL IsWindow(HWND window) {
    return Lookup(window) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    const auto info = Lookup(window);
    return info && info->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND window) {
    const auto info = Lookup(window);
    return info && info->minimized ? TRUE : FALSE;
}

// Changes only the visible and minimized flags; the Z order and the foreground window stay as they
// are.
BOOL ShowWindow(HWND window, int command) {
    struct Outcome {
        bool found = false;
        bool wasVisible = false;
        std::string className;
    };
    Outcome outcome = WithTable([&](Table& table, bool& modified) {
        Outcome result;
        WindowInfo* info = table.Find(window);
        if (info == nullptr) {
            return result;
        }
        result.found = true;
        result.wasVisible = info->visible;
        result.className = info->className;
        switch (command) {
            case SW_HIDE:
                info->visible = false;
                break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE:
                info->visible = true;
                info->minimized = true;
                break;
            case SW_SHOWNORMAL:
            case SW_SHOWMAXIMIZED:
            case SW_SHOWNOACTIVATE:
            case SW_RESTORE:
                info->visible = true;
                info->minimized = false;
                break;
            // These show the window but keep its minimized flag as it was.
            case SW_SHOW:
            case SW_SHOWNA:
                info->visible = true;
                break;
            // Other commands change nothing, yet the table is still saved and the call journaled.
            default:
                break;
        }
        modified = true;
        return result;
    });
    if (!outcome.found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Journal("ShowWindow", {{"window", HandleText(window)},
                           {"class", outcome.className},
                           {"command", ShowCommandName(command)}});
    // The previous visibility: hiding a visible window returns TRUE, and showing a hidden one
    // returns FALSE.
    return outcome.wasVisible ? TRUE : FALSE;
}

// Raises the window to the top of the Z order as well as flagging it foreground.
BOOL SetForegroundWindow(HWND window) {
    const std::optional<std::string> className =
        WithTable([&](Table& table, bool& modified) -> std::optional<std::string> {
            WindowInfo* info = table.Find(window);
            if (info == nullptr) {
                return std::nullopt;
            }
            std::string name = info->className;
            table.MakeForeground(window);
            modified = true;
            return name;
        });
    if (!className) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Journal("SetForegroundWindow", {{"window", HandleText(window)}, {"class", *className}});
    return TRUE;
}

// Returns 0 when no window holds the flag, as after the foreground window was destroyed.
HWND GetForegroundWindow() {
    return WithTable([](Table& table, bool&) -> HWND {
        for (const auto& window : table.windows) {
            if (window.foreground) {
                return window.handle;
            }
        }
        return 0;
    });
}

// A null argument matches any value, and both compare case-insensitively. The topmost match wins;
// 0 when none matches.
HWND FindWindowA(const char* className, const char* windowName) {
    return WithTable([&](Table& table, bool&) -> HWND {
        for (const auto& window : table.windows) {
            if (className != nullptr && !EqualsNoCase(window.className, className)) {
                continue;
            }
            if (windowName != nullptr && !EqualsNoCase(window.title, windowName)) {
                continue;
            }
            return window.handle;
        }
        return 0;
    });
}

// Only broadcasts and WM_CLOSE have an effect. Any other message to a known window is accepted and
// dropped, so wParam goes unused.
BOOL PostMessageA(HWND window, UINT message, WPARAM /*wParam*/, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        JournalBroadcast(message, lParam);
        return TRUE;
    }
    if (message == WM_CLOSE) {
        return DeliverClose(window);
    }
    if (!IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        JournalBroadcast(message, lParam);
        return 1;
    }
    // WM_CLOSE is counted first, then sent on like every other message when the window still
    // exists.
    if (message == WM_CLOSE) {
        (void)DeliverClose(window);
    }
    // A window of a program of this host answers through its window procedure.
    LRESULT result = 0;
    // A window of process 0 is not taken by DeliverToProgramWindow, so its result stays 0.
    if (const auto info = Lookup(window)) {
        (void)DeliverToProgramWindow(*info, message, wParam, lParam, &result);
    } else {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return result;
}

// Process 0: a window of another program, closed only by WM_CLOSE according to its CloseAfter.
HWND PlaceWindow(const WindowSpec& spec) {
    return AddWindow(spec, 0);
}

// Owned by this process: it leaves the table on the first load after the process has ended.
HWND CreateProgramWindow(const WindowSpec& spec) {
    return AddWindow(spec, static_cast<long>(::getpid()));
}

// Removes any window, whatever process owns it.
BOOL DestroyWindow(HWND window) {
    const bool found = WithTable([&](Table& table, bool& modified) {
        if (table.Find(window) == nullptr) {
            return false;
        }
        table.Erase(window);
        modified = true;
        return true;
    });
    if (!found) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

std::vector<WindowInfo> ListWindows() {
    return WithTable([](Table& table, bool&) { return table.windows; });
}

}  // namespace winsys
