// Opera settings moved between the object, Opera's opera6.ini and the [Opera] section of a
// profile file.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "browsers/OperaLib.h"
#include "platform/ProfileValues.h"
#include "tests/browsers/OperaLibTestSupport.h"
#include "tests/common/FileWriteWatch.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/WinTypes.h"

namespace {

using browsers::BrowserResult;
using browsers::OperaLib;
using opera_test::kAppDataIni;
using opera_test::kProgramIni;

// Every value distinct, so that a value read into the wrong member shows.
constexpr const char* kFullIni =
    "Opera Preferences version 2.0\n"
    "; kept as it is\n"
    "[User Prefs]\n"
    "Home URL=http://home.example/\n"
    "Startup Type=2\n"
    "[Proxy]\n"
    "Automatic Proxy Configuration URL=http://pac.example/p.pac\n"
    "Use Automatic Proxy Configuration=1\n"
    "No Proxy Servers=one,two\n"
    "No Proxy Servers Check=1\n"
    "Use HTTP=0\n"
    "Use HTTPS=1\n"
    "Use FTP=0\n"
    "Use GOPHER=1\n"
    "Use WAIS=0\n"
    "HTTP Server=h.example:81\n"
    "HTTPS Server=s.example:82\n"
    "FTP Server=f.example:83\n"
    "Gopher Server=g.example:84\n"
    "WAIS Server=w.example:85\n"
    "[User Agent]\n"
    "Spoof UserAgent ID=2\n"
    "Spoof Version Code=2\n"
    "[Network]\n"
    "Max Connections Server=8\n";

// What the getters say, in one text per member.
std::vector<std::string> Snapshot(const OperaLib& o) {
    // Turns each switch into "1" or "0" so that several switches join into one text such as
    // "01010".
    const auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
    // There are thirteen entries. Index 5 holds the five protocol switches in HTTP, HTTPS, FTP,
    // Gopher, WAIS order, index 6 the overall switch, and the server entries are address|port.
    return {o.DefaultHomePage(),
            o.AutoConfigURL(),
            flag(o.UseAutoConfigURL()),
            o.ProxyExceptions(),
            flag(o.ProxyExceptionsEnabled()),
            flag(o.HTTPProxyEnabled()) + flag(o.SecureProxyEnabled()) + flag(o.FTPProxyEnabled()) +
                flag(o.GopherProxyEnabled()) + flag(o.WAISProxyEnabled()),
            flag(o.ProxyEnabled()),
            o.HTTPAddress() + "|" + o.HTTPPort(),
            o.SecureAddress() + "|" + o.SecurePort(),
            o.FTPAddress() + "|" + o.FTPPort(),
            o.GopherAddress() + "|" + o.GopherPort(),
            o.WAISAddress() + "|" + o.WAISPort(),
            o.CurrentUserAgent()};
}

// These values come from kFullIni. Use HTTP=0, HTTPS=1, FTP=0, GOPHER=1, WAIS=0 give "01010", each
// server is split at its colon, and Spoof UserAgent ID=2 is read as "Identify as Mozilla 3.0".
const std::vector<std::string> kFullSnapshot = {"http://home.example/",
                                                "http://pac.example/p.pac",
                                                "1",
                                                "one,two",
                                                "1",
                                                "01010",
                                                "1",
                                                "h.example|81",
                                                "s.example|82",
                                                "f.example|83",
                                                "g.example|84",
                                                "w.example|85",
                                                "Identify as Mozilla 3.0"};

class OperaIniTest : public opera_test::OperaFixture {
protected:
    // Every test starts with the full INI in the application-data path. A test that needs
    // something else rewrites or removes it.
    void SetUp() override { WriteIni(kAppDataIni, kFullIni); }
};

// --- Reading opera6.ini --------------------------------------------------------------------

TEST_F(OperaIniTest, EveryKeyGoesToItsMemberAndTheMarkIsCleared) {
    // The mark set before loading must be cleared by the load, and the load writes exactly one
    // trace line.
    OperaLib opera;
    opera.IsModified(true);
    opera.LoadConfiguration();
    EXPECT_EQ(Snapshot(opera), kFullSnapshot);
    EXPECT_FALSE(opera.IsModified());
    EXPECT_EQ(LogLinesWith("clsOpera - LoadConfiguration").size(), 1u);
}

TEST_F(OperaIniTest, WithoutAFileNothingIsReadAndTheMarkIsCleared) {
    // With the file removed, the load leaves every member as it was held.
    Remove(kAppDataIni);
    OperaLib opera;
    opera.HTTPAddress("held");
    opera.LoadConfiguration();
    EXPECT_EQ(opera.HTTPAddress(), "held");
    EXPECT_FALSE(opera.IsModified());
}

TEST_F(OperaIniTest, IgnoreInTheFileKeepsEveryMemberAndOnlyExactCaseCounts) {
    OperaLib opera;
    opera.LoadConfiguration();
    std::string ignored = kFullIni;
    // Replaces each value between '=' and the end of its line with {IGNORE}, so "Startup Type=2"
    // becomes "Startup Type={IGNORE}". The header and the comment line have no '=' and stay as
    // they are.
    for (std::size_t at = ignored.find('='); at != std::string::npos;
         at = ignored.find('=', at + 1)) {
        const std::size_t end = ignored.find('\n', at);
        ignored.replace(at + 1, end - at - 1, "{IGNORE}");
    }
    WriteIni(kAppDataIni, ignored);
    // This second load reuses the same object: each {IGNORE} value leaves its member as the first
    // load set it.
    opera.LoadConfiguration();
    EXPECT_EQ(Snapshot(opera), kFullSnapshot);

    // Any other case is not a marker. {ignore} and {Ignore} become the home page and server texts,
    // and Use HTTPS={ignore} is not "1", so the switch goes off.
    WriteIni(
        kAppDataIni,
        "[User Prefs]\nHome URL={ignore}\n[Proxy]\nUse HTTPS={ignore}\nHTTPS Server={Ignore}\n");
    opera.LoadConfiguration();
    EXPECT_EQ(opera.DefaultHomePage(), "{ignore}");
    EXPECT_FALSE(opera.SecureProxyEnabled());
    EXPECT_EQ(opera.SecureAddress(), "{Ignore}");
}

TEST_F(OperaIniTest, SwitchesAreOnOnlyForExactlyOne) {
    // Each value goes to both Use WAIS and No Proxy Servers Check. Because the file holds no other
    // protocol switch and the object is fresh, the overall switch follows WAIS.
    for (const char* value : {"1", "0", "", "yes", "true", "01", " 1"}) {
        SCOPED_TRACE(value);
        WriteIni(kAppDataIni, std::string("[Proxy]\nUse WAIS=") + value +
                                  "\nNo Proxy Servers Check=" + value + "\n");
        OperaLib opera;
        opera.LoadConfiguration();
        // The INI reading itself trims blanks, so " 1" arrives as "1".
        const bool on = std::string(value) == "1" || std::string(value) == " 1";
        EXPECT_EQ(opera.WAISProxyEnabled(), on);
        EXPECT_EQ(opera.ProxyEnabled(), on);
        EXPECT_EQ(opera.ProxyExceptionsEnabled(), on);
    }
}

TEST_F(OperaIniTest, OperaDependentValuesAreTakenAsTheyStand) {
    // In opera6.ini a Windows condition is kept as literal text. The profile tests below show such
    // a condition being resolved only in the [Opera] section.
    const std::string conditional = "IsWindowsXP(\"http://xp/\",\"http://other/\")";
    WriteIni(kAppDataIni, "[User Prefs]\nHome URL=" + conditional + "\n");
    OperaLib opera;
    opera.LoadConfiguration();
    EXPECT_EQ(opera.DefaultHomePage(), conditional);
}

// A server value splits at its first colon; applied back it is address ":" port, or empty
// when both are empty.
struct ServerCase {
    const char* name;
    const char* line;  // the server line of [Proxy], or none
    const char* address;
    const char* port;
    const char* written;
};

// For example, "a:b:c" splits at the first colon into a and b:c and joins back to a:b:c. "proxy1"
// reads an empty port but is written as "proxy1:", since only an empty address with an empty port
// is written empty.
const ServerCase kServerCases[] = {
    {"AddressAndPort", "FTP Server=proxy1:80", "proxy1", "80", "proxy1:80"},
    {"NoColon", "FTP Server=proxy1", "proxy1", "", "proxy1:"},
    {"LoneColon", "FTP Server=:", "", "", ""},
    {"Empty", "FTP Server=", "", "", ""},
    {"Missing", nullptr, "", "", ""},
    {"PortWithColons", "FTP Server=a:b:c", "a", "b:c", "a:b:c"},
    {"PortOnly", "FTP Server=:8080", "", "8080", ":8080"},
};

// Lets gtest print each case by its name in failure messages.
void PrintTo(const ServerCase& c, std::ostream* os) {
    *os << c.name;
}

class OperaServerValueTest : public opera_test::OperaFixture,
                             public ::testing::WithParamInterface<ServerCase> {};

TEST_P(OperaServerValueTest, SplitsOnReadingAndJoinsOnApplying) {
    const ServerCase& c = GetParam();
    // The Missing case writes only the [Proxy] header followed by an empty line.
    WriteIni(kAppDataIni, std::string("[Proxy]\n") + (c.line ? c.line : "") + "\n");
    OperaLib opera;
    opera.LoadConfiguration();
    EXPECT_EQ(opera.FTPAddress(), c.address);
    EXPECT_EQ(opera.FTPPort(), c.port);

    // Setting the mark forces the apply to write, because an unmarked object writes nothing.
    opera.IsModified(true);
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
    EXPECT_EQ(IniValue(kAppDataIni, "Proxy", "FTP Server"), c.written);
}

INSTANTIATE_TEST_SUITE_P(Values, OperaServerValueTest, ::testing::ValuesIn(kServerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Proxies without servers stay empty values: applying another change writes the file's own
// lines back as they were, never a lone ":".
TEST_F(OperaIniTest, EmptyServersStayEmptyWhenSomethingElseIsApplied) {
    // The file is written with LF endings while the expected text uses CR LF. The apply therefore
    // rewrites the line ends but keeps every line's order and value except the changed Home URL.
    const std::vector<std::string> lines = {
        "Opera Preferences version 2.0",
        "[User Prefs]",
        "Home URL=http://old.example/",
        "[Proxy]",
        "Automatic Proxy Configuration URL=",
        "Use Automatic Proxy Configuration=0",
        "No Proxy Servers=",
        "No Proxy Servers Check=0",
        "Use HTTP=1",
        "Use HTTPS=0",
        "Use FTP=0",
        "Use GOPHER=0",
        "Use WAIS=0",
        "HTTP Server=proxy1:8080",
        "HTTPS Server=:443",
        "FTP Server=ftpproxy:",
        "Gopher Server=",
        "WAIS Server=",
        "[User Agent]",
        "Spoof UserAgent ID=1",
        "Spoof Version Code=1",
    };
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    WriteIni(kAppDataIni, text);
    OperaLib opera;
    opera.LoadConfiguration();
    opera.DefaultHomePage("http://new.example/");
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());

    std::vector<std::string> expected = lines;
    // Index 2 is the Home URL line.
    expected[2] = "Home URL=http://new.example/";
    std::string expectedText;
    for (const auto& line : expected) {
        expectedText += line + "\r\n";
    }
    EXPECT_EQ(FileText(kAppDataIni), expectedText);
}

TEST_F(OperaIniTest, ALongValueIsReadWholeAndWrittenBackWhole) {
    std::string exceptions;
    // Builds a list longer than 600 characters (host0.intranet.example,host1.intranet.example,...)
    // to show that neither reading nor writing cuts a value short.
    for (int i = 0; exceptions.size() < 600; ++i) {
        exceptions += "host" + std::to_string(i) + ".intranet.example,";
    }
    exceptions += "last.example";
    WriteIni(kAppDataIni, "[Proxy]\nNo Proxy Servers=" + exceptions + "\n");
    OperaLib opera;
    opera.LoadConfiguration();
    EXPECT_EQ(opera.ProxyExceptions(), exceptions);

    // Changing another member marks the object, so the apply writes the exceptions line again as
    // well.
    opera.DefaultHomePage("http://changed/");
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
    EXPECT_EQ(IniValue(kAppDataIni, "Proxy", "No Proxy Servers"), exceptions);
}

// --- Applying ------------------------------------------------------------------------------

TEST_F(OperaIniTest, AnUnmarkedObjectWritesNothing) {
    OperaLib opera;
    // The load clears the mark, so nothing is pending when the apply runs.
    opera.LoadConfiguration();
    const std::string before = FileText(kAppDataIni);
    const BrowserResult result = opera.ApplyConfiguration();
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(FileText(kAppDataIni), before);
    EXPECT_FALSE(opera.IsModified());
}

TEST_F(OperaIniTest, AMarkedObjectWritesEveryValueAndKeepsTheRestOfTheFile) {
    OperaLib opera;
    opera.LoadConfiguration();
    // Each setter marks the object. The expected snapshot differs only at index 5, "11010" with
    // HTTP on, and index 9, the FTP port 2121.
    opera.HTTPProxyEnabled(true);
    opera.FTPPort("2121");
    const std::vector<std::string> expected = [&] {
        auto s = kFullSnapshot;
        s[5] = "11010";
        s[9] = "f.example|2121";
        return s;
    }();
    // The watch starts just before the apply, so its count covers only the apply's writes.
    testing_support::FileWriteWatch watch(Host(kAppDataIni));
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
    EXPECT_FALSE(opera.IsModified());
    // Every value in one rewrite: Opera never meets a file with only some of them.
    EXPECT_EQ(watch.Count(), 1);

    const std::string text = FileText(kAppDataIni);
    // The header and the comment line are kept, now ending in CR LF. Keys the object does not
    // handle, Startup Type and Max Connections Server, keep their values.
    EXPECT_NE(text.find("Opera Preferences version 2.0\r\n; kept as it is\r\n"), std::string::npos);
    EXPECT_EQ(IniValue(kAppDataIni, "User Prefs", "Startup Type"), "2");
    EXPECT_EQ(IniValue(kAppDataIni, "Network", "Max Connections Server"), "8");
    EXPECT_EQ(IniValue(kAppDataIni, "Proxy", "Use HTTP"), "1");
    OperaLib reread;
    reread.LoadConfiguration();
    EXPECT_EQ(Snapshot(reread), expected);
    // Applying writes no trace line.
    EXPECT_TRUE(LogLinesWith("ApplyConfiguration").empty());
}

TEST_F(OperaIniTest, ANewFileGetsTheKeysInTheirOrderWithoutTheHeldOnlySettings) {
    Remove(kAppDataIni);
    // With the application-data file gone, the apply writes kProgramIni instead. Its folder is
    // created here, because without the folders the apply fails, as a later test shows.
    std::filesystem::create_directories(Host("C:\\Program Files\\Opera7\\profile"));
    OperaLib opera;
    opera.LoadConfiguration();
    // Both settings are held only in the object. The key lists below show exactly which keys are
    // written, and in what order, with neither of them present.
    opera.IgnoreLocalAddresses(true);
    opera.ProxyEnabled(true);
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());

    EXPECT_EQ(winsys::ini::Sections(Host(kProgramIni)),
              (std::vector<std::string>{"User Prefs", "Proxy", "User Agent"}));
    EXPECT_EQ(winsys::ini::Keys(Host(kProgramIni), "User Prefs"),
              std::vector<std::string>{"Home URL"});
    EXPECT_EQ(winsys::ini::Keys(Host(kProgramIni), "Proxy"),
              (std::vector<std::string>{
                  "Automatic Proxy Configuration URL", "Use Automatic Proxy Configuration",
                  "No Proxy Servers", "No Proxy Servers Check", "Use HTTP", "Use HTTPS", "Use FTP",
                  "Use GOPHER", "Use WAIS", "HTTP Server", "HTTPS Server", "FTP Server",
                  "Gopher Server", "WAIS Server"}));
    EXPECT_EQ(winsys::ini::Keys(Host(kProgramIni), "User Agent"),
              (std::vector<std::string>{"Spoof UserAgent ID", "Spoof Version Code"}));
    // Nothing was ever read: the identification is written as held, empty.
    EXPECT_EQ(IniValue(kProgramIni, "User Agent", "Spoof UserAgent ID"), "");
}

TEST_F(OperaIniTest, ExceptionsAreCommaSeparatedInOperaAndKeptInTheProfile) {
    OperaLib opera;
    opera.LoadConfiguration();
    // The object holds semicolons. opera6.ini gets commas, the profile keeps the semicolons as
    // held, and a fresh load from Opera's file returns the commas.
    opera.ProxyExceptions("a;b;c.example");
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
    EXPECT_EQ(IniValue(kAppDataIni, "Proxy", "No Proxy Servers"), "a,b,c.example");
    EXPECT_EQ(opera.ProxyExceptions(), "a;b;c.example");

    testing_support::TempDir dir;
    const std::string profile = (dir.Path() / "p.wdo").string();
    ASSERT_TRUE(opera.SaveConfigurationFile(profile).Succeeded());
    EXPECT_EQ(winsys::ini::Read(profile, "Opera", "ProxyExceptions"), "a;b;c.example");

    OperaLib reread;
    reread.LoadConfiguration();
    EXPECT_EQ(reread.ProxyExceptions(), "a,b,c.example");
}

TEST_F(OperaIniTest, AFileThatRefusesWritesIsReportedAndTheMarkStays) {
    // The read-only file refuses the write. The one failure has number 5 and names the first key
    // the apply tried.
    ASSERT_TRUE(winsys::SetFileAttributesA(kAppDataIni, winsys::FILE_ATTRIBUTE_READONLY));
    OperaLib opera;
    opera.LoadConfiguration();
    opera.DefaultHomePage("http://refused/");
    const std::string before = FileText(kAppDataIni);

    const BrowserResult result = opera.ApplyConfiguration();
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].number, 5);
    EXPECT_EQ(result.failures[0].source, "clsOpera:ApplyConfiguration");
    EXPECT_EQ(result.failures[0].step, "ApplyConfiguration: [User Prefs] Home URL");
    // The object stays marked so that a later apply writes every value again.
    EXPECT_TRUE(opera.IsModified());
    EXPECT_EQ(FileText(kAppDataIni), before);
    ASSERT_EQ(LogLinesWith(" - ERROR - ").size(), 1u);
    EXPECT_NE(LogLinesWith(" - ERROR - ")[0].find("(5) : clsOpera:ApplyConfiguration"),
              std::string::npos);

    // Once the file takes writes again, the next apply writes everything.
    ASSERT_TRUE(winsys::SetFileAttributesA(kAppDataIni, winsys::FILE_ATTRIBUTE_ARCHIVE));
    // Once ARCHIVE replaces READONLY the file takes writes, and the still-marked object writes its
    // held home page.
    ASSERT_TRUE(opera.ApplyConfiguration().Succeeded());
    EXPECT_FALSE(opera.IsModified());
    EXPECT_EQ(IniValue(kAppDataIni, "User Prefs", "Home URL"), "http://refused/");
}

TEST_F(OperaIniTest, WithoutTheFoldersTheApplyIsReportedAsFailed) {
    // With the application-data file removed and no program profile folder created, the failure
    // carries ERROR_PATH_NOT_FOUND and no file is made.
    Remove(kAppDataIni);
    OperaLib opera;
    opera.LoadConfiguration();
    opera.DefaultHomePage("http://nowhere/");
    const BrowserResult result = opera.ApplyConfiguration();
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].number, static_cast<int>(winsys::ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(opera.IsModified());
    EXPECT_FALSE(Exists(kProgramIni));
}

// A line break in a value would start new lines of the file, and the value cut at the break
// would be another value: the apply is refused and leaves the file as it was, the object
// stays marked, and the profile keeps the whole value in its escaped form.
struct LineBreakCase {
    const char* name;
    const char* value;
};

TEST_F(OperaIniTest, AValueWithALineBreakIsRefusedAndTheFileStaysAsItWas) {
    // Each line-break form carries a [User Agent] section and a Spoof UserAgent ID=9 line, which
    // would turn into real lines of the file if the value were written as it stands.
    const LineBreakCase cases[] = {
        {"CRLF", "http://a/\r\n[User Agent]\r\nSpoof UserAgent ID=9"},
        {"LF", "http://a/\n[User Agent]\nSpoof UserAgent ID=9"},
        {"CR", "http://a/\r[User Agent]\rSpoof UserAgent ID=9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(kAppDataIni, kFullIni);
        const std::string before = FileText(kAppDataIni);
        OperaLib opera;
        opera.LoadConfiguration();
        opera.DefaultHomePage(c.value);
        // This second change shows that the refusal leaves the whole file unwritten, not just the
        // Home URL line.
        opera.HTTPAddress("changed.example.com");
        const BrowserResult result = opera.ApplyConfiguration();
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].number, 5);
        EXPECT_EQ(result.failures[0].step, "ApplyConfiguration: [User Prefs] Home URL");
        EXPECT_NE(result.failures[0].description.find("line break"), std::string::npos);
        EXPECT_TRUE(opera.IsModified());
        EXPECT_EQ(FileText(kAppDataIni), before);

        // The profile keeps the whole value, on one line of its own.
        testing_support::TempDir dir;
        const std::string profile = (dir.Path() / "p.wdo").string();
        // The profile holds the value in escaped form, and ReadValue gives back the original. Only
        // the Opera section exists, and UserAgentID is still the 2 read from kFullIni.
        ASSERT_TRUE(opera.SaveConfigurationFile(profile).Succeeded());
        EXPECT_EQ(platform::profile::ReadValue(profile, "Opera", "DefHomePage"), c.value);
        EXPECT_EQ(winsys::ini::Sections(profile), std::vector<std::string>{"Opera"});
        EXPECT_EQ(winsys::ini::Read(profile, "Opera", "UserAgentID"), "2");
    }
}

// --- The [Opera] section of a profile -------------------------------------------------------

class OperaProfileTest : public OperaIniTest {
protected:
    // The profile lives inside dir_, a temporary folder that lasts as long as the fixture.
    std::string Profile() const { return (dir_.Path() / "profile.wdo").string(); }
    void WriteProfile(const std::string& text) const {
        testing_support::WriteFile(dir_.Path() / "profile.wdo", text);
    }
    testing_support::TempDir dir_;
};

// The [Opera] keys in the order the save writes them. Each server is stored as separate address
// and port keys.
const std::vector<std::string> kProfileKeys = {
    "DefHomePage",        "AutoConfigURL",          "AutoConfigURLEnabled",
    "ProxyExceptions",    "ProxyExceptionsEnabled", "HTTPProxyEnabled",
    "HTTPProxyAddress",   "HTTPProxyPort",          "HTTPSProxyEnabled",
    "HTTPSProxyAddress",  "HTTPSProxyPort",         "FTPProxyEnabled",
    "FTPProxyAddress",    "FTPProxyPort",           "GopherProxyEnabled",
    "GopherProxyAddress", "GopherProxyPort",        "WAISProxyEnabled",
    "WAISProxyAddress",   "WAISProxyPort",          "UserAgentID",
    "UserAgentVersion"};

TEST_F(OperaProfileTest, SavedKeysInTheirOrderWithTheirValues) {
    OperaLib opera;
    opera.LoadConfiguration();
    ASSERT_TRUE(opera.SaveConfigurationFile(Profile()).Succeeded());

    EXPECT_EQ(winsys::ini::Keys(Profile(), "Opera"), kProfileKeys);
    // The values in key order: the switches are "1" or "0" from kFullIni, and both user-agent keys
    // hold 2 from the Spoof keys.
    const std::vector<std::string> values = {"http://home.example/",
                                             "http://pac.example/p.pac",
                                             "1",
                                             "one,two",
                                             "1",
                                             "0",
                                             "h.example",
                                             "81",
                                             "1",
                                             "s.example",
                                             "82",
                                             "0",
                                             "f.example",
                                             "83",
                                             "1",
                                             "g.example",
                                             "84",
                                             "0",
                                             "w.example",
                                             "85",
                                             "2",
                                             "2"};
    for (std::size_t i = 0; i < kProfileKeys.size(); ++i) {
        EXPECT_EQ(winsys::ini::Read(Profile(), "Opera", kProfileKeys[i]), values[i])
            << kProfileKeys[i];
    }
    // Saving clears the mark and writes one trace line.
    EXPECT_FALSE(opera.IsModified());
    EXPECT_EQ(LogLinesWith("clsOpera - SaveConfigurationFile").size(), 1u);
}

TEST_F(OperaProfileTest, AProfileLoadsBackIntoAnotherObjectLeavingItsMark) {
    OperaLib saved;
    saved.LoadConfiguration();
    ASSERT_TRUE(saved.SaveConfigurationFile(Profile()).Succeeded());

    for (bool marked : {false, true}) {
        SCOPED_TRACE(marked);
        // Each round resets opera6.ini so that its WAIS values differ, which means the snapshot
        // matches only if the profile supplies them.
        WriteIni(kAppDataIni, "[Proxy]\nUse WAIS=0\nWAIS Server=other:1\n");
        OperaLib loaded;
        loaded.LoadConfiguration();
        // Loading a profile leaves the mark exactly as it was set before, whether true or false.
        loaded.IsModified(marked);
        ASSERT_TRUE(loaded.LoadConfigurationFile(Profile()).Succeeded());
        auto want = kFullSnapshot;
        // The overall switch is not worked out from the loaded switches.
        want[6] = "0";
        EXPECT_EQ(Snapshot(loaded), want);
        EXPECT_EQ(loaded.IsModified(), marked);
    }
    // Two lines, one for each profile load in the loop.
    EXPECT_EQ(LogLinesWith("clsOpera - LoadConfigurationFile").size(), 2u);
}

TEST_F(OperaProfileTest, LoadedSwitchesLeaveTheOverallSwitchUntilASwitchIsSet) {
    // Only Use HTTP=0 is in Opera's file, so after the profile turns all five switches on the
    // overall switch is still off. Setting a switch then works out the overall switch, which comes
    // out true with four switches still on.
    WriteIni(kAppDataIni, "[Proxy]\nUse HTTP=0\n");
    WriteProfile(
        "[Opera]\nHTTPProxyEnabled=1\nHTTPSProxyEnabled=1\nFTPProxyEnabled=1\n"
        "GopherProxyEnabled=1\nWAISProxyEnabled=1\n");
    OperaLib opera;
    opera.LoadConfiguration();
    ASSERT_TRUE(opera.LoadConfigurationFile(Profile()).Succeeded());
    EXPECT_FALSE(opera.ProxyEnabled());
    EXPECT_TRUE(opera.GopherProxyEnabled());

    opera.WAISProxyEnabled(false);
    EXPECT_TRUE(opera.ProxyEnabled());
}

TEST_F(OperaProfileTest, ValuesIgnoredMissingOrDependingOnWindows) {
    // {IGNORE} in upper case keeps the member. {ignore} is taken literally: as a URL it is text,
    // and as a switch it is not "1", so the switch goes off. On this machine the XP condition
    // takes its first value and the 2000 condition its second.
    WriteProfile(
        "[Opera]\n"
        "DefHomePage={IGNORE}\n"
        "AutoConfigURL={ignore}\n"
        "AutoConfigURLEnabled={ignore}\n"
        "HTTPProxyEnabled=IsWindowsXP(\"1\",\"0\")\n"
        "HTTPProxyAddress=IsWindows2000(\"w2k\",\"notw2k\")\n"
        "UserAgentID={IGNORE}\n"
        "UserAgentVersion={IGNORE}\n");
    OperaLib opera;
    opera.LoadConfiguration();
    // These values are captured before the profile load, so that keys the profile lacks can be
    // checked as unchanged.
    const std::string exceptions = opera.ProxyExceptions();
    const bool exceptionsEnabled = opera.ProxyExceptionsEnabled();
    const bool secure = opera.SecureProxyEnabled();
    const std::string wais = opera.WAISAddress() + ":" + opera.WAISPort();
    ASSERT_TRUE(opera.LoadConfigurationFile(Profile()).Succeeded());

    EXPECT_EQ(opera.DefaultHomePage(), "http://home.example/");
    EXPECT_EQ(opera.AutoConfigURL(), "{ignore}");
    EXPECT_FALSE(opera.UseAutoConfigURL());
    EXPECT_TRUE(opera.HTTPProxyEnabled());
    EXPECT_EQ(opera.HTTPAddress(), "notw2k");
    EXPECT_EQ(opera.CurrentUserAgent(), "Identify as Mozilla 3.0");
    // Keys the section does not hold leave Opera's own values.
    EXPECT_EQ(opera.ProxyExceptions(), exceptions);
    EXPECT_EQ(opera.ProxyExceptionsEnabled(), exceptionsEnabled);
    EXPECT_EQ(opera.SecureProxyEnabled(), secure);
    EXPECT_EQ(opera.WAISAddress() + ":" + opera.WAISPort(), wais);
}

TEST(OperaProfileOtherSystemTest, AWindowsDependentSwitchIsOffOnOtherSystems) {
    // On the "2000" template the XP condition picks "0", which turns off the switch that was set
    // on before the load.
    testing_support::TestMachine m("2000");
    testing_support::TempDir dir;
    const std::filesystem::path profile = dir.Path() / "p.wdo";
    testing_support::WriteFile(profile, "[Opera]\nHTTPProxyEnabled=IsWindowsXP(\"1\",\"0\")\n");
    OperaLib opera;
    opera.HTTPProxyEnabled(true);
    ASSERT_TRUE(opera.LoadConfigurationFile(profile.string()).Succeeded());
    EXPECT_FALSE(opera.HTTPProxyEnabled());
}

TEST_F(OperaProfileTest, ALongProfileValueArrivesWhole) {
    // The URL is more than 1280 characters long; it must load without being cut.
    const std::string url = "http://long.example/" + std::string(1280, 'p');
    WriteProfile("[Opera]\nDefHomePage=" + url + "\n");
    OperaLib opera;
    ASSERT_TRUE(opera.LoadConfigurationFile(Profile()).Succeeded());
    EXPECT_EQ(opera.DefaultHomePage(), url);
}

TEST_F(OperaProfileTest, AProfileThatCannotBeWrittenIsReported) {
    OperaLib opera;
    opera.LoadConfiguration();
    // The "missing" folder is never created, so the write fails. The first failure names
    // DefHomePage, the first key saved.
    const std::string unwritable = (dir_.Path() / "missing" / "p.wdo").string();
    const BrowserResult result = opera.SaveConfigurationFile(unwritable);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failures.front().source, "clsOpera:SaveConfigurationFile");
    EXPECT_NE(result.failures.front().step.find("DefHomePage"), std::string::npos);
    // Every key that was not written leaves an ERROR line.
    const auto errors = LogLinesWith(" - ERROR - ");
    EXPECT_EQ(errors.size(), result.failures.size());
    for (const auto& line : errors) {
        EXPECT_NE(line.find(": clsOpera:SaveConfigurationFile"), std::string::npos) << line;
    }
}

// A system condition that cannot be resolved spoils its own key only: the member keeps the
// running browser's value, the failure is returned and logged, and every other key loads.
TEST_F(OperaProfileTest, ADamagedConditionIsReportedAndTheOtherKeysLoad) {
    struct Case {
        const char* key;
        std::size_t member;  // index of the member in Snapshot
    };
    // Each member value is an index into Snapshot: 0 is the home page, 5 the protocol switch text,
    // and 11 the WAIS address|port.
    const Case cases[] = {{"DefHomePage", 0}, {"HTTPSProxyEnabled", 5}, {"WAISProxyPort", 11}};
    OperaLib saved;
    saved.LoadConfiguration();
    // The saved values differ from kFullIni so that loaded and running values can be told apart:
    // another home page, HTTPS off, and WAIS port 99.
    saved.DefaultHomePage("http://saved/");
    saved.SecureProxyEnabled(false);
    saved.WAISPort("99");
    ASSERT_TRUE(saved.SaveConfigurationFile(Profile()).Succeeded());
    const std::string text = testing_support::ReadFile(Profile());
    const std::vector<std::string> savedSnapshot = Snapshot(saved);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // One key is overwritten with a condition that has no closing bracket, which the load
        // reports as failure number 9.
        ASSERT_TRUE(winsys::ini::Write(Profile(), "Opera", c.key, "IsWindowsXP(broken"));
        OperaLib opera;
        opera.LoadConfiguration();
        const std::vector<std::string> running = Snapshot(opera);
        const BrowserResult result = opera.LoadConfigurationFile(Profile());

        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].step, std::string("[Opera] ") + c.key);
        EXPECT_EQ(result.failures[0].source, "clsOpera:LoadConfigurationFile");
        EXPECT_EQ(result.failures[0].number, 9);
        EXPECT_FALSE(opera.IsModified());
        std::vector<std::string> want = savedSnapshot;
        // The damaged member keeps its running value. For HTTPSProxyEnabled, index 5 stays "01010"
        // instead of the saved "00010".
        want[c.member] = running[c.member];
        want[6] = running[6];  // the overall switch is not worked out on loading
        EXPECT_EQ(Snapshot(opera), want);
        const auto errors = LogLinesWith(" - ERROR - ");
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("(9) : clsOpera:LoadConfigurationFile"), std::string::npos)
            << errors.back();

        // Puts back the undamaged profile for the next case. The ERROR lines add up across cases,
        // one per case, which the count after the loop checks.
        testing_support::WriteFile(Profile(), text);
    }
    EXPECT_EQ(LogLinesWith(" - ERROR - ").size(), std::size(cases));
}

TEST_F(OperaProfileTest, IgnoringLocalAddressesIsHeldButNeverStored) {
    OperaLib opera;
    opera.LoadConfiguration();
    // The setting is held in the object but never saved. Neither reloading from opera6.ini nor
    // loading the profile touches it, so it stays true.
    opera.IgnoreLocalAddresses(true);
    ASSERT_TRUE(opera.SaveConfigurationFile(Profile()).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(Profile(), "Opera"), kProfileKeys);

    opera.LoadConfiguration();
    ASSERT_TRUE(opera.LoadConfigurationFile(Profile()).Succeeded());
    EXPECT_TRUE(opera.IgnoreLocalAddresses());
}

}  // namespace
