// Reading a Netscape profile's settings from its prefs.js and writing them back: which
// preference carries which setting, the connection kind, port numbers, the change mark and
// the failures of an apply.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "winsys/FileSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browsers/NavigatorLib.h"
#include "platform/MessageBox.h"
#include "tests/browsers/NavigatorTestSupport.h"
#include "tests/common/TestMachine.h"

namespace {

using browsers::IBrowser;
using browsers::NavigatorLib;
using Lines = std::vector<std::string>;

// Every fixture writes the profile's prefs.js here, in the folder that PrepareText registers for
// the user "tester", so LoadConfiguration finds it as that profile's file. PrefLines reads the
// same path back.
const std::string kPrefs = "C:\\NS\\tester\\prefs.js";

// The value goes in verbatim, so text values must be wrapped with Quoted while numbers and
// booleans are passed bare. For example, Pref("a", "1") gives user_pref("a", 1); and Pref("a",
// Quoted("x")) gives user_pref("a", "x");.
std::string Pref(const std::string& name, const std::string& value) {
    return "user_pref(\"" + name + "\", " + value + ");";
}
// Adds only the surrounding double quotes and escapes nothing; none of the test texts contain a
// quote.
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Every setting that the class moves, as name=value, in the order of the profile section.
Lines Snapshot(const IBrowser& b) {
    // Booleans become "1" or "0", so the snapshot is one list of strings. A failing comparison
    // then prints every setting with its name.
    auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
    // The order matches the expected list in ReadsEverySettingFromItsPreference, and NavigatorMark
    // compares two snapshots of this form, so a new entry must go into both places.
    return {"CurrentProfile=" + b.CurrentProfile(),
            "ProxyEnabled=" + flag(b.ProxyEnabled()),
            "ConnectViaLAN=" + flag(b.ConnectViaLAN()),
            "AutoConfigURL=" + b.AutoConfigURL(),
            "ProxyExceptions=" + b.ProxyExceptions(),
            "HTTPAddress=" + b.HTTPAddress(),
            "HTTPPort=" + b.HTTPPort(),
            "FTPAddress=" + b.FTPAddress(),
            "FTPPort=" + b.FTPPort(),
            "GopherAddress=" + b.GopherAddress(),
            "GopherPort=" + b.GopherPort(),
            "SecureAddress=" + b.SecureAddress(),
            "SecurePort=" + b.SecurePort(),
            "SocksAddress=" + b.SocksAddress(),
            "SocksPort=" + b.SocksPort(),
            "SocksVersion=" + b.SocksVersion(),
            "WAISAddress=" + b.WAISAddress(),
            "WAISPort=" + b.WAISPort(),
            "DefaultHomePage=" + b.DefaultHomePage(),
            "EMailFullName=" + b.EMailFullName(),
            "EMailAddr=" + b.EMailAddr(),
            "EMailReplyToAddr=" + b.EMailReplyToAddr(),
            "EMailPOP3Server=" + b.EMailPOP3Server(),
            "EMailPOP3Login=" + b.EMailPOP3Login(),
            "EMailSMTPServer=" + b.EMailSMTPServer(),
            "EMailSMTPLogin=" + b.EMailSMTPLogin(),
            "EMailOrganization=" + b.EMailOrganization(),
            "EMailLeaveMailOnServer=" + flag(b.EMailLeaveMailOnServer())};
}

// Each preference has a distinct value, so a setting read from the wrong preference shows. Both
// SOCKS pairs are present (network.hosts.socks_* with 1081 and network.proxy.socks* with 1082), so
// the version cases can tell which pair was read. The mail flag is in capitals on purpose. The
// tests insert extra lines at index 1, between the two comment lines.
const Lines kFullPrefs = {
    "// Netscape preferences",
    Pref("browser.startup.homepage", Quoted("http://home.example.com/")),
    Pref("mail.identity.organization", Quoted("Example Ltd")),
    Pref("mail.identity.reply_to", Quoted("reply@example.com")),
    Pref("mail.identity.useremail", Quoted("jsmith@example.com")),
    Pref("mail.identity.username", Quoted("John Smith")),
    Pref("mail.leave_on_server", "TRUE"),
    Pref("mail.pop_name", Quoted("jsmith")),
    Pref("mail.smtp_name", Quoted("jsmith-smtp")),
    Pref("network.hosts.pop_server", Quoted("pop.example.com")),
    Pref("network.hosts.smtp_server", Quoted("smtp.example.com")),
    Pref("network.hosts.socks_server", Quoted("socks4.example.com")),
    Pref("network.hosts.socks_serverport", "1081"),
    Pref("network.proxy.autoconfig_url", Quoted("http://wpad.example.com/proxy.pac")),
    Pref("network.proxy.ftp", Quoted("ftp.example.com")),
    Pref("network.proxy.ftp_port", "2121"),
    Pref("network.proxy.gopher", Quoted("gopher.example.com")),
    Pref("network.proxy.gopher_port", "70"),
    Pref("network.proxy.http", Quoted("http.example.com")),
    Pref("network.proxy.http_port", "8080"),
    Pref("network.proxy.no_proxies_on", Quoted("localhost, .example.com")),
    Pref("network.proxy.socks", Quoted("socks6.example.com")),
    Pref("network.proxy.socks_port", "1082"),
    Pref("network.proxy.ssl", Quoted("ssl.example.com")),
    Pref("network.proxy.ssl_port", "443"),
    Pref("network.proxy.type", "1"),
    Pref("network.proxy.wais", Quoted("wais.example.com")),
    Pref("network.proxy.wais_port", "210"),
    "// end"};

// Splits on CR LF only, so a lone LF stays inside its line. A final CR LF gives no empty last
// element because the remainder is pushed only when non-empty: "a\r\nb\r\n" gives {"a","b"},
// "a\r\n\r\nb" gives {"a","","b"}, and "" gives {}.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    // Each match adds the text before it, and start moves past the two separator characters.
    for (std::size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2) {
        lines.push_back(text.substr(start, at - start));
    }
    // Keeps a last line that has no line end, as in UnmarkedApplyTouchesNothing.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

// Matches whole lines exactly, so spacing and quoting must be exactly what Pref produces.
bool Contains(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Each test gets a fresh simulated machine, a message-box recorder and a warning sink. lib exists
// only after Prepare or PrepareText, so tests that touch lib must call one of them first.
class NavigatorSettings : public ::testing::Test {
protected:
    // Netscape in `version`, with the machine-wide user "tester" and this prefs.js.
    void Prepare(const std::string& version, const Lines& prefs) {
        // The lines are turned into file text by ns_test::PrefsText.
        PrepareText(version, ns_test::PrefsText(prefs));
    }
    // The file has to be in place before LoadConfiguration reads it, so the install, the user with
    // its folder and the prefs file come first. The object is built last.
    void PrepareText(const std::string& version, const std::string& prefs) {
        ns_test::InstallNetscape(version);
        ns_test::SetMachineUser("tester", "C:\\NS\\tester");
        ns_test::WriteMachineFile(kPrefs, prefs);
        // Replaces any earlier object; the old one is destroyed at this assignment.
        lib = std::make_unique<NavigatorLib>(&warning);
        lib->LoadConfiguration();
    }
    // A fresh object that reads the file again.
    std::unique_ptr<NavigatorLib> Reread() {
        // Builds a second object that reads the file again, so a test can check what an apply left
        // on disk regardless of what lib holds in memory.
        auto fresh = std::make_unique<NavigatorLib>(&warning);
        fresh->LoadConfiguration();
        return fresh;
    }
    Lines PrefLines() const { return SplitLines(ns_test::ReadMachineFile(kPrefs)); }

    // LogTexts reads the logged texts from this machine, by level ("Debug" or "ERROR").
    testing_support::TestMachine m{"xphome"};
    // Records every message box shown, with its prompt, buttons and title, for the checks on
    // failures.
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;
    // Declared last, so lib is destroyed before warning, whose address it holds. Members are
    // destroyed in reverse order of declaration.
    std::unique_ptr<NavigatorLib> lib;
};

// --- Reading ------------------------------------------------------------------------------

struct VersionCase {
    const char* version;
    // Tested by its first character, so "" means no line is inserted.
    const char* extraLine;  // "" for none
    const char* socksAddress;
    const char* socksPort;
    const char* socksVersion;
};

// Runs the full read once per VersionCase.
class NavigatorReadByVersion : public NavigatorSettings,
                               public ::testing::WithParamInterface<VersionCase> {};

TEST_P(NavigatorReadByVersion, ReadsEverySettingFromItsPreference) {
    const VersionCase& c = GetParam();
    Lines prefs = kFullPrefs;
    // Index 1 puts the line after the opening comment, among the preferences.
    if (*c.extraLine != '\0') {
        prefs.insert(prefs.begin() + 1, c.extraLine);
    }
    Prepare(c.version, prefs);

    // These are kFullPrefs' values. ConnectViaLAN=0 and ProxyEnabled=1 follow from
    // network.proxy.type 1, and EMailLeaveMailOnServer=1 from "TRUE". Only the SOCKS triple
    // depends on the version.
    const Lines expected = {"CurrentProfile=tester",
                            "ProxyEnabled=1",
                            "ConnectViaLAN=0",
                            "AutoConfigURL=http://wpad.example.com/proxy.pac",
                            "ProxyExceptions=localhost, .example.com",
                            "HTTPAddress=http.example.com",
                            "HTTPPort=8080",
                            "FTPAddress=ftp.example.com",
                            "FTPPort=2121",
                            "GopherAddress=gopher.example.com",
                            "GopherPort=70",
                            "SecureAddress=ssl.example.com",
                            "SecurePort=443",
                            std::string("SocksAddress=") + c.socksAddress,
                            std::string("SocksPort=") + c.socksPort,
                            std::string("SocksVersion=") + c.socksVersion,
                            "WAISAddress=wais.example.com",
                            "WAISPort=210",
                            "DefaultHomePage=http://home.example.com/",
                            "EMailFullName=John Smith",
                            "EMailAddr=jsmith@example.com",
                            "EMailReplyToAddr=reply@example.com",
                            "EMailPOP3Server=pop.example.com",
                            "EMailPOP3Login=jsmith",
                            "EMailSMTPServer=smtp.example.com",
                            "EMailSMTPLogin=jsmith-smtp",
                            "EMailOrganization=Example Ltd",
                            "EMailLeaveMailOnServer=1"};
    EXPECT_EQ(Snapshot(*lib), expected);
    // A plain read must leave the change mark clear and show no message box.
    EXPECT_FALSE(lib->IsModified());
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// The two 4.79 cases read the same, so below 6.0 a network.proxy.socks_version line is ignored and
// SocksVersion stays empty. The 7.1 case shows the stored 4 taking the place of the default 5.
INSTANTIATE_TEST_SUITE_P(Cases, NavigatorReadByVersion,
                         ::testing::Values(
                             // Below 6.0 SOCKS comes from the hosts preferences and has no version.
                             VersionCase{"4.79", "", "socks4.example.com", "1081", ""},
                             VersionCase{"4.79", "user_pref(\"network.proxy.socks_version\", 4);",
                                         "socks4.example.com", "1081", ""},
                             // From 6.0 the proxy preferences, an absent version reading as 5.
                             VersionCase{"6.2", "", "socks6.example.com", "1082", "5"},
                             VersionCase{"7.1", "user_pref(\"network.proxy.socks_version\", 4);",
                                         "socks6.example.com", "1082", "4"}));

struct KindCase {
    // Tested by its first character, so "" leaves the file without a network.proxy.type line.
    const char* typeLine;  // "" for no network.proxy.type line
    bool connectViaLAN;
    bool proxyEnabled;
};

class NavigatorReadKind : public NavigatorSettings,
                          public ::testing::WithParamInterface<KindCase> {};

TEST_P(NavigatorReadKind, ConnectionKindComesFromTheProxyType) {
    // A file with only an HTTP proxy, so the type line alone decides both flags.
    Lines prefs = {"// prefs", Pref("network.proxy.http", Quoted("p")), "// end"};
    if (*GetParam().typeLine != '\0') {
        prefs.insert(prefs.begin() + 1, GetParam().typeLine);
    }
    Prepare("4.79", prefs);
    EXPECT_EQ(lib->ConnectViaLAN(), GetParam().connectViaLAN);
    EXPECT_EQ(lib->ProxyEnabled(), GetParam().proxyEnabled);
}

// Traced through the cases: no type line gives ConnectViaLAN only, 1 gives ProxyEnabled only, and
// 0, 2 and 4 give neither. So LAN comes only from an absent line and the proxy only from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorReadKind,
    ::testing::Values(KindCase{"", true, false},
                      KindCase{"user_pref(\"network.proxy.type\", 1);", false, true},
                      KindCase{"user_pref(\"network.proxy.type\", 2);", false, false},
                      KindCase{"user_pref(\"network.proxy.type\", 0);", false, false},
                      KindCase{"user_pref(\"network.proxy.type\", 4);", false, false}));

TEST_F(NavigatorSettings, TracesTheReadingInOrder) {
    Prepare("4.79", kFullPrefs);
    std::vector<std::string> ours;
    // Only the library's own texts are kept; the constructor's Class_Initialize entry is dropped
    // from the comparison.
    for (const auto& text : ns_test::LogTexts(m, "Debug")) {
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        if (text.rfind("NavigatorLib - ", 0) == 0 && text != "NavigatorLib - Class_Initialize") {
            ours.push_back(text);
        }
    }
    // The texts must match exactly, spelling included. The profile is found first, then the file
    // is read, the proxy group, home page and autoconfig URL follow, then the mail group, and the
    // file is closed last.
    const Lines expected = {"NavigatorLib - LoadConfiguration",
                            "NavigatorLib - Current Profile: tester",
                            "NavigatorLib - mobjPrefsFile.Count: 1",
                            "NavigatorLib - Read Prefs [C:\\NS\\tester\\prefs.js]",
                            "NavigatorLib - Read Settings",
                            "NavigatorLib - getProxyAddresses",
                            "NavigatorLib - getProxyExceptions",
                            "NavigatorLib - getConnectViaLAN",
                            "NavigatorLib - getProxyEnabled",
                            "NavigatorLib - getDeafultHomePage",
                            "NavigatorLib - getAutoConfigURL",
                            "NavigatorLib - Read E-Mail Settings",
                            "NavigatorLib - GetEMailFullName",
                            "NavigatorLib - GetEMailAddr",
                            "NavigatorLib - GetEMailReplyToAddr",
                            "NavigatorLib - GetEMailPOP3Server",
                            "NavigatorLib - GetEMailPOP3Login",
                            "NavigatorLib - GetEMailSMTPServer",
                            "NavigatorLib - GetEMailSMTPLogin",
                            "NavigatorLib - GetEMailOrganization",
                            "NavigatorLib - GetEMailLeaveMailOnServer",
                            "NavigatorLib - Close Prefs File"};
    EXPECT_EQ(ours, expected);
}

// --- The change mark ------------------------------------------------------------------------

struct SetterCase {
    const char* name;
    // Receives the object through the IBrowser interface, so the setters are reached as any caller
    // of the interface would reach them.
    std::function<void(IBrowser&)> set;
    bool marks;
};

class NavigatorMark : public NavigatorSettings, public ::testing::WithParamInterface<SetterCase> {};

// Setters that do not mark are also shown to store nothing. The snapshot is unchanged, every flag
// the class does not carry still reads false, and user agent and DUN stay empty.
TEST_P(NavigatorMark, SupportedSettersMarkAndOthersDoNothing) {
    Prepare("4.79", kFullPrefs);
    IBrowser& browser = *lib;
    const Lines before = Snapshot(browser);
    GetParam().set(browser);
    EXPECT_EQ(browser.IsModified(), GetParam().marks);
    if (!GetParam().marks) {
        EXPECT_EQ(Snapshot(browser), before);
        EXPECT_FALSE(browser.ProxyExceptionsEnabled() || browser.HTTPProxyEnabled() ||
                     browser.SecureProxyEnabled() || browser.FTPProxyEnabled() ||
                     browser.GopherProxyEnabled() || browser.WAISProxyEnabled() ||
                     browser.UseAutoConfigURL() || browser.UseSameProxy() ||
                     browser.AutoDetectSettings() || browser.DisablePWDCache());
        EXPECT_EQ(browser.CurrentUserAgent(), "");
        EXPECT_EQ(browser.CurrentDUN(), "");
    }
}

// IgnoreLocalAddresses marks the object even though HeldOnlySettingNeverReachesPrefs shows it
// writes no preference.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorMark,
    ::testing::Values(
        // Storing the value already held marks too.
        SetterCase{"SameHTTPAddress", [](IBrowser& b) { b.HTTPAddress("http.example.com"); }, true},
        SetterCase{"SameProxyEnabled", [](IBrowser& b) { b.ProxyEnabled(true); }, true},
        SetterCase{"SocksVersion", [](IBrowser& b) { b.SocksVersion("4"); }, true},
        SetterCase{"EMailLeaveMailOnServer", [](IBrowser& b) { b.EMailLeaveMailOnServer(false); },
                   true},
        SetterCase{"IgnoreLocalAddresses", [](IBrowser& b) { b.IgnoreLocalAddresses(true); }, true},
        SetterCase{"UseSameProxy", [](IBrowser& b) { b.UseSameProxy(true); }, false},
        SetterCase{"HTTPProxyEnabled", [](IBrowser& b) { b.HTTPProxyEnabled(true); }, false},
        SetterCase{"UseAutoConfigURL", [](IBrowser& b) { b.UseAutoConfigURL(true); }, false},
        SetterCase{"AutoDetectSettings", [](IBrowser& b) { b.AutoDetectSettings(true); }, false},
        SetterCase{"DisablePWDCache", [](IBrowser& b) { b.DisablePWDCache(true); }, false},
        SetterCase{"CurrentUserAgent", [](IBrowser& b) { b.CurrentUserAgent("Mozilla/4.0"); },
                   false},
        SetterCase{"CurrentDUN", [](IBrowser& b) { b.CurrentDUN("Office"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The DUN list is null and the user-agent list is empty, while the profile list holds the machine
// user's profile.
TEST_F(NavigatorSettings, UnsupportedListsAreAbsent) {
    Prepare("4.79", kFullPrefs);
    const IBrowser& browser = *lib;
    EXPECT_EQ(browser.DUNList(), nullptr);
    EXPECT_TRUE(browser.GetUserAgents().empty());
    // The profiles, unlike the other lists, are there: the one the machine's user has.
    ASSERT_NE(browser.ProfileList(), nullptr);
    EXPECT_EQ(ns_test::Items(browser.ProfileList()), std::vector<std::string>{"tester"});
    EXPECT_TRUE(lib->IsInstalled());
    EXPECT_EQ(lib->VersionString(), "4.79");
}

// The profiles come from the two biff users instead of the machine user, and A is current. B's
// file has no network.proxy.type line, so it reads as LAN.
TEST_F(NavigatorSettings, SwitchingProfileReloadsAndDropsUnappliedChanges) {
    ns_test::InstallNetscape("4.79");
    ns_test::SetBiffCurrentUser("A");
    ns_test::AddBiffUser("A", "C:\\A\\mail\\popstate.dat");
    ns_test::AddBiffUser("B", "C:\\B\\mail\\popstate.dat");
    const std::string prefsA = ns_test::PrefsText(
        {"// a", Pref("network.proxy.http", Quoted("proxy-a")), Pref("network.proxy.type", "1")});
    ns_test::WriteMachineFile("C:\\A\\prefs.js", prefsA);
    ns_test::WriteMachineFile(
        "C:\\B\\prefs.js",
        ns_test::PrefsText({"// b", Pref("network.proxy.http", Quoted("proxy-b")), "// end"}));
    NavigatorLib nav(&warning);
    nav.LoadConfiguration();
    ASSERT_EQ(nav.HTTPAddress(), "proxy-a");

    // Marks the object with an edit that the profile switch must discard.
    nav.HTTPAddress("edited");
    ASSERT_TRUE(nav.IsModified());
    // The switch reloads from B's file: the edit to A is gone, the mark is cleared and A's file is
    // left byte for byte as written.
    nav.CurrentProfile("B");
    EXPECT_EQ(nav.HTTPAddress(), "proxy-b");
    EXPECT_TRUE(nav.ConnectViaLAN());
    EXPECT_FALSE(nav.IsModified());
    EXPECT_EQ(ns_test::ReadMachineFile("C:\\A\\prefs.js"), prefsA);

    // A name that no profile has reads nothing: the settings stay.
    nav.CurrentProfile("nobody");
    EXPECT_EQ(nav.HTTPAddress(), "proxy-b");
    EXPECT_EQ(nav.CurrentProfile(), "nobody");
}

// --- Applying -------------------------------------------------------------------------------

TEST_F(NavigatorSettings, UnmarkedApplyTouchesNothing) {
    // The last line has no line end: any rewrite would add one.
    PrepareText("4.79", "// prefs\r\n" + Pref("network.proxy.http", Quoted("p")));
    const std::string before = ns_test::ReadMachineFile(kPrefs);
    // Nothing was set, so the mark is clear and the apply succeeds without rewriting the file.
    const auto result = lib->ApplyConfiguration();
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(ns_test::ReadMachineFile(kPrefs), before);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    const auto texts = ns_test::LogTexts(m, "Debug");
    // The apply's entry trace is the last debug text, so none of the setProxyAddresses or mail
    // setter steps ran.
    EXPECT_EQ(texts.back(), "NavigatorLib - ApplyConfiguration");
}

struct ApplyVersionCase {
    const char* version;
    // present holds the version's SOCKS lines as they must appear. absent holds substrings that
    // must occur on no line.
    Lines present;
    Lines absent;
};

class NavigatorApplyByVersion : public NavigatorSettings,
                                public ::testing::WithParamInterface<ApplyVersionCase> {};

TEST_P(NavigatorApplyByVersion, WritesEverySettingInItsForm) {
    // Starts from a file with no preferences, so every setting is added as a new line. The result
    // shows where new lines go and in what order.
    Prepare(GetParam().version, {"// keep this comment", "", "// end"});
    lib->HTTPAddress("http.example.com");
    lib->HTTPPort("3128");
    lib->FTPAddress("ftp.example.com");
    // A port of 0 is still written, as the number 0.
    lib->FTPPort("0");
    lib->GopherAddress("");  // empty, as the absent preference reads: nothing is added
    lib->GopherPort("70");
    lib->SecureAddress("ssl.example.com");
    lib->SecurePort("443");
    lib->SocksAddress("socks.example.com");
    lib->SocksPort("1080");
    lib->WAISAddress("wais.example.com");
    lib->WAISPort("210");
    lib->ProxyExceptions("localhost");
    lib->DefaultHomePage("http://start.example.com/");
    lib->AutoConfigURL("http://wpad.example.com/p.pac");
    // Without LAN but with the proxy enabled, the apply writes network.proxy.type 1.
    lib->ConnectViaLAN(false);
    lib->ProxyEnabled(true);
    lib->EMailFullName("Jane Doe");
    lib->EMailAddr("jane@example.com");
    lib->EMailReplyToAddr("reply@example.com");
    lib->EMailPOP3Server("pop.example.com");
    lib->EMailPOP3Login("jane");
    lib->EMailSMTPServer("smtp.example.com");
    lib->EMailSMTPLogin("jane-smtp");
    lib->EMailOrganization("Example Ltd");
    lib->EMailLeaveMailOnServer(true);

    const auto result = lib->ApplyConfiguration();
    EXPECT_TRUE(result.Succeeded());
    // A successful apply clears the mark.
    EXPECT_FALSE(lib->IsModified());
    EXPECT_TRUE(boxes.ShownBoxes().empty());

    const Lines lines = PrefLines();
    // The original first and last lines survive because new lines are inserted before the last
    // line.
    EXPECT_EQ(lines.front(), "// keep this comment");
    EXPECT_EQ(lines.back(), "// end");
    // These are the 22 preferences every version writes, in the order of writing. The home page
    // and the autoconfig URL come after the type, and the mail flag is written as lowercase bare
    // true.
    const Lines common = {
        Pref("network.proxy.http", Quoted("http.example.com")),
        Pref("network.proxy.http_port", "3128"),
        Pref("network.proxy.ftp", Quoted("ftp.example.com")),
        Pref("network.proxy.ftp_port", "0"),
        Pref("network.proxy.gopher_port", "70"),
        Pref("network.proxy.ssl", Quoted("ssl.example.com")),
        Pref("network.proxy.ssl_port", "443"),
        Pref("network.proxy.wais", Quoted("wais.example.com")),
        Pref("network.proxy.wais_port", "210"),
        Pref("network.proxy.no_proxies_on", Quoted("localhost")),
        Pref("network.proxy.type", "1"),
        Pref("browser.startup.homepage", Quoted("http://start.example.com/")),
        Pref("network.proxy.autoconfig_url", Quoted("http://wpad.example.com/p.pac")),
        Pref("mail.identity.username", Quoted("Jane Doe")),
        Pref("mail.identity.useremail", Quoted("jane@example.com")),
        Pref("mail.identity.reply_to", Quoted("reply@example.com")),
        Pref("network.hosts.pop_server", Quoted("pop.example.com")),
        Pref("mail.pop_name", Quoted("jane")),
        Pref("network.hosts.smtp_server", Quoted("smtp.example.com")),
        Pref("mail.smtp_name", Quoted("jane-smtp")),
        Pref("mail.identity.organization", Quoted("Example Ltd")),
        Pref("mail.leave_on_server", "true")};
    for (const auto& line : common) {
        EXPECT_TRUE(Contains(lines, line)) << line;
    }
    for (const auto& line : GetParam().present) {
        EXPECT_TRUE(Contains(lines, line)) << line;
    }
    // Each new line goes before the last one, so the file shows the order of writing: the
    // SOCKS preferences of the version come between the SSL and the WAIS proxy.
    Lines inOrder = {"// keep this comment", ""};
    // The first seven entries end with network.proxy.ssl_port. The version's SOCKS lines go next,
    // then the rest from the WAIS proxy on, and the original empty line stays in second place.
    inOrder.insert(inOrder.end(), common.begin(), common.begin() + 7);
    inOrder.insert(inOrder.end(), GetParam().present.begin(), GetParam().present.end());
    inOrder.insert(inOrder.end(), common.begin() + 7, common.end());
    inOrder.push_back("// end");
    EXPECT_EQ(lines, inOrder);
    // Substring search: "network.proxy.socks" also catches socks_port and socks_version, so 4.79
    // writes no proxy SOCKS line at all, and 6.2 writes no hosts SOCKS line.
    for (const auto& absent : GetParam().absent) {
        for (const auto& line : lines) {
            EXPECT_EQ(line.find(absent), std::string::npos) << line;
        }
    }
    // The trailing quote in the search keeps gopher_port from matching. The empty address produced
    // no network.proxy.gopher line.
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("network.proxy.gopher\""), std::string::npos) << line;
    }
    // Every line ends with CR LF; 22 + 2 or 3 preferences and the three original lines.
    const std::string text = ns_test::ReadMachineFile(kPrefs);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // For 4.79 this is 3 + 22 + 2 = 27 lines, and for 6.2 it is 3 + 22 + 3 = 28.
    EXPECT_EQ(lines.size(), 3 + common.size() + GetParam().present.size());
}

// 4.79 writes SOCKS to the hosts preferences, the same ones it reads, and never writes a version.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorApplyByVersion,
    ::testing::Values(ApplyVersionCase{"4.79",
                                       {Pref("network.hosts.socks_server",
                                             Quoted("socks.example.com")),
                                        Pref("network.hosts.socks_serverport", "1080")},
                                       {"socks_version", "network.proxy.socks"}},
                      // The version read as 5 (no line) is written as the number 5.
                      ApplyVersionCase{"6.2",
                                       {Pref("network.proxy.socks", Quoted("socks.example.com")),
                                        Pref("network.proxy.socks_port", "1080"),
                                        Pref("network.proxy.socks_version", "5")},
                                       {"network.hosts.socks"}}));

struct ApplyKindCase {
    // The two flags set before the apply, the type line expected afterwards, and what a fresh read
    // of the file gives.
    bool connectViaLAN;
    bool proxyEnabled;
    const char* typeLine;  // "" when the line is gone
    bool readLAN;
    bool readProxy;
};

class NavigatorApplyKind : public NavigatorSettings,
                           public ::testing::WithParamInterface<ApplyKindCase> {};

TEST_P(NavigatorApplyKind, LeavesTheConnectionKindThatReadsBack) {
    const ApplyKindCase& c = GetParam();
    // Starts from type 4, so each case shows whether the line is replaced, removed or left alone.
    Prepare("4.79", {"// prefs", Pref("network.proxy.type", "4"), "// end"});
    lib->ConnectViaLAN(c.connectViaLAN);
    lib->ProxyEnabled(c.proxyEnabled);
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());

    Lines typeLines;
    for (const auto& line : PrefLines()) {
        if (line.find("network.proxy.type") != std::string::npos) {
            typeLines.push_back(line);
        }
    }
    // At most one type line remains, which shows the apply replaces the line in place rather than
    // adding a second one.
    EXPECT_EQ(typeLines, *c.typeLine == '\0' ? Lines{} : Lines{c.typeLine});
    auto again = Reread();
    EXPECT_EQ(again->ConnectViaLAN(), c.readLAN);
    EXPECT_EQ(again->ProxyEnabled(), c.readProxy);
}

// Traced through the cases: LAN without proxy removes the line, because absence reads back as LAN.
// The proxy flag writes 1 whether or not LAN is also set, so the proxy wins when both are true.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorApplyKind,
    ::testing::Values(
        ApplyKindCase{true, false, "", true, false},
        ApplyKindCase{false, true, "user_pref(\"network.proxy.type\", 1);", false, true},
        ApplyKindCase{true, true, "user_pref(\"network.proxy.type\", 1);", false, true},
        // Neither is what the stored 4 (automatic detection) reads as already: it stays.
        ApplyKindCase{false, false, "user_pref(\"network.proxy.type\", 4);", false, false}));

// From type 1, having neither flag writes 2. An empty autoconfig URL is still written as "", not
// removed.
TEST_F(NavigatorSettings, NeitherKindWritesAnEmptyAutoConfigUrl) {
    Prepare("4.79", {"// prefs", Pref("network.proxy.autoconfig_url", Quoted("http://old/")),
                     Pref("network.proxy.type", "1"), "// end"});
    lib->ConnectViaLAN(false);
    lib->ProxyEnabled(false);
    lib->AutoConfigURL("");
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    const Lines lines = PrefLines();
    EXPECT_TRUE(Contains(lines, Pref("network.proxy.type", "2")));
    EXPECT_TRUE(Contains(lines, Pref("network.proxy.autoconfig_url", Quoted(""))));
}

TEST_F(NavigatorSettings, MailFlagReadInCapitalsIsWrittenInLowerCase) {
    // The capitals read as true, as in kFullPrefs.
    Prepare("4.79", {"// prefs", Pref("mail.leave_on_server", "TRUE"), "// end"});
    ASSERT_TRUE(lib->EMailLeaveMailOnServer());
    // Setting the mark by hand, without changing any value, makes the apply write every held value
    // again.
    lib->IsModified(true);
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    EXPECT_TRUE(Contains(PrefLines(), Pref("mail.leave_on_server", "true")));
}

struct PortCase {
    const char* text;
    // A null pointer marks a case whose apply must fail.
    const char* written;  // null: the apply fails
    const char* error;    // the logged error of a failure
};

class NavigatorPort : public NavigatorSettings, public ::testing::WithParamInterface<PortCase> {};

// The address changes too and is written before the port, so a failure proves that no part of the
// apply reaches the file.
TEST_P(NavigatorPort, IsWrittenAsA16BitNumberOrFailsTheWholeApply) {
    const PortCase& c = GetParam();
    Prepare("4.79", {"// prefs", Pref("network.proxy.http", Quoted("old")),
                     Pref("network.proxy.http_port", "8080"), "// end"});
    const std::string before = ns_test::ReadMachineFile(kPrefs);
    lib->HTTPAddress("new");  // written before the port
    lib->HTTPPort(c.text);
    const auto result = lib->ApplyConfiguration();

    if (c.written != nullptr) {
        EXPECT_TRUE(result.Succeeded());
        EXPECT_TRUE(Contains(PrefLines(), Pref("network.proxy.http_port", c.written)));
        EXPECT_FALSE(lib->IsModified());
        return;
    }
    // A failure gives exactly one entry, already shown to the user, and leaves the mark set.
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_TRUE(result.failures[0].shown);
    EXPECT_EQ(result.failures[0].source, "clsNavigator:ApplyConfiguration");
    EXPECT_TRUE(lib->IsModified());
    // Nothing of the failed apply reaches the file, also when the object goes away.
    lib.reset();
    EXPECT_EQ(ns_test::ReadMachineFile(kPrefs), before);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "Could not apply Navigator preferences for profile 'tester'.");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation);
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
    // The logged line is the error text followed by " : " and the source.
    EXPECT_EQ(ns_test::LogTexts(m, "ERROR"),
              Lines{std::string(c.error) + " : clsNavigator:ApplyConfiguration"});
}

// Traced through the cases: empty gives 0, and surrounding spaces are dropped. Halves round to
// even: 8080.5 gives 8080, 8081.5 gives 8082, 32767.5 gives 32768. Values up to 65535 pass, while
// 65535.5 rounds past that and overflows. A sign, a second dot, a suffix or letters make the whole
// text a type mismatch.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorPort,
    ::testing::Values(PortCase{"", "0", nullptr}, PortCase{"80", "80", nullptr},
                      PortCase{"8080.5", "8080", nullptr}, PortCase{"8081.5", "8082", nullptr},
                      PortCase{"32767", "32767", nullptr}, PortCase{"443 ", "443", nullptr},
                      PortCase{"40000", "40000", nullptr}, PortCase{"32767.5", "32768", nullptr},
                      PortCase{"65535", "65535", nullptr}, PortCase{" 80", "80", nullptr},
                      PortCase{"1.2.3", nullptr,
                               "Type mismatch: network.proxy.http_port is \"1.2.3\", which is not "
                               "a number. (13)"},
                      PortCase{"8080/tcp", nullptr,
                               "Type mismatch: network.proxy.http_port is \"8080/tcp\", which is "
                               "not a number. (13)"},
                      PortCase{"65535.5", nullptr,
                               "Overflow: network.proxy.http_port is \"65535.5\", above 65535. "
                               "(6)"},
                      PortCase{"65536", nullptr,
                               "Overflow: network.proxy.http_port is \"65536\", above 65535. (6)"},
                      PortCase{"abc", nullptr,
                               "Type mismatch: network.proxy.http_port is \"abc\", which is not a "
                               "number. (13)"},
                      PortCase{"-1", nullptr,
                               "Type mismatch: network.proxy.http_port is \"-1\", which is not a "
                               "number. (13)"}));

// The failed apply kept the mark, so mending the value is enough for the next apply to write it.
// The mark does not need setting again.
TEST_F(NavigatorSettings, FailedApplyCanBeRepeatedOnceTheValueIsMended) {
    Prepare("4.79", {"// prefs", Pref("network.proxy.http_port", "8080"), "// end"});
    lib->HTTPPort("70000");
    ASSERT_FALSE(lib->ApplyConfiguration().Succeeded());
    lib->HTTPPort("3128");
    EXPECT_TRUE(lib->ApplyConfiguration().Succeeded());
    EXPECT_TRUE(Contains(PrefLines(), Pref("network.proxy.http_port", "3128")));
}

// The read-only attribute makes the rewrite fail after reading succeeded. The failure is reported
// once, the mark stays and the file is unchanged.
TEST_F(NavigatorSettings, APrefsFileThatCannotBeRewrittenIsReportedAndStaysMarked) {
    Prepare("4.79", kFullPrefs);
    const std::string before = ns_test::ReadMachineFile(kPrefs);
    ASSERT_TRUE(winsys::SetFileAttributesA(kPrefs.c_str(), winsys::FILE_ATTRIBUTE_READONLY));
    lib->HTTPAddress("changed.example.com");
    const auto result = lib->ApplyConfiguration();

    EXPECT_FALSE(result.Succeeded());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_TRUE(result.failures[0].shown) << "the store has shown it already";
    EXPECT_TRUE(lib->IsModified()) << "a later apply must try again";
    EXPECT_EQ(ns_test::ReadMachineFile(kPrefs), before);
    EXPECT_FALSE(boxes.ShownBoxes().empty());
}

// After a rewrite that failed and was reported, the edits are gone: the object writes them
// neither when it goes away (over what the browser saved since) nor holds the profile
// folder's lock, which another program's apply waits for.
TEST_F(NavigatorSettings, AFailedRewriteIsDroppedAndFreesTheProfileFolder) {
    Prepare("4.79", kFullPrefs);
    ASSERT_TRUE(winsys::SetFileAttributesA(kPrefs.c_str(), winsys::FILE_ATTRIBUTE_READONLY));
    lib->HTTPAddress("changed.example.com");
    ASSERT_FALSE(lib->ApplyConfiguration().Succeeded());
    const std::size_t shown = boxes.ShownBoxes().size();

    // ResolvePath maps the machine path onto the host file system, and O_DIRECTORY makes the open
    // fail unless the path is a folder.
    const int folder = ::open(winsys::ResolvePath(kPrefs).parent_path().c_str(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    // With LOCK_NB, flock fails at once instead of waiting. flock locks belong to the open file
    // description, so a lock still held by lib in this same process would make this call fail too.
    EXPECT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0) << "the failed apply still holds the folder";
    ::close(folder);

    // The file is made writable again, so a write when lib is destroyed would succeed. An
    // unchanged file then shows that no such write happens.
    ASSERT_TRUE(winsys::SetFileAttributesA(kPrefs.c_str(), winsys::FILE_ATTRIBUTE_NORMAL));
    const std::string browserSaved = ns_test::PrefsText({"// saved by the browser", "// end"});
    ns_test::WriteMachineFile(kPrefs, browserSaved);
    lib.reset();
    EXPECT_EQ(ns_test::ReadMachineFile(kPrefs), browserSaved);
    EXPECT_EQ(boxes.ShownBoxes().size(), shown) << "nothing more is reported";
}

// The profile "nobody" has no prefs file. Unlike the other failures, this one clears the mark, so
// a later apply does not try again, and tester's file stays untouched.
TEST_F(NavigatorSettings, ProfileWithoutPrefsFileShowsMessage32AndClearsTheMark) {
    Prepare("4.79", kFullPrefs);
    const std::string before = ns_test::ReadMachineFile(kPrefs);
    lib->CurrentProfile("nobody");
    lib->HTTPAddress("changed");
    const auto result = lib->ApplyConfiguration();

    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_TRUE(result.failures[0].shown);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt, "Could not locate Navigator preferences file.");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation);
    EXPECT_FALSE(lib->IsModified());
    EXPECT_EQ(ns_test::ReadMachineFile(kPrefs), before);
}

// IgnoreLocalAddresses marks the object and keeps its value in memory, but no preference carries
// it.
TEST_F(NavigatorSettings, HeldOnlySettingNeverReachesPrefs) {
    Prepare("4.79", kFullPrefs);
    lib->IgnoreLocalAddresses(true);
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    EXPECT_TRUE(lib->IgnoreLocalAddresses());
    // Applying rewrote the file with the values it held: nothing was added.
    EXPECT_EQ(PrefLines().size(), kFullPrefs.size());
}

// Forcing the mark makes the apply go through every step. This test applies only once, so the
// first ApplyConfiguration text starts its trace.
TEST_F(NavigatorSettings, TracesTheWritingInOrder) {
    Prepare("4.79", kFullPrefs);
    lib->IsModified(true);
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    auto texts = ns_test::LogTexts(m, "Debug");
    const auto start = std::find(texts.begin(), texts.end(), "NavigatorLib - ApplyConfiguration");
    ASSERT_NE(start, texts.end());
    const Lines applied(start, texts.end());
    // The proxy group is traced as one step, followed by the home page and then one step for each
    // mail setting. The autoconfig URL, although written, has no trace of its own here.
    const Lines expected = {
        "NavigatorLib - ApplyConfiguration",   "NavigatorLib - setProxyAddresses",
        "NavigatorLib - setDefaultHomePage",   "NavigatorLib - SetEMailFullName",
        "NavigatorLib - SetEMailAddr",         "NavigatorLib - SetEMailReplyToAddr",
        "NavigatorLib - SetEMailPOP3Server",   "NavigatorLib - SetEMailPOP3Login",
        "NavigatorLib - SetEMailSMTPServer",   "NavigatorLib - SetEMailSMTPLogin",
        "NavigatorLib - SetEMailOrganization", "NavigatorLib - SetEMailLeaveMailOnServer"};
    EXPECT_EQ(applied, expected);
}

}  // namespace
