/*
 * Tests the winsys registry through the Win32-style Reg* calls and through each Machine's own
 * Registry object. Every test first builds a TestMachine for an OS family ("xp", "nt4", "98" or
 * "me"); the global Reg* calls then act on that machine's registry, as the handle count checked in
 * ResultCodes shows. A second program is modelled by Machine::Open on the same folder, and SeenBy
 * reads through it what has reached the shared registry. The tests cover name case and order,
 * exact value bytes, result codes, access rights, OS-family differences, transactions, read
 * scopes, the busy wait, and the text given when the registry cannot be opened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/RegistryCommitWatch.h"
#include "tests/common/TestMachine.h"
#include "winsys/Machine.h"
#include "winsys/Registry.h"
#include "winsys/Text.h"
#include "winsys/WinReg.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

// Opens or creates a key and closes it at the end of the scope.
class Key {
public:
    // With create set, RegCreateKeyExA opens the key or makes every missing key on the path; with
    // create cleared, only an existing key opens and rc_ holds the failure, so tests check rc()
    // before they rely on get().
    Key(HKEY root, const std::string& path, REGSAM sam = KEY_ALL_ACCESS, bool create = true) {
        rc_ = create ? RegCreateKeyExA(root, path.c_str(), 0, "", 0, sam, nullptr, &key_, nullptr)
                     : RegOpenKeyExA(root, path.c_str(), 0, sam, &key_);
    }
    // Only a handle that actually opened is closed, so a failed Key releases nothing, and
    // ResultCodes can count exactly the scoped keys still open.
    ~Key() {
        if (rc_ == ERROR_SUCCESS) {
            RegCloseKey(key_);
        }
    }
    // Copying is refused so that each handle is closed exactly once, by one owner.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    HKEY get() const { return key_; }
    LONG rc() const { return rc_; }

private:
    // Stays 0 when the open fails; ResultCodes shows that a call given handle 0 returns
    // ERROR_INVALID_HANDLE.
    HKEY key_ = 0;
    LONG rc_ = 0;
};

// The size counts the terminating NUL, because a REG_SZ keeps exactly the bytes it is given:
// "0123456789" is stored as 11 bytes, which is the size ResultCodes expects back.
LONG SetString(HKEY key, const char* name, const std::string& text) {
    return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
}

// Reads the subkey names by index from 0 until ERROR_NO_MORE_ITEMS, in the order the registry
// hands them out; any other code is reported as a test failure and ends the loop, so a failing
// enumeration cannot spin forever.
std::vector<std::string> SubKeys(HKEY key) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Reset on each pass, because the call overwrites cch with the length of the name it
        // wrote, NUL not counted, which is the length used to build the string.
        DWORD cch = sizeof name;
        LONG rc = RegEnumKeyExA(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) {
            break;
        }
        EXPECT_EQ(rc, ERROR_SUCCESS);
        if (rc != ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, cch);
    }
    return names;
}

// Same walk as SubKeys but over values, so the returned order is the one the registry enumerates;
// the ordering test uses it to check creation order.
std::vector<std::string> ValueNames(HKEY key) {
    std::vector<std::string> names;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD cch = sizeof name;
        LONG rc = RegEnumValueA(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) {
            break;
        }
        EXPECT_EQ(rc, ERROR_SUCCESS);
        if (rc != ERROR_SUCCESS) {
            break;
        }
        names.emplace_back(name, cch);
    }
    return names;
}

// A REG_SZ value as another program, which opened the machine itself, reads it now.
std::string SeenBy(Machine& program, const char* path, const char* name) {
    // Goes through the other Machine's own Registry rather than the global Reg* calls, so the
    // result shows only what this program's writes have made visible to another program. The two
    // markers keep a missing key apart from a missing value.
    Registry& registry = program.Reg();
    HKEY key = 0;
    if (registry.OpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return "(no key)";
    }
    // Zero-filled so that std::string(data) still ends for a short value stored without a NUL.
    char data[64] = {};
    DWORD size = sizeof data;
    const LONG rc =
        registry.QueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
    // The key is closed before rc is looked at, so a failed query still leaves no open handle in
    // the other program.
    registry.CloseKey(key);
    return rc == ERROR_SUCCESS ? std::string(data) : "(no value)";
}

}  // namespace

TEST(Registry, NamesCompareWithoutCaseAndKeepTheirCase) {
    TestMachine m("xp");
    Key parent(HKEY_LOCAL_MACHINE, "SOFTWARE\\Test\\MixedCase");
    ASSERT_EQ(parent.rc(), ERROR_SUCCESS);
    // Opened in another case with create cleared: success shows that the lookup ignores case and
    // finds the key made just above.
    Key again(HKEY_LOCAL_MACHINE, "software\\TEST\\mixedcase", KEY_READ, false);
    ASSERT_EQ(again.rc(), ERROR_SUCCESS);
    ASSERT_EQ(SetString(parent.get(), "ValueName", "first"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(again.get(), "VALUENAME", "second"), ERROR_ACCESS_DENIED)
        << "a handle opened for reading cannot write";
    // Writing "VALUENAME" through a handle with only KEY_SET_VALUE overwrites "ValueName" instead
    // of adding a second value, as the single name read back on the next line shows.
    Key writer(HKEY_LOCAL_MACHINE, "SOFTWARE\\TEST\\MIXEDCASE", KEY_SET_VALUE, false);
    ASSERT_EQ(SetString(writer.get(), "VALUENAME", "second"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(parent.get()), std::vector<std::string>{"ValueName"});
    Key test(HKEY_LOCAL_MACHINE, "SOFTWARE\\TEST", KEY_READ, false);
    // "SOFTWARE\\TEST" finds the key created as "Test", and the subkey keeps the case it was
    // created with, not the cases it was opened with later.
    EXPECT_EQ(SubKeys(test.get()), std::vector<std::string>{"MixedCase"});
    char data[32];
    DWORD size = sizeof data;
    DWORD type = 0;
    // A lowercase name reaches the same value and returns the second write.
    ASSERT_EQ(RegQueryValueExA(parent.get(), "valuename", nullptr, &type,
                               reinterpret_cast<BYTE*>(data), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(data, "second");
}

TEST(Registry, SubkeysSortWithoutCaseValuesKeepCreationOrder) {
    TestMachine m("xp");
    Key key(HKEY_CURRENT_USER, "Order");
    for (const char* name : {"beta", "Alpha", "gamma", "ALPHA2", "Delta"}) {
        // Each subkey is created relative to the open key and closed again at the end of the loop
        // body.
        Key sub(key.get(), name);
        ASSERT_EQ(sub.rc(), ERROR_SUCCESS);
    }
    // Sorted by name without case: "alpha" comes before "alpha2", and "Delta" falls between "beta"
    // and "gamma" instead of before every lowercase name.
    EXPECT_EQ(SubKeys(key.get()),
              (std::vector<std::string>{"Alpha", "ALPHA2", "beta", "Delta", "gamma"}));
    for (const char* name : {"z", "a", "M"}) {
        ASSERT_EQ(SetString(key.get(), name, "1"), ERROR_SUCCESS);
    }
    // Rewriting a value keeps its place.
    ASSERT_EQ(SetString(key.get(), "Z", "2"), ERROR_SUCCESS);
    // "Z" matched "z", so the value kept both its first place and its first spelling.
    EXPECT_EQ(ValueNames(key.get()), (std::vector<std::string>{"z", "a", "M"}));
}

TEST(Registry, EveryTypeKeepsItsExactBytes) {
    TestMachine m("xp");
    Key key(HKEY_CURRENT_USER, "Types");
    struct Case {
        const char* name;
        DWORD type;
        std::string bytes;
    };
    // The cases include a REG_SZ without its NUL, a zero-length value and the default value under
    // the empty name; each must come back with exactly the bytes and size it was given, so strings
    // are neither given a NUL nor expanded.
    const Case cases[] = {
        {"sz", REG_SZ, std::string("abc\0", 4)},
        {"sz-no-nul", REG_SZ, "abc"},
        {"expand", REG_EXPAND_SZ, std::string("%WINDIR%\\x\0", 11)},
        {"binary", REG_BINARY, std::string("\x00\x0F\xA0", 3)},
        {"dword", REG_DWORD, std::string("\x1A\x00\x00\x00", 4)},
        {"multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"none", REG_NONE, std::string("\x01\x02", 2)},
        {"empty", REG_BINARY, std::string()},
        {"", REG_SZ, std::string("default\0", 8)},
        {"qword", REG_QWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(RegSetValueExA(key.get(), c.name, 0, c.type,
                                 reinterpret_cast<const BYTE*>(c.bytes.data()),
                                 static_cast<DWORD>(c.bytes.size())),
                  ERROR_SUCCESS)
            << c.name;
    }
    for (const auto& c : cases) {
        // 99 matches no case's type, so a query that left type unwritten would fail the check
        // below.
        DWORD type = 99;
        DWORD size = 0;
        // With data null, the query only reports the stored size, which must equal the bytes
        // written: 11 for "expand", 0 for "empty".
        ASSERT_EQ(RegQueryValueExA(key.get(), c.name, nullptr, &type, nullptr, &size),
                  ERROR_SUCCESS)
            << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        ASSERT_EQ(size, c.bytes.size()) << c.name;
        // Filled with '?' so that any byte the second query fails to write shows up in the
        // comparison.
        std::string read(size, '?');
        ASSERT_EQ(RegQueryValueExA(key.get(), c.name, nullptr, &type,
                                   reinterpret_cast<BYTE*>(read.data()), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(read, c.bytes) << c.name;
    }
}

// Written again exactly as stored, a value commits nothing to the registry's file; any other
// type or any other byte is written, and reads back as written.
TEST(Registry, AValueWrittenAgainAsStoredChangesNothingElseIsWritten) {
    TestMachine m("xp");
    Key key(HKEY_CURRENT_USER, "Again");
    auto set = [&](const char* name, DWORD type, const std::string& bytes) {
        return RegSetValueExA(key.get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                              static_cast<DWORD>(bytes.size()));
    };
    // 10 bytes with the NUL, since the literal's own terminator is not counted by std::string.
    const std::string text("C:\\P1.wdo\0", 10);
    ASSERT_EQ(set("File1", REG_SZ, text), ERROR_SUCCESS);
    ASSERT_EQ(set("Empty", REG_BINARY, std::string()), ERROR_SUCCESS);
    struct Case {
        const char* what;
        const char* name;
        DWORD type;
        std::string bytes;
        bool written;
    };
    // Order matters: "another type" and then "back to the first type" each change the stored type,
    // and "one byte more" followed by "one byte less" each change the stored length, so all four
    // must be written even though the last of each pair matches an earlier state.
    const Case cases[] = {
        {"the same", "File1", REG_SZ, text, false},
        {"the same under another case", "FILE1", REG_SZ, text, false},
        {"empty again", "Empty", REG_BINARY, std::string(), false},
        {"another type", "File1", REG_EXPAND_SZ, text, true},
        {"back to the first type", "File1", REG_SZ, text, true},
        {"one byte more", "File1", REG_SZ, text + '\0', true},
        {"one byte less", "File1", REG_SZ, text, true},
        {"another byte", "File1", REG_SZ, std::string("C:\\P2.wdo\0", 10), true},
        {"bytes where there were none", "Empty", REG_BINARY, std::string(1, '\0'), true},
        {"a new value", "File2", REG_SZ, text, true},
    };
    // The watch starts after the two setup writes, and each case expects Changed() to report the
    // write just made alone.
    testing_support::RegistryCommitWatch watch(m);
    for (const Case& c : cases) {
        ASSERT_EQ(set(c.name, c.type, c.bytes), ERROR_SUCCESS) << c.what;
        EXPECT_EQ(watch.Changed(), c.written) << c.what;
        DWORD type = 0;
        // The string is built from the returned size, so stored NULs and exact length, 11 bytes
        // for "one byte more", are part of the comparison.
        char read[32] = {};
        DWORD size = sizeof read;
        ASSERT_EQ(RegQueryValueExA(key.get(), c.name, nullptr, &type, reinterpret_cast<BYTE*>(read),
                                   &size),
                  ERROR_SUCCESS)
            << c.what;
        EXPECT_EQ(type, c.type) << c.what;
        EXPECT_EQ(std::string(read, size), c.bytes) << c.what;
    }
}

TEST(Registry, ResultCodes) {
    TestMachine m("xp");
    Key key(HKEY_CURRENT_USER, "Codes");
    ASSERT_EQ(SetString(key.get(), "long", "0123456789"), ERROR_SUCCESS);
    HKEY missing = 0;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Codes\\Missing", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    // A null result pointer is refused as a parameter error.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Codes", 0, KEY_READ, nullptr),
              ERROR_INVALID_PARAMETER);
    // A path starting with a backslash is refused as a bad path name instead of being treated as
    // missing.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "\\Codes", 0, KEY_READ, &missing),
              ERROR_BAD_PATHNAME);
    DWORD size = 0;
    // A missing value is reported even when only its size is asked for.
    EXPECT_EQ(RegQueryValueExA(key.get(), "nothing", nullptr, nullptr, nullptr, &size),
              ERROR_FILE_NOT_FOUND);

    // A buffer that is too small gives 234 and the size that is needed.
    char small[4];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(key.get(), "long", nullptr, nullptr, reinterpret_cast<BYTE*>(small),
                               &size),
              ERROR_MORE_DATA);
    // 11 is the ten digits plus the NUL that SetString stores.
    EXPECT_EQ(size, 11u);
    char name[3];
    // Three characters cannot hold "long" and its NUL, so the enumeration reports ERROR_MORE_DATA.
    DWORD cch = sizeof name;
    EXPECT_EQ(RegEnumValueA(key.get(), 0, name, &cch, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    cch = 8;
    char name8[8];
    // Index 1 lies past the only value, so the end is reported whatever the buffer size.
    EXPECT_EQ(RegEnumValueA(key.get(), 1, name8, &cch, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);

    // A closed handle is invalid.
    HKEY closed = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Codes", 0, KEY_READ, &closed), ERROR_SUCCESS);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // A handle that was already closed counts as invalid on a second close and on any later use.
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(closed, "long", nullptr, nullptr, nullptr, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExA(0, "long", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);

    // Rights are those the handle was opened with.
    Key readOnly(HKEY_CURRENT_USER, "Codes", KEY_QUERY_VALUE, false);
    char sub[16];
    cch = sizeof sub;
    EXPECT_EQ(RegEnumKeyExA(readOnly.get(), 0, sub, &cch, nullptr, nullptr, nullptr, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteValueA(readOnly.get(), "long"), ERROR_ACCESS_DENIED);
    HKEY created = 0;
    EXPECT_EQ(RegCreateKeyExA(readOnly.get(), "New", 0, "", 0, KEY_ALL_ACCESS, nullptr, &created,
                              nullptr),
              ERROR_ACCESS_DENIED);
    // The two are key and readOnly; the failed opens and create left no handle behind, and the
    // closed handle is no longer counted.
    EXPECT_EQ(m->Reg().OpenHandleCount(), 2u) << "only the two scoped keys stay open";
}

TEST(Registry, KeyDeletedElsewhereGives1018) {
    TestMachine m("xp");
    Key parent(HKEY_CURRENT_USER, "Doomed");
    Key child(HKEY_CURRENT_USER, "Doomed\\Child");
    // The child is deleted through its parent while the child handle stays open.
    ASSERT_EQ(RegDeleteKeyA(parent.get(), "Child"), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(child.get(), "x", nullptr, nullptr, nullptr, &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(SetString(child.get(), "x", "y"), ERROR_KEY_DELETED);
    HKEY reopened = 0;
    // Even reopening the same key through the stale handle, with an empty path, fails as
    // ERROR_KEY_DELETED rather than as not found.
    EXPECT_EQ(RegOpenKeyExA(child.get(), "", 0, KEY_READ, &reopened), ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyExA(child.get(), "Below", 0, KEY_READ, &reopened), ERROR_KEY_DELETED);
}

TEST(Registry, DeletingAKeyWithSubkeysDependsOnTheFamily) {
    struct Case {
        const char* os;
        LONG expected;
        bool goneAfterwards;
    };
    // The NT family ("xp", "nt4") refuses to delete a key that still has subkeys, and the tree
    // stays; the 9x family ("98", "me") deletes the whole tree.
    for (const Case& c :
         {Case{"xp", ERROR_ACCESS_DENIED, false}, Case{"nt4", ERROR_ACCESS_DENIED, false},
          Case{"98", ERROR_SUCCESS, true}, Case{"me", ERROR_SUCCESS, true}}) {
        // A fresh machine for each family, so each case starts from its own registry.
        TestMachine m(c.os);
        {
            // Scoped so that the leaf handle is closed before the delete is tried.
            Key leaf(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\Branch\\Leaf");
            ASSERT_EQ(SetString(leaf.get(), "v", "1"), ERROR_SUCCESS);
        }
        Key software(HKEY_LOCAL_MACHINE, "SOFTWARE", KEY_ALL_ACCESS, false);
        EXPECT_EQ(RegDeleteKeyA(software.get(), "Tree"), c.expected) << c.os;
        HKEY probe = 0;
        LONG rc =
            RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree\\Branch\\Leaf", 0, KEY_READ, &probe);
        EXPECT_EQ(rc == ERROR_FILE_NOT_FOUND, c.goneAfterwards) << c.os;
        // Only closed when the probe opened, which happens in the families that kept the tree.
        if (rc == ERROR_SUCCESS) {
            RegCloseKey(probe);
        }
    }
}

TEST(Registry, StandardUserCannotWriteBelowLocalMachine) {
    TestMachine m("xp");
    { Key existing(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wendaro\\Options"); }
    m->SetStandardUser(true);
    HKEY key = 0;
    EXPECT_EQ(
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wendaro\\Options", 0, KEY_SET_VALUE, &key),
        ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wendaro\\New", 0, "", 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wendaro\\Options"), ERROR_ACCESS_DENIED);
    // Even a value written directly on the root is refused.
    EXPECT_EQ(SetString(HKEY_LOCAL_MACHINE, "x", "y"), ERROR_ACCESS_DENIED);
    // Reading stays allowed, and the user's own keys stay writable.
    Key reader(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wendaro\\Options", KEY_QUERY_VALUE, false);
    EXPECT_EQ(reader.rc(), ERROR_SUCCESS);
    Key own(HKEY_CURRENT_USER, "Software\\Mine");
    EXPECT_EQ(own.rc(), ERROR_SUCCESS);
    EXPECT_EQ(SetString(own.get(), "v", "1"), ERROR_SUCCESS);
}

TEST(Registry, MappedRootsShowTheKeysTheyMapTo) {
    TestMachine m("xp");
    Key user(HKEY_CURRENT_USER, "Software\\MapCheck");
    ASSERT_EQ(SetString(user.get(), "v", "via HKCU"), ERROR_SUCCESS);
    // HKEY_CURRENT_USER maps to the user's key below HKEY_USERS; KeyPath is compared without case,
    // and printed when it differs.
    std::string userPath = "HKEY_USERS\\" + m->Identity().userKey + "\\Software\\MapCheck";
    EXPECT_TRUE(winsys::EqualsNoCase(m->Reg().KeyPath(user.get()), userPath))
        << m->Reg().KeyPath(user.get());
    // A key made under HKEY_CLASSES_ROOT is found below HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes.
    Key classes(HKEY_CLASSES_ROOT, ".wdo");
    ASSERT_EQ(classes.rc(), ERROR_SUCCESS);
    Key viaLocal(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.wdo", KEY_READ, false);
    EXPECT_EQ(viaLocal.rc(), ERROR_SUCCESS);
    HKEY dyn = 0;
    // On "xp" the HKEY_DYN_DATA root itself is an invalid handle.
    EXPECT_EQ(RegOpenKeyExA(HKEY_DYN_DATA, nullptr, 0, KEY_READ, &dyn), ERROR_INVALID_HANDLE);
}

TEST(Registry, DynDataExistsOnlyOn9x) {
    TestMachine m("98");
    HKEY dyn = 0;
    // On "98" the root opens with an empty path and closes like any other handle.
    ASSERT_EQ(RegOpenKeyExA(HKEY_DYN_DATA, "", 0, KEY_READ, &dyn), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(dyn), ERROR_SUCCESS);
}

TEST(Registry, QueryInfoGivesCountsAndLongestLengths) {
    TestMachine m("xp");
    Key key(HKEY_CURRENT_USER, "Info");
    { Key a(key.get(), "short"); }
    { Key b(key.get(), "a-longer-name"); }
    ASSERT_EQ(SetString(key.get(), "v", std::string(300, 'x')), ERROR_SUCCESS);
    ASSERT_EQ(SetString(key.get(), "value-name", "y"), ERROR_SUCCESS);
    DWORD subKeys = 0, maxSub = 0, values = 0, maxName = 0, maxData = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr,
                               &values, &maxName, &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    // Longest lengths leave out the NUL: "a-longer-name" has 13 characters and "value-name" has
    // 10, while maxData 301 is the 300 'x' plus the NUL that SetString stores.
    EXPECT_EQ(maxSub, 13u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 10u);
    EXPECT_EQ(maxData, 301u);
}

// Writes in a transaction reach another program all at once, at the commit; a transaction
// begun inside another one joins it.
TEST(Registry, ATransactionShowsItsWritesToOtherProgramsAllAtOnce) {
    TestMachine m("xp");
    // A second Machine on the same folder plays another program reading the shared registry.
    std::unique_ptr<Machine> other = Machine::Open(m->Folder());
    const auto seen = [&](const char* name) { return SeenBy(*other, "Software\\Tx", name); };
    {
        RegistryTransaction outer;
        Key key(HKEY_CURRENT_USER, "Software\\Tx");
        ASSERT_EQ(SetString(key.get(), "A", "1"), ERROR_SUCCESS);
        {
            // Begun inside outer, it joins it, so its Commit returns true but makes nothing
            // visible yet.
            RegistryTransaction inner;
            ASSERT_EQ(SetString(key.get(), "B", "2"), ERROR_SUCCESS);
            EXPECT_TRUE(inner.Commit());
        }
        // Even the key is unseen, because Software\\Tx itself was created inside the open
        // transaction.
        EXPECT_EQ(seen("B"), "(no key)");
        char data[8] = {};
        DWORD size = sizeof data;
        ASSERT_EQ(RegQueryValueExA(key.get(), "B", nullptr, nullptr, reinterpret_cast<BYTE*>(data),
                                   &size),
                  ERROR_SUCCESS);
        EXPECT_STREQ(data, "2");  // this program reads its own writes
        // One commit makes A, B and the key visible together.
        EXPECT_TRUE(outer.Commit());
        EXPECT_EQ(seen("A"), "1");
        EXPECT_EQ(seen("B"), "2");
        // After the commit each write is a transaction of its own again.
        ASSERT_EQ(SetString(key.get(), "C", "3"), ERROR_SUCCESS);
        EXPECT_EQ(seen("C"), "3");
    }
}

// Another program holding the registry for writing: a write waits for it and then fails, and
// once a wait has run out the writes that follow fail at once instead of each waiting again
// (a hidden apply makes hundreds). The first write that gets through, and the next wait after
// it, are as before.
TEST(Registry, OnceAWaitForTheRegistryRunsOutTheNextWritesFailAtOnce) {
    using Clock = std::chrono::steady_clock;
    TestMachine m("xp");
    Key key(HKEY_CURRENT_USER, "Software\\Busy");
    ASSERT_EQ(key.rc(), ERROR_SUCCESS);
    constexpr int kWaitMs = 1500;
    // A short wait, so that the first write's full wait stays cheap to measure.
    m->Reg().SetBusyTimeout(kWaitMs);
    std::unique_ptr<Machine> other = Machine::Open(m->Folder());
    const auto timedWrite = [&](const char* name, LONG* rc) {
        const Clock::time_point start = Clock::now();
        *rc = SetString(key.get(), name, name);
        return Clock::now() - start;
    };

    // The other program's open transaction holds the registry for writing.
    ASSERT_TRUE(other->Reg().BeginTransaction());
    LONG rc = ERROR_SUCCESS;
    const Clock::duration firstWait = timedWrite("first", &rc);
    EXPECT_EQ(rc, ERROR_CANTWRITE);
    EXPECT_GE(firstWait, std::chrono::milliseconds(kWaitMs));
    Clock::duration later{};
    // Ten later writes together must take less time than the first wait alone, which fails if each
    // of them waited again.
    for (int i = 0; i < 10; ++i) {
        later += timedWrite(("later" + std::to_string(i)).c_str(), &rc);
        EXPECT_EQ(rc, ERROR_CANTWRITE) << i;
    }
    EXPECT_LT(later, firstWait) << "each later write waited again";
    // Ending the other program's transaction releases the registry.
    other->Reg().EndTransaction(false);

    // The first write after the release goes through and reaches the other program.
    EXPECT_EQ(SetString(key.get(), "through", "1"), ERROR_SUCCESS);
    EXPECT_EQ(SeenBy(*other, "Software\\Busy", "through"), "1");
    // A holder that lets go while a write waits: the write gets through, as before (a long
    // wait here, so that a slow test machine cannot make the release come too late).
    m->Reg().SetBusyTimeout(60000);
    ASSERT_TRUE(other->Reg().BeginTransaction());
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other->Reg().EndTransaction(false);
    });
    EXPECT_EQ(SetString(key.get(), "waited", "1"), ERROR_SUCCESS);
    // Joined before the test ends, so the thread never outlives the Machine it uses.
    release.join();
}

// In a read scope the reads see the registry at one moment. The scope's own writes reach
// other programs at once, never fail for what others wrote since, and move the scope's moment
// to the present; a transaction in the scope does too. Scopes nest.
TEST(Registry, AReadScopeSeesOneMomentAndWritesAsWithoutOne) {
    TestMachine m("xp");
    std::unique_ptr<Machine> other = Machine::Open(m->Folder());
    // Creates or opens the key through the other program's Registry and writes the value, so each
    // call goes through that program's own connection.
    const auto otherSet = [&](const char* name, const std::string& text) {
        Registry& registry = other->Reg();
        HKEY key = 0;
        ASSERT_EQ(registry.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Scope", 0, "", 0,
                                       KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(
            registry.SetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
        registry.CloseKey(key);
    };
    const auto otherGet = [&](const char* name) { return SeenBy(*other, "Software\\Scope", name); };
    // Reads through the global calls, inside any scope that is active, and returns a failure code
    // as "(code)" so that a missing key or value shows in the comparison.
    const auto get = [](const char* path, const char* name) -> std::string {
        HKEY key = 0;
        LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
        if (rc != ERROR_SUCCESS) {
            return "(" + std::to_string(rc) + ")";
        }
        char data[64] = {};
        DWORD size = sizeof data;
        rc = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS ? std::string(data) : "(" + std::to_string(rc) + ")";
    };
    Key key(HKEY_CURRENT_USER, "Software\\Scope");
    ASSERT_EQ(SetString(key.get(), "A", "1"), ERROR_SUCCESS);
    {
        RegistryReadScope scope;
        EXPECT_EQ(get("Software\\Scope", "A"), "1");
        otherSet("A", "2");
        // The other program's write is already visible to others, but not inside the scope.
        EXPECT_EQ(get("Software\\Scope", "A"), "1");  // the scope's moment
        EXPECT_EQ(otherGet("A"), "2");
        {
            // A nested scope keeps the outer scope's moment.
            RegistryReadScope inner;
            EXPECT_EQ(get("Software\\Scope", "A"), "1");
        }
        EXPECT_EQ(get("Software\\Scope", "A"), "1");  // the inner scope's end ends nothing
        // Written after another program's write: made, and seen by others at once.
        ASSERT_EQ(SetString(key.get(), "B", "b"), ERROR_SUCCESS);
        EXPECT_EQ(otherGet("B"), "b");
        EXPECT_EQ(get("Software\\Scope", "B"), "b");
        // The scope's own write moved its moment to the present, so "2" now shows.
        EXPECT_EQ(get("Software\\Scope", "A"), "2");  // a moment after the write
        otherSet("A", "3");
        EXPECT_EQ(get("Software\\Scope", "A"), "2");
        // A key another program made since the scope's moment is opened, not made again.
        HKEY made = 0;
        DWORD disposition = 0;
        {
            Registry& registry = other->Reg();
            HKEY sub = 0;
            ASSERT_EQ(registry.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Scope\\Sub", 0, "", 0,
                                           KEY_ALL_ACCESS, nullptr, &sub, nullptr),
                      ERROR_SUCCESS);
            registry.CloseKey(sub);
        }
        // Sub was made by the other program after the scope's moment, yet creation opens it, as
        // the disposition shows, instead of making it again.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Scope\\Sub", 0, "", 0,
                                  KEY_ALL_ACCESS, nullptr, &made, &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
        RegCloseKey(made);
        {
            // A committed transaction inside the scope also moves the moment: A reads "3"
            // afterwards.
            RegistryTransaction transaction;
            ASSERT_EQ(SetString(key.get(), "C", "c"), ERROR_SUCCESS);
            EXPECT_TRUE(transaction.Commit());
        }
        EXPECT_EQ(otherGet("C"), "c");
        EXPECT_EQ(get("Software\\Scope", "A"), "3");
        otherSet("A", "4");
    }
    EXPECT_EQ(get("Software\\Scope", "A"), "4");  // after the scope, the present
}

// The keys a read scope opens are those of its moment: a key another program deleted and
// made again is the old one until the scope's moment moves, then the new one; a key the scope
// deleted itself is gone at once.
TEST(Registry, AReadScopeOpensTheKeysOfItsMoment) {
    TestMachine m("xp");
    std::unique_ptr<Machine> other = Machine::Open(m->Folder());
    // Deletes the leaf, tolerating its absence, then makes it again with V, all through the other
    // program, so the leaf becomes a new key.
    const auto remake = [&](const std::string& text) {
        Registry& registry = other->Reg();
        const LONG deleted = registry.DeleteKey(HKEY_CURRENT_USER, "Software\\Scope\\Inner\\Leaf");
        ASSERT_TRUE(deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND) << deleted;
        HKEY key = 0;
        ASSERT_EQ(registry.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Scope\\Inner\\Leaf", 0, "", 0,
                                       KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(
            registry.SetValueEx(key, "V", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                static_cast<DWORD>(text.size() + 1)),
            ERROR_SUCCESS);
        registry.CloseKey(key);
    };
    // Opens the leaf by path each time, so the result shows which key a fresh open finds; "(2)"
    // means the key was not found.
    const auto leaf = [] {
        HKEY key = 0;
        LONG rc =
            RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Scope\\Inner\\Leaf", 0, KEY_READ, &key);
        if (rc != ERROR_SUCCESS) {
            return "(" + std::to_string(rc) + ")";
        }
        char data[64] = {};
        DWORD size = sizeof data;
        rc = RegQueryValueExA(key, "V", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
        RegCloseKey(key);
        return rc == ERROR_SUCCESS ? std::string(data) : "(" + std::to_string(rc) + ")";
    };
    {
        Key made(HKEY_CURRENT_USER, "Software\\Scope\\Inner\\Leaf");
        ASSERT_EQ(SetString(made.get(), "V", "first"), ERROR_SUCCESS);
    }
    // Held open so that the scope can write into it later and move its moment.
    Key scopeKey(HKEY_CURRENT_USER, "Software\\Scope");
    {
        RegistryReadScope scope;
        EXPECT_EQ(leaf(), "first");
        remake("second");
        // Within the scope's moment the old leaf, already deleted elsewhere, still opens with its
        // old value.
        EXPECT_EQ(leaf(), "first");  // the scope's moment
        // The scope's own write moves its moment: the key made again is the one opened.
        ASSERT_EQ(SetString(scopeKey.get(), "W", "w"), ERROR_SUCCESS);
        EXPECT_EQ(leaf(), "second");
        remake("third");
        EXPECT_EQ(leaf(), "second");
        // The scope's own delete is visible at once, with no write elsewhere needed.
        ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Scope\\Inner\\Leaf"), ERROR_SUCCESS);
        EXPECT_EQ(leaf(), "(2)");
    }
    // After the scope the present shows the leaf still deleted, until the other program makes it
    // again.
    EXPECT_EQ(leaf(), "(2)");
    remake("fourth");
    EXPECT_EQ(leaf(), "fourth");
}

// Why a registry cannot be opened: only a file SQLite finds malformed is called damaged. A
// full file system, a failing disk or a folder that cannot be written leave a sound registry
// that must not be deleted, so each says what to do instead.
TEST(Registry, AnOpenFailureIsCalledDamageOnlyWhenTheFileIsMalformed) {
    // systemError is the errno that goes with the SQLite code, or 0 when there is none; for I/O
    // codes it picks the hint: ENOSPC or EDQUOT ask for space, EIO or none ask for a disk check,
    // and EROFS or EACCES say the folder must be writable.
    const struct {
        const char* label;
        int code;
        int systemError;
        const char* says;  // part of the text
        bool damaged;
    } cases[] = {
        {"-shm cannot grow, no space", SQLITE_IOERR_SHMSIZE, ENOSPC, "free some space", false},
        {"write with no space", SQLITE_IOERR_WRITE, ENOSPC, "free some space", false},
        {"quota used up", SQLITE_IOERR_WRITE, EDQUOT, "free some space", false},
        {"database full", SQLITE_FULL, 0, "free some space", false},
        {"read error of the disk", SQLITE_IOERR_READ, EIO, "check the disk", false},
        {"I/O error without errno", SQLITE_IOERR, 0, "check the disk", false},
        {"read-only file system", SQLITE_IOERR_SHMOPEN, EROFS, "must be writable", false},
        {"read-only database", SQLITE_READONLY, 0, "must be writable", false},
        {"no -wal file can be made", SQLITE_CANTOPEN, EACCES, "must be writable", false},
        {"held by another program", SQLITE_BUSY, 0, "another program", false},
        {"no memory", SQLITE_NOMEM, 0, "not enough memory", false},
        {"malformed", SQLITE_CORRUPT, 0, "registry.db is damaged", true},
        {"not a database", SQLITE_NOTADB, 0, "registry.db is damaged", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The text must hold the hint, hold SQLite's own message in parentheses, and use the word
        // "damaged" only for SQLITE_CORRUPT and SQLITE_NOTADB.
        const std::string text = RegistryOpenFailure(c.code, c.systemError, "SQLite's words");
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find("(SQLite's words)"), std::string::npos) << text;
        EXPECT_EQ(text.find("damaged") != std::string::npos, c.damaged) << text;
    }
}
