// The main window in another language: chosen in the language dialog, or stored before
// the start.

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/frmOptions.h"
#include "app/frmPrinter.h"
#include "app/frmRestart.h"
#include "platform/modUtilities.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "ui/frmLanguage.h"

namespace {

namespace fs = std::filesystem;
using app::frmMain;
using app_testing::MainWindowHarness;

// Checks a sample of main-window captions against the bundled German file. It is shared by the
// dialog path and the stored-setting path, so both ways of choosing German must give the same
// result. The caller must have loaded German before calling it.
void ExpectGermanCaptions(const frmMain& window) {
    EXPECT_EQ(window.mnuMain(0)->title().toStdString(), "&Datei");
    // The menu shows the shortcut's name after a tab, as the tool tips name it.
    EXPECT_EQ(window.mnuFile(9)->text().toStdString(), "Konfiguration &anwenden\tStrg+A");
    // The key binding is checked apart from the item's text: translating the caption must leave
    // mnuFile(0) bound to Ctrl+O.
    EXPECT_EQ(window.mnuFile(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(window.mnuView(7)->text().toStdString(), "&Sprachen...");
    EXPECT_EQ(window.mnuHelp(7)->text(), QString::fromUtf8("&Info über Wendaro"));
    EXPECT_EQ(window.ToolButton(QStringLiteral("tlbApply"))->toolTip().toStdString(),
              "Konfiguration anwenden (Strg+A)");
    EXPECT_EQ(window.SSTab()->tabText(0).toStdString(), "Allgemein");
    // Tab 3 reads "Opera" in both languages. This checks that a name shared by both languages is
    // kept rather than blanked or replaced.
    EXPECT_EQ(window.SSTab()->tabText(3).toStdString(), "Opera");
    EXPECT_EQ(window.SSTab()->tabText(4).toStdString(), "Erweitert");
    EXPECT_EQ(window.fraFrame(0)->title().toStdString(), "Netzwerkeinstellungen");
    EXPECT_EQ(window.fraFrame(14)->title().toStdString(), "Proxyeinstellungen");
    // The General tab: labels get their colon from the window, check boxes keep the text.
    const auto* computer = window.findChild<QLabel*>(QStringLiteral("lblLabel(10)"));
    const auto* workgroup = window.findChild<QLabel*>(QStringLiteral("lblLabel(31)"));
    ASSERT_NE(computer, nullptr);
    ASSERT_NE(workgroup, nullptr);
    // The German mnemonic sits on a different letter than in English, so the ampersand has to come
    // from the language file rather than from the design caption.
    EXPECT_EQ(computer->text(), QStringLiteral("Comp&utername:"));
    EXPECT_EQ(workgroup->text(), QStringLiteral("&Arbeitsgruppe:"));
    EXPECT_EQ(window.chkOption(2)->text(), QStringLiteral("DHC&P aktiviert"));
    // The Advanced tab's boxes are made by that tab, not held by the window.
    const auto* autoApply = window.findChild<QCheckBox*>(QStringLiteral("chkOption(13)"));
    ASSERT_NE(autoApply, nullptr);
    EXPECT_EQ(autoApply->text(),
              QString::fromUtf8("Änderungen beim Laden automatisch ü&bernehmen"));
}

// A dialog made once the language is chosen shows the German captions of the file.
void ExpectGermanDialogs() {
    // Each dialog is built here, after the language was chosen, because a dialog reads its
    // captions when it is made; one built earlier would show English.
    app::frmRestart restart;
    EXPECT_EQ(restart.windowTitle(), QStringLiteral("Wendaro-Neustart"));
    EXPECT_EQ(gui_testing::Find<QGroupBox>(&restart, QStringLiteral("fraFrame(0)"))->title(),
              QStringLiteral("Neustartoptionen"));
    EXPECT_EQ(gui_testing::Find<QAbstractButton>(&restart, QStringLiteral("optOption(3)"))->text(),
              QStringLiteral("Herunter&fahren - das System sofort herunterfahren."));

    app::frmOptions options;
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Wendaro-Optionen"));
    EXPECT_EQ(gui_testing::Find<QAbstractButton>(&options, QStringLiteral("chkOption(2)"))->text(),
              QStringLiteral("Wendaro-Symbol im &Infobereich anzeigen"));

    app::frmPrinter printer;
    EXPECT_EQ(printer.windowTitle(), QStringLiteral("Erweiterte Druckereigenschaften"));
}

// Chooses the row of the language dialog (View > Languages...) and presses OK.
void ChooseLanguage(MainWindowHarness& harness, const QString& row) {
    // The handler must be registered before the menu action runs, because the dialog is modal and
    // the harness drives it from inside TriggerAction. An ASSERT inside the lambda only leaves the
    // lambda, so a missing row skips the click, and the modal dialog is not accepted.
    harness.Dialogs().Expect([row](QDialog& shown) {
        // A reference dynamic_cast throws std::bad_cast when some other dialog appears. An
        // unexpected dialog therefore fails the test instead of being driven as the language list.
        auto& dialog = dynamic_cast<ui::frmLanguage&>(shown);
        // Exact match, and exactly one row: a language listed twice, or missing, fails here.
        const auto rows = dialog.lstLanguage()->findItems(row, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        dialog.lstLanguage()->setCurrentItem(rows.front());
        gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&harness.Window(), QStringLiteral("mnuView(7)")));
}

// Back to English, or to a file that leaves keys out: every caption the file does not give
// is the design caption again, not the one of the language chosen before.
TEST(MainWindowLanguage, SwitchingBackShowsTheDesignCaptionsAgain) {
    // Both files go into the program folder before Start, so the language dialog can list them.
    MainWindowHarness harness("xp");
    fs::copy_file(app_testing::BundledLanguageFile(), harness.Machine().ProgramDir() / "de-DE.wlf");
    // The partial file gives one frame caption and nothing else, so every other caption has to
    // fall back to the design text.
    testing_support::WriteFile(harness.Machine().ProgramDir() / "xx-XX.wlf",
                               "[Language]\r\nName=Partial\r\n[Frames]\r\nMain:11=Notes\r\n");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    // The captions are taken right after the start, before any language is chosen; this map is the
    // English baseline for every later comparison.
    const app_testing::Captions english = app_testing::CaptionsOf(&window);

    ChooseLanguage(harness, QStringLiteral("Deutsch (Deutschland)"));
    ExpectGermanCaptions(window);
    ChooseLanguage(harness, QStringLiteral("English (United States)"));
    EXPECT_EQ(app_testing::CaptionsOf(&window), english);

    // German is chosen right before Partial, so any German caption left over would differ from the
    // expected map below, which is the English baseline with only frame 11 changed.
    ChooseLanguage(harness, QStringLiteral("Deutsch (Deutschland)"));
    ChooseLanguage(harness, QStringLiteral("Partial"));
    app_testing::Captions partial = english;
    // A Captions key is the widget's object path followed by the property name, here " title".
    partial.at(
        "frmMain/picMain/SSTab/qt_tabwidget_stackedwidget/SSTabPage4/picContainer(4)/fraFrame(11)"
        " title") = "Notes";
    EXPECT_EQ(app_testing::CaptionsOf(&window), partial);
}

// The running system's caption is a message of the language file: it changes with the
// language at once. A profile's caption is its file name and stays.
TEST(MainWindowLanguage, TheRunningSystemsCaptionChangesWithTheLanguage) {
    MainWindowHarness harness("xp");
    fs::copy_file(app_testing::BundledLanguageFile(), harness.Machine().ProgramDir() / "de-DE.wlf");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    ChooseLanguage(harness, QStringLiteral("Deutsch (Deutschland)"));
    // The running system's caption is the bracketed message from the file, followed by the program
    // name.
    EXPECT_EQ(window.windowTitle().toStdString(), "[Aktuelle Konfiguration] - Wendaro");
    ChooseLanguage(harness, QStringLiteral("English (United States)"));
    EXPECT_EQ(window.windowTitle().toStdString(), "[Current Configuration] - Wendaro");

    // The profile's name is in brackets like the running-system message. The check at 474 shows
    // that the window keeps the file name and does not translate it.
    const std::string profile = (harness.Machine().Folder() / "[Office].wdo").string();
    ASSERT_TRUE(window.SaveConfigurationFile(profile));
    EXPECT_EQ(window.windowTitle().toStdString(), "[Office].wdo - Wendaro");
    ChooseLanguage(harness, QStringLiteral("Deutsch (Deutschland)"));
    EXPECT_EQ(window.windowTitle().toStdString(), "[Office].wdo - Wendaro");
}

TEST(MainWindowLanguage, TheLanguageDialogListsTheBundledFileAndOkChangesTheCaptions) {
    MainWindowHarness harness("xp");
    fs::copy_file(app_testing::BundledLanguageFile(), harness.Machine().ProgramDir() / "de-DE.wlf");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    // Before the dialog runs, the window shows the design caption, so the later German captions
    // can only come from choosing a language.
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

    // Choosing a language shows only the language dialog; no further dialog follows OK.
    EXPECT_EQ(harness.Dialogs().Shown(), std::vector<std::string>{"frmLanguage"});
    // The choice is stored as "de-DE", the same name as the file de-DE.wlf, under
    // UserInfo/Language.
    EXPECT_EQ(testing_support::Setting("UserInfo", "Language"), "de-DE");
    ExpectGermanCaptions(window);
    ExpectGermanDialogs();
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
    // This test uses the "98" machine, where the others use "xp", so a stored language is checked
    // on both.
    MainWindowHarness harness("98");
    fs::copy_file(app_testing::BundledLanguageFile(), harness.Machine().ProgramDir() / "de-DE.wlf");
    // The setting is written before Start, so the language has to be applied while the window is
    // built and not by the dialog.
    harness.SaveSetting("UserInfo", "Language", "de-DE");
    ASSERT_TRUE(harness.Start());
    ExpectGermanCaptions(harness.Window());
    EXPECT_EQ(harness.Window().windowTitle().toStdString(), "[Aktuelle Konfiguration] - Wendaro");
    ExpectGermanDialogs();
}

TEST(MainWindowLanguage, OnlyTheValuesAFileHasReplaceTheCaptions) {
    MainWindowHarness harness("xp");
    // Main:3 lands on tab index 4 and leaves index 3 as "Opera", as the checks below show: the
    // file's tab keys are not tabText indices. Main:0 has an empty value and counts as absent, so
    // tab 0 keeps "General".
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
    // Frame 10 keeps its design caption while frame 11 is replaced, so each key replaces only its
    // own frame.
    EXPECT_EQ(window.fraFrame(10)->title().toStdString(), "Advanced");
    // The file has no menu section, so the File menu keeps its English text.
    EXPECT_EQ(window.mnuFile(0)->text().toStdString(), "&Open...");
}

}  // namespace
