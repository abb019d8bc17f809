#pragma once
// Setting up and inspecting a machine for the networking and printing service tests,
// through the registry functions and the journal rather than the services under test.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/RegistrySupport.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/Power.h"
#include "winsys/RegFile.h"
#include "winsys/WinReg.h"

namespace net_test {

using testing_support::ImportReg;

// A REG_SZ value's text without its NUL; nullopt when missing or of another type.
inline std::vector<winsys::JournalEntry> JournalOf(const std::string& event) {
    std::vector<winsys::JournalEntry> found;
    for (auto& entry : winsys::ReadJournal(winsys::CurrentMachine())) {
        if (entry.event == event) {
            found.push_back(entry);
        }
    }
    return found;
}

// Restarts the machine the way a program does: shutdown privilege, then a reboot.
inline void Restart() {
    winsys::HANDLE token = 0;
    ASSERT_TRUE(winsys::OpenProcessToken(winsys::GetCurrentProcess(),
                                         winsys::TOKEN_ADJUST_PRIVILEGES | winsys::TOKEN_QUERY,
                                         &token));
    winsys::TOKEN_PRIVILEGES privileges;
    privileges.PrivilegeCount = 1;
    ASSERT_TRUE(winsys::LookupPrivilegeValueA(nullptr, winsys::SE_SHUTDOWN_NAME,
                                              &privileges.Privileges[0].Luid));
    privileges.Privileges[0].Attributes = winsys::SE_PRIVILEGE_ENABLED;
    ASSERT_TRUE(
        winsys::AdjustTokenPrivileges(token, winsys::FALSE, &privileges, 0, nullptr, nullptr));
    ASSERT_TRUE(winsys::ExitWindowsEx(winsys::EWX_REBOOT, 0));
}

}  // namespace net_test
