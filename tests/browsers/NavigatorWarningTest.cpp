// The missing-preference-file warning: its captions as designed and as a language file
// gives them, and the one setting its OK button writes.

#include <gtest/gtest.h>

#include <string>

#include "browsers/frmNetscape.h"
#include "platform/modUtilities.h"
#include "tests/browsers/NavigatorTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"

namespace {

using browsers::frmNetscape;
using platform::modUtilities::SaveRegSetting;

using testing_support::kMissing;

// With no language file, every text must be the form's designed caption, and the check box must
// start unticked.
TEST(NavigatorWarning, ShowsItsDesignedTextsWithoutALanguageFile) {
    testing_support::TestMachine m("xphome");
    ns_test::ScriptedWarning view;
    browsers::ShowNetscapeWarning(&view);

    ASSERT_EQ(view.Count(), 1);
    const auto& shown = view.ShownDialogs()[0];
    EXPECT_EQ(shown.caption, "Warning...");
    EXPECT_EQ(shown.message,
              "Your Netscape preference file could not be located.  Please check your default "
              "user profile.");
    EXPECT_EQ(shown.checkBox, "&Do not show this warning again");
    EXPECT_EQ(shown.toolTip, "Check this box if you don't want to see this warning again");
    EXPECT_EQ(shown.button, "OK");
    EXPECT_FALSE(shown.checkedAtStart);
}

TEST(NavigatorWarning, TakesTheLanguageFilesCaptionsAndKeepsTheOthers) {
    testing_support::TestMachine m("xphome");
    // The label's key is left out: it keeps its designed text.
    testing_support::WriteFile(m.ProgramDir() / "en-US.wlf",
                               "[WindowTitles]\n3=Achtung\n2=Not this one\n"
                               "[Buttons]\n0=Weiter\n"
                               "[Labels]\n0=Unprefixed label\n"
                               "[Checkboxes]\nNetWarn:0=&Nicht mehr zeigen\n");
    // In the file written above, the title comes from key 3 and not key 2, and the button comes
    // from its bare index. The check box comes from its NetWarn:0 key. The label's bare 0 entry
    // does not reach the message.
    ns_test::ScriptedWarning view;
    browsers::ShowNetscapeWarning(&view);

    ASSERT_EQ(view.Count(), 1);
    const auto& shown = view.ShownDialogs()[0];
    EXPECT_EQ(shown.caption, "Achtung");
    EXPECT_EQ(shown.button, "Weiter");  // no colon appended
    EXPECT_EQ(shown.checkBox, "&Nicht mehr zeigen");
    EXPECT_EQ(shown.message,
              "Your Netscape preference file could not be located.  Please check your default "
              "user profile.");
}

// The label reads the NetWarn:0 key, the prefixed form the previous test left out.
TEST(NavigatorWarning, LabelTakesItsPrefixedKey) {
    testing_support::TestMachine m("xphome");
    testing_support::WriteFile(m.ProgramDir() / "en-US.wlf",
                               "[Labels]\nNetWarn:0=Keine Einstellungsdatei gefunden.\n");
    ns_test::ScriptedWarning view;
    browsers::ShowNetscapeWarning(&view);
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(view.ShownDialogs()[0].message, "Keine Einstellungsdatei gefunden.");
}

// Each case gives the stored setting before the dialog, whether the box is ticked, and the value
// OK must leave. The result follows the tick alone: "1" unticked gives "0", and "0" ticked gives
// "1".
struct OkCase {
    const char* before;  // the setting before the dialog; null: absent
    bool tick;
    const char* after;
};

class NavigatorWarningOk : public ::testing::TestWithParam<OkCase> {};

TEST_P(NavigatorWarningOk, WritesTheBoxStateAsTheSetting) {
    testing_support::TestMachine m("xphome");
    if (GetParam().before != nullptr) {
        // The setting is stored under Wendaro, Options, NavigatorWarning, the same place
        // testing_support::Setting reads from below.
        ASSERT_TRUE(SaveRegSetting("Wendaro", "Options", "NavigatorWarning", GetParam().before));
    }
    ns_test::ScriptedWarning view(GetParam().tick, true);
    browsers::ShowNetscapeWarning(&view);
    // OK writes "1" for a ticked box and "0" otherwise, replacing any earlier value.
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigatorWarningOk,
                         ::testing::Values(OkCase{nullptr, false, "0"}, OkCase{nullptr, true, "1"},
                                           OkCase{"1", false, "0"}, OkCase{"0", true, "1"}));

TEST(NavigatorWarning, ClosingWithoutOkWritesNothing) {
    testing_support::TestMachine m("xphome");
    // The box is ticked but OK is not pressed.
    ns_test::ScriptedWarning view(true, false);
    browsers::ShowNetscapeWarning(&view);
    EXPECT_EQ(view.Count(), 1);
    // kMissing means no value was stored: without OK, the tick is never saved.
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), kMissing);
}

TEST(NavigatorWarning, OnlyTheOkButtonActs) {
    testing_support::TestMachine m("xphome");
    // This test drives the form directly. After Form_Load, button 1 neither unloads the form nor
    // saves anything; only button 0 does both.
    frmNetscape form;
    form.Form_Load();
    form.chkOption(0).Value(true);
    form.cmdButton_Click(1);
    EXPECT_FALSE(form.Unloaded());
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), kMissing);
    form.cmdButton_Click(0);
    EXPECT_TRUE(form.Unloaded());
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), "1");
}

TEST(NavigatorWarning, UsesTheInstalledViewAndByDefaultPressesOkUnticked) {
    testing_support::TestMachine m("xphome");
    ns_test::ScriptedWarning installed(true, true);
    // The call returns the view that was installed before, which is put back at the end so later
    // tests keep it.
    browsers::INetscapeWarningView* previous = browsers::SetNetscapeWarningView(&installed);
    browsers::ShowNetscapeWarning();
    EXPECT_EQ(installed.Count(), 1);
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), "1");

    // With no view installed nobody can tick the box: OK is pressed as the dialog opened.
    browsers::SetNetscapeWarningView(nullptr);
    // With no view, OK runs with the box as it opened, unticked, so "0" replaces the earlier "1".
    // The count of the view installed before stays at 1.
    browsers::ShowNetscapeWarning();
    EXPECT_EQ(installed.Count(), 1);
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), "0");
    browsers::SetNetscapeWarningView(previous);
}

}  // namespace
