// The model every browser class shares: change mark, no-ops, identity and the profile
// section rules, shown on the Internet Explorer class and on ProfileSection directly.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "browsers/BrowserModel.h"
#include "browsers/InternetExplorerLib.h"
#include "tests/browsers/IETestSupport.h"
#include "tests/common/TestMachine.h"

namespace {

using browsers::IBrowser;
using browsers::InternetExplorerLib;
using browsers::ProfileSection;

// --- Profile section reading ----------------------------------------------------------------

struct ReadCase {
    // Becomes the test name suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    // Kind of Windows the TestMachine pretends to be; it decides which alternative an IsWindowsXP
    // condition yields.
    const char* machine;
    std::string fileValue;                // written after "Key="; "<none>": no such key
    std::optional<std::string> expected;  // nullopt: the member is kept
};

class ProfileSectionReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileSectionReadTest, ValueArrivesByTheCommonRules) {
    const ReadCase& c = GetParam();
    testing_support::TestMachine m(c.machine);
    const std::string line = c.fileValue == "<none>" ? "" : "Key=" + c.fileValue + "\n";
    ie_test::ProfileFile file("[Sec]\nOther=x\n" + line);
    ProfileSection section(file.Path(), "Sec");

    // Read yields nullopt both for a missing key and for the {IGNORE} marker; an empty value is a
    // present empty string.
    EXPECT_EQ(section.Read("Key"), c.expected);
    std::string member = "held";
    // ReadText returns true only when the key gives a value, and otherwise leaves the member at
    // "held".
    EXPECT_EQ(section.ReadText("Key", member), c.expected.has_value());
    EXPECT_EQ(member, c.expected.value_or("held"));
    // None of these cases counts as a failure, not even the missing key.
    EXPECT_TRUE(section.Result().Succeeded());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileSectionReadTest,
    ::testing::Values(
        ReadCase{"Plain", "xp", "proxy1:80", std::string("proxy1:80")},
        ReadCase{"IgnoreKeepsMember", "xp", "{IGNORE}", std::nullopt},
        ReadCase{"IgnoreInOtherCaseIsText", "xp", "{ignore}", std::string("{ignore}")},
        ReadCase{"MissingKeyKeepsMember", "xp", "<none>", std::nullopt},
        ReadCase{"EmptyValue", "xp", "", std::string()},
        ReadCase{"XpConditionOnXp", "xp", "IsWindowsXP(\"1\",\"0\")", std::string("1")},
        ReadCase{"XpConditionOn2000", "2000", "IsWindowsXP(\"1\",\"0\")", std::string("0")},
        ReadCase{"XpConditionOn98", "98", "iswindowsxp(\"a b\",\"c\")", std::string("c")},
        ReadCase{"LongValueArrivesWhole", "xp", std::string(3000, 'w'), std::string(3000, 'w')},
        ReadCase{"QuotedValueKeepsBlanksAndQuotes", "xp", "\"\"home\"  \"",
                 std::string("\"home\"  ")},
        ReadCase{"EscapedLineBreaks", "xp", "{ESCAPED}a\\nb\\\\c", std::string("a\nb\\c")}),
    [](const auto& info) { return std::string(info.param.name); });

struct FlagCase {
    const char* name;
    const char* fileValue;
    // The member's value before the read, to show whether the read kept or replaced it.
    bool startsAs;
    bool expected;
};

class ProfileSectionFlagTest : public ::testing::TestWithParam<FlagCase> {};

// A flag reads true only for the text "1"; any other value, including "true", "2" and "", reads
// false.
TEST_P(ProfileSectionFlagTest, TrueOnlyForOne) {
    const FlagCase& c = GetParam();
    testing_support::TestMachine m("xp");
    ie_test::ProfileFile file(std::string("[Sec]\nFlag=") + c.fileValue + "\n");
    bool member = c.startsAs;
    // A temporary section is enough, since ReadFlag writes straight into the member.
    ProfileSection(file.Path(), "Sec").ReadFlag("Flag", member);
    EXPECT_EQ(member, c.expected);
}

// {IGNORE} keeps whichever value the member started with, while {ignore} is just a value other
// than "1" and so gives false.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileSectionFlagTest,
                         ::testing::Values(FlagCase{"One", "1", false, true},
                                           FlagCase{"Zero", "0", true, false},
                                           FlagCase{"Empty", "", true, false},
                                           FlagCase{"WordTrue", "true", true, false},
                                           FlagCase{"Two", "2", true, false},
                                           FlagCase{"IgnoreKeepsTrue", "{IGNORE}", true, true},
                                           FlagCase{"IgnoreKeepsFalse", "{IGNORE}", false, false},
                                           FlagCase{"IgnoreLowerCase", "{ignore}", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A key the file does not hold (the file itself missing, the section, or the key) leaves
// the member as it is; a key present and empty empties it.
TEST(ProfileSectionTest, WhatTheFileDoesNotHoldKeepsEveryMember) {
    testing_support::TestMachine m("xp");
    testing_support::TempDir dir;
    // Key and Flag sit only in [Other], so [Sec] exists but lacks both of them.
    ie_test::ProfileFile file("[Sec]\nEmpty=\nemptyflag=\n[Other]\nKey=x\nFlag=1\n");
    // First a file that does not exist, then a file whose [Sec] lacks the keys; both must keep the
    // members and record no failure.
    for (const std::string& path : {(dir.Path() / "absent.wdo").string(), file.Path()}) {
        ProfileSection section(path, "Sec");
        std::string text = "held";
        bool flag = true;
        EXPECT_FALSE(section.ReadText("Key", text)) << path;
        EXPECT_FALSE(section.ReadFlag("Flag", flag)) << path;
        EXPECT_EQ(text, "held") << path;
        EXPECT_TRUE(flag) << path;
        EXPECT_TRUE(section.Result().Succeeded());
    }
    // "SEC", "empty" and "EmptyFlag" differ in case from the file's "Sec", "Empty" and
    // "emptyflag", yet both keys are found.
    ProfileSection section(file.Path(), "SEC");
    std::string text = "held";
    bool flag = true;
    // Keys that are present but empty count as found: the text becomes empty and the flag false.
    EXPECT_TRUE(section.ReadText("empty", text));
    EXPECT_TRUE(section.ReadFlag("EmptyFlag", flag));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(flag);
}

TEST(ProfileSectionTest, DamagedConditionSpoilsOnlyItsKey) {
    testing_support::TestMachine m("xp");
    // The condition holds on XP, but the value has no quoted alternative to take.
    ie_test::ProfileFile file("[Sec]\nBad=IsWindowsXP(nothing)\nGood=after\n");
    // The third argument is the source name stored with each failure this section records.
    ProfileSection section(file.Path(), "Sec", "clsTest:Load");
    std::string bad = "held";
    std::string good;
    // The bad key fails and keeps its member, while the read after it still works: one damaged
    // value does not stop the section.
    EXPECT_FALSE(section.ReadText("Bad", bad));
    EXPECT_TRUE(section.ReadText("Good", good));

    EXPECT_EQ(bad, "held");
    EXPECT_EQ(good, "after");
    ASSERT_EQ(section.Result().failures.size(), 1u);
    const auto& failure = section.Result().failures[0];
    // A failure's step names the section and the key as "[Sec] Bad".
    EXPECT_EQ(failure.step, "[Sec] Bad");
    EXPECT_EQ(failure.number, 9);
    EXPECT_EQ(failure.source, "clsTest:Load");
}

TEST(ProfileSectionTest, WritesTextsAndFlags) {
    testing_support::TestMachine m("xp");
    ie_test::ProfileFile file;
    ProfileSection section(file.Path(), "Sec", "clsTest:Save");
    // Writes cover a plain text, an empty text, and both flag values.
    section.WriteText("Text", "a value");
    section.WriteText("Empty", "");
    section.WriteFlag("On", true);
    section.WriteFlag("Off", false);

    EXPECT_TRUE(section.Result().Succeeded());
    const ProfileSection reader(file.Path(), "Sec");
    EXPECT_EQ(reader.Read("Text"), "a value");
    // An empty text is written as a present empty key, so Read gives "" rather than nullopt.
    EXPECT_EQ(reader.Read("Empty"), "");
    EXPECT_EQ(reader.Read("On"), "1");
    // Flags are stored as "1" and "0", the only values ReadFlag turns into true and false.
    EXPECT_EQ(reader.Read("Off"), "0");
}

TEST(ProfileSectionTest, EveryWriteThatFailsIsReported) {
    testing_support::TestMachine m("xp");
    testing_support::TempDir dir;
    // The folder does not exist, so each write fails.
    ProfileSection section((dir.Path() / "no such folder" / "p.wdo").string(), "Sec",
                           "clsTest:Save");
    section.WriteText("First", "1");
    // A failed first write does not stop the second; each one adds its own failure, in call order.
    section.WriteFlag("Second", true);

    ASSERT_EQ(section.Result().failures.size(), 2u);
    EXPECT_EQ(section.Result().failures[0].step, "[Sec] First");
    EXPECT_EQ(section.Result().failures[1].step, "[Sec] Second");
    EXPECT_EQ(section.Result().failures[1].source, "clsTest:Save");
    // The description names the file the write could not reach.
    EXPECT_NE(section.Result().failures[0].description.find("p.wdo"), std::string::npos);
}

// Transfer moves a key one way only: loading never writes the file, saving never changes
// the member.
struct TransferCase {
    const char* name;
    // Set on the section; Transfer reads the file into the member for Load and writes the member
    // into the file for Save.
    ProfileSection::Direction direction;
    bool flag;  // a flag member, else a text member
    bool returned;
    const char* member;     // the member afterwards ("1"/"0" for a flag)
    const char* fileValue;  // the file's value afterwards
};

class ProfileSectionTransferTest : public ::testing::TestWithParam<TransferCase> {};

TEST_P(ProfileSectionTransferTest, MovesTheKeyInTheSectionsDirectionOnly) {
    const TransferCase& c = GetParam();
    testing_support::TestMachine m("xp");
    ie_test::ProfileFile file(c.flag ? "[Sec]\nKey=1\n" : "[Sec]\nKey=from file\n");
    // The fourth argument fixes the direction for every Transfer call on this section.
    ProfileSection section(file.Path(), "Sec", "clsTest:Transfer", c.direction);

    std::string member;
    if (c.flag) {
        bool value = false;
        // Transfer returns true when it loaded a value into the member; on Save it returns false.
        EXPECT_EQ(section.Transfer("Key", value), c.returned);
        member = value ? "1" : "0";
    } else {
        std::string value = "held";
        EXPECT_EQ(section.Transfer("Key", value), c.returned);
        member = value;
    }

    EXPECT_TRUE(section.Result().Succeeded());
    EXPECT_EQ(member, c.member);
    // Reread through a fresh section, to see what the file holds after the transfer.
    EXPECT_EQ(ProfileSection(file.Path(), "Sec").Read("Key"), c.fileValue);
}

// Load takes the file's value into the member; Save writes the member instead, "held" or "0" for a
// false flag, over the file's value and keeps the member.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileSectionTransferTest,
                         ::testing::Values(TransferCase{"LoadText", ProfileSection::Direction::Load,
                                                        false, true, "from file", "from file"},
                                           TransferCase{"SaveText", ProfileSection::Direction::Save,
                                                        false, false, "held", "held"},
                                           TransferCase{"LoadFlag", ProfileSection::Direction::Load,
                                                        true, true, "1", "1"},
                                           TransferCase{"SaveFlag", ProfileSection::Direction::Save,
                                                        true, false, "0", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The change mark and the no-ops, through the interface -----------------------------------

struct TextProperty {
    const char* name;
    // Pointers to the getter and setter overloads that share a name, so one loop can drive every
    // property through IBrowser.
    std::string (IBrowser::*get)() const;
    void (IBrowser::*set)(const std::string&);
};

struct FlagProperty {
    const char* name;
    bool (IBrowser::*get)() const;
    void (IBrowser::*set)(bool);
};

// Built once on first call and shared by every later call.
const std::vector<TextProperty>& SupportedTexts() {
    static const std::vector<TextProperty> list = {
        {"CurrentDUN", &IBrowser::CurrentDUN, &IBrowser::CurrentDUN},
        {"ProxyExceptions", &IBrowser::ProxyExceptions, &IBrowser::ProxyExceptions},
        {"HTTPAddress", &IBrowser::HTTPAddress, &IBrowser::HTTPAddress},
        {"HTTPPort", &IBrowser::HTTPPort, &IBrowser::HTTPPort},
        {"FTPAddress", &IBrowser::FTPAddress, &IBrowser::FTPAddress},
        {"FTPPort", &IBrowser::FTPPort, &IBrowser::FTPPort},
        {"GopherAddress", &IBrowser::GopherAddress, &IBrowser::GopherAddress},
        {"GopherPort", &IBrowser::GopherPort, &IBrowser::GopherPort},
        {"SecureAddress", &IBrowser::SecureAddress, &IBrowser::SecureAddress},
        {"SecurePort", &IBrowser::SecurePort, &IBrowser::SecurePort},
        {"SocksAddress", &IBrowser::SocksAddress, &IBrowser::SocksAddress},
        {"SocksPort", &IBrowser::SocksPort, &IBrowser::SocksPort},
        {"AutoConfigURL", &IBrowser::AutoConfigURL, &IBrowser::AutoConfigURL},
        {"DefaultHomePage", &IBrowser::DefaultHomePage, &IBrowser::DefaultHomePage},
    };
    return list;
}

const std::vector<FlagProperty>& SupportedFlags() {
    static const std::vector<FlagProperty> list = {
        {"ProxyEnabled", &IBrowser::ProxyEnabled, &IBrowser::ProxyEnabled},
        {"AutoDetectSettings", &IBrowser::AutoDetectSettings, &IBrowser::AutoDetectSettings},
        {"UseAutoConfigURL", &IBrowser::UseAutoConfigURL, &IBrowser::UseAutoConfigURL},
        {"UseSameProxy", &IBrowser::UseSameProxy, &IBrowser::UseSameProxy},
        {"IgnoreLocalAddresses", &IBrowser::IgnoreLocalAddresses, &IBrowser::IgnoreLocalAddresses},
        {"ConnectViaLAN", &IBrowser::ConnectViaLAN, &IBrowser::ConnectViaLAN},
        {"DisablePWDCache", &IBrowser::DisablePWDCache, &IBrowser::DisablePWDCache},
    };
    return list;
}

// Each setter must mark the object, even when it sets the value the getter already returns, so the
// mark does not depend on the value changing.
TEST(BrowserMarkTest, EverySupportedSetterMarksAlsoWithTheValueHeld) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    IBrowser& browser = ie;
    browser.LoadConfiguration();
    for (const auto& p : SupportedTexts()) {
        SCOPED_TRACE(p.name);
        // Also shows that LoadConfiguration and the previous ResetFlags left the object unmarked.
        ASSERT_FALSE(browser.IsModified());
        (browser.*p.set)("value of " + std::string(p.name));
        EXPECT_TRUE(browser.IsModified());
        EXPECT_EQ((browser.*p.get)(), "value of " + std::string(p.name));
        browser.ResetFlags();
        (browser.*p.set)((browser.*p.get)());
        EXPECT_TRUE(browser.IsModified());
        browser.ResetFlags();
    }
    for (const auto& p : SupportedFlags()) {
        SCOPED_TRACE(p.name);
        ASSERT_FALSE(browser.IsModified());
        // The negated current value, so the first call is a real change and the second call
        // repeats the value already held.
        const bool flipped = !(browser.*p.get)();
        (browser.*p.set)(flipped);
        EXPECT_TRUE(browser.IsModified());
        EXPECT_EQ((browser.*p.get)(), flipped);
        browser.ResetFlags();
        (browser.*p.set)(flipped);
        EXPECT_TRUE(browser.IsModified());
        browser.ResetFlags();
    }
}

// Setters of settings this class does not support change nothing: no mark, and getters still
// return "" or false.
TEST(BrowserMarkTest, UnsupportedSettingsIgnoreTheirValues) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    IBrowser& browser = ie;
    browser.LoadConfiguration();
    const std::vector<TextProperty> texts = {
        {"EMailFullName", &IBrowser::EMailFullName, &IBrowser::EMailFullName},
        {"EMailAddr", &IBrowser::EMailAddr, &IBrowser::EMailAddr},
        {"EMailReplyToAddr", &IBrowser::EMailReplyToAddr, &IBrowser::EMailReplyToAddr},
        {"EMailPOP3Server", &IBrowser::EMailPOP3Server, &IBrowser::EMailPOP3Server},
        {"EMailPOP3Login", &IBrowser::EMailPOP3Login, &IBrowser::EMailPOP3Login},
        {"EMailSMTPServer", &IBrowser::EMailSMTPServer, &IBrowser::EMailSMTPServer},
        {"EMailSMTPLogin", &IBrowser::EMailSMTPLogin, &IBrowser::EMailSMTPLogin},
        {"EMailOrganization", &IBrowser::EMailOrganization, &IBrowser::EMailOrganization},
        {"CurrentProfile", &IBrowser::CurrentProfile, &IBrowser::CurrentProfile},
        {"CurrentUserAgent", &IBrowser::CurrentUserAgent, &IBrowser::CurrentUserAgent},
        {"SocksVersion", &IBrowser::SocksVersion, &IBrowser::SocksVersion},
        {"WAISAddress", &IBrowser::WAISAddress, &IBrowser::WAISAddress},
        {"WAISPort", &IBrowser::WAISPort, &IBrowser::WAISPort},
    };
    const std::vector<FlagProperty> flags = {
        {"EMailLeaveMailOnServer", &IBrowser::EMailLeaveMailOnServer,
         &IBrowser::EMailLeaveMailOnServer},
        {"ProxyExceptionsEnabled", &IBrowser::ProxyExceptionsEnabled,
         &IBrowser::ProxyExceptionsEnabled},
        {"HTTPProxyEnabled", &IBrowser::HTTPProxyEnabled, &IBrowser::HTTPProxyEnabled},
        {"SecureProxyEnabled", &IBrowser::SecureProxyEnabled, &IBrowser::SecureProxyEnabled},
        {"FTPProxyEnabled", &IBrowser::FTPProxyEnabled, &IBrowser::FTPProxyEnabled},
        {"GopherProxyEnabled", &IBrowser::GopherProxyEnabled, &IBrowser::GopherProxyEnabled},
        {"WAISProxyEnabled", &IBrowser::WAISProxyEnabled, &IBrowser::WAISProxyEnabled},
    };
    for (const auto& p : texts) {
        SCOPED_TRACE(p.name);
        (browser.*p.set)("x");
        EXPECT_FALSE(browser.IsModified());
        EXPECT_EQ((browser.*p.get)(), "");
    }
    for (const auto& p : flags) {
        SCOPED_TRACE(p.name);
        (browser.*p.set)(true);
        EXPECT_FALSE(browser.IsModified());
        EXPECT_FALSE((browser.*p.get)());
    }
    // Without profile or user-agent support the list is null and the user agents are empty.
    EXPECT_EQ(browser.ProfileList(), nullptr);
    EXPECT_TRUE(browser.GetUserAgents().empty());
}

// IsModified(bool) only sets or clears the mark; the settings loaded before it stay as they were.
TEST(BrowserMarkTest, MarkSetterOnlyStores) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    const std::string before = ie.HTTPAddress();
    ie.IsModified(true);
    EXPECT_TRUE(ie.IsModified());
    EXPECT_EQ(ie.HTTPAddress(), before);
    ie.IsModified(false);
    EXPECT_FALSE(ie.IsModified());
}

// The version the machine's IEXPLORE.EXE carries, and the number the profile document
// compares with its threshold; no browser at all reads as not installed.
TEST(BrowserIdentityTest, VersionAndInstalledComeFromTheProgramsVersionResource) {
    // The number is the version string's leading part, "6.00…" giving 6.0 and "4.72…" giving 4.72;
    // the "95" machine has no IEXPLORE.EXE and so gives an empty string, 0 and not installed.
    const struct {
        const char* machine;
        const char* version;
        float number;
        bool installed;
    } cases[] = {
        {"xp", "6.00.2800.1106", 6.0F, true},
        {"98", "4.72.3110.8", 4.72F, true},
        {"2000", "5.00.3700.1000", 5.0F, true},
        {"95", "", 0.0F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.machine);
        testing_support::TestMachine m(c.machine);
        // Built without LoadConfiguration; reading its identity alone must not mark it.
        const InternetExplorerLib ie;
        EXPECT_EQ(ie.VersionString(), c.version);
        EXPECT_FLOAT_EQ(ie.Version(), c.number);
        EXPECT_EQ(ie.IsInstalled(), c.installed);
        EXPECT_FALSE(ie.IsModified());
    }
}

}  // namespace
