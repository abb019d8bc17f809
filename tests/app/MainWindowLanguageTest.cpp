// The main window in another language: chosen in the language dialog, or stored before
// the start.

#include <QAction>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/modUtilities.h"
#include "tests/app/MainWindowTestSupport.h"
#include "ui/frmLanguage.h"

namespace {

namespace fs = std::filesystem;
using app::frmMain;
using app_testing::MainWindowHarness;

void ExpectGermanCaptions(const frmMain& window) {
    EXPECT_EQ(window.mnuMain(0)->title().toStdString(), "&Datei");
    EXPECT_EQ(window.mnuFile(9)->text().toStdString(), "Konfiguration &anwenden");
    EXPECT_EQ(window.mnuView(7)->text().toStdString(), "&Sprachen...");
    EXPECT_EQ(window.mnuHelp(7)->text(), QString::fromUtf8("&Info über Wendaro"));
    EXPECT_EQ(window.ToolButton(QStringLiteral("tlbApply"))->toolTip().toStdString(),
              "Konfiguration anwenden (Strg+A)");
    EXPECT_EQ(window.SSTab()->tabText(0).toStdString(), "Allgemein");
    EXPECT_EQ(window.SSTab()->tabText(3).toStdString(), "Opera");
    EXPECT_EQ(window.SSTab()->tabText(4).toStdString(), "Erweitert");
    EXPECT_EQ(window.fraFrame(0)->title().toStdString(), "Netzwerkeinstellungen");
    EXPECT_EQ(window.fraFrame(14)->title().toStdString(), "Proxyeinstellungen");
}

TEST(MainWindowLanguage, TheLanguageDialogListsTheBundledFileAndOkChangesTheCaptions) {
    MainWindowHarness harness("xp");
    fs::copy_file(app_testing::BundledLanguageFile(), harness.Machine().ProgramDir() / "de-DE.wlf");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    EXPECT_EQ(window.SSTab()->tabText(4).toStdString(), "Advanced");

    harness.Dialogs().Expect([](QDialog& shown) {
        auto& dialog = dynamic_cast<ui::frmLanguage&>(shown);
        const auto rows = dialog.lstLanguage()->findItems(QStringLiteral("Deutsch (Deutschland)"),
                                                          Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        dialog.lstLanguage()->setCurrentItem(rows.front());
        gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("mnuView(7)")));

    EXPECT_EQ(harness.Dialogs().Shown(), std::vector<std::string>{"frmLanguage"});
    EXPECT_EQ(platform::modUtilities::GetRegSetting("Wendaro", "UserInfo", "Language", ""),
              "de-DE");
    ExpectGermanCaptions(window);
}

TEST(MainWindowLanguage, CancelKeepsTheCaptions) {
    MainWindowHarness harness("xp");
    fs::copy_file(app_testing::BundledLanguageFile(), harness.Machine().ProgramDir() / "de-DE.wlf");
    ASSERT_TRUE(harness.Start());
    harness.Dialogs().Expect(
        [](QDialog& dialog) { gui_testing::Click(&dialog, QStringLiteral("cmdButton(1)")); });
    ASSERT_TRUE(gui_testing::TriggerAction(&harness.Window(), QStringLiteral("mnuView(7)")));
    EXPECT_EQ(harness.Window().mnuMain(0)->title().toStdString(), "&File");
}

TEST(MainWindowLanguage, AStoredLanguageLabelsTheWindowFromTheStart) {
    MainWindowHarness harness("98");
    fs::copy_file(app_testing::BundledLanguageFile(), harness.Machine().ProgramDir() / "de-DE.wlf");
    harness.SaveSetting("UserInfo", "Language", "de-DE");
    ASSERT_TRUE(harness.Start());
    ExpectGermanCaptions(harness.Window());
    EXPECT_EQ(harness.Window().windowTitle().toStdString(), "[Aktuelle Konfiguration] - Wendaro");
}

TEST(MainWindowLanguage, OnlyTheValuesAFileHasReplaceTheCaptions) {
    MainWindowHarness harness("xp");
    testing_support::WriteFile(harness.Machine().ProgramDir() / "xx-XX.wlf",
                               "[Language]\r\nName=Test\r\n[Tabs]\r\nMain:3=Extras\r\n"
                               "Main:0=\r\n[Frames]\r\nMain:11=Notes\r\n");
    harness.SaveSetting("UserInfo", "Language", "xx-XX");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    EXPECT_EQ(window.SSTab()->tabText(4).toStdString(), "Extras");
    EXPECT_EQ(window.SSTab()->tabText(3).toStdString(), "Opera");
    EXPECT_EQ(window.SSTab()->tabText(0).toStdString(), "General");
    EXPECT_EQ(window.fraFrame(11)->title().toStdString(), "Notes");
    EXPECT_EQ(window.fraFrame(10)->title().toStdString(), "Advanced");
    EXPECT_EQ(window.mnuFile(0)->text().toStdString(), "&Open...");
}

}  // namespace
