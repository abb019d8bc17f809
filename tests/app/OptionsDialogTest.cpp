// Wendaro Options: every option read and stored, the Run values and the association in the
// machine's registry, the recent-files box, the tray program, the manifests, and an
// unreadable option that leaves the others as stored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <thread>

#include "AddInTestSupport.h"
#include "app/frmOptions.h"
#include "platform/MessageBox.h"
#include "platform/clsEasyRegistry.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/StartedPrograms.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "winsys/NotifyIcon.h"
#include "winsys/Process.h"

namespace {

using addin_testing::RegistryText;
using gui_testing::Find;

// Run key of the local machine where the dialog writes its two start-up values; a test compares
// RegistryText with testing_support::kMissing to show that a value is absent.
constexpr const char* kRun =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// Command of the file association; its default value holds the program path followed by %1,
// unquoted, unlike the quoted Run values.
constexpr const char* kCommand =
    "\\HKEY_CLASSES_ROOT\\wdo_auto_file\\shell\\Open with Wendaro\\command";
// The one prompt a load shows when a stored option cannot be read;
// AnUnreadableOptionLeavesTheOthersAsStored expects exactly one per Open.
const std::string kMessage26 = "Error loading options.";
const std::string kMessage30 = "Please enter a numeric value from 0 to 20.";

using testing_support::Setting;
// Writes into the same settings store that Setting reads back; tests call it before Open, since
// the dialog reads the store when it is created.
void Store(const std::string& section, const std::string& key, const std::string& value) {
    platform::modUtilities::SaveRegSetting("Wendaro", section, key, value);
}

// Each test gets a fresh machine of the given system ("xp" unless a subclass passes another), a
// scripted message box that records every box shown and answers Yes/No prompts, and the dialog.
// Members are destroyed in reverse order, so the dialog goes before the message box and the
// machine.
class OptionsDialogTest : public ::testing::Test {
protected:
    explicit OptionsDialogTest(const std::string& os = "xp") : machine(os) {}
    // Reassigning the pointer destroys any earlier dialog and builds a new one, so each call reads
    // the options from the store afresh; tests rely on this to check what OK or Cancel stored.
    void Open() {
        dialog = std::make_unique<app::frmOptions>();
        dialog->show();
    }
    // Controls are found by their object names; the index is the number in brackets, so Box(3) is
    // chkOption(3).
    QCheckBox* Box(int index) {
        return Find<QCheckBox>(dialog.get(), QStringLiteral("chkOption(%1)").arg(index));
    }
    QRadioButton* Option(int index) {
        return Find<QRadioButton>(dialog.get(), QStringLiteral("optOption(%1)").arg(index));
    }
    QLineEdit* MaxRecent() { return Find<QLineEdit>(dialog.get(), QStringLiteral("txtMaxRecent")); }
    void Ok() { gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(0)")); }
    // Counts every box recorded since the fixture was built, across all Opens; tests that count
    // one step's messages take the size before and after instead.
    std::vector<std::string> Prompts() const {
        std::vector<std::string> prompts;
        for (const auto& shown : boxes.ShownBoxes())
            prompts.push_back(shown.prompt);
        return prompts;
    }
    // Expected registry values are built by joining this folder and the program name with a
    // backslash.
    std::string Folder() const { return machine.ProgramDir().string(); }

    testing_support::TestMachine machine;
    testing_support::ScriptedMessageBox boxes;
    std::unique_ptr<app::frmOptions> dialog;
};

// Before any button is pressed the dialog reports itself as cancelled, so closing it without OK
// counts as Cancel.
TEST_F(OptionsDialogTest, DefaultsOfAnEmptyStore) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Wendaro Options"));
    EXPECT_TRUE(Option(0)->isChecked());
    for (int index : {0, 1, 2, 3, 4, 5})
        EXPECT_FALSE(Box(index)->isChecked()) << index;
    EXPECT_TRUE(Box(6)->isChecked()) << "disabled adapters are listed by default";
    EXPECT_FALSE(Box(1)->isEnabled()) << "only with the tray box";
    EXPECT_EQ(MaxRecent()->text(), QStringLiteral("5"));
    EXPECT_TRUE(Prompts().empty());
    EXPECT_TRUE(dialog->Cancelled());
}

// Screen order Manual, Reboot, Suspend, Shutdown against the modes 0, 1, 3, 2.
TEST_F(OptionsDialogTest, RestartModesTranslateBothWays) {
    // Maps a stored mode to its button: mode 2 is the fourth button and mode 3 the third. Example:
    // stored "1" checks button 1; clicking buttonOfMode[2], which is 3, then OK must store "2".
    const int buttonOfMode[] = {0, 1, 3, 2};
    for (int mode = 0; mode < 4; ++mode) {
        Store("Options", "Restart", std::to_string(mode));
        Open();
        EXPECT_TRUE(Option(buttonOfMode[mode])->isChecked()) << mode;
        // The next mode wraps with % 4, so at mode 3 button 0 is clicked and "0" must be stored.
        Option(buttonOfMode[(mode + 1) % 4])->click();
        Ok();
        EXPECT_EQ(Setting("Options", "Restart"), std::to_string((mode + 1) % 4));
    }
}

// Clicks toggle, so each expected value is the stored one inverted for every box clicked.
TEST_F(OptionsDialogTest, EveryOptionRoundTripsAndCancelTouchesNothing) {
    Store("Options", "AutoReset", "1");
    Store("Options", "AutoShutdown", "1");
    Store("Options", "ShowDisabledNICs", "0");
    Store("Options", "TrayIconActive", "1");
    Store("Recent", "MaxFile", "9");
    Open();
    EXPECT_TRUE(Box(3)->isChecked());
    EXPECT_TRUE(Box(1)->isChecked());
    EXPECT_FALSE(Box(6)->isChecked());
    EXPECT_EQ(MaxRecent()->text(), QStringLiteral("9"));
    // Cancel after changes stores nothing.
    Box(3)->click();
    Box(6)->click();
    Box(0)->click();
    Box(4)->click();
    gui_testing::Type(dialog.get(), QStringLiteral("txtMaxRecent"), QStringLiteral("12"));
    gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(1)"));
    EXPECT_TRUE(dialog->Cancelled());
    EXPECT_EQ(Setting("Options", "AutoReset"), "1");
    EXPECT_EQ(Setting("Recent", "MaxFile"), "9");
    EXPECT_EQ(RegistryText(kRun, "Wendaro"), testing_support::kMissing);
    EXPECT_EQ(RegistryText(kCommand, ""), testing_support::kMissing);

    // Cancel stored nothing, so this Open starts from the same values and the same clicks now take
    // effect: box 3 off gives AutoReset "0", box 6 on gives ShowDisabledNICs "1".
    Open();
    Box(3)->click();
    Box(6)->click();
    Box(0)->click();
    Box(2)->click();
    Box(4)->click();
    gui_testing::Type(dialog.get(), QStringLiteral("txtMaxRecent"), QStringLiteral("12"));
    Ok();
    EXPECT_FALSE(dialog->Cancelled());
    EXPECT_EQ(Setting("Options", "AutoReset"), "0");
    EXPECT_EQ(Setting("Options", "ShowDisabledNICs"), "1");
    EXPECT_EQ(Setting("Options", "AutoShutdown"), "1");
    EXPECT_EQ(Setting("Recent", "MaxFile"), "12");
    EXPECT_EQ(RegistryText(kRun, "Wendaro"), "\"" + Folder() + "\\Wdo.exe\"");
    EXPECT_EQ(RegistryText(kRun, "WdoSysTray"), "\"" + Folder() + "\\WdoSysTray.exe\"");
    // TrayIconActive is stored as "1", so turning box 2 on asks nothing about starting the tray
    // program.
    EXPECT_TRUE(Prompts().empty()) << "the tray program runs: nothing asked";

    // The association as Explorer reads it.
    EXPECT_EQ(RegistryText("\\HKEY_CLASSES_ROOT\\.wdo", ""), "wdo_auto_file");
    EXPECT_EQ(RegistryText("\\HKEY_CLASSES_ROOT\\wdo_auto_file\\DefaultIcon", ""),
              Folder() + "\\Wdo.exe,0");
    EXPECT_EQ(RegistryText("\\HKEY_CLASSES_ROOT\\wdo_auto_file\\shell\\Open with Wendaro", ""), "");
    EXPECT_EQ(RegistryText(kCommand, ""), Folder() + "\\Wdo.exe %1");

    // Read back, then everything switched off again removes what was written.
    Open();
    EXPECT_TRUE(Box(0)->isChecked());
    EXPECT_TRUE(Box(2)->isChecked());
    EXPECT_TRUE(Box(1)->isEnabled());
    EXPECT_TRUE(Box(4)->isChecked());
    Box(0)->click();
    Box(2)->click();
    Box(4)->click();
    EXPECT_FALSE(Box(1)->isEnabled());
    // A box that gets disabled keeps its check; AutoShutdown keeps "1" because box 1 was not
    // clicked.
    EXPECT_TRUE(Box(1)->isChecked()) << "disabling keeps the mark";
    Ok();
    EXPECT_EQ(Setting("Options", "AutoShutdown"), "1");
    EXPECT_EQ(RegistryText(kRun, "Wendaro"), testing_support::kMissing);
    EXPECT_EQ(RegistryText(kRun, "WdoSysTray"), testing_support::kMissing);
    EXPECT_EQ(RegistryText("\\HKEY_CLASSES_ROOT\\.wdo", ""), testing_support::kMissing);
    EXPECT_EQ(RegistryText("\\HKEY_CLASSES_ROOT\\wdo_auto_file", ""), testing_support::kMissing);
}

// A command pointing at another folder, with the program name in other letter case, still reads as
// an existing association, and OK rewrites it with this folder.
TEST_F(OptionsDialogTest, AnAssociationOfAnotherFolderCountsAndIsRewrittenToThisOne) {
    Store("Options", "TrayIconActive", "1");
    Open();
    Box(4)->click();
    Ok();
    {
        platform::clsEasyRegistry registry;
        registry.Cd(kCommand);
        registry.ValueOf("", platform::kRegTypeString, std::string("D:\\Old\\wdo.EXE %1"));
    }
    Open();
    EXPECT_TRUE(Box(4)->isChecked());
    Ok();
    EXPECT_EQ(RegistryText(kCommand, ""), Folder() + "\\Wdo.exe %1");
}

// One unreadable option keeps its default and is reported once; the others keep their
// stored values, so OK does not write defaults over them.
TEST_F(OptionsDialogTest, AnUnreadableOptionLeavesTheOthersAsStored) {
    // None of these reads as a restart mode from 0 to 3: words, values out of range and non-finite
    // numbers. Each falls back to the first button while the other options keep their stored
    // values.
    for (const char* unreadable : {"abc", "4", "-1", "nan", "inf"}) {
        Store("Options", "Restart", unreadable);
        Store("Options", "AutoReset", "1");
        Store("Options", "ShowDisabledNICs", "0");
        Store("Options", "TrayIconActive", "1");
        Store("Recent", "MaxFile", "7");
        // A fresh recorder per pass, so the count of one starts at zero for this Open.
        testing_support::ScriptedMessageBox these;
        Open();
        ASSERT_EQ(these.ShownBoxes().size(), 1u) << unreadable;
        EXPECT_EQ(these.ShownBoxes()[0].prompt, kMessage26);
        EXPECT_TRUE(Option(0)->isChecked());
        EXPECT_TRUE(Box(3)->isChecked());
        EXPECT_FALSE(Box(6)->isChecked());
        EXPECT_EQ(MaxRecent()->text(), QStringLiteral("7"));
        Ok();
        // OK writes the fallback mode "0" for Restart but leaves the other options exactly as
        // stored.
        EXPECT_EQ(Setting("Options", "Restart"), "0");
        EXPECT_EQ(Setting("Options", "AutoReset"), "1");
        EXPECT_EQ(Setting("Options", "ShowDisabledNICs"), "0");
        EXPECT_EQ(Setting("Recent", "MaxFile"), "7");
    }
    // Besides the message, each failed load is logged as an ERROR under frmOptions:LoadOptions.
    EXPECT_FALSE(testing_support::LogTexts(machine, "ERROR", "frmOptions:LoadOptions").empty());
}

TEST_F(OptionsDialogTest, TheRecentFilesBoxAcceptsOnlyNumbersFromZeroToTwenty) {
    // A stored number above 20 shows as the 20 that the recent list reads.
    Store("Recent", "MaxFile", "35");
    Open();
    EXPECT_TRUE(Prompts().empty());
    EXPECT_EQ(MaxRecent()->text(), QStringLiteral("20"));

    // Type enters one character at a time and the box checks every intermediate text, so messages
    // counts refused steps. Example "25": "2" passes, "25" is above 20, so one message and the
    // text becomes "20"; "1e1": "1" passes, "1e" is refused, "1e1" reads as 10, so one message and
    // "10" is stored.
    const struct {
        const char* typed;
        int messages;
        const char* shown;
        const char* stored;
    } cases[] = {
        {"abc", 3, "abc", "0"},  // a message per character typed that is no number
        {"nan", 3, "nan", "0"},
        {"inf", 3, "20", "20"},  // read as numbers by the text reader
        {"25", 1, "20", "20"},
        {"-1", 2, "20", "20"},  // "-" alone and "-1"
        {"0", 0, "0", "0"},
        {"20", 0, "20", "20"},
        {"", 0, "", "0"},
        // Decimal only: what is refused from "0x" on stores the 0 in front of it.
        {"0x10", 3, "0x10", "0"},
        {"0X1F", 3, "0X1F", "0"},
        {"12ab", 2, "12ab", "12"},  // the leading number
        {"1e1", 1, "1e1", "10"},    // "1e" alone is no number; "1e1" is 10 to the check
    };
    for (const auto& c : cases) {
        Open();
        // The shared recorder keeps counting across passes, so only the growth since this Open is
        // compared.
        const std::size_t before = boxes.ShownBoxes().size();
        gui_testing::Type(dialog.get(), QStringLiteral("txtMaxRecent"),
                          QString::fromLatin1(c.typed));
        EXPECT_EQ(boxes.ShownBoxes().size() - before, static_cast<std::size_t>(c.messages))
            << c.typed;
        // Each refusal is an information box; only the last one is checked.
        if (c.messages > 0) {
            EXPECT_EQ(boxes.ShownBoxes().back().buttons, platform::vbInformation);
        }
        EXPECT_EQ(MaxRecent()->text().toStdString(), c.shown) << c.typed;
        Ok();
        EXPECT_EQ(Setting("Recent", "MaxFile"), c.stored) << c.typed;
    }
    // An empty value is no number: the default, as the recent list reads it.
    Store("Recent", "MaxFile", "");
    Open();
    EXPECT_EQ(MaxRecent()->text(), QStringLiteral("5"));
}

// Pasted texts the check refuses: OK stores the number in front, read as the check reads
// numbers (decimal, with a sign, a point and an exponent; never hexadecimal, and no word
// such as "infinity" is a number); a number too large for any whole number is an overflow
// that stores nothing.
TEST_F(OptionsDialogTest, OkStoresTheLeadingDecimalNumberOfARefusedText) {
    // A stored value of "7" is expected only where saveFailures is 1: a number such as 1e400
    // overflows, nothing is written, and OK shows one more message. Elsewhere the leading number
    // is stored as read, e.g. "3e-1x" stores "0.3", "- 5" stores "0" because the sign must be
    // followed by a digit, and "+4 4" stores "4".
    const struct {
        const char* pasted;
        const char* stored;
        std::size_t saveFailures;
    } cases[] = {
        {"infinity", "0", 0}, {"-nan", "0", 0},      {"nan5", "0", 0},         {"1e400", "7", 1},
        {"-1e400", "7", 1},   {"1e-400x", "0", 0},   {"0x10", "0", 0},         {"0X1F", "0", 0},
        {"0x1p4", "0", 0},    {" \t12abc", "12", 0}, {"1.5e1 files", "15", 0}, {"2E+1x", "20", 0},
        {"3e-1x", "0.3", 0},  {"7e", "7", 0},        {"7e+", "7", 0},          {".5x", "0.5", 0},
        {"-.", "0", 0},       {"+4 4", "4", 0},      {"- 5", "0", 0},
    };
    for (const auto& c : cases) {
        // Reset before every case, so an overflow case can show that the earlier 7 survived.
        Store("Recent", "MaxFile", "7");
        Open();
        const std::size_t before = boxes.ShownBoxes().size();
        // Unlike Type, setText replaces the whole text in one change, so each case gives exactly
        // one refusal message and the refused text stays shown.
        MaxRecent()->setText(QString::fromLatin1(c.pasted));
        EXPECT_EQ(boxes.ShownBoxes().size() - before, 1u) << c.pasted;
        EXPECT_EQ(MaxRecent()->text().toStdString(), c.pasted);
        Ok();
        EXPECT_EQ(Setting("Recent", "MaxFile"), c.stored) << c.pasted;
        EXPECT_EQ(boxes.ShownBoxes().size() - before, 1u + c.saveFailures) << c.pasted;
    }
}

// The tray program is first absent: answering Yes to the start prompt only brings a second message
// naming the missing path, and no Run value is written.
TEST_F(OptionsDialogTest, TheTrayProgramIsOfferedAndAMissingOneLeavesNoRunValue) {
    Store("Options", "TrayIconActive", "0");
    Open();
    Box(2)->click();
    // Sets the reply to the next Yes/No prompt the dialog shows.
    boxes.Answer(platform::vbYes);
    Ok();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[0], "Would you like to start the system tray utility now?");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbYesNo);
    EXPECT_EQ(Prompts()[1], "Could not locate: " + Folder() + "\\WdoSysTray.exe");
    EXPECT_EQ(RegistryText(kRun, "WdoSysTray"), testing_support::kMissing);

    // Present, it is started; No starts nothing and keeps the Run value.
    const auto marker = machine.ProgramDir() / "started";
    // The host's program has no extension.
    const auto tray = machine.ProgramDir() / "WdoSysTray";
    // The script creates the marker file when run; owner_all makes it executable, so the marker
    // proves the started program ran.
    testing_support::WriteFile(tray, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    std::filesystem::permissions(tray, std::filesystem::perms::owner_all);
    Open();
    Box(2)->click();
    boxes.Answer(platform::vbNo);
    Ok();
    // Answering No still writes the Run value; the journal later holds only one start, so No
    // started nothing.
    EXPECT_NE(RegistryText(kRun, "WdoSysTray"), testing_support::kMissing);
    Open();
    // TrayIconActive is now stored, so box 2 reads back checked and OK asks again whether to start
    // the program.
    EXPECT_TRUE(Box(2)->isChecked());
    boxes.Answer(platform::vbYes);
    Ok();
    const auto starts = machine.JournalEntries("CreateProcess");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Get("program"), tray.string());
    EXPECT_EQ(starts[0].Get("show"), "SW_SHOWMINIMIZED");
    // The started process's id comes from the journal entry; waiting for its end before checking
    // the marker keeps the check from racing the script.
    const auto pid = static_cast<winsys::DWORD>(std::stoul(starts[0].Get("pid")));
    ASSERT_TRUE(winsys::WaitForProcessEnd(pid, 20000));
    EXPECT_TRUE(std::filesystem::exists(marker));
}

// The tray program as the build lays it out: beside the main program in the folder of its
// App Paths entry. It starts on this machine and shows its icon.
TEST_F(OptionsDialogTest, TheBuildsTrayProgramIsStarted) {
    // The App Paths Path value points the dialog at the build output, so the Run value names that
    // folder with a backslash and .exe while the program started on the host is the path without
    // an extension.
    const std::string buildFolder = std::string(WENDARO_BINARY_DIR) + "/app";
    platform::clsEasyRegistry registry;
    registry.Cd("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
    registry.MakeKey("App Paths\\Wdo.exe");
    registry.Cd("App Paths\\Wdo.exe");
    registry.ValueOf("Path", platform::kRegTypeString, buildFolder);
    Store("Options", "TrayIconActive", "0");
    Open();
    Box(2)->click();
    boxes.Answer(platform::vbYes);
    testing_support::StartedPrograms programs;
    Ok();
    // Only the start prompt appears, since the program is found.
    ASSERT_EQ(Prompts().size(), 1u) << Prompts().back();
    EXPECT_EQ(RegistryText(kRun, "WdoSysTray"), "\"" + buildFolder + "\\WdoSysTray.exe\"");
    const auto starts = machine.JournalEntries("CreateProcess");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Get("program"), buildFolder + "/WdoSysTray");
    programs.TakeOver(static_cast<winsys::DWORD>(std::stoul(starts[0].Get("pid"))));
    bool shown = false;
    // Polls up to 400 times at 50 ms, about 20 seconds, for any notification icon to appear.
    for (int wait = 0; wait < 400 && !shown; ++wait) {
        shown = !winsys::ListNotifyIcons().empty();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(shown) << "the tray program runs on this machine";
    EXPECT_EQ(Setting("Options", "TrayIconActive"), "1");
}

// On an "xp" machine box 5 is enabled and reads checked while Wdo.exe.manifest exists. Turning it
// off renames both manifests to .disabled, keeping their contents, and turning it on renames them
// back; only a change brings the restart message.
TEST_F(OptionsDialogTest, TheLookSwitchesTheManifestsOnWindowsXP) {
    const auto manifest = machine.ProgramDir() / "Wdo.exe.manifest";
    const auto trayManifest = machine.ProgramDir() / "WdoSysTray.exe.manifest";
    testing_support::WriteFile(manifest, "<assembly/>");
    testing_support::WriteFile(trayManifest, "<assembly tray/>");
    Store("Options", "TrayIconActive", "1");
    Open();
    EXPECT_TRUE(Box(5)->isEnabled());
    EXPECT_TRUE(Box(5)->isChecked());
    Ok();
    EXPECT_TRUE(Prompts().empty()) << "no change, no message";
    Open();
    Box(5)->click();
    Ok();
    EXPECT_EQ(Prompts(),
              std::vector<std::string>{
                  "The look and feel will take effect the next time you start Wendaro."});
    EXPECT_FALSE(std::filesystem::exists(manifest));
    EXPECT_EQ(testing_support::ReadFile(machine.ProgramDir() / "WdoSysTray.exe.manifest.disabled"),
              "<assembly tray/>");
    Open();
    EXPECT_FALSE(Box(5)->isChecked());
    Box(5)->click();
    Ok();
    EXPECT_EQ(testing_support::ReadFile(manifest), "<assembly/>");
    EXPECT_FALSE(std::filesystem::exists(machine.ProgramDir() / "Wdo.exe.manifest.disabled"));
}

// The build ships the manifests beside each program (with the look off, unless someone has
// switched it on there since); the switch turns it on with them and both programs' follow.
TEST_F(OptionsDialogTest, TheLookSwitchesOnWithTheManifestsTheBuildShips) {
    // Takes each manifest from the build's app and tray folders, preferring its .disabled form;
    // with overwrite_existing the tray folder's copy of a name replaces the app folder's. Only
    // .disabled files are placed, so the box starts unchecked.
    for (const char* folder : {"app", "tray"})
        for (const char* program : {"Wdo.exe", "WdoSysTray.exe"}) {
            const auto shipped = std::filesystem::path(WENDARO_BINARY_DIR) / folder /
                                 (std::string(program) + ".manifest");
            auto source = shipped;
            source += ".disabled";
            if (!std::filesystem::is_regular_file(source))
                source = shipped;
            ASSERT_TRUE(std::filesystem::is_regular_file(source)) << shipped;
            std::filesystem::copy_file(
                source, machine.ProgramDir() / (std::string(program) + ".manifest.disabled"),
                std::filesystem::copy_options::overwrite_existing);
        }
    Store("Options", "TrayIconActive", "1");
    Open();
    EXPECT_FALSE(Box(5)->isChecked());
    Box(5)->click();
    Ok();
    EXPECT_EQ(Prompts(),
              std::vector<std::string>{
                  "The look and feel will take effect the next time you start Wendaro."});
    for (const char* program : {"Wdo.exe", "WdoSysTray.exe"}) {
        EXPECT_TRUE(
            std::filesystem::exists(machine.ProgramDir() / (std::string(program) + ".manifest")))
            << program;
        EXPECT_FALSE(std::filesystem::exists(machine.ProgramDir() /
                                             (std::string(program) + ".manifest.disabled")))
            << program;
    }
}

// The same fixture on a "2000" machine.
class OptionsDialogOn2000Test : public OptionsDialogTest {
protected:
    OptionsDialogOn2000Test() : OptionsDialogTest("2000") {}
};

TEST_F(OptionsDialogOn2000Test, TheLookBoxIsOffAndOkLeavesTheManifestsAlone) {
    const auto manifest = machine.ProgramDir() / "Wdo.exe.manifest";
    testing_support::WriteFile(manifest, "<assembly/>");
    Store("Options", "TrayIconActive", "1");
    Open();
    // Here box 5 is disabled and unchecked even though a manifest exists, and OK neither renames
    // it nor shows a message.
    EXPECT_FALSE(Box(5)->isEnabled());
    EXPECT_FALSE(Box(5)->isChecked());
    Ok();
    EXPECT_TRUE(std::filesystem::exists(manifest));
    EXPECT_TRUE(Prompts().empty());
}

}  // namespace
