// Opera settings: the properties with their change mark, the coupled proxy switches, the
// browser identification, the operations Opera does not know, and which opera6.ini the
// object settles on.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "browsers/OperaLib.h"
#include "tests/browsers/OperaLibTestSupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/WinTypes.h"

namespace {

using browsers::IBrowser;
using browsers::OperaLib;
using opera_test::kAppDataIni;
using opera_test::kProgramIni;

// --- What each template's Opera holds -----------------------------------------------------

struct TemplateCase {
    // name picks the TestMachine template and labels the case; the other fields are what OperaLib
    // should report there, and an empty versionString stands for a machine without Opera.
    const char* name;
    const char* versionString;
    const char* homePage;
    const char* userAgent;
    const char* httpAddress;
    const char* httpPort;
    bool proxyEnabled;
    bool useAutoConfig;
};

// GoogleTest calls this overload to print a parameter in failure messages, so a failing case shows
// only its template name rather than every field.
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.name;
}

class OperaTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(OperaTemplateTest, ReadsTheRunningOperasSettings) {
    const TemplateCase& c = GetParam();
    testing_support::TestMachine m(c.name);
    OperaLib opera;
    // The mark is set before loading so that the last check can show a successful
    // LoadConfiguration clears it, whatever it was before.
    opera.IsModified(true);
    opera.LoadConfiguration();

    EXPECT_EQ(opera.VersionString(), c.versionString);
    // Installation is judged against the version text: the "2000" case has an empty version and so
    // must report not installed, while "xphome" with "6.05" counts as installed.
    EXPECT_EQ(opera.IsInstalled(), std::string(c.versionString) != "");
    EXPECT_EQ(opera.DefaultHomePage(), c.homePage);
    EXPECT_EQ(opera.CurrentUserAgent(), c.userAgent);
    EXPECT_EQ(opera.HTTPAddress(), c.httpAddress);
    EXPECT_EQ(opera.HTTPPort(), c.httpPort);
    EXPECT_EQ(opera.ProxyEnabled(), c.proxyEnabled);
    EXPECT_EQ(opera.UseAutoConfigURL(), c.useAutoConfig);
    EXPECT_FALSE(opera.IsModified());
}

// XP keeps the file below the user's application data, ME in Opera's program folder and
// without an identification (Opera's default then); the Opera 6 file of XP Home is not
// Opera 7's, and Windows 2000 has no Opera.
INSTANTIATE_TEST_SUITE_P(
    Templates, OperaTemplateTest,
    ::testing::Values(TemplateCase{"xp", "7.10", "http://intranet.example.com/start.html",
                                   "Identify as Mozilla 4.78", "proxy.example.com", "8080", true,
                                   false},
                      TemplateCase{"me", "7.10", "http://www.example.org/", "Identify as MSIE 6.0",
                                   "cache.example.org", "3128", false, true},
                      TemplateCase{"xphome", "6.05", "", "", "", "", false, false},
                      TemplateCase{"2000", "", "", "", "", "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The numeric version is the leading number of the version text, so "7.10" on the xp template
// gives 7.1; compared as floats within a few ULPs.
TEST(OperaVersionTest, VersionIsTheLeadingNumberOfTheVersionText) {
    testing_support::TestMachine m("xp");
    OperaLib opera;
    EXPECT_FLOAT_EQ(opera.Version(), 7.1f);
}

// --- Change mark ---------------------------------------------------------------------------

class OperaPropertiesTest : public opera_test::OperaFixture {};

// set takes an IBrowser reference, so each case exercises the operation through the interface
// rather than through OperaLib's own overloads.
struct SetterCase {
    const char* name;
    std::function<void(IBrowser&)> set;
};

// Every case writes back the value its getter just returned, so the mark must come from the call
// itself and not from a change of value.
TEST_F(OperaPropertiesTest, EverySupportedSetterMarksEvenWithTheValueHeld) {
    const std::vector<SetterCase> cases = {
        {"DefaultHomePage", [](IBrowser& b) { b.DefaultHomePage(b.DefaultHomePage()); }},
        {"AutoConfigURL", [](IBrowser& b) { b.AutoConfigURL(b.AutoConfigURL()); }},
        {"UseAutoConfigURL", [](IBrowser& b) { b.UseAutoConfigURL(b.UseAutoConfigURL()); }},
        {"ProxyExceptions", [](IBrowser& b) { b.ProxyExceptions(b.ProxyExceptions()); }},
        {"ProxyExceptionsEnabled",
         [](IBrowser& b) { b.ProxyExceptionsEnabled(b.ProxyExceptionsEnabled()); }},
        {"ProxyEnabled", [](IBrowser& b) { b.ProxyEnabled(b.ProxyEnabled()); }},
        {"HTTPProxyEnabled", [](IBrowser& b) { b.HTTPProxyEnabled(b.HTTPProxyEnabled()); }},
        {"SecureProxyEnabled", [](IBrowser& b) { b.SecureProxyEnabled(b.SecureProxyEnabled()); }},
        {"FTPProxyEnabled", [](IBrowser& b) { b.FTPProxyEnabled(b.FTPProxyEnabled()); }},
        {"GopherProxyEnabled", [](IBrowser& b) { b.GopherProxyEnabled(b.GopherProxyEnabled()); }},
        {"WAISProxyEnabled", [](IBrowser& b) { b.WAISProxyEnabled(b.WAISProxyEnabled()); }},
        {"HTTPAddress", [](IBrowser& b) { b.HTTPAddress(b.HTTPAddress()); }},
        {"HTTPPort", [](IBrowser& b) { b.HTTPPort(b.HTTPPort()); }},
        {"SecureAddress", [](IBrowser& b) { b.SecureAddress(b.SecureAddress()); }},
        {"SecurePort", [](IBrowser& b) { b.SecurePort(b.SecurePort()); }},
        {"FTPAddress", [](IBrowser& b) { b.FTPAddress(b.FTPAddress()); }},
        {"FTPPort", [](IBrowser& b) { b.FTPPort(b.FTPPort()); }},
        {"GopherAddress", [](IBrowser& b) { b.GopherAddress(b.GopherAddress()); }},
        {"GopherPort", [](IBrowser& b) { b.GopherPort(b.GopherPort()); }},
        {"WAISAddress", [](IBrowser& b) { b.WAISAddress(b.WAISAddress()); }},
        {"WAISPort", [](IBrowser& b) { b.WAISPort(b.WAISPort()); }},
        {"IgnoreLocalAddresses",
         [](IBrowser& b) { b.IgnoreLocalAddresses(b.IgnoreLocalAddresses()); }},
        {"CurrentUserAgent", [](IBrowser& b) { b.CurrentUserAgent(b.CurrentUserAgent()); }},
    };
    // A fresh, freshly loaded object for each setter keeps one setter's mark from hiding
    // another's; the ASSERT stops the case if loading already left the mark set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OperaLib opera;
        opera.LoadConfiguration();
        ASSERT_FALSE(opera.IsModified());
        c.set(opera);
        EXPECT_TRUE(opera.IsModified());
    }
}

// No LoadConfiguration here: the setters work on a new object's held values, and the getters
// return them without any file being read.
TEST_F(OperaPropertiesTest, SettersStoreWhatTheGettersReturn) {
    OperaLib opera;
    opera.DefaultHomePage("http://home.example/");
    opera.AutoConfigURL("http://pac.example/p.pac");
    opera.ProxyExceptions("a;b");
    opera.HTTPAddress("h");
    opera.HTTPPort("1");
    opera.SecureAddress("s");
    opera.SecurePort("2");
    opera.FTPAddress("f");
    opera.FTPPort("3");
    opera.GopherAddress("g");
    opera.GopherPort("4");
    opera.WAISAddress("w");
    opera.WAISPort("5");
    opera.UseAutoConfigURL(true);
    opera.ProxyExceptionsEnabled(true);
    opera.IgnoreLocalAddresses(true);

    // Collecting the strings into one vector lets a single comparison report every property that
    // came back wrong.
    const std::vector<std::string> got = {
        opera.DefaultHomePage(), opera.AutoConfigURL(), opera.ProxyExceptions(),
        opera.HTTPAddress(),     opera.HTTPPort(),      opera.SecureAddress(),
        opera.SecurePort(),      opera.FTPAddress(),    opera.FTPPort(),
        opera.GopherAddress(),   opera.GopherPort(),    opera.WAISAddress(),
        opera.WAISPort()};
    const std::vector<std::string> want = {"http://home.example/",
                                           "http://pac.example/p.pac",
                                           "a;b",
                                           "h",
                                           "1",
                                           "s",
                                           "2",
                                           "f",
                                           "3",
                                           "g",
                                           "4",
                                           "w",
                                           "5"};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(opera.UseAutoConfigURL());
    EXPECT_TRUE(opera.ProxyExceptionsEnabled());
    EXPECT_TRUE(opera.IgnoreLocalAddresses());
}

// For the operations Opera has no counterpart for, the setters neither store a value nor set the
// mark, the getters give empty, false or null, and the Get and Set procedures neither read nor
// write the file.
TEST_F(OperaPropertiesTest, OperationsOperaDoesNotKnowNeitherStoreNorMark) {
    const std::vector<SetterCase> cases = {
        {"EMailFullName", [](IBrowser& b) { b.EMailFullName("Jo"); }},
        {"EMailLeaveMailOnServer", [](IBrowser& b) { b.EMailLeaveMailOnServer(true); }},
        {"CurrentProfile", [](IBrowser& b) { b.CurrentProfile("default"); }},
        {"CurrentDUN", [](IBrowser& b) { b.CurrentDUN("Office"); }},
        {"SocksAddress", [](IBrowser& b) { b.SocksAddress("socks"); }},
        {"SocksPort", [](IBrowser& b) { b.SocksPort("1080"); }},
        {"SocksVersion", [](IBrowser& b) { b.SocksVersion("5"); }},
        {"AutoDetectSettings", [](IBrowser& b) { b.AutoDetectSettings(true); }},
        {"UseSameProxy", [](IBrowser& b) { b.UseSameProxy(true); }},
        {"ConnectViaLAN", [](IBrowser& b) { b.ConnectViaLAN(false); }},
        {"DisablePWDCache", [](IBrowser& b) { b.DisablePWDCache(true); }},
        {"Get and Set procedures",
         [](IBrowser& b) {
             b.SetDefaultHomePage();
             b.SetProxyAddresses();
             b.GetDefaultHomePage();
         }},
    };
    // The file text before the loop is compared at the end, so any of these operations writing
    // opera6.ini would show up.
    const std::string before = FileText(kAppDataIni);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OperaLib opera;
        opera.LoadConfiguration();
        // A held value that differs from the file shows a Get procedure that reads the file
        // and a Set procedure that writes it.
        opera.DefaultHomePage("http://held.example/");
        // The mark is cleared only after the held home page is set, so any mark seen after the
        // operation can only come from the operation.
        opera.IsModified(false);
        IBrowser& browser = opera;
        // The call goes through the IBrowser reference bound above, the same way a caller holding
        // only the interface would reach it.
        c.set(browser);
        EXPECT_FALSE(opera.IsModified());
        EXPECT_EQ(browser.EMailFullName(), "");
        EXPECT_FALSE(browser.EMailLeaveMailOnServer());
        EXPECT_EQ(browser.CurrentProfile(), "");
        EXPECT_EQ(browser.CurrentDUN(), "");
        EXPECT_EQ(browser.SocksAddress(), "");
        EXPECT_EQ(browser.SocksPort(), "");
        EXPECT_EQ(browser.SocksVersion(), "");
        EXPECT_FALSE(browser.AutoDetectSettings());
        EXPECT_FALSE(browser.UseSameProxy());
        EXPECT_FALSE(browser.DisablePWDCache());
        // The profile and dial-up lists come back as null pointers, not as empty lists.
        EXPECT_EQ(browser.DUNList(), nullptr);
        EXPECT_EQ(browser.ProfileList(), nullptr);
        // Opera always reaches the network through the local network.
        EXPECT_TRUE(browser.ConnectViaLAN());
        // The Get procedures read nothing back: the held value stays.
        EXPECT_EQ(opera.DefaultHomePage(), "http://held.example/");
    }
    EXPECT_EQ(FileText(kAppDataIni), before);
}

// Neither ResetFlags nor the mark setter reloads or clears settings: after both, the HTTP port
// still holds the xp template's "8080".
TEST_F(OperaPropertiesTest, ResetFlagsAndTheMarkSetterOnlyTouchTheMark) {
    OperaLib opera;
    opera.LoadConfiguration();
    opera.IsModified(true);
    EXPECT_TRUE(opera.IsModified());
    // ResetFlags is called through IBrowser, the interface through which the test reaches it.
    static_cast<IBrowser&>(opera).ResetFlags();
    EXPECT_FALSE(opera.IsModified());
    EXPECT_EQ(opera.HTTPPort(), "8080");
}

// --- Coupled proxy switches ----------------------------------------------------------------

struct SwitchAccess {
    // get and set are member-function pointers; because getter and setter share a name, the
    // declared pointer types pick the const bool getter and the bool setter out of the overloads.
    const char* name;
    bool (OperaLib::*get)() const;
    void (OperaLib::*set)(bool);
};

// The five per-protocol proxy switches, walked by the two switch tests below in this order.
const SwitchAccess kSwitches[] = {
    {"HTTP", &OperaLib::HTTPProxyEnabled, &OperaLib::HTTPProxyEnabled},
    {"Secure", &OperaLib::SecureProxyEnabled, &OperaLib::SecureProxyEnabled},
    {"FTP", &OperaLib::FTPProxyEnabled, &OperaLib::FTPProxyEnabled},
    {"Gopher", &OperaLib::GopherProxyEnabled, &OperaLib::GopherProxyEnabled},
    {"WAIS", &OperaLib::WAISProxyEnabled, &OperaLib::WAISProxyEnabled},
};

// Switching the overall proxy setting off clears all five protocol switches; switching it on again
// turns on the overall setting only and leaves every protocol switch off.
TEST_F(OperaPropertiesTest, SwitchingProxiesOffClearsEverySwitchAndOnLeavesThem) {
    OperaLib opera;
    for (const auto& s : kSwitches) {
        (opera.*s.set)(true);
    }
    opera.ProxyEnabled(true);
    for (const auto& s : kSwitches) {
        EXPECT_TRUE((opera.*s.get)()) << s.name;
    }
    opera.ProxyEnabled(false);
    EXPECT_FALSE(opera.ProxyEnabled());
    for (const auto& s : kSwitches) {
        EXPECT_FALSE((opera.*s.get)()) << s.name;
    }
    opera.ProxyEnabled(true);
    EXPECT_TRUE(opera.ProxyEnabled());
    for (const auto& s : kSwitches) {
        EXPECT_FALSE((opera.*s.get)()) << s.name;
    }
}

// The overall switch follows the protocol switches: it is on while any one is on and goes off only
// with the last; for "Secure" the other switch is HTTP, and for HTTP itself it is Secure.
TEST_F(OperaPropertiesTest, EachSwitchDecidesTheOverallSwitchWithTheOthers) {
    for (const auto& s : kSwitches) {
        SCOPED_TRACE(s.name);
        OperaLib opera;
        (opera.*s.set)(true);
        EXPECT_TRUE(opera.ProxyEnabled());
        // Another switch on keeps the proxies in use while this one goes off.
        const auto& other = &s == &kSwitches[0] ? kSwitches[1] : kSwitches[0];
        (opera.*other.set)(true);
        (opera.*s.set)(false);
        // With the other switch still on, turning this one off must leave the overall setting on.
        EXPECT_TRUE(opera.ProxyEnabled());
        // The last one going off ends it.
        (opera.*other.set)(false);
        EXPECT_FALSE(opera.ProxyEnabled());
    }
}

// --- Browser identification ----------------------------------------------------------------

struct AgentCase {
    // label is the text callers see; id and version are the pair stored under [User Agent] as
    // Spoof UserAgent ID and Spoof Version Code.
    const char* label;
    const char* id;
    const char* version;
};

// The table order is the order GetUserAgents returns; for example "Identify as Mozilla 4.78" is
// written as ID 2 with version 1.
const AgentCase kAgents[] = {
    {"Identify as Opera", "1", "1"},        {"Identify as Mozilla 5.0", "2", "0"},
    {"Identify as Mozilla 4.78", "2", "1"}, {"Identify as Mozilla 3.0", "2", "2"},
    {"Identify as MSIE 6.0", "3", "1"},
};

// The list holds exactly the five labels, in the table's order.
TEST_F(OperaPropertiesTest, TheFiveLabelsInTheirOrder) {
    OperaLib opera;
    std::vector<std::string> want;
    for (const auto& a : kAgents) {
        want.emplace_back(a.label);
    }
    EXPECT_EQ(opera.GetUserAgents(), want);
}

// Each label is written through ApplyConfiguration as its pair and must read back as the same
// label from a second object that loads the file anew.
TEST_F(OperaPropertiesTest, EachLabelIsWrittenAsItsPairAndReadBack) {
    for (const auto& a : kAgents) {
        SCOPED_TRACE(a.label);
        OperaLib opera;
        opera.LoadConfiguration();
        opera.CurrentUserAgent(a.label);
        EXPECT_EQ(opera.CurrentUserAgent(), a.label);
        // ApplyConfiguration hands back a result object; the ASSERT stops the case before the file
        // is inspected if the write failed.
        ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
        EXPECT_EQ(IniValue(kAppDataIni, "User Agent", "Spoof UserAgent ID"), a.id);
        EXPECT_EQ(IniValue(kAppDataIni, "User Agent", "Spoof Version Code"), a.version);

        OperaLib reread;
        reread.LoadConfiguration();
        EXPECT_EQ(reread.CurrentUserAgent(), a.label);
    }
}

// Only an exact label is accepted: a lower-case copy, one with a trailing space, the empty text
// and an unknown name all leave the xp identification "Identify as Mozilla 4.78" in place, yet
// each still sets the mark.
TEST_F(OperaPropertiesTest, ATextThatIsNoLabelKeepsTheIdentificationButMarks) {
    for (const char* text : {"identify as opera", "Identify as Opera ", "", "Netscape"}) {
        SCOPED_TRACE(text);
        OperaLib opera;
        opera.LoadConfiguration();
        opera.CurrentUserAgent(text);
        EXPECT_TRUE(opera.IsModified());
        EXPECT_EQ(opera.CurrentUserAgent(), "Identify as Mozilla 4.78");
    }
}

// The pair ID 2 with version 3 matches no label, so it reads as the empty label.
TEST_F(OperaPropertiesTest, APairWithoutALabelReadsAsNoLabel) {
    WriteIni(kAppDataIni, "[User Agent]\nSpoof UserAgent ID=2\nSpoof Version Code=3\n");
    OperaLib opera;
    opera.LoadConfiguration();
    EXPECT_EQ(opera.CurrentUserAgent(), "");
    // Applied unchanged, the pair stays what Opera wrote.
    opera.IsModified(true);
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
    EXPECT_EQ(IniValue(kAppDataIni, "User Agent", "Spoof Version Code"), "3");
}

// A missing key takes Opera's default, ID 3 and version 1: no section gives (3,1), "Identify as
// MSIE 6.0"; ID 1 alone gives (1,1), "Identify as Opera"; version 0 alone gives (3,0), which
// matches no label and reads as "".
TEST_F(OperaPropertiesTest, AMissingIdentificationReadsAsOperasDefaults) {
    struct Case {
        const char* userAgentSection;
        const char* label;
    };
    const Case cases[] = {
        {"", "Identify as MSIE 6.0"},
        {"[User Agent]\nSpoof UserAgent ID=1\n", "Identify as Opera"},
        {"[User Agent]\nSpoof Version Code=0\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userAgentSection);
        // The file is written whole for each case, so only the proxy line and the case's [User
        // Agent] lines exist in it.
        WriteIni(kAppDataIni, std::string("[Proxy]\nUse HTTP=1\n") + c.userAgentSection);
        OperaLib opera;
        opera.LoadConfiguration();
        EXPECT_EQ(opera.CurrentUserAgent(), c.label);
    }
}

// --- Which opera6.ini ----------------------------------------------------------------------

class OperaFileChoiceTest : public opera_test::OperaFixture {};

// Without the user's file the program-folder file is both read and written, and the
// application-data file is not created by applying.
TEST_F(OperaFileChoiceTest, WithoutTheUsersFileTheProgramFolderFileIsUsed) {
    Remove(kAppDataIni);
    WriteIni(kProgramIni, "[User Prefs]\nHome URL=http://program.example/\n");
    OperaLib opera;
    opera.LoadConfiguration();
    EXPECT_EQ(opera.DefaultHomePage(), "http://program.example/");

    opera.DefaultHomePage("http://changed.example/");
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
    EXPECT_EQ(IniValue(kProgramIni, "User Prefs", "Home URL"), "http://changed.example/");
    EXPECT_FALSE(Exists(kAppDataIni));
}

// With only the program profile folder present, loading finds no settings, leaves the mark clear,
// and applying creates opera6.ini in that folder.
TEST_F(OperaFileChoiceTest, TheProgramFolderFileIsCreatedWhenOnlyItsFolderExists) {
    Remove(kAppDataIni);
    std::filesystem::create_directories(Host("C:\\Program Files\\Opera7\\profile"));
    OperaLib opera;
    opera.LoadConfiguration();
    EXPECT_EQ(opera.DefaultHomePage(), "");
    EXPECT_FALSE(opera.IsModified());

    opera.DefaultHomePage("http://new.example/");
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
    EXPECT_EQ(IniValue(kProgramIni, "User Prefs", "Home URL"), "http://new.example/");
}

// A user's file marked hidden or system, or a folder standing at its path, is passed over in
// favour of the program-folder file.
TEST_F(OperaFileChoiceTest, AHiddenOrSystemFileOrAFolderIsNotOperasFile) {
    const std::string original = FileText(kAppDataIni);
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const std::vector<Case> cases = {
        {"hidden",
         [] {
             ASSERT_TRUE(winsys::SetFileAttributesA(kAppDataIni, winsys::FILE_ATTRIBUTE_HIDDEN));
         }},
        {"system",
         [] {
             ASSERT_TRUE(winsys::SetFileAttributesA(kAppDataIni, winsys::FILE_ATTRIBUTE_SYSTEM));
         }},
        {"folder",
         [this] {
             Remove(kAppDataIni);
             std::filesystem::create_directories(Host(kAppDataIni));
         }},
    };
    // The program file gets its own home page so that the check can tell which of the two files
    // was read.
    WriteIni(kProgramIni, "[User Prefs]\nHome URL=http://program.example/\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        OperaLib opera;
        opera.LoadConfiguration();
        EXPECT_EQ(opera.DefaultHomePage(), "http://program.example/");
        // Back to the ordinary file for the next case.
        std::filesystem::remove_all(Host(kAppDataIni));
        testing_support::WriteFile(Host(kAppDataIni), original);
        ASSERT_TRUE(winsys::SetFileAttributesA(kAppDataIni, winsys::FILE_ATTRIBUTE_ARCHIVE));
    }
}

// The user's file appears only after the object is made, so the object keeps the candidate it
// chose earlier and reads an empty home page.
TEST_F(OperaFileChoiceTest, TheFileIsChosenOnceWhenTheObjectIsMade) {
    Remove(kAppDataIni);
    OperaLib opera;
    testing_support::WriteFile(Host(kAppDataIni), "[User Prefs]\r\nHome URL=http://late/\r\n");
    opera.LoadConfiguration();
    EXPECT_EQ(opera.DefaultHomePage(), "");
}

// The 240-character user name makes the application-data path too long to read; the file under
// C:\Opera\Opera7 sits where a path built from empty text would lead, and must not be the one
// read.
TEST_F(OperaFileChoiceTest, AnApplicationDataPathTooLongToReadIsSkipped) {
    // The shell cannot hand out this user's application-data path; a path built from the
    // empty text would point at the drive's root.
    m_->SetIdentityValue("Identity", "UserName", std::string(240, 'u'));
    // Its home page differs from the program file's, so reading it would fail the check.
    WriteIni("C:\\Opera\\Opera7\\profile\\opera6.ini", "[User Prefs]\nHome URL=http://root/\n");
    WriteIni(kProgramIni, "[User Prefs]\nHome URL=http://program.example/\n");
    OperaLib opera;
    opera.LoadConfiguration();
    EXPECT_EQ(opera.DefaultHomePage(), "http://program.example/");
}

// With the Windows folder on an absent drive, loading cannot look at either candidate and must
// leave the held values and the mark as they were.
TEST_F(OperaFileChoiceTest, AFileThatCannotBeLookedAtIsLoggedAndKeepsTheMark) {
    // Windows on a drive that is not there: neither candidate can be looked at.
    m_->SetIdentityValue("Folders", "Windows", "Q:\\WINDOWS");
    OperaLib opera;
    opera.DefaultHomePage("http://kept/");
    opera.LoadConfiguration();

    // The mark set by the home-page setter survives the failed load, unlike the successful load,
    // which clears it.
    EXPECT_TRUE(opera.IsModified());
    EXPECT_EQ(opera.DefaultHomePage(), "http://kept/");
    const auto errors = LogLinesWith(" - ERROR - ");
    // Exactly one error line is expected, naming the device error and LoadConfiguration as where
    // it occurred.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Device unavailable (68) : clsOpera:LoadConfiguration"),
              std::string::npos)
        << errors[0];
}

}  // namespace
