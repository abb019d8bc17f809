/*
 * Exercises the emulated power calls, ExitWindowsEx and SetSystemPowerState, together with the
 * token calls that enable the shutdown privilege, across 9x and NT-family templates.
 * SetShutdownPrivilege runs the open-token, look-up and adjust sequence a program uses and reports
 * where it stopped, so each refusal can be checked on its own. Results are judged by return value,
 * last error and the entries the calls leave in the machine journal. The restart tests register
 * hooks and a live network connection to see what an accepted restart runs and what it discards.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"
#include "winsys/Power.h"
#include "winsys/WNet.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

// What AdjustTokenPrivileges reported, and whether the call went through.
struct Adjusted {
    BOOL ok = FALSE;
    DWORD lastError = 0;
    // Filled by AdjustTokenPrivileges with the privileges the call changed; its PrivilegeCount is
    // 0 when nothing changed.
    TOKEN_PRIVILEGES previous;
};

// Opens the current process token with `access`, looks up `name` and enables or disables that
// privilege. A failed open or lookup returns at once with ok FALSE and that step's last error;
// after the adjust the last error is recorded even on success, because the call can succeed and
// still report ERROR_NOT_ALL_ASSIGNED.
Adjusted SetShutdownPrivilege(bool enable, DWORD access = TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY,
                              const char* name = SE_SHUTDOWN_NAME) {
    Adjusted adjusted;
    HANDLE token = 0;
    if (!OpenProcessToken(GetCurrentProcess(), access, &token)) {
        adjusted.lastError = GetLastError();
        return adjusted;
    }
    LUID luid;
    if (!LookupPrivilegeValueA(nullptr, name, &luid)) {
        adjusted.lastError = GetLastError();
        return adjusted;
    }
    TOKEN_PRIVILEGES wanted;
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Luid = luid;
    // Attributes 0 disables the privilege, which is how the last privilege test turns it off
    // again.
    wanted.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    DWORD returned = 0;
    // The size of `previous` is passed so the call can report the state it replaced.
    adjusted.ok = AdjustTokenPrivileges(token, FALSE, &wanted, sizeof adjusted.previous,
                                        &adjusted.previous, &returned);
    adjusted.lastError = GetLastError();
    return adjusted;
}

}  // namespace

TEST(Power, RequestsNeedTheShutdownPrivilegeOnTheNtFamilyOnly) {
    struct Case {
        const char* machine;
        unsigned flags;
        bool enablePrivilege;
        LONG expectedError;  // 0: accepted
    };
    // 9x templates accept every request without the privilege; on the NT family reboot, power-off
    // and shutdown need it enabled first, while logoff does not.
    const Case cases[] = {
        {"98", EWX_REBOOT, false, 0},
        {"95", EWX_POWEROFF | EWX_FORCE, false, 0},
        {"xp", EWX_REBOOT | EWX_FORCEIFHUNG, false, ERROR_PRIVILEGE_NOT_HELD},
        {"xp", EWX_REBOOT | EWX_FORCEIFHUNG, true, 0},
        {"xp", EWX_LOGOFF, false, 0},
        {"nt4", EWX_POWEROFF, false, ERROR_PRIVILEGE_NOT_HELD},
        {"2000", EWX_SHUTDOWN, true, 0},
        {"2003", EWX_SHUTDOWN, false, ERROR_PRIVILEGE_NOT_HELD},
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        if (c.enablePrivilege) {
            ASSERT_TRUE(SetShutdownPrivilege(true).ok) << c.machine;
        }
        // Clearing the last error lets accepted cases expect 0 instead of whatever the privilege
        // step left behind.
        SetLastError(0);
        const BOOL accepted = ExitWindowsEx(c.flags, 0);
        EXPECT_EQ(accepted != FALSE, c.expectedError == 0) << c.machine << " " << c.flags;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.expectedError)) << c.machine;
        const auto entries = m.JournalEntries("ExitWindowsEx");
        ASSERT_EQ(entries.size(), 1u) << c.machine;
        EXPECT_EQ(entries[0].Get("flags"), std::to_string(c.flags));
        // The journal's result is the error number, 0 when the request was accepted.
        EXPECT_EQ(entries[0].Get("result"), std::to_string(c.expectedError));
    }
}

TEST(Power, SuspendNeedsThePrivilegeOnTheNtFamily) {
    struct Case {
        const char* machine;
        bool enablePrivilege;
        bool accepted;
    };
    const Case cases[] = {{"me", false, true}, {"xp", false, false}, {"xp", true, true}};
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        if (c.enablePrivilege) {
            ASSERT_TRUE(SetShutdownPrivilege(true).ok);
        }
        // Suspend TRUE and force FALSE, which the journal records as "1" and "0".
        EXPECT_EQ(SetSystemPowerState(TRUE, FALSE) != FALSE, c.accepted) << c.machine;
        const auto entries = m.JournalEntries("SetSystemPowerState");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Get("suspend"), "1");
        EXPECT_EQ(entries[0].Get("force"), "0");
    }
}

TEST(Power, TokensDoNotExistOnWindows9x) {
    TestMachine m("98");
    // On 98 the sequence stops at a failing step with ERROR_CALL_NOT_IMPLEMENTED, so ok stays
    // FALSE.
    const Adjusted adjusted = SetShutdownPrivilege(true);
    EXPECT_FALSE(adjusted.ok);
    EXPECT_EQ(adjusted.lastError, static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
}

TEST(Power, AdjustTokenPrivilegesChecksAccessAndNamesAndReportsThePreviousState) {
    TestMachine m("xp");
    // A token opened for query only cannot be adjusted.
    EXPECT_EQ(SetShutdownPrivilege(true, TOKEN_QUERY).lastError,
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(SetShutdownPrivilege(true, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, "SeNoSuchPrivilege")
                  .lastError,
              static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
    // Neither failed attempt enabled the privilege.
    EXPECT_FALSE(ShutdownPrivilegeEnabled());

    const Adjusted first = SetShutdownPrivilege(true);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.lastError, 0u);
    ASSERT_EQ(first.previous.PrivilegeCount, 1u);
    EXPECT_EQ(first.previous.Privileges[0].Attributes, 0u);  // was disabled
    EXPECT_TRUE(ShutdownPrivilegeEnabled());

    // Enabling it a second time changes nothing, so no previous state comes back.
    const Adjusted again = SetShutdownPrivilege(true);
    EXPECT_EQ(again.previous.PrivilegeCount, 0u);  // nothing changed

    // A privilege that the token does not hold is not granted.
    const Adjusted debug =
        SetShutdownPrivilege(true, TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, "SeDebugPrivilege");
    // The call itself succeeds; only the error tells that the privilege was not granted.
    EXPECT_TRUE(debug.ok);
    EXPECT_EQ(debug.lastError, static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED));

    ASSERT_TRUE(SetShutdownPrivilege(false).ok);
    EXPECT_FALSE(ShutdownPrivilegeEnabled());
}

TEST(Power, AStandardUserOfAServerDoesNotHoldThePrivilege) {
    TestMachine m("2003");
    m->SetStandardUser(true);
    const Adjusted adjusted = SetShutdownPrivilege(true);
    EXPECT_TRUE(adjusted.ok);
    EXPECT_EQ(adjusted.lastError, static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED));
    // Even after the adjust "succeeded", the restart is refused for lack of the privilege.
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
}

TEST(Power, ThePrivilegeBelongsToTheProcessThatEnabledIt) {
    TestMachine m("xp");
    ASSERT_TRUE(SetShutdownPrivilege(true).ok);
    // The child asks for a reboot itself and exits 0 when refused with ERROR_PRIVILEGE_NOT_HELD, 1
    // when accepted and 2 on any other error, so the parent can tell the cases apart.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const BOOL accepted = ExitWindowsEx(EWX_REBOOT, 0);
        ::_exit(accepted ? 1 : (GetLastError() == ERROR_PRIVILEGE_NOT_HELD ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child process used the parent's privilege";
    // The parent's own privilege still works after the child's attempt.
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
}

TEST(Power, AcceptedRestartsRunTheHooksAndRestoreRememberedConnections) {
    struct Case {
        const char* machine;
        unsigned flags;
        bool restarts;
    };
    // On 98 reboot, power-off and shutdown restart the machine but logoff does not; on xp a reboot
    // without the privilege is refused, so nothing runs.
    const Case cases[] = {
        {"98", EWX_REBOOT, true},  {"98", EWX_POWEROFF, true}, {"98", EWX_SHUTDOWN, true},
        {"98", EWX_LOGOFF, false}, {"xp", EWX_REBOOT, false},  // refused: no privilege
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        int runs = 0;
        // The hook must receive this case's machine; it captures locals by reference, so it is
        // removed before they go out of scope.
        const int id = AddRestartHook([&](Machine& machine) {
            EXPECT_EQ(&machine, &m.Get());
            ++runs;
        });
        NETRESOURCEA live;
        live.lpLocalName = "LPT2";
        live.lpRemoteName = "\\\\OFFICE-SRV\\ColorJet";
        // Flags 0 makes a connection that is not remembered, which a restart is expected to drop.
        ASSERT_EQ(WNetAddConnection2A(&live, "", nullptr, 0), 0u);

        (void)ExitWindowsEx(c.flags, 0);
        RemoveRestartHook(id);
        EXPECT_EQ(runs, c.restarts ? 1 : 0) << c.machine << " flags " << c.flags;
        // A connection that was not remembered does not survive a restart.
        EXPECT_EQ(LiveConnections().size(), c.restarts ? 0u : 1u) << c.machine;
    }

    // A hook removed before an accepted restart is not run.
    TestMachine m("98");
    int runs = 0;
    const int id = AddRestartHook([&](Machine&) { ++runs; });
    RemoveRestartHook(id);
    ASSERT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
    EXPECT_EQ(runs, 0);
}
