// What an apply tells: a hidden run that applied nothing it was asked to apply ends with
// status 1 and a "Wdo:" line, and says no restart is due; a "{Prompt}" account is asked for
// (or, with nobody to ask, nothing is joined); a setting the Windows family cannot write is
// told once, in the user's words, without failing or keeping the window changed; message 72
// names settings by their captions in the language shown.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/clsRegKey.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/app/WdoProcessSupport.h"
#include "tests/common/RegistrySupport.h"
#include "ui/AnsiText.h"
#include "winsys/Ini.h"

namespace {

namespace fs = std::filesystem;
using app_testing::RunWdo;
using platform::modLocalization::GetMessageText;

constexpr const char* kProfile = "C:\\Profiles\\p.wdo";
using Edits = std::vector<std::tuple<const char*, const char*, const char*>>;

std::string Profile(testing_support::TestMachine& machine, const Edits& edits) {
    fs::create_directories(machine.HostPath("C:\\Profiles"));
    testing_support::ScriptedMessageBox quiet;
    app_testing::MakeProfile(kProfile, edits);
    return machine.HostPath(kProfile).string();
}

// A profile that holds nothing but `edits`.
std::string BareProfile(testing_support::TestMachine& machine, const Edits& edits) {
    fs::create_directories(machine.HostPath("C:\\Profiles"));
    for (const auto& [section, key, value] : edits)
        EXPECT_TRUE(winsys::WritePrivateProfileStringA(section, key, value, kProfile));
    return machine.HostPath(kProfile).string();
}

// A profile that joins the domain CORP with the account asked for at each apply.
Edits PromptJoin(bool autoApply) {
    static const std::string marker = platform::clsRegKey().PassOne("{Prompt}");
    return {{"Network", "NTLogon", "1"},
            {"Network", "NTDomain", "CORP"},
            {"Network", "NTDomainUserName", marker.c_str()},
            {"Advanced", "AutoApply", autoApply ? "1" : "0"}};
}

std::vector<winsys::JournalEntry> Joins(testing_support::TestMachine& machine) {
    return app_testing::JournalEvents(machine.Get(), "NetJoinDomain");
}

// --- Hidden runs that applied nothing -------------------------------------------------------

struct NothingAppliedCase {
    const char* name;
    const char* machine;
    Edits edits;                         // of the profile; none: no profile
    std::vector<std::string> arguments;  // "<profile>" stands for the profile's host path
    const char* said;                    // the "Wdo:" line
};

void PrintTo(const NothingAppliedCase& c, std::ostream* os) {
    *os << c.name;
}

class NothingAppliedTest : public ::testing::TestWithParam<NothingAppliedCase> {};

TEST_P(NothingAppliedTest, TheRunFailsAndSaysWhy) {
    const NothingAppliedCase& c = GetParam();
    testing_support::TestMachine machine(c.machine);
    std::vector<std::string> arguments = c.arguments;
    if (!c.edits.empty()) {
        const std::string profile = Profile(machine, c.edits);
        for (std::string& argument : arguments)
            if (argument == "<profile>")
                argument = profile;
    }
    const app_testing::ProcessRun run = RunWdo(machine, arguments);
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find(std::string("Wdo: ") + c.said), std::string::npos) << run.errors;
    EXPECT_TRUE(Joins(machine).empty());
    EXPECT_TRUE(app_testing::JournalEvents(machine.Get(), "DhcpNotifyConfigChange").empty());
    EXPECT_TRUE(app_testing::PowerRequests(machine.Get()).empty());
    // Nothing was written that waits for a restart, although the profile's settings would.
    EXPECT_EQ(run.errors.find("a restart is due"), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingAppliedTest,
    ::testing::Values(
        NothingAppliedCase{"AutoApplyInvalidAddress",
                           "xp",
                           {{"Network", "IPAddress", "10.0.0.300"},
                            {"Network", "DHCP", "0"},
                            {"Advanced", "AutoApply", "1"}},
                           {"/load", "<profile>", "/hidden"},
                           "The configuration was not applied: an address is invalid."},
        NothingAppliedCase{"AutoApplyPromptAccount",
                           "xp",
                           PromptJoin(true),
                           {"/load", "<profile>", "/hidden"},
                           "The configuration was not applied: nobody gave the domain account"},
        NothingAppliedCase{"ApplySwitchPromptAccount",
                           "xp",
                           PromptJoin(false),
                           {"/load", "<profile>", "/apply", "/hidden"},
                           "The configuration was not applied: nobody gave the domain account"},
        NothingAppliedCase{
            "ApplySwitchJoinRefused",
            "xp",
            // Only the membership: the names are left as they are.
            {{"Network", "NTLogon", "1"},
             {"Network", "NTDomain", "CORP"},
             {"Network", "ComputerName", "{IGNORE}"},
             {"Network", "HostName", "{IGNORE}"}},
            {"/load", "<profile>", "/uid", "CORP\\netadmin", "/pwd", "typo", "/apply", "/hidden"},
            "Settings not applied: NT Domain."},
        NothingAppliedCase{"ApplySwitchPrinterNotInstalled",
                           "xp",
                           // Only the printer: the network settings are left as they are.
                           {{"Network", nullptr, nullptr},
                            {"Printer", "DefaultPrinter", "Nonexistent Printer 42"}},
                           {"/load", "<profile>", "/apply", "/hidden"},
                           "Settings not applied: Default Printer."},
        NothingAppliedCase{"ExportWithoutName",
                           "xp",
                           {},
                           {"/export", "/hidden"},
                           "The report was not exported: no file name was given."},
        NothingAppliedCase{"UnsupportedSystemAskedToApply",
                           "unsupported",
                           {},
                           {"/apply", "/hidden"},
                           "This system is not supported: nothing the command line asked for "
                           "was done."}),
    [](const auto& info) { return std::string(info.param.name); });

// A refused join leaves no restart due, but a new computer name written beside it does: the
// run fails for the domain and still says that a restart waits.
TEST(NothingAppliedTest, ARunThatWroteANewNameBesideARefusedJoinSaysARestartIsDue) {
    testing_support::TestMachine machine("xp");
    const std::string profile = Profile(machine, {{"Network", "ComputerName", "LABPC7"},
                                                  {"Network", "NTLogon", "1"},
                                                  {"Network", "NTDomain", "CORP"}});
    const app_testing::ProcessRun run = RunWdo(
        machine, {"/load", profile, "/uid", "CORP\\netadmin", "/pwd", "typo", "/apply", "/hidden"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("Wdo: Settings not applied: NT Domain."), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("a restart is due"), std::string::npos) << run.errors;
}

// Asking for nothing on an unsupported system is no failure.
TEST(NothingAppliedTest, AHiddenRunThatAsksNothingOnAnUnsupportedSystemEndsWithZero) {
    testing_support::TestMachine machine("unsupported");
    const app_testing::ProcessRun run = RunWdo(machine, {"/hidden"});
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("Wdo:"), std::string::npos) << run.errors;
}

// --- Restart switches after an apply that left no restart due -------------------------------

struct NoRestartDueCase {
    const char* name;
    const char* machine;
    bool standardUser;
    Edits edits;
    // "<profile>" inside an argument stands for the profile's host path.
    std::vector<std::string> arguments;
    int status;
    const char* said;  // the "Wdo:" line; nullptr: none
};

void PrintTo(const NoRestartDueCase& c, std::ostream* os) {
    *os << c.name;
}

// A profile whose loading raises the reset indicator (a new computer name) with an address
// that is none.
const Edits kInvalidAddress = {{"Network", "ComputerName", "NEWNAME7"},
                               {"Network", "IPAddress", "999.1.1.1,"},
                               {"Network", "DHCP", "0"}};

// The workgroup the machine is in, with a domain named for a logon that stays off.
const Edits kDomainNamedInAWorkgroup = {{"Network", "NTLogon", "0"},
                                        {"Network", "NTDomain", "CORP"},
                                        {"Network", "Workgroup", "WORKGROUP"}};

class NoRestartDueTest : public ::testing::TestWithParam<NoRestartDueCase> {};

// The restart switches follow what the apply wrote, not the indicator that loading the
// profile raised: an apply refused or cancelled before writing, or one whose settings that
// need a restart failed or were left as they are, restarts nothing and says no restart is
// due. Force restarts all the same, as asked.
TEST_P(NoRestartDueTest, OnlyForceRestarts) {
    const NoRestartDueCase& c = GetParam();
    testing_support::TestMachine machine(c.machine);
    const std::string profile = Profile(machine, c.edits);
    machine->SetStandardUser(c.standardUser);
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
        if (const auto at = argument.find("<profile>"); at != std::string::npos) {
            argument.replace(at, 9, profile);
        }
    }

    app_testing::ProcessRun run = RunWdo(machine, arguments);
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, c.status) << run.errors;
    if (c.said != nullptr) {
        EXPECT_NE(run.errors.find(std::string("Wdo: ") + c.said), std::string::npos) << run.errors;
    }
    EXPECT_TRUE(app_testing::PowerRequests(machine.Get()).empty()) << run.errors;
    EXPECT_EQ(run.errors.find("a restart is due"), std::string::npos) << run.errors;

    arguments.emplace_back("/force");
    run = RunWdo(machine, arguments);
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(app_testing::PowerRequests(machine.Get()).size(), 1u) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoRestartDueTest,
    ::testing::Values(
        NoRestartDueCase{"QuickApplyPromptAccountReboot",
                         "xp",
                         false,
                         PromptJoin(false),
                         {"/Load \"<profile>\" /Apply /Hidden /Reboot"},
                         1,
                         "The configuration was not applied: nobody gave the domain account"},
        NoRestartDueCase{"PromptAccountShutdown",
                         "xp",
                         false,
                         PromptJoin(false),
                         {"/load", "<profile>", "/apply", "/hidden", "/shutdown"},
                         1,
                         "The configuration was not applied: nobody gave the domain account"},
        NoRestartDueCase{"AutoApplyPromptAccountReboot",
                         "xp",
                         false,
                         PromptJoin(true),
                         {"/load", "<profile>", "/hidden", "/reboot"},
                         1,
                         "The configuration was not applied: nobody gave the domain account"},
        NoRestartDueCase{"InvalidAddressXp",
                         "xp",
                         false,
                         kInvalidAddress,
                         {"/load", "<profile>", "/apply", "/hidden", "/reboot"},
                         1,
                         "The configuration could not be applied."},
        NoRestartDueCase{"InvalidAddress2000",
                         "2000",
                         false,
                         kInvalidAddress,
                         {"/load", "<profile>", "/apply", "/hidden", "/reboot"},
                         1,
                         "The configuration could not be applied."},
        NoRestartDueCase{"InvalidAddress98",
                         "98",
                         false,
                         kInvalidAddress,
                         {"/load", "<profile>", "/apply", "/hidden", "/suspend"},
                         1,
                         "The configuration could not be applied."},
        NoRestartDueCase{"InvalidAddressNT4",
                         "nt4",
                         false,
                         kInvalidAddress,
                         {"/load", "<profile>", "/apply", "/hidden", "/reboot"},
                         1,
                         "The configuration could not be applied."},
        NoRestartDueCase{"AutoApplyInvalidAddress",
                         "xp",
                         false,
                         {{"Network", "ComputerName", "NEWNAME7"},
                          {"Network", "IPAddress", "999.1.1.1,"},
                          {"Network", "DHCP", "0"},
                          {"Advanced", "AutoApply", "1"}},
                         {"/load", "<profile>", "/hidden", "/reboot"},
                         1,
                         "The configuration was not applied: an address is invalid."},
        NoRestartDueCase{"StandardUserRenameRefused",
                         "xp",
                         true,
                         {{"Network", "ComputerName", "NEWNAME7"}},
                         {"/load", "<profile>", "/apply", "/hidden", "/reboot"},
                         1,
                         "Settings not applied: Computer Name, Host."},
        NoRestartDueCase{"WorkgroupLeftAsItIsOnNT4",
                         "nt4",
                         false,
                         {{"Network", "Workgroup", "NEWWG"}},
                         {"/load", "<profile>", "/apply", "/hidden", "/reboot"},
                         0,
                         nullptr},
        // In a workgroup the domain is only named: nothing is joined.
        NoRestartDueCase{"DomainNamedInAWorkgroupXp",
                         "xp",
                         false,
                         kDomainNamedInAWorkgroup,
                         {"/load", "<profile>", "/apply", "/hidden", "/reboot"},
                         0,
                         nullptr},
        NoRestartDueCase{"DomainNamedInAWorkgroup2003",
                         "2003",
                         false,
                         kDomainNamedInAWorkgroup,
                         {"/Load \"<profile>\" /Apply /Hidden /Reboot"},
                         0,
                         nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A profile that applies itself and the apply switch after it apply twice: the second apply
// writes nothing new, and the new name the first wrote still has the restart switch act.
TEST(RestartDueTest, TheFirstOfTwoAppliesOfARunLeavesTheRestartDue) {
    testing_support::TestMachine machine("xp");
    const std::string profile =
        Profile(machine, {{"Network", "ComputerName", "NEWNAME7"}, {"Advanced", "AutoApply", "1"}});
    const app_testing::ProcessRun run =
        RunWdo(machine, {"/Load \"" + profile + "\" /Apply /Hidden /Reboot"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    const auto power = app_testing::PowerRequests(machine.Get());
    ASSERT_EQ(power.size(), 1u) << run.errors;
    EXPECT_EQ(power[0].Get("action"), "Reboot");
}

// On 95/98/ME the workgroup, the logon switch and the logon domain are values of their own,
// each read at the next start: one that Windows refuses does not keep the others that were
// written from the restart they need.
struct PartlyRefusedCase {
    const char* name;
    const char* machine;
    Edits edits;
    const char* said;
};

void PrintTo(const PartlyRefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class PartlyRefusedMembershipTest : public ::testing::TestWithParam<PartlyRefusedCase> {};

TEST_P(PartlyRefusedMembershipTest, WhatWasWrittenLeavesTheRestartDue) {
    const PartlyRefusedCase& c = GetParam();
    testing_support::TestMachine machine(c.machine);
    // Nothing else: the machine's own profile for its DHCP adapter would leave a restart due
    // by itself.
    const std::string profile = BareProfile(machine, c.edits);
    const app_testing::ProcessRun run =
        RunWdo(machine, {"/load", profile, "/apply", "/hidden", "/reboot"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find(std::string("Wdo: ") + c.said), std::string::npos) << run.errors;
    const auto power = app_testing::PowerRequests(machine.Get());
    ASSERT_EQ(power.size(), 1u) << run.errors;
    EXPECT_EQ(power[0].Get("action"), "Reboot");
}

INSTANTIATE_TEST_SUITE_P(Cases, PartlyRefusedMembershipTest,
                         ::testing::Values(PartlyRefusedCase{"BadWorkgroupDomainWritten98",
                                                             "98",
                                                             {{"Network", "Workgroup", "A;B"},
                                                              {"Network", "NTDomain", "LABDOM"}},
                                                             "Settings not applied: Workgroup."},
                                           PartlyRefusedCase{
                                               "LongWorkgroupLogonWrittenMe",
                                               "me",
                                               {{"Network", "NTLogon", "1"},
                                                {"Network", "NTDomain", "LABDOM"},
                                                {"Network", "Workgroup", "THISNAMEISTOOLONG1"}},
                                               "Settings not applied: Workgroup."},
                                           PartlyRefusedCase{"BadDomainWorkgroupWritten95",
                                                             "95",
                                                             {{"Network", "Workgroup", "GOODGRP"},
                                                              {"Network", "NTDomain", "BAD;DOM"}},
                                                             "Settings not applied: NT Domain."}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- DHCP with WINS, as a 2000/XP profile holds them --------------------------------------

// 95/98/ME keep one node type, DHCP or WINS: both asked for end with DHCP, and the run says
// that WINS was not applied. NT 4.0 keeps the WINS servers beside DHCP.
struct DhcpWithWinsCase {
    const char* name;
    const char* machine;
    int status;
    const char* said;  // the "Wdo:" line; null: none
    std::vector<std::tuple<const char*, const char*, const char*>> values;  // key, name, text
};

void PrintTo(const DhcpWithWinsCase& c, std::ostream* os) {
    *os << c.name;
}

class DhcpWithWinsTest : public ::testing::TestWithParam<DhcpWithWinsCase> {};

TEST_P(DhcpWithWinsTest, WhatTheFamilyCannotHoldIsTold) {
    const DhcpWithWinsCase& c = GetParam();
    testing_support::TestMachine machine(c.machine);
    const std::string profile = BareProfile(machine, {{"Network", "DHCP", "1"},
                                                      {"Network", "WINS", "1"},
                                                      {"Network", "NameServer1", "10.9.9.1"},
                                                      {"Network", "NameServer2", "10.9.9.2"}});
    const app_testing::ProcessRun run = RunWdo(machine, {"/load", profile, "/apply", "/hidden"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, c.status) << run.errors;
    if (c.said != nullptr) {
        EXPECT_NE(run.errors.find(std::string("Wdo: ") + c.said), std::string::npos) << run.errors;
    } else {
        EXPECT_EQ(run.errors.find("Wdo:"), std::string::npos) << run.errors;
    }
    for (const auto& [key, name, text] : c.values)
        EXPECT_EQ(testing_support::RegistryText(key, name), text) << key << "\\" << name;
}

constexpr const char* k95Mstcp =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP";
constexpr const char* k9xDialUp =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0001";
constexpr const char* kNt4CardNetBT =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Adapters\\E100B1";

INSTANTIATE_TEST_SUITE_P(
    Cases, DhcpWithWinsTest,
    ::testing::Values(DhcpWithWinsCase{"Win95",
                                       "95",
                                       1,
                                       "Settings not applied: WINS enabled.",
                                       {{k95Mstcp, "NodeType", testing_support::kMissing}}},
                      DhcpWithWinsCase{"Win98",
                                       "98",
                                       1,
                                       "Settings not applied: WINS enabled.",
                                       {{k9xDialUp, "NodeType", testing_support::kMissing}}},
                      DhcpWithWinsCase{"WinMe",
                                       "me",
                                       1,
                                       "Settings not applied: WINS enabled.",
                                       {{k9xDialUp, "NodeType", testing_support::kMissing}}},
                      DhcpWithWinsCase{"NT4",
                                       "nt4",
                                       0,
                                       nullptr,
                                       {{kNt4CardNetBT, "NameServer", "10.9.9.1"},
                                        {kNt4CardNetBT, "NameServerBackup", "10.9.9.2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The "{Prompt}" account of the switch apply -------------------------------------------

// With someone to ask, the switch apply asks as the window does and joins with the typed
// account; the marker itself never reaches the join.
TEST(PromptAccountTest, TheSwitchApplyAsksAndJoinsWithTheTypedAccount) {
    app_testing::MainWindowHarness harness("xp");
    Profile(harness.Machine(), PromptJoin(false));
    harness.Dialogs().Expect([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "frmCredentials");
        gui_testing::Type(&dialog, "txtField(0)", "CORP\\netadmin");
        gui_testing::Type(&dialog, "txtField(1)", "Join2Corp!");
        gui_testing::Click(&dialog, "cmdButton(0)");
    });
    ASSERT_FALSE(harness.Start(std::string("/load ") + kProfile + "/apply/hidden"));
    const auto joins = Joins(harness.Machine());
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].Get("name"), "CORP");
    EXPECT_EQ(joins[0].Get("account"), "CORP\\netadmin");
    EXPECT_EQ(harness.Window().CommandLineExitCode(), 0);
}

TEST(PromptAccountTest, CancellingTheQuestionJoinsNothingAndFailsTheRun) {
    app_testing::MainWindowHarness harness("xp");
    Profile(harness.Machine(), PromptJoin(false));
    harness.Dialogs().Expect([](QDialog& dialog) { gui_testing::Click(&dialog, "cmdButton(1)"); });
    ASSERT_FALSE(harness.Start(std::string("/load ") + kProfile + "/apply/hidden"));
    EXPECT_TRUE(Joins(harness.Machine()).empty());
    EXPECT_EQ(harness.Window().CommandLineExitCode(), 1);
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), testing_support::kMissing);
}

// --- What the family cannot write -----------------------------------------------------------

// On XP the DNS switch has no place of its own: unticking it is told once, in the words of
// its caption, and the apply is a complete one that leaves the window unchanged; the next
// apply without edits is message 8, not a failure for ever.
TEST(UnsupportedSettingTest, TheDnsSwitchOnXpIsToldOnceAndClearsItsMark) {
    app_testing::MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app_testing::ShowActive(harness.Window());
    app::frmMain& window = harness.Window();
    ASSERT_TRUE(window.chkOption(1)->isChecked());
    ASSERT_TRUE(gui_testing::Click(&window, "chkOption(1)"));
    harness.Boxes().Answer(platform::vbYes);
    ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));
    EXPECT_EQ(harness.Prompts(),
              (std::vector<std::string>{GetMessageText(9), GetMessageText(73, "DNS enabled"),
                                        GetMessageText(11)}));
    EXPECT_FALSE(window.mblnChanged);
    EXPECT_EQ(testing_support::Setting("Options", "LastFileApplied"), "[Current Configuration]");

    ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));
    EXPECT_EQ(harness.Prompts().back(), GetMessageText(8));
    EXPECT_EQ(harness.Prompts().size(), 4u);
}

TEST(UnsupportedSettingTest, AHiddenRunOfAProfileWithoutDnsIsNoFailure) {
    testing_support::TestMachine machine("xp");
    const std::string profile = Profile(machine, {{"Network", "EnableDNS", "0"}});
    for (int run = 0; run < 2; ++run) {
        const app_testing::ProcessRun result =
            RunWdo(machine, {"/load", profile, "/apply", "/hidden"});
        ASSERT_TRUE(result.ended) << result.errors;
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_NE(result.errors.find(GetMessageText(73, "DNS enabled")), std::string::npos)
            << result.errors;
        EXPECT_EQ(result.errors.find("Wdo:"), std::string::npos) << result.errors;
    }
}

// --- Message 72 in the language shown -------------------------------------------------------

// The captions come from the tabs as the language file names them: no property names.
TEST(NotAppliedWordsTest, MessagesNameTheSettingsByTheirLocalizedCaptions) {
    app_testing::MainWindowHarness harness("xp");
    fs::copy_file(app_testing::BundledLanguageFile(), harness.Machine().ProgramDir() / "de-DE.wlf");
    harness.SaveSetting("UserInfo", "Language", "de-DE");
    ASSERT_TRUE(harness.Start());
    app_testing::ShowActive(harness.Window());
    app::frmMain& window = harness.Window();
    // A computer name Windows refuses, a description it takes, and the DNS switch.
    ASSERT_TRUE(gui_testing::Type(&window, "txtField(10)", "BAD*NAME"));
    ASSERT_TRUE(gui_testing::Type(&window, "txtField(11)", "Empfang"));
    ASSERT_TRUE(gui_testing::Click(&window, "chkOption(1)"));
    harness.Boxes().Answer(platform::vbYes);
    harness.Dialogs().AllowUnexpected = true;
    ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));

    const auto prompts = harness.Prompts();
    const auto has = [&prompts](const std::string& text) {
        return std::find(prompts.begin(), prompts.end(), text) != prompts.end();
    };
    EXPECT_TRUE(has(GetMessageText(73, "DNS aktiviert"))) << testing::PrintToString(prompts);
    // Message 72 in German, its list beginning with the computer name's caption.
    const std::string notApplied = GetMessageText(72, "Computername");
    const std::string before = notApplied.substr(0, notApplied.find("Computername"));
    ASSERT_EQ(before.rfind("Diese Einstellungen", 0), 0u) << before;
    EXPECT_EQ(std::count_if(prompts.begin(), prompts.end(),
                            [&](const std::string& prompt) {
                                return prompt.rfind(before + "Computername", 0) == 0;
                            }),
              1)
        << testing::PrintToString(prompts);
    for (const std::string& prompt : prompts) {
        EXPECT_EQ(prompt.find("ComputerName"), std::string::npos) << prompt;
        EXPECT_EQ(prompt.find("DNSEnabled"), std::string::npos) << prompt;
    }
    EXPECT_TRUE(window.mblnChanged);
    EXPECT_EQ(window.StatusPanel(1)->text().toStdString().rfind("Apply failed", 0), 0u);
}

}  // namespace
