// The missing preference-file warning as a dialog: what it shows and the one setting it
// writes.

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "browsers/frmNetscape.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/NetscapeWarningDialog.h"

namespace {

// gtest builds a fresh fixture for every test, so each test starts with its own "xp" test machine,
// its own scripted dialog runner and its own scoped warning view.
class NetscapeWarningDialogTest : public ::testing::Test {
protected:
    testing_support::TestMachine machine_{"xp"};
    gui_testing::ScriptedDialogRunner dialogs_;
    ui::ScopedNetscapeWarningView view_;
};

TEST_F(NetscapeWarningDialogTest, OkWithTheBoxTickedSwitchesTheWarningOff) {
    // The scripted answer runs when the warning opens. It checks the title, the label, that the
    // box starts clear and the box's tooltip, then ticks the box and presses the first button.
    dialogs_.Expect([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Warning...");
        EXPECT_EQ(
            gui_testing::Find<QLabel>(&dialog, QStringLiteral("lblLabel(0)"))->text().toStdString(),
            "Your Netscape preference file could not be located.  Please check your default "
            "user profile.");
        auto* box = gui_testing::Find<QCheckBox>(&dialog, QStringLiteral("chkOption(0)"));
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(box->toolTip().toStdString(),
                  "Check this box if you don't want to see this warning again");
        gui_testing::Click(&dialog, QStringLiteral("chkOption(0)"));
        gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    browsers::ShowNetscapeWarning();
    // Shown lists the names of the dialogs the runner saw. Exactly one form opened.
    EXPECT_EQ(dialogs_.Shown(), std::vector<std::string>{"frmNetscape"});
    // OK with the box ticked writes the setting as "1".
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), "1");
}

TEST_F(NetscapeWarningDialogTest, OkWithTheBoxClearKeepsTheWarning) {
    dialogs_.Expect(
        [](QDialog& dialog) { gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)")); });
    browsers::ShowNetscapeWarning();
    // OK with the box clear still writes the setting, as "0". Only closing without OK leaves it
    // unwritten.
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), "0");
}

TEST_F(NetscapeWarningDialogTest, ClosingOtherwiseWritesNothing) {
    dialogs_.Expect([](QDialog& dialog) {
        gui_testing::Click(&dialog, QStringLiteral("chkOption(0)"));
        // reject() closes the dialog without the button, so the ticked box is not written. Setting
        // returns kMissing for a value that is absent.
        dialog.reject();
    });
    browsers::ShowNetscapeWarning();
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), testing_support::kMissing);
}

TEST_F(NetscapeWarningDialogTest, WithoutADisplayItTakesOkAndNeverWaits) {
    // With no scripted answer, the headless answer counts as OK with the box clear, so the setting
    // becomes "0".
    dialogs_.AllowUnexpected = true;  // the runner falls back to the headless answer
    browsers::ShowNetscapeWarning();
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), "0");
}

}  // namespace
