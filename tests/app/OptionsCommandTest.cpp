// View > Options from the main window: OK makes the window read the automatic reset and the
// recent files again; Cancel leaves them. Recent\MaxFile is read alike by every reader.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <algorithm>

#include "MainWindowTestSupport.h"
#include "platform/clsMRUList.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"

namespace {

using app_testing::MainWindowHarness;

TEST(OptionsCommandTest, OkRereadsTheAutomaticResetAndCancelDoesNot) {
    MainWindowHarness harness;
    harness.SaveSetting("Options", "TrayIconActive", "1");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    window.show();
    ASSERT_FALSE(window.mblnAutoReset);
    auto tickAutoReset = [](QDialog& options) {
        gui_testing::Click(&options, QStringLiteral("chkOption(3)"));
    };
    harness.Dialogs().Expect([&](QDialog& options) {
        tickAutoReset(options);
        gui_testing::Click(&options, QStringLiteral("cmdButton(1)"));
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("mnuView(8)")));
    EXPECT_FALSE(window.mblnAutoReset);

    harness.Dialogs().Expect([&](QDialog& options) {
        tickAutoReset(options);
        gui_testing::Click(&options, QStringLiteral("cmdButton(0)"));
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("mnuView(8)")));
    EXPECT_TRUE(window.mblnAutoReset);
    EXPECT_EQ(harness.Dialogs().Shown(), (std::vector<std::string>{"frmOptions", "frmOptions"}));
}

int ShownRecentItems(app::frmMain& window) {
    int shown = 0;
    for (int index = 13; window.mnuFile(index) != nullptr; ++index)
        shown += app_testing::IsShown(window.mnuFile(index)) ? 1 : 0;
    return shown;
}

// The files opened since the start are in the list, not yet in the settings: OK keeps them.
TEST(OptionsCommandTest, OkKeepsTheFilesOpenedSinceTheStart) {
    MainWindowHarness harness;
    harness.SaveSetting("Options", "TrayIconActive", "1");
    harness.SaveSetting("Recent", "File1", "C:\\Profiles\\old.wdo");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    const std::string opened = harness.HostFile("opened.wdo");
    app_testing::MakeProfile(opened);
    ASSERT_TRUE(window.OpenConfigurationFile(opened));
    ASSERT_EQ(window.mnuFile(13)->text(), QStringLiteral("&1. opened.wdo"));

    harness.Dialogs().Expect(
        [](QDialog& options) { gui_testing::Click(&options, QStringLiteral("cmdButton(0)")); });
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("mnuView(8)")));
    EXPECT_EQ(window.mnuFile(13)->text(), QStringLiteral("&1. opened.wdo"));
    EXPECT_EQ(window.mnuFile(14)->text(), QStringLiteral("&2. old.wdo"));
    EXPECT_EQ(ShownRecentItems(window), 2);
    EXPECT_EQ(testing_support::Setting("Recent", "File1"), opened);
}

// A value edited by hand into something else than a number counts as the default for the
// recent list, the File menu and the options dialog alike; a number is rounded and kept
// within 0 to 20 by all of them.
TEST(OptionsCommandTest, EveryReaderTakesRecentMaxFileAlike) {
    const struct {
        const char* stored;
        int maxFile;
    } cases[] = {{"abc", 5}, {"", 5}, {"7abc", 5}, {"3.5", 4}, {"-2", 0}, {"25", 20}, {"9", 9}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored);
        MainWindowHarness harness;
        for (int n = 1; n <= 12; ++n)
            harness.SaveSetting("Recent", "File" + std::to_string(n),
                                "C:\\Profiles\\p" + std::to_string(n) + ".wdo");
        harness.SaveSetting("Recent", "MaxFile", each.stored);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();

        platform::clsMRUList list;
        list.GetRecentList();
        EXPECT_EQ(list.MaxFile(), each.maxFile);
        EXPECT_EQ(ShownRecentItems(window), std::min(12, each.maxFile));
        QString shown;
        harness.Dialogs().Expect([&](QDialog& options) {
            shown = gui_testing::Find<QLineEdit>(&options, QStringLiteral("txtMaxRecent"))->text();
            gui_testing::Click(&options, QStringLiteral("cmdButton(1)"));
        });
        ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("mnuView(8)")));
        EXPECT_EQ(shown, QString::number(each.maxFile));
    }
}

}  // namespace
