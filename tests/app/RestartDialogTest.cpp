// The restart dialog: the preselected option, what OK stores and carries out on the
// machine, and that closing it otherwise does nothing.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QTest>

#include "app/frmRestart.h"
#include "platform/MessageBox.h"
#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"

namespace {

using gui_testing::Click;
using gui_testing::Find;

// Each row starts a fresh xp machine, stores a Restart value, builds the dialog and expects
// exactly one of the four option buttons to be checked. The stored "7" is outside 0 to 3, and the
// dialog then falls back to option 0.
TEST(RestartDialogTest, OpensWithTheOptionOfTheStoredRestartMode) {
    struct Case {
        const char* stored;
        int option;
    };
    // Shutdown is mode 2 but the fourth button; Suspend mode 3 but the third.
    const Case cases[] = {{"0", 0}, {"1", 1}, {"2", 3}, {"3", 2}, {"7", 0}};
    // The machine is rebuilt on every row, so a value stored by one row cannot reach the next.
    for (const Case& each : cases) {
        testing_support::TestMachine machine("xp");
        platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", each.stored);
        app::frmRestart dialog;
        for (int i = 0; i < 4; ++i) {
            // The buttons are found by the array-style name that ArrayName builds, the same name
            // clicked as "optOption(0)" in the tests below.
            auto* option = Find<QRadioButton>(&dialog, ui::ArrayName("optOption", i));
            // The stored value and the button index are streamed with the failure, so a wrong row
            // and button can be told apart.
            EXPECT_EQ(option->isChecked(), i == each.option) << each.stored << " " << i;
        }
    }
}

// OK carries out the chosen option through the machine; with "Make Default" it also stores
// it. Each row starts on a fresh machine of the family.
TEST(RestartDialogTest, OkCarriesOutTheChosenModeOnEveryFamily) {
    struct Case {
        const char* machine;
        int option;
        bool makeDefault;
        const char* event;   // journal event expected, empty for none
        const char* action;  // its "action" detail (ExitWindowsEx) or "suspend" = "1"
        const char* stored;  // Options\Restart afterwards
    };
    // Rows without Make Default expect the setting to stay kMissing on their fresh machine. Rows
    // with it expect the mode number, not the button: option 3 stores "2" and option 2 stores "3".
    // Option 2 (Suspend) is the only choice that goes through SetSystemPowerState, so its action
    // stays empty.
    const Case cases[] = {
        {"xp", 1, false, "ExitWindowsEx", "Reboot", testing_support::kMissing},
        {"xp", 3, true, "ExitWindowsEx", "PowerOff", "2"},
        {"2003", 2, true, "SetSystemPowerState", "", "3"},
        {"nt4", 1, true, "ExitWindowsEx", "Reboot", "1"},
        {"98", 3, false, "ExitWindowsEx", "PowerOff", testing_support::kMissing},
        {"me", 2, false, "SetSystemPowerState", "", testing_support::kMissing},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.machine) + " option " + std::to_string(each.option));
        testing_support::TestMachine machine(each.machine);
        // Records every message box the dialog shows; a successful OK must show none.
        testing_support::ScriptedMessageBox boxes;
        gui_testing::ScriptedDialogRunner runner;
        // The callback runs while RunDialog has the dialog open. It picks the option, ticks
        // chkOption(0) (Make Default) when asked, then presses cmdButton(0), which is OK.
        runner.Expect([&](QDialog& dialog) {
            Click(&dialog, ui::ArrayName("optOption", each.option));
            if (each.makeDefault)
                Click(&dialog, QStringLiteral("chkOption(0)"));
            Click(&dialog, QStringLiteral("cmdButton(0)"));
        });
        app::frmRestart dialog;
        EXPECT_EQ(ui::RunDialog(dialog), QDialog::Accepted);
        const auto requests = app_testing::PowerRequests(machine.Get());
        // Stops the row before requests[0] is read when there is no request or more than one.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].event, each.event);
        // The branch follows the event that actually happened, so a wrong event is reported once
        // at the line above and its own details are still checked.
        if (requests[0].event == "ExitWindowsEx") {
            EXPECT_EQ(requests[0].Get("action"), each.action);
            EXPECT_EQ(requests[0].Get("result"), "0");
        } else {
            // A suspend is expected without forcing: suspend "1", force "0".
            EXPECT_EQ(requests[0].Get("suspend"), "1");
            EXPECT_EQ(requests[0].Get("force"), "0");
        }
        EXPECT_EQ(testing_support::Setting("Options", "Restart"), each.stored);
        EXPECT_TRUE(boxes.ShownBoxes().empty());
    }
}

// Manual (option 0) with Make Default shows a single information box titled Wendaro with the
// reboot notice. It requests no power action, and it still stores "0".
TEST(RestartDialogTest, ManualShowsMessage31AndRestartsNothing) {
    testing_support::TestMachine machine("xp");
    // Storing "1" first preselects Restart, so a "0" read afterwards shows that the dialog wrote
    // it.
    platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", "1");
    testing_support::ScriptedMessageBox boxes;
    gui_testing::ScriptedDialogRunner runner;
    runner.Expect([&](QDialog& dialog) {
        Click(&dialog, QStringLiteral("optOption(0)"));
        Click(&dialog, QStringLiteral("chkOption(0)"));
        Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    app::frmRestart dialog;
    ui::RunDialog(dialog);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "The network changes will take effect the next time you reboot.");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbInformation);
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
    EXPECT_TRUE(app_testing::PowerRequests(machine.Get()).empty());
    EXPECT_EQ(testing_support::Setting("Options", "Restart"), "0");
}

// Escape rejects the dialog even after an option and Make Default were ticked. On the fresh
// machine, the setting must then still be absent.
TEST(RestartDialogTest, ClosingWithoutOkStoresAndRestartsNothing) {
    testing_support::TestMachine machine("xp");
    gui_testing::ScriptedDialogRunner runner;
    runner.Expect([&](QDialog& dialog) {
        Click(&dialog, QStringLiteral("optOption(1)"));
        Click(&dialog, QStringLiteral("chkOption(0)"));
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    app::frmRestart dialog;
    EXPECT_EQ(ui::RunDialog(dialog), QDialog::Rejected);
    EXPECT_TRUE(app_testing::PowerRequests(machine.Get()).empty());
    EXPECT_EQ(testing_support::Setting("Options", "Restart"), testing_support::kMissing);
}

// cmdButton(1) is Help. Visibility is sampled inside the callback right after the click. The
// journal must hold one WinHelp event for topic 90.
TEST(RestartDialogTest, HelpOpensTopic90AndLeavesTheDialogOpen) {
    testing_support::TestMachine machine("xp");
    gui_testing::ScriptedDialogRunner runner;
    // Captured by reference and read only after RunDialog has returned.
    bool stillOpen = false;
    runner.Expect([&](QDialog& dialog) {
        Click(&dialog, QStringLiteral("cmdButton(1)"));
        stillOpen = dialog.isVisible();
    });
    app::frmRestart dialog;
    ui::RunDialog(dialog);
    EXPECT_TRUE(stillOpen);
    const auto help = app_testing::JournalEvents(machine.Get(), "WinHelp");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].Get("topic"), "90");
}

// Without a display nobody chooses: OK with the stored option would restart, so the dialog
// stores and carries out nothing, whatever the stored option.
TEST(RestartDialogTest, HeadlessRunRestartsNothing) {
    // One machine serves all three values. Power requests accumulate in its journal, so a restart
    // made in any iteration fails every later check too.
    testing_support::TestMachine machine("98");
    for (const char* stored : {"1", "2", "3"}) {
        platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", stored);
        app::frmRestart dialog;
        EXPECT_EQ(ui::TakeHeadlessDefault(dialog), QDialog::Rejected);
        EXPECT_TRUE(app_testing::PowerRequests(machine.Get()).empty()) << stored;
        // The stored value is still the one written before the dialog was built.
        EXPECT_EQ(testing_support::Setting("Options", "Restart"), stored);
    }
}

}  // namespace
