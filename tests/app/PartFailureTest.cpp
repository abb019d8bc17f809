// Every part of an apply counts: a browser part or an add-in that cannot write what it was
// given makes the apply a failed one, in the window (message 72 naming the setting by its
// caption, the window still changed, the previous last file kept, no automatic restart)
// and in the real program's hidden run (exit status 1 and a "Wdo:" line, no restart). One
// table of causes serves both; a clean row shows that the same setup does restart.

#include <gtest/gtest.h>

#include <QLabel>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tests/app/AddInTestSupport.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/app/WdoProcessSupport.h"
#include "tests/browsers/RegistryDatWriter.h"
#include "tests/common/RegistrySupport.h"
#include "winsys/FileSystem.h"
#include "winsys/Folders.h"

namespace {

namespace fs = std::filesystem;
using platform::modLocalization::GetMessageText;

const std::string kAppData = "C:\\Documents and Settings\\jsmith\\Application Data";
const std::string kPrefs = kAppData + "\\Mozilla\\Profiles\\default\\k2m4x1yz.slt\\prefs.js";
const std::string kOperaIni = kAppData + "\\Opera\\Opera7\\profile\\opera6.ini";
constexpr const char* kProfile = "C:\\Profiles\\part.wdo";

using Edits = std::vector<std::tuple<const char*, const char*, const char*>>;

struct PartCase {
    const char* name;
    // Arranges the machine (after the profile was made) and says what the profile holds.
    std::function<void(testing_support::TestMachine&)> arrange;
    Edits edits;
    // The item of message 72, or nullptr for the clean apply.
    const char* notApplied;
};

void PrintTo(const PartCase& c, std::ostream* os) {
    *os << c.name;
}

void ReadOnly(const std::string& path) {
    ASSERT_TRUE(winsys::SetFileAttributesA(path.c_str(), winsys::FILE_ATTRIBUTE_READONLY));
}

// A Mozilla profile registry naming one profile, P1, whose folder holds no prefs.js.
void ProfileWithoutPrefs(testing_support::TestMachine&) {
    const testing_support::RegDatKey profile{"P1", {{"directory", "C:\\P1"}}, {}};
    const testing_support::RegDatKey profiles{"Profiles", {}, {profile}};
    testing_support::RegDatWriter writer;
    writer.Root({"/", {}, {{"Common", {}, {profiles}}}});
    testing_support::WriteFile(winsys::ResolvePath(kAppData + "\\Mozilla\\registry.dat"),
                               writer.Bytes());
}

// The add-in that fails comes first: the one after it is still applied.
void FailingAddIn(testing_support::TestMachine&) {
    using namespace addin_testing;
    for (const char* name : {"TestAddIn.Failing", "TestAddIn.After"})
        RegisterClass(name, TestLibrary());
    SetTestBehaviour("TestAddIn.Failing", "Failing", "ApplySettings");
    InstallAddIn("Failing", "TestAddIn.Failing", "XP", "1");
    InstallAddIn("After", "TestAddIn.After", "XP", "1");
}

// An add-in that lacks the member: the same failure, by the add-in's name.
void AddInWithoutApplySettings(testing_support::TestMachine&) {
    using namespace addin_testing;
    RegisterClass("TestAddIn.NoApply", TestLibrary());
    SetTestBehaviour("TestAddIn.NoApply", "Missing", "ApplySettings");
    InstallAddIn("Time Keeper", "TestAddIn.NoApply", "*", "1");
}

void WithoutInternetSettings(testing_support::TestMachine&) {
    ASSERT_TRUE(testing_support::ImportReg(
        "[-HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
        "Settings]"));
}

// The browser rows switch the General section off, so that only the browser is applied.
const PartCase kPartCases[] = {
    {"Clean",
     [](testing_support::TestMachine&) {},
     {{"Enabled Sections", "General", "0"}, {"Opera", "DefHomePage", "http://changed/"}},
     nullptr},
    {"NetscapePortNoNumber",
     [](testing_support::TestMachine&) {},
     {{"Enabled Sections", "General", "0"}, {"Netscape Navigator", "NNHTTPPORT", "abc"}},
     "HTTP (Netscape), Netscape"},
    {"ReadOnlyPrefs",
     [](testing_support::TestMachine&) { ReadOnly(kPrefs); },
     {{"Enabled Sections", "General", "0"},
      {"Netscape Navigator", "NNDEFHOMEPAGE", "http://changed/"}},
     "Netscape"},
    {"ReadOnlyOperaIni",
     [](testing_support::TestMachine&) { ReadOnly(kOperaIni); },
     {{"Enabled Sections", "General", "0"}, {"Opera", "DefHomePage", "http://changed/"}},
     "Opera"},
    {"OperaHomePageWithALineBreak",
     [](testing_support::TestMachine&) {},
     {{"Enabled Sections", "General", "0"},
      {"Opera", "DefHomePage", "{ESCAPED}http://a.example/\\nInjected Key=evil"}},
     "Opera"},
    // The dial-up list is named by its frame, not by a connection method the user may not
    // have chosen.
    {"StandardUserDialUp",
     [](testing_support::TestMachine& m) { m->SetStandardUser(true); },
     {{"Enabled Sections", "General", "0"},
      {"Internet Explorer", "EnableAutoDial", "0"},
      {"Internet Explorer", "DialupISP", "Office VPN"}},
     "Connection Method (Internet Explorer)"},
    // Without Internet Settings nothing of it is written: each setting by its own control,
    // the connection method by the option that was chosen.
    {"NoInternetSettingsByModem",
     WithoutInternetSettings,
     {{"Enabled Sections", "General", "0"},
      {"Internet Explorer", "ProxyServer", "p:80"},
      {"Internet Explorer", "ProxyEnable", "1"},
      {"Internet Explorer", "ProxyOverride", "a.example.com"},
      {"Internet Explorer", "EnableAutoDial", "1"},
      {"Internet Explorer", "AutoDetectSettings", "0"}},
     "Proxy Settings (Internet Explorer), Use proxy to access the Internet (Internet Explorer), "
     "Do not use proxy server for addresses beginning with (Internet Explorer), Connect to the "
     "Internet using a MODEM (Internet Explorer)"},
    {"NoInternetSettingsByNetwork",
     WithoutInternetSettings,
     {{"Enabled Sections", "General", "0"},
      {"Internet Explorer", "ProxyEnable", "0"},
      {"Internet Explorer", "EnableAutoDial", "0"},
      {"Internet Explorer", "AutoDetectSettings", "0"}},
     "Proxy Settings (Internet Explorer), Use proxy to access the Internet (Internet Explorer), "
     "Do not use proxy server for addresses beginning with (Internet Explorer), Connect to the "
     "Internet using a local area network (Internet Explorer)"},
    {"FailingAddIn", FailingAddIn, {{"Enabled Sections", "General", "0"}}, "Failing"},
    {"AddInWithoutApplySettings",
     AddInWithoutApplySettings,
     {{"Enabled Sections", "General", "0"}},
     "Time Keeper"},
    {"MissingPrefs",
     ProfileWithoutPrefs,
     {{"Enabled Sections", "General", "0"},
      {"Netscape Navigator", "NNPROFILE", "P1"},
      {"Netscape Navigator", "NNDEFHOMEPAGE", "http://changed/"}},
     "Netscape"},
};

// The profile restarts the machine after a complete apply (AutoReboot, Options\Restart
// "1"), so a failure that went unnoticed would show as a reboot in the journal.
void Arrange(testing_support::TestMachine& machine, const PartCase& c, bool autoApply) {
    fs::create_directories(machine.HostPath("C:\\Profiles"));
    Edits edits = c.edits;
    edits.emplace_back("Advanced", "AutoReboot", "1");
    edits.emplace_back("Advanced", "AutoApply", autoApply ? "1" : "0");
    app_testing::MakeProfile(kProfile, edits);
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", "1"));
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "LastFileApplied",
                                                       "before.wdo"));
    c.arrange(machine);
}

std::string LastFileApplied() {
    return testing_support::Setting("Options", "LastFileApplied");
}

std::size_t Count(const std::vector<std::string>& texts, const std::string& part) {
    std::size_t count = 0;
    for (const std::string& text : texts)
        count += text.find(part) != std::string::npos ? 1 : 0;
    return count;
}

class PartFailureTest : public ::testing::TestWithParam<PartCase> {};

TEST_P(PartFailureTest, TheWindowShowsWhatWasNotAppliedAndStaysChanged) {
    const PartCase& c = GetParam();
    app_testing::MainWindowHarness harness("xp");
    Arrange(harness.Machine(), c, false);
    // A restart the failed apply still needs is offered, not carried out: nobody answers.
    harness.Dialogs().AllowUnexpected = true;
    ASSERT_TRUE(harness.Start());
    app_testing::ShowActive(harness.Window());
    app::frmMain& window = harness.Window();
    ASSERT_TRUE(window.OpenConfigurationFile(kProfile));
    harness.Boxes().Answer(platform::vbYes);
    ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));

    const std::vector<std::string> prompts = harness.Prompts();
    const auto power = app_testing::PowerRequests(harness.Machine().Get());
    if (c.notApplied == nullptr) {
        // The control: a complete apply records itself and restarts as the profile says.
        const std::string marker = GetMessageText(72, "\x01");
        EXPECT_EQ(Count(prompts, marker.substr(0, marker.find('\x01'))), 0u);
        EXPECT_EQ(LastFileApplied(), "part.wdo");
        ASSERT_EQ(power.size(), 1u);
        EXPECT_EQ(power[0].Get("action"), "Reboot");
        return;
    }
    EXPECT_EQ(Count(prompts, GetMessageText(72, c.notApplied)), 1u)
        << testing::PrintToString(prompts);
    EXPECT_EQ(Count(prompts, GetMessageText(11)), 0u);
    EXPECT_TRUE(power.empty());
    EXPECT_FALSE(window.IsUnloaded());
    EXPECT_TRUE(window.mblnChanged);
    EXPECT_EQ(LastFileApplied(), "before.wdo");
    EXPECT_EQ(window.StatusPanel(1)->text(), "Apply failed - Last file applied: before.wdo");
    // A missing preference file is told once, by its name, and not once per setting.
    EXPECT_EQ(Count(prompts, "prefs.js"), std::string(c.name) == "MissingPrefs" ? 1u : 0u);
    EXPECT_EQ(Count(prompts, "clsNavigatorPrefs"),
              std::string(c.name) == "ReadOnlyPrefs" ? 1u : 0u);
}

TEST_P(PartFailureTest, AHiddenRunEndsWithStatusOneAndDoesNotRestart) {
    const PartCase& c = GetParam();
    testing_support::TestMachine machine("xp");
    {
        testing_support::ScriptedMessageBox quiet;
        Arrange(machine, c, true);
    }
    const app_testing::ProcessRun run =
        app_testing::RunWdo(machine, {"/load", machine.HostPath(kProfile).string(), "/hidden"});
    ASSERT_TRUE(run.ended) << run.errors;
    const auto power = app_testing::PowerRequests(machine.Get());
    if (c.notApplied == nullptr) {
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(power.size(), 1u) << run.errors;
        EXPECT_EQ(LastFileApplied(), "part.wdo");
        return;
    }
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find(std::string("Wdo: Settings not applied: ") + c.notApplied),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(run.errors.find(GetMessageText(11)), std::string::npos) << run.errors;
    EXPECT_TRUE(power.empty()) << run.errors;
    EXPECT_EQ(LastFileApplied(), "before.wdo");
    if (std::string(c.name) == "MissingPrefs") {
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; at < run.errors.size(); at = end + 1) {
            end = run.errors.find('\n', at);
            if (end == std::string::npos)
                end = run.errors.size();
            lines.push_back(run.errors.substr(at, end - at));
        }
        EXPECT_EQ(Count(lines, "prefs.js"), 1u) << run.errors;
    }
    if (std::string(c.name) == "FailingAddIn") {
        EXPECT_EQ(testing_support::LogTexts(machine, "Information",
                                            "TestAddIn TestAddIn.After ApplySettings()")
                      .size(),
                  1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Causes, PartFailureTest, ::testing::ValuesIn(kPartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
