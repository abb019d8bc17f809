/*
 * Emulates the NT process-token calls and the session-ending calls on top of two stores: an
 * in-memory table of token handles with the access each was opened with, and the machine's
 * tokens.ini, where a "Process <pid>" section records whether that process has enabled the
 * shutdown privilege. OpenProcessToken has to come first. AdjustTokenPrivileges checks the
 * handle's access and writes the section through StorePrivilege, and ExitWindowsEx and
 * SetSystemPowerState read it through PrivilegeEnabled. An accepted reboot, shutdown or power-off
 * then runs RunRestart, which restarts the machine's services and then calls the hooks registered
 * with AddRestartHook.
 */
#include "winsys/Power.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "winsys/ComputerName.h"
#include "winsys/Dhcp.h"
#include "winsys/EndSession.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/StateFile.h"
#include "winsys/Text.h"
#include "winsys/WNet.h"

namespace winsys {

namespace {

constexpr HANDLE kCurrentProcess = static_cast<HANDLE>(-1);
constexpr const char* kTokensFile = "tokens.ini";

// The local identifiers of the privileges the machine knows (their Windows values).
struct PrivilegeName {
    const char* name;
    DWORD luid;
};
// LookupPrivilegeValueA searches this table by name, ignoring case, and returns the number as
// LowPart with HighPart 0; a name that is not listed gives ERROR_NO_SUCH_PRIVILEGE.
constexpr PrivilegeName kPrivileges[] = {
    {"SeSystemtimePrivilege", 12}, {"SeBackupPrivilege", 17}, {"SeRestorePrivilege", 18},
    {"SeShutdownPrivilege", 19},   {"SeDebugPrivilege", 20},  {"SeRemoteShutdownPrivilege", 24},
};
// The privilege a user's token may hold, disabled until enabled.
constexpr DWORD kHeldPrivilege = 19;

// Everybody may shut down a workstation; on a server only administrators may.
bool TokenHoldsShutdownPrivilege(const Machine& machine) {
    const MachineIdentity& identity = machine.Identity();
    // Only a standard user on a product type other than 1 lacks the privilege: a standard user on
    // type 1 holds it, and an administrator holds it on any type, for example 3.
    return !(identity.standardUser && identity.version.productType != 1);
}

std::string ProcessSection() {
    // Keyed by the host pid; StorePrivilege reads the pid back from offset 8, which is the length
    // of "Process ".
    return "Process " + std::to_string(::getpid());
}

bool ProcessAlive(long pid) {
    // Signal 0 only probes the process; EPERM means it exists under another user, so it still
    // counts as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Open token handles of this process and their access rights.
struct Tokens {
    std::mutex mutex;
    std::map<HANDLE, DWORD> access;
    // Each OpenProcessToken call adds 4 before handing out a handle, so the first handle is 0x7004
    // and no handle is given out twice.
    HANDLE next = 0x7000;
};
Tokens& TokenTable() {
    static Tokens tokens;
    return tokens;
}

struct Hooks {
    std::mutex mutex;
    std::vector<std::pair<int, RestartHook>> list;
    int nextId = 1;
};
Hooks& HookTable() {
    static Hooks hooks;
    return hooks;
}

bool PrivilegeEnabled(Machine& machine) {
    // Takes the machine mutex and then the state lock, in the same order as StorePrivilege; a
    // process with no section reads as disabled.
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    const StateFile file = StateFile::Load(machine.StatePath(kTokensFile));
    const auto* section = file.Find(ProcessSection());
    return section != nullptr && section->Get(SE_SHUTDOWN_NAME) == "1";
}

// Stores whether this process's shutdown privilege is enabled; drops ended processes.
// Returns the previous state.
bool StorePrivilege(Machine& machine, bool enabled) {
    std::lock_guard guard(machine.Mutex());
    auto lock = machine.LockState();
    const auto path = machine.StatePath(kTokensFile);
    StateFile file = StateFile::Load(path);
    // Sections of processes that are no longer alive are dropped before this process's own section
    // is written, so the saved file holds only processes running at save time; sections with other
    // names stay.
    std::erase_if(file.Sections(), [](const StateFile::Section& section) {
        if (section.name.rfind("Process ", 0) != 0) {
            return false;
        }
        return !ProcessAlive(std::strtol(section.name.c_str() + 8, nullptr, 10));
    });
    auto& section = file.Get(ProcessSection());
    const bool previous = section.Get(SE_SHUTDOWN_NAME) == "1";
    section.Set(SE_SHUTDOWN_NAME, enabled ? "1" : "0");
    // Tokens belong to running processes: a crash of the host ends them all.
    (void)file.Save(path, StateFile::Lifetime::WhileRunning);
    return previous;
}

void RunRestart(Machine& machine) {
    RestoreRememberedConnections(machine);
    // Called here rather than registered from their own files: a program that restarts
    // without using those services would otherwise not link their registration at all.
    RestartComputerNames();
    RestartLiveAdapters();
    std::vector<RestartHook> hooks;
    {
        std::lock_guard guard(HookTable().mutex);
        for (const auto& [id, hook] : HookTable().list) {
            hooks.push_back(hook);
        }
    }
    for (const auto& hook : hooks) {
        hook(machine);
    }
}

const char* ActionName(unsigned flags) {
    // The bits are tested in this order, so the strongest action wins: flags 3 (shutdown and
    // reboot) give "Reboot", and 4 (force alone) gives "LogOff".
    if (flags & EWX_POWEROFF) {
        return "PowerOff";
    }
    if (flags & EWX_REBOOT) {
        return "Reboot";
    }
    if (flags & EWX_SHUTDOWN) {
        return "Shutdown";
    }
    return "LogOff";
}

}  // namespace

HANDLE GetCurrentProcess() {
    return kCurrentProcess;
}

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token) {
    // Checks run in this order: family, then a null out-pointer, then the process handle. Every
    // successful call makes a new handle and records its access for AdjustTokenPrivileges.
    if (!CurrentMachine().IsNtFamily()) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    if (token == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (process != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Tokens& tokens = TokenTable();
    std::lock_guard guard(tokens.mutex);
    tokens.next += 4;
    tokens.access[tokens.next] = desiredAccess;
    *token = tokens.next;
    SetLastError(0);
    return TRUE;
}

BOOL LookupPrivilegeValueA(const char* systemName, const char* name, LUID* luid) {
    if (!CurrentMachine().IsNtFamily()) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    if (name == nullptr || luid == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The name matches the computer name either bare or after two backslashes, ignoring case: for
    // computer PC1, "pc1" and "\\PC1" pass, and anything else gives ERROR_BAD_NETPATH.
    if (systemName != nullptr && *systemName != '\0' &&
        !EqualsNoCase(systemName, CurrentMachine().Identity().computerName) &&
        !EqualsNoCase(systemName, "\\\\" + CurrentMachine().Identity().computerName)) {
        SetLastError(ERROR_BAD_NETPATH);
        return FALSE;
    }
    for (const auto& privilege : kPrivileges) {
        if (EqualsNoCase(privilege.name, name)) {
            luid->LowPart = privilege.luid;
            luid->HighPart = 0;
            SetLastError(0);
            return TRUE;
        }
    }
    SetLastError(ERROR_NO_SUCH_PRIVILEGE);
    return FALSE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAllPrivileges,
                           const TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength) {
    Machine& machine = CurrentMachine();
    if (!machine.IsNtFamily()) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    DWORD access = 0;
    {
        Tokens& tokens = TokenTable();
        std::lock_guard guard(tokens.mutex);
        auto it = tokens.access.find(token);
        if (it == tokens.access.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        access = it->second;
    }
    // Adjusting needs TOKEN_ADJUST_PRIVILEGES, and asking for the previous state also needs
    // TOKEN_QUERY.
    if ((access & TOKEN_ADJUST_PRIVILEGES) == 0 ||
        (previousState != nullptr && (access & TOKEN_QUERY) == 0)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Without disableAllPrivileges the record may name zero or one privilege; with it, newState is
    // never read. A count of 0 changes nothing and succeeds with last error 0.
    if (!disableAllPrivileges && (newState == nullptr || newState->PrivilegeCount > 1)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Checked before anything is stored, so a buffer that is too small leaves the privilege as it
    // was and reports sizeof(TOKEN_PRIVILEGES) as the size needed.
    if (previousState != nullptr && bufferLength < sizeof(TOKEN_PRIVILEGES)) {
        if (returnLength != nullptr) {
            *returnLength = sizeof(TOKEN_PRIVILEGES);
        }
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }

    bool touchesHeld = disableAllPrivileges;
    bool enable = false;
    bool notHeld = false;
    if (!disableAllPrivileges && newState->PrivilegeCount == 1) {
        const auto& wanted = newState->Privileges[0];
        // Only LUID 19 is stored, and only for a token that holds it. Any other privilege, such as
        // 20, or 19 for a standard user on a server, leaves the file alone and sets notHeld.
        if (wanted.Luid.LowPart == kHeldPrivilege && wanted.Luid.HighPart == 0 &&
            TokenHoldsShutdownPrivilege(machine)) {
            touchesHeld = true;
            enable = (wanted.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        } else {
            notHeld = true;
        }
    }

    bool previous = false;
    if (touchesHeld) {
        previous = StorePrivilege(machine, enable);
        Journal("AdjustTokenPrivileges",
                {{"privilege", SE_SHUTDOWN_NAME}, {"enabled", enable ? "1" : "0"}});
    } else {
        previous = PrivilegeEnabled(machine);
    }
    if (previousState != nullptr) {
        // Only privileges whose state changed are reported, as Windows does.
        previousState->PrivilegeCount = 0;
        // Example: a privilege that was disabled and is now enabled gives one entry with
        // Attributes 0; enabling one that is already enabled gives PrivilegeCount 0.
        if (touchesHeld && previous != enable) {
            previousState->PrivilegeCount = 1;
            previousState->Privileges[0].Luid = LUID{kHeldPrivilege, 0};
            previousState->Privileges[0].Attributes = previous ? SE_PRIVILEGE_ENABLED : 0;
        }
    }
    if (returnLength != nullptr) {
        *returnLength = sizeof(TOKEN_PRIVILEGES);
    }
    SetLastError(notHeld ? ERROR_NOT_ALL_ASSIGNED : 0);
    return TRUE;
}

bool ShutdownPrivilegeEnabled() {
    return PrivilegeEnabled(CurrentMachine());
}

BOOL ExitWindowsEx(unsigned flags, DWORD /*reserved*/) {
    Machine& machine = CurrentMachine();
    // Log-off is any call with none of the three action bits; EWX_FORCE and EWX_FORCEIFHUNG do not
    // change the action.
    const bool logOff = (flags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) == 0;
    LONG result = ERROR_SUCCESS;
    // The privilege check comes first, so a caller without the privilege is refused before any
    // program is asked to end its session; log-off and the 95/98/ME family skip this check.
    if (!logOff && machine.IsNtFamily() && !PrivilegeEnabled(machine)) {
        result = ERROR_PRIVILEGE_NOT_HELD;
    } else if ((flags & EWX_FORCE) == 0 && !QueryEndSession(logOff)) {
        result = ERROR_CANCELLED;  // a program refused the end of the session
    }
    Journal("ExitWindowsEx", {{"flags", std::to_string(flags)},
                              {"action", ActionName(flags)},
                              {"result", std::to_string(result)}});
    if (result != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(result));
        return FALSE;
    }
    if (!logOff) {
        RunRestart(machine);
    }
    SetLastError(0);
    return TRUE;
}

BOOL SetSystemPowerState(BOOL suspend, BOOL force) {
    Machine& machine = CurrentMachine();
    LONG result = ERROR_SUCCESS;
    // Suspend and force are only recorded, and no restart runs for this call.
    if (machine.IsNtFamily() && !PrivilegeEnabled(machine)) {
        result = ERROR_PRIVILEGE_NOT_HELD;
    }
    Journal("SetSystemPowerState", {{"suspend", suspend ? "1" : "0"},
                                    {"force", force ? "1" : "0"},
                                    {"result", std::to_string(result)}});
    if (result != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(result));
        return FALSE;
    }
    SetLastError(0);
    return TRUE;
}

int AddRestartHook(RestartHook hook) {
    Hooks& hooks = HookTable();
    std::lock_guard guard(hooks.mutex);
    // Ids start at 1 and only grow, so a removed id is never given to a later hook;
    // RemoveRestartHook with an unknown id removes nothing.
    const int id = hooks.nextId++;
    hooks.list.emplace_back(id, std::move(hook));
    return id;
}

void RemoveRestartHook(int id) {
    Hooks& hooks = HookTable();
    std::lock_guard guard(hooks.mutex);
    std::erase_if(hooks.list, [&](const auto& entry) { return entry.first == id; });
}

}  // namespace winsys
