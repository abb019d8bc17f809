// Restart, shutdown, suspend and log-off of the computer.

#include <exception>

#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/modAPI.h"
#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "winsys/Power.h"

namespace platform::modUtilities {

namespace {

// force reaches only the three ExitWindowsEx modes; mode "3" goes to SetSystemPowerState instead.
// Modes compare exactly, so " 1" or "01" does nothing.
std::int32_t CarryOut(const std::string& mode, unsigned force) {
    if (mode == "1") {
        return winsys::ExitWindowsEx(winsys::EWX_REBOOT | force, 0);
    }
    if (mode == "2") {
        return winsys::ExitWindowsEx(winsys::EWX_POWEROFF | force, 0);
    }
    if (mode == "3") {
        return winsys::SetSystemPowerState(winsys::TRUE, winsys::FALSE);
    }
    if (mode == "4") {
        return winsys::ExitWindowsEx(winsys::EWX_LOGOFF | force, 0);
    }
    return 0;  // "0", and every text that is no mode
}

// Both kinds of caught error end here: one ERROR line in the debug log, then a message box with a
// fixed text.
void ReportResetError(const std::string& description) {
    modLogging::LogMessage("modAPI:ResetPC - " + description, modLogging::LOG_ERROR);
    MsgBox("Error occurred while attempting to reset PC.", vbExclamation);
}

}  // namespace

void EnableShutdownPrivilege() {
    using namespace winsys;
    // A failure of any step leaves the privilege disabled; the request that needs it is
    // then refused, which is what the caller sees.
    HANDLE token = 0;
    (void)OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token);
    LUID luid;
    (void)LookupPrivilegeValueA("", SE_SHUTDOWN_NAME, &luid);
    TOKEN_PRIVILEGES wanted;
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Luid = luid;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    TOKEN_PRIVILEGES previous;
    DWORD returned = 0;
    (void)AdjustTokenPrivileges(token, FALSE, &wanted, sizeof previous, &previous, &returned);
}

// mode is taken by reference: an empty mode is overwritten with the stored Options\Restart value,
// so the caller afterwards sees which mode was carried out.
std::int32_t ResetPC(std::string& mode) {
    try {
        unsigned force = 0;
        // On the NT family the privilege is enabled before the mode is even read, so mode "0"
        // enables it too; EWX_FORCEIFHUNG ends only programs that stop answering.
        if (modAPI::IsNTPlatform()) {
            EnableShutdownPrivilege();
            force = winsys::EWX_FORCEIFHUNG;
        }
        if (mode.empty()) {
            mode = GetRegSetting("Wendaro", "Options", "Restart", "0");
        }
        return CarryOut(mode, force);
    } catch (const RaisedError& error) {
        ReportResetError(error.Description());
    } catch (const std::exception& error) {
        ReportResetError(error.what());
    }
    // Reached only after a caught error, since both catch blocks fall through to here.
    return 0;
}

}  // namespace platform::modUtilities
