#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"

using namespace winsys;
using testing_support::ReadFile;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace {

const char* kProfile =
    "; comment line\r\n"
    "[General]\r\n"
    "  Name  =  Office LAN  \r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    ";Hidden=yes\r\n"
    "Empty=\r\n"
    "\r\n"
    "[Other]\r\n"
    "Key=other value\r\n";

std::string Get(const char* section, const char* key, const char* def, const std::string& file,
                DWORD size = 255) {
    std::string buffer(size, '\x7F');
    DWORD n = GetPrivateProfileStringA(section, key, def, buffer.data(), size, file.c_str());
    return buffer.substr(0, n);
}

class IniTest : public ::testing::Test {
protected:
    TestMachine m{"xp"};
    std::string file = (m.ProgramDir() / "test.wdo").string();
    void SetUp() override { WriteFile(file, kProfile); }
};

}  // namespace

TEST_F(IniTest, ReadingRules) {
    struct Case {
        const char* section;
        const char* key;
        const char* def;
        std::string expected;
    };
    const Case cases[] = {
        {"General", "Name", "", "Office LAN"},
        {"GENERAL", "name", "", "Office LAN"},
        {"General", "Quoted", "", "  padded  "},
        {"General", "Single", "", "x"},
        {"General", "Dup", "", "first"},
        {"General", ";Hidden", "d", "d"},
        {"General", "Hidden", "d", "d"},
        {"General", "Empty", "d", ""},
        {"General", "Missing", "default", "default"},
        {"General", "Missing", "trailing  ", "trailing"},
        {"Nowhere", "Name", "def", "def"},
        {"Other", "Key", "", "other value"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Get(c.section, c.key, c.def, file), c.expected) << c.section << "/" << c.key;
    }
    EXPECT_EQ(Get("General", "Name", "x", (m.ProgramDir() / "missing.ini").string()), "x");
}

TEST_F(IniTest, AtMostSizeMinusOneCharactersArrive) {
    char buffer[5];
    DWORD n = GetPrivateProfileStringA("General", "Name", "", buffer, sizeof buffer, file.c_str());
    EXPECT_EQ(n, 4u);
    EXPECT_STREQ(buffer, "Offi");
}

TEST_F(IniTest, ListsKeysAndSections) {
    std::string keys = Get("General", nullptr, "", file, 255);
    EXPECT_EQ(keys, std::string("Name\0Quoted\0Single\0Dup\0dup\0Empty\0", 33));
    std::string sections = Get(nullptr, nullptr, "", file, 255);
    EXPECT_EQ(sections, std::string("General\0Other\0", 14));
    // A list that does not fit is cut and still ends with two NULs.
    char small[8];
    DWORD n = GetPrivateProfileStringA(nullptr, nullptr, "", small, sizeof small, file.c_str());
    EXPECT_EQ(n, 6u);
    EXPECT_EQ(std::string(small, 8),
              std::string("General\0", 8).substr(0, 6) + std::string(2, '\0'));
}

TEST_F(IniTest, WritingKeepsEveryOtherLine) {
    ASSERT_TRUE(WritePrivateProfileStringA("general", "NAME", "Home", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("General", "NewKey", "new", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Added", "K", "v", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("Other", "Key", nullptr, file.c_str()));
    EXPECT_EQ(ReadFile(file),
              "; comment line\r\n"
              "[General]\r\n"
              "Name=Home\r\n"
              "Quoted=\"  padded  \"\r\n"
              "Single='x'\r\n"
              "Dup=first\r\n"
              "dup=second\r\n"
              ";Hidden=yes\r\n"
              "Empty=\r\n"
              "NewKey=new\r\n"
              "\r\n"
              "[Other]\r\n"
              "[Added]\r\n"
              "K=v\r\n");
    ASSERT_TRUE(WritePrivateProfileStringA("General", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(ReadFile(file), "; comment line\r\n[Other]\r\n[Added]\r\nK=v\r\n");
    EXPECT_TRUE(std::filesystem::exists(file));
    for (const auto& entry : std::filesystem::directory_iterator(m.ProgramDir())) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "a temporary file was left behind";
    }
}

TEST_F(IniTest, CreatesFilesOnlyWhereTheFolderExists) {
    std::string fresh = (m.ProgramDir() / "fresh.ini").string();
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "V", fresh.c_str()));
    EXPECT_EQ(ReadFile(fresh), "[S]\r\nK=V\r\n");
    std::string nowhere = (m.ProgramDir() / "no-folder" / "x.ini").string();
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "V", nowhere.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // Deleting from a file that does not exist creates nothing.
    std::string absent = (m.ProgramDir() / "absent.ini").string();
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", nullptr, absent.c_str()));
    EXPECT_FALSE(std::filesystem::exists(absent));
}

// A FIFO where a browser's INI file belongs reads as a missing file at once, instead of
// holding every start until some program writes into it; a write leaves it alone.
TEST_F(IniTest, AFifoReadsAsMissingAtOnceAndIsNotWritten) {
    const std::string fifo = (m.ProgramDir() / "pipe.ini").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return Get("S", "K", "default", fifo); });
    const bool done = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!done) {
        // Lets a read that waits for a writer end, so that the test itself ends.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    ASSERT_TRUE(done) << "reading the FIFO waited for a writer";
    EXPECT_EQ(read.get(), "default");
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", fifo.c_str()));
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(IniTest, BareNamesLiveInTheWindowsFolderAndReadOnlyFilesRefuseWrites) {
    ASSERT_TRUE(WriteProfileStringA("windows", "Device", "LaserJet,winspool,LPT1:"));
    std::filesystem::path winIni = ResolvePath(m->Identity().windowsDir + "\\WIN.INI");
    EXPECT_NE(ReadFile(winIni).find("Device=LaserJet,winspool,LPT1:"), std::string::npos);
    char buffer[64];
    GetProfileStringA("Windows", "device", "", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "LaserJet,winspool,LPT1:");

    std::string windowsFile = "C:\\readonly.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "1", windowsFile.c_str()));
    ASSERT_TRUE(SetFileAttributesA(windowsFile.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "2", windowsFile.c_str()));
    GetPrivateProfileStringA("S", "K", "", buffer, sizeof buffer, "c:\\READONLY.INI");
    EXPECT_STREQ(buffer, "1");
}

TEST_F(IniTest, LineBreaksCannotAddLinesOfTheirOwn) {
    ASSERT_TRUE(WritePrivateProfileStringA("General", "Name", "Home\r\n[Forged]\r\nKey=evil",
                                           file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("New\nSection", "K\rX=1", "v", file.c_str()));
    EXPECT_EQ(Get("General", "Name", "", file), "Home");
    EXPECT_EQ(Get("Forged", "Key", "none", file), "none");
    EXPECT_EQ(Get("New", "K", "", file), "v");
    EXPECT_EQ(ReadFile(file).find("evil"), std::string::npos);
}

// CR LF, LF and a lone CR each end a line: a file saved with old Macintosh line ends reads
// as the same sections and keys, and a write keeps the file's own line end.
TEST_F(IniTest, EveryKindOfLineEndEndsALine) {
    struct Case {
        const char* name;
        const char* eol;
    };
    const Case cases[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
    for (const Case& c : cases) {
        std::string content = kProfile;
        for (std::size_t at = content.find("\r\n"); at != std::string::npos;
             at = content.find("\r\n", at + std::string(c.eol).size()))
            content.replace(at, 2, c.eol);
        WriteFile(file, content);
        EXPECT_EQ(Get(nullptr, nullptr, "", file), std::string("General\0Other\0", 14)) << c.name;
        EXPECT_EQ(Get("General", "Name", "", file), "Office LAN") << c.name;
        EXPECT_EQ(Get("Other", "Key", "", file), "other value") << c.name;
        EXPECT_EQ(Get("General", "Hidden", "d", file), "d") << c.name;
        ASSERT_TRUE(WritePrivateProfileStringA("Other", "Added", "1", file.c_str())) << c.name;
        EXPECT_EQ(ReadFile(file), content + "Added=1" + c.eol) << c.name;
    }
    // A lone CR inside a file of CR LF lines ends a line too.
    WriteFile(file, "[A]\r\nK=1\r[B]\r\nK=2\r\n");
    EXPECT_EQ(Get("B", "K", "", file), "2");
    EXPECT_EQ(Get("A", "K", "", file), "1");
}

// A write changes only the lines it means to: every other line keeps its bytes and its own
// line end in a file that mixes them (or was converted twice, CR CR LF), a last line without
// a line end keeps going without one, and the Ctrl-Z that DOS tools put at the end stays the
// last byte, no part of the line before it. New lines take the file's CR LF.
TEST_F(IniTest, AWriteKeepsEveryOtherByte) {
    const struct {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"mixed line ends, a value replaced", "[A]\r\nK=1\nL=2\r\n[B]\nM=3\n", "A", "K", "9",
         "[A]\r\nK=9\nL=2\r\n[B]\nM=3\n"},
        {"mixed line ends, a key added", "[A]\nK=1\r\n[B]\nM=3\n", "A", "N", "5",
         "[A]\nK=1\r\nN=5\r\n[B]\nM=3\n"},
        {"CR CR LF", "[A]\r\r\nK=1\r\r\n[B]\r\r\nM=3\r\r\n", "B", "M", "4",
         "[A]\r\r\nK=1\r\r\n[B]\r\r\nM=4\r\r\n"},
        {"a lone CR inside a line", "[A]\r\nNote=a\rb\r\nK=1\r\n", "A", "K", "2",
         "[A]\r\nNote=a\rb\r\nK=2\r\n"},
        {"no line end after the last line, replaced", "[A]\r\nK=1", "A", "K", "2", "[A]\r\nK=2"},
        {"no line end after the last line, a key added", "[A]\r\nK=1", "A", "N", "5",
         "[A]\r\nK=1\r\nN=5\r\n"},
        {"Ctrl-Z after the last line, a key added", "[A]\r\nK=1\r\n\x1A", "A", "N", "5",
         "[A]\r\nK=1\r\nN=5\r\n\x1A"},
        {"Ctrl-Z right after the last value, replaced", "[A]\r\nK=1\x1A", "A", "K", "2",
         "[A]\r\nK=2\x1A"},
        {"Ctrl-Z, a section added", "[A]\r\nK=1\r\n\x1A", "B", "M", "3",
         "[A]\r\nK=1\r\n[B]\r\nM=3\r\n\x1A"},
        {"Ctrl-Z, the last key deleted", "[A]\r\nK=1\r\nL=2\x1A", "A", "L", nullptr,
         "[A]\r\nK=1\r\n\x1A"},
        {"Ctrl-Z with a line end after it, replaced", "[A]\r\nK=1\x1A\r\n", "A", "K", "2",
         "[A]\r\nK=2\x1A\r\n"},
        {"Ctrl-Z on a line of its own, a key added", "[A]\r\nK=1\r\n\x1A\r\n", "A", "N", "5",
         "[A]\r\nK=1\r\nN=5\r\n\x1A\r\n"},
        {"Ctrl-Z inside the text is a byte like any other",
         "[A]\r\nK=1\x1A"
         "2\r\n",
         "A", "N", "5",
         "[A]\r\nK=1\x1A"
         "2\r\nN=5\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, c.before);
        ASSERT_TRUE(WritePrivateProfileStringA(c.section, c.key, c.value, file.c_str()));
        EXPECT_EQ(ReadFile(file), c.after);
    }
}

// What a read gives for the lines a hand edit leaves: the end-of-file mark is no part of the
// last value; a key line without "=" has no value, so the read gives the default; an empty
// name ("[]", "=x") is not listed, and does not hide the names after it.
TEST_F(IniTest, ReadsOfHandEditedLines) {
    WriteFile(file, "[]\r\n=x\r\n[A]\r\n=stray\r\nBare\r\nK=1\r\nLast=end\x1A");
    EXPECT_EQ(Get("A", "Last", "", file), "end");
    WriteFile(file, "[A]\r\nLast=end\x1A\r\n");
    EXPECT_EQ(Get("A", "Last", "", file), "end");
    WriteFile(file, "[]\r\n=x\r\n[A]\r\n=stray\r\nBare\r\nK=1\r\nLast=end\x1A");
    EXPECT_EQ(Get("A", "Bare", "default", file), "default");
    EXPECT_EQ(Get("A", "K", "", file), "1");
    EXPECT_EQ(Get(nullptr, nullptr, "", file), std::string("A\0", 2));
    EXPECT_EQ(Get("A", nullptr, "", file), std::string("Bare\0K\0Last\0", 12));
    EXPECT_EQ(ini::Read(file, "A", "Bare"), std::nullopt);
    EXPECT_EQ(ini::Keys(file, "A"), (std::vector<std::string>{"Bare", "K", "Last"}));
    // A value given to the bare key makes it a key like any other.
    ASSERT_TRUE(WritePrivateProfileStringA("A", "Bare", "now", file.c_str()));
    EXPECT_EQ(Get("A", "Bare", "default", file), "now");
    EXPECT_EQ(ReadFile(file), "[]\r\n=x\r\n[A]\r\n=stray\r\nBare=now\r\nK=1\r\nLast=end\x1A");
}

// A long file is parsed once for all its reads, while a reader still sees every change made
// to it, by whatever means, at once.
TEST_F(IniTest, ALongFileIsParsedOnceForAllItsReads) {
    std::string text = "[Head]\r\nFirst=1\r\n[Long]\r\n";
    for (int i = 0; i < 100000; ++i) {
        text += "k" + std::to_string(i) + "=" + std::to_string(i % 7) + "\r\n";
    }
    text += "[Tail]\r\nLast=end\r\n";
    const std::string big = (m.ProgramDir() / "big.wdo").string();
    WriteFile(big, text);

    const std::size_t before = ini::ParsedLineCount();
    for (int i = 0; i < 100000; i += 997) {
        EXPECT_EQ(Get("long", ("K" + std::to_string(i)).c_str(), "", big), std::to_string(i % 7));
    }
    EXPECT_EQ(Get("Tail", "Last", "", big), "end");
    EXPECT_EQ(Get("Long", "k100000", "none", big), "none");
    EXPECT_EQ(Get(nullptr, nullptr, "", big, 255), std::string("Head\0Long\0Tail\0", 15));
    EXPECT_EQ(ini::Keys(big, "Long").size(), 100000u);
    EXPECT_EQ(ini::ParsedLineCount() - before, 100005u);  // each line once

    // Forgotten, the file is parsed again by its next read, and reads the same.
    ini::ForgetParsedFiles();
    EXPECT_EQ(Get("Tail", "Last", "", big), "end");
    EXPECT_EQ(Get("long", "K42", "", big), "0");
    EXPECT_EQ(ini::ParsedLineCount() - before, 2 * 100005u);

    // A write keeps the text it wrote parsed: the reads after it parse nothing.
    ASSERT_TRUE(WritePrivateProfileStringA("Tail", "Last", "changed", big.c_str()));
    const std::size_t written = ini::ParsedLineCount();
    EXPECT_EQ(Get("Tail", "Last", "", big), "changed");
    EXPECT_EQ(Get("long", "K42", "", big), "0");
    EXPECT_EQ(ini::ParsedLineCount(), written);

    // Forgotten since a mark: what was kept before it stays, what was kept after it goes.
    const std::string small = (m.ProgramDir() / "small.ini").string();
    WriteFile(small, "[S]\r\nK=v\r\n");
    const std::uint64_t mark = ini::ParsedFilesMark();
    EXPECT_EQ(Get("S", "K", "", small), "v");
    ini::ForgetParsedFilesSince(mark);
    const std::size_t kept = ini::ParsedLineCount();
    EXPECT_EQ(Get("Tail", "Last", "", big), "changed");
    EXPECT_EQ(ini::ParsedLineCount(), kept);
    EXPECT_EQ(Get("S", "K", "", small), "v");
    EXPECT_EQ(ini::ParsedLineCount(), kept + 2);
}

// In a read scope a file is opened and parsed by its first read only; the scope's own writes
// (at once or held by a batch) reach its later reads; outside a scope every read sees the
// file as it is.
TEST_F(IniTest, AReadScopeReadsEachFileOnce) {
    const std::string other = (m.ProgramDir() / "other.ini").string();
    WriteFile(other, "[S]\r\nK=1\r\n");
    std::size_t before = ini::FileReadCount();
    EXPECT_EQ(Get("General", "Name", "", file), "Office LAN");
    EXPECT_EQ(Get("Other", "Key", "", file), "other value");
    EXPECT_EQ(ini::FileReadCount() - before, 2u);  // outside a scope, each read reads
    {
        const IniReadScope scope;
        before = ini::FileReadCount();
        EXPECT_EQ(Get("General", "Name", "", file), "Office LAN");
        EXPECT_EQ(Get("Other", "Key", "", file), "other value");
        EXPECT_EQ(Get("Other", nullptr, "", file), std::string("Key\0", 4));
        EXPECT_EQ(ini::Read(file, "General", "Dup"), "first");
        EXPECT_EQ(Get("S", "K", "", other), "1");
        EXPECT_EQ(Get("S", "K", "", other), "1");
        EXPECT_EQ(ini::FileReadCount() - before, 2u);  // each file once
        // A change by another program is not looked for until the scope ends.
        WriteFile(other, "[S]\r\nK=2\r\n");
        EXPECT_EQ(Get("S", "K", "", other), "1");
        {
            // A nested scope joins: its end keeps what the outer one read.
            const IniReadScope inner;
            EXPECT_EQ(Get("Other", "Key", "", file), "other value");
            // The scope's own write reads the file as it is and is seen at once.
            ASSERT_TRUE(WritePrivateProfileStringA("General", "Name", "Home", file.c_str()));
        }
        before = ini::FileReadCount();
        EXPECT_EQ(Get("General", "Name", "", file), "Home");
        EXPECT_EQ(Get("Other", "Key", "", file), "other value");
        {
            IniWriteBatch batch;
            ASSERT_TRUE(WritePrivateProfileStringA("Other", "Key", "held", file.c_str()));
            EXPECT_EQ(Get("Other", "Key", "", file), "held");
            ASSERT_TRUE(batch.Flush());
        }
        EXPECT_EQ(Get("Other", "Key", "", file), "held");
        EXPECT_EQ(Get("General", "Name", "", file), "Home");
        EXPECT_EQ(ini::FileReadCount() - before, 1u);  // the flush's own read of the file
        // A file the scope writes first is created and read as written.
        const std::string made = (m.ProgramDir() / "made.ini").string();
        ASSERT_TRUE(WritePrivateProfileStringA("New", "A", "b", made.c_str()));
        EXPECT_EQ(Get("New", "A", "", made), "b");
    }
    EXPECT_NE(ReadFile(file).find("Name=Home\r\n"), std::string::npos);
    EXPECT_NE(ReadFile(file).find("Key=held\r\n"), std::string::npos);
    // Ended, the scope's reads see every change at once again.
    EXPECT_EQ(Get("S", "K", "", other), "2");
    WriteFile(other, "[S]\r\nK=3\r\n");
    EXPECT_EQ(Get("S", "K", "", other), "3");

    // A later scope looks afresh at the file and at the name it goes by: a file that
    // another program made meanwhile, in another case, is the one it reads.
    {
        const IniReadScope first;
        EXPECT_EQ(Get("S", "K", "none", "Later.ini"), "none");
    }
    WriteFile(m.HostPath("C:\\WINDOWS") / "LATER.INI", "[S]\r\nK=made\r\n");
    {
        const IniReadScope second;
        EXPECT_EQ(Get("S", "K", "none", "Later.ini"), "made");
    }
}

// A read scope makes the key of each file's attributes once: each write still checks the
// read-only attribute of its own file, whichever file the scope, or one before it, wrote first.
TEST_F(IniTest, EachFileOfAReadScopeKeepsItsOwnReadOnlyAttribute) {
    const std::string writable = "C:\\Writable.ini";
    const std::string locked = "C:\\Locked.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "0", writable.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "0", locked.c_str()));
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto write = [](const std::string& name, const char* value) {
        return WritePrivateProfileStringA("S", "K", value, name.c_str()) != FALSE;
    };
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held in a batch" : "written at once");
        {
            const IniReadScope scope;
            std::optional<IniWriteBatch> batch;
            if (held) {
                batch.emplace();
            }
            EXPECT_TRUE(write(writable, "1"));
            EXPECT_FALSE(write(locked, "1"));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
            EXPECT_TRUE(write(writable, "2"));
        }
        // Later scopes, each file first once, read before it is written: a scope takes up
        // the room the one before left.
        for (const bool lockedFirst : {false, true}) {
            const IniReadScope scope;
            if (lockedFirst) {
                EXPECT_EQ(Get("S", "K", "", locked), "0");
            }
            EXPECT_EQ(Get("S", "K", "", writable), "2");
            EXPECT_EQ(Get("S", "K", "", locked), "0");
            EXPECT_TRUE(write(writable, "2"));
            EXPECT_FALSE(write(locked, "2"));
        }
        EXPECT_EQ(Get("S", "K", "", locked), "0");
    }
}

TEST_F(IniTest, AChangedFileIsReadAnew) {
    EXPECT_EQ(Get("Other", "Key", "", file), "other value");
    // The same length, in place, at once: no time stamp would tell the two apart.
    std::string changed = kProfile;
    changed.replace(changed.find("other value"), 11, "OTHER VALUE");
    WriteFile(file, changed);
    EXPECT_EQ(Get("Other", "Key", "", file), "OTHER VALUE");
    // Written through the calls, and by replacing the file.
    ASSERT_TRUE(WritePrivateProfileStringA("Other", "Key", "third", file.c_str()));
    EXPECT_EQ(Get("Other", "Key", "", file), "third");
    WriteFile(file + ".new", "[Other]\r\nKey=fourth\r\n");
    std::filesystem::rename(file + ".new", file);
    EXPECT_EQ(Get("Other", "Key", "", file), "fourth");
    // Back to a text parsed before, and then gone.
    WriteFile(file, changed);
    EXPECT_EQ(Get("Other", "Key", "", file), "OTHER VALUE");
    std::filesystem::remove(file);
    EXPECT_EQ(Get("Other", "Key", "gone", file), "gone");
}
