/*
 * Exercises NavigatorPrefsLib, a store that loads a preferences file of user_pref statements. It
 * reads values by a name matched without regard to case. On a saving close or destruction it
 * rewrites the file with lines replaced, added or deleted. Each test writes a file into a
 * TestMachine, drives the store through OpenPrefsFile, the readers and the writers, then
 * ClosePrefsFile, and compares the file text, the message boxes recorded by a ScriptedMessageBox
 * and the ERROR lines of the machine's log. While open for saving, the store keeps the file's
 * folder locked, which FolderHolder checks from a second open file description. Failures show a
 * box, log a line and count in Failures, while ReadSetting reports nothing.
 */
#include "browsers/NavigatorPrefsLib.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageBox.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/WinTypes.h"

namespace {

namespace fs = std::filesystem;
using browsers::NavigatorPrefsLib;

// Drive path every test uses unless it passes another; Host turns it into the host file the
// TestMachine keeps behind it.
constexpr const char* kPrefs = "C:\\Netscape\\Users\\john\\prefs.js";

// Puts CR LF after every line, the last included, so an empty list gives an empty string; this
// matches what a saving close writes for a file whose first line end is CR LF, or that has none.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Each test starts from a fresh machine and an empty box recorder; loops that must count boxes per
// pass declare their own ScriptedMessageBox inside the pass.
class NavigatorPrefsLibTest : public testing::Test {
protected:
    // Every file check, create or remove in the tests goes through this mapping, so the store and
    // the tests see the same file.
    fs::path Host(const std::string& path = kPrefs) const { return m.HostPath(path); }

    void Write(const std::string& content, const std::string& path = kPrefs) {
        // The parent folders are made first, so a path in a folder the machine does not have yet
        // can still be written.
        fs::create_directories(Host(path).parent_path());
        testing_support::WriteFile(Host(path), content);
    }
    std::string Read(const std::string& path = kPrefs) const {
        // Returns the raw bytes, so line ends are compared exactly, not line by line.
        return testing_support::ReadFile(Host(path));
    }

    // The message-box texts shown so far.
    std::vector<std::string> Prompts() const {
        std::vector<std::string> prompts;
        // A box with other buttons or another title fails the test, but its prompt is still
        // collected so the caller's comparison still runs.
        for (const auto& shown : boxes.ShownBoxes()) {
            EXPECT_EQ(shown.buttons, platform::vbExclamation);
            EXPECT_EQ(shown.title, "Wendaro");
            prompts.push_back(shown.prompt);
        }
        return prompts;
    }

    // The texts of the ERROR lines of DEBUG.LOG.
    std::vector<std::string> ErrorLines() const { return testing_support::LogTexts(m, "ERROR"); }

    // The store reaches these files through drive paths, and ErrorLines reads this machine's log.
    testing_support::TestMachine m{"xp"};
    // Tests that expect no box at all check this recorder is empty at their end.
    testing_support::ScriptedMessageBox boxes;
};

TEST_F(NavigatorPrefsLibTest, ReadsTheValueOfTheFirstMatchingLine) {
    Write(Lines({
        "// Mozilla User Preferences",
        "",
        "user_pref(\"network.proxy.ftp\", \"proxy1\");",
        "user_pref(\"network.proxy.ftp_port\", 80);",
        "user_pref(\"mail.leave_on_server\", true);",
        "   user_pref(\"lead.blanks\", \"found\");",
        "\tuser_pref(\"lead.tab\", \"x\");",
        "user_pref( \"gap.name\", \"x\");",
        "// user_pref(\"commented\", \"x\");",
        "USER_PREF(\"Upper.Case\", \"any case\");",
        "user_pref(\"a\",12);",
        "user_pref(\"b\", \"b)c\");",
        "user_pref(\"win.path\", \"C:\\\\Program Files\\\\Netscape\");",
        "user_pref(\"quoted\", \"say \\\"hi\\\" it\\'s\");",
        "user_pref(\"pr\xE9"
        "f\", \"accented\");",
        "user_pref(\"dup\", \"first\");",
        "user_pref(\"dup\", \"second\");",
        "user_pref(\"empty\", \"\");",
        "user_pref(\"spaced\", \"  a b  \");",
        "user_pref(\"single\", 'sq.example.com');",
        "user_pref(\"single.quotes\", 'it\\'s \"x\"');",
        "user_pref(\"url.star\", \"http://a/*\");",  // opens no comment
        "user_pref(\"after.url\", \"seen\");",
        "/* user_pref(\"in.block\", \"x\");",
        "user_pref(\"block.later\", \"commented\");",
        "   user_pref(\"in.block.2\", \"x\"); // */ ends it",
        "user_pref(\"block.later\", \"live\");",
        "/* one line */",
        "user_pref(\"split\",",
        "    \"proxy.example.com\");",
        "user_pref(\"split.number\",",
        "  8080",
        "  );",
    }));
    // An empty expected value stands for a name that is absent or found only where it is no
    // setting.
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"network.proxy.ftp", "proxy1"},
        {"Network.Proxy.FTP", "proxy1"},
        {"network.proxy.ftp_port", "80"},
        {"mail.leave_on_server", "true"},
        {"lead.blanks", "found"},
        {"lead.tab", ""},
        {"gap.name", ""},
        {"commented", ""},
        {"upper.case", "any case"},
        {"a", "12"},   // no blank after the comma
        {"b", "b)c"},  // a literal runs to its closing quotation mark
        {"win.path", "C:\\Program Files\\Netscape"},  // escapes read
        {"quoted", "say \"hi\" it's"},
        {"PR\xC9"
         "F",
         "accented"},
        {"dup", "first"},
        {"empty", ""},
        {"spaced", "  a b  "},
        {"single", "sq.example.com"},
        {"single.quotes", "it's \"x\""},
        {"after.url", "seen"},
        {"in.block", ""},
        {"in.block.2", ""},
        {"block.later", "live"},
        {"split", "proxy.example.com"},
        {"split.number", "8080"},
        {"network.proxy", ""},  // a name that only begins another one
        {"absent", ""},
    };
    NavigatorPrefsLib store;
    // The false second argument opens for reading only, so the close below writes nothing.
    store.OpenPrefsFile(kPrefs, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Values come back as text with the quotation marks removed and escapes resolved; numbers
        // and true come back as the text written in the file, and the first of two dup lines wins.
        EXPECT_EQ(store.GetSetting(c.name), c.value);
    }
    store.ClosePrefsFile();
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // Reading a well-formed file, even with unreadable statements skipped, leaves the log empty.
    EXPECT_TRUE(m.LogLines().empty());  // only errors are logged
}

TEST_F(NavigatorPrefsLibTest, DamagedLineIsReportedAndReadsEmpty) {
    // Each shape names m but cannot be read as a statement, so GetSetting must report it instead
    // of skipping it.
    const char* lines[] = {
        "user_pref(\"m\", 12;",        // no ")"
        "user_pref(\"m\" 12);",        // no comma
        "user_pref(\"m\", \");",       // a literal without its closing quotation mark
        "user_pref(\"m\", \"a\\\");",  // the only closing mark is escaped
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // A recorder per pass, so the one box of this pass is counted alone.
        testing_support::ScriptedMessageBox local;
        // The "// end" line after the damaged one shows that a later line does not complete it.
        Write(Lines({line, "// end"}));
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, false);
        EXPECT_EQ(store.GetSetting("m"), "");
        ASSERT_EQ(local.ShownBoxes().size(), 1u);
        // The box names the method as getSetting while the log line names it GetSetting.
        EXPECT_EQ(local.ShownBoxes()[0].prompt,
                  "Error in clsNavigatorPrefs:getSetting:Invalid procedure call or argument");
        EXPECT_EQ(local.ShownBoxes()[0].buttons, platform::vbExclamation);
    }
    // The log is read once after all passes, so it must hold exactly one error per damaged shape.
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), std::size(lines));
    for (const std::string& error : errors) {
        EXPECT_EQ(error, "clsNavigatorPrefs:GetSetting - Invalid procedure call or argument");
    }
}

// A read only to compare tells nothing: a damaged line gives no value, yet shows, logs and
// counts nothing, and a readable or absent one gives what GetSetting gives.
TEST_F(NavigatorPrefsLibTest, ReadSettingReportsNothing) {
    // nullopt stands for a damaged statement; an empty string, as for "other", stands for a name
    // that is absent.
    const struct {
        const char* line;
        std::optional<std::string> value;
    } cases[] = {
        {"user_pref(\"m\", 12;", std::nullopt},
        {"user_pref(\"m\" 12);", std::nullopt},
        {"user_pref(\"m\", \");", std::nullopt},
        {"user_pref(\"m\", \"a\");", std::string("a")},
        {"user_pref(\"m\", 12);", std::string("12")},
        {"user_pref(\"other\", 1);", std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Write(Lines({c.line, "// end"}));
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, false);
        EXPECT_EQ(store.ReadSetting("m"), c.value);
        // Not even the damaged shapes raise the failure count.
        EXPECT_EQ(store.Failures(), 0);
        store.ClosePrefsFile();
    }
    NavigatorPrefsLib closed;
    // A store never opened has no lines and gives nullopt, again without counting a failure.
    EXPECT_EQ(closed.ReadSetting("m"), std::nullopt);
    EXPECT_EQ(closed.Failures(), 0);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_TRUE(ErrorLines().empty());
}

// Replacing removes the old line and puts the new one before the line that is last after removal;
// a new name goes before the last line too.
TEST_F(NavigatorPrefsLibTest, WritersPlaceTheirLineByTheOldLinesPosition) {
    const std::string a = "user_pref(\"a\", \"1\");";
    const std::string b = "user_pref(\"b\", \"2\");";
    const std::string c = "user_pref(\"c\", \"3\");";
    // For example, writing c into a, b, c first drops c, leaving a, b, so the new line lands
    // before b; writing A matches a and takes its place between nothing and b.
    const struct {
        const char* name;
        std::vector<std::string> expected;
    } cases[] = {
        {"new.one", {a, b, "user_pref(\"new.one\", \"x\");", c}},
        {"A", {"user_pref(\"A\", \"x\");", b, c}},
        {"b", {a, "user_pref(\"b\", \"x\");", c}},
        // The old line was the last: the new one lands before the line now last.
        {"c", {a, "user_pref(\"c\", \"x\");", b}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        Write(Lines({a, b, c}));
        NavigatorPrefsLib store;
        // True opens for saving, so the close below rewrites the file.
        store.OpenPrefsFile(kPrefs, true);
        store.SaveSettingStr(t.name, "x");
        store.ClosePrefsFile();
        EXPECT_EQ(Read(), Lines(t.expected));
    }
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// The writers see the statements the browser reads: a line that already holds the value (in
// whatever quotation marks, over however many lines) stays as it stands; a statement split
// over lines goes whole; a line inside a block comment is no setting, and no new line goes
// inside one.
TEST_F(NavigatorPrefsLibTest, WritersSeeTheStatementsTheBrowserReads) {
    // The two halves of one statement spread over two lines, reused by several cases.
    const std::string split1 = "user_pref(\"p\",";
    const std::string split2 = "    \"v\");";
    const struct {
        const char* what;
        std::vector<std::string> before;
        // Captureless lambdas below convert to this plain function pointer.
        void (*write)(NavigatorPrefsLib&);
        std::vector<std::string> after;
    } cases[] = {
        {"single quotes, same value",
         {"// a", "user_pref(\"p\", 'v');", "// z"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "v"); },
         {"// a", "user_pref(\"p\", 'v');", "// z"}},
        {"single quotes, new value",
         {"// a", "user_pref(\"p\", 'v');", "// z"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "w"); },
         {"// a", "user_pref(\"p\", \"w\");", "// z"}},
        {"split, same value",
         {"// a", split1, split2, "// z"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "v"); },
         {"// a", split1, split2, "// z"}},
        {"split, deleted",
         {"// a", split1, split2, "// z"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"// a", "// z"}},
        {"closing parenthesis on a line of its own, new value",
         {"// a", "user_pref(\"p\", \"v\"", "  );", "// z"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "w"); },
         {"// a", "user_pref(\"p\", \"w\");", "// z"}},
        {"closing parenthesis on a line of its own, deleted",
         {"// a", "user_pref(\"p\", \"v\"", ");", "// z"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"// a", "// z"}},
        {"a damaged statement whose next lines open a comment, deleted",
         {"// a", "user_pref(\"p\", 1;", "x /* c", "1);", "*/", "user_pref(\"q\", 2);"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"// a", "x /* c", "1);", "*/", "user_pref(\"q\", 2);"}},
        {"a statement whose line opens a comment, deleted",
         {"// a", "user_pref(\"p\", 1); /* off:", "user_pref(\"q\", 2);", "*/", "// z"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"// a", "/* off:", "user_pref(\"q\", 2);", "*/", "// z"}},
        {"a statement whose line opens a comment, replaced",
         {"// a", "user_pref(\"p\", 1); /* x */ /* off:", "user_pref(\"q\", 2);", "*/"},
         [](NavigatorPrefsLib& s) { s.SaveSettingInt("p", 5); },
         {"// a", "user_pref(\"p\", 5);", "/* off:", "user_pref(\"q\", 2);", "*/"}},
        {"a damaged statement whose line opens a comment, deleted",
         {"// a", "user_pref(\"p\" /* c", "1);", "*/", "// z"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"// a", "/* c", "1);", "*/", "// z"}},
        {"a line comment after the statement",
         {"// a", "user_pref(\"p\", \"v\"); // mine", "user_pref(\"q\", 1);", "// z"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "w"); },
         {"// a", "user_pref(\"p\", \"w\");", "user_pref(\"q\", 1);", "// z"}},
        {"a # comment after the statement opens no block comment, replaced",
         {"# a", "user_pref(\"p\", \"v\"); # was /* x", "user_pref(\"q\", 1);", "// z"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "w"); },
         {"# a", "user_pref(\"p\", \"w\");", "user_pref(\"q\", 1);", "// z"}},
        {"a # comment after the statement opens no block comment, deleted",
         {"# a", "user_pref(\"p\", \"v\"); # was /* x", "user_pref(\"q\", 1);", "// z"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"# a", "user_pref(\"q\", 1);", "// z"}},
        {"split, a line comment after its end, replaced",
         {"# a", split1, "    \"v\"); # note", "user_pref(\"q\", 1);", "// z"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "w"); },
         {"# a", "user_pref(\"p\", \"w\");", "user_pref(\"q\", 1);", "// z"}},
        {"split, a // comment after its end, deleted",
         {"# a", split1, "    \"v\"); // note", "user_pref(\"q\", 1);", "// z"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"# a", "user_pref(\"q\", 1);", "// z"}},
        {"a # line inside a split statement ends it there",
         {"# a", split1, "  # note", split2, "// z"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"# a", "  # note", split2, "// z"}},
        {"commented, written",
         {"// a", "/*", "user_pref(\"p\", \"v\");", "*/", "// z"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "v"); },
         {"// a", "/*", "user_pref(\"p\", \"v\");", "*/", "user_pref(\"p\", \"v\");", "// z"}},
        {"commented, deleted",
         {"// a", "/*", "user_pref(\"p\", \"v\");", "*/", "// z"},
         [](NavigatorPrefsLib& s) { s.DeleteSetting("p"); },
         {"// a", "/*", "user_pref(\"p\", \"v\");", "*/", "// z"}},
        {"new line, file ends in a comment",
         {"// a", "/* old:", "user_pref(\"p\", \"v\");", "*/"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "w"); },
         {"// a", "user_pref(\"p\", \"w\");", "/* old:", "user_pref(\"p\", \"v\");", "*/"}},
        {"new line, file ends in a split statement",
         {"// a", "user_pref(\"q\",", "  1);"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "w"); },
         {"// a", "user_pref(\"p\", \"w\");", "user_pref(\"q\",", "  1);"}},
        {"replaced last line, a comment before it",
         {"// a", "/*", "x", "*/", "user_pref(\"p\", \"v\");"},
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p", "w"); },
         {"// a", "user_pref(\"p\", \"w\");", "/*", "x", "*/"}},
    };
    // Where p is only inside a block comment, writing adds a new line and deleting leaves the file
    // unchanged. A new line never goes inside a comment or a split statement: it lands before the
    // comment or statement that holds the last line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(Lines(c.before));
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, true);
        // Each case makes one edit through its function, then closes to write it out.
        c.write(store);
        store.ClosePrefsFile();
        EXPECT_EQ(Read(), Lines(c.after));
    }
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// The browsers write "# Mozilla User Preferences" themselves and read # as a comment to the
// end of the line between statements; no /* in such a comment (or a # in a string or block
// comment) changes which lines below are settings. Each shape stands above the same three
// settings, which are read, replaced, deleted and added to there.
TEST_F(NavigatorPrefsLibTest, CommentShapesLeaveTheSettingsBelowThem) {
    const struct {
        const char* what;
        std::vector<std::string> shape;
    } cases[] = {
        {"a # line holding /*",
         {"# Mozilla User Preferences", "# proxy.pac lives in C:/proxies/*.pac", ""}},
        {"blanks before #", {"   # indented /*"}},
        {"a tab before #", {"\t# see C:/x/*.pac"}},
        {"/* right after #", {"#/*"}},
        {"an apostrophe in a # line", {"# don't /* touch"}},
        {"# after a statement", {"user_pref(\"c\", 1); # was /* 2"}},
        {"a # in a string hides no comment",
         {"user_pref(\"c\", \"#x\"); /* off:", "user_pref(\"p\", \"off\");", "*/"}},
        {"a # inside a block comment ends nothing", {"/* off:", "# note */"}},
        {"a # line inside a block comment", {"/*", "# note", "user_pref(\"p\", \"off\");", "*/"}},
    };
    // The three lines below every shape: p is replaced in place, q is deleted, and n, a new name,
    // lands before "// end", giving the written tail for every shape.
    const std::vector<std::string> settings = {"user_pref(\"p\", \"v\");", "user_pref(\"q\", 1);",
                                               "// end"};
    const std::vector<std::string> written = {"user_pref(\"p\", \"w\");", "user_pref(\"n\", 2);",
                                              "// end"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Shape first, settings after it, so anything the shape could open would swallow the
        // settings.
        std::vector<std::string> before = c.shape;
        before.insert(before.end(), settings.begin(), settings.end());
        Write(Lines(before));
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, true);
        // Both reads must find the live settings below the shape before any edit.
        EXPECT_EQ(store.GetSetting("p"), "v");
        EXPECT_EQ(store.GetSetting("q"), "1");
        store.SaveSettingStr("p", "w");
        store.DeleteSetting("q");
        store.SaveSettingInt("n", 2);
        store.ClosePrefsFile();
        // The expected file keeps the shape unchanged and ends in the written tail.
        std::vector<std::string> after = c.shape;
        after.insert(after.end(), written.begin(), written.end());
        EXPECT_EQ(Read(), Lines(after));
    }
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

TEST_F(NavigatorPrefsLibTest, ReplacingKeepsTheCallersSpellingAndPosition) {
    // The file holds the name in lower case; the caller writes it with capitals.
    Write(Lines({"// head", "user_pref(\"network.proxy.ftp\", \"proxy1\");",
                 "user_pref(\"network.proxy.ftp_port\", 80);", "// tail"}));
    NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, true);
    // The mixed-case name matches the lower-case line, and the rewritten line uses the caller's
    // spelling.
    store.SaveSettingStr("Network.Proxy.FTP", "proxy2");
    // Edits are seen by reads before the close; the neighbouring port line, whose name begins the
    // same, is untouched.
    EXPECT_EQ(store.GetSetting("network.proxy.ftp"), "proxy2");
    EXPECT_EQ(store.GetSetting("network.proxy.ftp_port"), "80");
    store.ClosePrefsFile();
    EXPECT_EQ(Read(), Lines({"// head", "user_pref(\"Network.Proxy.FTP\", \"proxy2\");",
                             "user_pref(\"network.proxy.ftp_port\", 80);", "// tail"}));
}

TEST_F(NavigatorPrefsLibTest, EachWriterFormsItsLine) {
    // Text is written in double quotation marks with backslashes and quotation marks escaped, so
    // "C:\P1\x" becomes "C:\\P1\\x" and a quotation mark with "//" after it stays inside the
    // string; numbers, negative ones and zero included, are written bare, and flags as true or
    // false.
    const struct {
        const char* what;
        void (*write)(NavigatorPrefsLib&);
        const char* line;
    } cases[] = {
        {"text", [](NavigatorPrefsLib& s) { s.SaveSettingStr("p.s", "http://x/a b"); },
         "user_pref(\"p.s\", \"http://x/a b\");"},
        {"text with backslashes",
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p.s", "C:\\P1\\x"); },
         "user_pref(\"p.s\", \"C:\\\\P1\\\\x\");"},
        {"text with quotation marks",
         [](NavigatorPrefsLib& s) { s.SaveSettingStr("p.s", "x\", 0); //"); },
         "user_pref(\"p.s\", \"x\\\", 0); //\");"},
        {"empty text", [](NavigatorPrefsLib& s) { s.SaveSettingStr("p.s", ""); },
         "user_pref(\"p.s\", \"\");"},
        {"number", [](NavigatorPrefsLib& s) { s.SaveSettingInt("p.i", 8080); },
         "user_pref(\"p.i\", 8080);"},
        {"negative number", [](NavigatorPrefsLib& s) { s.SaveSettingInt("p.i", -32768); },
         "user_pref(\"p.i\", -32768);"},
        {"zero", [](NavigatorPrefsLib& s) { s.SaveSettingInt("p.i", 0); },
         "user_pref(\"p.i\", 0);"},
        {"true", [](NavigatorPrefsLib& s) { s.SaveSettingBoolean("p.b", true); },
         "user_pref(\"p.b\", true);"},
        {"false", [](NavigatorPrefsLib& s) { s.SaveSettingBoolean("p.b", false); },
         "user_pref(\"p.b\", false);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each written line is new, so it lands before "// last".
        Write(Lines({"// first", "// last"}));
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, true);
        c.write(store);
        store.ClosePrefsFile();
        EXPECT_EQ(Read(), Lines({"// first", c.line, "// last"}));
    }
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// Replacing the only line leaves no line to go before; the new line becomes the whole file, ended
// with CR LF since the file had no line end.
TEST_F(NavigatorPrefsLibTest, ReplacingTheOnlyLineKeepsTheNewOne) {
    Write("user_pref(\"only\", 1);");
    NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, true);
    store.SaveSettingInt("only", 2);
    store.ClosePrefsFile();
    EXPECT_EQ(Read(), "user_pref(\"only\", 2);\r\n");
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

// An empty file has no last line to place a new line before, so each writer fails with one box and
// one log line, and the close writes nothing.
TEST_F(NavigatorPrefsLibTest, EmptyFileReadsNothingAndTakesNoNewSetting) {
    const struct {
        const char* what;
        void (*write)(NavigatorPrefsLib&);
        const char* message;
        const char* log;
    } cases[] = {
        {"text", [](NavigatorPrefsLib& s) { s.SaveSettingStr("n", "v"); },
         "Error in clsNavigatorPrefs:saveSettingStr:", "clsNavigatorPrefs:SaveSettingStr - "},
        {"number", [](NavigatorPrefsLib& s) { s.SaveSettingInt("n", 1); },
         "Error in clsNavigatorPrefs:saveSettingInt:", "clsNavigatorPrefs:SaveSettingInt - "},
        {"flag", [](NavigatorPrefsLib& s) { s.SaveSettingBoolean("n", true); },
         "Error in clsNavigatorPrefs:saveSettingBln:", "clsNavigatorPrefs:SaveSettingBoolean - "},
    };
    // Box and log texts share this description and differ in their prefixes, the box naming
    // saveSettingBln where the log names SaveSettingBoolean.
    const std::string description = "Invalid procedure call or argument";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScriptedMessageBox local;
        Write("");
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, true);
        // Reading an absent name from an empty file is silent; the one box counted comes from the
        // writer.
        EXPECT_EQ(store.GetSetting("n"), "");
        c.write(store);
        EXPECT_EQ(store.GetSetting("n"), "");
        store.ClosePrefsFile();
        EXPECT_EQ(Read(), "");
        ASSERT_EQ(local.ShownBoxes().size(), 1u);
        EXPECT_EQ(local.ShownBoxes()[0].prompt, c.message + description);
        // The log builds up over the passes, so only its newest line belongs to this pass.
        EXPECT_EQ(ErrorLines().back(), c.log + description);
    }
}

TEST_F(NavigatorPrefsLibTest, DeleteRemovesOnlyTheFirstMatchingLine) {
    Write(Lines({"user_pref(\"dup\", 1);", "// between", "user_pref(\"dup\", 2);", "// end"}));
    NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, true);
    // Matched regardless of case, and only the first dup line goes; the second then answers
    // GetSetting.
    store.DeleteSetting("DUP");
    EXPECT_EQ(store.GetSetting("dup"), "2");
    // Deleting a name that is not there shows nothing and changes nothing.
    store.DeleteSetting("not.there");
    store.ClosePrefsFile();
    EXPECT_EQ(Read(), Lines({"// between", "user_pref(\"dup\", 2);", "// end"}));
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

TEST_F(NavigatorPrefsLibTest, ReplacingADuplicateChangesOnlyTheFirst) {
    // Two live lines with the same name; the write below must touch the first only.
    Write(Lines({"user_pref(\"dup\", 1);", "user_pref(\"dup\", 2);", "// end"}));
    NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, true);
    store.SaveSettingInt("dup", 9);
    store.ClosePrefsFile();
    EXPECT_EQ(Read(), Lines({"user_pref(\"dup\", 9);", "user_pref(\"dup\", 2);", "// end"}));
}

TEST_F(NavigatorPrefsLibTest, SavingCloseKeepsTheFilesLineEnd) {
    // A saving close writes every line with the file's first line end, CR LF when it has none, and
    // adds one after an unended last line. For "a\r\r\nb" the first end is a lone CR, the "\r\n"
    // after it ends an empty line, so the lines a, empty and b are written as "a\r\rb\r".
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"CR LF already", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"last line without ending", "a\r\nb", "a\r\nb\r\n"},
        {"CR alone ends a line", "a\rb\r", "a\rb\r"},
        {"blank lines stay", "a\r\n\r\n\r\nb\r\n", "a\r\n\r\n\r\nb\r\n"},
        {"LF alone ends a line", "a\nb", "a\nb\n"},
        {"the first line end counts", "a\r\r\nb", "a\r\rb\r"},
        {"one line without ending", "a", "a\r\n"},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.before);
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, true);
        // Opened for saving, closed with no edit: the file is still rewritten, so line ends change
        // as the table shows.
        store.ClosePrefsFile();
        EXPECT_EQ(Read(), c.after);

        // Opened only for reading, the file is never touched.
        Write(c.before);
        const auto stamp = fs::last_write_time(Host());
        NavigatorPrefsLib reader;
        reader.OpenPrefsFile(kPrefs, false);
        reader.ClosePrefsFile();
        EXPECT_EQ(Read(), c.before);
        // An unchanged write time shows the read-only close did not even rewrite the same bytes.
        EXPECT_EQ(fs::last_write_time(Host()), stamp);
    }
}

TEST_F(NavigatorPrefsLibTest, DestroyingAStoreOpenedForSavingRewritesItsFile) {
    // Destroying a store opened for saving writes its edits as ClosePrefsFile would.
    Write(Lines({"// a", "// b"}));
    {
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, true);
        store.SaveSettingStr("kept", "yes");
    }
    EXPECT_EQ(Read(), Lines({"// a", "user_pref(\"kept\", \"yes\");", "// b"}));
    {
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, false);
        // The store is open for reading only, so this edit never reaches the file.
        store.SaveSettingStr("dropped", "no");
    }
    EXPECT_EQ(Read(), Lines({"// a", "user_pref(\"kept\", \"yes\");", "// b"}));
}

TEST_F(NavigatorPrefsLibTest, ReopeningWithoutSavingDropsPendingEdits) {
    Write(Lines({"user_pref(\"x\", 1);", "// end"}));
    NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, true);
    store.SaveSettingInt("x", 2);
    // Opening again, even the same file, drops the pending edit without writing it; the reread
    // gives the value on disk.
    store.OpenPrefsFile(kPrefs, false);
    EXPECT_EQ(store.GetSetting("x"), "1");
    store.ClosePrefsFile();
    EXPECT_EQ(Read(), Lines({"user_pref(\"x\", 1);", "// end"}));
}

TEST_F(NavigatorPrefsLibTest, EmptyPathWarnsAndChangesNothing) {
    Write(Lines({"user_pref(\"x\", 1);", "// end"}));
    NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, true);
    // An empty path shows one fixed box, logs no error, and keeps the earlier file and mode, as
    // the save below shows.
    store.OpenPrefsFile("", false);
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Could not locate Netscape preference file."});
    // Still the earlier file, still opened for saving.
    store.SaveSettingInt("x", 5);
    store.ClosePrefsFile();
    EXPECT_EQ(Read(), Lines({"user_pref(\"x\", 5);", "// end"}));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(NavigatorPrefsLibTest, FileThatCannotBeOpenedIsReportedAndLeavesNoLines) {
    const std::string object = "Object variable or With block variable not set";
    // Missing file, missing folder and a folder in place of a file each fail the open with their
    // own description.
    const struct {
        const char* what;
        std::string path;
        const char* description;
    } cases[] = {
        {"missing file", "C:\\Netscape\\Users\\john\\missing.js", "File not found"},
        {"missing folder", "C:\\Nowhere\\prefs.js", "Path not found"},
        {"a folder", "C:\\Netscape\\Users\\john", "Path/File access error"},
    };
    Write(Lines({"// a", "// b"}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::ScriptedMessageBox local;
        NavigatorPrefsLib store;
        // After the failed open the store holds no lines, so each later call that looks a name up
        // reports that, while the close shows nothing.
        store.OpenPrefsFile(c.path, true);
        EXPECT_EQ(store.GetSetting("x"), "");
        store.SaveSettingStr("x", "1");
        store.DeleteSetting("x");
        store.ClosePrefsFile();
        std::vector<std::string> prompts;
        for (const auto& shown : local.ShownBoxes()) {
            prompts.push_back(shown.prompt);
        }
        // Expected order: the open, GetSetting's lookup, SaveSettingStr's lookup and its own
        // report, then DeleteSetting's lookup.
        EXPECT_EQ(prompts,
                  (std::vector<std::string>{
                      std::string("Error in clsNavigatorPrefs:openPrefsFile:") + c.description,
                      "Error in clsNavigatorPrefs:getIndex:" + object,
                      "Error in clsNavigatorPrefs:getIndex:" + object,
                      "Error in clsNavigatorPrefs:saveSettingStr:" + object,
                      "Error in clsNavigatorPrefs:getIndex:" + object,
                  }));
        // Five errors are logged per pass, so the fifth from the end is this pass's open.
        EXPECT_EQ(ErrorLines()[ErrorLines().size() - 5],
                  std::string("clsNavigatorPrefs:OpenPrefsFile - ") + c.description);
        EXPECT_EQ(ErrorLines().back(), "clsNavigatorPrefs:GetIndex - " + object);
    }
    // Nothing was created in place of the missing file.
    EXPECT_FALSE(fs::exists(Host("C:\\Netscape\\Users\\john\\missing.js")));
    EXPECT_EQ(Read(), Lines({"// a", "// b"}));
}

// A failed open throws away the lines of the file opened before, edits included, without writing
// them.
TEST_F(NavigatorPrefsLibTest, FailedOpenNeverWritesTheEarlierFilesLines) {
    Write(Lines({"user_pref(\"x\", 1);", "// end"}));
    const std::string other = "C:\\Netscape\\Users\\john\\other.js";
    NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, true);
    store.SaveSettingInt("x", 2);
    store.OpenPrefsFile(other, true);  // missing: reported
    // No lines are left, so even the name the earlier file holds reads empty.
    EXPECT_EQ(store.GetSetting("x"), "");
    store.ClosePrefsFile();
    EXPECT_FALSE(fs::exists(Host(other)));
    EXPECT_EQ(Read(), Lines({"user_pref(\"x\", 1);", "// end"}));
}

TEST_F(NavigatorPrefsLibTest, FailedRewriteKeepsTheStoreOpenAndTheFileIntact) {
    const std::string original = Lines({"user_pref(\"x\", 1);", "// end"});
    Write(original);
    // A read-only file lets the open for saving read it but makes the rewrite fail.
    ASSERT_TRUE(winsys::SetFileAttributesA(kPrefs, winsys::FILE_ATTRIBUTE_READONLY));
    {
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, true);
        store.SaveSettingInt("x", 2);
        // The failed close shows and logs once, leaves the file as it was, and keeps the edited
        // lines and the saving mode.
        store.ClosePrefsFile();
        EXPECT_EQ(Prompts(),
                  std::vector<std::string>{
                      "Error in clsNavigatorPrefs:closePrefsFile:Path/File access error"});
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{
                                    "clsNavigatorPrefs:ClosePrefsFile - Path/File access error"});
        EXPECT_EQ(Read(), original);
        // The lines are still there: a later close, once the file may be written, saves them.
        EXPECT_EQ(store.GetSetting("x"), "2");
        // Cleared inside the block, so the destructor's rewrite at the end of the block succeeds
        // and writes x as 2.
        ASSERT_TRUE(winsys::SetFileAttributesA(kPrefs, winsys::FILE_ATTRIBUTE_NORMAL));
    }
    EXPECT_EQ(Read(), Lines({"user_pref(\"x\", 2);", "// end"}));
}

// Another open file description of the folder, so that its flock stands against the store's
// as another program's would.
class FolderHolder {
public:
    // O_DIRECTORY opens the folder itself; on failure fd_ is negative and TryLock gives false.
    explicit FolderHolder(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderHolder() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderHolder(const FolderHolder&) = delete;
    FolderHolder& operator=(const FolderHolder&) = delete;
    // Whether the folder's lock could be had at once.
    bool TryLock() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    // Unlocking a lock not held does no harm, so callers need not check TryLock's result first.
    void Unlock() { ::flock(fd_, LOCK_UN); }

private:
    // Negative when the open failed; closed only when valid.
    int fd_;
};

TEST_F(NavigatorPrefsLibTest, DiscardingAfterAFailedRewriteWritesNothingLaterAndFreesTheFolder) {
    const std::string original = Lines({"user_pref(\"x\", 1);", "// end"});
    Write(original);
    ASSERT_TRUE(winsys::SetFileAttributesA(kPrefs, winsys::FILE_ATTRIBUTE_READONLY));
    FolderHolder other(Host().parent_path());
    {
        NavigatorPrefsLib store;
        store.OpenPrefsFile(kPrefs, true);
        store.SaveSettingInt("x", 2);
        store.ClosePrefsFile();
        // The failed rewrite counts once and leaves the store open for saving, so the folder stays
        // locked.
        ASSERT_EQ(store.Failures(), 1);
        EXPECT_FALSE(other.TryLock()) << "still open for saving";
        // Discarding drops the lines and releases the folder without writing.
        store.DiscardPrefsFile();
        EXPECT_TRUE(other.TryLock());
        other.Unlock();
        // What another program writes meanwhile stays, also when the store goes away.
        ASSERT_TRUE(winsys::SetFileAttributesA(kPrefs, winsys::FILE_ATTRIBUTE_NORMAL));
        // After the discard, the destruction at the end of the block must not overwrite this text.
        Write(Lines({"user_pref(\"x\", 3);", "// end"}));
    }
    EXPECT_EQ(Read(), Lines({"user_pref(\"x\", 3);", "// end"}));
    // The only box is the one from the failed close; the discard and the destruction show nothing.
    EXPECT_EQ(Prompts(), std::vector<std::string>{
                             "Error in clsNavigatorPrefs:closePrefsFile:Path/File access error"});
}

// A folder that another program keeps locked fails an open for saving once the wait runs
// out, as a file that cannot be read does; reading does not wait for it.
TEST_F(NavigatorPrefsLibTest, AFolderLockedByAnotherProgramFailsAnOpenForSaving) {
    const std::string original = Lines({"user_pref(\"x\", 1);", "// end"});
    Write(original);
    FolderHolder other(Host().parent_path());
    // Held by the other description for the first two opens; the store is built with 50, the
    // argument that bounds its wait for the lock.
    ASSERT_TRUE(other.TryLock());
    const std::string denied =
        "Permission denied: the folder C:\\Netscape\\Users\\john stayed locked by another "
        "program";
    {
        NavigatorPrefsLib store(50);
        // An open for reading takes no lock, so it succeeds and reads x while the folder is held.
        store.OpenPrefsFile(kPrefs, false);
        EXPECT_EQ(store.Failures(), 0);
        EXPECT_EQ(store.GetSetting("x"), "1");
        store.ClosePrefsFile();

        store.OpenPrefsFile(kPrefs, true);
        // The open for saving fails and leaves no lines, so the read gives empty and the write and
        // close below change nothing.
        EXPECT_EQ(store.Failures(), 1);
        EXPECT_EQ(store.GetSetting("x"), "");
        store.SaveSettingInt("x", 2);
        store.ClosePrefsFile();
        EXPECT_EQ(Read(), original);

        // Once the other program lets go, the store has it.
        other.Unlock();
        store.OpenPrefsFile(kPrefs, true);
        // Failures goes back to 0 on this open, and the store now holds the lock, as the failed
        // TryLock shows.
        EXPECT_EQ(store.Failures(), 0);
        EXPECT_FALSE(other.TryLock());
        store.SaveSettingInt("x", 2);
        store.ClosePrefsFile();
        EXPECT_EQ(store.Failures(), 0);
        // A successful close releases the folder.
        EXPECT_TRUE(other.TryLock());
    }
    EXPECT_EQ(Read(), Lines({"user_pref(\"x\", 2);", "// end"}));
    // Later calls after the failed open add their own boxes and errors, so only the first of each
    // is checked.
    const std::vector<std::string> prompts = Prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts[0], "Error in clsNavigatorPrefs:openPrefsFile:" + denied);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "clsNavigatorPrefs:OpenPrefsFile - " + denied);
}

TEST_F(NavigatorPrefsLibTest, ClosingAClosedStoreDoesNothing) {
    NavigatorPrefsLib store;
    // A store never opened has nothing to close and shows nothing.
    store.ClosePrefsFile();
    Write(Lines({"// a"}));
    store.OpenPrefsFile(kPrefs, true);
    store.ClosePrefsFile();
    fs::remove(Host());
    // The first close forgot the path, so this one writes nothing and the removed file stays gone.
    store.ClosePrefsFile();  // the path was forgotten: nothing is written again
    EXPECT_FALSE(fs::exists(Host()));
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

TEST_F(NavigatorPrefsLibTest, LinesBeyond16BitPositionsAreFound) {
    std::vector<std::string> lines(32766, "// filler");
    lines.push_back("user_pref(\"reachable\", 1);");
    lines.push_back("user_pref(\"beyond\", 1);");
    lines.push_back("// end");
    Write(Lines(lines));
    NavigatorPrefsLib store;
    store.OpenPrefsFile(kPrefs, true);
    EXPECT_EQ(store.GetSetting("reachable"), "1");
    EXPECT_EQ(store.GetSetting("beyond"), "1");

    // Replaced in its place, not added as a second line.
    store.SaveSettingInt("beyond", 2);
    store.ClosePrefsFile();
    // The file holds 32769 lines, so size minus 2 is beyond's place, just above "// end".
    lines[lines.size() - 2] = "user_pref(\"beyond\", 2);";
    EXPECT_EQ(Read(), Lines(lines));
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

}  // namespace
