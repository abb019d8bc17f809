/*
 * Tests how Windows paths map onto host directories under each drive root of a machine, and how
 * files keep Windows attributes and version resources. ResolvePath turns a path into a host path,
 * matching existing names without regard to case and keeping new names as written.
 * CanonicalFileKey gives the upper-case key of a path, and FullPathName gives the full Windows
 * name. Attributes and version data live in the machine's files.ini, in sections named by the
 * upper-case path, and the current directory set by SetCurrentDirectoryA resolves relative and
 * drive-relative paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"

using namespace winsys;
using testing_support::TestMachine;
using testing_support::WriteFile;

// Existing levels take their spelling on disk whatever case is given, while a level that does not
// exist keeps the given spelling. Either slash works as a separator, "." and ".." are folded, and
// a host path passes unchanged. A UNC path, or a drive the machine lacks, resolves to an empty
// path.
TEST(FileSystem, WindowsPathsResolveWithoutRegardToCase) {
    TestMachine m("xp");
    auto drive = m->DriveRoot('C');
    WriteFile(drive / "Apps" / "Tool" / "Tool.EXE", "x");
    struct Case {
        const char* path;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"C:\\Apps\\Tool\\Tool.EXE", drive / "Apps" / "Tool" / "Tool.EXE"},
        {"c:\\APPS\\tool\\tool.exe", drive / "Apps" / "Tool" / "Tool.EXE"},
        {"C:/apps/TOOL/./x/../tool.exe", drive / "Apps" / "Tool" / "Tool.EXE"},
        {"C:\\Apps\\New Folder\\file.txt", drive / "Apps" / "New Folder" / "file.txt"},
        {"/etc/hostname", "/etc/hostname"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePath(c.path), c.expected) << c.path;
    }
    EXPECT_TRUE(ResolvePath("\\\\server\\share\\x").empty());
    EXPECT_TRUE(ResolvePath("Q:\\nothing").empty());
}

// Paths of any depth keep every level, also where ".." takes levels off a long path and
// more follow.
TEST(FileSystem, DeepPathsKeepEveryLevel) {
    TestMachine m("xp");
    // Builds "\L<from>" through "\L<to-1>", which is to - from levels.
    const auto levels = [](int from, int to) {
        std::string path;
        for (int i = from; i < to; ++i) {
            path += "\\L" + std::to_string(i);
        }
        return path;
    };
    struct Case {
        std::string path;
        std::string key;  // without the drive
    };
    // Worked case: thirty levels minus eight ".." leave L0 to L21, that is levels(0, 22), and then
    // x and L50 to L59 follow; in the last case, 25 - 3 also leaves 22 levels.
    const Case cases[] = {
        {levels(0, 23), levels(0, 23)},
        {levels(0, 24), levels(0, 24)},
        {levels(0, 25), levels(0, 25)},
        {levels(0, 40), levels(0, 40)},
        {levels(0, 30) + "\\..\\..\\..\\..\\..\\..\\..\\..\\x" + levels(50, 60),
         levels(0, 22) + "\\x" + levels(50, 60)},
        {levels(0, 25) + "\\..\\..\\..\\y", levels(0, 22) + "\\y"},
    };
    for (const auto& c : cases) {
        // The key is the drive and path in upper case, while the host path keeps the given case
        // because none of these levels exist on disk.
        std::string upper = "C:" + c.key;
        for (char& ch : upper) {
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(CanonicalFileKey("C:" + c.path), upper) << c.path;
        std::string host = c.key;
        std::replace(host.begin(), host.end(), '\\', '/');
        EXPECT_EQ(ResolveHostPath("C:" + c.path), m->DriveRoot('C').native() + host) << c.path;
    }
}

// Windows drops trailing blanks and dots of every name; "." and ".." keep their meaning.
TEST(FileSystem, TrailingBlanksAndDotsOfWindowsNamesAreDropped) {
    TestMachine m("xp");
    auto drive = m->DriveRoot('C');
    WriteFile(drive / "P" / "a.wdo", "x");
    WriteFile(drive / "Dir" / "a.wdo", "x");
    struct Case {
        const char* path;
        std::filesystem::path expected;
        const char* key;
    };
    // Every name in a path loses its trailing blanks and dots, not just the last one, so "dir. "
    // finds the existing Dir and "new name. " becomes "new name".
    const Case cases[] = {
        {"C:\\P\\a.wdo ", drive / "P" / "a.wdo", "C:\\P\\A.WDO"},
        {"C:\\P\\a.wdo.", drive / "P" / "a.wdo", "C:\\P\\A.WDO"},
        {"C:\\P\\a.wdo. .", drive / "P" / "a.wdo", "C:\\P\\A.WDO"},
        {"C:\\dir. \\a.wdo", drive / "Dir" / "a.wdo", "C:\\DIR\\A.WDO"},
        {"C:\\P\\new name. ", drive / "P" / "new name", "C:\\P\\NEW NAME"},
        {"C:\\P\\x\\..", drive / "P", "C:\\P"},
        {"C:\\P\\.", drive / "P", "C:\\P"},
        {"C:\\P\\..\\Dir\\.\\a.wdo", drive / "Dir" / "a.wdo", "C:\\DIR\\A.WDO"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResolvePath(c.path), c.expected) << '"' << c.path << '"';
        EXPECT_EQ(CanonicalFileKey(c.path), c.key) << '"' << c.path << '"';
    }
    // File calls also accept the spelling with a trailing blank and find the file.
    EXPECT_NE(GetFileAttributesA("C:\\P\\a.wdo "), INVALID_FILE_ATTRIBUTES);
    // Host paths are used as they stand.
    EXPECT_EQ(ResolvePath("/tmp/a.wdo "), std::filesystem::path("/tmp/a.wdo "));
}

// A file with no recorded attributes reports FILE_ATTRIBUTE_ARCHIVE. Attributes that are set
// replace it and are found under any case of the path; a missing file gives
// INVALID_FILE_ATTRIBUTES, and the drive root reports itself as a directory.
TEST(FileSystem, AttributesAreKeptByTheMachine) {
    TestMachine m("xp");
    WriteFile(m->DriveRoot('C') / "boot.ini", "x");
    EXPECT_EQ(GetFileAttributesA("C:\\BOOT.INI"), FILE_ATTRIBUTE_ARCHIVE);
    ASSERT_TRUE(SetFileAttributesA("c:\\boot.ini", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_EQ(GetFileAttributesA("C:\\Boot.ini"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(GetFileAttributesA("C:\\missing.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(GetFileAttributesA("C:\\") & FILE_ATTRIBUTE_DIRECTORY);
}

// A hand-edited record of files with an entry that is no number stops nobody: the entry
// counts as not given.
TEST(FileSystem, EntriesOfTheRecordThatAreNoNumbersCountAsNotGiven) {
    TestMachine m("xp");
    WriteFile(m->DriveRoot('C') / "a.txt", "x");
    WriteFile(m->DriveRoot('C') / "app.exe", "x");
    ASSERT_TRUE(SetFileAttributesA("C:\\a.txt", FILE_ATTRIBUTE_HIDDEN));
    SetFileVersionResource("C:\\APP.EXE", {{0x0409, 0x04B0}},
                           {{"040904B0\\ProductVersion", "1.2.3.4"}});
    // Text, a value wider than 32 bits, a negative number and a number with trailing letters all
    // fall back to the archive default.
    for (const char* attributes : {"read-only", "0x1FFFFFFFF", "-1", "1x"}) {
        SCOPED_TRACE(attributes);
        ASSERT_TRUE(ini::Write(m->StatePath("files.ini"), "C:\\A.TXT", "Attributes", attributes));
        EXPECT_EQ(GetFileAttributesA("C:\\a.txt"), FILE_ATTRIBUTE_ARCHIVE);
    }
    // In a Translation list whose first entry is no hex number, only the valid entry is kept, so
    // the table is 4 bytes: one language and code page pair.
    ASSERT_TRUE(
        ini::Write(m->StatePath("files.ini"), "C:\\APP.EXE", "Translation", "zzzz04B0, 040904B0"));
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA("C:\\app.exe", &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA("C:\\app.exe", 0, size, block.data()));
    const void* p = nullptr;
    unsigned len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &len));
    EXPECT_EQ(len, 4u);
}

TEST(FileSystem, VersionResourcesAnswerTheirQueries) {
    TestMachine m("xp");
    WriteFile(m->DriveRoot('C') / "app.exe", "x");
    SetFileVersionResource("C:\\APP.EXE", {{0x0409, 0x04B0}, {0x0407, 0x04E4}},
                           {{"040904B0\\ProductVersion", "1.2.3.4"},
                            {"040904B0\\FileDescription", "App"},
                            {"040704E4\\CompanyName", "Example"}});
    // The handle starts nonzero so the test can show that the call sets it to 0.
    DWORD handle = 7;
    const std::size_t reads = ini::FileReadCount();
    DWORD size = GetFileVersionInfoSizeA("c:\\app.exe", &handle);
    EXPECT_EQ(ini::FileReadCount() - reads, 1u);  // the block from one look at files.ini
    ASSERT_GT(size, 0u);
    EXPECT_EQ(handle, 0u);
    std::vector<char> block(size);
    const std::size_t blockReads = ini::FileReadCount();
    ASSERT_TRUE(GetFileVersionInfoA("c:\\app.exe", 0, size, block.data()));
    EXPECT_EQ(ini::FileReadCount() - blockReads, 1u);
    const void* p = nullptr;
    unsigned len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &p, &len));
    // Two pairs of two-byte words make 8 bytes, and each word is read little-endian.
    ASSERT_EQ(len, 8u);
    const auto* words = static_cast<const unsigned char*>(p);
    EXPECT_EQ(words[0] | (words[1] << 8), 0x0409);
    EXPECT_EQ(words[2] | (words[3] << 8), 0x04B0);
    ASSERT_TRUE(
        VerQueryValueA(block.data(), "\\StringFileInfo\\040904B0\\ProductVersion", &p, &len));
    EXPECT_STREQ(static_cast<const char*>(p), "1.2.3.4");
    // len counts the string's characters including its terminator: seven plus one.
    EXPECT_EQ(len, 8u);
    // Strings belong to one translation, and ProductVersion exists only under 040904B0.
    EXPECT_FALSE(
        VerQueryValueA(block.data(), "\\StringFileInfo\\040704E4\\ProductVersion", &p, &len));
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040704E4\\CompanyName", &p, &len));
    EXPECT_STREQ(static_cast<const char*>(p), "Example");

    WriteFile(m->DriveRoot('C') / "plain.exe", "x");
    // Both a file with no version resource and a missing file give size 0.
    EXPECT_EQ(GetFileVersionInfoSizeA("C:\\plain.exe", &handle), 0u);
    EXPECT_EQ(GetFileVersionInfoSizeA("C:\\absent.exe", &handle), 0u);
}

// Setting "c:\\work" stores the spelling on disk, "C:\\Work", and relative paths then resolve
// below it.
TEST(FileSystem, CurrentDirectoryTakesRelativePaths) {
    TestMachine m("xp");
    std::filesystem::create_directories(m->DriveRoot('C') / "Work" / "Sub");
    ASSERT_TRUE(SetCurrentDirectoryA("c:\\work"));
    char buffer[260];
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    EXPECT_EQ(std::string(buffer, n), "C:\\Work");
    EXPECT_EQ(ResolvePath("sub\\f.txt"), m->DriveRoot('C') / "Work" / "Sub" / "f.txt");
    // Needs 8 characters: the 7 of "C:\\Work" plus the terminator.
    EXPECT_EQ(GetCurrentDirectoryA(3, buffer), 8u) << "too small: the size needed";
    EXPECT_FALSE(SetCurrentDirectoryA("C:\\NoSuchFolder"));
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
}

// A drive makes a path absolute whatever its separators; a drive without a root after it
// ("C:x") is relative to the current directory on that drive. Each spelling names one file,
// under one full name.
TEST(FileSystem, FullNamesOfEverySpelling) {
    TestMachine m("xp");
    std::filesystem::create_directories(m->DriveRoot('C') / "Work" / "Sub");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Work"));
    const struct {
        const char* path;
        const char* full;
    } cases[] = {
        {"C:/Profiles/save me/x.wdo", "C:\\Profiles\\save me\\x.wdo"},
        {"c:\\Profiles/x.wdo", "C:\\Profiles\\x.wdo"},
        {"C:x.wdo", "C:\\Work\\x.wdo"},
        {"c:sub/x.wdo", "C:\\Work\\sub\\x.wdo"},
        {"x.wdo ", "C:\\Work\\x.wdo"},
        {"Sub\\x.wdo.", "C:\\Work\\Sub\\x.wdo"},
        {"\\Profiles/./a/../x.wdo", "C:\\Profiles\\x.wdo"},
        {"..\\x.wdo", "C:\\x.wdo"},
        {"D:x.wdo", "D:\\x.wdo"},  // the current directory is on another drive
        {"/tmp/a b ", "/tmp/a b "},
        {"\\\\server\\share\\x.wdo", "\\\\server\\share\\x.wdo"},
    };
    // Trailing blanks and dots are dropped from Windows names, but a host path like "/tmp/a b "
    // keeps its blank, and a UNC name is returned as given.
    for (const auto& c : cases)
        EXPECT_EQ(FullPathName(c.path), c.full) << c.path;
    EXPECT_EQ(ResolvePath("C:sub\\f.txt"), m->DriveRoot('C') / "Work" / "Sub" / "f.txt");
    EXPECT_EQ(ResolvePath("C:/Work/sub/f.txt"), m->DriveRoot('C') / "Work" / "Sub" / "f.txt");
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\"));
    // After the current directory moves to the root, "C:x" follows it there.
    EXPECT_EQ(FullPathName("C:x.wdo"), "C:\\x.wdo");
    EXPECT_EQ(ResolvePath("C:sub\\f.txt"), m->DriveRoot('C') / "sub" / "f.txt");
}
