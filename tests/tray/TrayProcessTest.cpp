// The tray program as a process of its own: it registers, shows its icon, and the machine's
// log-off (sent from this process) reaches its window on the window thread.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/StartedPrograms.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/UnusableMachines.h"
#include "tests/tray/TrayTestSupport.h"
#include "winsys/EndSession.h"
#include "winsys/NotifyIcon.h"
#include "winsys/Power.h"
#include "winsys/Process.h"
#include "winsys/WinUser.h"

using testing_support::TestMachine;
using namespace tray_testing;

namespace {

const std::string kTrayExe = std::string(WENDARO_BINARY_DIR) + "/tray/WdoSysTray";

bool WaitForIcon(int timeoutMs, std::size_t icons = 1) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (winsys::ListNotifyIcons().size() >= icons) {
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
        testing_support::StartedPrograms programs;
        ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
        const winsys::DWORD pid = programs.Start(kTrayExe, winsys::SW_SHOWNORMAL);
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
    // Not the build's folder, which holds the real main program beside the tray program.
    ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
    testing_support::StartedPrograms programs;
    const winsys::DWORD pid = programs.Start(kTrayExe, winsys::SW_SHOWNORMAL);
    ::unsetenv("WENDARO_PROGRAM_DIR");
    ASSERT_NE(pid, 0u);
    ASSERT_TRUE(WaitForIcon(20000));

    EXPECT_FALSE(winsys::ExitWindowsEx(winsys::EWX_LOGOFF, 0));
    EXPECT_EQ(winsys::GetLastError(), static_cast<winsys::DWORD>(1223));
    EXPECT_FALSE(winsys::WaitForProcessEnd(pid, 300)) << "the tray program still runs";
    const auto starts = m.JournalEntries("CreateProcess");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].Get("commandLine"), kInstalledMainStarted);
    EXPECT_EQ(starts[1].Get("show"), "SW_SHOWNORMAL");

    // Without the offer the next log-off goes on, and the tray program ends with the session.
    SaveSetting("Options", "AutoShutdown", "0");
    EXPECT_TRUE(winsys::ExitWindowsEx(winsys::EWX_LOGOFF, 0));
    ASSERT_TRUE(winsys::WaitForProcessEnd(pid, 20000));
    EXPECT_EQ(Setting("Options", "TrayIconActive"), "0");
}

// Without its machine the tray program says so and ends with status 2, as the main program
// does.
TEST(TrayProcess, AMissingOrBrokenMachineIsToldAndEndsWithStatusTwo) {
    gui_testing::ExpectEachUnusableMachineRefused(kTrayExe, {}, "WdoSysTray: ");
}

// Two copies run side by side; the one that ends first leaves TrayIconActive to the other.
TEST(TrayProcess, TwoCopiesTheLastToEndClearsTrayIconActive) {
    TestMachine m("xp");
    testing_support::StartedPrograms programs;
    ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
    const winsys::DWORD first = programs.Start(kTrayExe, winsys::SW_SHOWNORMAL);
    const winsys::DWORD second = programs.Start(kTrayExe, winsys::SW_SHOWNORMAL);
    ::unsetenv("WENDARO_PROGRAM_DIR");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    ASSERT_TRUE(WaitForIcon(20000, 2)) << "both copies show their icon";
    for (const winsys::DWORD pid : {first, second}) {
        winsys::HWND window = 0;
        for (const winsys::WindowInfo& info : winsys::ListWindows())
            if (info.className == "WdoSysTrayClass" && info.process == static_cast<long>(pid))
                window = info.handle;
        ASSERT_NE(window, 0u) << pid;
        (void)winsys::SendMessageA(window, winsys::WM_ENDSESSION, 1, 0);
        int exitCode = -1;
        ASSERT_TRUE(winsys::WaitForProcessEnd(pid, 20000, &exitCode)) << pid;
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(Setting("Options", "TrayIconActive"), pid == first ? "1" : "0");
        EXPECT_EQ(winsys::ListNotifyIcons().size(), pid == first ? 1u : 0u);
    }
}

// The tray program as the build lays it out, started before the main program ever ran: it
// finds the main program beside itself and starts it when the session-end offer is taken.
TEST(TrayProcess, TheBuildsTrayProgramFindsTheMainProgramBesideIt) {
    TestMachine m("xp");
    SaveSetting("Options", "AutoShutdown", "1");
    ::unsetenv("WENDARO_PROGRAM_DIR");
    testing_support::StartedPrograms programs;
    const winsys::DWORD pid = programs.Start(kTrayExe, winsys::SW_SHOWNORMAL);
    ASSERT_NE(pid, 0u);
    ASSERT_TRUE(WaitForIcon(20000));
    EXPECT_FALSE(winsys::ExitWindowsEx(winsys::EWX_LOGOFF, 0)) << "the main program started";
    const auto starts = m.JournalEntries("CreateProcess");
    ASSERT_EQ(starts.size(), 2u);
    programs.Adopt(static_cast<winsys::DWORD>(std::stoul(starts[1].Get("pid"))));
    const std::string beside = (std::filesystem::path(kTrayExe).parent_path() / "Wdo").string();
    EXPECT_EQ(starts[1].Get("commandLine"), beside);
    EXPECT_NE(starts[1].Get("pid"), "0");
}

// A program the test started ends with the test, however the test ends.
TEST(TrayProcess, TheGuardEndsAProgramThatIsStillRunning) {
    TestMachine m("xp");
    winsys::DWORD pid = 0;
    {
        ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
        testing_support::StartedPrograms programs;
        pid = programs.Start(kTrayExe, winsys::SW_SHOWNORMAL);
        ::unsetenv("WENDARO_PROGRAM_DIR");
        ASSERT_NE(pid, 0u);
        ASSERT_TRUE(WaitForIcon(20000));
    }
    EXPECT_TRUE(winsys::WaitForProcessEnd(pid, 0)) << "ended and reaped when the guard went";
}

// The host ends the tray program with a signal (SIGTERM at log-out or from `kill`, SIGINT,
// SIGHUP): it unloads as Close has it unload, so TrayIconActive goes back to "0" (the
// options dialog offers to start it again) and its icon is deleted, and it ends with 0.
TEST(TrayProcess, AnEndSignalUnloadsTheWindowAndEndsTheProgram) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        TestMachine m("xp");
        testing_support::StartedPrograms programs;
        ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
        const winsys::DWORD pid = programs.Start(kTrayExe, winsys::SW_SHOWNORMAL);
        ::unsetenv("WENDARO_PROGRAM_DIR");
        ASSERT_NE(pid, 0u);
        ASSERT_TRUE(WaitForIcon(20000)) << signalNumber;
        ASSERT_EQ(Setting("Options", "TrayIconActive"), "1");

        ASSERT_EQ(::kill(static_cast<pid_t>(pid), signalNumber), 0);
        int exitCode = -1;
        ASSERT_TRUE(winsys::WaitForProcessEnd(pid, 20000, &exitCode)) << signalNumber;
        EXPECT_EQ(exitCode, 0) << "not killed by signal " << signalNumber;
        EXPECT_EQ(Setting("Options", "TrayIconActive"), "0") << signalNumber;
        EXPECT_TRUE(winsys::ListNotifyIcons().empty()) << signalNumber;
        std::vector<std::string> icons;
        for (const auto& entry : m.JournalEntries("Shell_NotifyIcon")) {
            icons.push_back(entry.Get("message"));
        }
        EXPECT_EQ(icons, (std::vector<std::string>{"NIM_ADD", "NIM_DELETE"})) << signalNumber;
        EXPECT_TRUE(m.JournalEntries("CreateProcess").size() == 1u) << "nothing else started";
    }
}
