// The recent-files list against the settings store.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/clsMRUList.h"
#include "platform/modUtilities.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/RegistryCommitWatch.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"

namespace {

using platform::clsMRUList;
using platform::modUtilities::SaveRegSetting;

class MRUListTest : public ::testing::Test {
protected:
    void Store(const std::string& key, const std::string& value) {
        ASSERT_TRUE(SaveRegSetting("Wendaro", "Recent", key, value));
    }
    // Stores `count` paths C:\P1.wdo... as File1...
    void StorePaths(int count) {
        for (int n = 1; n <= count; ++n) {
            Store("File" + std::to_string(n), Path(n));
        }
    }
    static std::string Path(int n) { return "C:\\P" + std::to_string(n) + ".wdo"; }
    static std::string Stored(int n) {
        return testing_support::Setting("Recent", "File" + std::to_string(n));
    }
    // What the tray program sees: a fresh list read from the store.
    static std::vector<std::string> ReadBack() {
        clsMRUList list;
        list.GetRecentList();
        return list.FileList();
    }

    testing_support::TestMachine m{"xp"};
};

TEST_F(MRUListTest, MaxFileIsReadAsANumberBetween0And20) {
    const struct {
        const char* stored;  // nullptr: not stored
        int maxFile;
    } cases[] = {
        {nullptr, 5}, {"3", 3},   {"20", 20}, {"25", 20}, {" 7 ", 7},  {"0", 0},
        {"-2", 0},    {"2.5", 2}, {"3.5", 4}, {"abc", 5}, {"7abc", 5}, {"", 5},
    };
    for (const auto& c : cases) {
        if (c.stored != nullptr) {
            Store("MaxFile", c.stored);
        }
        clsMRUList list;
        EXPECT_EQ(list.MaxFile(), 0);
        list.GetRecentList();
        EXPECT_EQ(list.MaxFile(), c.maxFile) << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(MRUListTest, ReadsAtMostMaxFileEntriesUpToTheFirstGap) {
    const struct {
        const char* maxFile;
        int stored;
        int missing;  // a number left out of the stored list, 0 for none
        std::size_t expectedCount;
    } cases[] = {
        {"25", 22, 0, 20}, {"5", 8, 0, 5}, {"10", 4, 3, 2}, {"10", 0, 0, 0}, {"0", 3, 0, 0},
    };
    for (const auto& c : cases) {
        platform::modUtilities::DeleteRegSetting("Wendaro", "Recent", "");
        Store("MaxFile", c.maxFile);
        StorePaths(c.stored);
        if (c.missing != 0) {
            platform::modUtilities::DeleteRegSetting("Wendaro", "Recent",
                                                     "File" + std::to_string(c.missing));
        }
        const auto files = ReadBack();
        ASSERT_EQ(files.size(), c.expectedCount) << "MaxFile " << c.maxFile;
        for (std::size_t i = 0; i < files.size(); ++i) {
            EXPECT_EQ(files[i], Path(static_cast<int>(i) + 1));
        }
    }
}

TEST_F(MRUListTest, WithoutMaxFileSetRecentFileKeepsNothing) {
    clsMRUList list;
    list.SetRecentFile("C:\\a.wdo");
    EXPECT_TRUE(list.FileList().empty());

    Store("MaxFile", "0");
    list.GetRecentList();
    list.SetRecentFile("C:\\a.wdo");
    EXPECT_TRUE(list.FileList().empty());
}

TEST_F(MRUListTest, ReopenedPathMovesToTheTopInItsNewSpelling) {
    Store("File1", "C:\\one.wdo");
    Store("File2", "C:\\two.wdo");
    Store("File3", "c:\\a.wdo");
    Store("File4", "C:\\four.wdo");
    clsMRUList list;
    list.GetRecentList();

    list.SetRecentFile("C:\\A.wdo");

    EXPECT_EQ(list.FileList(), (std::vector<std::string>{"C:\\A.wdo", "C:\\one.wdo", "C:\\two.wdo",
                                                         "C:\\four.wdo"}));
}

// An item stored with "/" or with a blank at its end (as earlier versions stored a saved
// name) is the same file as its full name: opening it again leaves one item, and removing
// it takes that item away.
TEST_F(MRUListTest, EverySpellingOfOneFileIsOneItem) {
    Store("File1", "C:/Profiles/out.wdo");
    Store("File2", "C:\\Profiles\\src.wdo ");
    Store("File3", "C:\\two.wdo");
    clsMRUList list;
    list.GetRecentList();

    list.SetRecentFile("C:\\Profiles\\src.wdo");
    list.SetRecentFile("C:\\Profiles\\out.wdo");
    EXPECT_EQ(list.FileList(), (std::vector<std::string>{"C:\\Profiles\\out.wdo",
                                                         "C:\\Profiles\\src.wdo", "C:\\two.wdo"}));
    list.RemoveRecentFile("c:/two.wdo.");
    EXPECT_EQ(list.FileList(),
              (std::vector<std::string>{"C:\\Profiles\\out.wdo", "C:\\Profiles\\src.wdo"}));
    EXPECT_EQ(Stored(3), testing_support::kMissing);
}

TEST_F(MRUListTest, ASixthPathDropsTheOldest) {
    StorePaths(5);
    clsMRUList list;
    list.GetRecentList();
    list.SetRecentFile("C:\\new.wdo");
    ASSERT_EQ(list.FileList().size(), 5u);
    EXPECT_EQ(list.FileList().front(), "C:\\new.wdo");
    EXPECT_EQ(list.FileList().back(), Path(4));
}

TEST_F(MRUListTest, StoringReplacesTheWholeStoredList) {
    Store("MaxFile", "10");
    StorePaths(8);
    clsMRUList list;
    list.GetRecentList();
    list.SetRecentFile(Path(5));  // moves to the top: P5 P1 P2 P3 P4 P6 P7 P8
    list.SetRecentList();
    const std::vector<std::string> expected = {Path(5), Path(1), Path(2), Path(3),
                                               Path(4), Path(6), Path(7), Path(8)};
    EXPECT_EQ(ReadBack(), expected);
    EXPECT_EQ(Stored(9), testing_support::kMissing);
}

// A list stored as it was read writes nothing (the main window stores its list every time it
// closes); what storing it would still remove is removed, and a changed list is stored.
TEST_F(MRUListTest, StoringWritesOnlyWhatChanged) {
    Store("MaxFile", "6");
    StorePaths(3);
    clsMRUList list;
    list.GetRecentList();
    testing_support::RegistryCommitWatch watch(m);
    list.SetRecentList();
    EXPECT_FALSE(watch.Changed());
    list.SetRecentFile(Path(1));  // already at the top
    list.SetRecentList();
    EXPECT_FALSE(watch.Changed());

    // A stale entry after a gap is read as nothing, so storing drops it.
    Store("File5", Path(5));
    watch.Changed();
    list.SetRecentList();
    EXPECT_TRUE(watch.Changed());
    EXPECT_EQ(Stored(5), testing_support::kMissing);
    EXPECT_EQ(Stored(4), testing_support::kMissing);

    list.SetRecentFile(Path(3));
    list.SetRecentList();
    EXPECT_TRUE(watch.Changed());
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Path(3), Path(1), Path(2)}));
    EXPECT_EQ(Stored(4), testing_support::kMissing);

    // A smaller MaxFile: the entries past it go.
    Store("MaxFile", "2");
    watch.Changed();
    list.SetRecentList();
    EXPECT_TRUE(watch.Changed());
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{Path(3), Path(1)}));
    EXPECT_EQ(Stored(3), testing_support::kMissing);
}

TEST_F(MRUListTest, RemovedEntryThenStoredLeavesSevenOfEight) {
    Store("MaxFile", "10");
    StorePaths(8);
    clsMRUList list;
    list.GetRecentList();

    list.RemoveRecentFile("c:\\p2.WDO");
    list.SetRecentList();

    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(Stored(n), Path(n < 2 ? n : n + 1)) << n;
    }
    EXPECT_EQ(Stored(8), testing_support::kMissing);
    EXPECT_EQ(list.FileList().size(), 7u);
}

TEST_F(MRUListTest, RemovalAloneLeavesNoGapForTheTrayProgram) {
    const struct {
        int removed;  // position of the removed path
        int count;
    } cases[] = {{1, 5}, {3, 5}, {5, 5}, {1, 1}};
    for (const auto& c : cases) {
        platform::modUtilities::DeleteRegSetting("Wendaro", "Recent", "");
        StorePaths(c.count);
        clsMRUList list;
        list.GetRecentList();

        list.RemoveRecentFile(Path(c.removed));

        std::vector<std::string> expected;
        for (int n = 1; n <= c.count; ++n) {
            if (n != c.removed) {
                expected.push_back(Path(n));
            }
        }
        EXPECT_EQ(list.FileList(), expected) << "removed " << c.removed;
        EXPECT_EQ(ReadBack(), expected) << "removed " << c.removed;
        EXPECT_EQ(Stored(c.count), testing_support::kMissing);
    }
}

TEST_F(MRUListTest, RemovingAnUnknownPathChangesNothing) {
    StorePaths(3);
    clsMRUList list;
    list.GetRecentList();
    list.RemoveRecentFile("C:\\other.wdo");
    EXPECT_EQ(list.FileList().size(), 3u);
    EXPECT_EQ(ReadBack().size(), 3u);
}

// A host names files by their exact spelling, Windows does not: /tmp/X/p.wdo is another
// file than /tmp/x/p.wdo, C:\A.wdo the same as c:\a.WDO.
TEST_F(MRUListTest, HostPathsCompareWithCaseWindowsPathsWithout) {
    const std::vector<std::string> listed = {"/tmp/x/p.wdo", "C:\\Profiles\\A.wdo",
                                             "/tmp/y/Lab.wdo"};
    const struct {
        const char* removed;
        std::vector<std::string> left;
    } cases[] = {
        {"/tmp/X/p.wdo", listed},
        {"/tmp/y/lab.wdo", listed},
        {"/tmp/x/p.wdo", {listed[1], listed[2]}},
        {"c:\\profiles\\a.WDO", {listed[0], listed[2]}},
    };
    for (const auto& c : cases) {
        platform::modUtilities::DeleteRegSetting("Wendaro", "Recent", "");
        for (std::size_t n = 0; n < listed.size(); ++n) {
            Store("File" + std::to_string(n + 1), listed[n]);
        }
        clsMRUList list;
        list.GetRecentList();
        list.RemoveRecentFile(c.removed);
        EXPECT_EQ(list.FileList(), c.left) << c.removed;
        EXPECT_EQ(ReadBack(), c.left) << c.removed;
    }

    clsMRUList list;
    list.GetRecentList();
    list.SetRecentFile("/tmp/Y/Lab.wdo");
    EXPECT_EQ(list.FileList(),
              (std::vector<std::string>{"/tmp/Y/Lab.wdo", "/tmp/x/p.wdo", "/tmp/y/Lab.wdo"}));
    list.SetRecentFile("/tmp/x/p.wdo");
    list.SetRecentList();
    EXPECT_EQ(ReadBack(),
              (std::vector<std::string>{"/tmp/x/p.wdo", "/tmp/Y/Lab.wdo", "/tmp/y/Lab.wdo"}));
}

// Programs that read the list, open profiles and store it at the same time (hidden runs,
// a window that stays open) keep each other's paths: what one stores goes on top of what
// the others stored meanwhile, and what another removed does not come back.
TEST_F(MRUListTest, StoringKeepsWhatOtherProgramsStoredMeanwhile) {
    StorePaths(3);
    clsMRUList window;  // read at its start, stored when it closes
    window.GetRecentList();
    window.SetRecentFile("C:\\Window.wdo");

    clsMRUList first;
    first.GetRecentList();
    clsMRUList second;
    second.GetRecentList();
    first.SetRecentFile("/tmp/first.wdo");
    second.SetRecentFile("/tmp/second.wdo");
    first.SetRecentList();
    second.SetRecentList();
    EXPECT_EQ(ReadBack(), (std::vector<std::string>{"/tmp/second.wdo", "/tmp/first.wdo", Path(1),
                                                    Path(2), Path(3)}));

    clsMRUList third;  // a missing profile leaves the list
    third.GetRecentList();
    third.RemoveRecentFile(Path(2));

    window.SetRecentList();
    const std::vector<std::string> expected = {"C:\\Window.wdo", "/tmp/second.wdo",
                                               "/tmp/first.wdo", Path(1), Path(3)};
    EXPECT_EQ(ReadBack(), expected);
    EXPECT_EQ(window.FileList(), expected);
    EXPECT_EQ(Stored(6), testing_support::kMissing);
}

// Three programs storing at once, each many times: the stored list is read, merged and
// written under one lock, so no program's write loses another's path.
TEST_F(MRUListTest, ProgramsStoringAtOnceLoseNoPath) {
    Store("MaxFile", "20");
    constexpr int kPrograms = 3;
    constexpr int kPathsEach = 6;
    const std::filesystem::path folder = m.Get().Folder();
    std::vector<std::function<bool()>> programs;
    for (int p = 0; p < kPrograms; ++p) {
        programs.push_back([folder, p] {
            // A process of its own: its own connection to the machine's registry.
            (void)winsys::SetCurrentMachine(winsys::Machine::Open(folder)).release();
            for (int i = 0; i < kPathsEach; ++i) {
                clsMRUList list;
                list.GetRecentList();
                list.SetRecentFile("/tmp/p" + std::to_string(p) + "/" + std::to_string(i) + ".wdo");
                list.SetRecentList();
            }
            return true;
        });
    }
    testing_support::RunInChildren(programs);

    const std::vector<std::string> files = ReadBack();
    EXPECT_EQ(files.size(), static_cast<std::size_t>(kPrograms * kPathsEach));
    for (int p = 0; p < kPrograms; ++p) {
        for (int i = 0; i < kPathsEach; ++i) {
            const std::string path =
                "/tmp/p" + std::to_string(p) + "/" + std::to_string(i) + ".wdo";
            EXPECT_NE(std::find(files.begin(), files.end(), path), files.end()) << path;
        }
    }
}

TEST_F(MRUListTest, GetFileNameIsTheLastComponent) {
    const clsMRUList list;
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Profiles\\Office.wdo", "Office.wdo"},
        {"Office.wdo", "Office.wdo"},
        {"\\\\server\\share\\Home.wdo", "Home.wdo"},
        {"C:\\Profiles\\", ""},
        {"", ""},
        // Host paths name their folders with "/", also when a name holds a backslash.
        {"/home/jo/profiles/Hotel.wdo", "Hotel.wdo"},
        {"/tmp/reboot-lab/a\\b.wdo", "a\\b.wdo"},
        {"/Office.wdo", "Office.wdo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.GetFileName(c.path), c.name) << c.path;
    }
}

}  // namespace
