// The open, save and print-setup dialogs over the machine's files and printers.

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <filesystem>

#include <gtest/gtest.h>

#include "netconfig/ProgramPrinter.h"
#include "platform/MessageBox.h"
#include "platform/clsEasyRegistry.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/MachineFileDialog.h"
#include "ui/PrinterSetupDialog.h"

namespace {

namespace fs = std::filesystem;
using ui::MachineFileDialog;

constexpr const char* kFilter = "Wendaro Files (*.wdo)|*.wdo|All Files (*.*)|*.*";

TEST(FileDialogFilter, PairsOfDescriptionAndPatternBecomeNameFilters) {
    const QStringList expected = {QStringLiteral("Wendaro Files (*.wdo) (*.wdo)"),
                                  QStringLiteral("All Files (*.*) (*.*)")};
    EXPECT_EQ(MachineFileDialog::NameFilters(kFilter), expected);
    EXPECT_EQ(MachineFileDialog::NameFilters(std::string(kFilter) + "|"), expected);
    EXPECT_EQ(MachineFileDialog::NameFilters("Logs|*.txt;*.log"),
              QStringList{QStringLiteral("Logs (*.txt *.log)")});
}

class FileDialogTest : public ::testing::Test {
protected:
    FileDialogTest() {
        fs::create_directories(machine_.HostPath("C:\\Profiles"));
        testing_support::WriteFile(machine_.HostPath("C:\\Profiles\\office.wdo"), "[Advanced]\r\n");
    }
    // A step that chooses `hostPath` and presses the dialog's accept button.
    static gui_testing::ScriptedDialogRunner::Step Choose(const fs::path& hostPath) {
        return [hostPath](QDialog& dialog) {
            gui_testing::Type(&dialog, QStringLiteral("fileNameEdit"),
                              QString::fromStdString(hostPath.string()));
            dynamic_cast<MachineFileDialog&>(dialog).accept();
        };
    }

    testing_support::TestMachine machine_{"xp"};
    testing_support::ScriptedMessageBox boxes_;
    gui_testing::ScriptedDialogRunner dialogs_;
};

TEST_F(FileDialogTest, OpenStartsOnDriveCAndGivesAWindowsPath) {
    dialogs_.Expect([this](QDialog& shown) {
        auto& dialog = dynamic_cast<MachineFileDialog&>(shown);
        EXPECT_EQ(fs::path(dialog.directory().absolutePath().toStdString()),
                  fs::path(machine_.HostPath("C:\\Profiles")));
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Open Configuration");
        Choose(machine_.HostPath("C:\\Profiles\\office.wdo"))(dialog);
    });
    EXPECT_EQ(ui::ShowOpenFileDialog(nullptr, kFilter, "Open Configuration", "C:\\Profiles"),
              "C:\\Profiles\\office.wdo");
    EXPECT_EQ(dialogs_.Shown(), std::vector<std::string>{"dlgOpenFile"});
}

TEST_F(FileDialogTest, OpenTakesOnlyExistingFilesAndHostPathsStayHostPaths) {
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

TEST_F(FileDialogTest, CancelAndAHeadlessRunGiveNothing) {
    dialogs_.Expect([](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(ui::ShowOpenFileDialog(nullptr, kFilter, "Open", ""), "");
    dialogs_.AllowUnexpected = true;
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save", "", "wdo"), "");
}

TEST_F(FileDialogTest, SaveAsksBeforeCreatingAndAddsTheExtension) {
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\home")));
    boxes_.Answer(platform::vbYes);
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save Configuration", "C:\\Profiles", "wdo"),
              "C:\\Profiles\\home.wdo");
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt,
              "C:\\Profiles\\home.wdo does not exist.\r\nDo you want to create the file?");
    EXPECT_EQ(boxes_.ShownBoxes()[0].title, "Save Configuration");
}

TEST_F(FileDialogTest, SaveOverAnExistingFileNeedsAYes) {
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\office.wdo")));
    boxes_.Answer(platform::vbNo);
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save", "C:\\Profiles", "wdo"), "");
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\office.wdo")));
    boxes_.Answer(platform::vbYes);
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save", "C:\\Profiles", "wdo"),
              "C:\\Profiles\\office.wdo");
    ASSERT_EQ(boxes_.ShownBoxes().size(), 2u);
    EXPECT_EQ(boxes_.ShownBoxes()[1].prompt,
              "C:\\Profiles\\office.wdo already exists.\r\nDo you want to replace it?");
}

TEST_F(FileDialogTest, APathTooLongForTheBufferIsNotReturned) {
    const std::string longName(250, 'n');
    dialogs_.Expect(Choose(machine_.HostPath("C:\\Profiles\\" + longName + ".wdo")));
    boxes_.Answer(platform::vbYes);
    EXPECT_EQ(ui::ShowSaveFileDialog(nullptr, kFilter, "Save", "C:\\Profiles", "wdo"), "");
}

// --- Print setup ----------------------------------------------------------------------

class PrinterDialogTest : public ::testing::Test {
protected:
    testing_support::TestMachine machine_{"xp"};
    gui_testing::ScriptedDialogRunner dialogs_;
};

TEST_F(PrinterDialogTest, OkMakesTheChosenPrinterCurrentWithItsSettings) {
    const std::vector<std::string> printers = netconfig::ProgramPrinter::Installed();
    ASSERT_GE(printers.size(), 2u);
    const std::string before = netconfig::ProgramPrinter::Current().value_or("");
    std::string other;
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
        gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    EXPECT_TRUE(ui::ShowPrinterDialog(nullptr, 0));
    EXPECT_EQ(netconfig::ProgramPrinter::Current(), other);
    EXPECT_TRUE(ui::CurrentPrintSettings().landscape);
    EXPECT_EQ(ui::CurrentPrintSettings().copies, 3);
}

TEST_F(PrinterDialogTest, CancelChangesNothingAndTheSetupFormHasNoCopies) {
    const auto before = netconfig::ProgramPrinter::Current();
    dialogs_.Expect([](QDialog& dialog) {
        EXPECT_TRUE(gui_testing::Find<QSpinBox>(&dialog, QStringLiteral("txtCopies"))->isHidden());
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Print Setup");
        auto* list = gui_testing::Find<QComboBox>(&dialog, QStringLiteral("cboPrinter"));
        list->setCurrentIndex(list->count() - 1);
        gui_testing::Click(&dialog, QStringLiteral("optOrientation(1)"));
        gui_testing::Click(&dialog, QStringLiteral("cmdButton(1)"));
    });
    EXPECT_FALSE(ui::ShowPrinterDialog(nullptr, ui::PD_PRINTSETUP));
    EXPECT_EQ(netconfig::ProgramPrinter::Current(), before);
    EXPECT_FALSE(ui::CurrentPrintSettings().landscape);
}

TEST(PrinterDialog, WithoutPrintersNothingIsShown) {
    testing_support::TestMachine machine("xp");
    gui_testing::ScriptedDialogRunner dialogs;
    platform::clsEasyRegistry registry;
    registry.SuppressErrors(true);
    registry.Cd("\\HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\Printers");
    for (const std::string& key : registry.DirKey().value_or(std::vector<std::string>{}))
        registry.DeleteKey(key);
    ASSERT_TRUE(netconfig::ProgramPrinter::Installed().empty());
    EXPECT_FALSE(ui::ShowPrinterDialog(nullptr, ui::PD_PRINTSETUP));
    EXPECT_TRUE(dialogs.Shown().empty());
}

}  // namespace
