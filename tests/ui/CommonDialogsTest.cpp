// The open, save and print-setup dialogs over the machine's files and printers.

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "netconfig/ProgramPrinter.h"
#include "platform/MessageBox.h"
#include "platform/clsEasyRegistry.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/FileDialogs.h"
#include "ui/PrinterSetupDialog.h"

namespace {

namespace fs = std::filesystem;

// Pairs of description and pattern separated by bars, the form the dialog functions take; it must
// become exactly two name filters.
constexpr const char* kFilter = "Wendaro Files (*.wdo)|*.wdo|All Files (*.*)|*.*";

// Each test gets an xp machine with C:\Profiles\office.wdo, a scripted message box whose
// ShownBoxes lists every box raised and whose Answer queues replies, and a runner that hands each
// dialog to the next Expect step.
class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        fs::create_directories(machine_.HostPath("C:\\Profiles"));
        testing_support::WriteFile(machine_.HostPath("C:\\Profiles\\office.wdo"), "[Advanced]\r\n");
    }
    // A step that types `hostPath` into the file name and presses the dialog's Open/Save.
    static gui_testing::ScriptedDialogRunner::Step Choose(const fs::path& hostPath) {
        // hostPath is captured by value because the step runs later, when the dialog is shown,
        // after Choose has returned.
        return [hostPath](QDialog& dialog) {
            gui_testing::Type(&dialog, QStringLiteral("fileNameEdit"),
                              QString::fromStdString(hostPath.string()));
            // The name is checked on accept: a refused name leaves the dialog open, as the
            // long-path test shows.
            dialog.accept();
        };
    }

    testing_support::TestMachine machine_{"xp"};
    testing_support::ScriptedMessageBox boxes_;
    gui_testing::ScriptedDialogRunner dialogs_;
};

TEST_F(FileDialogTest, TheFilterBecomesNameFiltersWithOrWithoutItsFinalBar) {
    const QStringList expected = {QStringLiteral("Wendaro Files (*.wdo)"),
                                  QStringLiteral("All Files (*.*)")};
    // Runs once with the filter as given and once with a final bar added; both must give the same
    // two filters and no empty third one.
    for (const std::string& filter : {std::string(kFilter), std::string(kFilter) + "|"}) {
        dialogs_.Expect([&expected](QDialog& dialog) {
            EXPECT_EQ(dynamic_cast<QFileDialog&>(dialog).nameFilters(), expected);
            dialog.reject();
        });
        // Each step rejects the dialog, so each call gives an empty string.
        EXPECT_EQ(ui::ShowOpenFileDialog(nullptr, filter, "Open", ""), "");
    }
}

TEST_F(FileDialogTest, OpenStartsInTheFolderAndGivesAWindowsPath) {
    dialogs_.Expect([this](QDialog& dialog) {
        EXPECT_EQ(
            fs::path(dynamic_cast<QFileDialog&>(dialog).directory().absolutePath().toStdString()),
            fs::path(machine_.HostPath("C:\\Profiles")));
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Open Configuration");
        Choose(machine_.HostPath("C:\\Profiles\\office.wdo"))(dialog);
    });
    EXPECT_EQ(ui::ShowOpenFileDialog(nullptr, kFilter, "Open Configuration", "C:\\Profiles"),
              "C:\\Profiles\\office.wdo");
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
}

TEST_F(FileDialogTest, OpenTakesOnlyExistingFilesAndHostPathsStayHostPaths) {
    // A missing file raises the not-found box and the call gives an empty string.
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\missing.wdo")));
    EXPECT_EQ(ui::ShowOpenFileDialog(nullptr, kFilter, "Open", ""), "");
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt,
              "C:\\Profiles\\missing.wdo\r\nFile not found.\r\nPlease verify the correct file "
              "name was given.");

    const fs::path outside = machine_.ProgramDir() / "elsewhere.wdo";
    testing_support::WriteFile(outside, "[Advanced]\r\n");
    dialogs_.Expect(Choose(outside));
    EXPECT_EQ(ui::ShowOpenFileDialog(nullptr, kFilter, "Open", ""), outside.string());
    EXPECT_EQ(boxes_.ShownBoxes().size(), 1u);
}

// Where the dialog starts, and the name it offers: a folder named with a final backslash is
// never offered as the file's name, and one that is missing gives way to the nearest folder
// above it; a file not made yet is offered in its folder.
TEST_F(FileDialogTest, ItStartsInTheNearestFolderThereIsAndOffersOnlyFileNames) {
    struct Case {
        const char* initial;
        const char* shownFolder;
        const char* offeredName;
    };
    // Each row gives the start path, the folder the dialog must show and the name it must offer. A
    // final backslash means a folder, so no name is offered even when that folder is missing. A
    // file in a missing folder (Gone) falls back to C:\Profiles and loses its name. A file in an
    // existing folder is offered whether or not it exists.
    const Case cases[] = {
        {"C:\\Profiles\\Never\\Made\\", "C:\\Profiles", ""},
        {"C:\\Profiles\\Gone\\new.wdo", "C:\\Profiles", ""},
        {"C:\\Profiles\\", "C:\\Profiles", ""},
        {"C:\\Profiles\\My Documents\\", "C:\\Profiles", ""},
        {"C:\\Profiles\\office.wdo", "C:\\Profiles", "office.wdo"},
        {"C:\\Profiles\\new.wdo", "C:\\Profiles", "new.wdo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        // Every row is tried in the open and the save dialog alike.
        for (const bool save : {false, true}) {
            // c is captured by reference; the step runs inside the call below, while c is still
            // the current row.
            dialogs_.Expect([&](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                EXPECT_EQ(fs::path(files.directory().absolutePath().toStdString()),
                          fs::path(machine_.HostPath(c.shownFolder)));
                const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                EXPECT_EQ(name->text().toStdString(), c.offeredName) << (save ? "save" : "open");
                dialog.reject();
            });
            if (save)
                (void)ui::ShowSaveFileDialog(nullptr, kFilter, "Save As", c.initial, "wdo");
            else
                (void)ui::ShowOpenFileDialog(nullptr, kFilter, "Open", c.initial);
        }
    }
}

TEST_F(FileDialogTest, CancelAndAHeadlessRunGiveNothing) {
    dialogs_.Expect([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(ui::ShowOpenFileDialog(nullptr, kFilter, "Open", ""), "");
    // With no step queued, AllowUnexpected lets the runner pass the save dialog without showing
    // it, as in a run with no screen; the save gives nothing and raises no box.
    dialogs_.AllowUnexpected = true;
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save", "", "wdo"), "");
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
}

TEST_F(FileDialogTest, SaveAsksBeforeCreatingAndAddsTheExtension) {
    // home is typed without an extension. The default wdo is added, giving home.wdo, which does
    // not exist, so the save asks before creating it.
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\home")));
    boxes_.Answer(platform::vbYes);
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save Configuration", "C:\\Profiles", "wdo"),
              "C:\\Profiles\\home.wdo");
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt,
              "C:\\Profiles\\home.wdo does not exist.\r\nDo you want to create it?");
    // The box carries the dialog's title.
    EXPECT_EQ(boxes_.ShownBoxes()[0].title, "Save Configuration");
}

// No to either question goes back to the dialog, which shows the name chosen; only Cancel
// there gives nothing.
TEST_F(FileDialogTest, NoToTheQuestionGoesBackToTheDialog) {
    // Three rounds in one call. office.wdo exists, so the save asks to replace it and gets No. The
    // dialog comes back still showing office.wdo, and new becomes new.wdo and gets No to create.
    // Choosing office.wdo again with Yes ends the call.
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\office.wdo")));
    boxes_.Answer(platform::vbNo);
    dialogs_.Expect([this](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(fs::path(files.directory().absolutePath().toStdString()),
                  fs::path(machine_.HostPath("C:\\Profiles")));
        ASSERT_FALSE(files.selectedFiles().isEmpty());
        EXPECT_TRUE(files.selectedFiles().first().endsWith(QStringLiteral("/office.wdo")));
        Choose(machine_.HostPath("C:\\Profiles\\new"))(dialog);
    });
    boxes_.Answer(platform::vbNo);
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\office.wdo")));
    boxes_.Answer(platform::vbYes);
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save", "C:\\Profiles", "wdo"),
              "C:\\Profiles\\office.wdo");
    ASSERT_EQ(boxes_.ShownBoxes().size(), 3u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt,
              "C:\\Profiles\\office.wdo already exists.\r\nDo you want to replace it?");
    EXPECT_EQ(boxes_.ShownBoxes()[1].prompt,
              "C:\\Profiles\\new.wdo does not exist.\r\nDo you want to create it?");

    // No and then Cancel: the call gives an empty string after one more box, four in all.
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\office.wdo")));
    boxes_.Answer(platform::vbNo);
    dialogs_.Expect([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save", "C:\\Profiles", "wdo"), "");
    EXPECT_EQ(boxes_.ShownBoxes().size(), 4u);
}

// A path longer than the callers' buffer cannot be chosen: the dialog says so and stays open,
// so that the person can choose a shorter name (a save on closing would otherwise be dropped
// without a word).
TEST_F(FileDialogTest, APathTooLongForTheBufferIsRefusedAndTheDialogStays) {
    const std::string longPath = "C:\\Profiles\\" + std::string(250, 'n') + ".wdo";
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        // A box scope per pass, so each pass counts only its own box.
        testing_support::ScriptedMessageBox boxes;  // each box takes its default button
        // Open takes only existing files, so the file is made for the open pass, leaving its
        // length as the only reason to refuse it.
        if (!save)
            testing_support::WriteFile(machine_.HostPath(longPath), "[Advanced]\r\n");
        dialogs_.Expect([this, &boxes, longPath](QDialog& dialog) {
            // The same dialog gets both choices: it is still visible after the refusal, and
            // choosing office.wdo in it ends the call.
            Choose(machine_.HostPath(longPath))(dialog);
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
            EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
                      longPath +
                          "\r\nThe path is too long: a file name can have at most 254 "
                          "characters with its folders.");
            Choose(machine_.HostPath("C:\\Profiles\\office.wdo"))(dialog);
        });
        const std::string chosen =
            save ? ui::ShowSaveFileDialog(nullptr, kFilter, "Save", "C:\\Profiles", "wdo")
                 : ui::ShowOpenFileDialog(nullptr, kFilter, "Open", "C:\\Profiles");
        EXPECT_EQ(chosen, "C:\\Profiles\\office.wdo");
    }
}

// --- Print setup ----------------------------------------------------------------------

class PrinterDialogTest : public ::testing::Test {
protected:
    testing_support::TestMachine machine_{"xp"};
    gui_testing::ScriptedDialogRunner dialogs_;
};

TEST_F(PrinterDialogTest, OkMakesTheChosenPrinterCurrentWithItsSettings) {
    // At least two printers are needed so that one other than the current one exists.
    const std::vector<std::string> printers = netconfig::ProgramPrinter::Installed();
    ASSERT_GE(printers.size(), 2u);
    const std::string before = netconfig::ProgramPrinter::Current().value_or("");
    std::string other;
    // other ends up as the last installed printer that is not current.
    for (const std::string& printer : printers)
        if (printer != before)
            other = printer;

    dialogs_.Expect([&](QDialog& dialog) {
        auto* list = gui_testing::Find<QComboBox>(&dialog, QStringLiteral("cboPrinter"));
        EXPECT_EQ(list->count(), static_cast<int>(printers.size()));
        EXPECT_EQ(list->currentText().toStdString(), before);
        list->setCurrentIndex(list->findText(QString::fromStdString(other)));
        gui_testing::Click(&dialog, QStringLiteral("optOrientation(1)"));
        gui_testing::Find<QSpinBox>(&dialog, QStringLiteral("txtCopies"))->setValue(3);
        gui_testing::Click(&dialog, QStringLiteral("cmdOK"));
    });
    // Flags 0 give the full print form with copies. OK returns true and makes the chosen printer
    // current, landscape as picked with optOrientation(1), and 3 copies.
    EXPECT_TRUE(ui::ShowPrinterDialog(nullptr, 0));
    EXPECT_EQ(netconfig::ProgramPrinter::Current(), other);
    EXPECT_TRUE(ui::CurrentPrintSettings().landscape);
    EXPECT_EQ(ui::CurrentPrintSettings().copies, 3);
}

TEST_F(PrinterDialogTest, CancelChangesNothingAndTheSetupFormHasNoCopies) {
    const auto before = netconfig::ProgramPrinter::Current();
    // With PD_PRINTSETUP, copies are hidden and the title is Print Setup. Changing the printer and
    // orientation and then pressing Cancel must return false and leave both as they were.
    dialogs_.Expect([](QDialog& dialog) {
        EXPECT_TRUE(gui_testing::Find<QSpinBox>(&dialog, QStringLiteral("txtCopies"))->isHidden());
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Print Setup");
        auto* list = gui_testing::Find<QComboBox>(&dialog, QStringLiteral("cboPrinter"));
        list->setCurrentIndex(list->count() - 1);
        gui_testing::Click(&dialog, QStringLiteral("optOrientation(1)"));
        gui_testing::Click(&dialog, QStringLiteral("cmdCancel"));
    });
    EXPECT_FALSE(ui::ShowPrinterDialog(nullptr, ui::PD_PRINTSETUP));
    EXPECT_EQ(netconfig::ProgramPrinter::Current(), before);
    EXPECT_FALSE(ui::CurrentPrintSettings().landscape);
}

// The printers are the machine's: one named as long as Windows allows leaves the dialog as
// wide as before, so that it still fits the screen.
TEST_F(PrinterDialogTest, ALongPrinterNameDoesNotWidenTheDialog) {
    // Runs the setup dialog once, records its preferred and minimum widths, and cancels.
    const auto widths = [this] {
        std::pair<int, int> shown;
        dialogs_.Expect([&shown](QDialog& dialog) {
            shown = {dialog.sizeHint().width(), dialog.minimumSizeHint().width()};
            gui_testing::Click(&dialog, QStringLiteral("cmdCancel"));
        });
        EXPECT_FALSE(ui::ShowPrinterDialog(nullptr, ui::PD_PRINTSETUP));
        return shown;
    };
    const std::pair<int, int> before = widths();
    const std::string name(220, 'W');
    // Adds a printer key Long whose Name is the long name; Installed must list it, so the second
    // measurement includes it.
    ASSERT_TRUE(testing_support::ImportReg(
        "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers\\Long]\n"
        "\"Name\"=\"" +
        name + "\"\n"));
    const auto printers = netconfig::ProgramPrinter::Installed();
    ASSERT_NE(std::find(printers.begin(), printers.end(), name), printers.end());
    EXPECT_EQ(widths(), before);
}

TEST(PrinterDialog, WithoutPrintersNothingIsShown) {
    testing_support::TestMachine machine("xp");
    gui_testing::ScriptedDialogRunner dialogs;
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd("\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers");
    // DirKey gives no list when the key cannot be read, and value_or turns that into no deletions.
    for (const std::string& key : registry.DirKey().value_or(std::vector<std::string>{}))
        registry.DeleteKey(key);
    ASSERT_TRUE(netconfig::ProgramPrinter::Installed().empty());
    EXPECT_FALSE(ui::ShowPrinterDialog(nullptr, ui::PD_PRINTSETUP));
    // With no printers the call returns false and the runner shows no dialog.
    EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace
