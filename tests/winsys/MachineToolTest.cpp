/*
 * Runs the wdo-machine tool as its own process through std::system, with standard output and error
 * sent to files in a per-test scratch folder and standard input from /dev/null. The checks cover
 * bad arguments (status 2, usage, no folder made), create and show on each template, and damaged
 * or missing machines (status 1 with the folder named). They also cover reg export and import in
 * REGEDIT4 form, with line-numbered errors and nothing imported from a bad file; inputs that are
 * not regular files or are too large, which are refused without the tool waiting; and journal
 * printing. Results are read back either by running the tool again or by opening the folder with
 * Machine::Open in the test process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/SpecialFiles.h"
#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"
#include "winsys/Machine.h"
#include "winsys/Registry.h"

using namespace winsys;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    // Stays -1 when the shell could not be started or the tool was ended by a signal.
    int status = -1;  // exit status; -1 when the tool did not exit normally
    std::string out;
    std::string err;
};

// Wraps arg in shell single quotes. Each ' becomes '\'' (close, escaped quote, reopen), e.g. it's
// gives 'it'\''s', so paths with spaces or quotes reach the tool as one argument.
std::string Quote(const std::string& arg) {
    std::string quoted = "'";
    for (char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs wdo-machine with `args`, collecting its output in files of a temporary folder.
class ToolTest : public ::testing::Test {
protected:
    // Each run overwrites out.txt and err.txt, because > truncates them, so a ToolRun holds only
    // that run's output.
    ToolRun Tool(const std::vector<std::string>& args) {
        std::string command = Quote(WDO_MACHINE_EXE);
        for (const std::string& arg : args) {
            command += " " + Quote(arg);
        }
        fs::path out = scratch_.Path() / "out.txt";
        fs::path err = scratch_.Path() / "err.txt";
        // Reading /dev/null gives end of input at once, so a tool that reads standard input cannot
        // wait on the terminal.
        command += " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
        // std::system returns -1 if no shell ran, and otherwise a wait status, decoded here with
        // WIFEXITED and WEXITSTATUS.
        int raw = std::system(command.c_str());
        ToolRun run;
        if (raw != -1 && WIFEXITED(raw)) {
            run.status = WEXITSTATUS(raw);
        }
        // The output files are read even after a failure, so callers can check messages for any
        // status.
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // A folder for a machine that does not exist yet.
    std::string NewDir(const std::string& name = "machine") {
        // Only builds a path and creates nothing. The same name always gives the same path, so
        // later calls can check what became of it.
        return (scratch_.Path() / name).string();
    }

    // Creates a machine through the tool, in a folder named after the template, e.g. scratch/xp.
    std::string Made(const std::string& os) {
        std::string dir = NewDir(os);
        ToolRun run = Tool({"create", dir, "--os", os});
        EXPECT_EQ(run.status, 0) << run.err;
        return dir;
    }

    TempDir scratch_;
};

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---- arguments -------------------------------------------------------------------------------

class ToolBadArguments : public ToolTest,
                         public ::testing::WithParamInterface<std::vector<std::string>> {};

// Parameters are fixed when the suite is instantiated, before any per-test scratch folder exists,
// so the DIR placeholder is filled in here.
TEST_P(ToolBadArguments, GiveUsageOnStderrAndStatusTwoAndTouchNothing) {
    std::vector<std::string> args = GetParam();
    for (std::string& arg : args) {
        if (arg == "DIR") {
            arg = NewDir();
        }
    }
    ToolRun run = Tool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Has(run.err, "usage: wdo-machine")) << run.err;
    EXPECT_EQ(run.out, "");
    // NewDir() is the same path DIR was replaced with, so this confirms no command made the
    // folder.
    EXPECT_FALSE(fs::exists(NewDir()));
}

// Covers no command, an unknown command, missing operands, --os without a value or with a name
// that is not a template, an unknown option, and extra operands.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolBadArguments,
    ::testing::Values(
        std::vector<std::string>{}, std::vector<std::string>{"frobnicate"},
        std::vector<std::string>{"create"}, std::vector<std::string>{"create", "DIR", "--os"},
        std::vector<std::string>{"create", "DIR", "--os", "os2"},
        std::vector<std::string>{"create", "DIR", "--os", "common"},
        std::vector<std::string>{"create", "DIR", "--flavour", "xp"},
        std::vector<std::string>{"create", "DIR", "extra"}, std::vector<std::string>{"show"},
        std::vector<std::string>{"show", "DIR", "extra"}, std::vector<std::string>{"reg"},
        std::vector<std::string>{"reg", "list", "DIR"}, std::vector<std::string>{"reg", "export"},
        std::vector<std::string>{"reg", "export", "DIR", "KEY", "more"},
        std::vector<std::string>{"reg", "import", "DIR"}, std::vector<std::string>{"journal"},
        std::vector<std::string>{"journal", "DIR", "extra"}));

// ---- create and show -------------------------------------------------------------------------

struct ShowCase {
    const char* os;
    std::vector<std::string> lines;  // parts the summary must hold
};

class ToolShow : public ToolTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ToolShow, SummarisesIdentityFoldersAndBrowsers) {
    std::string dir = Made(GetParam().os);
    ToolRun run = Tool({"show", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    // The trailing newline makes this an exact value match, so "xp" cannot match the start of
    // "xphome".
    EXPECT_TRUE(Has(run.out, "Template:        " + std::string(GetParam().os) + "\n")) << run.out;
    for (const std::string& part : GetParam().lines) {
        EXPECT_TRUE(Has(run.out, part)) << "missing \"" << part << "\" in\n" << run.out;
    }
    // A newly made machine's journal holds no lines.
    EXPECT_TRUE(Has(run.out, "Journal:         0 lines")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Templates, ToolShow,
    ::testing::Values(
        ShowCase{"95",
                 {"Windows 95 (95/98/ME family)", "platform 1, 4.0.950", "extended record refused",
                  "Computer name:   PC95", "System folder:   C:\\WINDOWS\\SYSTEM",
                  "User:            jsmith (HKEY_USERS\\.DEFAULT)", "Browsers:        none"}},
        ShowCase{"98",
                 {"Windows 98 (95/98/ME family)", "\" A \"", "Internet Explorer 4.72.3110.8",
                  "Netscape 4.79", "Opera 6.05  C:\\Program Files\\Opera\\Opera.exe"}},
        ShowCase{"2000",
                 {"Windows 2000 (NT family)", "Windows folder:  C:\\WINNT",
                  "Netscape 7.1  C:\\Program Files\\Netscape\\Netscape\\Netscp.exe",
                  "extended record accepted"}},
        ShowCase{"xphome",
                 {"Windows XP Home Edition (NT family)", "suite 0x0300", "Standard user:   no"}},
        ShowCase{"2003", {"Windows Server 2003", "product type 3", "suite 0x0110"}},
        ShowCase{"unsupported", {"unsupported Windows 6.0", "platform 2, 6.0.6000"}}),
    [](const ::testing::TestParamInfo<ShowCase>& info) {
        // Names each case after its template, e.g. T95, T2000.
        return std::string("T") + info.param.os;
    });

TEST_F(ToolTest, ShowOnANewFolderMakesTheDefaultXpMachineFirst) {
    std::string dir = NewDir();
    ToolRun run = Tool({"show", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "Windows XP Professional (NT family)")) << run.out;
    EXPECT_TRUE(Has(run.out, "Internet Explorer 6.00.2800.1106")) << run.out;
    // show left a real machine made from the xp template in the folder.
    auto machine = Machine::Open(dir);
    EXPECT_EQ(machine->Identity().templateName, "xp");

    ToolRun again = Tool({"show", dir});
    EXPECT_EQ(again.status, 0);
    // On the second show the machine already exists and is opened, so no "Made a" notice appears.
    EXPECT_FALSE(Has(again.out, "Made a")) << "an existing machine is opened, not made";
}

TEST_F(ToolTest, CreateDefaultsToXpAndRefusesAFolderInUse) {
    std::string dir = NewDir();
    ToolRun run = Tool({"create", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Machine::Open(dir)->Identity().templateName, "xp");

    ToolRun second = Tool({"create", dir, "--os", "98"});
    // Status 1 for a folder in use, and the message names it. The machine stays the xp one.
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(Has(second.err, dir)) << second.err;
    EXPECT_EQ(Machine::Open(dir)->Identity().templateName, "xp");
}

// ---- damaged or missing machines ---------------------------------------------------------------

struct Damage {
    const char* label;
    // Damages a freshly made machine in place.
    void (*harm)(const fs::path& dir);
};

class ToolDamagedMachine : public ToolTest, public ::testing::WithParamInterface<Damage> {};

// All four commands must fail with status 1 on a damaged machine, name the folder on standard
// error and print nothing on standard output.
TEST_P(ToolDamagedMachine, EveryCommandFailsWithStatusOneNamingTheFolder) {
    std::string dir = Made("xp");
    GetParam().harm(dir);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"show", dir},
                                                 {"reg", "export", dir},
                                                 {"reg", "import", dir, dir + "/nothing.reg"},
                                                 {"journal", dir}}) {
        ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 1) << args[0] << ": " << run.err;
        EXPECT_TRUE(Has(run.err, dir)) << args[0] << ": " << run.err;
        EXPECT_EQ(run.out, "") << args[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Harms, ToolDamagedMachine,
    ::testing::Values(
        Damage{"GarbageRegistry",
               [](const fs::path& dir) {
                   // The WAL and shared-memory files are removed first, so no earlier log remains
                   // beside the garbage database.
                   fs::remove(dir / "registry.db-wal");
                   fs::remove(dir / "registry.db-shm");
                   WriteFile(dir / "registry.db", std::string(4096, 'x'));
               }},
        Damage{"NoMachineIni", [](const fs::path& dir) { fs::remove(dir / "machine.ini"); }},
        Damage{"NoRegistry",
               [](const fs::path& dir) {
                   // No database file at all, along with its WAL and shared-memory files.
                   fs::remove(dir / "registry.db");
                   fs::remove(dir / "registry.db-wal");
                   fs::remove(dir / "registry.db-shm");
               }},
        Damage{"BadVersionNumber",
               [](const fs::path& dir) {
                   WriteFile(dir / "machine.ini", "[Version]\nPlatformId=two\n");
               }},
        Damage{"EmptyRegistry",
               [](const fs::path& dir) {
                   fs::remove(dir / "registry.db-wal");
                   fs::remove(dir / "registry.db-shm");
                   WriteFile(dir / "registry.db", "");
               }},
        Damage{"EmptyMachineIni", [](const fs::path& dir) { WriteFile(dir / "machine.ini", ""); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return info.param.label; });

// A folder that exists but holds no machine.
TEST_F(ToolTest, ExportOfAFolderThatIsNoMachineFails) {
    fs::create_directories(NewDir());
    ToolRun run = Tool({"reg", "export", NewDir()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, NewDir())) << run.err;
    // export must not create a default machine in a folder that is not one, as show does for a new
    // folder.
    EXPECT_FALSE(fs::exists(fs::path(NewDir()) / "machine.ini")) << "export must not make one";
}

// ---- reg export / import ---------------------------------------------------------------------

TEST_F(ToolTest, RegExportWritesRegedit4ForAKeyWithLongOrShortRootNames) {
    std::string dir = Made("xp");
    ToolRun run =
        Tool({"reg", "export", dir,
              "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths"});
    ASSERT_EQ(run.status, 0) << run.err;
    // rfind with position 0 only matches at the start, so the output must begin with the REGEDIT4
    // header.
    EXPECT_EQ(run.out.rfind("REGEDIT4\r\n\r\n", 0), 0u);
    EXPECT_TRUE(Has(run.out,
                    "\\App Paths\\IEXPLORE.EXE]\r\n"
                    "@=\"C:\\\\Program Files\\\\Internet Explorer\\\\IEXPLORE.EXE\"\r\n"))
        << run.out;

    // A short, lower-case root and path still find the key, and the output spells it as stored. A
    // key with no values gives its header line and one blank line.
    ToolRun shortName = Tool({"reg", "export", dir, "hklm\\software\\wendaro"});
    ASSERT_EQ(shortName.status, 0) << shortName.err;
    EXPECT_EQ(shortName.out, "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro]\r\n\r\n");

    // Without a key, every root is exported; HKEY_USERS is one of them.
    ToolRun whole = Tool({"reg", "export", dir});
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_TRUE(Has(whole.out, "\r\n[HKEY_USERS]\r\n"));

    // A missing key gives status 1, an error naming it and no partial output.
    ToolRun missing = Tool({"reg", "export", dir, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Nothing"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Has(missing.err, "SOFTWARE\\Nothing")) << missing.err;
    EXPECT_EQ(missing.out, "");
}

TEST_F(ToolTest, RegImportReportsBadLinesWithFileAndLineAndImportsNothing) {
    std::string dir = Made("xp");
    fs::path file = scratch_.Path() / "in.reg";
    WriteFile(file,
              "REGEDIT4\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro\\Options]\r\n"
              "\"AutoReset\"=\"1\"\r\n"
              "\"Broken\"=dword:nothex\r\n"
              "\"Count\"=dword:00000003\r\n");
    ToolRun run = Tool({"reg", "import", dir, file.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.err, file.string() + ": line 5: ")) << run.err;
    // Count comes on the line after the bad one, and it is absent from the machine.
    ToolRun untouched =
        Tool({"reg", "export", dir, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro\\Options"});
    EXPECT_EQ(untouched.out.find("Count"), std::string::npos) << untouched.out;

    // Mended, the file is imported whole.
    WriteFile(file,
              "REGEDIT4\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro\\Options]\r\n"
              "\"AutoReset\"=\"1\"\r\n"
              "\"Count\"=dword:00000003\r\n");
    // The same file without the bad line imports with status 0.
    ASSERT_EQ(Tool({"reg", "import", dir, file.string()}).status, 0);

    ToolRun exported =
        Tool({"reg", "export", dir, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro\\Options"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    // Values follow the key line in file order, and a blank line ends the key.
    EXPECT_EQ(exported.out,
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro\\Options]\r\n"
              "\"AutoReset\"=\"1\"\r\n\"Count\"=dword:00000003\r\n\r\n");

    // What export wrote, import takes back without complaint.
    fs::path back = scratch_.Path() / "back.reg";
    // Importing export's own output must succeed and print nothing on standard error.
    WriteFile(back, exported.out);
    ToolRun again = Tool({"reg", "import", dir, back.string()});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err, "");

    // A .reg file that does not exist gives status 1 and an error naming it.
    ToolRun missing = Tool({"reg", "import", dir, (scratch_.Path() / "none.reg").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(Has(missing.err, "none.reg")) << missing.err;
}

// Only a regular file of sensible size is read: a FIFO would hold the tool until some
// writer came, a device such as /dev/zero would be read without end. Each is refused with its
// reason.
TEST_F(ToolTest, RegImportReadsOnlyARegularFileOfSensibleSize) {
    std::string dir = Made("xp");
    const fs::path fifo = scratch_.Path() / "fifo.reg";
    testing_support::MakeFifo(fifo);
    const fs::path large = scratch_.Path() / "large.reg";
    WriteFile(large, "REGEDIT4\n");
    // 64 << 20 bytes is 64 MiB, over the 16 MiB limit. resize_file only extends the file's length
    // without writing the data.
    fs::resize_file(large, std::uintmax_t{64} << 20);  // sparse: costs no disk
    const fs::path folder = scratch_.Path() / "folder.reg";
    fs::create_directories(folder);
    const struct {
        fs::path file;
        const char* reason;
    } cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/null", "is not a regular file"},
        {folder, "is a folder"},
        {large, "is larger than 16 MiB"},
    };
    // Each kind of input is refused with status 1 and an error of the form "<path>: <reason>".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        ToolRun run;
        // Each run is bounded by EndsWithin with 20 seconds and the FIFO's path, so a tool that
        // waits on the FIFO or reads a device without end fails the expectation instead of hanging
        // the test.
        EXPECT_TRUE(testing_support::EndsWithin(std::chrono::seconds(20), fifo, [&] {
            run = Tool({"reg", "import", dir, c.file.string()});
        }));
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(Has(run.err, c.file.string() + ": " + c.reason)) << run.err;
    }
}

// A journal that is no file: `journal` says so and fails, `show` names it in place of the
// count; neither waits on a FIFO or reads a device without end.
TEST_F(ToolTest, AJournalThatIsNoFileIsToldAndNothingWaits) {
    const std::string dir = Made("xp");
    const fs::path journal = fs::path(dir) / "journal.log";
    const struct {
        const char* kind;
        const char* reason;
    } reasons[] = {
        {"FIFO", "is not a regular file"},
        {"folder", "is a folder"},
        {"link to /dev/zero", "is not a regular file"},
        {"link to /dev/urandom", "is not a regular file"},
        {"link to /dev/null", "is not a regular file"},
        {"link to /dev/full", "is not a regular file"},
        {"link to itself", "cannot be read"},
    };
    // The reasons are paired by index with StrangeFiles(). The size and name checks stop the test
    // rather than compare a file against another kind's reason.
    ASSERT_EQ(std::size(reasons), testing_support::StrangeFiles().size());
    for (std::size_t i = 0; i < std::size(reasons); ++i) {
        const testing_support::StrangeFile& strange = testing_support::StrangeFiles()[i];
        ASSERT_STREQ(strange.name, reasons[i].kind);
        SCOPED_TRACE(strange.name);
        // remove_all also clears a folder or link left by the previous kind.
        fs::remove_all(journal);
        strange.make(journal);
        const std::string told = journal.string() + " " + reasons[i].reason;
        // Both tool runs happen in ResultInChildWithin, limited to 20 seconds. An empty result
        // becomes "(did not end)", so one comparison reports a hang and both commands' results
        // together.
        const std::optional<std::string> outcome =
            testing_support::ResultInChildWithin(std::chrono::seconds(20), [&] {
                const ToolRun lines = Tool({"journal", dir});
                const ToolRun shown = Tool({"show", dir});
                // journal must end with status 1 and "<path> <reason>" on standard error. show
                // must end with 0 and put "journal.log <reason>" on its Journal line in place of a
                // line count.
                return "journal: " + std::to_string(lines.status) +
                       (Has(lines.err, told) ? " told" : " not told: " + lines.err) +
                       "; show: " + std::to_string(shown.status) +
                       (Has(shown.out,
                            "Journal:         journal.log " + std::string(reasons[i].reason))
                            ? " told"
                            : " not told: " + shown.out);
            });
        EXPECT_EQ(outcome.value_or("(did not end)"), "journal: 1 told; show: 0 told");
    }
}

TEST_F(ToolTest, RegImportActsForTheOwnerOfAStandardUsersMachine) {
    std::string dir = Made("xp");
    // The opened machine is used only for this call and released at the end of the statement.
    Machine::Open(dir)->SetStandardUser(true);
    fs::path file = scratch_.Path() / "in.reg";
    WriteFile(file,
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Wendaro\\UserInfo]\n"
              "\"Language\"=\"de-DE\"\n");
    ToolRun run = Tool({"reg", "import", dir, file.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    auto machine = Machine::Open(dir);
    // The standard-user flag set before the import is still set after it.
    EXPECT_TRUE(machine->Identity().standardUser) << "the flag is back after the import";
    HKEY key = 0;
    // The key named in the .reg file now exists in the machine's registry.
    EXPECT_EQ(machine->Reg().OpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wendaro\\UserInfo", 0,
                                       KEY_READ, &key),
              ERROR_SUCCESS);
    machine->Reg().CloseKey(key);
}

// ---- journal ---------------------------------------------------------------------------------

TEST_F(ToolTest, JournalPrintsTheMachinesJournalLinesAndShowCountsThem) {
    std::string dir = Made("xp");
    // An empty journal prints nothing and still ends with status 0.
    ToolRun empty = Tool({"journal", dir});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "");
    {
        // The machine is released when the block ends, before the tool reads the journal.
        auto machine = Machine::Open(dir);
        AppendJournal(*machine, "Restart", {{"mode", "reboot"}});
        AppendJournal(*machine, "DomainJoin", {{"domain", "CORP"}, {"account", "admin"}});
    }
    ToolRun run = Tool({"journal", dir});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string file = ReadFile(fs::path(dir) / "journal.log");
    // journal prints journal.log exactly as stored.
    EXPECT_EQ(run.out, file);
    // Each entry puts the event between tabs, then its key=value fields separated by tabs.
    EXPECT_TRUE(Has(run.out, "\tRestart\tmode=reboot\n")) << run.out;
    EXPECT_TRUE(Has(run.out, "\tDomainJoin\tdomain=CORP\taccount=admin\n")) << run.out;

    ToolRun show = Tool({"show", dir});
    // After two AppendJournal calls, show counts 2 lines.
    EXPECT_TRUE(Has(show.out, "Journal:         2 lines")) << show.out;
}

}  // namespace
