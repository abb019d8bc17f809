// The tray program with the real main program: Quick Apply and a recent item start Wdo as
// processes with their command lines, and Wdo applies the profile hidden or opens it in its
// window. The profiles are host files under folders named like the main program's switches,
// with blanks, so the path must reach Wdo whole.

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

namespace {

// Waits for the main program the journal entry started; its exit code, -1 when it runs on.
int WaitForStart(const winsys::JournalEntry& start) {
    const auto pid = static_cast<winsys::DWORD>(std::stoul(start.Get("pid")));
    int exitCode = -1;
    if (pid == 0 || !winsys::WaitForProcessEnd(pid, 60000, &exitCode)) {
        return -1;
    }
    return exitCode;
}

// Quick Apply of the first recent profile, as its first button starts it; the main program
// it started must end well.
void QuickApplyAndWait(tray::frmSysTray& tray, TestMachine& m) {
    ScriptedDialogRunner dialogs;
    dialogs.Expect([](QDialog& dialog) { EXPECT_TRUE(Click(&dialog, "cmdButton(0)")); });
    tray.PopupConfigureMenu();
    ASSERT_TRUE(gui_testing::TriggerAction(tray.ConfigureMenu(), "mnuQuickApply"));
    const auto applied = m.JournalEntries("CreateProcess");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(WaitForStart(applied[0]), 0) << "the hidden run failed or did not end";
}

// The main program registered at `main`, then Quick Apply of the first recent profile (with
// a restart) and recent item 2 chosen from the menu.
void QuickApplyThenOpenTheSecond(TestMachine& m, const std::string& main) {
    RegisterAppPath(main);
    // The main program keeps its debug log in the test's program folder, and has no display.
    ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    {
        tray::frmSysTray tray;
        ASSERT_EQ(tray.MainPath(), main);
        QuickApplyAndWait(tray, m);
        if (::testing::Test::HasFatalFailure())
            return;
        tray.PopupConfigureMenu();
        ASSERT_TRUE(gui_testing::TriggerAction(tray.ConfigureMenu(), "mnuFileRecent(2)"));
    }
    ::unsetenv("WENDARO_PROGRAM_DIR");
}

// The server comment, which the test profile sets.
std::string ServerComment() {
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd(
        "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\parameters");
    return registry.ValueOf("srvcomment").text;
}

}  // namespace

TEST(QuickApplyEndToEnd, QuickApplyAndARecentItemHandTheRealMainProgramAHostPathWhole) {
    const std::filesystem::path wdo = std::filesystem::path(WENDARO_BINARY_DIR) / "app" / "Wdo";
    if (!std::filesystem::exists(wdo)) {
        GTEST_SKIP() << "the main program Wdo is not built in this tree";
    }
    TestMachine m("xp");
    testing_support::TempDir home;
    const std::string hotel = (home.Path() / "my profiles" / "reboot-lab" / "Hotel.wdo").string();
    const std::string lab = (home.Path() / "print" / "help" / "save" / "Lab room.wdo").string();
    const std::string text =
        testing_support::ReadFile(std::filesystem::path(WENDARO_TEST_DATA) / "hotel.wdo");
    testing_support::WriteFile(hotel, text);
    testing_support::WriteFile(lab, text);
    SetRecentFiles(m, {hotel, lab}, false);
    QuickApplyThenOpenTheSecond(m, wdo.string());
    if (HasFatalFailure())
        return;

    const auto starts = m.JournalEntries("CreateProcess");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].Get("commandLine"),
              wdo.string() + " /Load \"" + hotel + "\" /Apply /Hidden /Reboot");
    EXPECT_EQ(starts[0].Get("show"), "SW_SHOWMINIMIZED");
    EXPECT_EQ(starts[1].Get("commandLine"), wdo.string() + " \"" + lab + "\"");
    EXPECT_EQ(starts[1].Get("show"), "SW_SHOWNORMAL");
    EXPECT_EQ(WaitForStart(starts[1]), 0) << "the main program did not end";

    // Quick Apply: the profile's settings are the machine's now, and nothing in its folders'
    // names acted.
    EXPECT_EQ(ServerComment(), "Hotel room");
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "Hotel.wdo");
    for (const char* never : {"ExitWindowsEx", "PrintJob", "WinHelp"}) {
        EXPECT_TRUE(m.JournalEntries(never).empty()) << never;
    }
    // The recent item: the window opened that profile, which is now the most recent.
    const auto opened = m.JournalEntries("SHAddToRecentDocs");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].Get("path"), hotel);
    EXPECT_EQ(opened[1].Get("path"), lab);
    EXPECT_EQ(Setting("Recent", "File1"), lab);
    EXPECT_EQ(Setting("Recent", "File2"), hotel);
}

// A profile of the machine whose name holds letters above ASCII: the tray program's command
// line is 1252 text, the main program's arguments are UTF-8, and the name must reach the
// main program as it was.
TEST(QuickApplyEndToEnd, QuickApplyHandsTheMainProgramAnAccentedProfileNameIntact) {
    const std::filesystem::path wdo = std::filesystem::path(WENDARO_BINARY_DIR) / "app" / "Wdo";
    if (!std::filesystem::exists(wdo)) {
        GTEST_SKIP() << "the main program Wdo is not built in this tree";
    }
    TestMachine m("xp");
    const std::string profile = "C:\\Profiles\\B\xFCro \x80.wdo";
    testing_support::WriteFile(
        m->DriveRoot('C') / "Profiles" / "B\xC3\xBCro \xE2\x82\xAC.wdo",
        testing_support::ReadFile(std::filesystem::path(WENDARO_TEST_DATA) / "hotel.wdo"));
    SetRecentFiles(m, {profile}, false);
    RegisterAppPath(wdo.string());
    ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    {
        tray::frmSysTray tray;
        QuickApplyAndWait(tray, m);
    }
    ::unsetenv("WENDARO_PROGRAM_DIR");

    const auto applied = m.JournalEntries("CreateProcess");
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].Get("commandLine"),
              wdo.string() + " /Load \"" + profile + "\" /Apply /Hidden /Reboot");
    EXPECT_EQ(ServerComment(), "Hotel room");
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "B\xFCro \x80.wdo");
}

// A host file name can hold a double quote, which the main program's command line cannot
// carry: the path would come apart there and its pieces act as switches; or end in a blank,
// which the main program drops (beside "lab.wdo ", "lab.wdo" would be applied). Such a
// profile is refused by Quick Apply and by its recent item, with a message, and the main
// program never starts; a path with switch-like folders but no quote still reaches it whole.
TEST(QuickApplyEndToEnd, AProfileNameThatCannotPassWholeStartsNothingAndIsTold) {
    const std::filesystem::path wdo = std::filesystem::path(WENDARO_BINARY_DIR) / "app" / "Wdo";
    if (!std::filesystem::exists(wdo)) {
        GTEST_SKIP() << "the main program Wdo is not built in this tree";
    }
    const std::string quote =
        "' cannot be passed to Wendaro: its name holds a double quote (\"), which a command "
        "line cannot carry. Rename the file and try again.";
    const std::string blank =
        "' cannot be passed to Wendaro: its name begins or ends with a blank, which Wendaro "
        "drops from the name of a file it is given. Rename the file and try again.";
    struct Case {
        const char* name;
        const std::string* refusal;  // the message's end, or null: started
    };
    const Case cases[] = {
        {"a\" /reboot /force \"b.wdo", &quote},
        {"say \"hello\" now.wdo", &quote},
        {"lab.wdo ", &blank},
        {"a /reboot /force b.wdo", nullptr},
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        testing_support::TempDir home;
        const std::string profile = (home.Path() / "lab" / c.name).string();
        testing_support::WriteFile(
            profile,
            testing_support::ReadFile(std::filesystem::path(WENDARO_TEST_DATA) / "hotel.wdo"));
        // The file the main program would take a refused one for.
        testing_support::WriteFile(home.Path() / "lab" / "lab.wdo",
                                   testing_support::ReadFile(profile));
        SetRecentFiles(m, {profile}, false);
        RegisterAppPath(wdo.string());
        ::setenv("WENDARO_PROGRAM_DIR", m.ProgramDir().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        testing_support::ScriptedMessageBox boxes;
        {
            tray::frmSysTray tray;
            ScriptedDialogRunner dialogs;
            dialogs.Expect([](QDialog& dialog) { EXPECT_TRUE(Click(&dialog, "cmdButton(2)")); });
            tray.PopupConfigureMenu();
            ASSERT_TRUE(gui_testing::TriggerAction(tray.ConfigureMenu(), "mnuQuickApply"));
            tray.PopupConfigureMenu();
            ASSERT_TRUE(gui_testing::TriggerAction(tray.ConfigureMenu(), "mnuFileRecent(1)"));
        }
        ::unsetenv("WENDARO_PROGRAM_DIR");

        const auto starts = m.JournalEntries("CreateProcess");
        for (const auto& start : starts) {
            EXPECT_EQ(WaitForStart(start), 0) << c.name << ": " << start.Get("commandLine");
        }
        EXPECT_TRUE(m.JournalEntries("ExitWindowsEx").empty()) << c.name;
        EXPECT_TRUE(m.JournalEntries("SetSystemPowerState").empty()) << c.name;
        if (c.refusal == nullptr) {
            EXPECT_EQ(starts.size(), 2u) << c.name;
            EXPECT_EQ(Setting("Options", "LastFileApplied"),
                      std::filesystem::path(profile).filename().string());
            EXPECT_TRUE(boxes.ShownBoxes().empty()) << c.name;
            continue;
        }
        EXPECT_TRUE(starts.empty()) << c.name;
        EXPECT_EQ(Setting("Options", "LastFileApplied"), testing_support::kMissing) << c.name;
        ASSERT_EQ(boxes.ShownBoxes().size(), 2u) << c.name;
        for (const auto& box : boxes.ShownBoxes()) {
            EXPECT_EQ(box.prompt, "The file '" + profile + *c.refusal);
            EXPECT_EQ(box.title, "WdoSysTray");
            EXPECT_EQ(box.buttons, platform::vbExclamation + platform::vbOKOnly);
        }
    }
}

// The main program installed under a folder with a blank, beside a program named like the
// folder's first word: the machine must start the main program, not "/.../My" with the
// rest of the path as its arguments. A recent profile whose name does not end in ".wdo"
// (a save may choose any name) still opens.
TEST(QuickApplyEndToEnd, AMainProgramUnderABlankIsStartedAndAnyRecentNameOpens) {
    const std::filesystem::path wdo = std::filesystem::path(WENDARO_BINARY_DIR) / "app" / "Wdo";
    if (!std::filesystem::exists(wdo)) {
        GTEST_SKIP() << "the main program Wdo is not built in this tree";
    }
    TestMachine m("xp");
    testing_support::TempDir home;
    const std::filesystem::path installed = home.Path() / "My Apps" / "Wdo";
    std::filesystem::create_directories(installed.parent_path());
    std::filesystem::create_symlink(wdo, installed);
    const std::filesystem::path impostor = home.Path() / "My";
    const std::filesystem::path impostorRan = home.Path() / "impostor ran";
    testing_support::WriteFile(impostor, "#!/bin/sh\ntouch '" + impostorRan.string() + "'\n");
    std::filesystem::permissions(impostor, std::filesystem::perms::owner_all);
    const std::string text =
        testing_support::ReadFile(std::filesystem::path(WENDARO_TEST_DATA) / "hotel.wdo");
    const std::string hotel = (home.Path() / "Hotel.wdo").string();
    const std::string odd = (home.Path() / "hotel profile").string();
    testing_support::WriteFile(hotel, text);
    testing_support::WriteFile(odd, text);
    SetRecentFiles(m, {hotel, odd}, false);
    QuickApplyThenOpenTheSecond(m, installed.string());
    if (HasFatalFailure())
        return;

    const auto starts = m.JournalEntries("CreateProcess");
    ASSERT_EQ(starts.size(), 2u);
    const std::string program = "\"" + installed.string() + "\"";
    EXPECT_EQ(starts[0].Get("commandLine"),
              program + " /Load \"" + hotel + "\" /Apply /Hidden /Reboot");
    EXPECT_EQ(starts[1].Get("commandLine"), program + " /Load \"" + odd + "\"");
    for (const auto& start : starts) {
        EXPECT_EQ(start.Get("program"), installed.string());
        EXPECT_EQ(WaitForStart(start), 0) << start.Get("commandLine");
    }
    EXPECT_FALSE(std::filesystem::exists(impostorRan));
    EXPECT_EQ(Setting("Options", "LastFileApplied"), "Hotel.wdo");
    const auto opened = m.JournalEntries("SHAddToRecentDocs");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].Get("path"), odd);
    EXPECT_EQ(Setting("Recent", "File1"), odd);
}
