/*
 * Drives the Quick Apply dialog on a TestMachine that has the main program installed and a
 * recent-files list set. The dialog lists each recent profile by its file name, without folder or
 * extension, and shows the full path as the combo box's tool tip. Each of the three buttons starts
 * the main program through RecordingStarter with /Load, the quoted path and that button's
 * switches, minimized, and then closes the dialog. An entry keeps the path it was listed with even
 * when the recent list changes under it. A vanished file, an empty list or a failed start ends in
 * a message box that ScriptedMessageBox records. Tests either build frmQuickApply directly, or
 * open it from the tray menu through ScriptedDialogRunner, whose step runs while the dialog is
 * shown.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "tests/tray/TrayTestSupport.h"
#include "tray/frmQuickApply.h"
#include "tray/frmSysTray.h"

using gui_testing::Click;
using gui_testing::Find;
using gui_testing::ScriptedDialogRunner;
using testing_support::ScriptedMessageBox;
using testing_support::TestMachine;
using namespace tray_testing;

namespace {

// Item texts in combo order, so each comparison checks both the names and their order.
QStringList Entries(tray::frmQuickApply& dialog) {
    auto* list = Find<QComboBox>(&dialog, "cboProfiles");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries << list->itemText(i);
    }
    return entries;
}

// Opens Quick Apply from the tray menu and lets `step` drive it.
void RunFromTray(tray::frmSysTray& tray, ScriptedDialogRunner::Step step) {
    ScriptedDialogRunner dialogs;
    dialogs.Expect(std::move(step));
    tray.PopupConfigureMenu();
    ASSERT_TRUE(gui_testing::TriggerAction(tray.ConfigureMenu(), "mnuQuickApply"));
    // Passes only if exactly this one dialog came up from the menu action, the one the step drove.
    EXPECT_EQ(dialogs.Shown(), std::vector<std::string>{"frmQuickApply"});
}

}  // namespace

TEST(QuickApply, ListsTheRecentProfilesByNameWithThePathAsToolTip) {
    TestMachine m("xp");
    InstallMainProgram(m);
    SetRecentFiles(m, {"C:\\Profiles\\Office.wdo", "C:\\Profiles\\Home.wdo"});
    tray::frmQuickApply dialog;
    EXPECT_EQ(dialog.windowTitle(), "Quick Apply");
    // Folder and .wdo are dropped from each name, the recent order is kept, and the first entry is
    // selected.
    EXPECT_EQ(Entries(dialog), (QStringList{"Office", "Home"}));
    auto* list = Find<QComboBox>(&dialog, "cboProfiles");
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->toolTip(), "C:\\Profiles\\Office.wdo");
    list->setCurrentIndex(1);
    // The tool tip follows the current entry rather than staying on the first one.
    EXPECT_EQ(list->toolTip(), "C:\\Profiles\\Home.wdo");

    EXPECT_EQ(Find<QLabel>(&dialog, "lblLabel(0)")->text(),
              "&Select a configuration file to apply:");
    EXPECT_EQ(Find<QPushButton>(&dialog, "cmdButton(2)")->text(), "Apply");
    // cmdButton(2) is plain Apply and the default; cmdButton(0) and cmdButton(1) add a restart or
    // a shutdown.
    EXPECT_TRUE(Find<QPushButton>(&dialog, "cmdButton(2)")->isDefault());
    EXPECT_EQ(Find<QPushButton>(&dialog, "cmdButton(0)")->text(), "Apply and &Restart");
    EXPECT_EQ(Find<QPushButton>(&dialog, "cmdButton(1)")->text(), "Apply and Shut &Down");
    EXPECT_NE(Find<QWidget>(&dialog, "picContainer"), nullptr);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool)) << "no taskbar button";
}

// The profiles' names are the user's: a long one leaves the dialog as wide as before.
TEST(QuickApply, ALongProfileNameDoesNotWidenTheDialog) {
    TestMachine m("xp");
    InstallMainProgram(m);
    std::pair<int, int> widths[2];
    const std::string names[2] = {"Office", std::string(200, 'W')};
    for (int i = 0; i < 2; ++i) {
        SetRecentFiles(m, {"C:\\Profiles\\" + names[i] + ".wdo"});
        tray::frmQuickApply dialog;
        ASSERT_EQ(Entries(dialog), QStringList{QString::fromStdString(names[i])});
        // Both the preferred and the minimum width are taken, so neither may grow for the
        // 200-character name.
        widths[i] = {dialog.sizeHint().width(), dialog.minimumSizeHint().width()};
    }
    EXPECT_EQ(widths[1], widths[0]);
}

TEST(QuickApply, EachButtonStartsTheMainProgramMinimizedWithItsSwitches) {
    struct Case {
        const char* button;
        const char* ending;
    };
    // Each button's switches follow the quoted path of the first entry, which is the one selected
    // when the dialog opens.
    const Case cases[] = {{"cmdButton(2)", " /Apply /Hidden"},
                          {"cmdButton(0)", " /Apply /Hidden /Reboot"},
                          {"cmdButton(1)", " /Apply /Hidden /Shutdown"}};
    for (const auto& c : cases) {
        TestMachine m("xp");
        InstallMainProgram(m);
        SetRecentFiles(m, {"C:\\Profiles\\Office.wdo", "C:\\Profiles\\Home.wdo"});
        RecordingStarter starter;
        ScriptedMessageBox boxes;
        tray::frmSysTray tray;
        RunFromTray(tray, [&](QDialog& dialog) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(Click(&dialog, c.button));
            EXPECT_FALSE(dialog.isVisible()) << "the dialog closes after the start";
        });
        ASSERT_EQ(starter.Calls().size(), 1u) << c.button;
        EXPECT_EQ(
            starter.Calls()[0].commandLine,
            std::string(kInstalledMainStarted) + " /Load \"C:\\Profiles\\Office.wdo\"" + c.ending);
        // The window style is the same minimized-with-focus value whichever button started the
        // program.
        EXPECT_EQ(starter.Calls()[0].windowStyle, tray::vbMinimizedFocus);
        EXPECT_TRUE(boxes.ShownBoxes().empty());
    }
}

TEST(QuickApply, TheSameNameInTwoFoldersAppliesEachItsOwnPath) {
    TestMachine m("xp");
    InstallMainProgram(m);
    SetRecentFiles(m, {"C:\\Work\\site.wdo", "C:\\Home\\site.wdo"});
    RecordingStarter starter;
    tray::frmQuickApply dialog;
    // Two entries show the same name; only the index tells which path Apply takes, here the second
    // folder's.
    EXPECT_EQ(Entries(dialog), (QStringList{"site", "site"}));
    dialog.show();
    Find<QComboBox>(&dialog, "cboProfiles")->setCurrentIndex(1);
    ASSERT_TRUE(Click(&dialog, "cmdButton(2)"));
    ASSERT_EQ(starter.Calls().size(), 1u);
    EXPECT_EQ(starter.Calls()[0].commandLine,
              std::string(kInstalledMainStarted) + " /Load \"C:\\Home\\site.wdo\" /Apply /Hidden");
}

TEST(QuickApply, AnEntryAppliesThePathItWasListedWithAndAVanishedOneNothing) {
    TestMachine m("xp");
    InstallMainProgram(m);
    SetRecentFiles(m, {"C:\\Profiles\\Office.wdo", "C:\\Profiles\\Home.wdo"});
    RecordingStarter starter;
    ScriptedMessageBox boxes;
    {
        tray::frmQuickApply dialog;
        dialog.show();
        // The main program opens another profile while the dialog is open.
        SetRecentFiles(
            m, {"C:\\Profiles\\Hotel.wdo", "C:\\Profiles\\Office.wdo", "C:\\Profiles\\Home.wdo"});
        // The selection still resolves to Office, the path listed at index 0, not to Hotel, which
        // is now first in the stored list.
        EXPECT_EQ(dialog.GetSelectedFile(), "C:\\Profiles\\Office.wdo");
        ASSERT_TRUE(Click(&dialog, "cmdButton(0)"));
    }
    ASSERT_EQ(starter.Calls().size(), 1u);
    EXPECT_EQ(starter.Calls()[0].commandLine,
              std::string(kInstalledMainStarted) +
                  " /Load \"C:\\Profiles\\Office.wdo\" /Apply /Hidden /Reboot");

    {
        tray::frmQuickApply dialog;
        dialog.show();
        // This new dialog lists Hotel first and selects it; its host file is removed after the
        // listing, so the click finds it gone.
        std::filesystem::remove(m.HostPath("C:\\Profiles\\Hotel.wdo"));
        ASSERT_TRUE(Click(&dialog, "cmdButton(2)"));
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(starter.Calls().size(), 1u) << "a vanished profile starts nothing";
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "The file 'C:\\Profiles\\Hotel.wdo' could not be opened.");
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "WdoSysTray");
}

TEST(QuickApply, AnEmptyListOrAFailedStartShowsMessage71AndCloses) {
    struct Case {
        bool mainFound;
        std::vector<std::string> recent;
        long taskId;
        std::size_t starts;
    };
    // taskId is what RecordingStarter returns for a start; 0 marks the failed start, whose one
    // call is still recorded.
    const Case cases[] = {
        {true, {}, 4242, 0},                             // nothing to apply
        {false, {"C:\\Profiles\\Office.wdo"}, 4242, 0},  // no main program: the list stays empty
        {true, {"C:\\Profiles\\Office.wdo"}, 0, 1},      // the start failed
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        if (c.mainFound) {
            InstallMainProgram(m);
        }
        SetRecentFiles(m, c.recent);
        RecordingStarter starter;
        starter.taskId = c.taskId;
        ScriptedMessageBox boxes;
        tray::frmQuickApply dialog;
        dialog.show();
        // Without the main program nothing is listed, whatever the recent list holds.
        EXPECT_EQ(Entries(dialog).size(), c.mainFound ? static_cast<int>(c.recent.size()) : 0);
        // The tool tip must be empty whenever the recent list is.
        EXPECT_TRUE(Find<QComboBox>(&dialog, "cboProfiles")->toolTip().isEmpty() ||
                    !c.recent.empty());
        // Apply and Shut Down with nothing to apply, or with a failed start, still closes the
        // dialog and shows the single message.
        ASSERT_TRUE(Click(&dialog, "cmdButton(1)"));
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(starter.Calls().size(), c.starts);
        ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
        EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
                  "There was an error attempting to apply the selected profile.");
        EXPECT_EQ(boxes.ShownBoxes()[0].title, "WdoSysTray");
        EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation + platform::vbOKOnly);
    }
}

TEST(QuickApply, AShortFileNameEndsTheListingWithTheNamesSoFar) {
    TestMachine m("xp");
    InstallMainProgram(m);
    // The second name, ab, ends the listing: first stays listed, and third.wdo after it is not
    // listed.
    SetRecentFiles(m, {"C:\\P\\first.wdo", "C:\\P\\ab", "C:\\P\\third.wdo"}, false);
    tray::frmQuickApply dialog;
    EXPECT_EQ(Entries(dialog), QStringList{"first"});
}

TEST(QuickApply, ClosingTheWindowAppliesNothing) {
    TestMachine m("xp");
    InstallMainProgram(m);
    SetRecentFiles(m, {"C:\\Profiles\\Office.wdo"});
    RecordingStarter starter;
    tray::frmSysTray tray;
    // Rejecting the dialog, as closing its window does, must start nothing.
    RunFromTray(tray, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(starter.Calls().empty());
}
