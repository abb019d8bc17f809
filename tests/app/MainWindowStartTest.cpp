// Start-up of the main window: the display built from the running system of each family.

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/clsWdoConfig.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "platform/MessageBox.h"
#include "platform/modUtilities.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"

namespace {

using app_testing::IsShown;
using app_testing::MainWindowHarness;

// One row of the parameterised start-up test: the machine template the harness builds, and three
// flags, each compared with whether the window created the matching browser object.
struct FamilyCase {
    const char* templateName;
    bool ie, nn, opera;
};

class StartUpTest : public ::testing::TestWithParam<FamilyCase> {};

// Each row starts one window and checks that everything tied to the flags matches them, while the
// General parts stay on in every row.
TEST_P(StartUpTest, FillsTheWindowFromTheRunningSystem) {
    const FamilyCase& family = GetParam();
    MainWindowHarness harness(family.templateName);
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();

    EXPECT_EQ(window.windowTitle().toStdString(), "[Current Configuration] - Wendaro");
    EXPECT_FALSE(window.mstrOSTag.empty());
    ASSERT_NE(window.mobjConfig, nullptr);
    EXPECT_NE(window.mobjNetConfig, nullptr);
    // Each flag must match both the window's browser pointer and the document's Apply switch, so
    // the "95" row expects three null objects and three false Apply calls.
    EXPECT_EQ(window.mobjIE != nullptr, family.ie);
    EXPECT_EQ(window.mobjNN != nullptr, family.nn);
    EXPECT_EQ(window.mobjOpera != nullptr, family.opera);
    EXPECT_EQ(window.mobjConfig->ApplyIE(), family.ie);
    EXPECT_EQ(window.mobjConfig->ApplyNN(), family.nn);
    EXPECT_EQ(window.mobjConfig->ApplyOpera(), family.opera);
    EXPECT_TRUE(window.mobjConfig->ApplyGeneral());

    // Each browser's tab, toolbar switch and View item follow its installation.
    const struct {
        bool installed;
        int tab;
        const char* button;
        int viewItem;
    } sections[] = {{family.ie, 1, "tlbEnableIE", 3},
                    {family.nn, 2, "tlbEnableNetscape", 4},
                    {family.opera, 3, "tlbEnableOpera", 5}};
    // Tabs 1 to 3 pair with the toolbar switches and View items 3 to 5, so in the "me" row the
    // Netscape entry expects tab 2 disabled and its button neither enabled nor checked.
    for (const auto& section : sections) {
        SCOPED_TRACE(section.button);
        EXPECT_EQ(window.SSTab()->isTabEnabled(section.tab), section.installed);
        QAction* button = window.ToolButton(QString::fromLatin1(section.button));
        EXPECT_EQ(button->isEnabled(), section.installed);
        EXPECT_EQ(button->isChecked(), section.installed);
        EXPECT_EQ(window.mnuView(section.viewItem)->isChecked(), section.installed);
        // Only an absent family requires its View item to be disabled; an installed family's item
        // is not checked for being enabled.
        if (!section.installed) {
            EXPECT_FALSE(window.mnuView(section.viewItem)->isEnabled());
        }
    }
    // Tabs 0 and 4 sit outside the table and must be enabled in every row, including "95", where
    // no browser is present.
    EXPECT_TRUE(window.SSTab()->isTabEnabled(0));
    EXPECT_TRUE(window.SSTab()->isTabEnabled(4));
    EXPECT_TRUE(window.ToolButton(QStringLiteral("tlbEnableGeneral"))->isChecked());
    EXPECT_TRUE(window.ToolButton(QStringLiteral("tlbSave"))->isEnabled());

    // The General tab is shown with its frames usable, the other tabs' frames are not.
    EXPECT_EQ(window.SSTab()->currentIndex(), 0);
    // Fifteen frames are checked by index, and only indices 0 and 1 may be enabled.
    for (int frame = 0; frame <= 14; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(window.fraFrame(frame)->isEnabled(), frame <= 1);
    }

    // Panel 1 reads "None" because this test saves no LastFileApplied setting.
    EXPECT_EQ(window.StatusPanel(1)->text().toStdString(), "Last file applied: None");
    EXPECT_EQ(window.StatusPanel(2)->text().toStdString(), "Debug Version");
    // Panels 3 and 4 must be hidden, not merely empty, which IsShown tells apart.
    EXPECT_FALSE(IsShown(window.StatusPanel(3)));
    EXPECT_FALSE(IsShown(window.StatusPanel(4)));
    EXPECT_FALSE(window.mblnChanged);
    EXPECT_FALSE(window.mblnRefreshing);
    EXPECT_FALSE(window.mblnLoading);

    // Showing the running system leaves nothing to apply.
    const browsers::IBrowser* parts[] = {window.mobjIE.get(), window.mobjNN.get(),
                                         window.mobjOpera.get()};
    // Null entries are skipped because an absent family leaves its pointer empty, as the flag
    // checks above require.
    for (const browsers::IBrowser* part : parts) {
        if (part != nullptr) {
            EXPECT_FALSE(part->IsModified());
        }
    }
    // No message box may appear during a normal start-up on any of these templates.
    EXPECT_TRUE(harness.Boxes().ShownBoxes().empty());
}

// The name generator puts "os" before each template name, which gives test names such as os98 and
// osxp.
INSTANTIATE_TEST_SUITE_P(
    Families, StartUpTest,
    ::testing::Values(FamilyCase{"98", true, true, false}, FamilyCase{"me", true, false, true},
                      FamilyCase{"nt4", true, true, false}, FamilyCase{"xp", true, true, true},
                      FamilyCase{"95", false, false, false}),
    [](const auto& info) { return std::string("os") + info.param.templateName; });

// The saved path must appear verbatim after the fixed prefix, backslashes included.
TEST(StartUp, LastFileAppliedComesFromTheSettings) {
    MainWindowHarness harness("xp");
    harness.SaveSetting("Options", "LastFileApplied", "C:\\Profiles\\office.wdo");
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(harness.Window().StatusPanel(1)->text().toStdString(),
              "Last file applied: C:\\Profiles\\office.wdo");
}

// For the "unsupported" template, Start returns false, exactly one critical box is recorded, and
// the window ends unloaded without a configuration object.
TEST(StartUp, UnsupportedSystemShowsItsBoxAndEndsWithoutAQuestion) {
    MainWindowHarness harness("unsupported");
    EXPECT_FALSE(harness.Start());
    ASSERT_EQ(harness.Boxes().ShownBoxes().size(), 1u);
    const auto& box = harness.Boxes().ShownBoxes()[0];
    EXPECT_EQ(box.title, "Non-Supported Operating System");
    EXPECT_EQ(box.prompt,
              "The current operating system is not supported by this version of Wendaro.  "
              "Please check the Wendaro web site to see if there is an updated version "
              "available.");
    EXPECT_EQ(box.buttons, platform::vbCritical);
    EXPECT_TRUE(harness.Window().IsUnloaded());
    EXPECT_EQ(harness.Window().mobjConfig, nullptr);
}

// With prefs.js deleted, start-up must raise the warning dialog, which the Expect callback answers
// by ticking option 0 and pressing button 0.
TEST(StartUp, AMissingNetscapePreferenceFileIsToldBeforeTheWindowShows) {
    MainWindowHarness harness("98");
    std::filesystem::remove(
        harness.Machine().HostPath("C:\\Program Files\\Netscape\\Users\\jsmith\\prefs.js"));
    harness.Dialogs().Expect([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Warning...");
        gui_testing::Click(&dialog, QStringLiteral("chkOption(0)"));
        gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(harness.Dialogs().Shown(), std::vector<std::string>{"frmNetscape"});
    // The ticked option must be saved as NavigatorWarning "1", the value that stops the later
    // refresh from showing the dialog again.
    EXPECT_EQ(testing_support::Setting("Options", "NavigatorWarning"), "1");
    // Switched off: a refresh makes a new document without asking again.
    harness.Window().RefreshDisplay();
    EXPECT_EQ(harness.Dialogs().Shown().size(), 1u);
}

// Only the exact string "1" turns AutoReset on; "yes" must leave it off, the same as "0".
TEST(StartUp, AutoResetFollowsTheSetting) {
    for (const char* value : {"1", "0", "yes"}) {
        SCOPED_TRACE(value);
        MainWindowHarness harness("xp");
        harness.SaveSetting("Options", "AutoReset", value);
        ASSERT_TRUE(harness.Start());
        EXPECT_EQ(harness.Window().mblnAutoReset, std::string(value) == "1");
    }
}

}  // namespace
