// What a profile holds decides what an apply changes. A file that holds none of the
// profile's sections (empty, text, comments, blank lines, with any line ends) is refused
// with message 14 and changes nothing on the machine, in the window and in a hidden run; a
// key the profile does not hold leaves the machine's value as it is, a key present and
// empty empties it; a profile saved with lone CR line ends reads as the profile it is.

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <filesystem>
#include <map>
#include <string>

#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/app/WdoProcessSupport.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"

namespace {

namespace fs = std::filesystem;
using platform::modLocalization::GetMessageText;

const std::string kPrefs =
    "C:\\Documents and Settings\\jsmith\\Application Data\\Mozilla\\Profiles\\default\\"
    "k2m4x1yz.slt\\prefs.js";
constexpr const char* kCard =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\"
    "{6E3F2C11-1111-4A11-9111-000000000001}";

// Everything of the machine an apply could change: its registry and the files of drive C:
// (the profile files under C:\Profiles left out). `keepSettings` leaves out the program's
// own settings, which a run records whatever it applies.
std::string MachineState(testing_support::TestMachine& machine, bool keepSettings = true) {
    std::string state;
    for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_USERS"}) {
        const std::string text = app_testing::RegExport(machine.Get(), root);
        bool skipping = false;
        for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
            end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(at, end - at);
            if (!line.empty() && line[0] == '[')
                skipping =
                    !keepSettings && line.rfind("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro", 0) == 0;
            if (!skipping)
                state += line + "\n";
        }
    }
    const fs::path drive = machine.HostPath("C:\\");
    for (const auto& entry : fs::recursive_directory_iterator(drive)) {
        const std::string name = fs::relative(entry.path(), drive).string();
        if (entry.is_regular_file() && name.rfind("Profiles", 0) != 0)
            state += "== " + name + "\n" + testing_support::ReadFile(entry.path());
    }
    return state;
}

struct NonProfileCase {
    const char* name;
    std::string content;
};

void PrintTo(const NonProfileCase& c, std::ostream* os) {
    *os << c.name;
}

const NonProfileCase kNonProfiles[] = {
    {"Empty", ""},
    {"TextWithoutSections", "Office network\r\nIPAddress=10.1.1.1\r\nDHCP=0\r\n"},
    {"CommentsOnly", ";--------\r\n; Wendaro - v3.0.0\r\n;\r\n;--------\r\n"},
    {"BlankLines", "\r\n\r\n   \r\n\t\r\n"},
    {"LineFeedText", "IPAddress=10.1.1.1\nIPMask=255.0.0.0\n"},
    {"CarriageReturnText", "Office network\rIPAddress=10.1.1.1\rDHCP=0\r"},
    {"CarriageReturnComments", ";--------\r; Wendaro - v3.0.0\r;[Network]\r"},
    // Its mark would hide the first section, which switches the network part off.
    {"Utf8WithByteOrderMark",
     "\xEF\xBB\xBF[Enabled Sections]\r\nGeneral=0\r\n[Network]\r\nComputerName=MARKED\r\n"},
};

class NonProfileTest : public ::testing::TestWithParam<NonProfileCase> {};

TEST_P(NonProfileTest, TheWindowRefusesItAndTheMachineKeepsEveryByte) {
    app_testing::MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app_testing::ShowActive(harness.Window());
    app::frmMain& window = harness.Window();
    const std::string file = harness.HostFile("not-a-profile.wdo");
    testing_support::WriteFile(file, GetParam().content);
    const std::string before = MachineState(harness.Machine());

    EXPECT_FALSE(window.OpenConfigurationFile(file));
    EXPECT_EQ(harness.Prompts(), std::vector<std::string>{GetMessageText(14)});
    // Had it been taken, the apply would now write its defaults.
    harness.Boxes().Answer(platform::vbYes);
    harness.Dialogs().AllowUnexpected = true;
    ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));
    EXPECT_EQ(harness.Prompts().back(), GetMessageText(8));
    EXPECT_EQ(MachineState(harness.Machine()), before);
}

TEST_P(NonProfileTest, AHiddenRunRefusesItFailsAndChangesNothing) {
    testing_support::TestMachine machine("xp");
    // The first run registers the program; what follows must change nothing more.
    const app_testing::ProcessRun first = app_testing::RunWdo(machine, {"/hidden"});
    ASSERT_TRUE(first.ended) << first.errors;
    ASSERT_EQ(first.status, 0) << first.errors;
    const fs::path file = machine.Folder() / "not-a-profile.wdo";
    testing_support::WriteFile(file, GetParam().content);
    const std::string before = MachineState(machine, false);

    const app_testing::ProcessRun run =
        app_testing::RunWdo(machine, {"/load", file.string(), "/apply", "/hidden"});
    ASSERT_TRUE(run.ended) << run.errors;
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find(GetMessageText(14)), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Wdo: The file '" + file.string() + "' is not a valid profile."),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(MachineState(machine, false), before);
    EXPECT_TRUE(app_testing::PowerRequests(machine.Get()).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, NonProfileTest, ::testing::ValuesIn(kNonProfiles),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Keys the profile does not hold -------------------------------------------------------

std::string Pref(const std::string& name) {
    const std::string text = testing_support::ReadFile(winsys::ResolvePath(kPrefs));
    const std::string key = "user_pref(\"" + name + "\", ";
    const std::size_t at = text.find(key);
    if (at == std::string::npos)
        return "<missing>";
    return text.substr(at + key.size(), text.find(");", at) - at - key.size());
}

// The bundled example holds no e-mail keys in its Netscape section: applying it keeps the
// user's mail identity, while its proxy and home page arrive.
TEST(MissingKeyTest, TheExampleProfileKeepsTheMailIdentityOfPrefsJs) {
    app_testing::MainWindowHarness harness("xp");
    const fs::path example =
        app_testing::BundledLanguageFile().parent_path().parent_path() / "examples" / "office.wdo";
    const std::string file = harness.HostFile("office.wdo");
    fs::copy_file(example, file);
    ASSERT_EQ(Pref("mail.identity.username"), "\"John Smith\"");
    harness.Dialogs().AllowUnexpected = true;  // the restart the network part needs
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(harness.Window().OpenConfigurationFile(file));  // applies itself

    EXPECT_EQ(Pref("browser.startup.homepage"), "\"http://intranet.office.example.com/\"");
    EXPECT_EQ(Pref("network.proxy.http_port"), "3128");
    EXPECT_EQ(Pref("mail.identity.username"), "\"John Smith\"");
    EXPECT_EQ(Pref("mail.identity.useremail"), "\"jsmith@example.com\"");
    EXPECT_EQ(Pref("mail.leave_on_server"), "<missing>");
}

// Present and empty, a key empties the value; absent, a key of the network section leaves
// the card's address as it is.
TEST(MissingKeyTest, APresentEmptyKeyEmptiesAndAnAbsentOneKeeps) {
    app_testing::MainWindowHarness harness("xp");
    const std::string file = harness.HostFile("keys.wdo");
    {
        testing_support::ScriptedMessageBox quiet;
        app_testing::MakeProfile(file, {{"Netscape Navigator", "EMailFullName", ""},
                                        {"Network", "ComputerDescription", "Desk 7"},
                                        {"Advanced", "AutoApply", "1"}});
    }
    for (const char* key : {"IPAddress", "IPMask", "DefaultGateway", "Adapter"})
        ASSERT_TRUE(winsys::WritePrivateProfileStringA("Network", key, nullptr, file.c_str()));
    const std::string card = app_testing::RegExport(harness.Machine().Get(), kCard);
    harness.Dialogs().AllowUnexpected = true;
    ASSERT_TRUE(harness.Start());
    ASSERT_TRUE(harness.Window().OpenConfigurationFile(file));

    EXPECT_EQ(Pref("mail.identity.username"), "\"\"");
    EXPECT_EQ(Pref("mail.identity.useremail"), "\"jsmith@example.com\"");
    EXPECT_EQ(harness.Window().mobjNetConfig->ComputerDescription(), "Desk 7");
    EXPECT_EQ(app_testing::RegExport(harness.Machine().Get(), kCard), card);
}

// A profile saved with lone CR line ends is the same profile: its values arrive.
TEST(MissingKeyTest, AProfileWithCarriageReturnLineEndsReadsWhole) {
    app_testing::MainWindowHarness harness("xp");
    const std::string file = harness.HostFile("cr.wdo");
    {
        testing_support::ScriptedMessageBox quiet;
        app_testing::MakeProfile(file, {{"Network", "ComputerDescription", "Desk 9"}});
    }
    std::string content = testing_support::ReadFile(file);
    for (std::size_t at = content.find("\r\n"); at != std::string::npos;
         at = content.find("\r\n", at + 1))
        content.erase(at + 1, 1);
    ASSERT_EQ(content.find('\n'), std::string::npos);
    testing_support::WriteFile(file, content);
    ASSERT_TRUE(harness.Start());
    const std::string address = harness.Window().mobjNetConfig->IPAddress();
    ASSERT_FALSE(address.empty());
    ASSERT_TRUE(harness.Window().OpenConfigurationFile(file));
    EXPECT_EQ(harness.Window().txtField(11)->text(), "Desk 9");
    EXPECT_EQ(harness.Window().mobjNetConfig->IPAddress(), address);
}

}  // namespace
