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
        // A part in double quotes is never cut: the tray's Quick Apply line and a recent
        // item (or the association) with a host path.
        TokenizeCase{"QuotedHostPathIsNotCut",
                     "/Load \"/tmp/my profiles/reboot-lab/Lab.wdo\" /Apply /Hidden /Reboot",
                     {"Load /tmp/my profiles/reboot-lab/Lab.wdo ", "Apply ", "Hidden ", "Reboot"}},
        TokenizeCase{"QuotedLoneHostPath", "\"/tmp/x/print/r.wdo\"", {"/tmp/x/print/r.wdo"}},
        TokenizeCase{"UnclosedQuoteRunsToTheEnd",
                     "/load \"/a/help/x.wdo /apply",
                     {"load /a/help/x.wdo /apply"}},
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
        {SwitchId::Save, "save /tmp/save/out.wdo ", "/tmp/save/out.wdo"},
        {SwitchId::Export, "export /tmp/r.txt  ", "/tmp/r.txt"},
        {SwitchId::Uid, "uid /jo ", "/jo "},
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
    // One text of eleven tokens keeps ten, as the Windows way has it.
    EXPECT_EQ(app::TokensFromArguments({"/x/x/x/x/x/x/x/x/x/x/apply"}).size(), 10u);
    EXPECT_EQ(
        app::FindSwitchToken("apply", app::TokensFromArguments({"/x/x/x/x/x/x/x/x/x/x/apply"})),
        "");
}

// A shell's separate arguments are all taken, however many: the limit of ten is that of one
// Windows-way text, and a switch written late in a long line still acts.
TEST_F(ArgumentTokensTest, EverySeparateArgumentIsTaken) {
    std::vector<std::string> many(11, "/x");
    many.push_back("/hidden");
    Tokens tokens = app::TokensFromArguments(many);
    EXPECT_EQ(tokens.size(), 12u);
    EXPECT_EQ(app::FindSwitchToken("hidden", tokens), "hidden");

    tokens = app::TokensFromArguments({"/load", "C:\\p.wdo", "/uid", "u", "/pwd", "p", "/save",
                                       "C:\\s.wdo", "/export", "C:\\r.txt", "/print", "/apply",
                                       "/force", "/reboot", "/hidden"});
    EXPECT_EQ(tokens, (Tokens{"load C:\\p.wdo", "uid u", "pwd p", "save C:\\s.wdo",
                              "export C:\\r.txt", "print", "apply", "force", "reboot", "hidden"}));
    // Each argument that is a Windows-way text keeps its own limit.
    tokens = app::TokensFromArguments({"/a/b/c/d/e/f/g/h/i/j/k", "/a/b/c/d/e/f/g/h/i/j/hidden"});
    EXPECT_EQ(tokens.size(), 20u);
    EXPECT_EQ(app::FindSwitchToken("hidden", tokens), "");
}

// A Windows path written with "/" is one path: none of its folders is a switch, whether it
// has a drive, begins at the root, or is relative with a backslash. A profile written
// directly before a switch, or a text with a blank before "/", keeps the Windows way.
TEST_F(ArgumentTokensTest, WindowsPathsWithSlashesStayWhole) {
    const struct {
        std::vector<std::string> arguments;
        Tokens tokens;
    } cases[] = {
        {{"C:/Profiles/save me/x.wdo"}, {"C:/Profiles/save me/x.wdo"}},
        {{"C:/Profiles/print-lab/a.wdo"}, {"C:/Profiles/print-lab/a.wdo"}},
        {{"c:/Profiles/apply-tests/a.wdo"}, {"c:/Profiles/apply-tests/a.wdo"}},
        {{"C:/Reports/export-2024/x.wdo"}, {"C:/Reports/export-2024/x.wdo"}},
        {{"C:\\help/a.wdo"}, {"C:\\help/a.wdo"}},
        {{"C:/reboot-lab/a.wdo", "/force", "/hidden"}, {"C:/reboot-lab/a.wdo", "force", "hidden"}},
        {{"C:/Reports/export-2024/r.txt"}, {"C:/Reports/export-2024/r.txt"}},
        {{"C:help/save.wdo"}, {"C:help/save.wdo"}},
        {{"\\Profiles/print-lab/a.wdo"}, {"\\Profiles/print-lab/a.wdo"}},
        // Relative: from the machine's current folder.
        {{"help\\x/save me.wdo"}, {"C:\\help\\x/save me.wdo"}},
        {{"/load", "C:/Profiles/save me/x.wdo"}, {"load C:/Profiles/save me/x.wdo"}},
        {{"/load:C:/Profiles/help/x.wdo"}, {"load:C:/Profiles/help/x.wdo"}},
        // The Windows way.
        {{"C:\\Profiles\\lab.wdo/force"}, {"C:\\Profiles\\lab.wdo", "force"}},
        {{"C:\\Profiles\\lab.wdo /apply/hidden"}, {"C:\\Profiles\\lab.wdo ", "apply", "hidden"}},
        {{"/Load \"C:/Profiles/x.wdo\" /Apply /Hidden"},
         {"Load C:/Profiles/x.wdo ", "Apply ", "Hidden"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        const Tokens tokens = app::TokensFromArguments(c.arguments);
        EXPECT_EQ(tokens, c.tokens);
        ASSERT_FALSE(tokens.empty());
        for (const char* never : {"save", "print", "apply", "export", "help", "reboot"})
            EXPECT_EQ(app::FindSwitchToken(never, {tokens[0]}), "") << never;
    }
}

// A profile of the machine is one token whatever its folders are called, even where a blank
// stands before a folder called like a switch (which in a Windows-way text would be one).
TEST(MachineProfileTokensTest, AnExistingProfileOfTheMachineIsOneToken) {
    testing_support::TestMachine m;
    const std::string profile = "C:\\Profiles\\my /apply dir\\x.wdo";
    testing_support::WriteFile(m.HostPath(profile), "[Enabled Sections]\r\n");
    EXPECT_EQ(app::TokensFromArguments({profile}), Tokens{profile});
    EXPECT_EQ(app::TokensFromArguments({"C:\\Profiles\\my /apply dir\\y.wdo"}),
              (Tokens{"C:\\Profiles\\my ", "apply dir\\y.wdo"}));
}

// The arguments of a shell that no switch takes: a profile beside switches that act, and a
// word of another program's spelling. A profile alone (or before force alone) opens, and a
// single argument keeps the Windows way, whose unknown tokens are ignored.
TEST_F(ArgumentTokensTest, ArgumentsThatNoSwitchTakes) {
    using Args = std::vector<std::string>;
    const struct {
        Args arguments;
        Args stray;
    } cases[] = {
        {{"p.wdo", "/apply", "/hidden"}, {"p.wdo"}},
        {{"-load", "p.wdo", "/apply", "/hidden"}, {"-load", "p.wdo"}},
        {{"--load", "p.wdo", "/apply", "/hidden"}, {"--load", "p.wdo"}},
        {{"/apply", "/hidden", "C:\\Profiles\\p.wdo"}, {"C:\\Profiles\\p.wdo"}},
        {{"C:/reboot-lab/a.wdo", "/force", "/hidden"}, {"C:/reboot-lab/a.wdo"}},
        {{Profile(), "/uid", "x"}, {Profile()}},
        {{"/load", "a.wdo", "b.wdo", "/hidden"}, {"b.wdo"}},
        {{"/force", "p.wdo"}, {"p.wdo"}},
        {{"p.wdo", "/reboot"}, {"p.wdo"}},
        {{"\"C:\\x y.wdo\"", "/hidden"}, {"\"C:\\x y.wdo\""}},
        {{"/hidden", "-x"}, {"-x"}},
        // Taken.
        {{"p.wdo"}, {}},
        {{"p.wdo /apply /hidden"}, {}},
        {{"-load p.wdo"}, {}},
        {{"p.wdo", "/force"}, {}},
        {{Profile(), "/Force"}, {}},
        {{"/load", "p.wdo", "/apply", "/hidden"}, {}},
        {{"/load:p.wdo", "/save", "-x.wdo", "/hidden"}, {}},
        {{"/uid", "-jo", "/pwd", "--pw", "/hidden"}, {}},
        {{"/load", "/apply-lab/p.wdo", "/hidden"}, {}},
        {{"/Apply/Hidden", "/x"}, {}},
        {{"/hidden", ""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments[0]);
        EXPECT_EQ(app::StrayArguments(c.arguments), c.stray);
    }
}

TEST_F(ArgumentTokensTest, ExistingRelativeProfileBecomesAbsolute) {
    testing_support::WriteFile(dir.Path() / "help.wdo", "");
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    const Tokens nested = app::TokensFromArguments({"hidden/x.wdo"});
    const Tokens bare = app::TokensFromArguments({"help.wdo"});
    const Tokens quoted = app::TokensFromArguments({" \"help.wdo\" "});
    const Tokens missing = app::TokensFromArguments({"about.wdo"});
    fs::current_path(before);
    EXPECT_EQ(nested, Tokens{(dir.Path() / "hidden" / "x.wdo").string()});
    EXPECT_EQ(app::FindSwitchToken("hidden", nested), "");
    EXPECT_EQ(bare, Tokens{(dir.Path() / "help.wdo").string()});
    EXPECT_EQ(quoted, bare);
    EXPECT_EQ(app::FindSwitchToken("help", bare), "");
    // A bare name the host does not have is still no switch: the current folder completes it.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_TRUE(app::IsPlainProfileToken(missing[0]));
    EXPECT_EQ(missing[0].substr(missing[0].size() - 10), "\\about.wdo");
    EXPECT_EQ(app::FindSwitchToken("about", missing), "");
}

// The colon spelling, host paths after a path switch whatever their folders are called or
// whether they exist, and profile paths written the host's way alone: one value each, never
// cut into switches. Windows-way texts keep their grammar.
TEST_F(ArgumentTokensTest, HostPathValuesStayWhole) {
    const struct {
        std::vector<std::string> arguments;
        Tokens tokens;
    } cases[] = {
        {{"/load:/apply-lab/reboot/p.wdo", "/hidden"}, {"load:/apply-lab/reboot/p.wdo", "hidden"}},
        {{"/LOAD:/tmp/my profiles/print/p.wdo"}, {"LOAD:/tmp/my profiles/print/p.wdo"}},
        {{"/save:/no-such/save/out.wdo"}, {"save:/no-such/save/out.wdo"}},
        {{"/export:/no-such/help/r.txt"}, {"export:/no-such/help/r.txt"}},
        {{"/uid:EXAMPLE/jo"}, {"uid:EXAMPLE/jo"}},
        {{"/pwd:Ab1/hiddenSecret"}, {"pwd:Ab1/hiddenSecret"}},
        // A colon text with more switches is a Windows-way text: its grammar stays.
        {{"/pwd:x9y /hidden"}, {"pwd:x9y ", "hidden"}},
        {{"/load:C:\\a b.wdo /Apply /Hidden"}, {"load:C:\\a b.wdo ", "Apply ", "Hidden"}},
        {{"/load:/apply-lab/p.wdo /Apply"}, {"load:/apply-lab/p.wdo ", "Apply"}},
        {{"/load", "/apply-lab/p.wdo", "/hidden"}, {"load /apply-lab/p.wdo", "hidden"}},
        {{"/Save", "/print/out.wdo"}, {"Save /print/out.wdo"}},
        {{"/export", "/help/r.txt"}, {"export /help/r.txt"}},
        {{"/apply-lab/reboot-lab/p.wdo"}, {"/apply-lab/reboot-lab/p.wdo"}},
        // Not a path: a switch of its own after a switch that takes no path, or alone.
        {{"/uid", "/apply/x"}, {"uid", "apply", "x"}},
        {{"/load", "/apply", "/hidden"}, {"load", "apply", "hidden"}},
        {{"/Apply/Hidden"}, {"Apply", "Hidden"}},
    };
    for (const auto& c : cases) {
        const Tokens tokens = app::TokensFromArguments(c.arguments);
        EXPECT_EQ(tokens, c.tokens) << c.arguments[0];
    }
    // What the switches then read.
    const Tokens colon = app::TokensFromArguments({"/load:/apply-lab/p.wdo", "/hidden"});
    EXPECT_EQ(
        app::SwitchValue(app::SwitchOf(app::SwitchId::Load), app::FindSwitchToken("load", colon)),
        "/apply-lab/p.wdo");
    EXPECT_EQ(app::FindSwitchToken("apply", colon), "");
    EXPECT_EQ(
        app::FindSwitchToken("print", app::TokensFromArguments({"/load", "/tmp/x/print/p.wdo"})),
        "");
}

// In the colon spelling a host path whose folder exists is the whole value, even where a
// folder of it is called like a switch after a blank; without such a folder the text after
// the blank is switches, as in a Windows-way text.
TEST_F(ArgumentTokensTest, AColonValueNamingAnExistingFolderIsNotCut) {
    fs::create_directories(dir.Path() / "x /apply");
    testing_support::WriteFile(dir.Path() / "x /print" / "p.wdo", "");
    // The host names this folder in UTF-8; the arguments hold it in code page 1252.
    fs::create_directories(dir.Path() / "\xC3\xA9 /apply");
    const std::string folder = dir.Path().string();
    const struct {
        std::string argument;
        Tokens tokens;
    } cases[] = {
        {"/save:" + folder + "/x /apply/new.wdo", {"save:" + folder + "/x /apply/new.wdo"}},
        {"/load:" + folder + "/x /print/p.wdo", {"load:" + folder + "/x /print/p.wdo"}},
        {"/export:" + folder + "/x /apply/r.txt", {"export:" + folder + "/x /apply/r.txt"}},
        {"/save:" + folder + "/\xE9 /apply/new.wdo", {"save:" + folder + "/\xE9 /apply/new.wdo"}},
        // Followed by switches of a Windows-way text.
        {"/load:" + folder + "/x /print/p.wdo /Apply",
         {"load:" + folder + "/x /print/p.wdo ", "Apply"}},
        {"/save:" + folder + "/x /apply/new.wdo /Hidden",
         {"save:" + folder + "/x /apply/new.wdo ", "Hidden"}},
        // No such folder: the blank before the switch ends the value.
        {"/load:" + folder + "/y /apply/p.wdo", {"load:" + folder + "/y ", "apply", "p.wdo"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const Tokens tokens = app::TokensFromArguments({c.argument});
        EXPECT_EQ(tokens, c.tokens);
        EXPECT_EQ(app::FindSwitchToken("print", tokens), "");
    }
}

// A relative path given on its own is the shell's: completed from the folder the program
// started in. Inside a Windows-way text it stays as written (the machine's folder then
// completes a bare name).
TEST_F(ArgumentTokensTest, RelativePathsOnTheirOwnAreTheShells) {
    const fs::path before = fs::current_path();
    fs::current_path(dir.Path());
    const std::string here = fs::current_path().string();
    const struct {
        std::vector<std::string> arguments;
        Tokens tokens;
    } cases[] = {
        {{"/load", "lab/p.wdo", "/hidden"}, {"load " + here + "/lab/p.wdo", "hidden"}},
        {{"/load", " out.wdo "}, {"load " + here + "/out.wdo"}},
        {{"/save", "out.wdo"}, {"save " + here + "/out.wdo"}},
        {{"/export", "../r.txt"}, {"export " + fs::path(here).parent_path().string() + "/r.txt"}},
        // The report trims its file name: the blanks are no part of the path.
        {{"/export", " report.txt "}, {"export " + here + "/report.txt"}},
        {{"/export", "   ", "/hidden"}, {"export ", "hidden"}},
        {{"/export: lab/r.txt "}, {"export:" + here + "/lab/r.txt"}},
        {{"/save:apply/out.wdo"}, {"save:" + here + "/apply/out.wdo"}},
        {{"reboot-lab/Lab.wdo"}, {here + "/reboot-lab/Lab.wdo"}},
        {{"/uid", "jo"}, {"uid jo"}},
        {{"/load", "C:\\x.wdo"}, {"load C:\\x.wdo"}},
        {{"/Load lab.wdo /Hidden"}, {"Load lab.wdo ", "Hidden"}},
        {{"/Load \"lab/p.wdo\""}, {"Load lab/p.wdo"}},
    };
    std::vector<Tokens> tokens;
    for (const auto& c : cases)
        tokens.push_back(app::TokensFromArguments(c.arguments));
    fs::current_path(before);
    for (std::size_t i = 0; i < tokens.size(); ++i)
        EXPECT_EQ(tokens[i], cases[i].tokens) << cases[i].arguments[0];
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

// A password that holds "/" is cut into tokens the Windows way; none of them is logged, up
// to the next switch. The colon spelling takes the rest of its argument as the password.
TEST(PasswordMaskTest, APasswordWithSlashesIsMaskedUpToTheNextSwitch) {
    const struct {
        std::vector<std::string> arguments;
        std::string logged;
    } cases[] = {
        {{"/uid jo /pwd Ab1/cdSecret /hidden"}, "/uid jo /pwd ********/hidden"},
        {{"/pwd Ab1/cd/ef Secret/apply/hidden"}, "/pwd ********/apply/hidden"},
        {{"/pwd \"Ab1/cdSecret\" /hidden"}, "/pwd ********/hidden"},
        {{"/pwd:Ab1/hiddenSecret"}, "/pwd:********"},
        {{"/pwd:Ab1/cdSecret /Hidden"}, "/pwd:********/Hidden"},
        {{"/pwd", "Ab1/cdSecret", "/hidden"}, "/pwd ******** /hidden"},
    };
    for (const auto& c : cases) {
        const std::string masked = app::MaskedArguments(c.arguments);
        EXPECT_EQ(masked, c.logged) << c.arguments[0];
        EXPECT_EQ(masked.find("Ab1"), std::string::npos) << masked;
        EXPECT_EQ(masked.find("Secret"), std::string::npos) << masked;
    }
}

}  // namespace
