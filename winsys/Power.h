#pragma once
// Restart, shutdown, log-off and suspend of the current machine, and the process token's
// privileges that the NT family asks for.
//
// The machine only records a request in its journal; it never stops this host or the
// calling process. On the NT family every request but log-off fails with
// ERROR_PRIVILEGE_NOT_HELD until the calling process has enabled SeShutdownPrivilege in
// its token (AdjustTokenPrivileges); the privilege is the calling process's own, kept in the
// machine's tokens.ini by process id. A standard user of a server (product type 2 or 3) does
// not hold the privilege at all. The 95/98/ME family has no tokens: the token calls
// fail with ERROR_CALL_NOT_IMPLEMENTED and no request needs a privilege.
//
// An accepted reboot, shutdown or power-off starts the machine again with its pending
// state: remembered network connections become the live ones, the computer names set for
// the next start become the names in use, every adapter uses its configured addresses
// again, and then every restart hook runs.

#include <functional>

#include "winsys/WinTypes.h"

namespace winsys {

class Machine;

constexpr LONG ERROR_NOT_ALL_ASSIGNED = 1300;
constexpr LONG ERROR_NO_SUCH_PRIVILEGE = 1313;

// ExitWindowsEx flags.
constexpr unsigned EWX_LOGOFF = 0;
constexpr unsigned EWX_SHUTDOWN = 1;
constexpr unsigned EWX_REBOOT = 2;
constexpr unsigned EWX_FORCE = 4;
constexpr unsigned EWX_POWEROFF = 8;
constexpr unsigned EWX_FORCEIFHUNG = 0x10;

// Token access rights and privilege attributes.
constexpr DWORD TOKEN_QUERY = 0x0008;
constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x0002;
inline constexpr const char* SE_SHUTDOWN_NAME = "SeShutdownPrivilege";

struct LUID {
    DWORD LowPart = 0;
    LONG HighPart = 0;
};

struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes = 0;
};

// One privilege: the size (16 bytes) that callers pass for the record.
struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount = 0;
    LUID_AND_ATTRIBUTES Privileges[1];
};

// The pseudo handle of the calling process.
HANDLE GetCurrentProcess();
// Token handles hold no resources here; they need no closing.
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token);
// A null or empty system name is the local system.
BOOL LookupPrivilegeValueA(const char* systemName, const char* name, LUID* luid);
// Records only one privilege (PrivilegeCount 1). previousState, when given, needs
// bufferLength >= sizeof(TOKEN_PRIVILEGES). Succeeds with last error ERROR_NOT_ALL_ASSIGNED
// for a privilege the token does not hold, else with last error 0.
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAllPrivileges,
                           const TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength);

// Unless EWX_FORCE is given, the programs of this host are asked first (EndSession.h); a
// refusal fails the call with ERROR_CANCELLED and nothing happens.
// Journal entry "ExitWindowsEx" (flags, action, result), also for a refused request.
BOOL ExitWindowsEx(unsigned flags, DWORD reserved);
// Journal entry "SetSystemPowerState" (suspend, force, result).
BOOL SetSystemPowerState(BOOL suspend, BOOL force);

// Whether the calling process has SeShutdownPrivilege enabled (tools, tests).
bool ShutdownPrivilegeEnabled();

// Runs at every accepted restart of the current machine (reboot, shutdown, power-off), after
// the machine's own services have restarted. Hooks run in the order they were added.
using RestartHook = std::function<void(Machine&)>;
int AddRestartHook(RestartHook hook);  // returns an id for RemoveRestartHook
void RemoveRestartHook(int id);

}  // namespace winsys
