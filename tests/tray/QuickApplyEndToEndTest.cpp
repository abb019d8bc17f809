// Quick Apply with the real main program: the tray program starts Wdo as a process with its
// Quick Apply line, and Wdo loads and applies the profile on the machine, hidden.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/clsEasyRegistry.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "tests/tray/TrayTestSupport.h"
#include "tray/frmSysTray.h"
#include "winsys/Process.h"

using gui_testing::Click;
using gui_testing::ScriptedDialogRunner;
using testing_support::TestMachine;
using namespace tray_testing;

TEST(QuickApplyEndToEnd, TheRealMainProgramAppliesTheChosenProfileHidden) {
    const std::filesystem::path wdo = std::filesystem::path(WENDARO_BINARY_DIR) / "app" / "Wdo";
    if (!std::filesystem::exists(wdo)) {
        GTEST_SKIP() << "the main program Wdo is not built in this tree";
    }
    TestMachine m("xp");
    const std::string profile = "C:\\Profiles\\hotel.wdo";
    testing_support::WriteFile(
        m.HostPath(profile),
        testing_support::ReadFile(std::filesystem::path(WENDARO_TEST_DATA) / "hotel.wdo"));
    SetRecentFiles(m, {profile}, false);
    RegisterAppPath(wdo.string());
    // The main program keeps its debug log in the test's program folder.
    ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);

    {
        tray::frmSysTray tray;
        ASSERT_EQ(tray.MainPath(), wdo.string());
        ScriptedDialogRunner dialogs;
        dialogs.Expect([](QDialog& dialog) { EXPECT_TRUE(Click(&dialog, "cmdButton(2)")); });
        tray.PopupConfigureMenu();
        ASSERT_TRUE(gui_testing::TriggerAction(tray.ConfigureMenu(), "mnuQuickApply"));
    }
    ::unsetenv("WENDARO_PROGRAM_DIR");

    const auto starts = m.JournalEntries("CreateProcess");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Get("commandLine"), wdo.string() + " /Load " + profile + " /Apply /Hidden");
    EXPECT_EQ(starts[0].Get("show"), "SW_SHOWMINIMIZED");
    const auto pid = static_cast<winsys::DWORD>(std::stoul(starts[0].Get("pid")));
    ASSERT_NE(pid, 0u);
    int exitCode = -1;
    ASSERT_TRUE(winsys::WaitForProcessEnd(pid, 60000, &exitCode)) << "Wdo did not end";
    EXPECT_EQ(exitCode, 0);

    // The profile's settings are the machine's now, and the main program recorded it.
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd(
        "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters");
    EXPECT_EQ(registry.ValueOf("srvcomment").text, "Hotel room");
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "hotel.wdo");
    EXPECT_TRUE(m.JournalEntries("ExitWindowsEx").empty()) << "Apply alone restarts nothing";
}
