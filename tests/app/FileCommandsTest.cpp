// Opening and saving profiles through the window: the dialogs, recent files, bare names,
// missing files, read-only profiles, section flags, auto-apply and auto-reboot, save
// failures, and what reached the machine (files, settings, the shell's recent documents).

#include <gtest/gtest.h>
#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/clsWdoConfig.h"
#include "platform/MessageBox.h"
#include "platform/clsMRUList.h"
#include "platform/modUtilities.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Journal.h"

namespace {

namespace fs = std::filesystem;
using app_testing::IsShown;
using app_testing::MainWindowHarness;
using app_testing::MakeProfile;

constexpr const char* kOffice = "C:\\Profiles\\office.wdo";

class FileCommandsTest : public ::testing::Test {
protected:
    explicit FileCommandsTest(const char* templateName = "xp") : harness(templateName) {}

    void SetUp() override {
        ASSERT_TRUE(harness.Start());
        fs::create_directories(harness.Machine().HostPath("C:\\Profiles"));
    }
    app::frmMain& Window() { return harness.Window(); }

    std::vector<std::string> RecentDocuments() {
        std::vector<std::string> paths;
        for (const auto& entry : winsys::ReadJournal(harness.Machine().Get()))
            if (entry.event == "SHAddToRecentDocs")
                paths.push_back(entry.Get("path"));
        return paths;
    }
    std::string Caption() { return Window().windowTitle().toStdString(); }
    // Answers the next file dialog with a host file, as a person picking it would.
    void PickFile(const std::string& windowsPath, std::string* title = nullptr) {
        const QString host =
            QString::fromStdString(harness.Machine().HostPath(windowsPath).string());
        harness.Dialogs().Expect([host, title](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            if (title != nullptr)
                *title = files->windowTitle().toStdString();
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(host);
            static_cast<QDialog*>(files)->accept();
        });
    }

    MainWindowHarness harness;
};

TEST_F(FileCommandsTest, OpenThroughTheDialogShowsTheProfile) {
    MakeProfile(kOffice, {{"Advanced", "Comments", "Front office"}});
    std::string title;
    PickFile(kOffice, &title);
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(0)")));
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(Caption(), "office.wdo - Wendaro");
    EXPECT_EQ(Window().mobjConfig->ConfFile(), kOffice);
    EXPECT_EQ(Window().mobjConfig->Comments(), "Front office");
    QAction* recent = Window().mnuFile(13);
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(IsShown(recent));
    EXPECT_EQ(recent->text(), QStringLiteral("&1. office.wdo"));
    EXPECT_EQ(RecentDocuments(), std::vector<std::string>{kOffice});
    EXPECT_FALSE(Window().mblnLoading);
    EXPECT_TRUE(harness.Boxes().ShownBoxes().empty());
}

// A profile of 100,000 short lines (under the size limit) opens as fast as a short one: its
// text is parsed once, not once for each of the values the document reads from it.
TEST_F(FileCommandsTest, AProfileOfManyLinesIsParsedOnce) {
    MakeProfile(kOffice, {{"Advanced", "Comments", "After the long part"}});
    const fs::path host = harness.Machine().HostPath(kOffice);
    std::string text = testing_support::ReadFile(host);
    std::string filler;
    constexpr std::size_t kLines = 100000;
    for (std::size_t i = 0; i < kLines; ++i)
        filler += "k" + std::to_string(i) + "=\r\n";
    const std::size_t advanced = text.find("[Advanced]\r\n");
    ASSERT_NE(advanced, std::string::npos);
    text.insert(advanced + 12, filler);
    ASSERT_LT(text.size(), 1024u * 1024u);
    testing_support::WriteFile(host, text);

    const std::size_t before = winsys::ini::ParsedLineCount();
    ASSERT_TRUE(Window().OpenConfigurationFile(kOffice));
    EXPECT_LT(winsys::ini::ParsedLineCount() - before, 2 * kLines);
    EXPECT_EQ(Caption(), "office.wdo - Wendaro");
    EXPECT_EQ(Window().mobjConfig->Comments(), "After the long part");
    EXPECT_TRUE(harness.Boxes().ShownBoxes().empty());
}

TEST_F(FileCommandsTest, CancelledOpenDialogChangesNothing) {
    harness.Dialogs().Expect([](QDialog& dialog) { dialog.reject(); });
    const std::string before = Caption();
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("tlbOpen")));
    EXPECT_EQ(harness.Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Caption(), before);
    EXPECT_TRUE(RecentDocuments().empty());
}

// A recent file that was deleted leaves the File menu at once, with messages 12 and 13 in
// one box; the window keeps what it showed.
TEST_F(FileCommandsTest, RecentFileOpensAndAMissingOneIsRemoved) {
    MakeProfile(kOffice);
    ASSERT_TRUE(Window().OpenConfigurationFile(kOffice));
    MakeProfile("C:\\Profiles\\lab.wdo");
    ASSERT_TRUE(Window().OpenConfigurationFile("C:\\Profiles\\lab.wdo"));
    EXPECT_EQ(Window().mnuFile(14)->text(), QStringLiteral("&2. office.wdo"));

    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(14)")));
    EXPECT_EQ(Caption(), "office.wdo - Wendaro");
    EXPECT_EQ(Window().mnuFile(13)->text(), QStringLiteral("&1. office.wdo"));

    fs::remove(harness.Machine().HostPath("C:\\Profiles\\lab.wdo"));
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(14)")));
    ASSERT_EQ(harness.Boxes().ShownBoxes().size(), 1u);
    const auto& box = harness.Boxes().ShownBoxes()[0];
    EXPECT_EQ(box.prompt,
              "The file 'C:\\Profiles\\lab.wdo' could not be opened.\r\n\r\n"
              "It has been removed from the most recently used (MRU) list.");
    EXPECT_EQ(box.buttons, platform::vbInformation);
    EXPECT_EQ(box.title, "Wendaro");
    EXPECT_EQ(Caption(), "office.wdo - Wendaro");
    EXPECT_FALSE(IsShown(Window().mnuFile(14)));
    EXPECT_EQ(Window().mnuFile(13)->text(), QStringLiteral("&1. office.wdo"));
}

// A recent item stored as a relative path (by hand, or by an older copy of the program) is
// removed when its file is missing, as the message says, though the message names the file
// completed to a whole path.
TEST_F(FileCommandsTest, AMissingRecentFileStoredRelativeIsRemovedToo) {
    platform::modUtilities::SaveRegSetting("Wendaro", "Recent", "File1", "p1.wdo");
    Window().mobjMRU->GetRecentList();
    Window().InitializeMenu();
    ASSERT_TRUE(IsShown(Window().mnuFile(13)));

    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(13)")));

    ASSERT_EQ(harness.Boxes().ShownBoxes().size(), 1u);
    EXPECT_NE(harness.Boxes().ShownBoxes()[0].prompt.find("It has been removed"),
              std::string::npos);
    EXPECT_FALSE(IsShown(Window().mnuFile(13)));
    EXPECT_EQ(platform::modUtilities::GetRegSetting("Wendaro", "Recent", "File1", "-"), "-");
}

// A "&" in a recent file's name is shown as it stands, not as the item's access key.
TEST_F(FileCommandsTest, AnAmpersandInARecentFileNameIsShownAsItStands) {
    MakeProfile("C:\\Profiles\\R&D.wdo");
    ASSERT_TRUE(Window().OpenConfigurationFile("C:\\Profiles\\R&D.wdo"));
    EXPECT_EQ(Window().mnuFile(13)->text(), QStringLiteral("&1. R&&D.wdo"));
}

TEST_F(FileCommandsTest, BareNameIsTakenFromTheCurrentFolder) {
    MakeProfile(kOffice);
    ASSERT_TRUE(winsys::SetCurrentDirectoryA("C:\\Profiles"));
    EXPECT_TRUE(Window().OpenConfigurationFile("office.wdo"));
    EXPECT_EQ(Window().mobjConfig->ConfFile(), kOffice);
    EXPECT_FALSE(Window().OpenConfigurationFile("missing.wdo"));
    ASSERT_EQ(harness.Prompts().size(), 1u);
    EXPECT_EQ(harness.Prompts()[0].rfind("The file 'C:\\Profiles\\missing.wdo' could not", 0), 0u);
    winsys::SetCurrentDirectoryA("C:\\");
}

// A drive makes a path absolute whatever its separators, and a relative one, drive-relative
// included, is taken from the current folder. Each spelling opens or writes the one file,
// which the recent list and the shell's recent documents then hold once, under its full
// name without the blank that Windows drops.
TEST_F(FileCommandsTest, EverySpellingOfAPathNamesOneFile) {
    const std::string out = "C:\\Profiles\\out.wdo";
    MakeProfile(kOffice);
    ASSERT_TRUE(winsys::SetCurrentDirectoryA("C:\\Profiles"));
    for (const char* spelling :
         {"C:/Profiles/office.wdo", "c:office.wdo", "C:\\Profiles/office.wdo",
          "\\Profiles/office.wdo", "office.wdo", "C:\\Profiles\\office.wdo "}) {
        SCOPED_TRACE(spelling);
        EXPECT_TRUE(Window().OpenConfigurationFile(spelling));
        EXPECT_EQ(Window().mobjConfig->ConfFile(), kOffice);
        EXPECT_EQ(Window().mobjMRU->FileList(), std::vector<std::string>{kOffice});
        const std::vector<std::string> documents = RecentDocuments();
        ASSERT_FALSE(documents.empty());
        EXPECT_EQ(documents.back(), kOffice);
    }
    for (const char* spelling :
         {"C:/Profiles/out.wdo", "c:out.wdo", "out.wdo ", "\\Profiles/out.wdo."}) {
        SCOPED_TRACE(spelling);
        fs::remove(harness.Machine().HostPath(out));
        EXPECT_TRUE(Window().SaveConfigurationFile(spelling));
        EXPECT_TRUE(fs::exists(harness.Machine().HostPath(out)));
        EXPECT_EQ(Window().mobjConfig->ConfFile(), out);
        EXPECT_EQ(Window().mobjMRU->FileList(), (std::vector<std::string>{out, kOffice}));
        EXPECT_EQ(Caption(), "out.wdo - Wendaro");
        const std::vector<std::string> documents = RecentDocuments();
        ASSERT_FALSE(documents.empty());
        EXPECT_EQ(documents.back(), out);
    }
    EXPECT_FALSE(Window().OpenConfigurationFile("c:/Profiles/gone.wdo"));
    ASSERT_FALSE(harness.Prompts().empty());
    EXPECT_EQ(harness.Prompts().back().rfind("The file 'C:\\Profiles\\gone.wdo' could not", 0), 0u);
    winsys::SetCurrentDirectoryA("C:\\");
}

TEST_F(FileCommandsTest, ReadOnlyProfileLocksTheSaveCommands) {
    MakeProfile(kOffice, {{"Advanced", "ReadOnly", "1"}});
    MakeProfile("C:\\Profiles\\lab.wdo");
    ASSERT_TRUE(Window().OpenConfigurationFile(kOffice));
    EXPECT_EQ(Caption(), "office.wdo - Wendaro - [Read Only]");
    EXPECT_FALSE(Window().mnuFile(1)->isEnabled());
    EXPECT_FALSE(Window().mnuFile(2)->isEnabled());
    EXPECT_FALSE(Window().ToolButton(QStringLiteral("tlbSave"))->isEnabled());

    ASSERT_TRUE(Window().OpenConfigurationFile("C:\\Profiles\\lab.wdo"));
    EXPECT_EQ(Caption(), "lab.wdo - Wendaro");
    EXPECT_TRUE(Window().mnuFile(1)->isEnabled());
    EXPECT_TRUE(Window().mnuFile(2)->isEnabled());
    EXPECT_TRUE(Window().ToolButton(QStringLiteral("tlbSave"))->isEnabled());
}

TEST_F(FileCommandsTest, MissingProfileFileNamesItsPath) {
    EXPECT_FALSE(Window().OpenConfigurationFile("C:\\Profiles\\gone.wdo"));
    ASSERT_EQ(harness.Prompts().size(), 1u);
    EXPECT_EQ(Caption(), "[Current Configuration] - Wendaro");
    EXPECT_TRUE(RecentDocuments().empty());
}

// Wildcards name no file of Windows: a profile's path holding them is refused as missing,
// however many files the pattern would match, and nothing of the document changes.
TEST_F(FileCommandsTest, APathWithWildcardsOpensNothing) {
    MakeProfile(kOffice);
    ASSERT_TRUE(Window().OpenConfigurationFile(kOffice));
    const std::string hostPattern =
        harness.Machine().HostPath("C:\\Profiles").string() + "/offic?.wdo";
    for (const std::string& pattern :
         {std::string("C:\\Profiles\\*.wdo"), std::string("C:\\Profiles\\offic?.wdo"),
          std::string("C:\\Profiles\\*.*"), hostPattern}) {
        SCOPED_TRACE(pattern);
        const std::size_t before = harness.Prompts().size();
        EXPECT_FALSE(Window().OpenConfigurationFile(pattern));
        const std::vector<std::string> prompts = harness.Prompts();
        ASSERT_EQ(prompts.size(), before + 1);
        EXPECT_EQ(prompts.back().rfind("The file '" + pattern + "' could not be opened", 0), 0u);
        EXPECT_EQ(Window().mobjConfig->ConfFile(), kOffice);
        EXPECT_EQ(Caption(), "office.wdo - Wendaro");
    }
    EXPECT_EQ(RecentDocuments(), std::vector<std::string>{kOffice});
}

TEST_F(FileCommandsTest, AutoRebootOfTheProfileReplacesTheGlobalOption) {
    Window().mblnAutoReset = true;
    MakeProfile(kOffice, {{"Advanced", "AutoReboot", "0"}});
    ASSERT_TRUE(Window().OpenConfigurationFile(kOffice));
    EXPECT_FALSE(Window().mblnAutoReset);
    MakeProfile("C:\\Profiles\\lab.wdo", {{"Advanced", "AutoReboot", "1"}});
    ASSERT_TRUE(Window().OpenConfigurationFile("C:\\Profiles\\lab.wdo"));
    EXPECT_TRUE(Window().mblnAutoReset);
}

// A profile with AutoApply is applied while it opens, without the question whether to apply.
TEST_F(FileCommandsTest, AutoApplyProfileIsAppliedOnOpening) {
    harness.Dialogs().AllowUnexpected = true;  // the restart dialog, when the apply needs one
    MakeProfile(kOffice, {{"Advanced", "AutoApply", "1"}, {"Advanced", "Comments", "auto"}});
    ASSERT_TRUE(Window().OpenConfigurationFile(kOffice));
    for (const auto& prompt : harness.Prompts())
        EXPECT_EQ(prompt.find("Apply configuration changes?"), std::string::npos);
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), "office.wdo");

    MakeProfile("C:\\Profiles\\lab.wdo");
    platform::modUtilities::SaveRegSetting("Wendaro", "Options", "LastFileApplied", "None");
    ASSERT_TRUE(Window().OpenConfigurationFile("C:\\Profiles\\lab.wdo"));
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), "None");
}

TEST_F(FileCommandsTest, SaveWithoutAFileAsksForANameAndCancelChangesNothing) {
    std::string title;
    harness.Dialogs().Expect([&title](QDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        dialog.reject();
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(1)")));
    EXPECT_EQ(title, "Save As");
    EXPECT_EQ(Caption(), "[Current Configuration] - Wendaro");
    EXPECT_TRUE(Window().mobjConfig->ConfFile().empty());
}

TEST_F(FileCommandsTest, SaveAsWritesTheProfileAndListsIt) {
    PickFile("C:\\Profiles\\new.wdo");
    Window().UpdateStatusBar(app::frmMain::kStatusChanged);
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(2)")));
    // The dialog asks before creating the file; the default answer is Yes.
    ASSERT_EQ(harness.Prompts().size(), 1u);
    EXPECT_NE(harness.Prompts()[0].find("Do you want to create it?"), std::string::npos);
    EXPECT_TRUE(fs::exists(harness.Machine().HostPath("C:\\Profiles\\new.wdo")));
    EXPECT_EQ(Caption(), "new.wdo - Wendaro");
    EXPECT_FALSE(IsShown(Window().StatusPanel(3)));
    EXPECT_EQ(Window().mnuFile(13)->text(), QStringLiteral("&1. new.wdo"));
    EXPECT_EQ(RecentDocuments(), std::vector<std::string>{"C:\\Profiles\\new.wdo"});

    // Save writes over the open file without a question.
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("tlbSave")));
    EXPECT_EQ(harness.Prompts().size(), 1u);
}

// Where each file dialog starts while a profile is open, one on the machine's drive or one
// of the host: Open and Save As offer the profile itself in its folder; the report's export
// starts in that folder with no name, since the profile is no place for the report.
TEST_F(FileCommandsTest, OnlyTheProfileDialogsOfferTheOpenProfile) {
    struct Case {
        const char* command;
        const char* title;
        bool offersProfile;
    };
    const Case cases[] = {
        {"mnuFile(0)", "Open", true},
        {"mnuFile(2)", "Save As", true},
        {"mnuFile(4)", "Export", false},
    };
    const fs::path hostFolder = harness.HostFile("profiles");
    fs::create_directories(hostFolder);
    const std::string hostProfile = (hostFolder / "office-copy.wdo").string();
    MakeProfile(kOffice);
    MakeProfile(hostProfile);
    for (const std::string& profile : {std::string(kOffice), hostProfile}) {
        ASSERT_TRUE(Window().OpenConfigurationFile(profile));
        const fs::path host = winsys::ResolvePath(profile);
        for (const Case& c : cases) {
            SCOPED_TRACE(profile + " " + c.title);
            std::string title;
            fs::path folder;
            std::string offered = "(no name field)";
            harness.Dialogs().Expect([&](QDialog& dialog) {
                auto& files = dynamic_cast<QFileDialog&>(dialog);
                title = files.windowTitle().toStdString();
                folder = files.directory().absolutePath().toStdString();
                if (const auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    offered = name->text().toStdString();
                dialog.reject();
            });
            ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QString::fromLatin1(c.command)));
            EXPECT_EQ(title, c.title);
            EXPECT_EQ(folder, host.parent_path());
            EXPECT_EQ(offered, c.offersProfile ? host.filename().string() : std::string());
        }
    }
    EXPECT_TRUE(harness.Prompts().empty());
}

// File > Export... and Enter twice, as a hurried user goes through it: nothing is written,
// and the profile stays the profile it was.
TEST_F(FileCommandsTest, EnterTwiceInTheExportDialogLeavesTheProfileAlone) {
    const fs::path hostFolder = harness.HostFile("profiles");
    fs::create_directories(hostFolder);
    const std::string profile = (hostFolder / "office-copy.wdo").string();
    MakeProfile(profile, {{"Advanced", "Comments", "Front office"}});
    const std::string before = testing_support::ReadFile(profile);
    ASSERT_TRUE(Window().OpenConfigurationFile(profile));
    harness.Dialogs().Expect([](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // A question to replace a file would take its default answer, Yes.
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(4)")));
    EXPECT_EQ(testing_support::ReadFile(profile), before);
    EXPECT_TRUE(harness.Prompts().empty());
    ASSERT_TRUE(Window().OpenConfigurationFile(profile));
    EXPECT_EQ(Window().mobjConfig->Comments(), "Front office");
}

TEST_F(FileCommandsTest, FailedSaveShowsMessage19AndKeepsCaptionAndRecentList) {
    Window().UpdateStatusBar(app::frmMain::kStatusChanged);
    EXPECT_FALSE(Window().SaveConfigurationFile("C:\\No Such Folder\\x.wdo"));
    const auto prompts = harness.Prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back(), "Error saving configuration.");
    EXPECT_EQ(harness.Boxes().ShownBoxes().back().buttons, platform::vbExclamation);
    EXPECT_EQ(Caption(), "[Current Configuration] - Wendaro");
    EXPECT_FALSE(IsShown(Window().mnuFile(12)));
    EXPECT_TRUE(IsShown(Window().StatusPanel(3)));
    EXPECT_TRUE(RecentDocuments().empty());
}

// On a machine with every browser: a section the profile switches off releases its
// button and disables its tab; the selected tab is an enabled one.
struct SectionCase {
    const char* key;
    const char* button;
    int tab;
    int viewItem;
};

class SectionFlagsTest : public FileCommandsTest,
                         public ::testing::WithParamInterface<SectionCase> {
protected:
    SectionFlagsTest() : FileCommandsTest("xp") {}
};

TEST_P(SectionFlagsTest, SectionOffInTheProfileShowsOnToolbarAndTab) {
    const SectionCase& section = GetParam();
    MakeProfile(kOffice, {{"Enabled Sections", section.key, "0"}});
    Window().SSTab()->setCurrentIndex(section.tab);
    ASSERT_TRUE(Window().OpenConfigurationFile(kOffice));
    EXPECT_FALSE(Window().ToolButton(QString::fromLatin1(section.button))->isChecked());
    EXPECT_FALSE(Window().SSTab()->isTabEnabled(section.tab));
    EXPECT_FALSE(Window().mnuView(section.viewItem)->isChecked());
    EXPECT_TRUE(Window().SSTab()->isTabEnabled(Window().SSTab()->currentIndex()));
    for (int tab = 0; tab < 4; ++tab) {
        if (tab != section.tab) {
            EXPECT_TRUE(Window().SSTab()->isTabEnabled(tab)) << tab;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionFlagsTest,
                         ::testing::Values(SectionCase{"General", "tlbEnableGeneral", 0, 2},
                                           SectionCase{"Internet Explorer", "tlbEnableIE", 1, 3},
                                           SectionCase{"Netscape Navigator", "tlbEnableNetscape", 2,
                                                       4},
                                           SectionCase{"Opera", "tlbEnableOpera", 3, 5}),
                         [](const auto& info) { return std::string(info.param.button); });

// A profile that enables Netscape on a machine without it leaves its tab and button locked.
class MissingBrowserTest : public FileCommandsTest {
protected:
    MissingBrowserTest() : FileCommandsTest("me") {}
};

TEST_F(MissingBrowserTest, SectionOfAMissingBrowserStaysLocked) {
    ASSERT_FALSE(Window().mobjConfig->NNInstalled());
    MakeProfile(kOffice, {{"Enabled Sections", "Netscape Navigator", "1"}});
    ASSERT_TRUE(Window().OpenConfigurationFile(kOffice));
    QAction* button = Window().ToolButton(QStringLiteral("tlbEnableNetscape"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(Window().SSTab()->isTabEnabled(2));
    EXPECT_TRUE(Window().SSTab()->isTabEnabled(1));
}

}  // namespace

namespace {

// Without a document (a display that could not be built) the commands report an error
// instead of ending the program.
TEST_F(FileCommandsTest, CommandsWithoutADocumentFailCleanly) {
    MakeProfile(kOffice);
    Window().mobjConfig.reset();
    EXPECT_FALSE(Window().OpenConfigurationFile(kOffice));
    EXPECT_EQ(harness.Prompts().back(), "Error opening file 'C:\\Profiles\\office.wdo'.");
    EXPECT_FALSE(Window().SaveConfigurationFile(kOffice));
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuView(2)")));
    EXPECT_FALSE(Window().mblnLoading);
    EXPECT_FALSE(
        testing_support::LogTexts(harness.Machine(), "ERROR", "(91) : frmMain:mnuView_Click")
            .empty());
}

}  // namespace
