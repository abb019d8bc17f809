// Netscape and Mozilla with files as users really have them: prefs.js with LF line ends,
// escaped values and a value with parentheses, automatic detection (type 4), a reply-to
// address that tries to plant a preference; profile registries with a duplicate name or
// damaged; a current 4.x user who was found.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browsers/NavigatorLib.h"
#include "browsers/NavigatorPrefsLib.h"
#include "tests/browsers/NavigatorTestSupport.h"
#include "tests/browsers/RegistryDatWriter.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/TestMachine.h"

namespace {

using browsers::NavigatorLib;
using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// The machine user tester's prefs.js. Prepare writes it, and File reads it back after each apply.
const std::string kPrefs = "C:\\NS\\tester\\prefs.js";

// A prefs.js as a browser on another system leaves it: LF line ends, escapes, values with
// parentheses, automatic detection, preferences this program does not know; and what a person
// may have typed: a block comment, a single-quoted string, a statement split over lines.
const std::string kLfPrefs =
    "// Mozilla User Preferences\n"
    "\n"
    "user_pref(\"browser.startup.homepage\", \"http://home.example.com/\");\n"
    "user_pref(\"network.proxy.autoconfig_url\", \"http://intra/a(b)c\");\n"
    "user_pref(\"network.proxy.type\", 4);\n"
    "user_pref(\"network.proxy.http\", \"proxy.example.com\");\n"
    "user_pref(\"network.proxy.http_port\", 8080);\n"
    "/* a proxy no longer used:\n"
    "user_pref(\"network.proxy.gopher\", \"old.example.com\");\n"
    "*/\n"
    "user_pref(\"network.proxy.ssl\", 'ssl.example.com');\n"
    "user_pref(\"network.proxy.ftp\",\n"
    "    \"ftp.example.com\");\n"
    "user_pref(\"network.proxy.no_proxies_on\", \"localhost, 127.0.0.1\");\n"
    "user_pref(\"network.proxy.socks_version\", 5);\n"
    "user_pref(\"mail.identity.username\", \"Jo \\\"JJ\\\" Smith\");\n"
    "user_pref(\"mail.identity.organization\", \"C:\\\\Data\\\\Org\");\n"
    "user_pref(\"mail.leave_on_server\", true);\n"
    "user_pref(\"browser.cache.disk.capacity\", 50000);\n"
    "user_pref(\"print.print_footerleft\", \"&PT\");\n";

// Each test calls Prepare with a prefs text. lib then holds a NavigatorLib that has already loaded
// that file.
class NavigatorRealWorld : public ::testing::Test {
protected:
    // The order matters. Netscape, the machine user and the file must exist before the constructor
    // searches for profiles, and LoadConfiguration reads the file afterwards. Calling Prepare
    // again replaces lib with an object over the new text.
    void Prepare(const std::string& prefs) {
        ns_test::InstallNetscape("7.1");
        ns_test::SetMachineUser("tester", "C:\\NS\\tester");
        ns_test::WriteMachineFile(kPrefs, prefs);
        lib = std::make_unique<NavigatorLib>(&warning);
        lib->LoadConfiguration();
    }
    std::string File() const { return ns_test::ReadMachineFile(kPrefs); }

    testing_support::TestMachine m{"xphome"};
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;
    std::unique_ptr<NavigatorLib> lib;
};

// Reading kLfPrefs: quotes and backslashes come back unescaped, the single-quoted string and the
// statement split over two lines are read, and the gopher line inside the block comment is
// ignored.
TEST_F(NavigatorRealWorld, AnLfFileReadsAndAnApplyChangesOnlyTheChangedLine) {
    Prepare(kLfPrefs);
    EXPECT_EQ(lib->DefaultHomePage(), "http://home.example.com/");
    EXPECT_EQ(lib->AutoConfigURL(), "http://intra/a(b)c");
    EXPECT_EQ(lib->HTTPAddress(), "proxy.example.com");
    EXPECT_EQ(lib->HTTPPort(), "8080");
    EXPECT_EQ(lib->GopherAddress(), "");  // only in a comment
    EXPECT_EQ(lib->SecureAddress(), "ssl.example.com");
    EXPECT_EQ(lib->FTPAddress(), "ftp.example.com");
    EXPECT_EQ(lib->ProxyExceptions(), "localhost, 127.0.0.1");
    EXPECT_EQ(lib->EMailFullName(), "Jo \"JJ\" Smith");
    EXPECT_EQ(lib->EMailOrganization(), "C:\\Data\\Org");
    EXPECT_TRUE(lib->EMailLeaveMailOnServer());
    // With network.proxy.type 4, neither ConnectViaLAN nor ProxyEnabled reports true.
    EXPECT_FALSE(lib->ConnectViaLAN());
    EXPECT_FALSE(lib->ProxyEnabled());

    lib->DefaultHomePage("http://intra.example.com/");
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());

    // The expected text differs from the original only in the quoted home page. Any other change,
    // whether a line end, the comment or the split statement, fails the comparison.
    std::string expected = kLfPrefs;
    const std::string oldLine = "\"http://home.example.com/\"";
    expected.replace(expected.find(oldLine), oldLine.size(), "\"http://intra.example.com/\"");
    EXPECT_EQ(File(), expected);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// Turning the proxy on replaces type 4 with 1. The file gains no CR, because it is written with
// the LF ends it was read with.
TEST_F(NavigatorRealWorld, ChangingTheConnectionRewritesTheDetectionType) {
    Prepare(kLfPrefs);
    lib->ProxyEnabled(true);
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    const std::string file = File();
    EXPECT_NE(file.find("user_pref(\"network.proxy.type\", 1);\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("\r"), std::string::npos) << "the file keeps its LF line ends";
}

// The reply-to text holds quotes, a second user_pref call and a comment start. It must be stored
// as one string value and change no other preference.
TEST_F(NavigatorRealWorld, AReplyToAddressCannotPlantAPreference) {
    Prepare(kLfPrefs);
    const std::string hostile =
        "x\", 0); user_pref(\"network.proxy.autoconfig_url\", \"http://evil/p.pac\"); //";
    lib->EMailReplyToAddr(hostile);
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());

    const std::string file = File();
    // Each quote of the value is written as \", so the whole text stays inside one string literal
    // that closes with ");".
    EXPECT_NE(file.find("user_pref(\"mail.identity.reply_to\", \"x\\\", 0); "
                        "user_pref(\\\"network.proxy.autoconfig_url\\\", "
                        "\\\"http://evil/p.pac\\\"); //\");\n"),
              std::string::npos)
        << file;
    // A separate NavigatorPrefsLib reads the written file. The reply-to equals the original text,
    // and the autoconfig URL is still the one from kLfPrefs.
    browsers::NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, false);
    EXPECT_EQ(store.GetSetting("mail.identity.reply_to"), hostile);
    EXPECT_EQ(store.GetSetting("network.proxy.autoconfig_url"), "http://intra/a(b)c");
    store.ClosePrefsFile();

    // A second NavigatorLib over the same file gives the same two values, so the text survives a
    // write and a read.
    auto again = std::make_unique<NavigatorLib>(&warning);
    again->LoadConfiguration();
    EXPECT_EQ(again->EMailReplyToAddr(), hostile);
    EXPECT_EQ(again->AutoConfigURL(), "http://intra/a(b)c");
}

// A name with a newline is refused. ApplyConfiguration fails, the object stays modified, the file
// keeps every byte of kLfPrefs, and a box mentions "control character".
TEST_F(NavigatorRealWorld, AValueWithAControlCharacterIsRefusedAndReported) {
    Prepare(kLfPrefs);
    lib->EMailFullName("Jo\nuser_pref(\"network.proxy.type\", 0);");
    const auto result = lib->ApplyConfiguration();
    EXPECT_FALSE(result.Succeeded());
    EXPECT_TRUE(lib->IsModified());
    EXPECT_EQ(File(), kLfPrefs);
    ASSERT_FALSE(boxes.ShownBoxes().empty());
    EXPECT_NE(boxes.ShownBoxes()[0].prompt.find("control character"), std::string::npos)
        << boxes.ShownBoxes()[0].prompt;
}

// prefs.js as current Mozilla browsers write it: a raw TAB inside a value, line breaks as
// \n and \r, a TAB also as \t, UTF-8 text. The values read as the browser means them, an
// apply that changes something else leaves every one of those lines byte for byte, a new
// value may hold a TAB but no line break.
const std::string kCurrentPrefs =
    "// Mozilla User Preferences\n"
    "\n"
    "user_pref(\"browser.startup.homepage\", \"http://example.pl/\xC5\x81\xC3\xB3"
    "d\xC5\xBA|http://example.jp/\xE3\x81\x82\");\n"
    "user_pref(\"mail.identity.organization\", \"ACME\tWest\");\n"
    "user_pref(\"mail.identity.username\", \"Jo\\nSmith\\r\\tx\");\n"
    "user_pref(\"network.proxy.http\", \"proxy.example.com\");\n"
    "user_pref(\"network.proxy.socks_version\", 5);\n"
    "user_pref(\"network.proxy.type\", 1);\n";

// The values are read decoded: the raw TAB and the escaped \n, \r and \t become their characters.
// The UTF-8 home page comes back as the same bytes.
TEST_F(NavigatorRealWorld, CurrentMozillaFilesKeepEveryByteOfWhatWasNotChanged) {
    Prepare(kCurrentPrefs);
    EXPECT_EQ(lib->EMailOrganization(), "ACME\tWest");
    EXPECT_EQ(lib->EMailFullName(), "Jo\nSmith\r\tx");
    EXPECT_EQ(lib->DefaultHomePage(),
              "http://example.pl/\xC5\x81\xC3\xB3"
              "d\xC5\xBA|http://example.jp/\xE3\x81\x82");

    lib->HTTPAddress("other.example.com");
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    std::string expected = kCurrentPrefs;
    // 19 is the length of "\"proxy.example.com\"" with its quotes, and the new value has the same
    // length. Only that string may differ in the rewritten file.
    expected.replace(expected.find("\"proxy.example.com\""), 19, "\"other.example.com\"");
    EXPECT_EQ(File(), expected);
    EXPECT_TRUE(boxes.ShownBoxes().empty());

    // A new value with a TAB goes out as the browser writes it; one with a line break is
    // refused, and the file keeps what it had.
    lib->EMailOrganization("North\tSouth");
    // After the HTTP apply, the object accepts a further change and applies it.
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    // The TAB goes out as a raw byte inside the quotes, not as \t.
    EXPECT_NE(File().find("user_pref(\"mail.identity.organization\", \"North\tSouth\");\n"),
              std::string::npos);
    const std::string before = File();
    // A value with CR and LF is refused, and the file keeps the content of the previous apply.
    lib->EMailFullName("Jo\nSmith\r\nnew");
    EXPECT_FALSE(lib->ApplyConfiguration().Succeeded());
    EXPECT_EQ(File(), before);
}

// A preference a person split over lines is replaced whole: no part of its old statement is
// left behind, where the browser could no longer read the file. Lines that stand alone stay.
TEST_F(NavigatorRealWorld, AStatementSplitOverLinesIsReplacedWhole) {
    const std::string head =
        "// Mozilla User Preferences\n"
        "user_pref(\"browser.startup.homepage\", \"http://home.example.com/\");\n";
    const std::string port = "user_pref(\"network.proxy.http_port\", 8080);\n";
    const std::string last = "user_pref(\"mail.leave_on_server\", true);\n";
    const std::string tail = port + last;
    // Three forms of the http preference split over lines: two lines, three lines with the closing
    // parenthesis alone, and CR LF line ends.
    const struct {
        const char* name;
        std::string split;
    } cases[] = {
        {"TwoLines", "user_pref(\"network.proxy.http\",\n          \"multi.example.com\");\n"},
        {"ThreeLines", "user_pref(\"network.proxy.http\",\n  \"multi.example.com\"\n  );\n"},
        {"CrLf", "user_pref(\"network.proxy.http\",\r\n \"multi.example.com\");\r\n"},
    };
    // Prepare rebuilds lib over a new file for each case. SCOPED_TRACE labels any failure with the
    // case's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare(head + c.split + tail);
        lib->HTTPAddress("office.example.com");
        ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
        const std::string file = File();
        EXPECT_EQ(file.find("multi.example.com"), std::string::npos) << file;
        EXPECT_NE(file.find("user_pref(\"network.proxy.http\", \"office.example.com\");"),
                  std::string::npos)
            << file;
        // A match at position 0 means the file begins with head followed directly by the new
        // statement. The replacement stands where the split one began, with none of its parts
        // before it.
        EXPECT_EQ(file.find(head + "user_pref(\"network.proxy.http\", \"office.example.com\");"),
                  0u)
            << file;
        EXPECT_NE(file.find(port), std::string::npos) << file;
        EXPECT_NE(file.find(last), std::string::npos) << file;
    }
    // A damaged line followed by statements of their own takes none of them with it.
    Prepare(head + "user_pref(\"network.proxy.http\",\n" + tail);
    lib->HTTPAddress("office.example.com");
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    EXPECT_NE(File().find(port), std::string::npos) << File();
    EXPECT_NE(File().find(last), std::string::npos) << File();
}

// A port is the number between blanks; a text that only begins with a number is refused,
// not cut to another port.
TEST_F(NavigatorRealWorld, PortsAreWholeNumbersOrRefused) {
    // " 3128" and "443 " are written without their blanks, and "70.5" is written as 70.
    Prepare(kLfPrefs);
    lib->HTTPPort(" 3128");
    lib->SecurePort("443 ");
    lib->GopherPort("70.5");
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    const std::string file = File();
    EXPECT_NE(file.find("user_pref(\"network.proxy.http_port\", 3128);\n"), std::string::npos);
    EXPECT_NE(file.find("user_pref(\"network.proxy.ssl_port\", 443);\n"), std::string::npos);
    EXPECT_NE(file.find("user_pref(\"network.proxy.gopher_port\", 70);\n"), std::string::npos);

    // Each text is refused with a Type mismatch failure naming the preference and the text as
    // given. No ftp_port statement reaches the file.
    for (const char* port : {"ftp", "8,080", "80abc", "0x50", "1e3", "8080.7.1", "80 80", "-21"}) {
        SCOPED_TRACE(port);
        lib->FTPPort(port);
        const auto result = lib->ApplyConfiguration();
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].description, std::string("Type mismatch: ") +
                                                      "network.proxy.ftp_port is \"" + port +
                                                      "\", which is not a number.");
        EXPECT_EQ(File().find("network.proxy.ftp_port\", "), std::string::npos) << File();
    }
}

// Before the apply, two files are placed beside prefs.js, both named with the number from
// GoneProcess. The apply must remove "prefs.js.~wendaro-<n>.tmp" and keep "prefs.js.tmp<n>" with
// its content.
TEST_F(NavigatorRealWorld, AnApplyClearsWhatAKilledRewriteLeftAndLeavesNothingItself) {
    Prepare(kLfPrefs);
    const std::string gone = std::to_string(testing_support::GoneProcess());
    // HostPath gives the real folder behind the machine path, so std::filesystem can list it.
    const fs::path folder = m.HostPath("C:\\NS\\tester");
    testing_support::WriteFile(folder / ("prefs.js.~wendaro-" + gone + ".tmp"), "half a file");
    // A user's copy, named as other programs name what they leave: it stays.
    testing_support::WriteFile(folder / ("prefs.js.tmp" + gone), "my copy");
    lib->DefaultHomePage("http://next.example.com/");
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    Names names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Sorting makes the comparison independent of the order in which directory_iterator lists the
    // files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"prefs.js", "prefs.js.tmp" + gone}));
    EXPECT_EQ(testing_support::ReadFile(folder / ("prefs.js.tmp" + gone)), "my copy");
}

// --- Discovery -------------------------------------------------------------------------

class NavigatorRealWorldDiscovery : public ::testing::Test {
protected:
    // Prefs text holding only a home-page line set to page.
    std::string HomePrefs(const std::string& page) {
        return ns_test::PrefsText({"user_pref(\"browser.startup.homepage\", \"" + page + "\");"});
    }

    testing_support::TestMachine m{"xphome"};
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;
};

// The current 4.x user Default is found through C:\D\prefs.js, and that ends the search. Other,
// which has no popstate path, and the Mozilla profile "default" are not listed.
TEST_F(NavigatorRealWorldDiscovery, AFoundCurrentUserEndsTheSearch) {
    ns_test::InstallNetscape("7.1");
    ns_test::SetBiffCurrentUser("Default");
    ns_test::AddBiffUser("Default", "C:\\D\\mail\\popstate.dat");
    ns_test::AddBiffUser("Other", "");
    ns_test::WriteMachineFile("C:\\D\\prefs.js", HomePrefs("http://d/"));
    ns_test::WriteMozillaRegistry({{"default", {{"directory", "C:\\M"}}, {}}});

    NavigatorLib lib(&warning);
    EXPECT_EQ(ns_test::Items(lib.ProfileList()), Names{"Default"});
    EXPECT_EQ(lib.CurrentProfile(), "Default");
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_EQ(warning.Count(), 0);
}

// Zed is current but has no prefs.js, while Default is found. The Mozilla "default" differs from
// Default only in letter case and is skipped without an error, and "later" is still listed after
// it.
TEST_F(NavigatorRealWorldDiscovery, ADuplicateNameIsSkippedAndTheSearchGoesOn) {
    ns_test::InstallNetscape("7.1");
    // The current user is not found, so the Mozilla profiles are searched too; one of them
    // is named like the 4.x user found.
    ns_test::SetBiffCurrentUser("Zed");
    ns_test::AddBiffUser("Default", "C:\\D\\mail\\popstate.dat");
    ns_test::AddBiffUser("Zed", "C:\\Z\\mail\\popstate.dat");
    ns_test::WriteMachineFile("C:\\D\\prefs.js", HomePrefs("http://d/"));
    ns_test::WriteMozillaRegistry(
        {{"default", {{"directory", "C:\\M"}}, {}}, {"later", {{"directory", "C:\\L"}}, {}}});

    NavigatorLib lib(&warning);
    EXPECT_EQ(ns_test::Items(lib.ProfileList()), (Names{"Default", "later"}));
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_TRUE(ns_test::LogTexts(m, "ERROR").empty());
    // Selecting the lowercase name loads Default's file, which shows the two names count as the
    // same profile.
    lib.CurrentProfile("default");  // the first of the name: the 4.x user's file
    EXPECT_EQ(lib.DefaultHomePage(), "http://d/");
}

struct DamagedRegistryCase {
    const char* name;
    // Builds the bytes written as registry.dat.
    std::string (*bytes)();
    // Text expected after "cannot be read: " in the box and in the log.
    const char* cause;
};

// Uses RegDatWriter to build a registry with the nodes /, Common and Profiles, holding one profile
// "default" whose directory is C:\M.
std::string Complete() {
    testing_support::RegDatWriter writer;
    writer.Root(
        {"/",
         {},
         {{"Common", {}, {{"Profiles", {}, {{"default", {{"directory", "C:\\M"}}, {}}}}}}}});
    return writer.Bytes();
}

class NavigatorDamagedRegistry : public NavigatorRealWorldDiscovery,
                                 public ::testing::WithParamInterface<DamagedRegistryCase> {};

// The registry's error appears exactly once in a box and once in the ERROR log, naming the path
// and the cause. Nothing is listed and no warning is raised.
TEST_P(NavigatorDamagedRegistry, EndsTheDiscoveryWithItsError) {
    ns_test::InstallNetscape("7.1");
    const std::string path = ns_test::AppData() + "\\Mozilla\\registry.dat";
    ns_test::WriteMachineFile(path, GetParam().bytes());

    NavigatorLib lib(&warning);
    const std::string description = std::string("The Mozilla profile registry ") + path +
                                    " cannot be read: " + GetParam().cause;
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt, "Error: " + description);
    EXPECT_EQ(ns_test::LogTexts(m, "ERROR"),
              std::vector<std::string>{"NavigatorLib:Initialize - " + description});
    EXPECT_TRUE(ns_test::Items(lib.ProfileList()).empty());
    EXPECT_EQ(warning.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigatorDamagedRegistry,
                         ::testing::Values(DamagedRegistryCase{"CutInsideANode",
                                                               [] {
                                                                   const std::string bytes =
                                                                       Complete();
                                                                   // Dropping the last 40 bytes ends the file inside a
                                                                   // node.
                                                                   return bytes.substr(
                                                                       0, bytes.size() - 40);
                                                               },
                                                               "Input past end of file"},
                                           DamagedRegistryCase{"RootOffsetPastTheEnd",
                                                               [] {
                                                                   std::string bytes = Complete();
                                                                   // Overwrites three bytes of the complete file; the
                                                                   // case expects the same end-of-file error as the cut
                                                                   // file.
                                                                   bytes[12] = '\x00';
                                                                   bytes[13] = '\x10';
                                                                   bytes[14] = '\x00';
                                                                   return bytes;
                                                               },
                                                               "Input past end of file"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The error names the profile P1 but not the registry path, unlike the damaged-file cases, and the
// list stays empty.
TEST_F(NavigatorRealWorldDiscovery, ADirectoryWithoutItsEndEndsTheDiscovery) {
    ns_test::InstallNetscape("7.1");
    // The value closes the profile's element early, so its directory has no end tag.
    ns_test::WriteMozillaRegistry({{"P1", {{"directory", "C:\\a</P1>b"}}, {}}});

    NavigatorLib lib(&warning);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "Error: The Mozilla profile registry has a directory of profile P1 without its "
              "end.");
    EXPECT_TRUE(ns_test::Items(lib.ProfileList()).empty());
}

}  // namespace
