// Values users really have, through every step a profile takes in the window: saved, opened
// (the tabs filled from it), kept through an open that is refused, and applied together with
// a change of something else. What reaches the profile file and the machine is compared byte
// for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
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
using testing_support::RegistryText;

// Path of the Mozilla prefs.js on the test machine; PrefsLine and SetPref turn it into a host file
// with HostPath, and the Netscape cases read and write their prefs there.
constexpr const char* kPrefs =
    "C:\\Documents and Settings\\jsmith\\Application Data\\Mozilla\\Profiles\\default\\"
    "k2m4x1yz.slt\\prefs.js";
// Opera's ini on the test machine; OperaValue reads sections and keys of it with winsys::ini, and
// one case writes its exceptions here before the window starts.
constexpr const char* kOperaIni =
    "C:\\Documents and Settings\\jsmith\\Application Data\\Opera\\Opera7\\profile\\opera6.ini";
// The IE proxy key that ieApplied and the ProxyOverride case read through RegistryText.
constexpr const char* kInternetSettings =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// A list of hosts, `length` characters long, with `separator` between them.
std::string HostList(const std::string& separator, std::size_t length = 1000) {
    // Built to at least `length` and then cut: with ";" the first host is 26 characters and each
    // further one adds 27, so 38 hosts (host100 to host137) make 1025 characters before the
    // resize.
    std::string list;
    for (int host = 0; list.size() < length; ++host)
        list += (host > 0 ? separator : "") + "host" + std::to_string(100 + host) +
                ".branch.example.com";
    // Truncating to exactly `length` usually leaves the last host cut off mid-name, so the value
    // ends in a partial host.
    list.resize(length);
    return list;
}

// The line of prefs.js that sets `pref`, or "<missing>".
std::string PrefsLine(testing_support::TestMachine& machine, const std::string& pref) {
    // The whole file is read again on every call, so the result reflects whatever an apply has
    // just written.
    const std::string content = testing_support::ReadFile(machine.HostPath(kPrefs));
    const std::string start = "user_pref(\"" + pref + "\", ";
    // Only the first matching line counts; the closing quote in `start` stops a pref whose name
    // merely begins with `pref` from matching.
    const std::size_t at = content.find(start);
    if (at == std::string::npos)
        return "<missing>";
    // With no newline after the match, find gives npos and substr takes the rest of the file.
    std::string line = content.substr(at, content.find('\n', at) - at);
    // prefs.js lines may end in CRLF; dropping the carriage return lets the line be compared with
    // an expected string that has none.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::string OperaValue(testing_support::TestMachine& machine, const char* section,
                       const char* key) {
    // An absent key yields "<missing>", so a comparison fails with a readable value instead of an
    // empty optional.
    return winsys::ini::Read(machine.HostPath(kOperaIni), section, key).value_or("<missing>");
}

// Gives `pref` the string literal `literal` (written as it stands) in prefs.js: its line
// replaced, or a new one before the last line.
void SetPref(testing_support::TestMachine& machine, const std::string& pref,
             const std::string& literal) {
    const fs::path file = machine.HostPath(kPrefs);
    std::string content = testing_support::ReadFile(file);
    // `literal` goes between the quotes unescaped, so a backslash sequence passed in reaches the
    // file as the same characters.
    const std::string line = "user_pref(\"" + pref + "\", \"" + literal + "\");";
    const std::size_t at = content.find("user_pref(\"" + pref + "\", ");
    // The replacement stops at the next carriage return, so the old line's CRLF ending stays in
    // place.
    if (at != std::string::npos)
        content.replace(at, content.find('\r', at) - at, line);
    else
        content.insert(content.rfind("user_pref("), line + "\r\n");
    testing_support::WriteFile(file, content);
}

// One value under test: how it gets into the window, where the profile and the machine keep it,
// and how each is read back for comparison.
struct RoundTripCase {
    // Shown by SCOPED_TRACE so a failure names its case.
    const char* name;
    std::function<void(testing_support::TestMachine&)> prepare;  // before the window starts
    // When true, store is not called before the first check, so held must already return `value`
    // as read from the machine by Start.
    bool fromMachine;  // the value is the machine's; otherwise the user enters it
    // Stores a value as an edit in the window does.
    std::function<void(frmMain&, const std::string&)> store;
    // Also selects the entry rewritten to "refused" in the refused profile; the account case
    // leaves both null and is checked only through held.
    const char* section;  // where the profile keeps it; null: not looked at
    const char* key;
    // What held must return after the first store, after the open and after the refused open.
    std::string value;
    std::function<std::string(frmMain&)> held;
    // Called only when onMachine is set, just before the apply.
    std::function<void(frmMain&)> changeSomethingElse;
    std::function<std::string(testing_support::TestMachine&)> onMachine;  // null: not applied
    // Can differ from value: for prefs.js it is the whole user_pref line.
    std::string expectedOnMachine;
    // Whether the change of something else reached the machine; null: not looked at.
    std::function<bool(testing_support::TestMachine&)> otherApplied = nullptr;
};

// The strings are built once and captured by value in the lambdas that need them.
std::vector<RoundTripCase> Cases() {
    // Each browser gets its own separator; all three lists are 1000 characters.
    const std::string ieHosts = HostList(";");
    const std::string nnHosts = HostList(", ");
    const std::string operaHosts = HostList(",");
    // Longer than a text box holds unless told otherwise.
    const std::string longOperaHosts = HostList(",", 40000);
    const std::string longNNHosts = HostList(", ", 40000);
    // 31 characters of address plus 40000 x's: 40031 in all.
    const std::string longHome = "http://intranet.example.com/?q=" + std::string(40000, 'x');
    // "EXAMPLE\\" is 8 characters, so the account is 8 + 192 = 200.
    const std::string account = "EXAMPLE\\" + std::string(192, 'a');
    // The quotes and two trailing blanks must reach the machine unchanged.
    const std::string quoted = "\"Front desk\"  ";
    const std::string quotedHome = "  \"http://intranet.example.com/\"";
    // The literal is split before the "d" because a hex escape would otherwise take the following
    // hex digit into itself.
    const std::string polish =
        "http://example.pl/\xC5\x81\xC3\xB3"
        "d\xC5\xBA";
    const std::string japanese = "http://example.jp/\xE3\x81\x82/\x81\x8D\x8F\x90\x9D";
    // The change of something else is the same browser's HTTP proxy, so the apply has to write
    // that browser's settings too.
    const auto ieOther = [](frmMain& w) { w.mobjIE->HTTPAddress("other.example.com"); };
    const auto nnOther = [](frmMain& w) { w.mobjNN->HTTPAddress("other.example.com"); };
    const auto operaOther = [](frmMain& w) { w.mobjOpera->HTTPAddress("other.example.com"); };
    // A substring test, since ProxyServer can hold more than this one address.
    const auto ieApplied = [](testing_support::TestMachine&) {
        return RegistryText(kInternetSettings, "ProxyServer").find("other.example.com") !=
               std::string::npos;
    };
    const auto nnApplied = [](testing_support::TestMachine& m) {
        return PrefsLine(m, "network.proxy.http") ==
               "user_pref(\"network.proxy.http\", \"other.example.com\");";
    };
    const auto operaApplied = [](testing_support::TestMachine& m) {
        // rfind at position 0 is a starts-with test, so anything after the address still passes.
        return OperaValue(m, "Proxy", "HTTP Server").rfind("other.example.com", 0) == 0;
    };
    return {
        {"IEThousandCharacterExceptions", nullptr, false,
         [](frmMain& w, const std::string& v) {
             // The ";<local>" suffix becomes the flag and the rest the exceptions; with no suffix,
             // as for "shown.example.com", rfind gives npos and the whole string becomes the
             // exceptions while the flag is still set.
             w.mobjIE->IgnoreLocalAddresses(true);
             w.mobjIE->ProxyExceptions(v.substr(0, v.rfind(";<local>")));
         },
         "Internet Explorer", "ProxyOverride", ieHosts + ";<local>",
         [](frmMain& w) {
             // Puts the suffix back from the flag, so held equals value, which carries ";<local>".
             return w.mobjIE->ProxyExceptions() +
                    (w.mobjIE->IgnoreLocalAddresses() ? ";<local>" : "");
         },
         ieOther,
         [](testing_support::TestMachine&) {
             return RegistryText(kInternetSettings, "ProxyOverride");
         },
         ieHosts + ";<local>", ieApplied},
        {"NetscapeThousandCharacterExceptions", nullptr, false,
         [](frmMain& w, const std::string& v) { w.mobjNN->ProxyExceptions(v); },
         "Netscape Navigator", "NNPROXYOVERRIDE", nnHosts,
         [](frmMain& w) { return w.mobjNN->ProxyExceptions(); }, nnOther,
         [](testing_support::TestMachine& m) {
             // The expected line is built with the same quoting that PrefsLine returns.
             return PrefsLine(m, "network.proxy.no_proxies_on");
         },
         "user_pref(\"network.proxy.no_proxies_on\", \"" + nnHosts + "\");", nnApplied},
        {"OperaThousandCharacterExceptions", nullptr, false,
         [](frmMain& w, const std::string& v) { w.mobjOpera->ProxyExceptions(v); }, "Opera",
         "ProxyExceptions", operaHosts, [](frmMain& w) { return w.mobjOpera->ProxyExceptions(); },
         operaOther,
         [](testing_support::TestMachine& m) { return OperaValue(m, "Proxy", "No Proxy Servers"); },
         operaHosts, operaApplied},
        {"OperaExceptionsOf40000CharactersOnTheMachine",
         [longOperaHosts](testing_support::TestMachine& m) {
             // An ASSERT inside the lambda returns only from the lambda; the failure is recorded
             // and the case goes on.
             ASSERT_TRUE(winsys::ini::Write(m.HostPath(kOperaIni), "Proxy", "No Proxy Servers",
                                            longOperaHosts.c_str()));
         },
         true, [](frmMain& w, const std::string& v) { w.mobjOpera->ProxyExceptions(v); }, "Opera",
         "ProxyExceptions", longOperaHosts,
         [](frmMain& w) { return w.mobjOpera->ProxyExceptions(); }, operaOther,
         [](testing_support::TestMachine& m) { return OperaValue(m, "Proxy", "No Proxy Servers"); },
         longOperaHosts, operaApplied},
        {"NetscapeExceptionsOf40000Characters", nullptr, false,
         [](frmMain& w, const std::string& v) { w.mobjNN->ProxyExceptions(v); },
         "Netscape Navigator", "NNPROXYOVERRIDE", longNNHosts,
         [](frmMain& w) { return w.mobjNN->ProxyExceptions(); }, nnOther,
         [](testing_support::TestMachine& m) {
             return PrefsLine(m, "network.proxy.no_proxies_on");
         },
         "user_pref(\"network.proxy.no_proxies_on\", \"" + longNNHosts + "\");", nnApplied},
        {"IEHomePageOf40000Characters", nullptr, false,
         [](frmMain& w, const std::string& v) { w.mobjIE->DefaultHomePage(v); },
         "Internet Explorer", "DefHomePage", longHome,
         [](frmMain& w) { return w.mobjIE->DefaultHomePage(); }, ieOther,
         [](testing_support::TestMachine&) {
             return RegistryText("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main",
                                 "Start Page");
         },
         longHome, ieApplied},
        {"AccountOf200Characters", nullptr, false,
         [](frmMain& w, const std::string& v) { w.mobjNetConfig->NTDomainUserName(v); }, nullptr,
         nullptr, account, [](frmMain& w) { return w.mobjNetConfig->NTDomainUserName(); }, nullptr,
         nullptr, ""},
        {"DescriptionInQuotesWithBlanks", nullptr, false,
         [](frmMain& w, const std::string& v) { w.mobjNetConfig->ComputerDescription(v); },
         "Network", "ComputerDescription", quoted,
         [](frmMain& w) { return w.mobjNetConfig->ComputerDescription(); },
         [](frmMain& w) { w.mobjNetConfig->Workgroup("OTHERGROUP"); },
         [](testing_support::TestMachine&) {
             // This case leaves otherApplied null, so neither the workgroup change nor the prompt
             // count is checked.
             return RegistryText(
                 "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\lanmanserver\\"
                 "parameters",
                 "srvcomment");
         },
         quoted},
        {"HomePageInQuotes", nullptr, false,
         [](frmMain& w, const std::string& v) { w.mobjIE->DefaultHomePage(v); },
         "Internet Explorer", "DefHomePage", quotedHome,
         [](frmMain& w) { return w.mobjIE->DefaultHomePage(); }, ieOther,
         [](testing_support::TestMachine&) {
             return RegistryText("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main",
                                 "Start Page");
         },
         quotedHome, ieApplied},
        {"Utf8HomePageOfMozilla",
         [polish](testing_support::TestMachine& m) {
             // Written straight into prefs.js; with fromMachine set, the window has to read these
             // bytes on start unchanged.
             SetPref(m, "browser.startup.homepage", polish);
         },
         true, [](frmMain& w, const std::string& v) { w.mobjNN->DefaultHomePage(v); },
         "Netscape Navigator", "NNDEFHOMEPAGE", polish,
         [](frmMain& w) { return w.mobjNN->DefaultHomePage(); }, nnOther,
         [](testing_support::TestMachine& m) { return PrefsLine(m, "browser.startup.homepage"); },
         "user_pref(\"browser.startup.homepage\", \"" + polish + "\");", nnApplied},
        {"Utf8HomePageOfOpera", nullptr, false,
         [](frmMain& w, const std::string& v) { w.mobjOpera->DefaultHomePage(v); }, "Opera",
         "DefHomePage", japanese, [](frmMain& w) { return w.mobjOpera->DefaultHomePage(); },
         operaOther,
         [](testing_support::TestMachine& m) { return OperaValue(m, "User Prefs", "Home URL"); },
         japanese, operaApplied},
        {"RawTabInPrefs",
         [](testing_support::TestMachine& m) {
             // A raw tab sits in the file, and the expected line keeps it raw, so the apply must
             // not escape it.
             SetPref(m, "mail.identity.organization", "ACME\tWest");
         },
         true, [](frmMain& w, const std::string& v) { w.mobjNN->EMailOrganization(v); },
         "Netscape Navigator", "EMailOrganization", "ACME\tWest",
         [](frmMain& w) { return w.mobjNN->EMailOrganization(); }, nnOther,
         [](testing_support::TestMachine& m) { return PrefsLine(m, "mail.identity.organization"); },
         "user_pref(\"mail.identity.organization\", \"ACME\tWest\");", nnApplied},
        {"EscapedLineBreaksInPrefs",
         [](testing_support::TestMachine& m) {
             // The file holds backslash escapes; the window must show a real newline, carriage
             // return and tab, and the apply must write the escapes back.
             SetPref(m, "mail.identity.username", "John\\nSmith\\r\\tJr.");
         },
         true, [](frmMain& w, const std::string& v) { w.mobjNN->EMailFullName(v); },
         "Netscape Navigator", "EMailFullName", "John\nSmith\r\tJr.",
         [](frmMain& w) { return w.mobjNN->EMailFullName(); }, nnOther,
         [](testing_support::TestMachine& m) { return PrefsLine(m, "mail.identity.username"); },
         "user_pref(\"mail.identity.username\", \"John\\nSmith\\r\\tJr.\");", nnApplied},
    };
}

// One case; a failed assertion ends that case only.
void RunCase(const RoundTripCase& c) {
    {
        MainWindowHarness harness("xp");
        // Runs before Start so the window opens on the prepared files.
        if (c.prepare)
            c.prepare(harness.Machine());
        ASSERT_TRUE(harness.Start());
        frmMain& window = harness.Window();
        // Storing here would cover up a value that was not read from the machine.
        if (!c.fromMachine)
            c.store(window, c.value);
        ASSERT_EQ(c.held(window), c.value);

        // Saved: the file holds the whole value.
        const std::string profile = harness.HostFile("roundtrip.wdo");
        ASSERT_TRUE(window.SaveConfigurationFile(profile));
        if (c.section != nullptr) {
            // Compares the raw entry in the saved file, not what the window makes of it.
            EXPECT_EQ(platform::profile::ReadValue(profile, c.section, c.key), c.value);
        }

        // Opened into the window, which fills every tab from it over another value shown.
        c.store(window, "shown.example.com");
        window.InitializeNICControls();
        window.InitializeIEControls();
        window.InitializeNetscapeControls();
        window.InitializeOperaControls();
        ASSERT_TRUE(window.OpenConfigurationFile(profile));
        EXPECT_EQ(c.held(window), c.value);

        // A profile that cannot be opened (an add-in refuses it, after every part has
        // loaded its other values) leaves every value as it was, and needs no file.
        const std::string refused = harness.HostFile("refused.wdo");
        fs::copy_file(profile, refused);
        if (c.section != nullptr) {
            // If the refused open let this value through, held would return "refused" instead of
            // value.
            ASSERT_TRUE(platform::profile::WriteValue(refused, c.section, c.key, "refused"));
        }
        // A second altered entry, so even the account case, which has no section, would show a
        // leak as an empty name.
        ASSERT_TRUE(platform::profile::WriteValue(refused, "Network", "NTDomainUserName", ""));
        auto failing = std::make_shared<app_testing::FakeAddIn>("Refuses");
        // The add-in fails its load after the other parts have read their values, which makes the
        // open fail.
        failing->failLoad = true;
        ASSERT_TRUE(window.mcolAddIns.Add(failing));
        {
            const testing_support::NoTemporaryFolder noTemporaryFolder;
            EXPECT_FALSE(window.OpenConfigurationFile(refused));
        }
        // Removed so the apply below runs with no add-ins.
        window.mcolAddIns.Clear();
        EXPECT_EQ(c.held(window), c.value);
        // The refused file must not become the window's profile.
        EXPECT_EQ(window.mobjConfig->ConfFile(), profile);

        // Applied with something else changed: the machine gets the value as it was.
        if (c.onMachine) {
            c.changeSomethingElse(window);
            // Counted before the apply, so only prompts raised by the apply are compared.
            const std::size_t boxes = harness.Prompts().size();
            window.mobjConfig->ApplyConfiguration(window.mcolAddIns);
            EXPECT_EQ(c.onMachine(harness.Machine()), c.expectedOnMachine);
            if (c.otherApplied) {
                // A browser's apply went through without a word.
                EXPECT_TRUE(c.otherApplied(harness.Machine()));
                EXPECT_EQ(harness.Prompts().size(), boxes);
            }
        }
    }
}

TEST(ProfileRoundTrip, ValuesKeepEveryByteThroughSaveOpenRefusedOpenAndApply) {
    for (const RoundTripCase& c : Cases()) {
        // Each case runs in turn; a fatal assertion returns from RunCase only, and the trace names
        // the case in any failure.
        SCOPED_TRACE(c.name);
        RunCase(c);
    }
}

}  // namespace
