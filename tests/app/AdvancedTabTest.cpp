// The Advanced tab: its fill from the document, the two boxes with the restart question,
// the comment field, and the unsaved-changes indicator.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#include "MainWindowTestSupport.h"
#include "app/clsWdoConfig.h"

namespace {

using app_testing::MainWindowHarness;
using gui_testing::Find;

const std::string kMessage25 = "Are you sure you want to set the AutoReboot option?";

class AdvancedTabTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.Start());
        Window().show();
        Window().SSTab()->setCurrentIndex(4);
    }
    app::frmMain& Window() { return harness.Window(); }
    QCheckBox* Box(int index) {
        return Find<QCheckBox>(&Window(), QStringLiteral("chkOption(%1)").arg(index));
    }
    QLineEdit* Comment() { return Find<QLineEdit>(&Window(), QStringLiteral("txtField(42)")); }
    bool Unsaved() { return Window().HasUnsavedChanges(); }
    // A profile file of the test with the [Advanced] section given.
    std::string Profile(const std::string& advanced) {
        const std::string file = harness.HostFile("advanced.wdo");
        testing_support::WriteFile(file, "[Advanced]\r\n" + advanced);
        return file;
    }
    // Opens the profile into the document and refills the tab, as opening a profile does.
    void Load(const std::string& file) {
        Window().mblnLoading = true;
        ASSERT_EQ(Window().mobjConfig->LoadConfigurationFile(file, Window().mcolAddIns),
                  app::clsWdoConfig::kLoadComplete);
        Window().InitializeMiscControls();
        Window().mblnLoading = false;
    }

    MainWindowHarness harness;
};

TEST_F(AdvancedTabTest, TheRunningSystemShowsTwoClearBoxesAndNoComment) {
    EXPECT_FALSE(Box(13)->isChecked());
    EXPECT_FALSE(Box(14)->isChecked());
    EXPECT_TRUE(Comment()->text().isEmpty());
    EXPECT_FALSE(Unsaved());
    EXPECT_EQ(Box(13)->text(), QStringLiteral("&Automatically apply changes when loaded"));
}

TEST_F(AdvancedTabTest, TheRestartBoxAsksAndNoClearsItAgain) {
    harness.Boxes().Answer(platform::vbNo);
    gui_testing::Click(&Window(), QStringLiteral("chkOption(14)"));
    EXPECT_EQ(harness.Prompts(), std::vector<std::string>{kMessage25});
    EXPECT_EQ(harness.Boxes().ShownBoxes()[0].buttons, platform::vbYesNo);
    EXPECT_FALSE(Box(14)->isChecked());
    EXPECT_FALSE(Window().mobjConfig->AutoReboot());
    EXPECT_TRUE(Unsaved());

    harness.Boxes().Answer(platform::vbYes);
    gui_testing::Click(&Window(), QStringLiteral("chkOption(14)"));
    EXPECT_TRUE(Box(14)->isChecked());
    EXPECT_TRUE(Window().mobjConfig->AutoReboot());

    // Clearing asks nothing.
    gui_testing::Click(&Window(), QStringLiteral("chkOption(14)"));
    EXPECT_EQ(harness.Prompts().size(), 2u);
    EXPECT_FALSE(Window().mobjConfig->AutoReboot());
}

TEST_F(AdvancedTabTest, ApplyBoxAndCommentGoToTheDocument) {
    gui_testing::Click(&Window(), QStringLiteral("chkOption(13)"));
    EXPECT_TRUE(Window().mobjConfig->AutoApply());
    EXPECT_TRUE(Unsaved());
    EXPECT_TRUE(harness.Prompts().empty());
    gui_testing::Type(&Window(), QStringLiteral("txtField(42)"), QStringLiteral("  office  "));
    EXPECT_EQ(Window().mobjConfig->Comments(), "office");
    gui_testing::Click(&Window(), QStringLiteral("chkOption(13)"));
    EXPECT_FALSE(Window().mobjConfig->AutoApply());
}

TEST_F(AdvancedTabTest, AProfileFillsTheTabWithoutAskingAndALongCommentIsCut) {
    const std::string comment(254, 'c');
    Load(Profile("AutoApply=1\r\nAutoReboot=1\r\nComments=" + comment + "\r\n"));
    EXPECT_TRUE(harness.Prompts().empty()) << "no question while a profile is loaded";
    EXPECT_TRUE(Box(13)->isChecked());
    EXPECT_TRUE(Box(14)->isChecked());
    EXPECT_EQ(Comment()->text().size(), 250);
    EXPECT_EQ(Window().mobjConfig->Comments(), std::string(250, 'c'));
    EXPECT_TRUE(Window().mobjConfig->AutoReboot());
}

// The comment is cut at each opening, also when the field shows the cut text already (the
// same profile opened again): the document and the next save hold what the field shows.
TEST_F(AdvancedTabTest, ALongCommentIsCutAgainWhenTheProfileIsOpenedAgain) {
    std::string comment;
    for (int i = 0; i < 300; ++i)
        comment += static_cast<char>('a' + i % 26);
    const std::string cut = comment.substr(0, 250);
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        // The long comment again, in place of the one the save before wrote.
        const std::string file = Profile("AutoApply=0\r\nComments=" + comment + "\r\n");
        ASSERT_TRUE(Window().OpenConfigurationFile(file));
        EXPECT_EQ(Comment()->text().toStdString(), cut);
        EXPECT_EQ(Window().mobjConfig->Comments(), cut);
        ASSERT_TRUE(Window().SaveConfigurationFile(file));
        EXPECT_NE(testing_support::ReadFile(file).find("Comments=" + cut + "\r\n"),
                  std::string::npos);
    }
}

TEST_F(AdvancedTabTest, AReadOnlyProfileStillChangesButShowsNoUnsavedChanges) {
    Load(Profile("ReadOnly=1\r\n"));
    ASSERT_TRUE(Window().mobjConfig->ReadOnly());
    gui_testing::Click(&Window(), QStringLiteral("chkOption(13)"));
    gui_testing::Type(&Window(), QStringLiteral("txtField(42)"), QStringLiteral("x"));
    EXPECT_TRUE(Window().mobjConfig->AutoApply());
    EXPECT_EQ(Window().mobjConfig->Comments(), "x");
    EXPECT_FALSE(Unsaved());
}

}  // namespace
