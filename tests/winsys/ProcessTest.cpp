#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/common/TestMachine.h"
#include "winsys/Journal.h"
#include "winsys/Process.h"
#include "winsys/WinUser.h"

using namespace winsys;
using testing_support::ReadFile;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace {

// A program of the machine that writes how many arguments it got, the first one and the
// machine it runs on into out.txt in the machine folder.
void InstallTool(TestMachine& m, const std::string& windowsPath) {
    const auto host = m.HostPath(windowsPath);
    WriteFile(host,
              "#!/bin/sh\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$WENDARO_MACHINE\" "
              "> \"$WENDARO_MACHINE/out.txt\"\nexit 3\n");
    std::filesystem::permissions(host, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

}  // namespace

TEST(StartProcess, TheProgramIsFoundAsWindowsDoesAndGetsTheRestAsItsCommandLine) {
    struct Case {
        std::string commandLine;
        std::string expected;  // number of arguments | first argument
    };
    const Case cases[] = {
        {"C:\\Program Files\\Test Tool\\tool.exe /Load C:\\My Profiles\\a.wdo /Apply /Hidden",
         "1|/Load C:\\My Profiles\\a.wdo /Apply /Hidden"},
        {"C:\\Program Files\\Test Tool\\tool /Apply", "1|/Apply"},
        {"\"C:\\Program Files\\Test Tool\\tool.exe\"   \"C:\\x y.wdo\"", "1|\"C:\\x y.wdo\""},
        {"C:\\Program Files\\Test Tool\\tool.exe", "0|"},
        // The command line is 1252 text; the host hands its programs UTF-8.
        {"C:\\Program Files\\Test Tool\\tool.exe /Load \"C:\\Profiles\\Caf\xE9 B\xFCro \x80.wdo\"",
         "1|/Load \"C:\\Profiles\\Caf\xC3\xA9 B\xC3\xBCro \xE2\x82\xAC.wdo\""},
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        InstallTool(m, "C:\\Program Files\\Test Tool\\tool.exe");
        const DWORD pid = StartProcess(c.commandLine, SW_SHOWMINIMIZED);
        ASSERT_NE(pid, 0u) << c.commandLine;
        int code = 0;
        ASSERT_TRUE(WaitForProcessEnd(pid, 20000, &code));
        EXPECT_EQ(code, 3);
        EXPECT_EQ(ReadFile(m->Folder() / "out.txt"), c.expected + "|" + m->Folder().string())
            << c.commandLine;
        const auto journal = ReadJournal(m.Get());
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back().event, "CreateProcess");
        EXPECT_EQ(journal.back().Get("commandLine"), c.commandLine);
        EXPECT_EQ(journal.back().Get("show"), "SW_SHOWMINIMIZED");
        EXPECT_EQ(journal.back().Get("pid"), std::to_string(pid));
    }
}

// Unquoted, the first blank-separated beginning of the line that names a program runs, as
// Windows has it, even where the rest was meant as part of the path; a quoted path is taken
// whole and the text after it is the command line.
TEST(StartProcess, AQuotedProgramPathIsTakenWholeBeforeAProgramNamedLikeItsFirstWord) {
    const struct {
        std::string commandLine;
        std::string program;
        std::string arguments;
    } cases[] = {
        {"C:\\Program Files\\Test Tool\\tool.exe /Load \"C:\\a b.wdo\" /Apply", "C:\\Program.exe",
         "Files\\Test Tool\\tool.exe /Load \"C:\\a b.wdo\" /Apply"},
        {"\"C:\\Program Files\\Test Tool\\tool.exe\" /Load \"C:\\a b.wdo\" /Apply",
         "C:\\Program Files\\Test Tool\\tool.exe", "/Load \"C:\\a b.wdo\" /Apply"},
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        InstallTool(m, "C:\\Program Files\\Test Tool\\tool.exe");
        InstallTool(m, "C:\\Program.exe");
        const DWORD pid = StartProcess(c.commandLine, SW_SHOWNORMAL);
        ASSERT_NE(pid, 0u) << c.commandLine;
        ASSERT_TRUE(WaitForProcessEnd(pid, 20000, nullptr));
        EXPECT_EQ(ReadFile(m->Folder() / "out.txt"),
                  "1|" + c.arguments + "|" + m->Folder().string())
            << c.commandLine;
        EXPECT_EQ(ReadJournal(m.Get()).back().Get("program"), m.HostPath(c.program).string())
            << c.commandLine;
    }
}

TEST(StartProcess, AMissingOrUnrunnableProgramStartsNothing) {
    TestMachine m("xp");
    WriteFile(m.HostPath("C:\\Program Files\\Test Tool\\data.exe"), "not a program");
    struct Case {
        std::string commandLine;
        DWORD error;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Test Tool\\missing.exe /Apply", ERROR_FILE_NOT_FOUND},
        {"", ERROR_FILE_NOT_FOUND},
        {"C:\\Program Files\\Test Tool\\data.exe /Apply", ERROR_BAD_EXE_FORMAT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StartProcess(c.commandLine, SW_SHOWNORMAL), 0u) << c.commandLine;
        EXPECT_EQ(GetLastError(), c.error) << c.commandLine;
        const auto journal = ReadJournal(m.Get());
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back().Get("result"), std::to_string(c.error));
        EXPECT_EQ(journal.back().Get("pid"), "0");
    }
}

// A program in a folder named with a letter above ASCII: found under its UTF-8 name, and
// journaled in the machine's text.
TEST(StartProcess, AProgramInAFolderWithAnAccentedNameIsFoundAndJournaled) {
    TestMachine m("xp");
    InstallTool(m, "C:\\Programme\\Caf\xE9\\tool.exe");
    const auto host = m->DriveRoot('C') / "Programme" / "Caf\xC3\xA9" / "tool.exe";
    ASSERT_TRUE(std::filesystem::is_regular_file(host));
    const DWORD pid = StartProcess("c:\\programme\\CAF\xC9\\tool /Apply", SW_SHOWNORMAL);
    ASSERT_NE(pid, 0u);
    int code = 0;
    ASSERT_TRUE(WaitForProcessEnd(pid, 20000, &code));
    EXPECT_EQ(ReadFile(m->Folder() / "out.txt"), "1|/Apply|" + m->Folder().string());
    const auto journal = ReadJournal(m.Get());
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.back().Get("program"),
              (m->DriveRoot('C') / "Programme" / "Caf\xE9" / "tool.exe").string());
}
