/*
 * Tests the tray program inside the test process: finding the main program, building its command
 * lines, the Configure menu, the menu commands, the notification icon, and the answer to a session
 * end. Each case builds a fresh TestMachine first, then writes settings, registry values and
 * files, and only then constructs frmSysTray, because the tray reads its state when it is built:
 * recent captions stay as they were at that moment. RecordingStarter, ScriptedMessageBox and
 * ScriptedDialogRunner record program starts, message boxes and dialogs, and the tests check those
 * records. The journal kept by TestMachine records the window and shell calls, such as
 * Shell_NotifyIcon, WM_CLOSE and ExitWindowsEx.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/clsEasyRegistry.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "tests/tray/TrayTestSupport.h"
#include "tray/MainProgram.h"
#include "tray/frmSysTray.h"
#include "tray/modWinProc.h"
#include "ui/FormSupport.h"
#include "ui/frmAbout.h"
#include "winsys/Application.h"
#include "winsys/EndSession.h"
#include "winsys/FileSystem.h"
#include "winsys/Journal.h"
#include "winsys/NotifyIcon.h"
#include "winsys/Power.h"

using gui_testing::Find;
using gui_testing::ScriptedDialogRunner;
using gui_testing::TriggerAction;
using testing_support::ScriptedMessageBox;
using testing_support::TestMachine;
using namespace tray_testing;

namespace {

// Full path of the machine-wide Run key, which lists programs started at login; the Close tests
// write two entries here and read them back.
constexpr const char* kRunKey =
    "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Looks up an action of the Configure menu by its object name, such as "mnuOpen" or "sepRecent".
QAction* Item(tray::frmSysTray& tray, const QString& name) {
    return Find<QAction>(tray.ConfigureMenu(), name);
}

// Builds the array-style name used for the recent items, so index 3 gives "mnuFileRecent(3)", as
// in the name list checked in ItemsInTheirOrderWithTheirCaptions.
QAction* Recent(tray::frmSysTray& tray, int index) {
    return Item(tray, ui::ArrayName(QStringLiteral("mnuFileRecent"), index));
}

// The menu as a person sees it: it has to be open before an item can be chosen.
bool Choose(tray::frmSysTray& tray, const QString& name) {
    tray.PopupConfigureMenu();
    // Returns false when the named item could not be triggered; callers wrap this in ASSERT_TRUE,
    // so a missing or disabled item stops the test there.
    return TriggerAction(tray.ConfigureMenu(), name);
}

// Numbered from 1, so Paths(2) gives C:\Profiles\site1.wdo and site2.wdo, and Paths(0) gives an
// empty list; the recent captions "&1. site1.wdo" rely on the number in the file name matching the
// item index.
std::vector<std::string> Paths(int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        paths.push_back("C:\\Profiles\\site" + std::to_string(i) + ".wdo");
    }
    return paths;
}

// Sends the queued events first, then processes whatever is still pending, so work queued by a
// menu command finishes before the checks. Tests that need a closed box to be deleted also send
// DeferredDelete on their own.
void ProcessPostedEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

}  // namespace

// --- Finding the main program --------------------------------------------------------

TEST(TrayMainProgram, FoundInTheOrderAppPathsOwnFolderProgramFiles) {
    {
        // App Paths comes first: its text wins over Wdo.exe beside the program and over the
        // installed copy, even though nothing exists at E:\Nowhere.
        TestMachine m("xp");
        InstallMainProgram(m);
        testing_support::WriteFile(m.ProgramDir() / "Wdo.exe", "beside");
        RegisterAppPath("E:\\Nowhere\\wdo.exe");
        EXPECT_EQ(tray::FindMainProgram(), "E:\\Nowhere\\wdo.exe")
            << "the App Paths text is taken as it stands";
    }
    {
        // Without App Paths, the program's own folder comes before Program Files.
        TestMachine m("xp");
        InstallMainProgram(m);
        testing_support::WriteFile(m.ProgramDir() / "Wdo.exe", "beside");
        EXPECT_EQ(tray::FindMainProgram(), (m.ProgramDir() / "Wdo.exe").string());
        // An empty App Paths entry names no program.
        RegisterAppPath("");
        EXPECT_EQ(tray::FindMainProgram(), (m.ProgramDir() / "Wdo.exe").string());
    }
    {
        // The host's program has no extension, as the build lays it beside the tray program.
        TestMachine m("xp");
        InstallMainProgram(m);
        testing_support::WriteFile(m.ProgramDir() / "Wdo", "beside");
        EXPECT_EQ(tray::FindMainProgram(), (m.ProgramDir() / "Wdo").string());
        // When both Wdo and Wdo.exe lie beside it, Wdo.exe is the one returned.
        testing_support::WriteFile(m.ProgramDir() / "Wdo.exe", "beside");
        EXPECT_EQ(tray::FindMainProgram(), (m.ProgramDir() / "Wdo.exe").string());
    }
    {
        // Only the Program Files copy is left, so that copy is found.
        TestMachine m("xp");
        InstallMainProgram(m);
        EXPECT_EQ(tray::FindMainProgram(), kInstalledMain);
    }
    {
        // Program Files is looked up on the drive of the Windows folder. With Windows set to
        // D:\WINNT, the copy on D: is found, and the copy installed on C: is passed over.
        TestMachine m("2000");
        m->SetIdentityValue("Folders", "Windows", "D:\\WINNT");
        testing_support::WriteFile(m->DriveRoot('D') / "Program Files" / "Wendaro" / "Wdo.exe",
                                   "on D");
        InstallMainProgram(m);  // on C:, which is not the Windows drive
        EXPECT_EQ(tray::FindMainProgram(), "D:\\Program Files\\Wendaro\\Wdo.exe");
    }
    {
        TestMachine m("xp");
        // Writing a file under "Wdo.exe\x" makes Wdo.exe a folder; nothing else is installed, so
        // no candidate is left and the result is empty.
        testing_support::WriteFile(m.HostPath("C:\\Program Files\\Wendaro\\Wdo.exe\\x"), "");
        EXPECT_EQ(tray::FindMainProgram(), "") << "a folder of that name is no program";
    }
}

TEST(TrayMainProgram, NotFoundDisablesOpenAndQuickApplyAndShowsNoRecentItems) {
    TestMachine m("xp");
    // Two recent files are stored, so the hidden recent items show that a missing main program
    // hides them, and that the list itself is not empty.
    SetRecentFiles(m, Paths(2));
    tray::frmSysTray tray;
    EXPECT_EQ(tray.MainPath(), "");
    EXPECT_FALSE(Item(tray, "mnuOpen")->isEnabled());
    EXPECT_EQ(Item(tray, "mnuOpen")->text(), "&Open Wendaro... (Wdo not found)")
        << "the menu says why";
    EXPECT_FALSE(Item(tray, "mnuQuickApply")->isEnabled());
    EXPECT_FALSE(Item(tray, "sepRecent")->isVisible());
    for (int i = 1; i <= tray::kRecentItems; ++i) {
        EXPECT_FALSE(Recent(tray, i)->isVisible()) << i;
    }
    // These items do not need the main program, so they stay usable.
    for (const char* name : {"mnuClose", "mnuCloseDisable", "mnuAbout"}) {
        EXPECT_TRUE(Item(tray, name)->isEnabled()) << name;
    }
}

// The main program's line drops every double quote and cuts at "/" outside quotes, so a
// quote in the path would let the rest of the name act as switches; and it drops the blanks
// at either end of a path, so "lab.wdo " would open "lab.wdo": no line is made for either.
TEST(TrayMainProgram, APathThatCannotPassWholeGetsNoCommandLine) {
    struct Case {
        const char* profile;
        bool fits;
    };
    // Slashes and inner blanks fit because the whole profile path is quoted; a double quote
    // anywhere, or a blank at either end, refuses the path. For "C:\Profiles\Office.wdo" the open
    // line is the quoted program, a blank, then "\"C:\\Profiles\\Office.wdo\"".
    const Case cases[] = {
        {"/home/me/a\" /reboot /force \"b.wdo", false},
        {"/home/me/\"lab.wdo", false},
        {"/home/me/lab.wdo\"", false},
        {"C:\\Profiles\\Office.wdo", true},
        {"/home/me/a /reboot /force b.wdo", true},
        {"/home/me/it's [lab] & more.wdo", true},
        {"/home/me/lab.wdo ", false},
        {" C:\\Profiles\\Office.wdo", false},
        {"/home/me/ lab .wdo", true},
    };
    // This path holds a blank, so the program part of every expected line is quoted, as the
    // quoting test further down shows.
    const std::string main = "C:\\Program Files\\Wendaro\\Wdo.exe";
    const std::string started = "\"" + main + "\"";
    for (const auto& c : cases) {
        const std::string quoted = std::string("\"") + c.profile + "\"";
        EXPECT_EQ(tray::FitsCommandLine(c.profile), c.fits) << c.profile;
        EXPECT_EQ(tray::OpenProfileCommandLine(main, c.profile),
                  c.fits ? started + " " + quoted : "")
            << c.profile;
        // The Quick Apply line is the program, then /Load with the quoted profile, /Apply and
        // /Hidden, and last the switch for the chosen ending, here /Reboot.
        EXPECT_EQ(tray::QuickApplyCommandLine(main, c.profile, tray::ApplyEnding::Reboot),
                  c.fits ? started + " /Load " + quoted + " /Apply /Hidden /Reboot" : "")
            << c.profile;
    }
}

// A picked profile is there only as a file of that very name: "*" and "?" are no wildcards
// for it (the main program would open no such file), and a folder is no profile.
TEST(TrayMainProgram, AProfileExistsOnlyUnderItsOwnName) {
    TestMachine m("xp");
    testing_support::TempDir home;
    testing_support::WriteFile(home.Path() / "lab.wdo", "[Enabled Sections]\r\n");
    // dir.wdo really exists on disk as a folder, so its false result comes from the kind of entry,
    // not from its absence.
    std::filesystem::create_directories(home.Path() / "dir.wdo");
    const struct {
        const char* name;
        bool exists;
    } cases[] = {{"lab.wdo", true},
                 {"*.wdo", false},
                 {"l?b.wdo", false},
                 {"dir.wdo", false},
                 {"none.wdo", false}};
    for (const auto& c : cases) {
        // "*.wdo" and "l?b.wdo" would match lab.wdo as patterns; both come out false, so the name
        // is compared literally.
        EXPECT_EQ(tray::ProfileExists((home.Path() / c.name).string()), c.exists) << c.name;
    }
}

// The machine tries each blank-separated beginning of an unquoted line as a program, so a
// main program under a folder with a blank is quoted; the rest of each line stays.
TEST(TrayMainProgram, TheMainProgramsPathIsQuotedWhenItHoldsABlank) {
    struct Case {
        const char* main;
        const char* started;  // "" : no line at all
    };
    // A blank or a tab anywhere gets the path quoted. A path that is already quoted stays as it
    // is. A lone quote without a blank passes unquoted. A path with both a blank and a quote
    // cannot be quoted whole, so it gets no line at all.
    const Case cases[] = {
        {"C:\\Program Files\\Wendaro\\Wdo.exe", "\"C:\\Program Files\\Wendaro\\Wdo.exe\""},
        {"/opt/My Apps/Wdo", "\"/opt/My Apps/Wdo\""},
        {"/opt/tab\there/Wdo", "\"/opt/tab\there/Wdo\""},
        {"C:\\Wendaro\\Wdo.exe", "C:\\Wendaro\\Wdo.exe"},
        {"/opt/wendaro/Wdo", "/opt/wendaro/Wdo"},
        {"\"C:\\Program Files\\Wendaro\\Wdo.exe\"", "\"C:\\Program Files\\Wendaro\\Wdo.exe\""},
        {"/opt/a\"b/Wdo", "/opt/a\"b/Wdo"},
        {"/opt/My \"Apps/Wdo", ""},
    };
    const std::string profile = "C:\\Profiles\\Office.wdo";
    for (const auto& c : cases) {
        const std::string started = c.started;
        EXPECT_EQ(tray::ProgramOnCommandLine(c.main), started) << c.main;
        EXPECT_EQ(tray::OpenCommandLine(c.main), started) << c.main;
        // An empty program part means every builder returns empty, not a line holding only the
        // profile.
        EXPECT_EQ(tray::OpenProfileCommandLine(c.main, profile),
                  started.empty() ? "" : started + " \"" + profile + "\"")
            << c.main;
        EXPECT_EQ(
            tray::QuickApplyCommandLine(c.main, profile, tray::ApplyEnding::Shutdown),
            started.empty() ? "" : started + " /Load \"" + profile + "\" /Apply /Hidden /Shutdown")
            << c.main;
    }
}

// The main program opens a lone path only when it ends in ".wdo"; a recent profile saved
// under any other name goes with /Load, which opens whatever it is given.
TEST(TrayMainProgram, ARecentProfileWithoutTheWdoEndingGoesWithLoad) {
    struct Case {
        const char* profile;
        bool alone;
    };
    // The ".wdo" ending is matched without regard to case (OFFICE.WDO, lab.Wdo) and must end the
    // name. "Office.wdo.bak" and a bare "wdo" with no dot go with /Load.
    const Case cases[] = {
        {"C:\\Profiles\\Office.wdo", true},
        {"C:\\Profiles\\OFFICE.WDO", true},
        {"/home/me/lab.Wdo", true},
        {"/home/me/noext", false},
        {"C:\\Profiles\\Office.wdo.bak", false},
        {"C:\\Profiles\\Office.txt", false},
        {"C:\\wdo", false},
    };
    // No blank in this path, so it stays unquoted; "/home/me/noext" gives C:\Wendaro\Wdo.exe /Load
    // "/home/me/noext".
    const std::string main = "C:\\Wendaro\\Wdo.exe";
    for (const auto& c : cases) {
        const std::string quoted = std::string("\"") + c.profile + "\"";
        EXPECT_EQ(tray::OpenProfileCommandLine(main, c.profile),
                  main + (c.alone ? " " : " /Load ") + quoted)
            << c.profile;
    }
}

// --- The menu ---------------------------------------------------------------------------

TEST(TrayMenu, ItemsInTheirOrderWithTheirCaptions) {
    TestMachine m("xp");
    InstallMainProgram(m);
    tray::frmSysTray tray;
    EXPECT_EQ(tray.ConfigureMenu()->objectName(), "mnuConfigure");
    EXPECT_EQ(tray.ConfigureMenu()->title(), "&Configure");
    QStringList names;
    QStringList captions;
    for (QAction* action : tray.ConfigureMenu()->actions()) {
        names << action->objectName();
        // Separators are recorded as "-", so the caption list shows where each one falls.
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(names, (QStringList{"mnuOpen", "mnuQuickApply", "mnuSep_01", "mnuClose",
                                  "mnuCloseDisable", "mnuSep1", "mnuAbout", "sepRecent",
                                  "mnuFileRecent(1)", "mnuFileRecent(2)", "mnuFileRecent(3)",
                                  "mnuFileRecent(4)", "mnuFileRecent(5)"}));
    // No recent files are stored, so each recent item holds only its numbered prefix, such as "&1.
    // ".
    EXPECT_EQ(captions, (QStringList{"&Open Wendaro...", "&Quick Apply...", "-", "&Close",
                                     "Close and &Disable", "-", "&About Wendaro", "-", "&1. ",
                                     "&2. ", "&3. ", "&4. ", "&5. "}));
    EXPECT_EQ(tray.windowTitle(), "Wendaro System Tray");
    // The tray window itself stays hidden; the person sees only the icon and its menu.
    EXPECT_FALSE(tray.isVisible());
}

TEST(TrayMenu, RecentItemsForZeroOneFiveAndSevenFiles) {
    struct Case {
        int files;
        int shown;
    };
    // Seven files still show five items, because the menu has only kRecentItems slots.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{7, 5}}) {
        TestMachine m("xp");
        InstallMainProgram(m);
        // MaxFile is 10, so any cut to five items comes from the menu's own slots, not from the
        // setting.
        SaveSetting("Recent", "MaxFile", "10");
        SetRecentFiles(m, Paths(c.files));
        tray::frmSysTray tray;
        EXPECT_TRUE(Item(tray, "mnuOpen")->isEnabled()) << c.files;
        // Quick Apply needs at least one recent profile, while Open needs only the main program.
        EXPECT_EQ(Item(tray, "mnuQuickApply")->isEnabled(), c.files > 0) << c.files;
        EXPECT_EQ(Item(tray, "sepRecent")->isVisible(), c.files > 0) << c.files;
        for (int i = 1; i <= tray::kRecentItems; ++i) {
            QAction* item = Recent(tray, i);
            EXPECT_EQ(item->isVisible(), i <= c.shown) << c.files << " item " << i;
            if (i <= c.shown) {
                EXPECT_EQ(item->text(), QStringLiteral("&%1. site%1.wdo").arg(i));
            }
        }
    }
}

// Recent\MaxFile edited by hand: the tray reads it as the main window and its options
// dialog do (no number: the default 5; a number rounded and kept within 0 to 20).
TEST(TrayMenu, RecentItemsFollowMaxFileAsEveryReaderTakesIt) {
    struct Case {
        const char* maxFile;
        int shown;
    };
    // Text that is no number falls back to 5. Halves round to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4. -1 is raised to 0. The number of items shown can still not exceed the five
    // slots.
    for (const Case c :
         {Case{"abc", 5}, Case{"", 5}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"-1", 0}}) {
        SCOPED_TRACE(c.maxFile);
        TestMachine m("xp");
        InstallMainProgram(m);
        SaveSetting("Recent", "MaxFile", c.maxFile);
        SetRecentFiles(m, Paths(7));
        tray::frmSysTray tray;
        for (int i = 1; i <= tray::kRecentItems; ++i)
            EXPECT_EQ(Recent(tray, i)->isVisible(), i <= c.shown) << "item " << i;
    }
}

TEST(TrayMenu, APathWithoutBackslashIsItsOwnCaptionAndCaptionsStayAsAtStart) {
    TestMachine m("xp");
    InstallMainProgram(m);
    // "plain.wdo" has no backslash, so the whole stored path becomes the caption.
    SetRecentFiles(m, {"plain.wdo"}, false);
    tray::frmSysTray tray;
    EXPECT_EQ(Recent(tray, 1)->text(), "&1. plain.wdo");
    // The stored list changes after the tray was built. Item 1 keeps its first caption, and item 2
    // stays hidden even though two files are now stored.
    SetRecentFiles(m, {"C:\\Profiles\\other.wdo", "plain.wdo"});
    EXPECT_EQ(Recent(tray, 1)->text(), "&1. plain.wdo");
    EXPECT_FALSE(Recent(tray, 2)->isVisible());
}

// A "&" in a file name is shown as it stands: it marks no access key of its own.
TEST(TrayMenu, AnAmpersandInAFileNameIsShownAsItStands) {
    TestMachine m("xp");
    InstallMainProgram(m);
    SetRecentFiles(m, {"C:\\Profiles\\R&D.wdo", "C:\\Profiles\\a&&b.wdo"}, false);
    tray::frmSysTray tray;
    // Each "&" of the name is doubled, which Qt shows as a single literal ampersand: R&D becomes
    // R&&D, and a&&b becomes a&&&&b.
    EXPECT_EQ(Recent(tray, 1)->text(), "&1. R&&D.wdo");
    EXPECT_EQ(Recent(tray, 2)->text(), "&2. a&&&&b.wdo");
}

// --- Commands ------------------------------------------------------------------------------

TEST(TrayCommands, OpenAndRecentItemsStartTheMainProgramInANormalWindow) {
    TestMachine m("xp");
    RegisterAppPath("C:\\Program Files\\Wendaro\\Wdo.exe");
    // The first profile folder holds a blank, so the expected line quotes the profile as well as
    // the program.
    SetRecentFiles(m, {"C:\\My Profiles\\Office.wdo", "C:\\Profiles\\home.wdo"});
    RecordingStarter starter;
    tray::frmSysTray tray;

    ASSERT_TRUE(Choose(tray, "mnuOpen"));
    ASSERT_TRUE(Choose(tray, "mnuFileRecent(1)"));
    ASSERT_TRUE(Choose(tray, "mnuFileRecent(2)"));
    ASSERT_EQ(starter.Calls().size(), 3u);
    EXPECT_EQ(starter.Calls()[0].commandLine, "\"C:\\Program Files\\Wendaro\\Wdo.exe\"");
    EXPECT_EQ(starter.Calls()[1].commandLine,
              "\"C:\\Program Files\\Wendaro\\Wdo.exe\" \"C:\\My Profiles\\Office.wdo\"");
    EXPECT_EQ(starter.Calls()[2].commandLine,
              "\"C:\\Program Files\\Wendaro\\Wdo.exe\" \"C:\\Profiles\\home.wdo\"");
    for (const auto& call : starter.Calls()) {
        // Every start, with or without a profile, asks for a normal window with focus.
        EXPECT_EQ(call.windowStyle, tray::vbNormalFocus);
    }
}

TEST(TrayCommands, ARecentItemStartsThePathItsCaptionNamesAndAVanishedOneNothing) {
    TestMachine m("xp");
    InstallMainProgram(m);
    SetRecentFiles(m, {"C:\\Profiles\\office.wdo", "C:\\Profiles\\home.wdo"});
    RecordingStarter starter;
    ScriptedMessageBox boxes;
    tray::frmSysTray tray;

    // The main program opens another profile: the stored list moves on, the captions stay.
    SetRecentFiles(
        m, {"C:\\Profiles\\hotel.wdo", "C:\\Profiles\\office.wdo", "C:\\Profiles\\home.wdo"});
    // Item 1 was captioned office.wdo when the tray was built, so office.wdo starts, not
    // hotel.wdo, which is now first in storage.
    ASSERT_TRUE(Choose(tray, "mnuFileRecent(1)"));
    ASSERT_EQ(starter.Calls().size(), 1u);
    EXPECT_EQ(starter.Calls()[0].commandLine,
              std::string(kInstalledMainStarted) + " \"C:\\Profiles\\office.wdo\"");

    // The profile behind item 2 is removed from disk before it is chosen. The tray then shows one
    // exclamation box titled WdoSysTray and starts no program.
    std::filesystem::remove(m.HostPath("C:\\Profiles\\home.wdo"));
    ASSERT_TRUE(Choose(tray, "mnuFileRecent(2)"));
    EXPECT_EQ(starter.Calls().size(), 1u) << "a vanished profile starts nothing";
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "The file 'C:\\Profiles\\home.wdo' could not be opened.");
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "WdoSysTray");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation);
}

TEST(TrayCommands, TheVanishedProfileMessageComesInTheUsersLanguage) {
    TestMachine m("xp");
    InstallMainProgram(m);
    SetRecentFiles(m, {"C:\\Profiles\\office.wdo"}, false);
    // The literal is split right after the \xF6 escape, because a hex escape would otherwise take
    // the following "ff" as more hex digits. Message 12 carries {%0}, which is replaced by the
    // profile path.
    testing_support::WriteFile(m.ProgramDir() / "de-DE.wlf",
                               "[Messages]\r\n12=Die Datei '{%0}' konnte nicht ge\xF6"
                               "ffnet werden.\r\n");
    // The Language setting points the tray at the de-DE file just written in the program folder.
    SaveSetting("UserInfo", "Language", "de-DE");
    RecordingStarter starter;
    ScriptedMessageBox boxes;
    tray::frmSysTray tray;
    ASSERT_TRUE(Choose(tray, "mnuFileRecent(1)"));
    EXPECT_TRUE(starter.Calls().empty());
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "Die Datei 'C:\\Profiles\\office.wdo' konnte nicht ge\xF6"
              "ffnet werden.");
}

TEST(TrayCommands, AFailedStartOfOpenIsIgnored) {
    TestMachine m("xp");
    InstallMainProgram(m);
    RecordingStarter starter;
    // A task id of 0 is how the recording starter reports a failed start.
    starter.taskId = 0;
    ScriptedMessageBox boxes;
    tray::frmSysTray tray;
    ASSERT_TRUE(Choose(tray, "mnuOpen"));
    EXPECT_EQ(starter.Calls().size(), 1u);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // The failed start is tried once, no box is shown, and the tray stays loaded.
    EXPECT_FALSE(tray.IsUnloaded());
}

TEST(TrayCommands, CloseRemovesTheIconAndCloseAndDisableAlsoTheStartAtLogin) {
    for (const bool disable : {false, true}) {
        TestMachine m("xp");
        InstallMainProgram(m);
        {
            // Writes two Run entries, one for the tray and one for the main program, so the test
            // can check that only the tray's entry is removed. The block ends before the tray is
            // built.
            platform::clsEasyRegistry run;
            run.SuppressErrors(true);
            run.Cd("\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion");
            run.MakeKey("Run");
            run.Cd(kRunKey);
            run.ValueOf("WdoSysTray", platform::kRegTypeString, std::string("C:\\WdoSysTray.exe"));
            run.ValueOf("Wendaro", platform::kRegTypeString, std::string("C:\\Wdo.exe"));
        }
        // TrayIcon starts at "1", so "Close and Disable" visibly turns it to "0", and plain Close
        // leaves it alone.
        SaveSetting("Options", "TrayIcon", "1");
        ScriptedMessageBox boxes;
        tray::frmSysTray tray;
        bool unloaded = false;
        QObject::connect(&tray, &tray::frmSysTray::Unloaded, [&] { unloaded = true; });
        EXPECT_EQ(winsys::ListNotifyIcons().size(), 1u);
        EXPECT_EQ(Setting("Options", "TrayIconActive"), "1");

        ASSERT_TRUE(Choose(tray, disable ? "mnuCloseDisable" : "mnuClose"));
        // Work that the chosen item leaves queued must run before the icon, the setting and the
        // window can be checked.
        ProcessPostedEvents();

        EXPECT_TRUE(unloaded);
        EXPECT_TRUE(boxes.ShownBoxes().empty()) << "closing asks nothing";
        EXPECT_TRUE(winsys::ListNotifyIcons().empty());
        EXPECT_EQ(Setting("Options", "TrayIconActive"), "0");
        EXPECT_FALSE(winsys::IsWindow(tray.Handle()));
        EXPECT_EQ(Setting("Options", "TrayIcon"), disable ? "0" : "1");
        platform::clsEasyRegistry run;
        run.SuppressErrors(true);
        run.Cd(kRunKey);
        (void)run.ValueOf("WdoSysTray");
        EXPECT_EQ(run.LastError() == 0, !disable);
        EXPECT_EQ(run.ValueOf("Wendaro").text, "C:\\Wdo.exe")
            << "the main program's own entry stays";
        // Exactly one WM_CLOSE reaches the tray window class, so both Close items unload through
        // that message.
        const auto closes = m.JournalEntries("WM_CLOSE");
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_EQ(closes[0].Get("class"), "WdoSysTrayClass");
    }
}

TEST(TrayCommands, AboutIsModelessAndASecondClickBringsTheSameWindow) {
    TestMachine m("xp");
    // The About box takes the application title at the moment it is shown; the title is set back
    // at once, and the label still reads WdoSysTray afterwards.
    winsys::SetAppTitle("WdoSysTray");
    tray::frmSysTray tray;
    ASSERT_TRUE(Choose(tray, "mnuAbout"));
    auto* about = qobject_cast<ui::frmAbout*>(tray.AboutBox());
    winsys::SetAppTitle("Wendaro");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->lblLabel(6)->text(), "WdoSysTray") << "the tray program's own title";
    EXPECT_TRUE(about->isVisible());
    EXPECT_FALSE(about->isModal());
    EXPECT_EQ(about->parentWidget(), nullptr);
    // A second About returns the same box instead of opening another one.
    ASSERT_TRUE(Choose(tray, "mnuAbout"));
    EXPECT_EQ(tray.AboutBox(), about);
    about->close();
    ProcessPostedEvents();
    // Once the closed box has been deleted, AboutBox reports nullptr, so the tray does not keep a
    // pointer to a deleted box.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(tray.AboutBox(), nullptr);
}

// The host's request to end (a signal) unloads the window as Close does and closes an open
// About box, which would otherwise keep the program running without its icon.
TEST(TrayCommands, AnEndRequestUnloadsAndClosesTheAboutBox) {
    TestMachine m("xp");
    ScriptedMessageBox boxes;
    tray::frmSysTray tray;
    bool unloaded = false;
    QObject::connect(&tray, &tray::frmSysTray::Unloaded, [&] { unloaded = true; });
    ASSERT_TRUE(Choose(tray, "mnuAbout"));
    ASSERT_NE(tray.AboutBox(), nullptr);
    ASSERT_TRUE(tray.AboutBox()->isVisible());

    // EndProgram is called directly, with no window message from outside.
    tray.EndProgram();
    ProcessPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(unloaded);
    EXPECT_EQ(tray.AboutBox(), nullptr);
    EXPECT_TRUE(boxes.ShownBoxes().empty()) << "ending asks nothing";
    EXPECT_TRUE(winsys::ListNotifyIcons().empty());
    EXPECT_EQ(Setting("Options", "TrayIconActive"), "0");
    // One WM_CLOSE is journaled, so ending takes the same unload path as the Close item.
    EXPECT_EQ(m.JournalEntries("WM_CLOSE").size(), 1u);
}

// --- The icon ----------------------------------------------------------------------------

TEST(TrayIcon, TheRecordSizeFollowsTheShellVersion) {
    struct Case {
        const char* machine;
        int shellMajor;
        winsys::DWORD size;
    };
    // The record size follows the shell's major version: 4 gives 88, 5 gives 488, 6 gives 504.
    for (const Case c :
         {Case{"98", 4, 88}, Case{"me", 5, 488}, Case{"2000", 5, 488}, Case{"xp", 6, 504}}) {
        TestMachine m(c.machine);
        ASSERT_EQ(winsys::ShellMajorVersion(), c.shellMajor);
        tray::frmSysTray tray;
        const auto& data = tray.NotifyIconData();
        EXPECT_EQ(data.cbSize, c.size) << c.machine;
        EXPECT_EQ(data.hWnd, tray.Handle());
        // uID 1 is the id that the callback tests pass as wParam.
        EXPECT_EQ(data.uID, 1u);
        EXPECT_EQ(data.uFlags, 7u);
        EXPECT_EQ(data.uCallbackMessage, 0x401u);
        EXPECT_STREQ(data.szTip, "Wendaro");
        const auto adds = m.JournalEntries("Shell_NotifyIcon");
        ASSERT_EQ(adds.size(), 1u);
        EXPECT_EQ(adds[0].Get("message"), "NIM_ADD");
        EXPECT_EQ(adds[0].Get("size"), std::to_string(c.size));
        EXPECT_EQ(adds[0].Get("result"), "0") << "the shell took the record";
    }
    // A shell without version information: the first form.
    TestMachine m("xp");
    // An empty version string for the shell library makes the tray fall back to the smallest
    // record, 88.
    winsys::SetFileVersionNumber("C:\\WINDOWS\\system32\\SHELL32.DLL", "");
    tray::frmSysTray tray;
    EXPECT_EQ(tray.NotifyIconData().cbSize, 88u);
}

TEST(TrayIcon, TrayIconActiveWhileRunningAndTheSameRecordDeletesTheIcon) {
    TestMachine m("2000");
    // The setting is first set to "0", so the "1" seen inside the block is written by the tray's
    // construction.
    SaveSetting("Options", "TrayIconActive", "0");
    {
        tray::frmSysTray tray;
        EXPECT_EQ(Setting("Options", "TrayIconActive"), "1");
        ASSERT_EQ(winsys::ListNotifyIcons().size(), 1u);
        EXPECT_EQ(winsys::ListNotifyIcons()[0].window, tray.Handle());
        // The window's subclassing lasts exactly as long as the tray: it is installed when the
        // tray is built and removed when it is destroyed.
        EXPECT_TRUE(tray::modWinProc::IsSubclassed());
    }
    EXPECT_EQ(Setting("Options", "TrayIconActive"), "0");
    EXPECT_TRUE(winsys::ListNotifyIcons().empty());
    EXPECT_FALSE(tray::modWinProc::IsSubclassed());
    const auto calls = m.JournalEntries("Shell_NotifyIcon");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].Get("message"), "NIM_DELETE");
    // The delete call uses the same 488-byte record as the add on this shell 5 machine.
    EXPECT_EQ(calls[1].Get("size"), "488");
    EXPECT_EQ(calls[1].Get("result"), "0");
}

// Two copies each show an icon: the tray program runs until the last copy has unloaded.
TEST(TrayIcon, TrayIconActiveStaysWhileAnotherCopyRuns) {
    TestMachine m("xp");
    auto first = std::make_unique<tray::frmSysTray>();
    auto second = std::make_unique<tray::frmSysTray>();
    ASSERT_EQ(winsys::ListNotifyIcons().size(), 2u);
    // Only the destruction of the last window resets the setting; the first one leaves "1" and
    // removes just its own icon.
    first.reset();
    EXPECT_EQ(Setting("Options", "TrayIconActive"), "1");
    EXPECT_EQ(winsys::ListNotifyIcons().size(), 1u);
    second.reset();
    EXPECT_EQ(Setting("Options", "TrayIconActive"), "0");
    EXPECT_TRUE(winsys::ListNotifyIcons().empty());
}

TEST(TrayIcon, OnlyADoubleClickAndTheRightButtonsReleaseAct) {
    struct Case {
        winsys::UINT mouse;
        bool quickApply;
        bool menu;
    };
    const Case cases[] = {
        {winsys::WM_LBUTTONDBLCLK, true, false},  {winsys::WM_RBUTTONUP, false, true},
        {winsys::WM_LBUTTONDOWN, false, false},   {winsys::WM_LBUTTONUP, false, false},
        {winsys::WM_RBUTTONDOWN, false, false},   {winsys::WM_MOUSEMOVE, false, false},
        {winsys::WM_RBUTTONDBLCLK, false, false},
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        InstallMainProgram(m);
        // Another window takes the foreground first, so the test can see whether the tray window
        // comes to the front.
        const winsys::HWND other = winsys::PlaceWindow({"Notepad", "Untitled", true, false, 1});
        ScriptedDialogRunner dialogs;
        // Lets frmQuickApply open without a scripted answer; the runner still records that it was
        // shown.
        dialogs.AllowUnexpected = true;
        tray::frmSysTray tray;
        ASSERT_EQ(winsys::GetForegroundWindow(), other);

        // The callback as the shell sends it, through the window's procedures.
        (void)winsys::SendMessageA(tray.Handle(), tray::kTrayCallbackMessage, 1,
                                   static_cast<winsys::LPARAM>(c.mouse));
        EXPECT_EQ(dialogs.Shown(), c.quickApply ? std::vector<std::string>{"frmQuickApply"}
                                                : std::vector<std::string>{})
            << std::hex << c.mouse;
        EXPECT_EQ(tray.ConfigureMenu()->isVisible(), c.menu) << std::hex << c.mouse;
        EXPECT_EQ(winsys::GetForegroundWindow() == tray.Handle(), c.menu)
            << "the tray window comes to the front before its menu";
        // Closes a menu popped up by a right-button release before this tray goes out of scope.
        tray.ConfigureMenu()->hide();
    }
}

TEST(TrayIcon, WindowProcPassesOtherMessagesAndOtherWindowsOn) {
    TestMachine m("xp");
    ScriptedDialogRunner dialogs;
    dialogs.AllowUnexpected = true;
    tray::frmSysTray tray;
    // Another window's callback number is no icon callback.
    const winsys::HWND other = winsys::CreateProgramWindow({"C", "other", false, false, 1});
    // The callback number arriving for another window returns 0 and opens no dialog.
    EXPECT_EQ(tray::modWinProc::WindowProc(other, tray::kTrayCallbackMessage, 1,
                                           winsys::WM_LBUTTONDBLCLK),
              0);
    EXPECT_TRUE(dialogs.Shown().empty());
    // A message that is no callback reaches the window's own procedure.
    EXPECT_EQ(tray::modWinProc::WindowProc(tray.Handle(), winsys::WM_QUERYENDSESSION, 0, 0),
              winsys::TRUE);
    EXPECT_EQ(tray::modWinProc::WindowProc(tray.Handle(), tray::kTrayCallbackMessage, 1,
                                           winsys::WM_LBUTTONDBLCLK),
              0);
    EXPECT_EQ(dialogs.Shown(), std::vector<std::string>{"frmQuickApply"});
}

// --- The end of the session ---------------------------------------------------------------

TEST(TraySessionEnd, TheOfferAsksOnlyWithAutoShutdownAndRefusesOnlyWhenTheMainProgramStarted) {
    struct Case {
        const char* autoShutdown;
        int answer;   // 0: no question expected
        long taskId;  // what the start gives
        bool refused;
    };
    // "yes" is not "1" and counts as off, and nullptr leaves the setting unwritten. Only "1" with
    // Yes and a start that gives a nonzero task id refuses the log-off.
    const Case cases[] = {
        {"1", platform::vbYes, 4242, true},
        {"1", platform::vbNo, 4242, false},
        {"1", platform::vbYes, 0, false},  // the start failed: nothing to keep the session for
        {"0", 0, 4242, false},
        {"yes", 0, 4242, false},
        {nullptr, 0, 4242, false},
    };
    for (const auto& c : cases) {
        const std::string label = c.autoShutdown != nullptr ? c.autoShutdown : "<none>";
        TestMachine m("xp");
        InstallMainProgram(m);
        if (c.autoShutdown != nullptr) {
            SaveSetting("Options", "AutoShutdown", c.autoShutdown);
        }
        RecordingStarter starter;
        starter.taskId = c.taskId;
        ScriptedMessageBox boxes;
        if (c.answer != 0) {
            boxes.Answer(c.answer);
        }
        tray::frmSysTray tray;

        // The call delivers the end-session query to the tray before it returns, so the box and
        // the start can be checked right after it.
        const winsys::BOOL ended = winsys::ExitWindowsEx(winsys::EWX_LOGOFF, 0);
        EXPECT_EQ(ended == winsys::FALSE, c.refused) << label;
        if (c.refused) {
            // The journal records the same number, 1223, as the call's result.
            EXPECT_EQ(winsys::GetLastError(), static_cast<winsys::DWORD>(winsys::ERROR_CANCELLED));
        }
        if (c.answer != 0) {
            ASSERT_EQ(boxes.ShownBoxes().size(), 1u) << label;
            EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
                      "Wendaro has been set to run at Shut Down/Log Off.\r\n\r\n"
                      "Would you like to run Wendaro now?");
            EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
            EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbYesNo + platform::vbQuestion);
        } else {
            EXPECT_TRUE(boxes.ShownBoxes().empty()) << label;
        }
        // A start is expected only after Yes. In the case where the start fails, it is still
        // attempted, and the session still ends.
        const bool started = c.answer == platform::vbYes;
        ASSERT_EQ(starter.Calls().size(), started ? 1u : 0u) << label;
        if (started) {
            EXPECT_EQ(starter.Calls()[0].commandLine, kInstalledMainStarted);
            EXPECT_EQ(starter.Calls()[0].windowStyle, tray::vbNormalFocus);
        }
        // A session that ends unloads the tray program; a refused one keeps it running.
        EXPECT_EQ(tray.IsUnloaded(), !c.refused) << label;
        EXPECT_EQ(Setting("Options", "TrayIconActive"), c.refused ? "1" : "0") << label;
        EXPECT_EQ(winsys::ListNotifyIcons().empty(), !c.refused) << label;
        const auto exits = m.JournalEntries("ExitWindowsEx");
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits[0].Get("result"), c.refused ? "1223" : "0") << label;
    }
}

TEST(TraySessionEnd, ARestartIsOfferedTooAndAForcedOneIsNot) {
    TestMachine m("98");
    InstallMainProgram(m);
    SaveSetting("Options", "AutoShutdown", "1");
    RecordingStarter starter;
    ScriptedMessageBox boxes;
    boxes.Answer(platform::vbYes);
    tray::frmSysTray tray;
    // A forced reboot skips the offer: no box is shown, and the call succeeds.
    EXPECT_TRUE(winsys::ExitWindowsEx(winsys::EWX_REBOOT | winsys::EWX_FORCE, 0));
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // A plain reboot gets the same offer as a log-off. Yes starts the main program and refuses the
    // reboot.
    EXPECT_FALSE(winsys::ExitWindowsEx(winsys::EWX_REBOOT, 0));
    EXPECT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(starter.Calls().size(), 1u);
    // The tray is still loaded after both calls.
    EXPECT_FALSE(tray.IsUnloaded());
}
