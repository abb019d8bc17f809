// The main window's life: the change state on the status bar, the recent files of the File
// menu, refreshing, a second copy giving way, the closing question and the unload.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/clsWdoConfig.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "platform/clsMRUList.h"
#include "platform/modUtilities.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "winsys/FileSystem.h"
#include "winsys/WinUser.h"

namespace {

namespace fs = std::filesystem;
using app::frmMain;
using app_testing::IsShown;
using app_testing::MainWindowHarness;

// --- Status bar -------------------------------------------------------------------------

struct StatusCase {
    // Each case sets the state before the call (the loading, refreshing and read-only guards, and
    // whether panel 3 for unsaved changes and panel 4 for restart are shown), then gives the code
    // passed to UpdateStatusBar and the panel state expected after it.
    const char* name;
    bool loading, refreshing, readOnly, unsavedBefore, restartBefore;
    int code;
    bool unsavedAfter, restartAfter;
};

class StatusBarTest : public ::testing::TestWithParam<StatusCase> {};

// The table shows these rules: codes 0 and 1 hide the unsaved or the restart panel, 3 and 4 show
// one, 5 shows both, and 7 changes nothing. Loading and read-only block only the unsaved panel.
// Refreshing blocks every change. For example, BothWhileLoading passes 5 with loading set and ends
// with restart shown and unsaved hidden.
TEST_P(StatusBarTest, CodesChangeThePanelsUnderTheGuards) {
    const StatusCase& status = GetParam();
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    // The read-only profile is loaded straight into mobjConfig, so only the configuration's
    // read-only flag changes; the window does not go through its open path.
    if (status.readOnly) {
        const std::string file = harness.HostFile("readonly.wdo");
        testing_support::WriteFile(file, "[Advanced]\r\nReadOnly=1\r\n");
        ASSERT_EQ(window.mobjConfig->LoadConfigurationFile(file, window.mcolAddIns),
                  app::clsWdoConfig::kLoadComplete);
    }
    // The panels' starting state is set directly on the widgets, so each case can begin with any
    // mix of shown and hidden.
    window.StatusPanel(3)->setVisible(status.unsavedBefore);
    window.StatusPanel(4)->setVisible(status.restartBefore);
    window.mblnLoading = status.loading;
    window.mblnRefreshing = status.refreshing;
    // mblnChanged starts false after a fresh start. The check at 598 shows that UpdateStatusBar
    // sets it for every code, even 7 and even while refreshing.
    ASSERT_FALSE(window.mblnChanged);

    window.UpdateStatusBar(status.code);

    EXPECT_TRUE(window.mblnChanged);
    EXPECT_EQ(window.HasUnsavedChanges(), status.unsavedAfter);
    EXPECT_EQ(window.NeedsRestart(), status.restartAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, StatusBarTest,
    ::testing::Values(
        StatusCase{"SavedHidesUnsaved", false, false, false, true, true, 0, false, true},
        StatusCase{"AppliedHidesRestart", false, false, false, true, true, 1, true, false},
        StatusCase{"AppliedWithNothingShown", false, false, false, false, false, 1, false, false},
        StatusCase{"ChangedShowsUnsaved", false, false, false, false, false, 3, true, false},
        StatusCase{"ChangedWhileLoading", true, false, false, false, false, 3, false, false},
        StatusCase{"ChangedOnReadOnly", false, false, true, false, false, 3, false, false},
        StatusCase{"RestartShowsRestart", false, false, false, false, false, 4, false, true},
        StatusCase{"BothShowBoth", false, false, false, false, false, 5, true, true},
        StatusCase{"BothWhileLoading", true, false, false, false, false, 5, false, true},
        StatusCase{"BothOnReadOnly", false, false, true, false, false, 5, false, true},
        StatusCase{"AnyCodeWhileRefreshing", false, true, false, false, true, 5, false, true},
        StatusCase{"SavedWhileRefreshing", false, true, false, true, false, 0, true, false},
        StatusCase{"UnknownCode", false, false, false, false, false, 7, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Recent files -----------------------------------------------------------------------

struct RecentCase {
    // A nullptr here writes no MaxFile setting; with three files saved, all three are then listed.
    const char* maxFile;  // nullptr: no setting
    int shown;
};

class RecentFilesTest : public ::testing::TestWithParam<RecentCase> {};

TEST_P(RecentFilesTest, TheFileMenuListsAsManyAsAllowed) {
    MainWindowHarness harness("xp");
    harness.SaveSetting("Recent", "File1", "C:\\Profiles\\office.wdo");
    harness.SaveSetting("Recent", "File2", "C:\\Profiles\\home.wdo");
    harness.SaveSetting("Recent", "File3", "travel.wdo");
    if (GetParam().maxFile != nullptr)
        harness.SaveSetting("Recent", "MaxFile", GetParam().maxFile);
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();

    const int shown = GetParam().shown;
    // mnuFile(12) is shown exactly when at least one recent entry is shown.
    EXPECT_EQ(IsShown(window.mnuFile(12)), shown > 0);
    const char* captions[] = {"&1. office.wdo", "&2. home.wdo", "&3. travel.wdo"};
    // The recent items are mnuFile(13) to mnuFile(15). A caption is the number and the file name
    // only: "C:\Profiles\office.wdo" becomes "&1. office.wdo". An item past the allowed count may
    // be missing or may exist hidden; both pass.
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        QAction* item = window.mnuFile(12 + i);
        if (i <= shown) {
            ASSERT_NE(item, nullptr);
            EXPECT_TRUE(IsShown(item));
            EXPECT_EQ(item->text().toStdString(), captions[i - 1]);
            EXPECT_EQ(item->objectName().toStdString(), "mnuFile(" + std::to_string(12 + i) + ")");
        } else if (item != nullptr) {
            EXPECT_FALSE(IsShown(item));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MaxFile, RecentFilesTest,
                         ::testing::Values(RecentCase{nullptr, 3}, RecentCase{"2", 2},
                                           RecentCase{"0", 0}),
                         [](const auto& info) {
                             // The case names become MaxFileMissing, MaxFile2 and MaxFile0.
                             return std::string("MaxFile") +
                                    (info.param.maxFile ? info.param.maxFile : "Missing");
                         });

TEST(RecentFiles, AShorterListHidesTheItemsMadeBefore) {
    MainWindowHarness harness("xp");
    harness.SaveSetting("Recent", "File1", "C:\\a.wdo");
    harness.SaveSetting("Recent", "File2", "C:\\b.wdo");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    ASSERT_TRUE(IsShown(window.mnuFile(14)));
    // MaxFile drops to 1 only after the start has built two items. InitializeMenu, run again, must
    // hide mnuFile(14) rather than leave it showing.
    harness.SaveSetting("Recent", "MaxFile", "1");
    window.InitializeMenu();
    EXPECT_TRUE(IsShown(window.mnuFile(13)));
    EXPECT_FALSE(IsShown(window.mnuFile(14)));
}

// --- Refresh and a failed build of the display ------------------------------------------

// What the window shows of a read-only profile goes, and the running system comes back.
// The window's labels show texts that come from outside (the last file applied, captions of a
// language file) as they stand, never read as markup.
TEST(Labels, EveryLabelOfTheWindowShowsItsTextAsItStands) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    const QList<QLabel*> labels = harness.Window().findChildren<QLabel*>();
    // A floor on the label count keeps the loop from passing on a window whose labels were not
    // found.
    ASSERT_GT(labels.size(), 20);
    for (const QLabel* label : labels) {
        // Picture labels and Qt's own children, named with "qt_", are skipped; only labels that
        // show text must be plain text.
        if (!label->pixmap().isNull() || label->objectName().startsWith(QLatin1String("qt_")))
            continue;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
}

TEST(Refresh, ReadsTheRunningSystemAgainAndDropsTheProfile) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    // txtField(10) shows the computer name and txtField(42) the comments, as the profile's values
    // LABPC7 and "Lab bench 7" show below.
    auto shown = [&window](int box) {
        return window.findChild<QLineEdit*>(QStringLiteral("txtField(%1)").arg(box))->text();
    };
    const QString computer = shown(10);
    const QString comments = shown(42);
    const std::string file = harness.HostFile("readonly.wdo");
    app_testing::MakeProfile(file, {{"Advanced", "ReadOnly", "1"},
                                    {"Advanced", "Comments", "Lab bench 7"},
                                    {"Network", "ComputerName", "LABPC7"}});
    ASSERT_TRUE(window.OpenConfigurationFile(file));
    ASSERT_EQ(window.windowTitle().toStdString(), "readonly.wdo - Wendaro - [Read Only]");
    ASSERT_EQ(shown(10), QStringLiteral("LABPC7"));
    ASSERT_EQ(shown(42), QStringLiteral("Lab bench 7"));
    // A read-only profile disables Save. The refresh must enable it again (checked at 720).
    ASSERT_FALSE(window.ToolButton(QStringLiteral("tlbSave"))->isEnabled());
    // The restart panel is raised so that the refresh's hiding of it can be checked at 723.
    window.UpdateStatusBar(frmMain::kStatusRestart);

    // mnuView(0) is the refresh; it drops the profile and reads the running system again.
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("mnuView(0)")));

    EXPECT_EQ(window.windowTitle().toStdString(), "[Current Configuration] - Wendaro");
    EXPECT_EQ(shown(10), computer);
    EXPECT_EQ(shown(42), comments);
    EXPECT_TRUE(window.ToolButton(QStringLiteral("tlbSave"))->isEnabled());
    EXPECT_TRUE(window.mnuFile(1)->isEnabled());
    EXPECT_TRUE(window.mnuFile(2)->isEnabled());
    EXPECT_FALSE(IsShown(window.StatusPanel(4)));
    EXPECT_FALSE(IsShown(window.StatusPanel(3)));
    // Nothing is pending: applying says so.
    window.ApplyCurrentConfiguration();
    EXPECT_EQ(harness.Prompts().back(), "No configuration changes have been made.");
    // Save asks for a new name: the profile's file is no longer the document's.
    harness.Dialogs().AllowUnexpected = true;
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("tlbSave")));
    EXPECT_EQ(harness.Dialogs().Shown(), std::vector<std::string>{"dlgCommonDialog"});
}

TEST(Refresh, AFailedBuildLeavesTheEditsWorking) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    // The factory throws the error that RaisedError carries when the document is built, so
    // RefreshDisplay's failure path runs with a known number and description.
    window.SetDocumentFactory([]() -> std::unique_ptr<app::clsWdoConfig> {
        throw platform::RaisedError(70, "Permission denied", "clsWdoConfig:Initialize");
    });
    window.RefreshDisplay();

    ASSERT_EQ(harness.Boxes().ShownBoxes().size(), 1u);
    // The box shows the error's description; the log at 747 names frmMain:InitializeForm as the
    // source, not the source given in the thrown error.
    EXPECT_EQ(harness.Boxes().ShownBoxes()[0].prompt, "Permission denied");
    EXPECT_EQ(harness.Boxes().ShownBoxes()[0].title, "Error");
    EXPECT_EQ(harness.Boxes().ShownBoxes()[0].buttons, platform::vbExclamation);
    EXPECT_FALSE(testing_support::LogTexts(harness.Machine(), "ERROR",
                                           "Permission denied (70) : frmMain:InitializeForm")
                     .empty());
    // The refresh flag and the wait cursor must both be cleared on failure. While refreshing,
    // UpdateStatusBar changes no panel (see the table above), so the check at 753 would fail if
    // the flag stayed set.
    EXPECT_FALSE(window.mblnRefreshing);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window.UpdateStatusBar(frmMain::kStatusChanged);
    EXPECT_TRUE(window.HasUnsavedChanges());
}

// --- A profile that cannot be loaded ----------------------------------------------------

TEST(DamagedProfile, OpeningItShowsMessage14AndTheWindowKeepsItsProfile) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    fs::create_directories(harness.Machine().HostPath("C:\\Profiles"));
    const fs::path good = harness.Machine().HostPath("C:\\Profiles\\good.wdo");
    testing_support::WriteFile(
        good, "[Advanced]\r\nComments=good\r\n[Network]\r\nComputerName=GOOD-PC\r\n");
    const fs::path damaged = harness.Machine().HostPath("C:\\Profiles\\damaged.wdo");
    // The damaged file differs from the good one by the NTDomainUserName value "0G", which makes
    // the load fail.
    testing_support::WriteFile(damaged,
                               "[Advanced]\r\nComments=damaged\r\n[Network]\r\n"
                               "ComputerName=BAD-PC\r\nNTDomainUserName=0G\r\n");
    // pick builds a handler that types the path into the file dialog's name box and accepts it.
    auto pick = [](const fs::path& file) {
        return [file](QDialog& dialog) {
            gui_testing::Type(&dialog, QStringLiteral("fileNameEdit"),
                              QString::fromStdString(file.string()));
            dialog.accept();
        };
    };
    harness.Dialogs().Expect(pick(good));
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("mnuFile(0)")));
    ASSERT_EQ(window.mobjConfig->Comments(), "good");
    const QString caption = window.windowTitle();
    const std::string computerName = window.mobjNetConfig->ComputerName();
    // The count of boxes before the second open is kept, so exactly one new message is required of
    // the failed load.
    const std::size_t boxesBefore = harness.Boxes().ShownBoxes().size();

    harness.Dialogs().Expect(pick(damaged));
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("mnuFile(0)")));

    const std::vector<std::string> prompts = harness.Prompts();
    ASSERT_EQ(prompts.size(), boxesBefore + 1);
    EXPECT_EQ(prompts.back(),
              "You have selected an invalid configuration file.  Please check the file and try "
              "again.");
    // After the failed load, the caption, the file, the comments and the network settings all stay
    // those of the good profile.
    EXPECT_EQ(window.windowTitle(), caption);
    EXPECT_EQ(window.mobjConfig->ConfFile(), "C:\\Profiles\\good.wdo");
    EXPECT_EQ(window.mobjConfig->Comments(), "good");
    EXPECT_EQ(window.mobjNetConfig->ComputerName(), computerName);
}

// --- A second copy ----------------------------------------------------------------------

TEST(SecondCopy, GivesWayToTheFirstAndBringsItForward) {
    MainWindowHarness harness("xp");
    // The fake first copy has the window class of the program and is placed visible and minimized;
    // the check at 814 shows that giving way also restores it.
    const winsys::HWND first =
        winsys::PlaceWindow({frmMain::kWindowClass, "[office.wdo] - Wendaro", true, true, 1});
    (void)winsys::PlaceWindow({"Notepad", "notes - Notepad", true, false, 1});
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    window.show();
    // The check for another copy runs in Form_Activate, after show, and not during Start.
    window.Form_Activate();

    EXPECT_TRUE(window.IsUnloaded());
    EXPECT_FALSE(window.isVisible());
    // The copy that gives way clears its caption.
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_EQ(winsys::GetForegroundWindow(), first);
    EXPECT_FALSE(winsys::IsIconic(first));
    // The closing copy has left the window table.
    for (const winsys::WindowInfo& info : winsys::ListWindows())
        EXPECT_FALSE(info.className == frmMain::kWindowClass && info.handle != first);
}

TEST(SecondCopy, OpensItsProfileBeforeItGivesWay) {
    MainWindowHarness harness("xp");
    const winsys::HWND first = winsys::PlaceWindow(
        {frmMain::kWindowClass, "[Current Configuration] - Wendaro", true, true, 1});
    fs::create_directories(harness.Machine().HostPath("C:\\Profiles"));
    testing_support::WriteFile(harness.Machine().HostPath("C:\\Profiles\\second.wdo"),
                               "[Advanced]\r\nComments=second copy\r\n");
    // The profile is opened during Start, before Form_Activate gives way, so the second copy has
    // already loaded it.
    ASSERT_TRUE(harness.Start("C:\\Profiles\\second.wdo"));
    frmMain& window = harness.Window();
    EXPECT_EQ(window.mobjConfig->ConfFile(), "C:\\Profiles\\second.wdo");
    EXPECT_EQ(window.mobjConfig->Comments(), "second copy");
    window.Form_Activate();
    EXPECT_TRUE(window.IsUnloaded());
    EXPECT_EQ(winsys::GetForegroundWindow(), first);
}

// The running copy is the window of the program's class that was found, whatever its title
// holds: a profile's file name of 246 characters puts the program's name beyond the first
// 255 characters of the title, and a title in another case does not read as the program's.
TEST(SecondCopy, TheRunningCopyComesForwardWhateverItsTitle) {
    // 242 'n' characters plus ".wdo" make 246, and " - Wendaro" brings the title to 256, one past
    // 255.
    const std::string longName = std::string(242, 'n') + ".wdo";
    for (const std::string& title : {longName + " - Wendaro", longName + " - Wendaro - [Read Only]",
                                     std::string("[office.wdo] - WENDARO")}) {
        SCOPED_TRACE(title.size());
        MainWindowHarness harness("xp");
        const winsys::HWND first =
            winsys::PlaceWindow({frmMain::kWindowClass, title, true, true, 1});
        (void)winsys::PlaceWindow({"Notepad", "notes - Wendaro", true, false, 1});
        ASSERT_TRUE(harness.Start());
        harness.Window().show();
        harness.Window().Form_Activate();
        EXPECT_TRUE(harness.Window().IsUnloaded());
        EXPECT_EQ(winsys::GetForegroundWindow(), first);
        EXPECT_FALSE(winsys::IsIconic(first));
    }
}

TEST(SecondCopy, TheOnlyCopyStaysAndStandsInTheWindowTable) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    window.show();
    window.Form_Activate();
    EXPECT_FALSE(window.IsUnloaded());
    EXPECT_TRUE(window.mblnActivated);
    ASSERT_NE(window.WindowHandle(), 0u);
    // The buffer holds 255 characters and the terminator. This shows the window table holds the
    // same caption as the window.
    char title[256] = {};
    winsys::GetWindowTextA(window.WindowHandle(), title, sizeof title);
    EXPECT_STREQ(title, "[Current Configuration] - Wendaro");
    EXPECT_TRUE(winsys::IsWindowVisible(window.WindowHandle()));
}

TEST(SecondCopy, TheFirstCopysRealWindowComesBack) {
    MainWindowHarness firstHarness("xp");
    ASSERT_TRUE(firstHarness.Start());
    frmMain& first = firstHarness.Window();
    first.show();
    first.Form_Activate();
    // This is a real minimized frmMain in the same process, not a placed fake, so restoring it
    // arrives through events.
    first.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(winsys::IsIconic(first.WindowHandle()));

    app::frmMain second;
    ASSERT_TRUE(second.Form_Load());
    second.show();
    second.Form_Activate();
    EXPECT_TRUE(second.IsUnloaded());
    // The restore is awaited with a 3000 ms limit because it takes effect only once events are
    // processed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !first.isMinimized(); }, 3000));
    EXPECT_FALSE(first.IsUnloaded());
}

// Two copies started together: both windows are registered and shown before either is
// activated, and each sees the other. Whichever is activated first, only the
// later-registered one gives way.
TEST(SecondCopy, OfTwoCopiesStartedTogetherOnlyTheLaterGivesWay) {
    for (const bool earlierFirst : {true, false}) {
        MainWindowHarness earlierHarness("xp");
        ASSERT_TRUE(earlierHarness.Start());
        frmMain& earlier = earlierHarness.Window();
        app::frmMain later;
        ASSERT_TRUE(later.Form_Load());
        // The later window has the larger handle. The rule follows registration order, not the
        // order of activation tried by the loop.
        ASSERT_LT(earlier.WindowHandle(), later.WindowHandle());
        earlier.show();
        later.show();
        if (earlierFirst) {
            earlier.Form_Activate();
            later.Form_Activate();
        } else {
            later.Form_Activate();
            earlier.Form_Activate();
        }
        EXPECT_FALSE(earlier.IsUnloaded()) << earlierFirst;
        EXPECT_TRUE(later.IsUnloaded()) << earlierFirst;
    }
}

// A hidden run (applying a profile, say, and waiting on its restart question) has a window
// that is never shown: a copy started meanwhile is the only one the user can see, so it
// stays. A shown copy, minimized or not, is given way to.
TEST(SecondCopy, AHiddenRunsWindowIsNoCopyToGiveWayTo) {
    struct Case {
        bool visible;
        bool minimized;
        bool givesWay;
    };
    // With a hidden first window, the new copy stays and does not bring it forward. A visible one,
    // minimized or not, is given way to. A minimized one is restored, so none is left iconic.
    for (const Case c :
         {Case{false, false, false}, Case{true, false, true}, Case{true, true, true}}) {
        MainWindowHarness harness("xp");
        const winsys::HWND first = winsys::PlaceWindow(
            {frmMain::kWindowClass, "office.wdo - Wendaro", c.visible, c.minimized, 1});
        ASSERT_TRUE(harness.Start());
        frmMain& window = harness.Window();
        window.show();
        window.Form_Activate();
        EXPECT_EQ(window.IsUnloaded(), c.givesWay) << c.visible << c.minimized;
        EXPECT_EQ(winsys::GetForegroundWindow() == first, c.givesWay) << c.visible << c.minimized;
        EXPECT_FALSE(winsys::IsIconic(first)) << c.visible << c.minimized;
    }
}

// --- Closing ----------------------------------------------------------------------------

TEST(Closing, WithoutUnsavedChangesNothingIsAsked) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    // Only the restart panel is raised; a pending restart alone asks nothing when closing.
    harness.Window().UpdateStatusBar(frmMain::kStatusRestart);
    EXPECT_TRUE(harness.Close());
    EXPECT_TRUE(harness.Boxes().ShownBoxes().empty());
    EXPECT_TRUE(harness.Window().IsUnloaded());
}

TEST(Closing, CancelKeepsTheWindowAndNoClosesWithoutSaving) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    const std::string file = harness.HostFile("office.wdo");
    // The profile is saved before the edit so the file's text is a baseline; the edit then exists
    // only in memory.
    ASSERT_EQ(window.mobjConfig->SaveConfigurationFile(file, window.mcolAddIns),
              app::clsWdoConfig::kSaveDone);
    const std::string before = testing_support::ReadFile(file);
    window.mobjConfig->Comments("edited");
    window.UpdateStatusBar(frmMain::kStatusChanged);

    // Cancel stops the close; the same window then gets No, which closes without writing the file.
    harness.Boxes().Answer(platform::vbCancel);
    EXPECT_FALSE(harness.Close());
    EXPECT_FALSE(window.IsUnloaded());
    ASSERT_EQ(harness.Boxes().ShownBoxes().size(), 1u);
    EXPECT_EQ(harness.Boxes().ShownBoxes()[0].prompt, "Save configuration?");
    EXPECT_EQ(harness.Boxes().ShownBoxes()[0].buttons,
              platform::vbYesNoCancel + platform::vbQuestion);

    harness.Boxes().Answer(platform::vbNo);
    EXPECT_TRUE(harness.Close());
    EXPECT_TRUE(window.IsUnloaded());
    EXPECT_EQ(testing_support::ReadFile(file), before);
}

TEST(Closing, YesSavesTheProfileAndCloses) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    const std::string file = harness.HostFile("office.wdo");
    // A configuration file is set, so Yes saves to it without a Save As dialog.
    window.mobjConfig->ConfFile(file);
    window.mobjConfig->Comments("edited");
    window.UpdateStatusBar(frmMain::kStatusChanged);
    harness.Boxes().Answer(platform::vbYes);
    EXPECT_TRUE(harness.Close());
    EXPECT_NE(testing_support::ReadFile(file).find("Comments=edited"), std::string::npos);
}

TEST(Closing, YesWithAFailedSaveKeepsTheWindowOpen) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    const std::string file = harness.HostFile("locked.wdo");
    testing_support::WriteFile(file, "[Advanced]\r\nComments=old\r\n");
    // The read-only attribute makes the save fail; the close is refused and the unsaved state
    // stays.
    ASSERT_TRUE(winsys::SetFileAttributesA(file.c_str(), winsys::FILE_ATTRIBUTE_READONLY));
    window.mobjConfig->ConfFile(file);
    window.UpdateStatusBar(frmMain::kStatusChanged);
    harness.Boxes().Answer(platform::vbYes);

    EXPECT_FALSE(harness.Close());
    EXPECT_FALSE(window.IsUnloaded());
    EXPECT_TRUE(window.HasUnsavedChanges());
    const std::vector<std::string> prompts = harness.Prompts();
    ASSERT_GE(prompts.size(), 2u);
    EXPECT_EQ(prompts.front(), "Save configuration?");
    EXPECT_EQ(prompts.back(), "Error saving configuration.");
}

TEST(Closing, YesWithoutAFileClosesEvenWhenTheSaveAsIsCancelled) {
    MainWindowHarness harness("xp");
    // No configuration file is set, so Yes opens Save As. With no handler queued, it is dismissed,
    // and the close still goes ahead.
    harness.Dialogs().AllowUnexpected = true;  // the Save As dialog, cancelled
    ASSERT_TRUE(harness.Start());
    harness.Window().UpdateStatusBar(frmMain::kStatusChanged);
    harness.Boxes().Answer(platform::vbYes);
    EXPECT_TRUE(harness.Close());
    EXPECT_TRUE(harness.Window().IsUnloaded());
}

// The Save As that the closing question opens: No to "replace it?" goes back to the dialog
// instead of ending the program with every edit lost; the name chosen next is saved.
TEST(Closing, NoToReplaceInTheSaveAsGoesBackToTheDialog) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    frmMain& window = harness.Window();
    const std::string existing = harness.HostFile("existing.wdo");
    testing_support::WriteFile(existing, "[Advanced]\r\nComments=keep me\r\n");
    const std::string chosen = harness.HostFile("chosen.wdo");
    window.mobjConfig->Comments("edited");
    window.UpdateStatusBar(frmMain::kStatusChanged);
    const auto choose = [](const std::string& path) {
        return [path](QDialog& dialog) {
            gui_testing::Type(&dialog, QStringLiteral("fileNameEdit"),
                              QString::fromStdString(path));
            dialog.accept();
        };
    };
    // The box answers and the dialog handlers are queued, and they are used in order: Yes to save,
    // the existing name, No to replace it, the new name, and Yes to create it.
    harness.Boxes().Answer(platform::vbYes);  // Save configuration?
    harness.Dialogs().Expect(choose(existing));
    harness.Boxes().Answer(platform::vbNo);  // replace it?
    harness.Dialogs().Expect(choose(chosen));
    harness.Boxes().Answer(platform::vbYes);  // create it?

    EXPECT_TRUE(harness.Close());
    EXPECT_EQ(harness.Prompts(),
              (std::vector<std::string>{"Save configuration?",
                                        existing + " already exists.\r\nDo you want to replace it?",
                                        chosen + " does not exist.\r\nDo you want to create it?"}));
    // The existing file keeps its text byte for byte; only the second name receives the edit.
    EXPECT_EQ(testing_support::ReadFile(existing), "[Advanced]\r\nComments=keep me\r\n");
    EXPECT_NE(testing_support::ReadFile(chosen).find("Comments=edited"), std::string::npos);
}

TEST(Closing, TheUnloadKeepsTheRecentFiles) {
    MainWindowHarness harness("xp");
    harness.SaveSetting("Recent", "File1", "C:\\old.wdo");
    ASSERT_TRUE(harness.Start());
    // The new file goes to the top of the list, so the unload writes it as File1 and moves the old
    // entry to File2.
    harness.Window().mobjMRU->SetRecentFile("C:\\new.wdo");
    EXPECT_TRUE(harness.Close());
    EXPECT_EQ(testing_support::Setting("Recent", "File1"), "C:\\new.wdo");
    EXPECT_EQ(testing_support::Setting("Recent", "File2"), "C:\\old.wdo");
    // The unload also releases both configuration objects.
    EXPECT_EQ(harness.Window().mobjConfig, nullptr);
    EXPECT_EQ(harness.Window().mobjNetConfig, nullptr);
}

}  // namespace
