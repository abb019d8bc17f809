/*
 * Checks that each emulated machine family reports its own Windows, system and special folders,
 * and that ShellExecuteA and WinHelpA requests are written to the machine's journal. Each test
 * builds a TestMachine, calls the API, then reads the journal through ReadJournal(m.Get()) and
 * compares its entries in call order.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "tests/common/TestMachine.h"
#include "winsys/Folders.h"
#include "winsys/Journal.h"
#include "winsys/Shell.h"

using namespace winsys;
using testing_support::TestMachine;
using testing_support::WriteFile;

TEST(Folders, WindowsAndSystemFoldersPerFamily) {
    struct Case {
        const char* machine;
        const char* windows;
        const char* system;
    };
    const Case cases[] = {
        {"95", "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"},
        {"nt4", "C:\\WINNT", "C:\\WINNT\\system32"},
        {"2000", "C:\\WINNT", "C:\\WINNT\\system32"},
        {"xp", "C:\\WINDOWS", "C:\\WINDOWS\\system32"},
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        char buffer[260];
        EXPECT_EQ(GetWindowsDirectoryA(buffer, sizeof buffer), std::string(c.windows).size());
        EXPECT_STREQ(buffer, c.windows);
        EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), std::string(c.system).size());
        EXPECT_STREQ(buffer, c.system);
    }
}

TEST(Folders, ASmallBufferGetsTheSizeItNeeds) {
    // A 19-byte buffer cannot hold the 19 characters plus the terminating NUL, so the call returns
    // 20 (length plus one) and leaves the buffer untouched; a 20-byte buffer fits and returns the
    // length without the NUL.
    TestMachine m("xp");  // C:\WINDOWS\system32: 19 characters
    char buffer[19] = "unchanged";
    EXPECT_EQ(GetSystemDirectoryA(buffer, sizeof buffer), 20u);
    EXPECT_STREQ(buffer, "unchanged");
    char fits[20];
    EXPECT_EQ(GetSystemDirectoryA(fits, sizeof fits), 19u);
}

TEST(Folders, SpecialFoldersPerFamily) {
    struct Case {
        const char* machine;
        int csidl;
        const char* path;  // empty: unknown folder number
    };
    const Case cases[] = {
        {"xp", CSIDL_PERSONAL, "C:\\Documents and Settings\\jsmith\\My Documents"},
        {"2003", CSIDL_APPDATA, "C:\\Documents and Settings\\jsmith\\Application Data"},
        {"2000", CSIDL_PROGRAM_FILES, "C:\\Program Files"},
        {"nt4", CSIDL_PERSONAL, "C:\\WINNT\\Profiles\\jsmith\\Personal"},
        {"nt4", CSIDL_APPDATA, "C:\\WINNT\\Profiles\\jsmith\\Application Data"},
        {"98", CSIDL_PERSONAL, "C:\\My Documents"},
        {"me", CSIDL_APPDATA, "C:\\WINDOWS\\Application Data"},
        {"95", CSIDL_PROGRAM_FILES, "C:\\Program Files"},
        {"95", CSIDL_SYSTEM, "C:\\WINDOWS\\SYSTEM"},
        {"xp", 0x7F, ""},
        {"xp", -1, ""},
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        // Preset to a non-null value so that the failure cases prove the call itself wrote
        // nullptr.
        LPITEMIDLIST list = reinterpret_cast<LPITEMIDLIST>(0x1);
        const HRESULT result = SHGetSpecialFolderLocation(0, c.csidl, &list);
        // Only the numbers 0x7F and -1 take this branch, and each must give E_INVALIDARG with no
        // list.
        if (std::string(c.path).empty()) {
            EXPECT_EQ(result, E_INVALIDARG) << c.machine << " " << c.csidl;
            EXPECT_EQ(list, nullptr);
            continue;
        }
        ASSERT_EQ(result, S_OK) << c.machine << " " << c.csidl;
        char path[260];
        EXPECT_TRUE(SHGetPathFromIDListA(list, path));
        EXPECT_STREQ(path, c.path) << c.machine << " " << c.csidl;
        // Freed only on success; the failure branch continues before this with a null list.
        ILFree(list);
    }
}

TEST(Shell, RequestsAreJournaledAndMissingFilesFail) {
    TestMachine m("xp");
    WriteFile(m.HostPath("C:\\Program Files\\Wendaro\\readme.txt"), "x");
    struct Case {
        const char* target;
        HINSTANCE expected;
    };
    const Case cases[] = {
        {"http://www.example.com/", kShellExecuteOk},
        {"C:\\Program Files\\Wendaro\\readme.txt", kShellExecuteOk},
        {"C:\\Program Files\\Wendaro\\missing.txt", SE_ERR_FNF},
        {"notepad.exe", kShellExecuteOk},
        {"", SE_ERR_FNF},
    };
    // Every call adds one journal entry, failed ones too, so the journal holds exactly as many
    // entries as there are cases. The missing file and the empty target both give SE_ERR_FNF.
    for (const auto& c : cases) {
        EXPECT_EQ(ShellExecuteA(0x10, "open", c.target, "/x", "C:\\Temp", 1), c.expected)
            << c.target;
    }
    const auto journal = ReadJournal(m.Get());
    ASSERT_EQ(journal.size(), std::size(cases));
    EXPECT_EQ(journal[0].event, "ShellExecute");
    EXPECT_EQ(journal[0].Get("target"), "http://www.example.com/");
    EXPECT_EQ(journal[0].Get("verb"), "open");
    EXPECT_EQ(journal[0].Get("parameters"), "/x");
    EXPECT_EQ(journal[0].Get("folder"), "C:\\Temp");
    // Entry 2 is the missing file; its result is stored as the number SE_ERR_FNF stands for.
    EXPECT_EQ(journal[2].Get("result"), "2");
}

TEST(Shell, HelpRequestsNameFileWindowCommandAndTopic) {
    TestMachine m("xp");
    WriteFile(m.HostPath("C:\\Help\\App.hlp"), "x");
    // Text after '>' names the help window and is journaled apart from the file name. App.hlp
    // exists on the host and is found; Other.hlp does not exist, yet WinHelpA still returns true
    // and journals found as 0.
    EXPECT_TRUE(WinHelpA(0x20, "C:\\Help\\App.hlp>main", HELP_CONTEXT, 1234));
    EXPECT_TRUE(WinHelpA(0x20, "C:\\Help\\Other.hlp", HELP_FINDER, 0));

    const auto journal = ReadJournal(m.Get());
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0].event, "WinHelp");
    EXPECT_EQ(journal[0].Get("file"), "C:\\Help\\App.hlp");
    EXPECT_EQ(journal[0].Get("window"), "main");
    // HELP_CONTEXT is journaled as command 1 with its number under topic; HELP_FINDER as command
    // 11 with its number under data.
    EXPECT_EQ(journal[0].Get("command"), "1");
    EXPECT_EQ(journal[0].Get("topic"), "1234");
    EXPECT_EQ(journal[0].Get("found"), "1");
    EXPECT_EQ(journal[1].Get("window"), "");
    EXPECT_EQ(journal[1].Get("command"), "11");
    EXPECT_EQ(journal[1].Get("data"), "0");
    EXPECT_EQ(journal[1].Get("found"), "0");
}

// '>' ends the file name only when no path separator follows it. For "C:\Help>Old\App.hlp" a
// backslash comes after the mark, so the whole text is the file and there is no window. A trailing
// '>' gives an empty window.
TEST(Shell, HelpWindowIsWhatFollowsTheLastMarkOfTheFileName) {
    struct Case {
        const char* text;
        const char* file;
        const char* window;
    };
    const Case cases[] = {
        {"/tmp/x/a>b/Wdo.hlp>main", "/tmp/x/a>b/Wdo.hlp", "main"},
        {"/tmp/x/a>b>c/Wdo.hlp>main", "/tmp/x/a>b>c/Wdo.hlp", "main"},
        {"/tmp/x/a>b/Wdo.hlp", "/tmp/x/a>b/Wdo.hlp", ""},
        {"C:\\Help>Old\\App.hlp", "C:\\Help>Old\\App.hlp", ""},
        {"C:\\Help\\App.hlp>", "C:\\Help\\App.hlp", ""},
    };
    TestMachine m("xp");
    for (const auto& c : cases) {
        EXPECT_TRUE(WinHelpA(0x20, c.text, HELP_FINDER, 0));
    }
    const auto journal = ReadJournal(m.Get());
    ASSERT_EQ(journal.size(), std::size(cases));
    for (std::size_t i = 0; i < journal.size(); ++i) {
        EXPECT_EQ(journal[i].Get("file"), cases[i].file) << cases[i].text;
        EXPECT_EQ(journal[i].Get("window"), cases[i].window) << cases[i].text;
    }
}
