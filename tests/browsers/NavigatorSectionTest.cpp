// The profile section [Netscape Navigator]: its 28 keys, the choice of the current
// profile, "{IGNORE}", values for the running Windows version, and a load that fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "browsers/NavigatorLib.h"
#include "platform/MessageBox.h"
#include "tests/browsers/NavigatorTestSupport.h"
#include "tests/common/TestMachine.h"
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

class NavigatorSection : public ::testing::Test {
protected:
    void SetUp() override {
        ns_test::InstallNetscape("4.79");
        ns_test::SetBiffCurrentUser("first");
        ns_test::AddBiffUser("first", "C:\\P1\\mail\\popstate.dat");
        ns_test::AddBiffUser("second", "C:\\P2\\mail\\popstate.dat");
        ns_test::WriteMachineFile("C:\\P1\\prefs.js", ns_test::PrefsText({"// one", "// end"}));
        ns_test::WriteMachineFile("C:\\P2\\prefs.js", ns_test::PrefsText({"// two", "// end"}));
        lib = std::make_unique<NavigatorLib>(&warning);
        lib->LoadConfiguration();
    }

    // A profile file holding [Netscape Navigator] with these lines.
    std::string ProfileFile(const Lines& lines) {
        std::string text = "[Netscape Navigator]\r\n";
        for (const auto& line : lines) {
            text += line + "\r\n";
        }
        testing_support::WriteFile(dir.Path() / "test.wdo", text);
        return (dir.Path() / "test.wdo").string();
    }

    testing_support::TestMachine m{"xphome"};
    testing_support::TempDir dir;
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;
    std::unique_ptr<NavigatorLib> lib;
};

TEST_F(NavigatorSection, SavingWritesAll28KeysInOrderAndLoadingReproducesThem) {
    lib->CurrentProfile("second");
    FillDistinctValues(*lib);
    const std::string file = (dir.Path() / "saved.wdo").string();
    EXPECT_TRUE(lib->SaveConfigurationFile(file).Succeeded());
    EXPECT_TRUE(lib->IsModified());  // saving leaves the mark as it was

    EXPECT_EQ(winsys::ini::Keys(file, "Netscape Navigator"), kKeys);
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

    NavigatorLib other(&warning);
    other.LoadConfiguration();
    ASSERT_NE(Values(other), Values(*lib));
    EXPECT_TRUE(other.LoadConfigurationFile(file).Succeeded());
    EXPECT_EQ(Values(other), Values(*lib));
    EXPECT_FALSE(other.IsModified());  // loading leaves the mark as it was

    const auto debug = ns_test::LogTexts(m, "Debug");
    EXPECT_NE(std::find(debug.begin(), debug.end(), "NavigatorLib - SaveConfigurationFile"),
              debug.end());
    EXPECT_NE(std::find(debug.begin(), debug.end(), "NavigatorLib - loadConfigurationFile"),
              debug.end());
}

TEST_F(NavigatorSection, LoadingNeitherMarksNorTouchesPrefs) {
    const std::string before = ns_test::ReadMachineFile("C:\\P1\\prefs.js");
    const std::string file = ProfileFile({"NNHTTPADDRESS=loaded.example.com"});
    ASSERT_TRUE(lib->LoadConfigurationFile(file).Succeeded());
    EXPECT_EQ(lib->HTTPAddress(), "loaded.example.com");
    EXPECT_FALSE(lib->IsModified());
    EXPECT_EQ(lib->ApplyConfiguration().failures.size(), 0u);
    EXPECT_EQ(ns_test::ReadMachineFile("C:\\P1\\prefs.js"), before);

    lib->IsModified(true);
    ASSERT_TRUE(lib->LoadConfigurationFile(file).Succeeded());
    EXPECT_TRUE(lib->IsModified());
}

struct KeyCase {
    const char* name;
    Lines lines;
    std::string httpAddress;  // after loading, the held value being "held.example.com"
    bool proxyEnabled;        // after loading, held true
};

class NavigatorSectionKeys : public NavigatorSection,
                             public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NavigatorSectionKeys, LoadFollowsTheCommonRules) {
    lib->HTTPAddress("held.example.com");
    lib->ProxyEnabled(true);
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile(GetParam().lines)).Succeeded());
    EXPECT_EQ(lib->HTTPAddress(), GetParam().httpAddress);
    EXPECT_EQ(lib->ProxyEnabled(), GetParam().proxyEnabled);
}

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

struct ProfileKeyCase {
    const char* name;
    const char* value;  // null: the key is missing
    const char* current;
};

class NavigatorSectionProfile : public NavigatorSection,
                                public ::testing::WithParamInterface<ProfileKeyCase> {};

TEST_P(NavigatorSectionProfile, ChoosesTheCurrentProfileWithoutReloading) {
    lib->CurrentProfile("second");
    lib->HTTPAddress("unsaved");
    Lines lines = {"NNHTTPADDRESS={IGNORE}"};
    if (GetParam().value != nullptr) {
        lines.push_back(std::string("NNPROFILE=") + GetParam().value);
    }
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile(lines)).Succeeded());
    EXPECT_EQ(lib->CurrentProfile(), GetParam().current);
    EXPECT_EQ(lib->HTTPAddress(), "unsaved");  // nothing was read from prefs.js
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigatorSectionProfile,
                         ::testing::Values(ProfileKeyCase{"Named", "first", "first"},
                                           ProfileKeyCase{"Empty", "", "first"},
                                           ProfileKeyCase{"Missing", nullptr, "second"},
                                           ProfileKeyCase{"Blanks", "\"   \"", "first"},
                                           ProfileKeyCase{"Ignored", "{IGNORE}", "second"},
                                           ProfileKeyCase{"Unknown", "elsewhere", "elsewhere"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigatorSection, UnknownProfileFromAFileCannotBeApplied) {
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile({"NNPROFILE=elsewhere"})).Succeeded());
    lib->IsModified(true);
    const auto result = lib->ApplyConfiguration();
    EXPECT_EQ(result.failures.size(), 1u);
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt, "Could not locate Navigator preferences file.");
}

TEST_F(NavigatorSection, HeldOnlySettingIsNeitherSavedNorLoaded) {
    lib->IgnoreLocalAddresses(true);
    const std::string file = (dir.Path() / "saved.wdo").string();
    ASSERT_TRUE(lib->SaveConfigurationFile(file).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(file, "Netscape Navigator").size(), kKeys.size());
    ASSERT_TRUE(lib->LoadConfigurationFile(ProfileFile({"IgnoreLocalAddresses=0"})).Succeeded());
    EXPECT_TRUE(lib->IgnoreLocalAddresses());
}

TEST_F(NavigatorSection, SaveReportsAFileThatCannotBeWritten) {
    const std::string file = (dir.Path() / "missing-folder" / "x.wdo").string();
    const auto result = lib->SaveConfigurationFile(file);
    EXPECT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failures.size(), kKeys.size());
}

TEST_F(NavigatorSection, DamagedValueSpoilsOnlyItsKeyAndIsShown) {
    lib->AutoConfigURL("http://held/p.pac");
    const std::string file =
        ProfileFile({"NNPROFILE=second", "NNPROXYENABLE=1", "NNAUTOCONFIGURL=IsWindowsXP(broken",
                     "NNPROXYOVERRIDE=after.example.com"});
    const auto result = lib->LoadConfigurationFile(file);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_TRUE(result.failures[0].shown);
    EXPECT_EQ(result.failures[0].source, "clsNavigator:LoadConfigurationFile");
    EXPECT_EQ(lib->CurrentProfile(), "second");
    EXPECT_TRUE(lib->ProxyEnabled());
    EXPECT_EQ(lib->AutoConfigURL(), "http://held/p.pac");
    EXPECT_EQ(lib->ProxyExceptions(), "after.example.com");
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "Could not load Netscape preferences for configuration '" + file + "'.");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, platform::vbExclamation);
    EXPECT_EQ(boxes.ShownBoxes()[0].title, "Wendaro");
    const auto errors = ns_test::LogTexts(m, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("NNAUTOCONFIGURL"), std::string::npos);
    EXPECT_NE(errors[0].find(" : clsNavigator:LoadConfigurationFile"), std::string::npos);
}

// A value for the running Windows version.
struct OsCase {
    const char* templateName;
    bool proxyEnabled;
};

class NavigatorSectionOs : public ::testing::TestWithParam<OsCase> {};

TEST_P(NavigatorSectionOs, ValueForTheRunningWindowsVersion) {
    testing_support::TestMachine m(GetParam().templateName);
    testing_support::ScriptedMessageBox boxes;
    testing_support::TempDir dir;
    ns_test::ScriptedWarning warning;
    const auto file = dir.Path() / "os.wdo";
    testing_support::WriteFile(
        file, "[Netscape Navigator]\r\nNNPROXYENABLE=IsWindowsXP(\"1\", \"0\")\r\n");
    NavigatorLib lib(&warning);
    lib.ProxyEnabled(!GetParam().proxyEnabled);
    ASSERT_TRUE(lib.LoadConfigurationFile(file.string()).Succeeded());
    EXPECT_EQ(lib.ProxyEnabled(), GetParam().proxyEnabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, NavigatorSectionOs,
                         ::testing::Values(OsCase{"xp", true}, OsCase{"2000", false},
                                           OsCase{"98", false}, OsCase{"2003", false}));

}  // namespace
