/*
 * Checks that help opens the application's help file, or a given one, through WinHelp. Each case
 * makes a program folder with blanks in its path and writes Wdo.hlp there. It points the
 * application path at that folder and calls SetHelpFile, which must set the help path to the file
 * plus a ">main" window mark. ShowHelpTopic or ShowHelpContents must then log exactly one WinHelp
 * entry. Its file, window, owner, command and detail fields are compared with the case. The
 * application path is reset to the machine's program folder before the journal is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/modUtilities.h"
#include "tests/common/TestMachine.h"
#include "winsys/Application.h"
#include "winsys/Journal.h"
#include "winsys/Shell.h"

using namespace platform::modUtilities;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace {

// command, detailKey and detailValue are the expected journal fields: contents logs command 11
// with data 0, and a topic logs command 1 with topic 2010.
struct HelpCase {
    const char* name;
    bool topic;                // ShowHelpTopic, else ShowHelpContents
    std::string explicitFile;  // empty: the application's
    std::string command;
    std::string detailKey;
    std::string detailValue;
};

}  // namespace

TEST(Help, OpensTheApplicationsOrTheGivenHelpFile) {
    const HelpCase cases[] = {
        {"contents of the application's file", false, "", "11", "data", "0"},
        {"topic of the application's file", true, "", "1", "topic", "2010"},
        {"topic of another file", true, "C:\\Tools\\Other.hlp", "1", "topic", "2010"},
        {"contents of another file", false, "C:\\Tools\\Other.hlp", "11", "data", "0"},
    };
    for (const auto& c : cases) {
        TestMachine m("xp");
        // A program folder whose path holds blanks.
        const std::filesystem::path folder = m.ProgramDir() / "My Programs" / "Wendaro 3";
        std::filesystem::create_directories(folder);
        WriteFile(folder / "Wdo.hlp", "help");
        winsys::SetAppPath(folder.string());
        SetHelpFile();
        // The mark is appended to the folder path as joined here with '/', so blanks in the folder
        // name survive into the help path.
        EXPECT_EQ(winsys::AppHelpFile(), folder.string() + "/Wdo.hlp>main");

        if (c.topic) {
            ShowHelpTopic(0x42, 2010, c.explicitFile);
        } else {
            ShowHelpContents(0x42, c.explicitFile);
        }
        winsys::SetAppPath(m.ProgramDir().string());

        const auto journal = winsys::ReadJournal(m.Get());
        ASSERT_EQ(journal.size(), 1u) << c.name;
        EXPECT_EQ(journal[0].event, "WinHelp");
        if (c.explicitFile.empty()) {
            // Without an explicit file, the logged file is the help path without its ">main" mark
            // and the window is "main". found is 1 for the Wdo.hlp written above.
            EXPECT_EQ(journal[0].Get("file"), (folder / "Wdo.hlp").string()) << c.name;
            EXPECT_EQ(journal[0].Get("window"), "main") << c.name;
            EXPECT_EQ(journal[0].Get("found"), "1") << c.name;
        } else {
            EXPECT_EQ(journal[0].Get("file"), c.explicitFile) << c.name;
            // An explicit file carries no window mark, so the window field is empty.
            EXPECT_EQ(journal[0].Get("window"), "") << c.name;
        }
        // The owner handle 0x42 is logged as eight hexadecimal digits.
        EXPECT_EQ(journal[0].Get("owner"), "0x00000042") << c.name;
        EXPECT_EQ(journal[0].Get("command"), c.command) << c.name;
        EXPECT_EQ(journal[0].Get(c.detailKey), c.detailValue) << c.name;
    }
}

// A host folder may hold '>', which a Windows file name cannot: the help file stays whole.
TEST(Help, AProgramFolderWithAWindowMarkInItsPathOpensItsOwnFile) {
    TestMachine m("xp");
    const std::filesystem::path folder = m.ProgramDir() / "a>b";
    std::filesystem::create_directories(folder);
    WriteFile(folder / "Wdo.hlp", "help");
    winsys::SetAppPath(folder.string());
    SetHelpFile();
    ShowHelpContents(0x42, "");
    winsys::SetAppPath(m.ProgramDir().string());

    const auto journal = winsys::ReadJournal(m.Get());
    ASSERT_EQ(journal.size(), 1u);
    // The folder's "a>b" stays in the logged file name and the window is still "main", so only the
    // appended mark is taken as the window.
    EXPECT_EQ(journal[0].Get("file"), (folder / "Wdo.hlp").string());
    EXPECT_EQ(journal[0].Get("window"), "main");
    EXPECT_EQ(journal[0].Get("found"), "1");
}
