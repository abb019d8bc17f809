// The command line's grammar: the Windows-way tokenizer, the tokens built from an argument
// vector (host paths never cut or read as switches), the switch table, and the pwd mask.

#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "tests/common/TestMachine.h"

namespace {

namespace fs = std::filesystem;
using Tokens = std::vector<std::string>;

struct TokenizeCase {
    const char* name;
    std::string line;
    Tokens tokens;
};

class TokenizeTest : public ::testing::TestWithParam<TokenizeCase> {};

TEST_P(TokenizeTest, CutsAtEverySlash) {
    EXPECT_EQ(app::TokenizeCommandLine(GetParam().line), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsWay, TokenizeTest,
    ::testing::Values(
        // The tray program's Quick Apply line: blanks stay at the ends of the tokens.
        TokenizeCase{"QuickApply",
                     "/Load C:\\Profiles\\Home Office.wdo /Apply /Hidden /Reboot",
                     {"Load C:\\Profiles\\Home Office.wdo ", "Apply ", "Hidden ", "Reboot"}},
        TokenizeCase{"QuotesDroppedButOpenAToken", "\"\"/x", {"", "x"}},
        TokenizeCase{
            "QuotedPathKeepsItsBlanks", "\"C:\\My Files\\lab.wdo\"", {"C:\\My Files\\lab.wdo"}},
        TokenizeCase{"OnlySlashes", "///", {}}, TokenizeCase{"Empty", "", {}},
        TokenizeCase{"PathWithSlashIsCut", "/load C:/x/lab.wdo", {"load C:", "x", "lab.wdo"}},
        TokenizeCase{"ElevenTokensKeepTen",
                     "/a/b/c/d/e/f/g/h/i/j/apply",
                     {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandSwitchTableTest, SeventeenRowsInTheirOrder) {
    const auto& table = app::CommandSwitches();
    const std::vector<std::string> names = {
        "hidden", "about", "help",   "load",   "uid",    "pwd",      "save",    "export", "apply",
        "print",  "force", "prompt", "manual", "reboot", "shutdown", "suspend", ""};
    ASSERT_EQ(table.size(), names.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(std::string(table[i].name), names[i]) << i;
        EXPECT_EQ(static_cast<std::size_t>(table[i].id), i);
    }
    // Only hidden, about and help end the program; force never counts as a switch.
    for (const auto& row : table)
        EXPECT_EQ(row.endsProgram, row.id == app::SwitchId::Hidden ||
                                       row.id == app::SwitchId::About ||
                                       row.id == app::SwitchId::Help);
    EXPECT_FALSE(app::SwitchOf(app::SwitchId::Force).countsAsFound);
    EXPECT_EQ(app::SwitchOf(app::SwitchId::Reboot).restartMode, "1");
    EXPECT_EQ(app::SwitchOf(app::SwitchId::Shutdown).restartMode, "2");
    EXPECT_EQ(app::SwitchOf(app::SwitchId::Suspend).restartMode, "3");
    EXPECT_EQ(app::SwitchOf(app::SwitchId::Manual).restartMode, "0");
}

// Values start after the name and exactly one more character; only load trims.
TEST(CommandSwitchTableTest, ValuesSkipTheNameAndOneCharacter) {
    using app::SwitchId;
    struct Case {
        SwitchId id;
        std::string token;
        std::string value;
    } cases[] = {
        {SwitchId::Load, "Load C:\\a b.wdo ", "C:\\a b.wdo"},
        {SwitchId::Load, "load:C:\\x.wdo", "C:\\x.wdo"},
        {SwitchId::Uid, "uid admin ", "admin "},
        {SwitchId::Uid, "uid admin", "admin"},
        {SwitchId::Pwd, "PWD:s3cret ", "s3cret "},
        {SwitchId::Save, "save C:\\out.wdo ", "C:\\out.wdo "},
        {SwitchId::Export, "export  C:\\r.txt", " C:\\r.txt"},
        {SwitchId::Export, "export", ""},
        {SwitchId::Apply, "apply C:\\x", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(app::SwitchValue(app::SwitchOf(c.id), c.token), c.value) << c.token;
}

TEST(CommandSwitchTableTest, FindsTheFirstTokenThatBeginsWithTheName) {
    const Tokens tokens = {"HIDDENX", "h", "load a", "Load b"};
    EXPECT_EQ(app::FindSwitchToken("hidden", tokens), "HIDDENX");
    EXPECT_EQ(app::FindSwitchToken("load", tokens), "load a");
    EXPECT_EQ(app::FindSwitchToken("help", tokens), "");
    EXPECT_EQ(app::FindSwitchToken("help", {"help.wdo"}), "help.wdo");
    EXPECT_TRUE(app::IsPlainProfileToken("C:\\X.WDO"));
    EXPECT_FALSE(app::IsPlainProfileToken("C:\\x.wdo "));
}

// The argument vector: host paths with "/" stay whole and are never taken for switches.
class ArgumentTokensTest : public ::testing::Test {
protected:
    ArgumentTokensTest() {
        fs::create_directories(dir.Path() / "reboot-tests");
        fs::create_directories(dir.Path() / "hidden");
        testing_support::WriteFile(Profile(), "[Enabled Sections]\r\n");
        testing_support::WriteFile(dir.Path() / "hidden" / "x.wdo", "");
    }
    std::string Profile() const { return (dir.Path() / "reboot-tests" / "lab.wdo").string(); }
    testing_support::TempDir dir;
};

TEST_F(ArgumentTokensTest, HostPathIsOneTokenAndNoSwitch) {
    const Tokens tokens = app::TokensFromArguments({Profile()});
    ASSERT_EQ(tokens, Tokens{Profile()});
    EXPECT_EQ(app::FindSwitchToken("reboot", tokens), "");
    EXPECT_TRUE(app::IsPlainProfileToken(tokens[0]));
}

TEST_F(ArgumentTokensTest, ValueSwitchTakesTheNextArgumentWhole) {
    const std::string report = (dir.Path() / "hidden" / "report one.txt").string();
    const Tokens tokens =
        app::TokensFromArguments({"/Load", Profile(), "/uid", "EXAMPLE\\jo", "/pwd", "/secret",
                                  "/export", report, "/Apply", "/Hidden"});
    EXPECT_EQ(tokens, (Tokens{"Load " + Profile(), "uid EXAMPLE\\jo", "pwd /secret",
                              "export " + report, "Apply", "Hidden"}));
    EXPECT_EQ(
        app::SwitchValue(app::SwitchOf(app::SwitchId::Load), app::FindSwitchToken("load", tokens)),
        Profile());
    EXPECT_EQ(app::SwitchValue(app::SwitchOf(app::SwitchId::Export),
                               app::FindSwitchToken("export", tokens)),
              report);
    // A path whose first folder is called like a switch is still no switch.
    EXPECT_EQ(app::FindSwitchToken("hidden", {tokens[3]}), "");
}

TEST_F(ArgumentTokensTest, SwitchAfterALoneValueSwitchIsNoValue) {
    EXPECT_EQ(app::TokensFromArguments({"/uid", "/Apply", "/Hidden"}),
              (Tokens{"uid", "Apply", "Hidden"}));
}

TEST_F(ArgumentTokensTest, WindowsWayArgumentsKeepTheirGrammar) {
    // One argument holding the whole line, as the tray program may pass it.
    EXPECT_EQ(app::TokensFromArguments({"/Load C:\\a b.wdo /Apply /Hidden /Reboot"}),
              (Tokens{"Load C:\\a b.wdo ", "Apply ", "Hidden ", "Reboot"}));
    EXPECT_EQ(app::TokensFromArguments({"/Apply/Hidden", "\"C:\\x y.wdo\""}),
              (Tokens{"Apply", "Hidden", "C:\\x y.wdo"}));
    EXPECT_EQ(app::TokensFromArguments({"/"}), Tokens{});
    EXPECT_EQ(app::TokensFromArguments({"help.wdo"}), Tokens{"help.wdo"});
    // Eleven switches: the eleventh is dropped.
    std::vector<std::string> many(11, "/x");
    many.back() = "/apply";
    EXPECT_EQ(app::TokensFromArguments(many).size(), 10u);
    EXPECT_EQ(app::FindSwitchToken("apply", app::TokensFromArguments(many)), "");
}

TEST_F(ArgumentTokensTest, ExistingRelativeProfileBecomesAbsolute) {
    testing_support::WriteFile(dir.Path() / "help.wdo", "");
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    const Tokens nested = app::TokensFromArguments({"hidden/x.wdo"});
    const Tokens bare = app::TokensFromArguments({"help.wdo"});
    const Tokens missing = app::TokensFromArguments({"about.wdo"});
    fs::current_path(before);
    EXPECT_EQ(nested, Tokens{(dir.Path() / "hidden" / "x.wdo").string()});
    EXPECT_EQ(app::FindSwitchToken("hidden", nested), "");
    EXPECT_EQ(bare, Tokens{(dir.Path() / "help.wdo").string()});
    EXPECT_EQ(app::FindSwitchToken("help", bare), "");
    // A bare name the host does not have keeps the Windows way: it reads as the switch.
    EXPECT_EQ(app::FindSwitchToken("about", missing), "about.wdo");
}

TEST(PasswordMaskTest, NoLogLineHoldsThePassword) {
    EXPECT_EQ(app::MaskedToken("pwd s3cret "), "pwd ********");
    EXPECT_EQ(app::MaskedToken("uid admin"), "uid admin");
    EXPECT_EQ(app::MaskedToken("pwd"), "pwd");
    EXPECT_EQ(app::MaskedLine("/uid jo /PWD \"s3 cret\" /apply"), "/uid jo /PWD ********/apply");
    const std::string masked =
        app::MaskedArguments({"/uid", "jo", "/pwd", "s3cret", "/apply", "/pwd:x9y /hidden"});
    EXPECT_EQ(masked.find("s3cret"), std::string::npos) << masked;
    EXPECT_EQ(masked.find("x9y"), std::string::npos) << masked;
    EXPECT_NE(masked.find("jo"), std::string::npos);
    EXPECT_NE(masked.find("/hidden"), std::string::npos);
}

}  // namespace
