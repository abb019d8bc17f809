// Applying from the main window: values typed into the real widgets reach the machine's
// registry, the questions and messages of each branch, the restart decision with every
// combination of auto-reset, Options\Restart and the add-ins' answer, the "{Prompt}" account,
// a join that fails, a profile's default printer, and invalid addresses that stop an apply or a
// save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/IAddIn.h"
#include "app/clsWdoConfig.h"
#include "netconfig/INetConfig.h"
#include "netconfig/clsNetConfig2K.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "ui/AnsiText.h"
#include "ui/FormSupport.h"
#include "winsys/ComputerName.h"
#include "winsys/Ini.h"
#include "winsys/WinReg.h"

namespace {

using app_testing::IsShown;
using app_testing::MainWindowHarness;
using gui_testing::Click;
using gui_testing::Find;
using gui_testing::Type;
using platform::modLocalization::GetMessageText;
using testing_support::BarsToNuls;

const char* const kXpCard =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\"
    "{6E3F2C11-1111-4A11-9111-000000000001}";
const char* const kNt4Card =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\E100B1\\Parameters\\Tcpip";
const char* const k9xCard =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0000";
const char* const kSystem = "HKEY_LOCAL_MACHINE\\SYSTEM";

QString Box(int index) {
    return ui::ArrayName(QStringLiteral("txtField"), index);
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class ScriptedAddIn : public app::IAddIn {
public:
    explicit ScriptedAddIn(bool restart) : restart_(restart) {}
    std::string Name() const override { return "Scripted"; }
    void Initialize(const std::string& options) override { options_ = options; }
    void ApplySettings() override { ++applied_; }
    bool Restart() const override { return restart_; }
    void LoadSettings(const std::string&) override {}
    void SaveSettings(const std::string&) override {}
    int applied_ = 0;
    std::string options_;

private:
    bool restart_;
};

// One window on a fresh machine, shown so that typing works.
class ApplyFixture {
public:
    // `prepare` changes the machine before the window starts.
    explicit ApplyFixture(const char* templateName, const char* adapter = nullptr,
                          const std::function<void()>& prepare = {})
        : harness_(templateName) {
        if (adapter != nullptr)
            harness_.SaveSetting("Options", "LastNICApplied", adapter);
        if (prepare)
            prepare();
        EXPECT_TRUE(harness_.Start());
        app_testing::ShowActive(harness_.Window());
    }
    MainWindowHarness& Harness() { return harness_; }
    app::frmMain& Window() { return harness_.Window(); }
    std::string Export(const char* key) {
        return app_testing::RegExport(harness_.Machine().Get(), key);
    }
    std::vector<winsys::JournalEntry> Power() {
        return app_testing::PowerRequests(harness_.Machine().Get());
    }

private:
    MainWindowHarness harness_;
};

// --- Typed values reach the registry of each family ------------------------------------------

TEST(ApplyTest, TypedAddressesReachTheRegistryOn2000Family) {
    ApplyFixture f("xp");
    Type(&f.Window(), Box(2), "10.9.8.7");
    Type(&f.Window(), Box(3), "255.0.0.0");
    Type(&f.Window(), Box(4), "10.9.8.1");
    f.Harness().Boxes().Answer(platform::vbYes);
    ASSERT_TRUE(gui_testing::TriggerAction(&f.Window(), "tlbApply"));

    const std::string card = f.Export(kXpCard);
    EXPECT_TRUE(Holds(card, "\"IPAddress\"=" + app_testing::MultiSz(BarsToNuls("10.9.8.7||"))))
        << card;
    EXPECT_TRUE(Holds(card, "\"SubnetMask\"=" + app_testing::MultiSz(BarsToNuls("255.0.0.0||"))))
        << card;
    EXPECT_TRUE(Holds(card, "\"DefaultGateway\"=" + app_testing::MultiSz(BarsToNuls("10.9.8.1||"))))
        << card;
    EXPECT_EQ(f.Harness().Prompts(),
              (std::vector<std::string>{GetMessageText(9), GetMessageText(11)}));
    EXPECT_EQ(f.Window().StatusPanel(1)->text(), "Current (unsaved) configuration applied");
    EXPECT_FALSE(f.Window().mblnChanged);
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), "[Current Configuration]");
    EXPECT_EQ(testing_support::Setting("Options", "LastNICApplied"), "Local Area Connection");
    EXPECT_TRUE(f.Power().empty());

    // Nothing edited since: message 8 only.
    f.Window().ApplyCurrentConfiguration();
    EXPECT_EQ(f.Harness().Prompts().back(), GetMessageText(8));
    EXPECT_EQ(f.Harness().Prompts().size(), 3u);
}

TEST(ApplyTest, TypedAddressOnNt4NeedsARestartAndTheDialogRestarts) {
    ApplyFixture f("nt4");
    Type(&f.Window(), Box(2), "10.20.30.40");
    EXPECT_TRUE(IsShown(f.Window().StatusPanel(4)));
    f.Harness().Boxes().Answer(platform::vbYes);
    f.Harness().Dialogs().Expect([](QDialog& dialog) {
        Click(&dialog, QStringLiteral("optOption(1)"));
        Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&f.Window(), "mnuFile(9)"));

    EXPECT_TRUE(Holds(f.Export(kNt4Card),
                      "\"IPAddress\"=" + app_testing::MultiSz(BarsToNuls("10.20.30.40||"))));
    EXPECT_EQ(f.Harness().Dialogs().Shown(), (std::vector<std::string>{"frmRestart"}));
    const auto power = f.Power();
    ASSERT_EQ(power.size(), 1u);
    EXPECT_EQ(power[0].Get("action"), "Reboot");
    EXPECT_EQ(f.Harness().Prompts(), (std::vector<std::string>{GetMessageText(9)}));
    EXPECT_FALSE(IsShown(f.Window().StatusPanel(4)));
    EXPECT_FALSE(f.Window().mblnChanged);
}

TEST(ApplyTest, TypedValuesOn95FamilyReachTheRegistry) {
    ApplyFixture f("98", "Intel(R) PRO/100 VE Network Connection");
    Type(&f.Window(), Box(2), "192.168.1.77");
    Type(&f.Window(), Box(4), "192.168.1.254");
    Type(&f.Window(), Box(13), "ROAMING");
    f.Harness().Boxes().Answer(platform::vbYes);
    f.Harness().Dialogs().Expect([](QDialog& dialog) { Click(&dialog, "cmdButton(0)"); });
    ASSERT_TRUE(gui_testing::TriggerAction(&f.Window(), "tlbApply"));

    const std::string card = f.Export(k9xCard);
    EXPECT_TRUE(Holds(card, "\"IPAddress\"=\"192.168.1.77\"")) << card;
    EXPECT_TRUE(Holds(card, "\"DefaultGateway\"=\"192.168.1.254\"")) << card;
    EXPECT_TRUE(Holds(f.Export("HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\"
                               "VNETSUP"),
                      "\"Workgroup\"=\"ROAMING\""));
    // Manual, the stored default: message 31 and no restart.
    EXPECT_EQ(f.Harness().Prompts(),
              (std::vector<std::string>{GetMessageText(9), GetMessageText(31)}));
    EXPECT_TRUE(f.Power().empty());
    EXPECT_EQ(testing_support::Setting("Options", "LastNICApplied"),
              "Intel(R) PRO/100 VE Network Connection");
}

// --- Questions --------------------------------------------------------------------------------

TEST(ApplyTest, NoToTheQuestionWritesNothingAndAsksAgainLater) {
    ApplyFixture f("xp");
    Type(&f.Window(), Box(11), "reception");
    const std::string before = f.Export(kSystem);
    f.Harness().Boxes().Answer(platform::vbNo);
    f.Window().ApplyCurrentConfiguration();
    EXPECT_EQ(f.Export(kSystem), before);
    EXPECT_TRUE(f.Window().mblnChanged);
    EXPECT_TRUE(IsShown(f.Window().StatusPanel(3)));
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), testing_support::kMissing);

    f.Harness().Boxes().Answer(platform::vbYes);
    f.Window().ApplyCurrentConfiguration();
    EXPECT_EQ(f.Harness().Prompts(),
              (std::vector<std::string>{GetMessageText(9), GetMessageText(9), GetMessageText(11)}));
}

// A profile records its whole file name, hyphen included; the status bar shows its path.
TEST(ApplyTest, ProfileRecordsItsFileNameAndShowsItsPath) {
    ApplyFixture f("xp");
    f.Window().mobjConfig->ConfFile("C:\\Profiles\\home-office.wdo");
    Type(&f.Window(), Box(11), "at home");
    f.Harness().Boxes().Answer(platform::vbYes);
    f.Window().ApplyCurrentConfiguration();
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), "home-office.wdo");
    EXPECT_EQ(f.Window().StatusPanel(1)->text(),
              "Last file applied: C:\\Profiles\\home-office.wdo");
}

TEST(ApplyTest, AutoApplyProfileAppliesWithoutTheQuestion) {
    ApplyFixture f("xp");
    f.Window().mobjConfig->AutoApply(true);
    Type(&f.Window(), Box(11), "reception");
    f.Window().ApplyCurrentConfiguration();
    EXPECT_EQ(f.Harness().Prompts(), (std::vector<std::string>{GetMessageText(11)}));
    EXPECT_EQ(f.Window().mobjNetConfig->ComputerDescription(), "reception");
}

// --- The restart decision -----------------------------------------------------------------------

struct RestartCase {
    const char* name;
    bool restartEdit;   // an edit that needs a restart (workgroup)
    bool addInRestart;  // the add-in asks for one
    bool autoReset;
    const char* restartSetting;  // Options\Restart, nullptr: not stored
    std::vector<int> messages;   // after message 9
    bool dialog;                 // frmRestart shown (answered with OK)
    const char* power;           // "Reboot", "PowerOff", "Suspend" or "" for none
    bool closed;
};

class RestartDecisionTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartDecisionTest, AppliesThenDecides) {
    const RestartCase& c = GetParam();
    ApplyFixture f("xp");
    if (c.restartSetting != nullptr)
        f.Harness().SaveSetting("Options", "Restart", c.restartSetting);
    auto addIn = std::make_shared<ScriptedAddIn>(c.addInRestart);
    f.Window().mcolAddIns.Add(addIn);
    f.Window().mblnAutoReset = c.autoReset;
    Type(&f.Window(), Box(c.restartEdit ? 13 : 11), "EDITED");
    f.Harness().Boxes().Answer(platform::vbYes);
    for (std::size_t i = 0; i < c.messages.size(); ++i)
        f.Harness().Boxes().Answer(platform::vbOK);
    // The closing question of the window, after an automatic restart: do not save.
    f.Harness().Boxes().Answer(platform::vbNo);
    if (c.dialog)
        f.Harness().Dialogs().Expect([](QDialog& dialog) { Click(&dialog, "cmdButton(0)"); });
    f.Window().ApplyCurrentConfiguration();

    EXPECT_EQ(addIn->applied_, 1);
    EXPECT_EQ(addIn->options_, "IgnoreMapErrors");
    std::vector<std::string> expected = {GetMessageText(9)};
    for (int id : c.messages)
        expected.push_back(GetMessageText(id));
    if (c.closed)
        expected.push_back(GetMessageText(3));
    EXPECT_EQ(f.Harness().Prompts(), expected);
    EXPECT_EQ(f.Harness().Dialogs().Shown().size(), c.dialog ? 1u : 0u);
    const auto power = f.Power();
    if (std::string(c.power).empty()) {
        EXPECT_TRUE(power.empty());
    } else {
        ASSERT_EQ(power.size(), 1u);
        if (std::string(c.power) == "Suspend") {
            EXPECT_EQ(power[0].event, "SetSystemPowerState");
        } else {
            EXPECT_EQ(power[0].Get("action"), c.power);
        }
        EXPECT_EQ(power[0].Get("result"), "0");
    }
    EXPECT_EQ(f.Window().IsUnloaded(), c.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Branches, RestartDecisionTest,
    ::testing::Values(
        RestartCase{"DueDialogManual", true, false, false, nullptr, {31}, true, "", false},
        RestartCase{"DueDialogDefaultReboot", true, false, false, "1", {}, true, "Reboot", false},
        RestartCase{"AddInAsksDialog", false, true, false, "2", {}, true, "PowerOff", false},
        RestartCase{"AutoResetRestart0", true, false, true, "0", {10}, false, "", true},
        RestartCase{"AutoResetRestart1", true, false, true, "1", {}, false, "Reboot", true},
        RestartCase{"AutoResetRestart2", true, false, true, "2", {}, false, "PowerOff", true},
        RestartCase{"AutoResetRestart3", false, true, true, "3", {}, false, "Suspend", true},
        RestartCase{"AutoResetNothingDue", false, false, true, "1", {}, false, "Reboot", true},
        RestartCase{"NothingDue", false, false, false, "1", {11}, false, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A restart Windows refuses (a standard user of a server lacks the privilege) is told in the
// window, whichever way it was asked for: the automatic restart, with a restart due or not,
// and the restart dialog's Reboot, Shutdown or Suspend.
struct RefusedRestartCase {
    const char* name;
    bool addInRestart;
    bool autoReset;
    const char* restartSetting;  // Options\Restart, the action taken
    bool dialog;                 // frmRestart shown (answered with OK)
    const char* told;
};

void PrintTo(const RefusedRestartCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedRestartTest : public ::testing::TestWithParam<RefusedRestartCase> {};

TEST_P(RefusedRestartTest, TheWindowTellsIt) {
    const RefusedRestartCase& c = GetParam();
    ApplyFixture f("2003");
    f.Harness().SaveSetting("Options", "Restart", c.restartSetting);
    f.Harness().Machine()->SetStandardUser(true);
    f.Window().mcolAddIns.Add(std::make_shared<ScriptedAddIn>(c.addInRestart));
    f.Window().mblnAutoReset = c.autoReset;
    // A change to apply that writes nothing a standard user may not write.
    f.Window().UpdateStatusBar(app::frmMain::kStatusChanged);
    if (c.dialog)
        f.Harness().Dialogs().Expect([](QDialog& dialog) { Click(&dialog, "cmdButton(0)"); });
    f.Harness().Boxes().Answer(platform::vbYes);
    f.Harness().Boxes().Answer(platform::vbOK);
    // The closing question of the window, after an automatic restart: do not save.
    f.Harness().Boxes().Answer(platform::vbNo);
    f.Window().ApplyCurrentConfiguration();

    const auto power = f.Power();
    ASSERT_EQ(power.size(), 1u);
    EXPECT_EQ(power[0].Get("result"), "1314");
    const auto prompts = f.Harness().Prompts();
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), c.told), prompts.end())
        << ::testing::PrintToString(prompts);
    EXPECT_EQ(f.Harness().Dialogs().Shown().size(), c.dialog ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedRestartTest,
    ::testing::Values(RefusedRestartCase{"AutoResetDue", true, true, "1", false,
                                         "The machine was not restarted: Windows refused it."},
                      RefusedRestartCase{"AutoResetNothingDue", false, true, "2", false,
                                         "The machine was not shut down: Windows refused it."},
                      RefusedRestartCase{"DialogReboot", true, false, "1", true,
                                         "The machine was not restarted: Windows refused it."},
                      RefusedRestartCase{"DialogSuspend", true, false, "3", true,
                                         "The machine was not suspended: Windows refused it."}),
    [](const auto& info) { return std::string(info.param.name); });

// An apply that did not go through offers the restart dialog only when it wrote a setting
// that needs a restart: a standard user's new computer name is refused and leaves none, while
// a name written beside an add-in that failed still waits for one.
class FailingAddIn : public ScriptedAddIn {
public:
    FailingAddIn() : ScriptedAddIn(false) {}
    void ApplySettings() override { throw std::runtime_error("the add-in's settings failed"); }
};

struct FailedApplyCase {
    const char* name;
    bool standardUser;
    bool addInFails;
    const char* notApplied;  // what message 72 names
    bool dialog;             // frmRestart shown
};

void PrintTo(const FailedApplyCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedApplyRestartTest : public ::testing::TestWithParam<FailedApplyCase> {};

TEST_P(FailedApplyRestartTest, TheDialogFollowsWhatWasWritten) {
    const FailedApplyCase& c = GetParam();
    ApplyFixture f("xp");
    f.Harness().Machine()->SetStandardUser(c.standardUser);
    if (c.addInFails)
        f.Window().mcolAddIns.Add(std::make_shared<FailingAddIn>());
    Type(&f.Window(), Box(10), "NEWNAME7");
    ASSERT_TRUE(IsShown(f.Window().StatusPanel(4)));
    f.Harness().Boxes().Answer(platform::vbYes);
    if (c.dialog)
        f.Harness().Dialogs().Expect([](QDialog& dialog) { Click(&dialog, "cmdButton(0)"); });
    f.Window().ApplyCurrentConfiguration();

    // The question, what was not applied, and Manual's message 31 when the dialog was shown.
    std::vector<std::string> expected = {GetMessageText(9), GetMessageText(72, c.notApplied)};
    if (c.dialog)
        expected.push_back(GetMessageText(31));
    EXPECT_EQ(f.Harness().Prompts(), expected);
    EXPECT_EQ(f.Harness().Dialogs().Shown().size(), c.dialog ? 1u : 0u);
    EXPECT_TRUE(f.Power().empty());
    // Not applied: the window stays changed and still asks for the restart the next apply
    // will need.
    EXPECT_TRUE(f.Window().mblnChanged);
    EXPECT_TRUE(IsShown(f.Window().StatusPanel(4)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedApplyRestartTest,
    ::testing::Values(FailedApplyCase{"StandardUser", true, false, "Computer Name, Host", false},
                      FailedApplyCase{"AddInFailed", false, true, "Scripted", true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The domain account
// ----------------------------------------------------------------------------

class PromptTest : public ::testing::Test {
protected:
    void SetUp() override {
        f_.Window().mobjNetConfig->NTDomainUserName("{Prompt}");
        Click(&f_.Window(), "chkOption(0)");
        Type(&f_.Window(), Box(12), "CORP");
    }
    std::vector<winsys::JournalEntry> Joins() {
        return app_testing::JournalEvents(f_.Harness().Machine().Get(), "NetJoinDomain");
    }

    ApplyFixture f_{"xp"};
};

// The typed account joins the domain, and the profile saved afterwards still holds the
// marker and no password.
TEST_F(PromptTest, TypedAccountServesThisApplyAndTheProfileKeepsTheMarker) {
    f_.Harness().Boxes().Answer(platform::vbYes);
    f_.Harness().Dialogs().Expect([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmCredentials");
        Type(&dialog, "txtField(0)", "CORP\\netadmin");
        Type(&dialog, "txtField(1)", "Join2Corp!");
        Click(&dialog, "cmdButton(0)");
    });
    // Joining a domain needs a restart.
    f_.Harness().Dialogs().Expect([](QDialog& dialog) { Click(&dialog, "cmdButton(0)"); });
    f_.Window().ApplyCurrentConfiguration();

    const auto joins = Joins();
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].Get("name"), "CORP");
    EXPECT_EQ(joins[0].Get("account"), "CORP\\netadmin");
    EXPECT_EQ(f_.Window().mobjNetConfig->NTDomainUserName(), "{Prompt}");
    EXPECT_EQ(f_.Window().mobjNetConfig->NTDomainPassword(), "");

    const std::string file = f_.Harness().HostFile("office.wdo");
    ASSERT_EQ(f_.Window().mobjConfig->SaveConfigurationFile(file, f_.Window().mcolAddIns),
              app::clsWdoConfig::kSaveDone);
    EXPECT_FALSE(Holds(testing_support::ReadFile(file), "Join2Corp!"));
    netconfig::clsNetConfig2K saved;
    ASSERT_TRUE(saved.LoadConfigurationFile(file).ok);
    EXPECT_EQ(saved.NTDomainUserName(), "{Prompt}");
    EXPECT_EQ(saved.NTDomainPassword(), "");
}

// The account button beside the domain box edits the stored account and marks nothing.
TEST_F(PromptTest, AccountButtonEditsTheStoredAccountWithoutMarkingAChange) {
    f_.Window().UpdateStatusBar(app::frmMain::kStatusSaved);
    f_.Harness().Dialogs().Expect([](QDialog& dialog) {
        EXPECT_TRUE(Find<QCheckBox>(&dialog, "chkOption")->isChecked());
        Click(&dialog, "chkOption");
        Type(&dialog, "txtField(0)", "CORP\\netadmin");
        Type(&dialog, "txtField(1)", "Join2Corp!");
        Click(&dialog, "cmdButton(0)");
    });
    Click(&f_.Window(), "cmdButton(2)");
    EXPECT_EQ(f_.Window().mobjNetConfig->NTDomainUserName(), "CORP\\netadmin");
    EXPECT_EQ(f_.Window().mobjNetConfig->NTDomainPassword(), "Join2Corp!");
    EXPECT_FALSE(IsShown(f_.Window().StatusPanel(3)));
}

TEST_F(PromptTest, CancelledPromptAppliesAndRecordsNothing) {
    const std::string before = f_.Export(kSystem);
    f_.Harness().Boxes().Answer(platform::vbYes);
    f_.Harness().Dialogs().Expect([](QDialog& dialog) { Click(&dialog, "cmdButton(1)"); });
    f_.Window().ApplyCurrentConfiguration();
    EXPECT_TRUE(Joins().empty());
    EXPECT_EQ(f_.Export(kSystem), before);
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), testing_support::kMissing);
    EXPECT_TRUE(f_.Window().mblnChanged);
    EXPECT_EQ(f_.Window().mobjNetConfig->NTDomainUserName(), "{Prompt}");
}

// The mended failure report: a join refused by the domain is shown as not applied in place
// of message 11, and the window stays marked, so the next apply asks again instead of
// message 8. The membership stayed as it was, so no restart is offered.
TEST_F(PromptTest, FailedJoinIsShownAsNotAppliedAndTheWindowStaysChanged) {
    f_.Harness().Boxes().Answer(platform::vbYes);
    f_.Harness().Dialogs().Expect([](QDialog& dialog) {
        Type(&dialog, "txtField(0)", "CORP\\netadmin");
        Type(&dialog, "txtField(1)", "wrong");
        Click(&dialog, "cmdButton(0)");
    });
    f_.Window().ApplyCurrentConfiguration();

    // The question, the join's own message, what was not applied.
    const auto prompts = f_.Harness().Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0], GetMessageText(9));
    EXPECT_EQ(prompts[1], GetMessageText(43) + "\r\n\r\n" + GetMessageText(57));
    EXPECT_EQ(prompts[2], GetMessageText(72, "NT Domain"));
    EXPECT_EQ(f_.Harness().Dialogs().Shown(), std::vector<std::string>{"frmCredentials"});
    EXPECT_TRUE(Joins().empty());
    EXPECT_TRUE(f_.Window().mblnChanged);
    EXPECT_TRUE(IsShown(f_.Window().StatusPanel(4)));

    f_.Harness().Boxes().Answer(platform::vbNo);
    f_.Window().ApplyCurrentConfiguration();
    EXPECT_EQ(f_.Harness().Prompts().back(), GetMessageText(9));
}

// --- The profile's default printer ---------------------------------------------------------------

struct ProfilePrinterCase {
    const char* name;
    const char* printer;   // DefaultPrinter of the profile
    const char* port;      // PrinterPort of the profile; null: the profile has no such key
    const char* advanced;  // AdvancedSettingsEnabled of the profile, which give it that port
    // [windows] Device afterwards on NT 4.0 and 2000/XP (winspool), and on 95/98/ME;
    // null: left as it was, the printer told as not applied.
    const char* device;
    const char* device9x;
};

void PrintTo(const ProfilePrinterCase& c, std::ostream* os) {
    *os << c.name;
}

// "Office Laser" prints to \\PRINTSRV\OfficeLaser; the running default printer is
// "Front Desk Printer" on LPT1:. A port the profile only stores (one saved where the
// printer was elsewhere) is not the printer's.
const ProfilePrinterCase kProfilePrinterCases[] = {
    {"ExactName", "Office Laser", nullptr, "0", "Office Laser,winspool,\\\\PRINTSRV\\OfficeLaser",
     "Office Laser,Generic Laser PCL,\\\\PRINTSRV\\OfficeLaser"},
    {"ExactNameWithPort", "Office Laser", "LPT2:", "0",
     "Office Laser,winspool,\\\\PRINTSRV\\OfficeLaser",
     "Office Laser,Generic Laser PCL,\\\\PRINTSRV\\OfficeLaser"},
    {"ExactNameWithPortSet", "Office Laser", "LPT2:", "1",
     "Office Laser,winspool,LPT2:", "Office Laser,Generic Laser PCL,LPT2:"},
    {"OtherCase", "office laser", nullptr, "0", "Office Laser,winspool,\\\\PRINTSRV\\OfficeLaser",
     "Office Laser,Generic Laser PCL,\\\\PRINTSRV\\OfficeLaser"},
    {"OtherCaseWithPort", "office laser", "LPT2:", "0",
     "Office Laser,winspool,\\\\PRINTSRV\\OfficeLaser",
     "Office Laser,Generic Laser PCL,\\\\PRINTSRV\\OfficeLaser"},
    {"OtherCaseWithPortSet", "office laser", "LPT2:", "1",
     "Office Laser,winspool,LPT2:", "Office Laser,Generic Laser PCL,LPT2:"},
    {"NotInstalled", "Nonexistent Printer 42", nullptr, "0", nullptr, nullptr},
    {"NotInstalledWithPort", "Nonexistent Printer 42", "LPT2:", "0", nullptr, nullptr},
};

class ProfilePrinterApplyTest
    : public ::testing::TestWithParam<std::tuple<const char*, ProfilePrinterCase>> {};

// A printer name compares without regard to case, as Windows compares it; a printer the
// profile gives no port keeps its own; a printer the machine does not have is told as not
// applied, and the window stays changed.
TEST_P(ProfilePrinterApplyTest, TheProfilesPrinterIsMadeTheDefaultOrToldAsNotApplied) {
    const auto& [templateName, c] = GetParam();
    ApplyFixture f(templateName);
    const auto device = [] {
        char buffer[1024] = {};
        winsys::GetProfileStringA("windows", "Device", "", buffer, sizeof buffer);
        return std::string(buffer);
    };
    const std::string before = device();
    const std::string profile = "C:\\printer.wdo";
    // Without a [Network] section the network settings stay as they are: only the printer
    // is applied, and no restart is due.
    app_testing::MakeProfile(profile, {{"Network", nullptr, nullptr},
                                       {"Printer", "DefaultPrinter", c.printer},
                                       {"Printer", "EnableDefaultPrinter", "1"},
                                       {"Printer", "PrinterPort", c.port},
                                       {"Printer", "AdvancedSettingsEnabled", c.advanced},
                                       {"Printer", "PrinterCaptureDevice", "(None)"},
                                       {"Advanced", "AutoApply", "0"}});
    ASSERT_TRUE(f.Window().OpenConfigurationFile(profile));
    f.Harness().Boxes().Answer(platform::vbYes);
    f.Window().ApplyCurrentConfiguration();

    const bool nineX = std::string(templateName) == "98";
    const char* expected = nineX ? c.device9x : c.device;
    EXPECT_EQ(device(), expected != nullptr ? std::string(expected) : before);
    const std::vector<std::string> prompts = f.Harness().Prompts();
    const bool told = std::find(prompts.begin(), prompts.end(),
                                GetMessageText(72, "Default Printer")) != prompts.end();
    EXPECT_EQ(told, expected == nullptr);
    EXPECT_EQ(f.Window().mblnChanged, expected == nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfilePrinterApplyTest,
                         ::testing::Combine(::testing::Values("xp", "nt4", "98"),
                                            ::testing::ValuesIn(kProfilePrinterCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param)) + "_" +
                                    std::get<1>(info.param).name;
                         });

// --- A profile for another adapter than the one shown ------------------------------------------

const char* const kXpWireless =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\"
    "{6E3F2C11-2222-4A22-9222-000000000002}";
const char* const kNt4Second =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\El90x2\\Parameters\\Tcpip";
const char* const k9xDialUp =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0001";
const char* const k9xMstcp = "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP";
const char* const kNt4Tcpip =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
const char* const kNt4NetBT =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters";

std::string Sz(const char* name, const char* list) {
    return std::string("\"") + name + "\"=" + app_testing::MultiSz(BarsToNuls(list));
}

struct OtherAdapterCase {
    const char* name;
    const char* templateName;
    const char* lastApplied;  // the adapter shown first; null: adapter 0
    const char* adapter;      // the profile's Adapter
    std::vector<std::pair<const char*, const char*>> keys;  // the rest of [Network]
    std::vector<const char*> firstKeys;                     // the adapter shown first
    const char* chosenKey;
    std::vector<std::string> chosenHolds;  // its values afterwards, the kept ones among them
    std::vector<std::string> announced;    // addresses told to the running system
    // A value the machine lacks (its key below HKEY_LOCAL_MACHINE, its name); none: null.
    std::pair<const char*, const char*> missing = {nullptr, nullptr};
};

// Deletes a value of the current machine.
void RemoveMachineValue(const char* key, const char* name) {
    winsys::HKEY handle = 0;
    ASSERT_EQ(
        winsys::RegOpenKeyExA(winsys::HKEY_LOCAL_MACHINE, key, 0, winsys::KEY_ALL_ACCESS, &handle),
        winsys::ERROR_SUCCESS);
    EXPECT_EQ(winsys::RegDeleteValueA(handle, name), winsys::ERROR_SUCCESS);
    winsys::RegCloseKey(handle);
}

void PrintTo(const OtherAdapterCase& c, std::ostream* os) {
    *os << c.name;
}

using ProfileKeys = std::vector<std::pair<const char*, const char*>>;

const ProfileKeys kMachineDns = {{"NameServer", "10.0.0.1,10.0.0.2"}, {"EnableDNS", "0"}};
const std::vector<std::string> kMachineDnsWritten9x = {"\"NameServer\"=\"10.0.0.1,10.0.0.2\"",
                                                       "\"EnableDNS\"=\"0\""};
const std::vector<std::string> kEmptyScopeWritten = {"\"ScopeID\"=\"\"", "\"NodeType\"=\"8\""};
const std::vector<std::string> kOwnScopeKept = {"\"ScopeID\"=\"HOMESCOPE\"",
                                                "\"NameServer1\"=\"10.1.1.5\""};

// A 95/98/ME case: the Dial-Up Adapter shown first, the profile naming the card.
OtherAdapterCase CardOf9x(const char* name, const char* templateName, ProfileKeys keys,
                          const char* chosenKey, std::vector<std::string> chosenHolds,
                          std::pair<const char*, const char*> missing = {nullptr, nullptr}) {
    return {name,
            templateName,
            nullptr,
            "Intel(R) PRO/100 VE Network Connection",
            std::move(keys),
            {k9xDialUp},
            chosenKey,
            std::move(chosenHolds),
            {},
            missing};
}

// Each template's first adapter has fixed addresses, the other one takes them from DHCP.
// The profile's values equal what the first adapter shows where they can, and its keys
// leave some of the chosen adapter's settings out.
const OtherAdapterCase kOtherAdapterCases[] = {
    {"xp_Addresses",
     "xp",
     nullptr,
     "Wireless Network Connection",
     {{"IPAddress", "10.9.9.9"},
      {"IPMask", "255.255.255.0"},
      {"DefaultGateway", "192.168.10.1"},
      {"NameServer", "192.168.10.2,192.168.10.3"},
      {"DHCP", "0"}},
     {kXpCard,
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters\\"
      "Interfaces\\Tcpip_{6E3F2C11-1111-4A11-9111-000000000001}"},
     kXpWireless,
     {"\"EnableDHCP\"=dword:00000000", Sz("IPAddress", "10.9.9.9||"),
      Sz("SubnetMask", "255.255.255.0||"), Sz("DefaultGateway", "192.168.10.1||"),
      "\"NameServer\"=\"192.168.10.2,192.168.10.3\""},
     {"10.9.9.9"}},
    {"xp_OneWinsServer",
     "xp",
     nullptr,
     "Wireless Network Connection",
     {{"NameServer1", "10.20.30.5"}, {"WINS", "1"}},
     {kXpCard,
      "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters\\"
      "Interfaces\\Tcpip_{6E3F2C11-1111-4A11-9111-000000000001}"},
     "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters\\Interfaces\\"
     "Tcpip_{6E3F2C11-2222-4A22-9222-000000000002}",
     {Sz("NameServerList", "10.20.30.5||")},
     {}},
    {"xp_MaskOnly",
     "xp",
     nullptr,
     "Wireless Network Connection",
     {{"IPMask", "255.255.0.0"}},
     {kXpCard},
     kXpWireless,
     {"\"EnableDHCP\"=dword:00000001", Sz("IPAddress", "0.0.0.0||")},
     {}},
    {"nt4_Addresses",
     "nt4",
     nullptr,
     "[2] 3Com EtherLink XL 10/100 PCI",
     {{"IPAddress", "10.9.9.9"},
      {"IPMask", "255.255.255.0"},
      {"DefaultGateway", "192.168.20.1"},
      {"DHCP", "0"}},
     {kNt4Card, "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Adapters\\E100B1"},
     kNt4Second,
     {"\"EnableDHCP\"=dword:00000000", Sz("IPAddress", "10.9.9.9||"),
      Sz("SubnetMask", "255.255.255.0||"), Sz("DefaultGateway", "192.168.20.1||")},
     {}},
    {"nt4_MaskOnly",
     "nt4",
     nullptr,
     "[2] 3Com EtherLink XL 10/100 PCI",
     {{"IPMask", "255.255.0.0"}},
     {kNt4Card},
     kNt4Second,
     {"\"EnableDHCP\"=dword:00000001", Sz("IPAddress", "0.0.0.0||")},
     {}},
    {"98_Addresses",
     "98",
     "Intel(R) PRO/100 VE Network Connection",
     "Dial-Up Adapter",
     {{"IPAddress", "10.9.9.9"},
      {"IPMask", "255.255.255.0"},
      {"DefaultGateway", "192.168.1.1"},
      {"DHCP", "0"}},
     {k9xCard},
     k9xDialUp,
     {"\"IPAddress\"=\"10.9.9.9\"", "\"IPMask\"=\"255.255.255.0\"",
      "\"DefaultGateway\"=\"192.168.1.1\""},
     {}},
    {"98_MaskOnly",
     "98",
     "Intel(R) PRO/100 VE Network Connection",
     "Dial-Up Adapter",
     {{"IPMask", "255.255.0.0"}},
     {k9xCard},
     k9xDialUp,
     {"\"IPAddress\"=\"0.0.0.0\""},
     {}},
    // The DNS settings of the whole machine, shown beside the adapter's own: the profile's
    // differ from what the machine has.
    CardOf9x("95_MachineDns", "95", kMachineDns, k9xMstcp, kMachineDnsWritten9x),
    CardOf9x("98_MachineDns", "98", kMachineDns, k9xMstcp, kMachineDnsWritten9x),
    CardOf9x("me_MachineDns", "me", kMachineDns, k9xMstcp, kMachineDnsWritten9x),
    {"nt4_MachineDnsServers",
     "nt4",
     nullptr,
     "[2] 3Com EtherLink XL 10/100 PCI",
     kMachineDns,
     {kNt4Card},
     kNt4Tcpip,
     {"\"NameServer\"=\"10.0.0.1 10.0.0.2\""},
     {}},
    {"nt4_MachineDnsSwitch",
     "nt4",
     nullptr,
     "[2] 3Com EtherLink XL 10/100 PCI",
     kMachineDns,
     {kNt4Card},
     kNt4NetBT,
     {"\"EnableDNS\"=dword:00000000"},
     {}},
    // Without a DNS switch the machine has DNS off, as the window showed it.
    CardOf9x("98_NoMachineDnsSwitch", "98", {{"EnableDNS", "1"}}, k9xMstcp, {"\"EnableDNS\"=\"1\""},
             {"System\\CurrentControlSet\\Services\\VxD\\MSTCP", "EnableDNS"}),
    // 98 and ME keep the WINS scope per adapter: the profile's equals the Dial-Up Adapter's
    // (none) and differs from the card's; a profile without one leaves the card its own.
    CardOf9x("98_AdapterScope", "98", {{"ScopeID", ""}}, k9xCard, kEmptyScopeWritten),
    CardOf9x("me_AdapterScope", "me", {{"ScopeID", ""}}, k9xCard, kEmptyScopeWritten),
    CardOf9x("98_AdapterScopeLeftOut", "98", {{"NameServer1", "10.1.1.5"}}, k9xCard, kOwnScopeKept),
    CardOf9x("me_AdapterScopeLeftOut", "me", {{"NameServer1", "10.1.1.5"}}, k9xCard, kOwnScopeKept),
};

class OtherAdapterProfileTest : public ::testing::TestWithParam<OtherAdapterCase> {};

// The adapter the profile names gets what the profile holds, also where that equals what
// the adapter shown first has, and keeps its own value for every key the profile leaves
// out; the adapter shown first stays as it was.
TEST_P(OtherAdapterProfileTest, TheChosenAdapterGetsTheProfileOverItsOwnValues) {
    const OtherAdapterCase& c = GetParam();
    ApplyFixture f(c.templateName, c.lastApplied, [&c] {
        if (c.missing.first != nullptr)
            RemoveMachineValue(c.missing.first, c.missing.second);
    });
    const std::string profile = "C:\\adapter.wdo";
    std::vector<std::tuple<const char*, const char*, const char*>> edits = {
        {"Network", nullptr, nullptr},
        {"Enabled Sections", "Internet Explorer", "0"},
        {"Enabled Sections", "Netscape Navigator", "0"},
        {"Enabled Sections", "Opera", "0"},
        {"Advanced", "AutoApply", "0"},
        {"Network", "Adapter", c.adapter}};
    for (const auto& [key, value] : c.keys)
        edits.emplace_back("Network", key, value);
    app_testing::MakeProfile(profile, edits);
    std::vector<std::string> firstBefore;
    for (const char* key : c.firstKeys)
        firstBefore.push_back(f.Export(key));
    const std::string chosenBefore = f.Export(c.chosenKey);

    // Some families ask about a restart after new addresses; not what is looked at here.
    f.Harness().Dialogs().AllowUnexpected = true;

    ASSERT_TRUE(f.Window().OpenConfigurationFile(profile));
    f.Harness().Boxes().Answer(platform::vbYes);
    f.Window().ApplyCurrentConfiguration();

    for (std::size_t i = 0; i < c.firstKeys.size(); ++i)
        EXPECT_EQ(f.Export(c.firstKeys[i]), firstBefore[i]) << c.firstKeys[i];
    const std::string chosen = f.Export(c.chosenKey);
    for (const std::string& line : c.chosenHolds)
        EXPECT_TRUE(Holds(chosen, line)) << line << "\nbefore:\n"
                                         << chosenBefore << "after:\n"
                                         << chosen;
    std::vector<std::string> announced;
    for (const auto& entry :
         app_testing::JournalEvents(f.Harness().Machine().Get(), "DhcpNotifyConfigChange")) {
        EXPECT_EQ(entry.Get("adapter"), "{6E3F2C11-2222-4A22-9222-000000000002}");
        announced.push_back(entry.Get("address"));
    }
    EXPECT_EQ(announced, c.announced);
    EXPECT_EQ(testing_support::Setting("Options", "LastNICApplied"), c.adapter);
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherAdapterProfileTest, ::testing::ValuesIn(kOtherAdapterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Names left for the restart -------------------------------------------------------------

struct NamesBackCase {
    const char* name;
    const char* machine;
    // The profiles hold all of the machine's settings, else nothing but the computer name.
    bool whole;
    // The machine reads the names set for its next start: it cannot tell those it writes back
    // from a rename.
    bool restartOfferedBack;
};

void PrintTo(const NamesBackCase& c, std::ostream* os) {
    *os << c.name;
}

class NamesAfterRestartTest : public ::testing::TestWithParam<NamesBackCase> {};

// Each profile is applied by a program of its own, which shows the names the machine reads.
// The profile applied last decides the names after the restart, also where its names are
// those still in use while another profile's wait for the restart; on 2000/XP/2003 the host
// name follows a computer name given alone, as it does when the name is changed. Names
// written back to those in use leave the machine as it runs: no restart is offered for them.
TEST_P(NamesAfterRestartTest, TheProfileAppliedLastNamesTheMachine) {
    const NamesBackCase& c = GetParam();
    MainWindowHarness harness(c.machine);
    // A question about restarting now is declined: the restart comes at the end.
    harness.Dialogs().AllowUnexpected = true;
    ASSERT_TRUE(harness.Start());
    const auto names = [&harness] {
        const netconfig::INetConfig& net = harness.Window().NetworkPart();
        return std::vector<std::string>{net.ComputerName(), net.Host(), net.DomainName()};
    };
    const std::vector<std::string> own = names();
    const std::string ownProfile = "C:\\own.wdo";
    const std::string homeProfile = "C:\\home.wdo";
    if (c.whole) {
        ASSERT_TRUE(harness.Window().SaveConfigurationFile(ownProfile));
        app_testing::MakeProfile(homeProfile, {{"Network", "ComputerName", "HOMEPC"},
                                               {"Network", "HostName", "homepc"},
                                               {"Network", "Domain", "home.example"}});
    } else {
        for (const auto& [profile, name] :
             {std::pair(ownProfile, own[0]), std::pair(homeProfile, std::string("HOMEPC"))}) {
            ASSERT_TRUE(winsys::WritePrivateProfileStringA("Network", "ComputerName", name.c_str(),
                                                           profile.c_str()));
        }
    }
    const auto restartsOffered = [&harness] {
        const auto& shown = harness.Dialogs().Shown();
        return std::count(shown.begin(), shown.end(), "frmRestart");
    };
    for (const std::string& profile : {homeProfile, ownProfile}) {
        harness.Destroy();
        ASSERT_TRUE(harness.Start());
        ASSERT_TRUE(harness.Window().OpenConfigurationFile(profile));
        const auto offeredBefore = restartsOffered();
        harness.Boxes().Answer(platform::vbYes);
        harness.Window().ApplyCurrentConfiguration();
        EXPECT_FALSE(harness.Window().mblnChanged) << profile;
        EXPECT_EQ(restartsOffered() - offeredBefore,
                  profile == homeProfile || c.restartOfferedBack ? 1 : 0)
            << profile;
    }
    ASSERT_TRUE(app_testing::PowerRequests(harness.Machine().Get()).empty());

    winsys::RestartComputerNames();
    harness.Destroy();
    ASSERT_TRUE(harness.Start());

    EXPECT_EQ(names(), own);
}

INSTANTIATE_TEST_SUITE_P(Families, NamesAfterRestartTest,
                         ::testing::Values(NamesBackCase{"Whole2000", "2000", true, false},
                                           NamesBackCase{"WholeXp", "xp", true, false},
                                           NamesBackCase{"Whole2003", "2003", true, false},
                                           NamesBackCase{"WholeNT4", "nt4", true, false},
                                           NamesBackCase{"Whole98", "98", true, true},
                                           NamesBackCase{"ComputerName2000", "2000", false, false},
                                           NamesBackCase{"ComputerNameXp", "xp", false, false},
                                           NamesBackCase{"ComputerName2003", "2003", false, false},
                                           NamesBackCase{"ComputerNameNT4", "nt4", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Invalid addresses --------------------------------------------------------------------------

// A value that never passed through a box (a loaded profile, say) stops the apply and the
// save with the box's message, brings its box forward, and nothing is written.
TEST(ApplyTest, InvalidAddressStopsApplyAndSaveUntilCorrected) {
    ApplyFixture f("xp");
    f.Window().SSTab()->setCurrentIndex(4);
    f.Window().mobjNetConfig->DefaultGateway("10.0.0.1,,10.0.0.2");
    f.Window().mobjNetConfig->DNSServers("10.0.0.53");
    f.Window().UpdateStatusBar(app::frmMain::kStatusChanged);
    const std::string before = f.Export(kSystem);
    f.Window().ApplyCurrentConfiguration();
    EXPECT_EQ(f.Harness().Prompts(), (std::vector<std::string>{GetMessageText(22)}));
    EXPECT_EQ(f.Export(kSystem), before);
    EXPECT_EQ(f.Window().SSTab()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f.Window().txtField(4));
    EXPECT_FALSE(f.Window().ApplyConfiguration());
    EXPECT_TRUE(f.Window().mblnApplyFailed);
    EXPECT_EQ(f.Export(kSystem), before);
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), testing_support::kMissing);

    const std::string file = f.Harness().HostFile("bad.wdo");
    f.Window().mobjConfig->ConfFile(file);
    EXPECT_EQ(f.Window().SaveFile(), app::frmMain::SaveOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(file));

    Type(&f.Window(), Box(4), "10.0.0.1,10.0.0.2");
    EXPECT_EQ(f.Window().SaveFile(), app::frmMain::SaveOutcome::Saved);
    f.Harness().Boxes().Answer(platform::vbYes);
    f.Window().ApplyCurrentConfiguration();
    EXPECT_EQ(f.Harness().Prompts().back(), GetMessageText(11));
}

}  // namespace
