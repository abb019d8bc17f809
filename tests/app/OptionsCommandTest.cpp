// View > Options from the main window: OK makes the window read the automatic reset and the
// recent files again; Cancel leaves them.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>

#include "MainWindowTestSupport.h"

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

}  // namespace
