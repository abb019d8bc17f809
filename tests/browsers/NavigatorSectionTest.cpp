// The profile section [Netscape Navigator]: its 28 keys, the choice of the current
// profile, "{IGNORE}", values for the running Windows version, and a load that fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "browsers/NavigatorLib.h"
#include "platform/MessageBox.h"
#include "tests/browsers/NavigatorTestSupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"

namespace {

using browsers::NavigatorLib;
using Lines = std::vector<std::string>;

// The 28 keys, in the order they are written and read.
const Lines kKeys = {
    "NNPROFILE",       "NNPROXYENABLE",    "NNDIRECTCONNECTION", "NNAUTOCONFIGURL",
    "NNPROXYOVERRIDE", "NNHTTPADDRESS",    "NNHTTPPORT",         "NNFTPADDRESS",
    "NNFTPPORT",       "NNGOPHERADDRESS",  "NNGOPHERPORT",       "NNSSLADDRESS",
    "NNSSLPORT",       "NNSOCKSADDRESS",   "NNSOCKSPORT",        "NNSOCKSVERSION",
    "NNWAISADDRESS",   "NNWAISPORT",       "NNDEFHOMEPAGE",      "EMailFullName",
    "EMailAddr",       "EMailReplyToAddr", "EMailPOP3Server",    "EMailPOP3Login",
    "EMailSMTPServer", "EMailSMTPLogin",   "EMailOrganization",  "EMailLeaveMailOnServer"};

// Gives each text setting a value that no other key holds, with ProxyEnabled and
// EMailLeaveMailOnServer true and ConnectViaLAN false, so a value read back under the wrong key
// shows as a mismatch.
void FillDistinctValues(NavigatorLib& lib) {
    lib.ProxyEnabled(true);
    lib.ConnectViaLAN(false);
    lib.AutoConfigURL("http://wpad/p.pac");
    lib.ProxyExceptions("localhost;*.local");
    lib.HTTPAddress("h.example.com");
    lib.HTTPPort("81");
    lib.FTPAddress("f.example.com");
    lib.FTPPort("21");
    lib.GopherAddress("g.example.com");
    lib.GopherPort("70");
    lib.SecureAddress("s.example.com");
    lib.SecurePort("443");
    lib.SocksAddress("k.example.com");
    lib.SocksPort("1080");
    lib.SocksVersion("4");
    lib.WAISAddress("w.example.com");
    lib.WAISPort("210");
    lib.DefaultHomePage("http://home/");
    lib.EMailFullName("Jane Doe");
    lib.EMailAddr("jane@example.com");
    lib.EMailReplyToAddr("reply@example.com");
    lib.EMailPOP3Server("pop.example.com");
    lib.EMailPOP3Login("jane");
    lib.EMailSMTPServer("smtp.example.com");
    lib.EMailSMTPLogin("jane-smtp");
    lib.EMailOrganization("Example Ltd");
    lib.EMailLeaveMailOnServer(true);
}

// Lists the held settings in the order of kKeys, so entry i of the result pairs with kKeys[i].
// Flags become "1" or "0", the same text the save writes, so the list can be compared directly
// with the values read from a saved file.
Lines Values(const NavigatorLib& b) {
    auto flag = [](bool v) { return std::string(v ? "1" : "0"); };
    return {b.CurrentProfile(),
            flag(b.ProxyEnabled()),
            flag(b.ConnectViaLAN()),
            b.AutoConfigURL(),
            b.ProxyExceptions(),
            b.HTTPAddress(),
            b.HTTPPort(),
            b.FTPAddress(),
            b.FTPPort(),
            b.GopherAddress(),
            b.GopherPort(),
            b.SecureAddress(),
            b.SecurePort(),
            b.SocksAddress(),
            b.SocksPort(),
            b.SocksVersion(),
            b.WAISAddress(),
            b.WAISPort(),
            b.DefaultHomePage(),
            b.EMailFullName(),
            b.EMailAddr(),
            b.EMailReplyToAddr(),
            b.EMailPOP3Server(),
            b.EMailPOP3Login(),
            b.EMailSMTPServer(),
            b.EMailSMTPLogin(),
            b.EMailOrganization(),
            flag(b.EMailLeaveMailOnServer())};
}

// Before each test the fixture installs version 4.79 and sets up two profiles, "first" and
// "second", each with its own prefs.js under C:\P1 and C:\P2. It then builds a NavigatorLib and
// loads it from the machine. Tests that need the other profile or a loaded section start from this
// state.
class NavigatorSection : public ::testing::Test {
protected:
    void SetUp() override {
        ns_test::InstallNetscape("4.79");
        // "first" is the profile the machine reports as current, which is why the loaded object
        // and the empty or blank NNPROFILE cases below end up on "first".
        ns_test::SetBiffCurrentUser("first");
        ns_test::AddBiffUser("first", "C:\\P1\\mail\\popstate.dat");
        ns_test::AddBiffUser("second", "C:\\P2\\mail\\popstate.dat");
        // The two prefs.js files hold only comments, "// one" and "// two", so the files differ
        // but neither gives any setting.
        ns_test::WriteMachineFile("C:\\P1\\prefs.js", ns_test::PrefsText({"// one", "// end"}));
        ns_test::WriteMachineFile("C:\\P2\\prefs.js", ns_test::PrefsText({"// two", "// end"}));
        // The warning sink is passed by address. Members are destroyed in reverse order of
        // declaration, so lib goes before warning and never outlives it.
        lib = std::make_unique<NavigatorLib>(&warning);
        // Reads the current profile's settings. Every test starts from an object that has already
        // been loaded once.
        lib->LoadConfiguration();
    }

    // A profile file holding [Netscape Navigator] with these lines.
    std::string ProfileFile(const Lines& lines) {
        // Lines end in "\r\n". Each call rewrites the same test.wdo, so only the section from the
        // latest call exists.
        std::string text = "[Netscape Navigator]\r\n";
        for (const auto& line : lines) {
            text += line + "\r\n";
        }
        testing_support::WriteFile(dir.Path() / "test.wdo", text);
        return (dir.Path() / "test.wdo").string();
    }

    // Members are constructed in declaration order, so this machine exists before the temp dir,
    // the box recorder and lib that rely on it.
    testing_support::TestMachine m{"xphome"};
    testing_support::TempDir dir;
    // Records each message box instead of showing it; tests count boxes and read their prompt,
    // buttons and title through ShownBoxes.
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;
    std::unique_ptr<NavigatorLib> lib;
};

TEST_F(NavigatorSection, SavingWritesAll28KeysInOrderAndLoadingReproducesThem) {
    // Saving "second" makes NNPROFILE differ from a freshly loaded object, which holds "first".
    lib->CurrentProfile("second");
    FillDistinctValues(*lib);
    const std::string file = (dir.Path() / "saved.wdo").string();
    EXPECT_TRUE(lib->SaveConfigurationFile(file).Succeeded());
    // The setters called above raised the mark; the save must not clear it.
    EXPECT_TRUE(lib->IsModified());  // saving leaves the mark as it was

    // Keys returns the names in file order, so this checks both the set of 28 keys and their
    // order.
    EXPECT_EQ(winsys::ini::Keys(file, "Netscape Navigator"), kKeys);
    // Spot checks of the text form: flags are saved as "1" and "0", and ports as their digits.
    EXPECT_EQ(winsys::ini::Read(file, "Netscape Navigator", "NNPROXYENABLE", ""), "1");
    EXPECT_EQ(winsys::ini::Read(file, "Netscape Navigator", "NNDIRECTCONNECTION", ""), "0");
    EXPECT_EQ(winsys::ini::Read(file, "Netscape Navigator", "NNHTTPPORT", ""), "81");
    // Each key carries its own setting: the values are all different, so two keys whose
    // members were swapped on both saving and loading would still show here.
    const Lines held = Values(*lib);
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        EXPECT_EQ(winsys::ini::Read(file, "Netscape Navigator", kKeys[i], "<none>"), held[i])
            << kKeys[i];
    }

    // A second object loaded from the same machine holds "first" and none of the filled values.
    NavigatorLib other(&warning);
    other.LoadConfiguration();
    // Asserted so that the equality after loading cannot pass merely because both objects started
    // alike.
    ASSERT_NE(Values(other), Values(*lib));
    EXPECT_TRUE(other.LoadConfigurationFile(file).Succeeded());
    EXPECT_EQ(Values(other), Values(*lib));
    EXPECT_FALSE(other.IsModified());  // loading leaves the mark as it was

    // The load entry is spelled with a lowercase "l", and std::find needs the exact text.
    const auto debug = ns_test::LogTexts(m, "Debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(), "NavigatorLib - SaveConfigurationFile"),
              debug.end());
    EXPECT_NE(std::find(debug.begin(), debug.end(), "NavigatorLib - loadConfigurationFile"),
              debug.end());
}

TEST_F(NavigatorSection, LoadingNeitherMarksNorTouchesPrefs) {
    // Kept so the end of the test can show that prefs.js was not rewritten byte for byte.
    const std::string before = ns_test::ReadMachineFile("C:\\P1\\prefs.js");
    const std::string file = ProfileFile({"NNHTTPADDRESS=loaded.example.com"});
    ASSERT_TRUE(lib->LoadConfigurationFile(file).Succeeded());
    EXPECT_EQ(lib->HTTPAddress(), "loaded.example.com");
    EXPECT_FALSE(lib->IsModified());
    // With the mark clear, the apply reports no failures and, as the next check shows, leaves
    // prefs.js unwritten.
    EXPECT_EQ(lib->ApplyConfiguration().failures.size(), 0u);
    EXPECT_EQ(ns_test::ReadMachineFile("C:\\P1\\prefs.js"), before);

    // A mark raised before a load is kept, just as a clear one was.
    lib->IsModified(true);
    ASSERT_TRUE(lib->LoadConfigurationFile(file).Succeeded());
    EXPECT_TRUE(lib->IsModified());
}

// One row of the load rules, run against a held address of "held.example.com" and a held
// ProxyEnabled of true. name becomes the test's name suffix.
struct KeyCase {
    const char* name;
    Lines lines;
    std::string httpAddress;  // after loading, the held value being "held.example.com"
    bool proxyEnabled;        // after loading, held true
};

class NavigatorSectionKeys : public NavigatorSection,
                             public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NavigatorSectionKeys, LoadFollowsTheCommonRules) {
    // Held values are set first, so that a key left as it was can be told apart from one the file
    // set.
    lib->HTTPAddress("held.example.com");
    lib->ProxyEnabled(true);
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile(GetParam().lines)).Succeeded());
    EXPECT_EQ(lib->HTTPAddress(), GetParam().httpAddress);
    EXPECT_EQ(lib->ProxyEnabled(), GetParam().proxyEnabled);
}

// Ignored and missing keys keep what is held. Lowercase "{ignore}" is plain text: the address
// takes it and the flag reads it as false. An empty value clears the address and makes the flag
// false. Only "1" counts as true, so "TRUE" gives false. A value of 1000 characters arrives whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorSectionKeys,
    ::testing::Values(KeyCase{"Ignored",
                              {"NNHTTPADDRESS={IGNORE}", "NNPROXYENABLE={IGNORE}"},
                              "held.example.com",
                              true},
                      KeyCase{"IgnoreInOtherCaseIsText",
                              {"NNHTTPADDRESS={ignore}", "NNPROXYENABLE={ignore}"},
                              "{ignore}",
                              false},
                      KeyCase{"MissingKeeps", {}, "held.example.com", true},
                      KeyCase{"EmptyEmpties", {"NNHTTPADDRESS=", "NNPROXYENABLE="}, "", false},
                      KeyCase{
                          "OnlyOneIsTrue", {"NNHTTPADDRESS=a", "NNPROXYENABLE=TRUE"}, "a", false},
                      KeyCase{"LongValueArrivesWhole",
                              {"NNHTTPADDRESS=" + std::string(1000, 'x'), "NNPROXYENABLE=1"},
                              std::string(1000, 'x'),
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

// A row for the NNPROFILE key: the value written, the profile held afterwards, and the HTTP
// address that shows whether another profile's prefs.js was read.
struct ProfileKeyCase {
    const char* name;
    const char* value;  // null: the key is missing
    // Kept as written: "FIRST" stays "FIRST" even though it selects "first".
    const char* current;
    const char* httpAddress;  // afterwards; "unsaved" is the value held before
};

class NavigatorSectionProfile : public NavigatorSection,
                                public ::testing::WithParamInterface<ProfileKeyCase> {};

// Another listed profile brings its own settings; the current one and an unknown name read
// nothing.
TEST_P(NavigatorSectionProfile, ChoosesTheCurrentProfile) {
    // Rewritten after the fixture's load, so "proxy-one" can only appear if this load switches to
    // "first" and reads its file again.
    ns_test::WriteMachineFile(
        "C:\\P1\\prefs.js",
        ns_test::PrefsText({"user_pref(\"network.proxy.http\", \"proxy-one\");", "// end"}));
    // Starting from "second" with an unsaved address, the address stays "unsaved" whenever no
    // prefs.js is read.
    lib->CurrentProfile("second");
    lib->HTTPAddress("unsaved");
    // Ignores the address key so that the address can come only from a profile switch, never from
    // the file itself.
    Lines lines = {"NNHTTPADDRESS={IGNORE}"};
    // A null value leaves NNPROFILE out of the section altogether.
    if (GetParam().value != nullptr) {
        lines.push_back(std::string("NNPROFILE=") + GetParam().value);
    }
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile(lines)).Succeeded());
    EXPECT_EQ(lib->CurrentProfile(), GetParam().current);
    EXPECT_EQ(lib->HTTPAddress(), GetParam().httpAddress);
    // An unknown profile's settings were read nowhere.
    EXPECT_EQ(lib->SettingsUnread(), GetParam().current == std::string("elsewhere"));
}

// Names match regardless of case. An empty value, or blanks in quotes, selects the machine's
// current profile "first". A missing or ignored key, or the name already held, keeps "second" and
// the unsaved address.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorSectionProfile,
    ::testing::Values(ProfileKeyCase{"Named", "first", "first", "proxy-one"},
                      ProfileKeyCase{"NamedInOtherCase", "FIRST", "FIRST", "proxy-one"},
                      ProfileKeyCase{"Empty", "", "first", "proxy-one"},
                      ProfileKeyCase{"Missing", nullptr, "second", "unsaved"},
                      ProfileKeyCase{"Blanks", "\"   \"", "first", "proxy-one"},
                      ProfileKeyCase{"Ignored", "{IGNORE}", "second", "unsaved"},
                      ProfileKeyCase{"TheCurrentOne", "second", "second", "unsaved"},
                      ProfileKeyCase{"Unknown", "elsewhere", "elsewhere", "unsaved"}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown profile name loads without failing; the failure only comes when applying.
TEST_F(NavigatorSection, UnknownProfileFromAFileCannotBeApplied) {
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile({"NNPROFILE=elsewhere"})).Succeeded());
    // Raised because an apply with a clear mark writes nothing and so would not reach the missing
    // preferences file.
    lib->IsModified(true);
    const auto result = lib->ApplyConfiguration();
    // One failure and one box, with the text below.
    EXPECT_EQ(result.failures.size(), 1u);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt, "Could not locate Navigator preferences file.");
}

// IgnoreLocalAddresses lives only in the object: a save writes just the 28 keys, and a key of that
// name in a file is not read.
TEST_F(NavigatorSection, HeldOnlySettingIsNeitherSavedNorLoaded) {
    lib->IgnoreLocalAddresses(true);
    const std::string file = (dir.Path() / "saved.wdo").string();
    ASSERT_TRUE(lib->SaveConfigurationFile(file).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(file, "Netscape Navigator").size(), kKeys.size());
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile({"IgnoreLocalAddresses=0"})).Succeeded());
    EXPECT_TRUE(lib->IgnoreLocalAddresses());
}

TEST_F(NavigatorSection, SaveReportsAFileThatCannotBeWritten) {
    // The folder does not exist, so the file cannot be created.
    const std::string file = (dir.Path() / "missing-folder" / "x.wdo").string();
    const auto result = lib->SaveConfigurationFile(file);
    EXPECT_FALSE(result.Succeeded());
    // Each key's write fails on its own, giving one failure per key, 28 in all.
    EXPECT_EQ(result.failures.size(), kKeys.size());
}

// An IsWindowsXP value that cannot be parsed spoils only its own key. Keys before and after it are
// still read, and the failure is both shown and logged.
TEST_F(NavigatorSection, DamagedValueSpoilsOnlyItsKeyAndIsShown) {
    lib->CurrentProfile("second");
    lib->AutoConfigURL("http://held/p.pac");
    // The URL key comes between two readable keys, so the test shows that reading goes on past the
    // damaged line.
    const std::string file =
        ProfileFile({"NNPROFILE=second", "NNPROXYENABLE=1", "NNAUTOCONFIGURL=IsWindowsXP(broken",
                     "NNPROXYOVERRIDE=after.example.com"});
    const auto result = lib->LoadConfigurationFile(file);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_TRUE(result.failures[0].shown);
    EXPECT_EQ(result.failures[0].source, "clsNavigator:LoadConfigurationFile");
    EXPECT_EQ(lib->CurrentProfile(), "second");
    EXPECT_TRUE(lib->ProxyEnabled());
    // The damaged key keeps the held URL rather than taking the raw text.
    EXPECT_EQ(lib->AutoConfigURL(), "http://held/p.pac");
    EXPECT_EQ(lib->ProxyExceptions(), "after.example.com");
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "Could not load Netscape preferences for configuration '" + file + "'.");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation);
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
    const auto errors = ns_test::LogTexts(m, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    // The logged error names the damaged key and ends with the failure's source.
    EXPECT_NE(errors[0].find("NNAUTOCONFIGURL"), std::string::npos);
    EXPECT_NE(errors[0].find(" : clsNavigator:LoadConfigurationFile"), std::string::npos);
}

// A value for the running Windows version.
struct OsCase {
    // The machine template to run on, and the ProxyEnabled value expected from IsWindowsXP("1",
    // "0") on it.
    const char* templateName;
    bool proxyEnabled;
};

// Not derived from NavigatorSection: each case builds its own machine from its template, installs
// no browser and never calls LoadConfiguration.
class NavigatorSectionOs : public ::testing::TestWithParam<OsCase> {};

TEST_P(NavigatorSectionOs, ValueForTheRunningWindowsVersion) {
    testing_support::TestMachine m(GetParam().templateName);
    testing_support::ScriptedMessageBox boxes;
    testing_support::TempDir dir;
    ns_test::ScriptedWarning warning;
    const auto file = dir.Path() / "os.wdo";
    // IsWindowsXP("1", "0") gives its first argument on an XP machine and its second otherwise.
    testing_support::WriteFile(
        file, "[Netscape Navigator]\r\nNNPROXYENABLE=IsWindowsXP(\"1\", \"0\")\r\n");
    NavigatorLib lib(&warning);
    // Starts from the opposite value, so the expected one can only come from the file.
    lib.ProxyEnabled(!GetParam().proxyEnabled);
    ASSERT_TRUE(lib.LoadConfigurationFile(file.string()).Succeeded());
    EXPECT_EQ(lib.ProxyEnabled(), GetParam().proxyEnabled);
}

// Only the "xp" template picks "1"; "2000", "98" and "2003" all pick "0".
INSTANTIATE_TEST_SUITE_P(Cases, NavigatorSectionOs,
                         ::testing::Values(OsCase{"xp", true}, OsCase{"2000", false},
                                           OsCase{"98", false}, OsCase{"2003", false}));

// --- A profile naming another Netscape profile ----------------------------------------------

// Each profile's own settings: a proxy, a home page and a mail identity.
std::string OwnPrefs(const std::string& name) {
    return ns_test::PrefsText(
        {"# Mozilla User Preferences", "",
         "user_pref(\"browser.startup.homepage\", \"http://" + name + "/\");",
         "user_pref(\"mail.identity.useremail\", \"me@" + name + ".example\");",
         "user_pref(\"network.proxy.http\", \"" + name + "-proxy\");",
         "user_pref(\"network.proxy.type\", 1);"});
}

// A version to install, and a section that switches from "home" to "work".
struct NamedProfileCase {
    const char* name;
    const char* version;
    Lines lines;  // the section; each names "work" while "home" is current
};

// gtest finds this overload for the parameter, so failure messages show only the case name instead
// of the struct's bytes.
void PrintTo(const NamedProfileCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigatorNamedProfile : public ::testing::TestWithParam<NamedProfileCase> {
protected:
    void SetUp() override {
        ns_test::InstallNetscape(GetParam().version);
        // A string comparison: "7.1" >= "6" holds and "4.79" >= "6" does not, so the two versions
        // take different branches.
        if (std::string(GetParam().version) >= "6") {
            // The newer layout lists both profiles in a registry. AddSaltedProfile returns each
            // prefs.js path, replacing the defaults declared below.
            ns_test::WriteMozillaRegistry({{"home", {}, {}}, {"work", {}, {}}});
            homePrefs = ns_test::AddSaltedProfile("home", OwnPrefs("home"));
            workPrefs = ns_test::AddSaltedProfile("work", OwnPrefs("work"));
        } else {
            // The older layout keeps the profiles at fixed paths, which is where the defaults
            // below point.
            ns_test::SetBiffCurrentUser("home");
            ns_test::AddBiffUser("home", "C:\\H\\mail\\popstate.dat");
            ns_test::AddBiffUser("work", "C:\\W\\mail\\popstate.dat");
            ns_test::WriteMachineFile(homePrefs, OwnPrefs("home"));
            ns_test::WriteMachineFile(workPrefs, OwnPrefs("work"));
        }
        lib = std::make_unique<NavigatorLib>(&warning);
        lib->LoadConfiguration();
    }

    testing_support::TestMachine m{"xp"};
    testing_support::TempDir dir;
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;
    // Used as they stand by the 4.79 cases, and replaced by the 7.1 cases in SetUp.
    std::string homePrefs = "C:\\H\\prefs.js";
    std::string workPrefs = "C:\\W\\prefs.js";
    std::unique_ptr<NavigatorLib> lib;
};

// The keys the section leaves out keep the named profile's own settings, in what the object
// holds, in a profile saved from it and in the named profile's prefs.js after an apply; the
// current profile's prefs.js is not touched.
TEST_P(NavigatorNamedProfile, KeysLeftOutKeepThatProfilesOwnSettings) {
    // These preconditions show that the setup loaded "home" and read its own prefs.js.
    ASSERT_EQ(lib->CurrentProfile(), "home");
    ASSERT_EQ(lib->DefaultHomePage(), "http://home/");
    const std::string homeBefore = ns_test::ReadMachineFile(homePrefs);
    // Built inline because this fixture has no ProfileFile helper.
    std::string text = "[Netscape Navigator]\r\n";
    for (const auto& line : GetParam().lines) {
        text += line + "\r\n";
    }
    const auto profile = dir.Path() / "named.wdo";
    testing_support::WriteFile(profile, text);

    ASSERT_TRUE(lib->LoadConfigurationFile(profile.string()).Succeeded());
    EXPECT_EQ(lib->CurrentProfile(), "work");
    // Keys in the section win over the profile's file: "newproxy" replaces "work-proxy". Keys left
    // out take work's own values.
    EXPECT_EQ(lib->HTTPAddress(), "newproxy");
    EXPECT_EQ(lib->DefaultHomePage(), "http://work/");
    EXPECT_EQ(lib->EMailAddr(), "me@work.example");
    EXPECT_FALSE(lib->IsModified());  // loading leaves the mark as it was
    EXPECT_TRUE(boxes.ShownBoxes().empty());

    const std::string saved = (dir.Path() / "saved.wdo").string();
    ASSERT_TRUE(lib->SaveConfigurationFile(saved).Succeeded());
    EXPECT_EQ(winsys::ini::Read(saved, "Netscape Navigator", "NNDEFHOMEPAGE", ""), "http://work/");
    EXPECT_EQ(winsys::ini::Read(saved, "Netscape Navigator", "EMailAddr", ""), "me@work.example");

    // Raised so that the apply writes; the load left the mark clear.
    lib->IsModified(true);
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    // work's prefs.js holds its own home page and address plus the new proxy, and nothing from
    // "home".
    const std::string work = ns_test::ReadMachineFile(workPrefs);
    EXPECT_NE(work.find("\"http://work/\""), std::string::npos) << work;
    EXPECT_NE(work.find("\"me@work.example\""), std::string::npos) << work;
    EXPECT_NE(work.find("\"newproxy\""), std::string::npos) << work;
    EXPECT_EQ(work.find("http://home/"), std::string::npos) << work;
    EXPECT_EQ(work.find("me@home.example"), std::string::npos) << work;
    // The profile that was current at setup is never written.
    EXPECT_EQ(ns_test::ReadMachineFile(homePrefs), homeBefore);
}

// Proxy and connection keys only, with no mail or home page keys, so those settings must come from
// work's file.
const Lines kOfficeShape = {
    "NNPROFILE=work",         "NNPROXYENABLE=1", "NNDIRECTCONNECTION=0",  "NNAUTOCONFIGURL=",
    "NNHTTPADDRESS=newproxy", "NNHTTPPORT=3128", "NNSSLADDRESS=newproxy", "NNSSLPORT=3128"};

// Sections with only the proxy keys, with the proxy and connection keys, or with the home page and
// mail keys set to {IGNORE}. All of them must still end with work's own home page and address.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorNamedProfile,
    ::testing::Values(
        NamedProfileCase{"Mozilla_ProxyOnly",
                         "7.1",
                         {"NNPROFILE=work", "NNHTTPADDRESS=newproxy", "NNHTTPPORT=3128"}},
        NamedProfileCase{"Mozilla_NoMailKeys", "7.1", kOfficeShape},
        NamedProfileCase{"Netscape4_ProxyOnly",
                         "4.79",
                         {"NNPROFILE=work", "NNHTTPADDRESS=newproxy", "NNHTTPPORT=3128"}},
        NamedProfileCase{"Netscape4_NoMailKeys", "4.79", kOfficeShape},
        NamedProfileCase{"Netscape4_IgnoredKeys",
                         "4.79",
                         {"NNPROFILE=work", "NNHTTPADDRESS=newproxy", "NNDEFHOMEPAGE={IGNORE}",
                          "EMailAddr={IGNORE}"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A preference file that could not be read -----------------------------------------------

struct UnreadCase {
    // Spoils the file only after the fixture's load, so the next LoadConfiguration finds the
    // profile but cannot read its prefs.js. Lambdas without captures convert to this function
    // pointer.
    const char* name;
    // Makes the current profile's prefs.js unreadable after the profile search found it.
    void (*spoil)(const std::string& prefsPath);
};

void PrintTo(const UnreadCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigatorUnreadPrefs : public NavigatorSection,
                             public ::testing::WithParamInterface<UnreadCase> {};

// What was not read is no value of the profile: a save leaves its key out (so applying the
// profile leaves that setting as it is), while what a profile file or a setter gave since is
// saved. Once the file reads again, every key is saved.
TEST_P(NavigatorUnreadPrefs, SavesOnlyTheSettingsGivenSince) {
    // Kept so the file can be restored near the end.
    const std::string prefs = ns_test::ReadMachineFile("C:\\P1\\prefs.js");
    GetParam().spoil("C:\\P1\\prefs.js");
    lib->LoadConfiguration();
    EXPECT_TRUE(lib->SettingsUnread());
    EXPECT_FALSE(boxes.ShownBoxes().empty());  // the failed read is told

    const std::string saved = (dir.Path() / "saved.wdo").string();
    // Only the profile name is known, so it is the one key saved.
    ASSERT_TRUE(lib->SaveConfigurationFile(saved).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(saved, "Netscape Navigator"), (Lines{"NNPROFILE"}));
    EXPECT_EQ(winsys::ini::Read(saved, "Netscape Navigator", "NNPROFILE", ""), "first");

    // A setter that stores what is held gives nothing; one that changes it does.
    lib->EMailAddr(lib->EMailAddr());
    lib->EMailOrganization("Example Ltd");
    // The {IGNORE} home page gives nothing. The saved keys then come out in kKeys order, not in
    // the order they were given.
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile({"NNHTTPADDRESS=loaded", "NNPROXYENABLE=0",
                                                        "NNDEFHOMEPAGE={IGNORE}"}))
                    .Succeeded());
    ASSERT_TRUE(lib->SaveConfigurationFile(saved).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(saved, "Netscape Navigator"),
              (Lines{"NNPROFILE", "NNPROXYENABLE", "NNHTTPADDRESS", "EMailOrganization"}));

    // remove_all because the folder case left a directory at that path, which plain remove would
    // not delete while it held anything.
    std::filesystem::remove_all(winsys::ResolvePath("C:\\P1\\prefs.js"));
    ns_test::WriteMachineFile("C:\\P1\\prefs.js", prefs);
    // Reading the restored file clears the unread state, so every key is saved again.
    lib->LoadConfiguration();
    EXPECT_FALSE(lib->SettingsUnread());
    const std::string again = (dir.Path() / "again.wdo").string();
    ASSERT_TRUE(lib->SaveConfigurationFile(again).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(again, "Netscape Navigator"), kKeys);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigatorUnreadPrefs,
                         ::testing::Values(UnreadCase{"Moved",
                                                      [](const std::string& path) {
                                                          // The file is simply gone.
                                                          std::filesystem::remove(
                                                              winsys::ResolvePath(path));
                                                      }},
                                           UnreadCase{"FolderInItsPlace",
                                                      [](const std::string& path) {
                                                          // A directory at the file's path keeps the name
                                                          // present but leaves nothing that can be read as a
                                                          // file.
                                                          const auto host =
                                                              winsys::ResolvePath(path);
                                                          std::filesystem::remove(host);
                                                          std::filesystem::create_directory(host);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// What was not read is no value of the profile, also when every key was given since: a
// profile file that gives them all leaves nothing out.
TEST_P(NavigatorUnreadPrefs, NothingIsLeftOutOnceEveryKeyWasGiven) {
    GetParam().spoil("C:\\P1\\prefs.js");
    lib->LoadConfiguration();
    ASSERT_TRUE(lib->SettingsUnread());
    Lines given;
    // Every key except NNPROFILE is given the value "1". The values themselves are not checked,
    // only that every key counts as given.
    for (const std::string& key : kKeys) {
        if (key != "NNPROFILE") {
            given.push_back(key + "=1");
        }
    }
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile(given)).Succeeded());
    // With every setting given since, the unread state no longer holds.
    EXPECT_FALSE(lib->SettingsUnread());
    const std::string saved = (dir.Path() / "saved.wdo").string();
    ASSERT_TRUE(lib->SaveConfigurationFile(saved).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(saved, "Netscape Navigator"), kKeys);
}

// --- A value of prefs.js that could not be read ---------------------------------------------

struct DamagedPrefCase {
    // One damaged line, the keys that depend on it, the profile lines that give those keys, and
    // the text an apply should write in its place.
    const char* name;
    const char* line;     // the damaged line in the current profile's prefs.js
    Lines keys;           // the keys of the settings it holds
    Lines given;          // profile lines that give those settings
    const char* written;  // what prefs.js holds once they were given and applied
};

void PrintTo(const DamagedPrefCase& c, std::ostream* os) {
    *os << c.name;
}

class NavigatorDamagedPref : public NavigatorSection,
                             public ::testing::WithParamInterface<DamagedPrefCase> {
protected:
    // Rewrites the current prefs.js with a readable organization line and the damaged line, then
    // reloads. The box count is noted so later checks can tell whether an apply showed anything
    // new.
    void SetUp() override {
        NavigatorSection::SetUp();
        ns_test::WriteMachineFile("C:\\P1\\prefs.js", Prefs());
        lib->LoadConfiguration();
        shownAtLoad = boxes.ShownBoxes().size();
    }

    static std::string Prefs() {
        // GetParam is static in WithParamInterface, so this static helper can read the current
        // case.
        return ns_test::PrefsText({"// one", kOrganization, GetParam().line, "// end"});
    }

    // A readable line next to the damaged one; it shows that one bad line does not spoil the rest
    // of the file.
    static constexpr const char* kOrganization =
        "user_pref(\"mail.identity.organization\", \"Example Ltd\");";
    std::size_t shownAtLoad = 0;
};

// A key whose value could not be read is left out of a save, as the settings of a file that
// could not be read are, until a profile file gives it.
TEST_P(NavigatorDamagedPref, IsLeftOutOfASaveUntilGiven) {
    EXPECT_GT(shownAtLoad, 0u);  // the failed read is told
    EXPECT_TRUE(lib->SettingsUnread());
    const std::string saved = (dir.Path() / "saved.wdo").string();
    ASSERT_TRUE(lib->SaveConfigurationFile(saved).Succeeded());
    // kKeys without the case's keys, in kKeys order.
    Lines expected;
    for (const std::string& key : kKeys) {
        if (std::find(GetParam().keys.begin(), GetParam().keys.end(), key) ==
            GetParam().keys.end()) {
            expected.push_back(key);
        }
    }
    EXPECT_EQ(winsys::ini::Keys(saved, "Netscape Navigator"), expected);
    // The readable organization line is still saved.
    EXPECT_EQ(winsys::ini::Read(saved, "Netscape Navigator", "EMailOrganization", ""),
              "Example Ltd");

    // Once the damaged keys are given, nothing is unread and all 28 keys are saved.
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile(GetParam().given)).Succeeded());
    EXPECT_FALSE(lib->SettingsUnread());
    const std::string again = (dir.Path() / "again.wdo").string();
    ASSERT_TRUE(lib->SaveConfigurationFile(again).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(again, "Netscape Navigator"), kKeys);
}

// An apply that does not give the setting leaves its line as it is, writes the rest, tells
// nothing and succeeds.
TEST_P(NavigatorDamagedPref, ApplyLeavesItsLineAlone) {
    // Gives only the HTTP address, which none of the damaged lines hold.
    ASSERT_TRUE(
        lib->LoadConfigurationFile(ProfileFile({"NNHTTPADDRESS=new.example.com"})).Succeeded());
    lib->IsModified(true);
    const auto result = lib->ApplyConfiguration();
    // gtest builds the streamed message only when the check fails, so failures[0] is read only
    // when there is a failure to report.
    EXPECT_TRUE(result.Succeeded()) << result.failures[0].description;
    EXPECT_EQ(boxes.ShownBoxes().size(), shownAtLoad);
    const std::string file = ns_test::ReadMachineFile("C:\\P1\\prefs.js");
    // The damaged line survives word for word, still ending in "\r\n".
    EXPECT_NE(file.find(std::string(GetParam().line) + "\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find("user_pref(\"network.proxy.http\", \"new.example.com\");"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find(kOrganization), std::string::npos) << file;
    // A successful apply clears the mark.
    EXPECT_FALSE(lib->IsModified());
}

// Once a profile file gives the setting, an apply writes it over the damaged line.
TEST_P(NavigatorDamagedPref, ApplyWritesItOnceGiven) {
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile(GetParam().given)).Succeeded());
    lib->IsModified(true);
    const auto result = lib->ApplyConfiguration();
    EXPECT_TRUE(result.Succeeded()) << result.failures[0].description;
    EXPECT_EQ(boxes.ShownBoxes().size(), shownAtLoad);
    const std::string file = ns_test::ReadMachineFile("C:\\P1\\prefs.js");
    // The damaged line is gone, replaced by the written form. An empty value is written as "".
    EXPECT_EQ(file.find(std::string(GetParam().line) + "\r\n"), std::string::npos) << file;
    EXPECT_NE(file.find(GetParam().written), std::string::npos) << file;
    EXPECT_NE(file.find(kOrganization), std::string::npos) << file;
}

// The connection type holds two settings: while one of them is unread, which type the file
// should hold stays unknown, and the damaged line stays.
TEST_F(NavigatorSection, ConnectionTypeStaysWhileHalfOfItIsUnread) {
    // The comma after the name is missing, so the line cannot be read.
    const std::string damaged = "user_pref(\"network.proxy.type\" 1);";
    ns_test::WriteMachineFile("C:\\P1\\prefs.js",
                              ns_test::PrefsText({"// one", damaged, "// end"}));
    lib->LoadConfiguration();
    // Gives only one of the two settings behind the connection type; NNPROXYENABLE stays unread.
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile({"NNDIRECTCONNECTION=0"})).Succeeded());
    lib->IsModified(true);
    ASSERT_TRUE(lib->ApplyConfiguration().Succeeded());
    const std::string file = ns_test::ReadMachineFile("C:\\P1\\prefs.js");
    EXPECT_NE(file.find(damaged + "\r\n"), std::string::npos) << file;
    // No well-formed connection type line was added.
    EXPECT_EQ(file.find("\"network.proxy.type\", "), std::string::npos) << file;
}

// Damaged forms: unclosed text, a missing comma before text, a number or a flag, and a statement
// cut off before its value. The connection type row ties one line to two keys.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorDamagedPref,
    ::testing::Values(DamagedPrefCase{"UnclosedText",
                                      "user_pref(\"mail.identity.username\", \"John Smith);",
                                      {"EMailFullName"},
                                      {"EMailFullName=Jane Roe"},
                                      "user_pref(\"mail.identity.username\", \"Jane Roe\");"},
                      DamagedPrefCase{"EmptiedByTheProfile",
                                      "user_pref(\"browser.startup.homepage\" \"http://home/\");",
                                      {"NNDEFHOMEPAGE"},
                                      {"NNDEFHOMEPAGE="},
                                      "user_pref(\"browser.startup.homepage\", \"\");"},
                      DamagedPrefCase{"Port",
                                      "user_pref(\"network.proxy.http_port\" 8080);",
                                      {"NNHTTPPORT"},
                                      {"NNHTTPPORT=3128"},
                                      "user_pref(\"network.proxy.http_port\", 3128);"},
                      DamagedPrefCase{"ConnectionType",
                                      "user_pref(\"network.proxy.type\" 1);",
                                      {"NNPROXYENABLE", "NNDIRECTCONNECTION"},
                                      {"NNPROXYENABLE=1", "NNDIRECTCONNECTION=0"},
                                      "user_pref(\"network.proxy.type\", 1);"},
                      DamagedPrefCase{"Flag",
                                      "user_pref(\"mail.leave_on_server\" true);",
                                      {"EMailLeaveMailOnServer"},
                                      {"EMailLeaveMailOnServer=1"},
                                      "user_pref(\"mail.leave_on_server\", true);"},
                      DamagedPrefCase{
                          "StatementWithoutValue",
                          "user_pref(\"network.proxy.no_proxies_on\",",
                          {"NNPROXYOVERRIDE"},
                          {"NNPROXYOVERRIDE=localhost"},
                          "user_pref(\"network.proxy.no_proxies_on\", \"localhost\");"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
