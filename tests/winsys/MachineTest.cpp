/*
 * Tests opening a machine folder. A missing, damaged or badly described folder must raise a
 * MachineError whose text names the folder and the part at fault, and a database that is not a
 * registry must be left byte for byte as it was. Two forked processes, each opening the machine on
 * its own, write the same registry, and the parent then counts every key and value they made.
 * Other tests check that journal entries keep their fields, that an unwritable journal is reported
 * once on standard error, that GetVersionExA follows the machine's extended-record setting, and
 * that opening reads machine.ini exactly once.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/common/TestMachine.h"
#include "winsys/Ini.h"
#include "winsys/Journal.h"
#include "winsys/Registry.h"
#include "winsys/Version.h"
#include "winsys/WinReg.h"

using namespace winsys;
using testing_support::TempDir;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace {

// Runs in a child process: opens the machine itself and writes `count` values and keys.
[[noreturn]] void WriteFromChild(const std::filesystem::path& folder, int writer, int count) {
    // Counts registry calls that did not return ERROR_SUCCESS. The exit status is the only way
    // this child's result reaches the parent, which checks it for 0.
    int failures = 0;
    try {
        // Each child opens the folder itself instead of using the parent's machine, so the
        // registry file really is written by two processes at once.
        auto machine = Machine::Open(folder);
        Registry& reg = machine->Reg();
        for (int i = 0; i < count; ++i) {
            HKEY key = 0;
            // The name joins the writer and the index, e.g. writer 1, i 7 gives
            // SOFTWARE\Shared\W1K7, so no two children make the same subkey and the parent can
            // expect kWriters * kCount distinct subkeys.
            std::string sub =
                "SOFTWARE\\Shared\\W" + std::to_string(writer) + "K" + std::to_string(i);
            if (reg.CreateKeyEx(HKEY_LOCAL_MACHINE, sub.c_str(), 0, "", 0, KEY_ALL_ACCESS, nullptr,
                                &key, nullptr) != ERROR_SUCCESS) {
                ++failures;
                continue;
            }
            reg.CloseKey(key);
            HKEY shared = 0;
            // Only KEY_SET_VALUE is asked for, which is all SetValueEx below needs.
            if (reg.OpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared", 0, KEY_SET_VALUE, &shared) !=
                ERROR_SUCCESS) {
                ++failures;
                continue;
            }
            // Value names are made distinct the same way as the keys, e.g. w1v7, so none
            // overwrites another.
            std::string name = "w" + std::to_string(writer) + "v" + std::to_string(i);
            DWORD value = static_cast<DWORD>(i);
            // A REG_DWORD's data is the 4 bytes of the DWORD.
            if (reg.SetValueEx(shared, name.c_str(), 0, REG_DWORD,
                               reinterpret_cast<const BYTE*>(&value), 4) != ERROR_SUCCESS) {
                ++failures;
            }
            reg.CloseKey(shared);
        }
    } catch (...) {
        // Any exception, such as a MachineError from Open, ends the child with 100, which the
        // parent's check for 0 reports. _exit skips atexit handlers and static destructors
        // inherited from the parent process.
        _exit(100);
    }
    // 0 only when every call of every round succeeded, 1 otherwise.
    _exit(failures == 0 ? 0 : 1);
}

}  // namespace

TEST(Machine, TwoProcessesWritingOneRegistryLoseNothing) {
    TestMachine m("xp");
    {
        // SOFTWARE\Shared exists before either child starts.
        HKEY key = 0;
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared", 0, "", 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // 2 writers of 300 each: the parent expects 600 subkeys and 600 values under Shared.
    constexpr int kWriters = 2;
    constexpr int kCount = 300;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        // WriteFromChild never returns, so a child never reaches push_back or another round of
        // this loop; only the parent collects pids.
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            WriteFromChild(m.Get().Folder(), w, kCount);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WIFEXITED is false when a child was ended by a signal, and then there is no exit status
        // to check.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a writer saw a failed registry call";
    }
    HKEY shared = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Shared", 0, KEY_READ, &shared),
              ERROR_SUCCESS);
    DWORD subKeys = 0, values = 0;
    // Counts only the direct subkeys and values of Shared. Getting exactly 600 of each shows that
    // neither process lost the other's writes.
    ASSERT_EQ(RegQueryInfoKeyA(shared, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                               &values, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(shared);
    EXPECT_EQ(subKeys, static_cast<DWORD>(kWriters * kCount));
    EXPECT_EQ(values, static_cast<DWORD>(kWriters * kCount));
}

TEST(Machine, MissingOrDamagedMachinesGiveAnErrorNamingTheFolder) {
    TempDir dir;
    // Open must throw a MachineError whose text holds both the folder path and the given part;
    // returning normally counts as a failure.
    auto expectError = [&](const std::filesystem::path& folder, const std::string& part) {
        try {
            Machine::Open(folder);
            ADD_FAILURE() << "no error for " << folder;
        } catch (const MachineError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(folder.string()), std::string::npos) << what;
            EXPECT_NE(what.find(part), std::string::npos) << what;
        }
    };
    expectError(dir.Path() / "absent", "does not exist");

    auto made = dir.Path() / "made";
    // reset() releases the machine that Create returns, so nothing holds its files while the test
    // damages them.
    Machine::Create(made, "xp").reset();
    // Garbage replaces registry.db, and the -wal and -shm files are removed so no earlier log is
    // left beside it.
    WriteFile(made / "registry.db", std::string(4096, 'x'));
    std::filesystem::remove(made / "registry.db-wal");
    std::filesystem::remove(made / "registry.db-shm");
    expectError(made, "damaged");

    auto noIni = dir.Path() / "noini";
    Machine::Create(noIni, "xp").reset();
    std::filesystem::remove(noIni / "machine.ini");
    expectError(noIni, "machine.ini");

    // "os2" is not a template name. A second Create on a folder that already holds a machine is
    // refused.
    EXPECT_THROW(Machine::Create(dir.Path() / "bad", "os2"), MachineError);
    EXPECT_THROW(Machine::Create(made, "xp"), MachineError) << "a folder that is not empty";
}

// A registry.db that holds no registry's tables is a damaged machine, not a blank one: the
// file stays as it was, and nothing is added to another program's database.
TEST(Machine, ARegistryFileWithoutTheRegistrysTablesIsDamagedAndLeftAlone) {
    const struct {
        const char* label;
        const char* sql;  // run on a new database in registry.db's place; null: an empty file
    } cases[] = {
        {"empty file", nullptr},
        {"another program's database", "CREATE TABLE notes(text); INSERT INTO notes VALUES('x');"},
        {"half a registry", "CREATE TABLE keys(id INTEGER PRIMARY KEY, parent, name, folded);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        const auto folder = dir.Path() / "m";
        Machine::Create(folder, "xp").reset();
        // Removes the database together with its WAL and shared-memory files, so only the file
        // written below stands in registry.db's place.
        for (const char* file : {"registry.db", "registry.db-wal", "registry.db-shm"}) {
            std::filesystem::remove(folder / file);
        }
        // Each case starts from an empty file; when a case has SQL, sqlite3_open turns that file
        // into a database holding it.
        WriteFile(folder / "registry.db", "");
        if (c.sql != nullptr) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((folder / "registry.db").c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        // Snapshot of the file, so the test can check that the failed Open changed nothing in it.
        const std::string before = testing_support::ReadFile(folder / "registry.db");
        try {
            Machine::Open(folder);
            ADD_FAILURE() << "opened as a machine";
        } catch (const MachineError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(folder.string()), std::string::npos) << what;
            EXPECT_NE(what.find("registry.db is damaged"), std::string::npos) << what;
        }
        EXPECT_EQ(testing_support::ReadFile(folder / "registry.db"), before);
        // No -wal file appears, so Open did not leave a write to this database behind.
        EXPECT_FALSE(std::filesystem::exists(folder / "registry.db-wal"));
    }
}

// Every number of machine.ini is read whole and must fit its field; the platform must be
// there. What is read only in part, or cut, would describe another machine.
TEST(Machine, NumbersOfTheDescriptionAreWholeAndInRangeAndThePlatformIsThere) {
    // The smallest description that opens: platform 2, version 5.1.
    const std::string ini = "[Version]\nPlatformId=2\nMajor=5\nMinor=1\n";
    const struct {
        std::string text;    // machine.ini
        const char* damage;  // part of the error; null: the machine opens
    } cases[] = {
        {ini, nullptr},
        {ini + "SuiteMask=0x0300\nServicePackMajor=65535\nProductType=255\n", nullptr},
        {"", "no valid [Version] PlatformId"},
        {"\xEF\xBB\xBF" + ini, "no valid [Version] PlatformId"},
        {"[Version]\nPlatformId=\nMajor=5\n", "no valid [Version] PlatformId"},
        {"[Version]\nPlatformId=7\n", "no valid [Version] PlatformId"},
        {"[Version]\nPlatformId=2junk\n", "[Version] PlatformId is not a number"},
        {"[Version]\nPlatformId=4294967298\n", "[Version] PlatformId is not a number"},
        {"[Version]\nPlatformId=18446744073709551618\n", "[Version] PlatformId is not a number"},
        {"[Version]\nPlatformId=+2\n", "[Version] PlatformId is not a number"},
        {"[Version]\nPlatformId=0x\n", "[Version] PlatformId is not a number"},
        {ini + "Build=2600b\n", "[Version] Build is not a number"},
        {"[Version]\nPlatformId=2\nMajor=-1\n", "[Version] Major is not a number"},
        {ini + "ServicePackMajor=65536\n", "[Version] ServicePackMajor is not a number"},
        {ini + "SuiteMask=0x10100\n", "[Version] SuiteMask is not a number"},
        {ini + "ProductType=256\n", "[Version] ProductType is not a number"},
        {ini + "[Locale]\nCodePage=1252x\n", "[Locale] CodePage is not a number"},
        {ini + "[Security]\nStandardUser=1 \"no\"\n", "[Security] StandardUser is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        const auto folder = dir.Path() / "m";
        // Create writes a full machine.ini, which the case's text then replaces entirely.
        Machine::Create(folder, "xp").reset();
        WriteFile(folder / "machine.ini", c.text);
        try {
            const auto machine = Machine::Open(folder);
            EXPECT_EQ(c.damage, nullptr) << "opened";
            // Every case meant to open has PlatformId=2, so the identity must read back as
            // VER_PLATFORM_WIN32_NT.
            EXPECT_EQ(machine->Identity().version.platformId, VER_PLATFORM_WIN32_NT);
        } catch (const MachineError& e) {
            const std::string what = e.what();
            // An error on a case meant to open stops that case here, before the message checks.
            ASSERT_NE(c.damage, nullptr) << what;
            EXPECT_NE(what.find("is damaged"), std::string::npos) << what;
            EXPECT_NE(what.find(c.damage), std::string::npos) << what;
        }
    }
}

TEST(Machine, JournalKeepsEachEntryWhole) {
    TestMachine m("xp");
    // The tab inside the note value is expected back as a space.
    Journal("DomainJoin", {{"domain", "CORP"}, {"note", "tab\there"}});
    Journal("Reboot");
    auto entries = ReadJournal(m.Get());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].event, "DomainJoin");
    EXPECT_EQ(entries[0].Get("domain"), "CORP");
    EXPECT_EQ(entries[0].Get("note"), "tab here");
    // Each entry records the pid of the process that wrote it.
    EXPECT_EQ(entries[0].pid, ::getpid());
    EXPECT_EQ(entries[1].event, "Reboot");
}

// An effect the journal cannot take is told on standard error (once), not passed over.
TEST(Machine, AJournalThatCannotBeWrittenIsTold) {
    TestMachine m("xp");
    const std::filesystem::path journal = m.Get().StatePath("journal.log");
    // A folder takes journal.log's place, so every append to the journal fails.
    std::filesystem::remove(journal);
    std::filesystem::create_directory(journal);
    testing::internal::CaptureStderr();
    Journal("Reboot");
    Journal("Reboot");
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("the machine's journal " + journal.string() + " cannot be written"),
              std::string::npos)
        << told;
    // Looks for a second "journal" after the first message: the search starts 8 characters
    // ("journal" and a space) plus the path's length past the first hit, which skips the
    // "journal.log" inside the path. Finding none shows that two failed Journal calls produced one
    // message.
    EXPECT_EQ(told.find("journal", told.find("journal") + 8 + journal.string().size()),
              std::string::npos)
        << "told once: " << told;
}

TEST(Machine, ExtendedVersionRecordIsRefusedWhereTheMachineSaysSo) {
    // 95 refuses the extended record and xp accepts it, as each machine's refusesExtendedRecord
    // says.
    for (const char* os : {"95", "xp"}) {
        TestMachine m(os);
        OSVERSIONINFOEXA info;
        info.dwOSVersionInfoSize = kOsVersionInfoExSize;
        BOOL extended = GetVersionExA(&info);
        EXPECT_EQ(extended != FALSE, !m->Identity().version.refusesExtendedRecord) << os;
        // The plain record size is accepted on both, and it reports the machine's platform and
        // major version.
        info.dwOSVersionInfoSize = kOsVersionInfoSize;
        ASSERT_TRUE(GetVersionExA(&info)) << os;
        EXPECT_EQ(info.dwPlatformId, m->Identity().version.platformId);
        EXPECT_EQ(info.dwMajorVersion, m->Identity().version.major);
        // 100 matches neither record size, so the call fails.
        info.dwOSVersionInfoSize = 100;
        EXPECT_FALSE(GetVersionExA(&info));
    }
}

// Opening a machine reads its description once for all of its values, and reads them whole.
TEST(Machine, OpeningReadsTheDescriptionOnce) {
    TestMachine m("xp");
    // FileReadCount is cumulative, so only the difference over one Open is compared.
    const std::size_t reads = ini::FileReadCount();
    const auto opened = Machine::Open(m->Folder());
    EXPECT_EQ(ini::FileReadCount() - reads, 1u);
    EXPECT_EQ(opened->Identity().computerName, m->Identity().computerName);
    EXPECT_EQ(opened->Identity().version.build, m->Identity().version.build);
    EXPECT_EQ(opened->Identity().locale.decimalSeparator, m->Identity().locale.decimalSeparator);
}
