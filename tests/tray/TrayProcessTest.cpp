// The tray program as a process of its own: it registers, shows its icon, and the machine's
// log-off (sent from this process) reaches its window on the window thread.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/common/TestMachine.h"
#include "tests/tray/TrayTestSupport.h"
#include "winsys/NotifyIcon.h"
#include "winsys/Power.h"
#include "winsys/Process.h"
#include "winsys/WinUser.h"

using testing_support::TestMachine;
using namespace tray_testing;

namespace {

const std::string kTrayExe = std::string(WENDARO_BINARY_DIR) + "/tray/WdoSysTray";

bool WaitForIcon(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!winsys::ListNotifyIcons().empty()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

TEST(TrayProcess, RunsUntilTheSessionEndsAndTheOfferWithoutMainProgramRefusesNothing) {
    for (const char* autoShutdown : {"0", "1"}) {
        TestMachine m("xp");
        SaveSetting("Options", "AutoShutdown", autoShutdown);
        ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
        const winsys::DWORD pid = winsys::StartProcess(kTrayExe, winsys::SW_SHOWNORMAL);
        ::unsetenv("WENDARO_PROGRAM_DIR");
        ASSERT_NE(pid, 0u) << kTrayExe;
        ASSERT_TRUE(WaitForIcon(20000)) << "the tray program shows its icon";
        EXPECT_EQ(Setting("Options", "TrayIconActive"), "1");
        ASSERT_NE(winsys::FindWindowA("WdoSysTrayClass", "Wendaro System Tray"), 0u);

        // With the offer, the headless question takes Yes, but there is no main program to
        // start: the log-off goes on.
        EXPECT_TRUE(winsys::ExitWindowsEx(winsys::EWX_LOGOFF, 0)) << autoShutdown;
        int exitCode = -1;
        ASSERT_TRUE(winsys::WaitForProcessEnd(pid, 20000, &exitCode)) << "the session ended";
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(Setting("Options", "TrayIconActive"), "0");
        EXPECT_TRUE(winsys::ListNotifyIcons().empty());
        const auto queries = m.JournalEntries("WM_QUERYENDSESSION");
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].Get("class"), "WdoSysTrayClass");
        EXPECT_EQ(queries[0].Get("answer"), "1");
    }
}

TEST(TrayProcess, TheOfferRefusesTheLogOffWhenTheMainProgramStarted) {
    TestMachine m("xp");
    SaveSetting("Options", "AutoShutdown", "1");
    // A main program that only stays a moment.
    const auto main = m.HostPath(kInstalledMain);
    testing_support::WriteFile(main, "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(main, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
    const winsys::DWORD pid = winsys::StartProcess(kTrayExe, winsys::SW_SHOWNORMAL);
    ASSERT_NE(pid, 0u);
    ASSERT_TRUE(WaitForIcon(20000));

    EXPECT_FALSE(winsys::ExitWindowsEx(winsys::EWX_LOGOFF, 0));
    EXPECT_EQ(winsys::GetLastError(), static_cast<winsys::DWORD>(1223));
    EXPECT_FALSE(winsys::WaitForProcessEnd(pid, 300)) << "the tray program still runs";
    const auto starts = m.JournalEntries("CreateProcess");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].Get("commandLine"), kInstalledMain);
    EXPECT_EQ(starts[1].Get("show"), "SW_SHOWNORMAL");

    // Without the offer the next log-off goes on, and the tray program ends with the session.
    SaveSetting("Options", "AutoShutdown", "0");
    EXPECT_TRUE(winsys::ExitWindowsEx(winsys::EWX_LOGOFF, 0));
    ASSERT_TRUE(winsys::WaitForProcessEnd(pid, 20000));
    EXPECT_EQ(Setting("Options", "TrayIconActive"), "0");
}
