// The command surface: every menu item, toolbar button and shortcut reaching its command,
// the section switches keeping menu, toolbar and tabs in step, the tab strip's frames,
// What's This mode, the About box, and the report's print and export front ends.

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/clsWdoConfig.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "winsys/Journal.h"

namespace {

namespace fs = std::filesystem;
using app_testing::MainWindowHarness;

// Returns the journal entries of the fixture's machine that carry the given event name. The tests
// here read WinHelp and PrintJob entries through it. Each test gets a fresh machine, so each count
// starts from that test alone.
std::vector<winsys::JournalEntry> Events(testing_support::TestMachine& machine,
                                         const std::string& event) {
    return app_testing::JournalEvents(machine.Get(), event);
}

// Each test gets its own harness, so it gets its own machine and window. SetUp starts the window
// before the test body runs, and a failed Form_Load stops the test there.
class MenuCommandsTest : public ::testing::Test {
protected:
    explicit MenuCommandsTest(const char* templateName = "xp") : harness(templateName) {}
    void SetUp() override {
        ASSERT_TRUE(harness.Start());
        // With unexpected dialogs allowed, commands that open a dialog don't fail the test. Tests
        // that script a dialog turn this off first, so a stray dialog is caught.
        harness.Dialogs().AllowUnexpected = true;  // dialogs the commands open are cancelled
    }
    app::frmMain& Window() { return harness.Window(); }
    MainWindowHarness harness;
};

// One row per control: the object name TriggerAction looks up, and the Debug log line that proves
// the command's procedure ran. Controls that share a command share a log line, as mnuFile(0) and
// tlbOpen both expect OpenFile.
struct CommandCase {
    const char* control;  // menu item or toolbar button
    const char* logLine;  // the line the command's procedure logs first
};

class CommandReachTest : public MenuCommandsTest,
                         public ::testing::WithParamInterface<CommandCase> {};

// The Debug log is counted for an exact line match, not a substring. A No is queued because print
// and apply ask a question before acting.
TEST_P(CommandReachTest, ItemReachesItsCommand) {
    harness.Boxes().Answer(platform::vbNo);  // print, apply: answer No to the question
    // ASSERT, so a control that TriggerAction cannot fire ends the case before the log check.
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QString::fromLatin1(GetParam().control)));
    EXPECT_NE(std::ranges::count(testing_support::LogTexts(harness.Machine(), "Debug"),
                                 std::string(GetParam().logLine)),
              0)
        << GetParam().logLine;
}

INSTANTIATE_TEST_SUITE_P(
    Menus, CommandReachTest,
    ::testing::Values(CommandCase{"mnuFile(0)", "frmMain - OpenFile"},
                      CommandCase{"mnuFile(1)", "frmMain - SaveFile"},
                      CommandCase{"mnuFile(2)", "frmMain - SaveFileAs"},
                      CommandCase{"mnuFile(4)", "frmMain - ExportSettings"},
                      CommandCase{"mnuFile(6)", "frmMain - PrintSetup"},
                      CommandCase{"mnuFile(7)", "frmMain - PrintConfiguration"},
                      CommandCase{"mnuFile(9)", "frmMain - ApplyCurrentConfiguration"},
                      CommandCase{"mnuFile(11)", "frmMain - ExitApplication"},
                      CommandCase{"mnuView(0)", "frmMain - RefreshDisplay"},
                      CommandCase{"mnuView(2)", "frmMain - EnableGeneralTab"},
                      CommandCase{"mnuView(3)", "frmMain - EnableIETab"},
                      CommandCase{"mnuView(4)", "frmMain - EnableNetscapeTab"},
                      CommandCase{"mnuView(5)", "frmMain - EnableOperaTab"},
                      CommandCase{"mnuView(7)", "frmMain - SelectLanguage"},
                      CommandCase{"mnuView(8)", "frmMain - DisplayOptions"},
                      CommandCase{"mnuAddInTools(1)", "frmMain - DisplayAddInManager"},
                      CommandCase{"mnuHelp(0)", "frmMain - DisplayHelpContents"},
                      CommandCase{"mnuHelp(1)", "frmMain - mnuHelp_Click[1]"},
                      CommandCase{"mnuHelp(7)", "frmMain - DisplayAboutDialog"},
                      CommandCase{"tlbOpen", "frmMain - OpenFile"},
                      CommandCase{"tlbSave", "frmMain - SaveFile"},
                      CommandCase{"tlbApply", "frmMain - ApplyCurrentConfiguration"},
                      CommandCase{"tlbEnableGeneral",
                                  "frmMain - tbarTools_ButtonClick[tlbEnableGeneral]"},
                      CommandCase{"tlbWhatsThis", "frmMain - tbarTools_ButtonClick[tlbWhatsThis]"}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so the
        // parentheses are stripped. "mnuFile(11)" becomes "mnuFile11", which stays distinct from
        // "mnuFile1". Every control in the table is listed once, so the names are unique.
        std::string name = info.param.control;
        name.erase(
            std::remove_if(name.begin(), name.end(), [](char c) { return c == '(' || c == ')'; }),
            name.end());
        return name;
    });

// name is only the gtest suffix for the case. keys is sent as one whole sequence to whichever
// widget the test targets.
struct ShortcutCase {
    const char* name;
    QKeySequence keys;
    const char* logLine;
};

class ShortcutTest : public MenuCommandsTest, public ::testing::WithParamInterface<ShortcutCase> {};

// The window is shown, activated and awaited before the keys are sent. Qt delivers window
// shortcuts only while their window is active, so keys sent earlier could reach no command.
TEST_P(ShortcutTest, ShortcutReachesItsCommand) {
    harness.Boxes().Answer(platform::vbNo);
    Window().show();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QTest::keySequence(&Window(), GetParam().keys);
    EXPECT_NE(std::ranges::count(testing_support::LogTexts(harness.Machine(), "Debug"),
                                 std::string(GetParam().logLine)),
              0)
        << GetParam().logLine;
}

// Both ShortcutTest tests run over these five cases: once sent to the window, once to a focused
// text box.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutTest,
    ::testing::Values(
        ShortcutCase{"CtrlO", QKeySequence(QStringLiteral("Ctrl+O")), "frmMain - OpenFile"},
        ShortcutCase{"CtrlS", QKeySequence(QStringLiteral("Ctrl+S")), "frmMain - SaveFile"},
        ShortcutCase{"CtrlP", QKeySequence(QStringLiteral("Ctrl+P")),
                     "frmMain - PrintConfiguration"},
        ShortcutCase{"CtrlA", QKeySequence(QStringLiteral("Ctrl+A")),
                     "frmMain - ApplyCurrentConfiguration"},
        ShortcutCase{"F5", QKeySequence(QStringLiteral("F5")), "frmMain - RefreshDisplay"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same keys pressed in a text box of the General tab: the box must not keep any of them
// (a line edit claims Ctrl+A for select all).
TEST_P(ShortcutTest, ShortcutInATextBoxReachesItsCommand) {
    harness.Boxes().Answer(platform::vbNo);
    app_testing::ShowActive(Window());
    QLineEdit* field = Window().txtField(11);
    field->setFocus();
    // Without this focus check the keys could land on the window, and the case would say nothing
    // about the text box.
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keySequence(field, GetParam().keys);
    EXPECT_NE(std::ranges::count(testing_support::LogTexts(harness.Machine(), "Debug"),
                                 std::string(GetParam().logLine)),
              0)
        << GetParam().logLine;
}

// Ctrl+A in a box just edited applies the edit (the question is asked) instead of selecting
// the box's text, while the box keeps its own keys: copy, typing, and Ctrl+A once the item
// is disabled.
TEST_F(MenuCommandsTest, CtrlAInAnEditedTextBoxAppliesAndTheBoxKeepsItsOwnKeys) {
    app_testing::ShowActive(Window());
    // Typing into field 11 marks the configuration edited. That turns Ctrl+A from the
    // nothing-edited message into the apply question.
    ASSERT_TRUE(gui_testing::Type(&Window(), QStringLiteral("txtField(11)"), "front desk"));
    QLineEdit* field = Window().txtField(11);
    ASSERT_EQ(QApplication::focusWidget(), field);
    // The No is queued after typing, so the apply question is what consumes it.
    harness.Boxes().Answer(platform::vbNo);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Exactly one prompt, message 9 in the current language, where an unedited window shows
    // message 8 instead.
    EXPECT_EQ(harness.Prompts(),
              (std::vector<std::string>{platform::modLocalization::GetMessageText(9)}));
    // No selection shows the line edit did not also run its own select all.
    EXPECT_FALSE(field->hasSelectedText());

    // Selects "front", the first five characters of "front desk", so Ctrl+C must stay with the box
    // and put that text on the clipboard.
    field->setSelection(0, 5);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("front"));
    // End then "s" proves plain typing still edits the box: "front desk" becomes "front desks".
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, "s");
    EXPECT_EQ(field->text(), QStringLiteral("front desks"));

    // While the item is disabled its key is the box's again: select all.
    Window().mnuFile(9)->setEnabled(false);
    // With the apply item disabled, Ctrl+A falls back to the line edit's select all. The prompt
    // count staying at 1 shows no second apply ran.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), QStringLiteral("front desks"));
    EXPECT_EQ(harness.Prompts().size(), 1u);
}

// Alt and a letter that a menu title and a label's access key share opens the menu, every
// time: the label's box is never entered with its text selected for the next key to replace.
TEST_F(MenuCommandsTest, AnAltKeyOfAMenuAndALabelOpensTheMenu) {
    Window().show();
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    // tab is the SSTab page made current, so that the row's label is on show while its key is
    // pressed.
    struct Case {
        int tab;
        Qt::Key key;
        const char* menu;
        const char* label;  // the label that shares the key
    };
    // Each row pairs a menu title with a label whose & marks the same letter. The label's buddy is
    // the box that would take focus if the label won the key.
    const Case cases[] = {{0, Qt::Key_H, "mnuMain(3)", "&Host:"},
                          {0, Qt::Key_V, "mnuMain(1)", "DNS Ser&vers:"},
                          {2, Qt::Key_F, "mnuMain(0)", "&FTP:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        Window().SSTab()->setCurrentIndex(c.tab);
        QLabel* label = nullptr;
        // Labels are matched by exact text, & included. If two labels matched, the last one found
        // would be used.
        for (QLabel* candidate : Window().findChildren<QLabel*>()) {
            if (candidate->text() == QLatin1String(c.label))
                label = candidate;
        }
        ASSERT_NE(label, nullptr);
        ASSERT_NE(label->buddy(), nullptr);
        auto* menu = Window().findChild<QMenu*>(QLatin1String(c.menu));
        ASSERT_NE(menu, nullptr);
        // Three presses, with the menu hidden after each, and every press must open the menu again
        // and leave the buddy unfocused. A single press would not show that repeated presses
        // behave alike.
        for (int press = 0; press < 3; ++press) {
            QTest::keyClick(&Window(), c.key, Qt::AltModifier);
            EXPECT_TRUE(menu->isVisible()) << "press " << press;
            EXPECT_FALSE(label->buddy()->hasFocus()) << "press " << press;
            menu->hide();
        }
    }
}

// Right after Start nothing has been edited, so apply shows a single message rather than the apply
// question.
TEST_F(MenuCommandsTest, ApplyWithNothingEditedShowsMessage8) {
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(9)")));
    ASSERT_EQ(harness.Prompts().size(), 1u);
    EXPECT_EQ(harness.Prompts()[0], "No configuration changes have been made.");
}

// The three controls of each section: the View item's check mark, the toolbar button and
// the tab; both paths keep them in step with the document's flag and select the first
// enabled tab.
struct SectionCase {
    // viewItem is the mnuView index, button the toolbar object name, and tab the SSTab page; the
    // rows pair items 2 to 5 with tabs 0 to 3.
    int viewItem;
    const char* button;
    int tab;
};

class SectionSwitchTest : public MenuCommandsTest,
                          public ::testing::WithParamInterface<SectionCase> {};

TEST_P(SectionSwitchTest, MenuAndToolbarKeepTheSectionInStep) {
    const SectionCase& section = GetParam();
    const QString item = QStringLiteral("mnuView(%1)").arg(section.viewItem);
    const QString button = QString::fromLatin1(section.button);
    // Reads the document's own apply flag for the row's tab. Tab 3, and any index past 2, falls to
    // ApplyOpera.
    auto flag = [&] {
        app::clsWdoConfig& document = *Window().mobjConfig;
        switch (section.tab) {
            case 0:
                return document.ApplyGeneral();
            case 1:
                return document.ApplyIE();
            case 2:
                return document.ApplyNN();
            default:
                return document.ApplyOpera();
        }
    };
    // All four places must agree with on. Whatever happened to the section's own tab, the current
    // tab must always be an enabled one.
    auto expectState = [&](bool on) {
        EXPECT_EQ(Window().mnuView(section.viewItem)->isChecked(), on);
        EXPECT_EQ(Window().ToolButton(button)->isChecked(), on);
        EXPECT_EQ(Window().SSTab()->isTabEnabled(section.tab), on);
        EXPECT_EQ(flag(), on);
        EXPECT_TRUE(Window().SSTab()->isTabEnabled(Window().SSTab()->currentIndex()));
    };
    // The section's tab is made current first, so turning the section off has to move the
    // selection away from it.
    Window().SSTab()->setCurrentIndex(section.tab);
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), item));
    expectState(false);
    EXPECT_NE(Window().SSTab()->currentIndex(), section.tab);
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), item));
    expectState(true);
    // Checking it again also jumps to the first enabled tab.
    EXPECT_EQ(Window().SSTab()->currentIndex(), 0);

    // The toolbar button drives the same state. The menu path left the section on, so this first
    // press turns it off.
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), button));
    expectState(false);
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), button));
    expectState(true);
    // A section switch is no change to save or apply.
    EXPECT_FALSE(app_testing::IsShown(Window().StatusPanel(3)));

    // Refresh shows the running system with every section on, in all three places.
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), item));
    expectState(false);
    // The section was turned off first, so Refresh (mnuView(0)) has something to turn back on in
    // the menu, the button and the tab.
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuView(0)")));
    expectState(true);
}

INSTANTIATE_TEST_SUITE_P(Sections, SectionSwitchTest,
                         ::testing::Values(SectionCase{2, "tlbEnableGeneral", 0},
                                           SectionCase{3, "tlbEnableIE", 1},
                                           SectionCase{4, "tlbEnableNetscape", 2},
                                           SectionCase{5, "tlbEnableOpera", 3}),
                         [](const auto& info) { return std::string(info.param.button); });

// A profile with every section off shows them off; Refresh turns the menu's check marks on
// again together with the buttons and the tabs.
TEST_F(MenuCommandsTest, RefreshAfterAProfileWithSectionsOffShowsThemOnInStep) {
    // MakeProfile saves the running machine's profile at this new path, then sets all four Enabled
    // Sections keys to 0.
    const std::string path = harness.HostFile("sections-off.wdo");
    app_testing::MakeProfile(path, {{"Enabled Sections", "General", "0"},
                                    {"Enabled Sections", "Internet Explorer", "0"},
                                    {"Enabled Sections", "Netscape Navigator", "0"},
                                    {"Enabled Sections", "Opera", "0"}});
    // Opening the file loads its section flags, so every section starts off before Refresh.
    ASSERT_TRUE(Window().OpenConfigurationFile(path));
    const char* const buttons[] = {"tlbEnableGeneral", "tlbEnableIE", "tlbEnableNetscape",
                                   "tlbEnableOpera"};
    auto expectSections = [&](bool on) {
        // mnuView items 2 to 5 map in order to sections 0 to 3, the same order as the buttons
        // array and the tab indices.
        for (int section = 0; section < 4; ++section) {
            SCOPED_TRACE(buttons[section]);
            EXPECT_EQ(Window().mnuView(2 + section)->isChecked(), on);
            EXPECT_EQ(Window().ToolButton(QString::fromLatin1(buttons[section]))->isChecked(), on);
            EXPECT_EQ(Window().SSTab()->isTabEnabled(section), on);
        }
    };
    expectSections(false);
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuView(0)")));
    expectSections(true);
}

// Turning every section off disables tabs 0 to 3, leaving index 4 as the only enabled tab, so it
// must become current. Only frames 10 and 11, the frames of that tab, may stay enabled.
TEST_F(MenuCommandsTest, EverySectionOffSelectsTheAdvancedTab) {
    for (const char* button :
         {"tlbEnableGeneral", "tlbEnableIE", "tlbEnableNetscape", "tlbEnableOpera"})
        ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QString::fromLatin1(button)));
    EXPECT_EQ(Window().SSTab()->currentIndex(), 4);
    // All fifteen frames are checked, so a frame of another tab left enabled is caught.
    for (int index = 0; index <= 14; ++index)
        EXPECT_EQ(Window().fraFrame(index)->isEnabled(), index == 10 || index == 11) << index;
}

TEST_F(MenuCommandsTest, ShownTabEnablesOnlyItsFrames) {
    // frames[t] lists the fraFrame indices on tab t. Tab 3 owns 12 to 14 and tab 4 owns 10 and 11,
    // so frame numbers do not follow tab order.
    const std::vector<std::vector<int>> frames = {
        {0, 1}, {2, 3, 4, 5}, {6, 7, 8, 9}, {12, 13, 14}, {10, 11}};
    // Going from the last tab down to the first makes each step after the first a real change of
    // tab. Frames the previous tab enabled must therefore be disabled again.
    for (int tab = 4; tab >= 0; --tab) {
        Window().SSTab()->setCurrentIndex(tab);
        for (int index = 0; index <= 14; ++index) {
            // A count above zero means the frame is in this tab's list.
            const bool own = std::count(frames[tab].begin(), frames[tab].end(), index) > 0;
            EXPECT_EQ(Window().fraFrame(index)->isEnabled(), own) << tab << " " << index;
        }
    }
}

// What's This: the next click on a control opens its help topic through the machine's
// help call, and the mode ends.
TEST_F(MenuCommandsTest, WhatsThisOpensTheTopicOfTheClickedControl) {
    // The window must be exposed for the mouse click on the frame to be delivered.
    Window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    QGroupBox* frame = Window().fraFrame(0);
    // A known What's This text is set on the frame, so the help call's topic can be matched
    // against it.
    frame->setWhatsThis(QStringLiteral("1234"));
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("tlbWhatsThis")));
    EXPECT_TRUE(Window().InWhatsThisMode());
    QTest::mouseClick(frame, Qt::LeftButton);
    EXPECT_FALSE(Window().InWhatsThisMode());
    // Exactly one WinHelp entry, carrying the frame's topic and command "1", shows the click
    // became a single help call.
    const auto help = Events(harness.Machine(), "WinHelp");
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].Get("topic"), "1234");
    EXPECT_EQ(help[0].Get("command"), "1");

    // Escape ends the mode without a topic.
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuHelp(1)")));
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_FALSE(Window().InWhatsThisMode());
    // mnuHelp(1) re-entered the mode. The WinHelp count staying at 1 shows Escape opened no topic.
    EXPECT_EQ(Events(harness.Machine(), "WinHelp").size(), 1u);
}

TEST_F(MenuCommandsTest, HelpContentsAndAboutBox) {
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuHelp(0)")));
    const auto help = Events(harness.Machine(), "WinHelp");
    ASSERT_EQ(help.size(), 1u);
    // Help Contents makes one WinHelp call with command "11", not the "1" of a What's This click.
    EXPECT_EQ(help[0].Get("command"), "11");
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuHelp(7)")));
    // Shown lists the dialogs opened, by form name; the About box must be the only one.
    EXPECT_EQ(harness.Dialogs().Shown(), std::vector<std::string>{"frmAbout"});
}

TEST_F(MenuCommandsTest, PrintAnsweredYesMakesThePdfAndNoPrintsNothing) {
    // Only one No is queued, so only the first print is declined and leaves no PrintJob entry. The
    // second print finds no queued answer and goes on to a job.
    harness.Boxes().Answer(platform::vbNo);
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(7)")));
    EXPECT_TRUE(Events(harness.Machine(), "PrintJob").empty());
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(7)")));
    const auto jobs = Events(harness.Machine(), "PrintJob");
    ASSERT_EQ(jobs.size(), 1u);
    // The job's file, a machine path, is mapped to the host. It must begin with the %PDF- header.
    EXPECT_EQ(
        testing_support::ReadFile(harness.Machine().HostPath(jobs[0].Get("file"))).substr(0, 5),
        "%PDF-");
    // Both prints asked the same question, one prompt each.
    EXPECT_EQ(harness.Prompts(), (std::vector<std::string>{"Print current configuration?",
                                                           "Print current configuration?"}));
}

TEST_F(MenuCommandsTest, PrintSetupChoosesThePrinterOfTheNextPrintout) {
    // Unexpected dialogs now fail, so the dialog that opens must be the scripted one.
    harness.Dialogs().AllowUnexpected = false;
    std::string chosen;
    harness.Dialogs().Expect([&chosen](QDialog& dialog) {
        auto* printers = gui_testing::Find<QComboBox>(&dialog, QStringLiteral("cboPrinter"));
        ASSERT_GE(printers->count(), 2);
        // Picks whichever of the first two printers is not current, so the choice is always a
        // change; this needs at least two printers.
        const int other = printers->currentIndex() == 0 ? 1 : 0;
        printers->setCurrentIndex(other);
        chosen = printers->currentText().toStdString();
        gui_testing::Click(&dialog, QStringLiteral("cmdOK"));
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(6)")));
    Window().PrintReport();
    const auto jobs = Events(harness.Machine(), "PrintJob");
    ASSERT_EQ(jobs.size(), 1u);
    // The next printout's job must name the printer chosen in setup, showing the choice outlived
    // the dialog.
    EXPECT_EQ(jobs[0].Get("printer"), chosen);
}

TEST_F(MenuCommandsTest, FailedPrintShowsMessages17And18) {
    // The leading minus deletes the machine's Printers key, in .reg syntax, so the print attempt
    // that follows fails.
    ASSERT_TRUE(testing_support::ImportReg(
        R"([-HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Print\Printers]
)"));
    Window().PrintConfiguration();
    // Two prompts: the print question first, then the failure text checked here, shown with
    // vbInformation.
    ASSERT_EQ(harness.Prompts().size(), 2u);
    EXPECT_EQ(harness.Prompts()[1],
              "An error occurred while attempting to print.\r\n\r\nPlease check your printer and "
              "try again.");
    EXPECT_EQ(harness.Boxes().ShownBoxes()[1].buttons, platform::vbInformation);
}

TEST_F(MenuCommandsTest, ExportThroughTheDialogWritesTheReport) {
    harness.Dialogs().AllowUnexpected = false;
    // The target is C:\report.txt on the machine. The dialog works on real files, so it is handed
    // the host path.
    const QString host =
        QString::fromStdString(harness.Machine().HostPath("C:\\report.txt").string());
    std::string title;
    harness.Dialogs().Expect([&](QDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        // fileNameEdit is the name box of Qt's widget-based file dialog. Filling it and accepting
        // acts like choosing the file.
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(host);
        dialog.accept();
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&Window(), QStringLiteral("mnuFile(4)")));
    EXPECT_EQ(title, "Export");
    const std::string report =
        testing_support::ReadFile(harness.Machine().HostPath("C:\\report.txt"));
    // The report has CR LF line endings, and an unsaved configuration is named [Current
    // Configuration] after a dotted leader.
    EXPECT_NE(report.find("Configuration File..........[Current Configuration]\r\n"),
              std::string::npos);
}

}  // namespace
