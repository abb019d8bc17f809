/*
 * Tests RasEnumEntriesA through Enumerate. Enumerate sizes a buffer of RASENTRYNAMEA records,
 * marks the first with its size, and records the result, the size and count the call reports back,
 * and the names it filled in. Each machine starts with the phone-book entries its template brings;
 * helpers add entries or reinstall dial-up networking, and a phone-book path, when given, is read
 * in place of the machine's own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "winsys/Ras.h"

using namespace winsys;
using testing_support::TestMachine;
using testing_support::WriteFile;

namespace {

// What one RasEnumEntriesA call returned: the result code, the byte size written back, the entry
// count and, on success only, the names.
struct Enumerated {
    DWORD result = 0;
    DWORD size = 0;
    DWORD count = 0;
    std::vector<std::string> names;
};

Enumerated Enumerate(std::size_t records, const char* phoneBook = nullptr) {
    // At least one record is allocated so that buffer[0] exists to carry dwSize, but for zero
    // records a null buffer is passed, which makes the call a pure size query.
    std::vector<RASENTRYNAMEA> buffer(records == 0 ? 1 : records);
    buffer[0].dwSize = sizeof(RASENTRYNAMEA);
    Enumerated out;
    // The bytes offered to the call; the call writes back the size it needed or used.
    out.size = static_cast<DWORD>(records * sizeof(RASENTRYNAMEA));
    out.result = RasEnumEntriesA(nullptr, phoneBook, records == 0 ? nullptr : buffer.data(),
                                 &out.size, &out.count);
    // Names are copied only on success, when the first count records hold entries.
    if (out.result == 0) {
        for (DWORD i = 0; i < out.count; ++i) {
            out.names.emplace_back(buffer[i].szEntryName);
        }
    }
    return out;
}

}  // namespace

TEST(DialUp, TemplatesBringTheirPhoneBooks) {
    struct Case {
        const char* machine;
        DWORD result;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"xp", 0, {"Office VPN", "Home ISP"}},
        {"98", 0, {"Home ISP"}},
        {"2003", 0, {}},
        {"95", static_cast<DWORD>(ERROR_MOD_NOT_FOUND), {}},
    };
    for (const auto& c : cases) {
        TestMachine m(c.machine);
        const Enumerated out = Enumerate(256);
        EXPECT_EQ(out.result, c.result) << c.machine;
        EXPECT_EQ(out.names, c.names) << c.machine;
        if (c.result == 0) {
            EXPECT_EQ(out.count, c.names.size());
            // The size reported is 264 bytes for each entry listed.
            EXPECT_EQ(out.size, c.names.size() * 264);
        }
    }
}

// A 2000 machine brings one entry, so adding five makes six. Zero or five records fail with
// ERROR_BUFFER_TOO_SMALL, yet every call, failing or not, reports the 6 * 264 = 1584 bytes needed
// and the count 6.
TEST(DialUp, ABufferThatIsTooSmallReportsWhatIsNeeded) {
    TestMachine m("2000");
    for (int i = 0; i < 5; ++i) {
        AddPhoneBookEntry("Entry " + std::to_string(i));
    }
    struct Case {
        std::size_t records;
        DWORD result;
    };
    const Case cases[] = {
        {0, static_cast<DWORD>(ERROR_BUFFER_TOO_SMALL)},
        {5, static_cast<DWORD>(ERROR_BUFFER_TOO_SMALL)},
        {6, 0},
        {7, 0},
    };
    for (const auto& c : cases) {
        const Enumerated out = Enumerate(c.records);
        EXPECT_EQ(out.result, c.result) << c.records;
        EXPECT_EQ(out.size, 6u * 264u) << c.records;
        EXPECT_EQ(out.count, 6u) << c.records;  // the template's entry and five more
    }
    const Enumerated all = Enumerate(6);
    ASSERT_EQ(all.result, 0u);
    // Entries come out in the order they were added: the template's entry first, the last one
    // added last.
    EXPECT_EQ(all.names.front(), "Head Office");
    EXPECT_EQ(all.names.back(), "Entry 4");
}

TEST(DialUp, RecordsMustCarryTheirSizeAndNamesAreCutAt256) {
    TestMachine m("xp");
    std::vector<RASENTRYNAMEA> buffer(4);
    // A first record whose dwSize is not the record size is refused with ERROR_INVALID_SIZE.
    buffer[0].dwSize = 260;
    DWORD size = 4 * 264;
    DWORD count = 0;
    EXPECT_EQ(RasEnumEntriesA(nullptr, nullptr, buffer.data(), &size, &count),
              static_cast<DWORD>(ERROR_INVALID_SIZE));

    // Reinstalling dial-up networking leaves an empty phone book, so the long name added next is
    // the only entry.
    SetDialUpNetworkingInstalled(false);
    SetDialUpNetworkingInstalled(true);
    EXPECT_TRUE(PhoneBookEntries().empty());
    AddPhoneBookEntry(std::string(300, 'n'));
    const Enumerated out = Enumerate(4);
    ASSERT_EQ(out.result, 0u);
    ASSERT_EQ(out.names.size(), 1u);
    // A 300-character name comes back cut to its first 256 characters.
    EXPECT_EQ(out.names[0], std::string(256, 'n'));
}

TEST(DialUp, AnExplicitPhoneBookFileIsRead) {
    TestMachine m("xp");
    WriteFile(m.HostPath("C:\\Temp\\other.pbk"), "[Branch Office]\nPhoneNumber=1\n");
    const Enumerated other = Enumerate(4, "C:\\Temp\\other.pbk");
    ASSERT_EQ(other.result, 0u);
    EXPECT_EQ(other.names, (std::vector<std::string>{"Branch Office"}));
    // A phone-book path that does not exist fails with ERROR_CANNOT_OPEN_PHONEBOOK.
    EXPECT_EQ(Enumerate(4, "C:\\Temp\\missing.pbk").result,
              static_cast<DWORD>(ERROR_CANNOT_OPEN_PHONEBOOK));
}
