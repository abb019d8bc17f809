/*
 * Keeps the notification-area icons of all processes on the machine in notifyicons.ini, one
 * section per window and id. Shell_NotifyIconA validates each call, then UpdateTable applies it:
 * under the process mutex and the machine's state lock, it loads the file, prunes icons whose
 * owning process has ended, adds, modifies or deletes the icon's section and rewrites the file.
 * Every call, failed or not, is journaled and sets the last error. ListNotifyIcons reads the same
 * file under the same locks and skips dead owners without rewriting anything.
 */
#include "winsys/NotifyIcon.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "winsys/FileSystem.h"
#include "winsys/Folders.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/StateFile.h"

namespace winsys {

namespace {

constexpr const char* kIconsFile = "notifyicons.ini";
// Icons belong to running processes: a crash of the host ends them all.
constexpr auto kLifetime = StateFile::Lifetime::WhileRunning;

// Signal 0 only probes whether the process exists; EPERM means it exists but belongs to someone
// else. Pid 0, which is what a missing Process key reads as, counts as alive, so such sections are
// never pruned.
bool ProcessAlive(long pid) {
    return pid == 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string SectionName(HWND window, UINT id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%08X:%u", window, id);
    return text;
}

const char* MessageName(DWORD message) {
    switch (message) {
        case NIM_ADD:
            return "NIM_ADD";
        case NIM_MODIFY:
            return "NIM_MODIFY";
        case NIM_DELETE:
            return "NIM_DELETE";
        default:
            return "";
    }
}

// When the shell version cannot be read (0), only the first record size is accepted.
bool SizeAccepted(DWORD size, int shellMajor) {
    switch (size) {
        case NOTIFYICONDATAA_V1_SIZE:
            return true;
        case NOTIFYICONDATAA_V2_SIZE:
            return shellMajor >= 5;
        case NOTIFYICONDATAA_V3_SIZE:
            return shellMajor >= 6;
        default:
            return false;
    }
}

// The tip as far as the record's form holds it: 64 characters in the first form.
std::string TipOf(const NOTIFYICONDATAA& data) {
    // strnlen caps the tip at the limit, even when szTip has no terminator.
    const std::size_t limit = data.cbSize == NOTIFYICONDATAA_V1_SIZE ? 64 : sizeof data.szTip;
    return std::string(data.szTip, strnlen(data.szTip, limit));
}

// Adds, changes or removes the icon's section; returns the result code.
LONG UpdateTable(DWORD message, const NOTIFYICONDATAA& data) {
    Machine& machine = CurrentMachine();
    // The process mutex is taken before the cross-process lock, in the same order as in
    // ListNotifyIcons.
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    const auto path = machine.StatePath(kIconsFile);
    StateFile file = StateFile::Load(path);
    std::erase_if(file.Sections(), [](const StateFile::Section& section) {
        return !ProcessAlive(static_cast<long>(section.GetNumber("Process", 0)));
    });
    const std::string name = SectionName(data.hWnd, data.uID);
    StateFile::Section* section = file.Find(name);
    // Adding an existing icon, or modifying or deleting a missing one, fails with 87. The file is
    // still saved so that the pruning persists.
    if ((message == NIM_ADD) == (section != nullptr)) {
        (void)file.Save(path, kLifetime);
        return ERROR_INVALID_PARAMETER;
    }
    if (message == NIM_DELETE) {
        file.Remove(name);
    } else {
        StateFile::Section& icon = file.Get(name);
        // The Process value is rewritten on every add or modify, so a modify from another process
        // takes the icon over.
        icon.Set("Process", std::to_string(::getpid()));
        // On add, fields whose flag is clear are reset to 0 or empty; on modify, they keep their
        // stored values.
        if (message == NIM_ADD || (data.uFlags & NIF_MESSAGE) != 0) {
            icon.Set("CallbackMessage", (data.uFlags & NIF_MESSAGE) != 0
                                            ? std::to_string(data.uCallbackMessage)
                                            : "0");
        }
        if (message == NIM_ADD || (data.uFlags & NIF_TIP) != 0) {
            icon.Set("Tip", (data.uFlags & NIF_TIP) != 0 ? TipOf(data) : "");
        }
    }
    if (!file.Save(path, kLifetime)) {
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

}  // namespace

// Returns the major version of SHELL32.DLL in the system folder, the high word of dwFileVersionMS
// (0x00060000 gives 6), or 0 on any failure. It runs on every Shell_NotifyIconA call.
int ShellMajorVersion() {
    char folder[260];
    const UINT length = GetSystemDirectoryA(folder, sizeof folder);
    // A length at or above the buffer size signals that the folder did not fit.
    if (length == 0 || length >= sizeof folder) {
        return 0;
    }
    const std::string shell = std::string(folder, length) + "\\SHELL32.DLL";
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(shell.c_str(), &handle);
    if (size == 0) {
        return 0;
    }
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(shell.c_str(), handle, size, block.data())) {
        return 0;
    }
    const void* fixed = nullptr;
    unsigned fixedLength = 0;
    if (!VerQueryValueA(block.data(), "\\", &fixed, &fixedLength) ||
        fixedLength < sizeof(VS_FIXEDFILEINFO)) {
        return 0;
    }
    VS_FIXEDFILEINFO info;
    std::memcpy(&info, fixed, sizeof info);
    return static_cast<int>(info.dwFileVersionMS >> 16);
}

BOOL Shell_NotifyIconA(DWORD message, const NOTIFYICONDATAA* data) {
    LONG result = ERROR_SUCCESS;
    // A null record, an unknown message or an unaccepted size give 87; the window check is skipped
    // for NIM_DELETE.
    if (data == nullptr || (message != NIM_ADD && message != NIM_MODIFY && message != NIM_DELETE) ||
        !SizeAccepted(data->cbSize, ShellMajorVersion())) {
        result = ERROR_INVALID_PARAMETER;
    } else if (message != NIM_DELETE && !IsWindow(data->hWnd)) {
        result = ERROR_INVALID_WINDOW_HANDLE;
    } else {
        result = UpdateTable(message, *data);
    }
    // The journal entry is written even for failed calls; a null record is journaled with zeros.
    char window[16];
    std::snprintf(window, sizeof window, "0x%08X", data != nullptr ? data->hWnd : 0);
    Journal("Shell_NotifyIcon",
            {{"message", MessageName(message)},
             {"window", window},
             {"id", std::to_string(data != nullptr ? data->uID : 0)},
             {"size", std::to_string(data != nullptr ? data->cbSize : 0)},
             {"tip", data != nullptr && (data->uFlags & NIF_TIP) != 0 ? TipOf(*data) : ""},
             {"result", std::to_string(result)}});
    if (result != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(result));
        return FALSE;
    }
    SetLastError(0);
    return TRUE;
}

std::vector<NotifyIconInfo> ListNotifyIcons() {
    Machine& machine = CurrentMachine();
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    const StateFile file = StateFile::Load(machine.StatePath(kIconsFile));
    std::vector<NotifyIconInfo> icons;
    for (const auto& section : file.Sections()) {
        NotifyIconInfo icon;
        icon.process = static_cast<long>(section.GetNumber("Process", 0));
        if (!ProcessAlive(icon.process)) {
            continue;
        }
        unsigned window = 0;
        unsigned id = 0;
        // Sections whose names do not parse as "0x<hex>:<number>" are skipped.
        if (std::sscanf(section.name.c_str(), "0x%X:%u", &window, &id) != 2) {
            continue;
        }
        icon.window = window;
        icon.id = id;
        icon.callbackMessage = static_cast<UINT>(section.GetNumber("CallbackMessage", 0));
        icon.tip = section.Get("Tip");
        icons.push_back(icon);
    }
    return icons;
}

}  // namespace winsys
