// The domain account never reaches DEBUG.LOG, neither in clear nor scrambled, on any failing
// path that handles it: joining, leaving the domain, a damaged profile, a profile not saved.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "netconfig/clsNetConfig2K.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/FileSystem.h"
#include "winsys/NetApi.h"

namespace {

using namespace netconfig_test;

// The account and its scrambled forms, as the profile files hold them.
constexpr const char* kUser = "netadmin";
constexpr const char* kPassword = "Join2Corp!";
constexpr const char* kScrambledUser = "6F6670646365606597";
constexpr const char* kScrambledPassword = "4B6C6D6B354B66797C2CB1";
// The same with their fourth digit changed: what a damaged profile holds.
constexpr const char* kDamagedUser = "6F6A70646365606597";
constexpr const char* kDamagedPassword = "4B6A6D6B354B66797C2CB1";

// A failing path: it runs on an object that has read the running system and holds the
// account, with `file` a profile file in a folder of its own.
struct SecretCase {
    const char* name;
    std::function<void(netconfig::clsNetConfig2K&, const std::string& file)> fail;
};

void PrintTo(const SecretCase& c, std::ostream* os) {
    *os << c.name;
}

void Join(netconfig::clsNetConfig2K& c) {
    c.NTLogonEnabled(true);
    c.NTDomain("CORP");
    c.ApplyConfiguration();
}

// A profile holding the account with one of its scrambled texts damaged.
void LoadDamaged(netconfig::clsNetConfig2K& c, const std::string& file, bool user) {
    testing_support::WriteFile(
        file, std::string("[Network]\nNTDomainUserName=") + (user ? kDamagedUser : kScrambledUser) +
                  "\nNTDomainPassword=" + (user ? kScrambledPassword : kDamagedPassword) + "\n");
    c.LoadConfigurationFile(file);
}

winsys::DomainAccount Account(const std::string& user, const std::string& password) {
    winsys::DomainAccount account;
    account.user = user;
    account.password = password;
    return account;
}

const SecretCase kCases[] = {
    {"JoinWithAWrongPassword",
     [](auto& c, const auto&) {
         winsys::PutDomainAccount("CORP", Account(kUser, "other"));
         Join(c);
     }},
    {"JoinOfADomainThatDoesNotExist",
     [](auto& c, const auto&) {
         c.NTDomain("NOWHERE");
         c.NTLogonEnabled(true);
         c.ApplyConfiguration();
     }},
    {"JoinWithADisabledAccount",
     [](auto& c, const auto&) {
         winsys::DomainAccount account = Account(kUser, kPassword);
         account.disabled = true;
         winsys::PutDomainAccount("CORP", account);
         Join(c);
     }},
    {"LeavingTheOldMembershipRefused",
     [](auto& c, const auto&) {
         winsys::SetMembership({winsys::MembershipKind::Unknown, "", false});
         Join(c);
     }},
    {"LeavingOnADomainController",
     [](auto& c, const auto&) {
         winsys::SetMembership({winsys::MembershipKind::Domain, "CORP", true});
         Join(c);
     }},
    {"ProfileWithADamagedUserName", [](auto& c, const auto& file) { LoadDamaged(c, file, true); }},
    {"ProfileWithADamagedPassword", [](auto& c, const auto& file) { LoadDamaged(c, file, false); }},
    {"SaveIntoAMissingFolder",
     [](auto& c, const auto& file) { c.SaveConfigurationFile(file + "/missing/p.wdo"); }},
    {"SaveOverAReadOnlyFile",
     [](auto& c, const auto&) {
         testing_support::WriteFile(winsys::ResolvePath("C:\\ro.wdo"), "[Advanced]\n");
         winsys::SetFileAttributesA("C:\\ro.wdo", winsys::FILE_ATTRIBUTE_READONLY);
         c.SaveConfigurationFile("C:\\ro.wdo");
     }},
};

class NetConfig2KSecretLogTest : public ::testing::TestWithParam<SecretCase> {
protected:
    testing_support::TestMachine m_{"xp"};
    testing_support::ScriptedMessageBox boxes_;
    testing_support::TempDir dir_;
};

TEST_P(NetConfig2KSecretLogTest, NeitherTheClearNorTheScrambledAccountIsLogged) {
    winsys::PutDomainAccount("CORP", Account(kUser, kPassword));
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.NTDomainUserName(kUser);
    config.NTDomainPassword(kPassword);

    GetParam().fail(config, (dir_.Path() / "profile.wdo").string());

    ASSERT_FALSE(LogTexts(m_, "ERROR").empty()) << "the path did not fail";
    const std::string log = testing_support::ReadFile(m_.ProgramDir() / "DEBUG.LOG");
    for (const char* secret :
         {kUser, kPassword, kScrambledUser, kScrambledPassword, kDamagedUser, kDamagedPassword}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " is in the log";
    }
}

INSTANTIATE_TEST_SUITE_P(NetConfig2KFailures, NetConfig2KSecretLogTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
