// The add-ins in the main window: which are created and offered in the Add-Ins menu, the
// failures while creating and choosing them, the manager switching one on and off, and the
// document's load, save and apply reaching them.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QMenu>

#include "AddInTestSupport.h"
#include "MainWindowTestSupport.h"
#include "app/clsWdoConfig.h"
#include "tests/common/RegistrySupport.h"
#include "winsys/Ini.h"

namespace {

using namespace addin_testing;
using app_testing::MainWindowHarness;

// Captions of the visible items of the Add-Ins menu, the separator as "-".
QStringList MenuItems(app::frmMain& window) {
    QStringList items;
    // Hidden actions are left out, and the separator appears as "-", so the expected lists show
    // exactly where it falls.
    for (QAction* item : window.AddInsMenu()->actions())
        if (item->isVisible())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return items;
}

// Each failure prompt ends with this suffix after a blank line.
const std::string kCheck = "\r\n\r\nPlease check your Add-Ins.";

TEST(AddInWindowTest, WithoutAddInsOnlyTheManagerIsOffered) {
    MainWindowHarness harness;
    ASSERT_TRUE(harness.Start());
    // With nothing installed there is no separator, only the manager's item.
    EXPECT_EQ(MenuItems(harness.Window()), QStringList{QStringLiteral("&Add-In Manager...")});
    EXPECT_EQ(harness.Window().mcolAddIns.Count(), 0u);
}

TEST(AddInWindowTest, TheTakenAddInsAreOfferedInTheirOrderBeforeTheManager) {
    MainWindowHarness harness("xp");
    RegisterClass("TestAddIn.First", TestLibrary());
    RegisterClass("TestAddIn.Second", TestLibrary());
    // Against the "xp" machine, only First and Second qualify. Inactive has Active "0",
    // Elsewhere's OS list holds only "9x", and NoClass has no Class entry; Second's "2k,xp" list
    // includes xp.
    InstallAddIn("First", "TestAddIn.First", "*", "1");
    InstallAddIn("Inactive", "TestAddIn.First", "*", "0");
    InstallAddIn("Elsewhere", "TestAddIn.First", "9x", "1");
    InstallAddIn("NoClass", "", "*", "1");
    InstallAddIn("Second", "TestAddIn.Second", "2k,xp", "1");
    ASSERT_TRUE(harness.Start());
    // Each caption is the add-in's name with "..." appended, in install order, followed by the
    // separator and the manager.
    EXPECT_EQ(MenuItems(harness.Window()),
              (QStringList{"First...", "Second...", "-", "&Add-In Manager..."}));
    EXPECT_EQ(harness.Window().mcolAddIns.Count(), 2u);
    EXPECT_TRUE(harness.Prompts().empty());
}

// A "&" in an add-in's name is shown as it stands, not as the item's access key, and
// choosing the item reaches the add-in of that name; a failure names it as it stands.
TEST(AddInWindowTest, AnAmpersandInAnAddInsNameIsShownAsItStands) {
    MainWindowHarness harness("xp");
    RegisterClass("TestAddIn.First", TestLibrary());
    RegisterClass("TestAddIn.Mute", TestLibrary());
    // The Mute class is told to lack its Show member, so choosing it fails.
    SetTestBehaviour("TestAddIn.Mute", "Missing", "Show");
    InstallAddIn("R&D Tools", "TestAddIn.First", "*", "1");
    InstallAddIn("Time && Date", "TestAddIn.Mute", "*", "1");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    // Every "&" of a name is doubled so that it displays literally. "R&D" becomes "R&&D", and
    // "Time && Date" becomes "Time &&&& Date".
    EXPECT_EQ(MenuItems(window),
              (QStringList{"R&&D Tools...", "Time &&&& Date...", "-", "&Add-In Manager..."}));
    window.show();
    gui_testing::TriggerAction(&window, QStringLiteral("mnuAddIns(0)"));
    EXPECT_FALSE(testing_support::LogTexts(harness.Machine(), "Information",
                                           "TestAddIn TestAddIn.First Show()")
                     .empty());
    EXPECT_TRUE(harness.Prompts().empty());
    // The prompt names the add-in with its stored text plus "...", not with the doubled caption.
    // The absence of the "No add-in object" log shows that the item still found its add-in by
    // name.
    gui_testing::TriggerAction(&window, QStringLiteral("mnuAddIns(1)"));
    EXPECT_EQ(
        harness.Prompts(),
        std::vector<std::string>{
            "An error occurred while attempting to access an Add-In [Time && Date...]." + kCheck});
    EXPECT_TRUE(testing_support::LogTexts(harness.Machine(), "ERROR", "No add-in object").empty());
}

TEST(AddInWindowTest, AnAddInThatCannotBeMadeIsReportedAndSkipped) {
    MainWindowHarness harness("xp");
    testing_support::TempDir folder;
    const auto shared = folder.Path() / "Shared.so";
    std::filesystem::copy_file(TestLibrary(), shared);
    // The copy is made writable by others as well as the owner; the test expects this class to
    // fail at start-up.
    std::filesystem::permissions(
        shared, std::filesystem::perms::owner_all | std::filesystem::perms::others_write);
    RegisterClass("TestAddIn.Unsafe", shared.string());
    RegisterClass("TestAddIn.Second", TestLibrary());
    InstallAddIn("Broken", "TestAddIn.Unsafe", "XP", "1");
    // Nowhere.Class is never registered, so it has no class key.
    InstallAddIn("NoClassKey", "Nowhere.Class", "XP", "1");
    InstallAddIn("Second", "TestAddIn.Second", "XP", "1");
    ASSERT_TRUE(harness.Start());
    // Both failures are prompted in install order, and start-up continues past them.
    EXPECT_EQ(harness.Prompts(),
              (std::vector<std::string>{"Error initializing Add-Ins [TestAddIn.Unsafe]." + kCheck,
                                        "Error initializing Add-Ins [Nowhere.Class]." + kCheck}));
    EXPECT_EQ(MenuItems(harness.Window()), (QStringList{"Second...", "-", "&Add-In Manager..."}));
    // Failed add-ins take no menu slot, so Second becomes item 0.
    EXPECT_EQ(harness.Window().mnuAddIns(0)->text(), QStringLiteral("Second..."));
    EXPECT_FALSE(
        testing_support::LogTexts(harness.Machine(), "ERROR", "frmMain:InitializeAddIns").empty());
}

TEST(AddInWindowTest, ChoosingAnAddInShowsItAndReportsItsAnswers) {
    MainWindowHarness harness("xp");
    RegisterClass("TestAddIn.Editor", TestLibrary());
    InstallAddIn("Editor", "TestAddIn.Editor", "XP", "1");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    window.show();
    gui_testing::TriggerAction(&window, QStringLiteral("mnuAddIns(0)"));
    EXPECT_FALSE(testing_support::LogTexts(harness.Machine(), "Information",
                                           "TestAddIn TestAddIn.Editor Show()")
                     .empty());
    // By default the add-in reports no change, so the document stays clean.
    EXPECT_FALSE(window.HasUnsavedChanges());

    // The behaviour is set after start-up and before the next choice, and the test expects that
    // choice to report a change. A change alone does not ask for a restart.
    SetTestBehaviour("TestAddIn.Editor", "Changed", "True");
    gui_testing::TriggerAction(&window, QStringLiteral("mnuAddIns(0)"));
    EXPECT_TRUE(window.HasUnsavedChanges());
    EXPECT_FALSE(window.NeedsRestart());

    SetTestBehaviour("TestAddIn.Editor", "Restart", "True");
    gui_testing::TriggerAction(&window, QStringLiteral("mnuAddIns(0)"));
    EXPECT_TRUE(window.NeedsRestart());
    EXPECT_TRUE(harness.Prompts().empty());
}

// A member missing at the moment of choosing gives the access-error prompt, is logged by the click
// handler, and leaves the document unchanged.
TEST(AddInWindowTest, AMissingMemberWhenChosenIsMessageSeven) {
    MainWindowHarness harness("xp");
    RegisterClass("TestAddIn.Mute", TestLibrary());
    SetTestBehaviour("TestAddIn.Mute", "Missing", "Show");
    InstallAddIn("Mute", "TestAddIn.Mute", "XP", "1");
    ASSERT_TRUE(harness.Start());
    harness.Window().show();
    gui_testing::TriggerAction(&harness.Window(), QStringLiteral("mnuAddIns(0)"));
    EXPECT_EQ(harness.Prompts(),
              std::vector<std::string>{
                  "An error occurred while attempting to access an Add-In [Mute...]." + kCheck});
    EXPECT_FALSE(
        testing_support::LogTexts(harness.Machine(), "ERROR", "frmMain:mnuAddIns_Click").empty());
    EXPECT_FALSE(harness.Window().HasUnsavedChanges());
}

// The manager lists an add-in whose OS text differs in case, and switches it off and on.
TEST(AddInWindowTest, TheManagerSwitchesAnAddInOffAndOn) {
    MainWindowHarness harness("xp");
    RegisterClass("TestAddIn.Lower", TestLibrary());
    // The OS text "xp" is stored in lower case, unlike the "XP" used in the other tests, and the
    // add-in still loads.
    InstallAddIn("Lower", "TestAddIn.Lower", "xp", "1");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    window.show();
    ASSERT_EQ(window.mcolAddIns.Count(), 1u);
    // Flips the one listed add-in's check and presses button 0 of the manager, which the test
    // treats as OK.
    auto toggle = [](QDialog& manager) {
        auto* list = gui_testing::Find<QListWidget>(&manager, QStringLiteral("lstAddIns"));
        ASSERT_EQ(list->count(), 1);
        QListWidgetItem* item = list->item(0);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        gui_testing::Click(&manager, QStringLiteral("cmdButton(0)"));
    };
    // The handler is queued before the menu action so that it runs on the manager dialog that the
    // action opens.
    harness.Dialogs().Expect(toggle);
    gui_testing::TriggerAction(&window, QStringLiteral("mnuAddInTools(1)"));
    EXPECT_EQ(window.mcolAddIns.Count(), 0u);
    // Once the last add-in is switched off, the separator goes with it.
    EXPECT_EQ(MenuItems(window), QStringList{QStringLiteral("&Add-In Manager...")});

    harness.Dialogs().Expect(toggle);
    gui_testing::TriggerAction(&window, QStringLiteral("mnuAddInTools(1)"));
    EXPECT_EQ(window.mcolAddIns.Count(), 1u);
    EXPECT_EQ(MenuItems(window), (QStringList{"Lower...", "-", "&Add-In Manager..."}));

    // Cancel leaves the loaded add-ins as they were.
    const auto before = window.mcolAddIns.Item("Lower");
    // Button 1 is Cancel; the same loaded object must remain afterwards, not a re-created one.
    harness.Dialogs().Expect(
        [](QDialog& manager) { gui_testing::Click(&manager, QStringLiteral("cmdButton(1)")); });
    gui_testing::TriggerAction(&window, QStringLiteral("mnuAddInTools(1)"));
    EXPECT_EQ(window.mcolAddIns.Item("Lower"), before);
}

// Loading, saving and applying a profile reach the sample add-in through the document.
TEST(AddInWindowTest, TheDocumentLoadsSavesAndAppliesTheSample) {
    MainWindowHarness harness("xp");
    RegisterClass(kSampleClass, SampleLibrary());
    InstallAddIn("Time Server", kSampleClass, "2K,XP,2003", "1");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ASSERT_EQ(window.mcolAddIns.Count(), 1u);

    const std::string profile = harness.HostFile("office.wdo");
    // The section name matches the add-in's name, which is how the profile's entries reach it.
    testing_support::WriteFile(profile, "[Time Server]\r\nNtpServer=ntp.office.example\r\n");
    ASSERT_EQ(window.mobjConfig->LoadConfigurationFile(profile, window.mcolAddIns),
              app::clsWdoConfig::kLoadComplete);
    const std::string saved = harness.HostFile("saved.wdo");
    ASSERT_EQ(window.mobjConfig->SaveConfigurationFile(saved, window.mcolAddIns),
              app::clsWdoConfig::kSaveDone);
    // The "<missing>" default tells an absent key apart from an empty one.
    EXPECT_EQ(winsys::ini::Read(saved, "Time Server", "NtpServer", "<missing>"),
              "ntp.office.example");
    EXPECT_TRUE(window.mobjConfig->ApplyConfiguration(window.mcolAddIns)) << "restart asked";
    // Applying writes the profile's server into the W32Time parameters key.
    EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), "ntp.office.example");
}

// OK in the manager while a profile is open: an add-in that stays active keeps what it
// loaded, one switched on takes the open profile's entries; the next save and apply carry
// them, not the running system's.
TEST(AddInWindowTest, OkInTheManagerKeepsTheOpenProfileInTheAddIns) {
    // Each case uses a fresh harness and fresh registrations, so the two runs do not share state.
    for (const bool activeAtStart : {true, false}) {
        SCOPED_TRACE(activeAtStart ? "stays active" : "switched on");
        MainWindowHarness harness("xp");
        RegisterClass(kSampleClass, SampleLibrary());
        InstallAddIn("Time Server", kSampleClass, "2K,XP,2003", activeAtStart ? "1" : "0");
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        window.show();
        // A section of the program's own, so that the file is a profile also while the
        // add-in is not loaded.
        const std::string profile = harness.HostFile("office.wdo");
        testing_support::WriteFile(profile,
                                   "[Advanced]\r\nComments=Office\r\n"
                                   "[Time Server]\r\nNtpServer=ntp.office.example\r\n");
        ASSERT_TRUE(window.OpenConfigurationFile(profile));

        harness.Dialogs().Expect([activeAtStart](QDialog& manager) {
            auto* list = gui_testing::Find<QListWidget>(&manager, QStringLiteral("lstAddIns"));
            ASSERT_EQ(list->count(), 1);
            // In the "stays active" case the list is left as it is and only OK is pressed.
            if (!activeAtStart)
                list->item(0)->setCheckState(Qt::Checked);
            gui_testing::Click(&manager, QStringLiteral("cmdButton(0)"));
        });
        gui_testing::TriggerAction(&window, QStringLiteral("mnuAddInTools(1)"));
        ASSERT_EQ(window.mcolAddIns.Count(), 1u);

        const std::string saved = harness.HostFile("saved.wdo");
        ASSERT_TRUE(window.SaveConfigurationFile(saved));
        EXPECT_EQ(winsys::ini::Read(saved, "Time Server", "NtpServer", "<missing>"),
                  "ntp.office.example");
        EXPECT_TRUE(harness.Prompts().empty());
        // General settings are applied with false before the add-ins' apply. The check then shows
        // that the apply writes the profile's server, not the one already in the registry.
        window.mobjConfig->ApplyGeneral(false);
        window.mobjConfig->ApplyConfiguration(window.mcolAddIns);
        EXPECT_EQ(RegistryText(kTimeParameters, "NtpServer"), "ntp.office.example");
    }
}

// An add-in that fails while the profile is applied stops the apply there.
TEST(AddInWindowTest, AFailingApplyOfAnAddInIsTheDocumentsError) {
    MainWindowHarness harness("xp");
    RegisterClass("TestAddIn.Failing", TestLibrary());
    // ApplySettings is made to fail, and Restart is set to True so that a restart query would be
    // visible in the log if it happened.
    SetTestBehaviour("TestAddIn.Failing", "Failing", "ApplySettings");
    SetTestBehaviour("TestAddIn.Failing", "Restart", "True");
    InstallAddIn("Failing", "TestAddIn.Failing", "XP", "1");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    EXPECT_FALSE(window.mobjConfig->ApplyConfiguration(window.mcolAddIns));
    EXPECT_FALSE(
        testing_support::LogTexts(harness.Machine(), "ERROR", "clsWdoConfig:ApplyConfiguration")
            .empty());
    // No Restart() entry means the apply stopped at the failure, before the add-in was asked about
    // a restart.
    EXPECT_TRUE(testing_support::LogTexts(harness.Machine(), "Information",
                                          "TestAddIn TestAddIn.Failing Restart()")
                    .empty());
}

}  // namespace
