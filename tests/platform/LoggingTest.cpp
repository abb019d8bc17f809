/*
 * Checks the log writer on a test machine whose clock is pinned. The fixture swaps in a clock that
 * returns now_, and each expected line is built from the thread id in eight hex digits, that fixed
 * time, the level name and the text. The tests log through LogMessage, LogError and WriteLogHeader
 * and read DEBUG.LOG back from the machine's program folder, either as split lines or as raw bytes
 * so the CR LF endings show. Several tests fork, or run the call in a child with a time limit, to
 * cover lines from other threads and processes, lines written during exit, and log paths that are
 * folders, FIFOs or locked.
 */
#include "platform/modLogging.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <thread>

#include "platform/RaisedError.h"
#include "platform/clsEasyRegistry.h"
#include "tests/common/SpecialFiles.h"
#include "tests/common/TestMachine.h"
#include "tests/platform/CoreTestHelpers.h"
#include "winsys/Application.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::modLogging;

// The value the fixture's clock starts at. Each expected prefix reads it back with a two-digit
// year, and the header shows it with a four-digit year.
constexpr winsys::LocalTime kTime{2006, 12, 13, 21, 52, 7};
// Divider the header writes around its blocks; the expected header holds four of them.
constexpr const char* kRule = "---------------------";

// Formats an id as eight upper-case hex digits with leading zeros, as the log's thread field shows
// it: 255 gives 000000FF.
std::string Hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// The id the program's own thread query reports, in the log's hex form; the single-thread tests
// build their expected prefix from it.
std::string ThreadHex() {
    return Hex(static_cast<unsigned>(winsys::AppThreadID()));
}

// The id the system gives the calling thread.
std::string SystemThreadHex() {
    return Hex(static_cast<unsigned>(::syscall(SYS_gettid)));
}

// Fixture giving each test a fresh xp test machine and a clock it controls through now_. The clock
// lambda captures this, so assigning now_ changes the time of the next logged line.
class LoggingTest : public testing::Test {
protected:
    LoggingTest() {
        winsys::SetClockForTesting([this] { return now_; });
    }
    // An empty function puts the real clock back, so no later test reads a clock that captured
    // this destroyed fixture.
    ~LoggingTest() override { winsys::SetClockForTesting({}); }

    // Reads the whole file as bytes, so the CR LF endings and anything after the last line can be
    // checked.
    std::string RawLog() const { return testing_support::ReadFile(m.ProgramDir() / "DEBUG.LOG"); }

    testing_support::TestMachine m{"xp"};
    winsys::LocalTime now_ = kTime;
};

// Each level maps to its name in the line. Levels without a name, here 7 and -1, leave the name
// field empty but keep both separators around it.
TEST_F(LoggingTest, LineCarriesThreadTimeLevelNameAndText) {
    const struct {
        std::int32_t level;
        const char* name;
    } cases[] = {
        {LOG_INFORMATION, "Information"},
        {LOG_WARNING, "Warning"},
        {LOG_ERROR, "ERROR"},
        {LOG_DEBUG, "Debug"},
        {7, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        LogMessage("text at " + std::to_string(c.level), c.level);
    }
    auto lines = m.LogLines();
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].level);
        EXPECT_EQ(lines[i], "[0x" + ThreadHex() + "][12/13/06 21:52:07] - " + cases[i].name +
                                " - text at " + std::to_string(cases[i].level));
    }
    // Level 7: two blanks between the hyphens.
    EXPECT_NE(lines[4].find("] -  - text at 7"), std::string::npos);
    // Checks the shape of the thread field on its own terms, not through ThreadHex: exactly eight
    // upper-case hex digits after 0x.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(\[0x[0-9A-F]{8}\]\[.*)")));
}

TEST_F(LoggingTest, EveryLineEndsWithCrLfAndAppendsInOrder) {
    LogMessage("first", LOG_DEBUG);
    LogMessage("second", LOG_DEBUG);
    // Raw bytes show that each line ends in CR LF and that the second call appends after the first
    // rather than replacing it.
    std::string raw = RawLog();
    std::string prefix = "[0x" + ThreadHex() + "][12/13/06 21:52:07] - Debug - ";
    EXPECT_EQ(raw, prefix + "first\r\n" + prefix + "second\r\n");
}

// Each line names the thread that wrote it: another thread of the program, and the thread
// of a child forked after the parent had logged, each under its own id.
TEST_F(LoggingTest, EachLineNamesTheThreadThatWroteIt) {
    LogMessage("parent", LOG_DEBUG);
    std::string other;
    // Runs one logging call on a separate thread and records that thread's system id, so its line
    // can be expected under that id.
    std::thread([&other] {
        other = SystemThreadHex();
        LogMessage("other thread", LOG_DEBUG);
    }).join();
    // A forked child has one thread, and that thread's system id equals the child's process id;
    // this is why its line is expected under Hex(child).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child without running atexit handlers or static destructors, so the child's
    // copy of the test framework writes nothing and only its log line reaches the shared file.
    if (child == 0) {
        LogMessage("child", LOG_DEBUG);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The parent's later line must still carry the parent's own id.
    LogMessage("parent again", LOG_DEBUG);

    const std::string at = "][12/13/06 21:52:07] - Debug - ";
    const std::vector<std::string> expected = {
        "[0x" + SystemThreadHex() + at + "parent",
        "[0x" + other + at + "other thread",
        "[0x" + Hex(static_cast<unsigned>(child)) + at + "child",
        "[0x" + SystemThreadHex() + at + "parent again",
    };
    EXPECT_EQ(m.LogLines(), expected);
}

// Objects that live to the program's end log from their destructors, which run after the
// thread's own objects are gone: their lines arrive like any other.
TEST_F(LoggingTest, ALineLoggedAtTheProgramsEndArrives) {
    // Flushes every C stream before the fork, so text buffered in the parent is not written a
    // second time when the child exits.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LogMessage("running", LOG_DEBUG);
        // The handler runs inside std::exit, while the process is already tearing down; its line
        // must still reach the file under the child's id.
        std::atexit([] { LogMessage("at the end", LOG_DEBUG); });
        // std::exit is used here, not _exit, so that the atexit handler runs.
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    const std::string at =
        "[0x" + Hex(static_cast<unsigned>(child)) + "][12/13/06 21:52:07] - Debug - ";
    EXPECT_EQ(m.LogLines(), (std::vector<std::string>{at + "running", at + "at the end"}));
}

// Both programs append to one file: a line, however long, must arrive whole, never with
// a piece of the other program's line inside it.
TEST_F(LoggingTest, LongLinesOfTwoProgramsArriveWhole) {
    // Each process writes 200 lines of 40000 characters at the same time. Long writes racing on
    // one file are what would expose a line that was cut or interleaved.
    constexpr int kLines = 200;
    constexpr std::size_t kLength = 40000;  // far more than a stream buffer holds
    const std::string ours(kLength, 'a');
    const std::string theirs(kLength, 'b');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int i = 0; i < kLines; ++i) {
            LogMessage(theirs, LOG_DEBUG);
        }
        ::_exit(0);
    }
    for (int i = 0; i < kLines; ++i) {
        LogMessage(ours, LOG_DEBUG);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));

    // Exactly 400 lines are expected: a split or merged line would change the count, or would fail
    // the body check below.
    auto lines = m.LogLines();
    ASSERT_EQ(lines.size(), 2u * kLines);
    int fromUs = 0;
    int fromThem = 0;
    for (const std::string& line : lines) {
        // The child's thread id may differ; the text after the level must be one whole line.
        std::size_t text = line.find("] - Debug - ");
        ASSERT_NE(text, std::string::npos);
        // 12 is the length of "] - Debug - ", so the body is everything after the level field.
        std::string body = line.substr(text + 12);
        if (body == ours) {
            ++fromUs;
        } else if (body == theirs) {
            ++fromThem;
        } else {
            // Stops at the first bad line so that a badly mixed log does not flood the output.
            ADD_FAILURE() << "a line arrived mixed or cut, " << body.size() << " characters";
            break;
        }
    }
    EXPECT_EQ(fromUs, kLines);
    EXPECT_EQ(fromThem, kLines);
}

// Fields are zero-padded to two digits and the year is cut to two, with separators taken from the
// Locale identity values. In the second case month 1, hour 0 and second 9 come out as 01, 00 and
// 09, and year 2009 as 09.
TEST_F(LoggingTest, TimeFieldsAreTwoDigitsWithTheUsersSeparators) {
    const struct {
        winsys::LocalTime time;
        const char* date;
        const char* timeSep;
        const char* expected;
    } cases[] = {
        {{2006, 12, 13, 21, 52, 7}, "/", ":", "12/13/06 21:52:07"},
        {{2009, 1, 2, 0, 5, 9}, "/", ":", "01/02/09 00:05:09"},
        {{1999, 7, 4, 23, 59, 59}, ".", ".", "07.04.99 23.59.59"},
        {{2000, 3, 1, 8, 0, 0}, "-", ":", "03-01-00 08:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        m->SetIdentityValue("Locale", "DateSeparator", c.date);
        m->SetIdentityValue("Locale", "TimeSeparator", c.timeSep);
        now_ = c.time;
        // Removing the log before each case leaves exactly one line to compare.
        fs::remove(m.ProgramDir() / "DEBUG.LOG");
        LogMessage("x", LOG_INFORMATION);
        auto lines = m.LogLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], "[0x" + ThreadHex() + "][" + c.expected + "] - Information - x");
    }
}

// LogError writes at ERROR level as the description, the number in parentheses, " : ", then the
// source. The second call shows blanks trimmed from both description and source, and the third
// shows that a RaisedError supplies its own description and number.
TEST_F(LoggingTest, LogErrorDescribesTheErrorAndTrims) {
    LogError("clsEasyRegistry:Cd", platform::kRegErrApiCall, "Key/Value does not exist.");
    LogError("src  ", 5, "  Oops");
    LogError("modAPI:IsNTPlatform", platform::RaisedError(9, "Subscript out of range", "anywhere"));
    auto lines = m.LogLines();
    ASSERT_EQ(lines.size(), 3u);
    std::string prefix = "[0x" + ThreadHex() + "][12/13/06 21:52:07] - ERROR - ";
    EXPECT_EQ(lines[0], prefix + "Key/Value does not exist. (-2147221248) : clsEasyRegistry:Cd");
    EXPECT_EQ(lines[1], prefix + "Oops (5) : src");
    EXPECT_EQ(lines[2], prefix + "Subscript out of range (9) : modAPI:IsNTPlatform");
}

TEST_F(LoggingTest, HeaderBlockReplacesTheOldFile) {
    // An old log longer than the header: nothing of it may follow the header.
    for (int i = 0; i < 20; ++i)
        LogMessage("from before", LOG_INFORMATION);
    WriteLogHeader();
    std::string version = std::to_string(winsys::AppMajor()) + "." +
                          std::to_string(winsys::AppMinor()) + "." +
                          std::to_string(winsys::AppRevision());
    // Ten lines, each block between rules: the title; the time with a four-digit year; the program
    // version built from AppMajor, AppMinor and AppRevision; then the OS, IE and NN values of the
    // xp template.
    const std::vector<std::string> expected = {
        kRule,       "Wendaro Log File",
        kRule,       " 12/13/2006 21:52:07",
        kRule,       "Wdo:\t" + version,
        " OS:\tXP",  " IE:\t6.00.2800.1106",
        " NN:\t7.1", kRule,
    };
    EXPECT_EQ(m.LogLines(), expected);
    std::string raw = RawLog();
    // The last two bytes are CR LF, so the final header line is terminated too.
    EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
    // Every line ends with CR LF: as many CRs as LFs.
    EXPECT_EQ(std::count(raw.begin(), raw.end(), '\r'), std::count(raw.begin(), raw.end(), '\n'));
}

// The log stays open between lines; one that was removed, renamed or replaced while the
// program runs takes the next line in the file that stands at its path.
TEST_F(LoggingTest, ALogRemovedOrReplacedWhileTheProgramRunsTakesTheNextLineAnew) {
    // Each step checks the raw file, which shows both which file received the line and that no
    // older line came along with it.
    const fs::path log = m.ProgramDir() / "DEBUG.LOG";
    const fs::path old = m.ProgramDir() / "DEBUG.OLD";
    const std::string prefix = "[0x" + ThreadHex() + "][12/13/06 21:52:07] - Debug - ";

    LogMessage("before removal", LOG_DEBUG);
    // After removal, the next line creates a new file holding only that line.
    fs::remove(log);
    LogMessage("after removal", LOG_DEBUG);
    EXPECT_EQ(RawLog(), prefix + "after removal\r\n");

    // After renaming, the old file keeps only its earlier line and a new file at the path takes
    // the next one, so the line must not follow the renamed file.
    fs::rename(log, old);
    LogMessage("after renaming", LOG_DEBUG);
    EXPECT_EQ(RawLog(), prefix + "after renaming\r\n");
    EXPECT_EQ(testing_support::ReadFile(old), prefix + "after removal\r\n");

    // Another program's header rewrites the same file: the next line follows it.
    WriteLogHeader();
    LogMessage("after the header", LOG_DEBUG);
    const auto lines = m.LogLines();
    // Ten header lines plus the new one: the line follows the header in the rewritten file.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[10], prefix + "after the header");

    fs::remove(log);
    // Opening a FIFO for writing blocks until a reader appears. The call therefore runs in a child
    // that must finish within ten seconds, and (did not end) marks a timeout.
    ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
    const std::optional<std::string> result =
        testing_support::ResultInChildWithin(std::chrono::seconds(10), [] {
            LogMessage("into a FIFO", LOG_DEBUG);
            return std::string("logged");
        });
    EXPECT_EQ(result.value_or("(did not end)"), "logged");
    // The FIFO must still stand at the path, neither removed nor replaced by a regular file.
    EXPECT_EQ(fs::symlink_status(log).type(), fs::file_type::fifo);
}

TEST_F(LoggingTest, SecondStartLeavesOnlyItsOwnLines) {
    WriteLogHeader();
    LogMessage("run one", LOG_INFORMATION);
    WriteLogHeader();
    LogMessage("run two", LOG_INFORMATION);
    auto lines = m.LogLines();
    // Each header restarts the file, so after two runs only the second header and its one line
    // remain: eleven lines, with the title at index 1 and the line at index 10.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], "Wendaro Log File");
    EXPECT_NE(lines[10].find("run two"), std::string::npos);
}

TEST(LogHeader, EmptyEntriesOnAMachineWithoutBrowsersOrSupport) {
    const struct {
        const char* templateName;
        const char* os;
        const char* ie;
        const char* nn;
    } cases[] = {
        {"95", " OS:\t9x", " IE:\t", " NN:\t"},
        {"unsupported", " OS:\t", " IE:\t7.00.6000.16386", " NN:\t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateName);
        // A local TestMachine per case, so each header reads its own template.
        testing_support::TestMachine m(c.templateName);
        WriteLogHeader();
        auto lines = m.LogLines();
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_EQ(lines[6], c.os);
        EXPECT_EQ(lines[7], c.ie);
        EXPECT_EQ(lines[8], c.nn);
    }
}

// The program folder cannot take DEBUG.LOG: the header step reports it, the lines are
// silently lost.
struct UnwritableCase {
    const char* name;
    std::function<fs::path(const fs::path& program)> prepare;  // gives the program folder
};

// googletest calls this to print the parameter, so failures name the case instead of dumping its
// bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

// Each case returns the folder to use as the program folder: one where DEBUG.LOG is already a
// directory, one that does not exist, and one the owner may read and enter but not write.
const UnwritableCase kUnwritableCases[] = {
    {"LogIsAFolder",
     [](const fs::path& program) {
         fs::create_directory(program / "DEBUG.LOG");
         return program;
     }},
    {"FolderMissing", [](const fs::path& program) { return program / "missing"; }},
    {"FolderWriteProtected",
     [](const fs::path& program) {
         fs::path locked = program / "locked";
         fs::create_directory(locked);
         fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
         return locked;
     }},
};

// Runs the test below once per case, each time with the fixture's fresh machine and clock.
class UnwritableProgramFolderTest : public LoggingTest,
                                    public testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableProgramFolderTest, TheHeaderReportsItAndLinesAreLost) {
    const fs::path program = m.ProgramDir();
    const fs::path folder = GetParam().prepare(program);
    // If the folder is still writable and DEBUG.LOG is not a directory, permissions are not
    // enforced for this user. Access is restored before skipping so the temporary tree can be
    // removed.
    if (::access(folder.c_str(), W_OK) == 0 && !fs::is_directory(folder / "DEBUG.LOG")) {
        fs::permissions(folder, fs::perms::owner_all);
        GTEST_SKIP() << "permissions do not stop this user (root) from writing";
    }
    // Points the program folder at the prepared one, so the log path becomes folder/DEBUG.LOG.
    winsys::SetAppPath(folder.string());
    // The header must raise an error that carries a description, while both line writers below
    // must return without throwing.
    auto error = core_test::Raised([] { WriteLogHeader(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->Description().empty());
    EXPECT_NO_THROW(LogMessage("lost", LOG_INFORMATION));
    EXPECT_NO_THROW(LogError("src", 1, "lost too"));
    EXPECT_FALSE(fs::is_regular_file(folder / "DEBUG.LOG"));
    // Restores the program folder and, for the locked folder, write access, so cleanup can remove
    // it. The missing folder needs neither, and LogIsAFolder returns the program folder itself.
    winsys::SetAppPath(program.string());
    if (fs::exists(folder) && folder != program) {
        fs::permissions(folder, fs::perms::owner_all);
    }
}

// Something that is no file in DEBUG.LOG's place: the header step reports it and the lines
// are lost, without waiting on a FIFO or writing into a device.
TEST_F(LoggingTest, ALogThatIsNoFileIsReportedAndNothingWaits) {
    const fs::path log = m.ProgramDir() / "DEBUG.LOG";
    // Each strange kind is made at the log path in turn and removed at the end of its iteration,
    // so the next kind starts from an empty place.
    for (const testing_support::StrangeFile& strange : testing_support::StrangeFiles()) {
        SCOPED_TRACE(strange.name);
        strange.make(log);
        // The kind is recorded before logging so the test can show the logger left the object as
        // it found it.
        const fs::file_type kind = fs::symlink_status(log).type();
        // Runs in a child with a ten-second limit, so a call that blocks on a FIFO or a device
        // shows as (did not end) instead of hanging the suite.
        const std::optional<std::string> result =
            testing_support::ResultInChildWithin(std::chrono::seconds(10), [] {
                std::string outcome = "header written";
                try {
                    WriteLogHeader();
                } catch (const platform::RaisedError&) {
                    outcome = "header refused";
                }
                LogMessage("lost", LOG_INFORMATION);
                LogError("src", 1, "lost too");
                return outcome + ", lines logged";
            });
        EXPECT_EQ(result.value_or("(did not end)"), "header refused, lines logged");
        EXPECT_EQ(fs::symlink_status(log).type(), kind);
        fs::remove_all(log);
    }
}

// Names each instance after its case, for example
// .../TheHeaderReportsItAndLinesAreLost/FolderMissing.
INSTANTIATE_TEST_SUITE_P(Cases, UnwritableProgramFolderTest, testing::ValuesIn(kUnwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
