// Values users really have, through every step a profile takes in the window: saved, opened
// (the tabs filled from it), kept through an open that is refused, and applied together with
// a change of something else. What reaches the profile file and the machine is compared byte
// for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/clsWdoConfig.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "platform/ProfileValues.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/Ini.h"

namespace {

namespace fs = std::filesystem;
using app::frmMain;
using app_testing::MainWindowHarness;

constexpr const char* kPrefs =
    "C:\\Documents and Settings\\jsmith\\Application Data\\Mozilla\\Profiles\\default\\"
    "k2m4x1yz.slt\\prefs.js";
constexpr const char* kOperaIni =
    "C:\\Documents and Settings\\jsmith\\Application Data\\Opera\\Opera7\\profile\\opera6.ini";
constexpr const char* kInternetSettings =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// A list of 40 hosts, 1,000 characters long, with `separator` between them.
std::string HostList(const std::string& separator) {
    std::string list;
    for (int host = 0; list.size() < 1000; ++host)
        list += (host > 0 ? separator : "") + "host" + std::to_string(100 + host) +
                ".branch.example.com";
    list.resize(1000);
    return list;
}

std::string RegistryText(const std::string& key, const std::string& name) {
    const auto stored = testing_support::ReadStored(key, name);
    if (!stored)
        return "<missing>";
    std::string text = stored->bytes;
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

// The line of prefs.js that sets `pref`, or "<missing>".
std::string PrefsLine(testing_support::TestMachine& machine, const std::string& pref) {
    const std::string content = testing_support::ReadFile(machine.HostPath(kPrefs));
    const std::string start = "user_pref(\"" + pref + "\", ";
    const std::size_t at = content.find(start);
    if (at == std::string::npos)
        return "<missing>";
    std::string line = content.substr(at, content.find('\n', at) - at);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string OperaValue(testing_support::TestMachine& machine, const char* section,
                       const char* key) {
    return winsys::ini::Read(machine.HostPath(kOperaIni), section, key).value_or("<missing>");
}

// Gives `pref` the string literal `literal` (written as it stands) in prefs.js: its line
// replaced, or a new one before the last line.
void SetPref(testing_support::TestMachine& machine, const std::string& pref,
             const std::string& literal) {
    const fs::path file = machine.HostPath(kPrefs);
    std::string content = testing_support::ReadFile(file);
    const std::string line = "user_pref(\"" + pref + "\", \"" + literal + "\");";
    const std::size_t at = content.find("user_pref(\"" + pref + "\", ");
    if (at != std::string::npos)
        content.replace(at, content.find('\r', at) - at, line);
    else
        content.insert(content.rfind("user_pref("), line + "\r\n");
    testing_support::WriteFile(file, content);
}

struct RoundTripCase {
    const char* name;
    std::function<void(testing_support::TestMachine&)> prepare;  // before the window starts
    std::function<void(frmMain&)> set;  // the user's edit; null: the value is the machine's
    const char* section;
    const char* key;
    std::string value;
    std::function<std::string(frmMain&)> held;
    std::function<void(frmMain&)> changeSomethingElse;
    std::function<std::string(testing_support::TestMachine&)> onMachine;  // null: not applied
    std::string expectedOnMachine;
};

std::vector<RoundTripCase> Cases() {
    const std::string ieHosts = HostList(";");
    const std::string nnHosts = HostList(", ");
    const std::string operaHosts = HostList(",");
    const std::string account = "EXAMPLE\\" + std::string(192, 'a');
    const std::string quoted = "\"Front desk\"  ";
    const std::string quotedHome = "  \"http://intranet.example.com/\"";
    const std::string polish =
        "http://example.pl/\xC5\x81\xC3\xB3"
        "d\xC5\xBA";
    const std::string japanese = "http://example.jp/\xE3\x81\x82/\x81\x8D\x8F\x90\x9D";
    const auto ieOther = [](frmMain& w) { w.mobjIE->HTTPAddress("other.example.com"); };
    const auto nnOther = [](frmMain& w) { w.mobjNN->HTTPAddress("other.example.com"); };
    const auto operaOther = [](frmMain& w) { w.mobjOpera->HTTPAddress("other.example.com"); };
    return {
        {"IEThousandCharacterExceptions", nullptr,
         [ieHosts](frmMain& w) {
             w.mobjIE->ProxyExceptions(ieHosts);
             w.mobjIE->IgnoreLocalAddresses(true);
         },
         "Internet Explorer", "ProxyOverride", ieHosts + ";<local>",
         [](frmMain& w) {
             return w.mobjIE->ProxyExceptions() +
                    (w.mobjIE->IgnoreLocalAddresses() ? ";<local>" : "");
         },
         ieOther,
         [](testing_support::TestMachine&) {
             return RegistryText(kInternetSettings, "ProxyOverride");
         },
         ieHosts + ";<local>"},
        {"NetscapeThousandCharacterExceptions", nullptr,
         [nnHosts](frmMain& w) { w.mobjNN->ProxyExceptions(nnHosts); }, "Netscape Navigator",
         "NNPROXYOVERRIDE", nnHosts, [](frmMain& w) { return w.mobjNN->ProxyExceptions(); },
         nnOther,
         [](testing_support::TestMachine& m) {
             return PrefsLine(m, "network.proxy.no_proxies_on");
         },
         "user_pref(\"network.proxy.no_proxies_on\", \"" + nnHosts + "\");"},
        {"OperaThousandCharacterExceptions", nullptr,
         [operaHosts](frmMain& w) { w.mobjOpera->ProxyExceptions(operaHosts); }, "Opera",
         "ProxyExceptions", operaHosts, [](frmMain& w) { return w.mobjOpera->ProxyExceptions(); },
         operaOther,
         [](testing_support::TestMachine& m) { return OperaValue(m, "Proxy", "No Proxy Servers"); },
         operaHosts},
        {"AccountOf200Characters", nullptr,
         [account](frmMain& w) { w.mobjNetConfig->NTDomainUserName(account); }, nullptr, nullptr,
         account, [](frmMain& w) { return w.mobjNetConfig->NTDomainUserName(); }, nullptr, nullptr,
         ""},
        {"DescriptionInQuotesWithBlanks", nullptr,
         [quoted](frmMain& w) { w.mobjNetConfig->ComputerDescription(quoted); }, "Network",
         "ComputerDescription", quoted,
         [](frmMain& w) { return w.mobjNetConfig->ComputerDescription(); },
         [](frmMain& w) { w.mobjNetConfig->Workgroup("OTHERGROUP"); },
         [](testing_support::TestMachine&) {
             return RegistryText(
                 "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\"
                 "parameters",
                 "srvcomment");
         },
         quoted},
        {"HomePageInQuotes", nullptr,
         [quotedHome](frmMain& w) { w.mobjIE->DefaultHomePage(quotedHome); }, "Internet Explorer",
         "DefHomePage", quotedHome, [](frmMain& w) { return w.mobjIE->DefaultHomePage(); }, ieOther,
         [](testing_support::TestMachine&) {
             return RegistryText("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main",
                                 "Start Page");
         },
         quotedHome},
        {"Utf8HomePageOfMozilla",
         [polish](testing_support::TestMachine& m) {
             SetPref(m, "browser.startup.homepage", polish);
         },
         nullptr, "Netscape Navigator", "NNDEFHOMEPAGE", polish,
         [](frmMain& w) { return w.mobjNN->DefaultHomePage(); }, nnOther,
         [](testing_support::TestMachine& m) { return PrefsLine(m, "browser.startup.homepage"); },
         "user_pref(\"browser.startup.homepage\", \"" + polish + "\");"},
        {"Utf8HomePageOfOpera", nullptr,
         [japanese](frmMain& w) { w.mobjOpera->DefaultHomePage(japanese); }, "Opera", "DefHomePage",
         japanese, [](frmMain& w) { return w.mobjOpera->DefaultHomePage(); }, operaOther,
         [](testing_support::TestMachine& m) { return OperaValue(m, "User Prefs", "Home URL"); },
         japanese},
        {"RawTabInPrefs",
         [](testing_support::TestMachine& m) {
             SetPref(m, "mail.identity.organization", "ACME\tWest");
         },
         nullptr, "Netscape Navigator", "EMailOrganization", "ACME\tWest",
         [](frmMain& w) { return w.mobjNN->EMailOrganization(); }, nnOther,
         [](testing_support::TestMachine& m) { return PrefsLine(m, "mail.identity.organization"); },
         "user_pref(\"mail.identity.organization\", \"ACME\tWest\");"},
        {"EscapedLineBreaksInPrefs",
         [](testing_support::TestMachine& m) {
             SetPref(m, "mail.identity.username", "John\\nSmith\\r\\tJr.");
         },
         nullptr, "Netscape Navigator", "EMailFullName", "John\nSmith\r\tJr.",
         [](frmMain& w) { return w.mobjNN->EMailFullName(); }, nnOther,
         [](testing_support::TestMachine& m) { return PrefsLine(m, "mail.identity.username"); },
         "user_pref(\"mail.identity.username\", \"John\\nSmith\\r\\tJr.\");"},
    };
}

// Sets TMPDIR to a folder that does not exist while it lives: a step that needed a
// temporary file would fail.
class NoTemporaryFolder {
public:
    NoTemporaryFolder() {
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr)
            previous_ = old;
        ::setenv("TMPDIR", (dir_.Path() / "missing").c_str(), 1);
    }
    ~NoTemporaryFolder() {
        if (previous_)
            ::setenv("TMPDIR", previous_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    testing_support::TempDir dir_;
    std::optional<std::string> previous_;
};

TEST(ProfileRoundTrip, ValuesKeepEveryByteThroughSaveOpenRefusedOpenAndApply) {
    for (const RoundTripCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        MainWindowHarness harness("xp");
        if (c.prepare)
            c.prepare(harness.Machine());
        ASSERT_TRUE(harness.Start());
        frmMain& window = harness.Window();
        if (c.set)
            c.set(window);
        ASSERT_EQ(c.held(window), c.value);

        // Saved: the file holds the whole value.
        const std::string profile = harness.HostFile("roundtrip.wdo");
        ASSERT_TRUE(window.SaveConfigurationFile(profile));
        if (c.section != nullptr)
            EXPECT_EQ(platform::profile::ReadValue(profile, c.section, c.key), c.value);

        // Opened into the window, which fills every tab from it.
        ASSERT_TRUE(window.OpenConfigurationFile(profile));
        EXPECT_EQ(c.held(window), c.value);

        // A profile that cannot be opened (an add-in refuses it, after every part has
        // loaded its other values) leaves every value as it was, and needs no file.
        const std::string refused = harness.HostFile("refused.wdo");
        fs::copy_file(profile, refused);
        if (c.section != nullptr)
            ASSERT_TRUE(platform::profile::WriteValue(refused, c.section, c.key, "refused"));
        ASSERT_TRUE(platform::profile::WriteValue(refused, "Network", "NTDomainUserName", ""));
        auto failing = std::make_shared<app_testing::FakeAddIn>("Refuses");
        failing->failLoad = true;
        ASSERT_TRUE(window.mcolAddIns.Add(failing));
        {
            const NoTemporaryFolder noTemporaryFolder;
            EXPECT_FALSE(window.OpenConfigurationFile(refused));
        }
        window.mcolAddIns.Clear();
        EXPECT_EQ(c.held(window), c.value);
        EXPECT_EQ(window.mobjConfig->ConfFile(), profile);

        // Applied with something else changed: the machine gets the value as it was.
        if (c.onMachine) {
            c.changeSomethingElse(window);
            window.mobjConfig->ApplyConfiguration(window.mcolAddIns);
            EXPECT_EQ(c.onMachine(harness.Machine()), c.expectedOnMachine);
        }
    }
}

}  // namespace
