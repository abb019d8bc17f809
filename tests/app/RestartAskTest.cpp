// Who may restart the machine after a profile applied itself and needs a restart: the
// profile (AutoReboot=1, with Options\Restart as the action) or a person answering the
// restart dialog. Without a display nobody answers, so a profile that says "ask" leaves the
// machine running and the run says that a restart is due. The table: Options\Restart 0, 1
// and 2, AutoReboot 0 and 1, a person at the window or no display (hidden, or the window
// started with the profile alone), checked against the machine's journal.

#include <gtest/gtest.h>

#include <QDialog>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/app/WdoProcessSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kProfile = "C:\\Profiles\\lab.wdo";

enum class Asked { Person, HiddenWithoutDisplay, WindowWithoutDisplay };

using RestartCase = std::tuple<const char*, bool, Asked>;

const char* AskedName(Asked asked) {
    switch (asked) {
        case Asked::Person:
            return "Person";
        case Asked::HiddenWithoutDisplay:
            return "HiddenNoDisplay";
        case Asked::WindowWithoutDisplay:
            return "WindowNoDisplay";
    }
    return "";
}

// A profile that applies itself when opened and whose new computer name needs a restart.
void MakeRestartProfile(testing_support::TestMachine& machine, const char* restart,
                        bool autoReboot) {
    fs::create_directories(machine.HostPath("C:\\Profiles"));
    testing_support::ScriptedMessageBox quiet;
    app_testing::MakeProfile(kProfile, {{"Network", "ComputerName", "LABPC7"},
                                        {"Advanced", "AutoApply", "1"},
                                        {"Advanced", "AutoReboot", autoReboot ? "1" : "0"}});
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", restart));
}

// The action ResetPC carries out for the mode, "" for none.
std::string ActionOf(const std::string& mode) {
    return mode == "1" ? "Reboot" : mode == "2" ? "PowerOff" : "";
}

class RestartAskTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartAskTest, OnlyTheProfileOrAPersonRestarts) {
    const auto& [restart, autoReboot, asked] = GetParam();
    // A person answers the dialog with its preselected choice (Options\Restart); without a
    // display only the profile's own AutoReboot may act.
    const bool someoneDecides = autoReboot || asked == Asked::Person;
    const std::string expected = someoneDecides ? ActionOf(restart) : "";

    if (asked == Asked::Person) {
        app_testing::MainWindowHarness harness("xp");
        MakeRestartProfile(harness.Machine(), restart, autoReboot);
        ASSERT_TRUE(harness.Start());
        if (!autoReboot) {
            harness.Dialogs().Expect([](QDialog& dialog) {
                EXPECT_EQ(dialog.objectName(), "frmRestart");
                gui_testing::Click(&dialog, "cmdButton(0)");
            });
        }
        ASSERT_TRUE(harness.Window().OpenConfigurationFile(kProfile));
        const auto power = app_testing::PowerRequests(harness.Machine().Get());
        if (expected.empty()) {
            EXPECT_TRUE(power.empty());
        } else {
            ASSERT_EQ(power.size(), 1u);
            EXPECT_EQ(power[0].Get("action"), expected);
        }
        EXPECT_EQ(harness.Dialogs().Shown().size(), autoReboot ? 0u : 1u);
        EXPECT_EQ(harness.Window().IsUnloaded(), autoReboot);
        return;
    }

    testing_support::TestMachine machine("xp");
    MakeRestartProfile(machine, restart, autoReboot);
    const std::string profile = machine.HostPath(kProfile).string();
    const app_testing::ProcessRun run =
        asked == Asked::HiddenWithoutDisplay
            ? app_testing::RunWdo(machine, {"/load", profile, "/hidden"})
            : app_testing::RunWdo(machine, {profile});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    const auto power = app_testing::PowerRequests(machine.Get());
    if (expected.empty()) {
        EXPECT_TRUE(power.empty()) << run.errors;
    } else {
        ASSERT_EQ(power.size(), 1u) << run.errors;
        EXPECT_EQ(power[0].Get("action"), expected);
    }
    // Left running although a restart is due: the run says so.
    EXPECT_EQ(run.errors.find("a restart is due") != std::string::npos, !autoReboot) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(Table, RestartAskTest,
                         ::testing::Combine(::testing::Values("0", "1", "2"), ::testing::Bool(),
                                            ::testing::Values(Asked::Person,
                                                              Asked::HiddenWithoutDisplay,
                                                              Asked::WindowWithoutDisplay)),
                         [](const auto& info) {
                             return std::string("Restart") + std::get<0>(info.param) +
                                    (std::get<1>(info.param) ? "AutoReboot" : "Ask") +
                                    AskedName(std::get<2>(info.param));
                         });

// The restart dialog asked for on the command line: without a display nobody chooses, so
// even the switch force restarts nothing through it, and standard error says so: that the
// restart was asked for, as nothing needs one.
TEST(RestartAskCommandLineTest, PromptWithoutADisplayRestartsNothing) {
    testing_support::TestMachine machine("xp");
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", "1"));
    app_testing::ProcessRun run = app_testing::RunWdo(machine, {"/force", "/prompt", "/hidden"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(app_testing::PowerRequests(machine.Get()).empty()) << run.errors;
    EXPECT_NE(run.errors.find("a restart was asked for; without a display nobody was asked"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("a restart is due"), std::string::npos) << run.errors;

    // With an apply that left a restart due, force adds nothing: the restart is due.
    MakeRestartProfile(machine, "1", false);
    const std::string profile = machine.HostPath(kProfile).string();
    run =
        app_testing::RunWdo(machine, {"/load", profile, "/apply", "/force", "/prompt", "/hidden"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_TRUE(app_testing::PowerRequests(machine.Get()).empty()) << run.errors;
    EXPECT_NE(run.errors.find("a restart is due; without a display nobody was asked"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find("asked for"), std::string::npos) << run.errors;

    // A restart switch is someone asking: it acts.
    run = app_testing::RunWdo(machine, {"/force", "/reboot", "/hidden"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(app_testing::PowerRequests(machine.Get()).size(), 1u) << run.errors;
}

// A person at the dialog of a hidden run chooses Reboot, and Windows refuses it (a standard
// user of a server): the run fails as the switch reboot does, without a message box.
TEST(RestartAskCommandLineTest, ARefusedRebootChosenInThePromptFailsTheRun) {
    app_testing::MainWindowHarness harness("2003");
    harness.Machine()->SetStandardUser(true);
    harness.Dialogs().Expect([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmRestart");
        gui_testing::Click(&dialog, "optOption(1)");
        gui_testing::Click(&dialog, "cmdButton(0)");
    });
    ASSERT_FALSE(harness.Start("/force /prompt /hidden"));
    const auto power = app_testing::PowerRequests(harness.Machine().Get());
    ASSERT_EQ(power.size(), 1u);
    EXPECT_EQ(power[0].Get("result"), "1314");
    EXPECT_EQ(harness.Window().CommandLineExitCode(), 1);
    EXPECT_EQ(harness.Window().CommandLineFailures(),
              std::vector<std::string>{"The machine was not restarted: Windows refused it."});
    EXPECT_TRUE(harness.Prompts().empty());
}

}  // namespace
