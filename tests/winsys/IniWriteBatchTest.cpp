// Writes held by an IniWriteBatch: each file takes all of them in one replace, what another
// program changed meanwhile stays, and what cannot be written fails at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/common/FileWriteWatch.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"

using namespace winsys;
using testing_support::FileWriteWatch;
using testing_support::ReadFile;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace {

constexpr const char* kStart =
    "[Proxy]\r\n"
    "Use HTTP=0\r\n"
    "HTTP Server=\r\n"
    "Old=gone soon\r\n"
    "\r\n"
    "[User Prefs]\r\n"
    "Home URL=http://start.example/\r\n";

std::string Get(const char* section, const char* key, const std::string& file) {
    char buffer[256] = {};
    GetPrivateProfileStringA(section, key, "", buffer, sizeof buffer, file.c_str());
    return buffer;
}

class IniWriteBatchTest : public ::testing::Test {
protected:
    TestMachine m{"xp"};
    std::filesystem::path host = m.ProgramDir() / "opera6.ini";
    std::string file = host.string();
    std::string other = (m.ProgramDir() / "other.ini").string();
    void SetUp() override { WriteFile(host, kStart); }
};

}  // namespace

TEST_F(IniWriteBatchTest, AFileTakesAllHeldWritesInOneReplace) {
    FileWriteWatch watch(host);
    {
        IniWriteBatch batch;
        ASSERT_TRUE(WritePrivateProfileStringA("Proxy", "Use HTTP", "1", file.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("Proxy", "HTTP Server", "proxy:8080", file.c_str()));
        ASSERT_TRUE(WritePrivateProfileStringA("Proxy", "Old", nullptr, file.c_str()));
        ASSERT_TRUE(
            WritePrivateProfileStringA("User Agent", "Spoof UserAgent ID", "3", file.c_str()));
        // Held: this thread reads them, the file does not have them yet.
        EXPECT_EQ(Get("Proxy", "HTTP Server", file), "proxy:8080");
        EXPECT_EQ(Get("Proxy", "Old", file), "");
        EXPECT_EQ(ReadFile(host), kStart);
        EXPECT_EQ(watch.Count(), 0);
        // Another program changes the file meanwhile.
        WriteFile(host, std::string(kStart) + "[Other Program]\r\nKept=1\r\n");
        EXPECT_TRUE(batch.Flush());
    }
    EXPECT_EQ(watch.Count(), 2);  // the other program's write, and one replace
    EXPECT_EQ(ReadFile(host),
              "[Proxy]\r\n"
              "Use HTTP=1\r\n"
              "HTTP Server=proxy:8080\r\n"
              "\r\n"
              "[User Prefs]\r\n"
              "Home URL=http://start.example/\r\n"
              "[Other Program]\r\n"
              "Kept=1\r\n"
              "[User Agent]\r\n"
              "Spoof UserAgent ID=3\r\n");
}

TEST_F(IniWriteBatchTest, TheEndOfTheBatchWritesWhatIsHeldAndDiscardWritesNothing) {
    {
        IniWriteBatch batch;
        ASSERT_TRUE(WritePrivateProfileStringA("Proxy", "Use HTTP", "1", file.c_str()));
        {
            IniWriteBatch inner;  // joins the outer batch
            ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "v", other.c_str()));
        }
        EXPECT_FALSE(std::filesystem::exists(other));
    }
    EXPECT_EQ(Get("Proxy", "Use HTTP", file), "1");
    EXPECT_EQ(Get("S", "K", other), "v");

    const std::string before = ReadFile(host);
    {
        IniWriteBatch batch;
        ASSERT_TRUE(WritePrivateProfileStringA("Proxy", "Use HTTP", "0", file.c_str()));
        batch.Discard();
        EXPECT_EQ(Get("Proxy", "Use HTTP", file), "1");
    }
    EXPECT_EQ(ReadFile(host), before);
}

// As on Windows, a write with no section, key and value flushes that one file.
TEST_F(IniWriteBatchTest, AFlushCallWritesOneFile) {
    IniWriteBatch batch;
    ASSERT_TRUE(WritePrivateProfileStringA("Proxy", "Use HTTP", "1", file.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "v", other.c_str()));
    ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, file.c_str()));
    EXPECT_NE(ReadFile(host).find("Use HTTP=1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_TRUE(WriteProfileStringA(nullptr, nullptr, nullptr));  // nothing held for WIN.INI
    EXPECT_TRUE(batch.Flush());
    EXPECT_EQ(ReadFile(other), "[S]\r\nK=v\r\n");
}

TEST_F(IniWriteBatchTest, WhatCannotBeWrittenFailsAtOnceOrAtTheFlush) {
    IniWriteBatch batch;
    const std::string nowhere = (m.ProgramDir() / "no-folder" / "x.ini").string();
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "V", nowhere.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    const std::string readOnly = "C:\\readonly.ini";
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "1", readOnly.c_str()));
    ASSERT_TRUE(batch.Flush());
    ASSERT_TRUE(SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "2", readOnly.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

    // The folder goes away between the write and the flush.
    const std::filesystem::path folder = m.ProgramDir() / "sub";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "K", "V", (folder / "x.ini").string().c_str()));
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(WritePrivateProfileStringA("Proxy", "Use HTTP", "1", file.c_str()));
    EXPECT_FALSE(batch.Flush());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Get("Proxy", "Use HTTP", file), "1");  // the other file was written
}

// A run of writes in a look scope looks once at each file, missing or there: a folder
// removed behind the run's back is found by the flush (outside a scope, by the next write).
// This thread's own writes of the file, and its changes of a file's attributes, end what
// the scope saw: a file marked read-only refuses the next write at once.
TEST_F(IniWriteBatchTest, ALookScopeSeesAFileOnceAndItsOwnWritesAlways) {
    const std::filesystem::path folder = m.ProgramDir() / "sub";
    const std::string saved = (folder / "saved.wdo").string();
    for (const bool there : {false, true}) {
        for (const bool scoped : {false, true}) {
            SCOPED_TRACE(std::string(there ? "a file that is there" : "a missing file") +
                         (scoped ? ", in a look scope" : ", without one"));
            std::filesystem::create_directories(folder);
            if (there) {
                WriteFile(folder / "saved.wdo", "[Network]\r\nAdapter=0\r\n");
            }
            IniWriteBatch batch;
            std::optional<IniLookScope> look;
            if (scoped) {
                look.emplace();
            }
            ASSERT_TRUE(WritePrivateProfileStringA("Network", "Adapter", "1", saved.c_str()));
            std::filesystem::remove_all(folder);
            EXPECT_EQ(WritePrivateProfileStringA("Network", "IPAddress", "2", saved.c_str()) != 0,
                      scoped);
            EXPECT_FALSE(batch.Flush());
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
        }
    }

    // Read-only after the scope's own flush, and after a change of attributes alone.
    for (const bool flushed : {true, false}) {
        SCOPED_TRACE(flushed ? "flushed before" : "not flushed");
        std::filesystem::create_directories(folder);
        WriteFile(folder / "saved.wdo", "[Network]\r\nAdapter=0\r\n");
        ASSERT_TRUE(SetFileAttributesA(saved.c_str(), FILE_ATTRIBUTE_NORMAL));
        {
            IniWriteBatch batch;
            const IniLookScope look;
            ASSERT_TRUE(WritePrivateProfileStringA("Network", "Adapter", "1", saved.c_str()));
            if (flushed) {
                ASSERT_TRUE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, saved.c_str()));
            }
            ASSERT_TRUE(SetFileAttributesA(saved.c_str(), FILE_ATTRIBUTE_READONLY));
            EXPECT_FALSE(WritePrivateProfileStringA("Network", "IPAddress", "2", saved.c_str()));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
            EXPECT_TRUE(batch.Flush());
        }
        EXPECT_EQ(ReadFile(folder / "saved.wdo"), "[Network]\r\nAdapter=1\r\n");
    }
}

// A file written key by key, as a profile is saved: keys that grow the file at its end and
// keys that go into a section above; each reads back at once, and the file is as written.
TEST_F(IniWriteBatchTest, KeysWrittenOneByOneReadBackAtOnce) {
    const std::string saved = (m.ProgramDir() / "saved.wdo").string();
    WriteFile(saved, "Loose=before any section\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case writes[] = {
        {"Network", "Adapter", "1"},      {"Network", "IP", "10.0.0.1"}, {"Printer", "Name", "LPT"},
        {"Network", "Mask", "255.0.0.0"},  // into the section above: lines below move
        {"Printer", "Port", "LPT1:"},     {"network", "ip", "10.0.0.2"}, {"Opera", "IP", "none"},
        {"Printer", "Name", nullptr},     {"Opera", "Home", "x"},
    };
    {
        IniWriteBatch batch;
        for (const Case& write : writes) {
            ASSERT_TRUE(
                WritePrivateProfileStringA(write.section, write.key, write.value, saved.c_str()));
            for (const Case& read : writes) {
                if (&read > &write) {
                    break;
                }
                // The last write of each key counts.
                const Case* last = &read;
                for (const Case& later : writes) {
                    if (&later > &write) {
                        break;
                    }
                    if (EqualsNoCase(later.section, read.section) &&
                        EqualsNoCase(later.key, read.key)) {
                        last = &later;
                    }
                }
                EXPECT_EQ(Get(read.section, read.key, saved), last->value ? last->value : "")
                    << "after " << write.section << "/" << write.key;
            }
        }
        ASSERT_TRUE(batch.Flush());
    }
    EXPECT_EQ(ReadFile(saved),
              "Loose=before any section\r\n"
              "[Network]\r\n"
              "Adapter=1\r\n"
              "IP=10.0.0.2\r\n"
              "Mask=255.0.0.0\r\n"
              "[Printer]\r\n"
              "Port=LPT1:\r\n"
              "[Opera]\r\n"
              "IP=none\r\n"
              "Home=x\r\n");
    EXPECT_EQ(Get("Opera", "Home", saved), "x");
    EXPECT_EQ(Get("Network", "Loose", saved), "");
}

// The flush of a file that still holds what the batch's writes were applied to writes that
// result as it is; a file another program changed meanwhile takes the writes anew. Either
// way the file is as if the writes were made at the flush.
TEST_F(IniWriteBatchTest, AFlushCopiesTheFileOnlyWhenItChangedMeanwhile) {
    std::string start = kStart;
    for (int i = 0; i < 1000; ++i) {
        start += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    }
    const std::size_t lines = 1007;
    for (const bool changedMeanwhile : {false, true}) {
        SCOPED_TRACE(changedMeanwhile ? "changed meanwhile" : "unchanged");
        WriteFile(host, start);
        const std::string outside = start + "[Other Program]\r\nKept=1\r\n";
        const std::size_t before = ini::CopiedLineCount();
        {
            IniWriteBatch batch;
            ASSERT_TRUE(WritePrivateProfileStringA("Proxy", "Use HTTP", "1", file.c_str()));
            ASSERT_TRUE(WritePrivateProfileStringA("User Prefs", "Key5", nullptr, file.c_str()));
            ASSERT_TRUE(WritePrivateProfileStringA("New", "K", "v", file.c_str()));
            EXPECT_EQ(ini::CopiedLineCount() - before, lines);  // the batch's view
            if (changedMeanwhile) {
                WriteFile(host, outside);
            }
            ASSERT_TRUE(batch.Flush());
        }
        EXPECT_EQ(ini::CopiedLineCount() - before, changedMeanwhile ? 2 * lines + 2 : lines);
        std::string expected = changedMeanwhile ? outside : start;
        expected.replace(expected.find("Use HTTP=0"), 10, "Use HTTP=1");
        expected.erase(expected.find("Key5="), 8);
        expected += "[New]\r\nK=v\r\n";
        EXPECT_EQ(ReadFile(host), expected);
        EXPECT_EQ(Get("New", "K", file), "v");
        EXPECT_EQ(Get("Other Program", "Kept", file), changedMeanwhile ? "1" : "");
    }
}
