// The language dialog: which languages it lists and selects, what OK stores, and the web
// address and help it opens.

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/clsLocalization.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/SpecialFiles.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/frmLanguage.h"
#include "winsys/Journal.h"

namespace {

namespace fs = std::filesystem;
using testing_support::WriteFile;

// Collects the text of each row of the language list, top to bottom, so that a test can compare
// the whole list with one vector.
std::vector<std::string> Rows(const ui::frmLanguage& dialog) {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.lstLanguage()->count(); ++i)
        rows.push_back(dialog.lstLanguage()->item(i)->text().toStdString());
    return rows;
}

// Chooses the row with this text, as a click does.
void Choose(ui::frmLanguage& dialog, const char* text) {
    // Exact, case-sensitive match; asserting one hit stops the test at once when the name is
    // missing or listed twice, and setting the current item selects it as a click would.
    const auto rows = dialog.lstLanguage()->findItems(QString::fromLatin1(text), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    dialog.lstLanguage()->setCurrentItem(rows.front());
}

// Gives nullptr when no row is selected, so tests can check for "no row chosen" without
// dereferencing an empty list.
QListWidgetItem* Chosen(const ui::frmLanguage& dialog) {
    const auto selected = dialog.lstLanguage()->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Keeps only the journal entries of the test machine whose event name matches, in journal order;
// the tests use it to see whether ShellExecute or WinHelp was called.
std::vector<winsys::JournalEntry> Events(testing_support::TestMachine& machine,
                                         const std::string& name) {
    std::vector<winsys::JournalEntry> found;
    for (const auto& entry : winsys::ReadJournal(machine.Get())) {
        if (entry.event == name)
            found.push_back(entry);
    }
    return found;
}

// Each test gets a fresh "xp" test machine, whose program folder and settings the dialog reads,
// and a scripted runner that handles the next dialog shown by RunDialog with the lambda given to
// Expect.
class LanguageDialogTest : public ::testing::Test {
protected:
    void AddLanguage(const std::string& fileName, const std::string& content) {
        // Language files go into the test machine's program folder, the folder the dialog lists
        // files from.
        WriteFile(machine_.ProgramDir() / fileName, content);
    }
    void StoreLanguage(const std::string& language) {
        // An ASSERT inside a void helper only returns from the helper, so a failed write still
        // fails the test, but the test itself keeps running.
        ASSERT_TRUE(
            platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", language));
    }

    testing_support::TestMachine machine_{"xp"};
    gui_testing::ScriptedDialogRunner dialogs_;
};

TEST_F(LanguageDialogTest, ListsTheBuiltInEnglishAndEveryNamedLanguageFile) {
    AddLanguage("de-DE.wlf", "[Language]\r\nName=Deutsch\r\nAuthor=Team\r\n");
    AddLanguage("en-us.wlf", "[Language]\r\nName=English file\r\n");
    AddLanguage("fr-FR.wlf", "[Language]\r\nName=\r\n");
    AddLanguage("nl-NL.txt", "[Language]\r\nName=Nederlands\r\n");
    // Larger than any language file, and a FIFO: neither is read.
    AddLanguage("hu-GE.wlf", "[Language]\r\nName=Huge\r\n" +
                                 std::string(platform::clsLocalization::kMaxLanguageFileSize, ';'));
    testing_support::MakeFifo(machine_.ProgramDir() / "fi-FO.wlf");
    ui::frmLanguage dialog;
    // Only two rows: the built-in English comes first, and en-us.wlf adds no row of its own; fr-FR
    // has an empty Name, nl-NL is not a .wlf file, and hu-GE and fi-FO are never read.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"English (United States)", "Deutsch"}));
    // Nothing stored: the built-in English is chosen, with its file, maker and address.
    ASSERT_NE(Chosen(dialog), nullptr);
    EXPECT_EQ(Chosen(dialog)->text().toStdString(), "English (United States)");
    EXPECT_EQ(dialog.lblLabel(4)->text().toStdString(), "en-US.wlf");
    EXPECT_EQ(dialog.lblLabel(5)->text().toStdString(), "Kexlor Technologies, LLC");
    // Blue text marks the address as a link that can be clicked.
    EXPECT_EQ(dialog.lblLabel(6)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // The dialog counts as cancelled before it is ever run, so only OK clears this flag.
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Language Options");
}

TEST_F(LanguageDialogTest, TheStoredLanguageIsChosenWithoutRegardToCaseAndOkStoresTheFileName) {
    AddLanguage("De-DE.wlf", "[Language]\r\nName=Deutsch\r\n");
    // The stored name differs in case from "De-DE.wlf" and still selects its row; after OK, the
    // setting holds the file name as spelled on disk, without ".wlf".
    StoreLanguage("de-de");
    dialogs_.Expect([](QDialog& shown) {
        auto& dialog = dynamic_cast<ui::frmLanguage&>(shown);
        EXPECT_EQ(Chosen(dialog)->text().toStdString(), "Deutsch");
        EXPECT_EQ(dialog.lblLabel(4)->text().toStdString(), "De-DE.wlf");
        // cmdButton(0) is OK, cmdButton(1) is Cancel and cmdButton(2) is Help, as the tests below
        // use them.
        gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    ui::frmLanguage dialog;
    EXPECT_EQ(ui::RunDialog(dialog), QDialog::Accepted);
    EXPECT_FALSE(dialog.Cancelled());
    EXPECT_EQ(testing_support::Setting("UserInfo", "Language"), "De-DE");
}

TEST_F(LanguageDialogTest, ALowerCaseEnglishSettingSelectsNoRowAndOkKeepsIt) {
    StoreLanguage("en-us");
    dialogs_.Expect(
        [](QDialog& dialog) { gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)")); });
    ui::frmLanguage dialog;
    // A lower-case "en-us" matches no row here; this case-sensitive result differs from the German
    // case above.
    EXPECT_EQ(Chosen(dialog), nullptr);
    EXPECT_EQ(dialog.lblLabel(5)->text().toStdString(), "Not Provided");
    (void)ui::RunDialog(dialog);
    // OK with no row selected stores nothing and leaves the dialog cancelled.
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_EQ(testing_support::Setting("UserInfo", "Language"), "en-us");
}

TEST_F(LanguageDialogTest, CancelStoresNothing) {
    AddLanguage("de-DE.wlf", "[Language]\r\nName=Deutsch\r\n");
    dialogs_.Expect([](QDialog& shown) {
        auto& dialog = dynamic_cast<ui::frmLanguage&>(shown);
        Choose(dialog, "Deutsch");
        gui_testing::Click(&dialog, QStringLiteral("cmdButton(1)"));
    });
    ui::frmLanguage dialog;
    EXPECT_EQ(ui::RunDialog(dialog), QDialog::Rejected);
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_EQ(testing_support::Setting("UserInfo", "Language"), testing_support::kMissing);
}

TEST_F(LanguageDialogTest, OnlyAGivenWebAddressOpensAndHelpOpensItsTopic) {
    AddLanguage("de-DE.wlf",
                "[Language]\r\nName=Deutsch\r\nAuthor=Team\r\nAuthorURL=http://de.example/\r\n");
    AddLanguage("it-IT.wlf", "[Language]\r\nName=Italiano\r\n");
    ui::frmLanguage dialog;
    // Shown, so that the simulated mouse clicks reach the label.
    dialog.show();
    Choose(dialog, "Italiano");  // no address
    EXPECT_EQ(dialog.lblLabel(6)->text().toStdString(), "Not Provided");
    EXPECT_NE(dialog.lblLabel(6)->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QTest::mouseClick(dialog.lblLabel(6), Qt::LeftButton);
    // With no address given, a click on the label opens nothing.
    EXPECT_TRUE(Events(machine_, "ShellExecute").empty());

    Choose(dialog, "Deutsch");
    EXPECT_EQ(dialog.lblLabel(5)->text().toStdString(), "Team");
    // A row with an address gives the label a bitmap cursor, while the row without one gives it no
    // link colour.
    EXPECT_EQ(dialog.lblLabel(6)->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseClick(dialog.lblLabel(6), Qt::LeftButton);
    const auto opened = Events(machine_, "ShellExecute");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].Get("target"), "http://de.example/");

    gui_testing::Click(&dialog, QStringLiteral("cmdButton(2)"));
    const auto help = Events(machine_, "WinHelp");
    ASSERT_EQ(help.size(), 1u);
    // The Help call is checked only for some detail of the entry being "125", whatever that
    // detail's name is.
    EXPECT_NE(help[0].details.end(),
              std::find_if(help[0].details.begin(), help[0].details.end(),
                           [](const auto& detail) { return detail.second == "125"; }));
}

TEST_F(LanguageDialogTest, TheBundledGermanFileIsListedAndLocalizesTheDialog) {
    // The bundled file is found three folders above the test data path, under "lang".
    const fs::path bundled = fs::path(WENDARO_TEST_DATA).parent_path().parent_path().parent_path() /
                             "lang" / "de-DE.wlf";
    ASSERT_TRUE(fs::exists(bundled));
    fs::copy_file(bundled, machine_.ProgramDir() / "de-DE.wlf");
    StoreLanguage("de-DE");
    ui::frmLanguage dialog;
    EXPECT_EQ(Chosen(dialog)->text().toStdString(), "Deutsch (Deutschland)");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Spracheinstellungen");
    EXPECT_EQ(dialog.cmdButton(1)->text().toStdString(), "Abbrechen");
    EXPECT_EQ(dialog.lblLabel(1)->text().toStdString(), "Dateiname:");
    // Other captions come from the German file, but the address label still reads "Not Provided".
    EXPECT_EQ(dialog.lblLabel(6)->text().toStdString(), "Not Provided");
}

}  // namespace
