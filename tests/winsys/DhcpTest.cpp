/*
 * Checks how inet_addr parses dotted, shortened, octal, hex and single-number text and which forms
 * it rejects, how the answer for empty text varies by Windows version, and how
 * DhcpNotifyConfigChange behaves. Before each notify test, the fixture imports interface keys for
 * two adapters into the registry: one with static addresses and one with a lease. Notify turns the
 * adapter name into UTF-16 and the address texts into numbers with inet_addr before making the
 * call. An accepted notice changes only the live address list and leaves one journal entry; a
 * restart rebuilds that list from the registry, and refused notices change nothing and log
 * nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/common/TestMachine.h"
#include "tests/winsys/NetTestHelpers.h"
#include "winsys/Dhcp.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

// The value inet_addr gives for a.b.c.d: those bytes in this order in memory.
DWORD Net(unsigned a, unsigned b, unsigned c, unsigned d) {
    // Puts the four parts in memory order and reads them back as one DWORD, so the expected value
    // is in network byte order whatever the host's byte order; Net(192, 168, 1, 20) lies in memory
    // as C0 A8 01 14.
    const BYTE bytes[4] = {static_cast<BYTE>(a), static_cast<BYTE>(b), static_cast<BYTE>(c),
                           static_cast<BYTE>(d)};
    DWORD value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// One input text and the DWORD inet_addr must return for it, with INADDR_NONE marking a rejected
// text.
struct AddressCase {
    const char* text;
    DWORD expected;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Each case gets its own XP machine, because the family test below shows that inet_addr's answers
// depend on the version.
class InetAddrTest : public ::testing::TestWithParam<AddressCase> {
protected:
    TestMachine m{"xp"};
};

TEST_P(InetAddrTest, Converts) {
    EXPECT_EQ(inet_addr(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, InetAddrTest,
    ::testing::Values(
        AddressCase{"192.168.1.20", Net(192, 168, 1, 20)}, AddressCase{"0.0.0.0", 0},
        AddressCase{"255.255.255.255", INADDR_NONE},  // valid, and the same number
        AddressCase{"10.1.2", Net(10, 1, 0, 2)}, AddressCase{"10.1.65535", Net(10, 1, 255, 255)},
        AddressCase{"127.1", Net(127, 0, 0, 1)}, AddressCase{"10.16777215", Net(10, 255, 255, 255)},
        AddressCase{"3232235796", Net(192, 168, 1, 20)},
        AddressCase{"0xC0.0250.0x1.024", Net(192, 168, 1, 20)},
        AddressCase{"0300.0xa8.1.20", Net(192, 168, 1, 20)},
        AddressCase{"1.2.3.4 trailing words", Net(1, 2, 3, 4)},
        AddressCase{"1.2.3.4\t", Net(1, 2, 3, 4)}, AddressCase{"1.2.3.256", INADDR_NONE},
        AddressCase{"1.2.65536", INADDR_NONE}, AddressCase{"1.16777216", INADDR_NONE},
        AddressCase{"4294967296", INADDR_NONE}, AddressCase{"1.2.3.4.5", INADDR_NONE},
        AddressCase{"1.2.3.", INADDR_NONE}, AddressCase{"1..3.4", INADDR_NONE},
        AddressCase{".1.2.3", INADDR_NONE}, AddressCase{" 1.2.3.4", INADDR_NONE},
        AddressCase{"1.2.3.4x", INADDR_NONE}, AddressCase{"08.1.1.1", INADDR_NONE},
        AddressCase{"0x.1.1.1", INADDR_NONE}, AddressCase{"-1.2.3.4", INADDR_NONE},
        AddressCase{"host.example.com", INADDR_NONE}));

// Empty text gives INADDR_ANY on 98 and XP but INADDR_NONE on 2003, while a null pointer gives
// INADDR_NONE on every version listed.
TEST(InetAddrFamilyTest, NullAndEmptyText) {
    struct Case {
        const char* os;
        DWORD empty;
    } cases[] = {{"98", INADDR_ANY}, {"xp", INADDR_ANY}, {"2003", INADDR_NONE}};
    for (const Case& c : cases) {
        TestMachine m(c.os);
        EXPECT_EQ(inet_addr(""), c.empty) << c.os;
        EXPECT_EQ(inet_addr(nullptr), INADDR_NONE) << c.os;
    }
}

// Subkey names under kInterfaces: kAdapter is configured with static addresses, kDhcpAdapter takes
// a lease.
const char* const kAdapter = "{6E3F2C11-1111-4A11-9111-000000000001}";
const char* const kDhcpAdapter = "{6E3F2C11-2222-4A22-9222-000000000002}";
const char* const kInterfaces =
    "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\";

// Members are built before SetUp runs, so the keys imported in SetUp land in the registry of the
// XP machine m.
class DhcpNotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Two addresses configured on A; B takes a lease. REG_MULTI_SZ as hex(7).
        net_test::ImportReg(
            "[HKEY_LOCAL_MACHINE\\" + std::string(kInterfaces) + kAdapter +
            "]\r\n\"EnableDHCP\"=dword:00000000\r\n"
            "\"IPAddress\"=hex(7):31,30,2e,30,2e,30,2e,35,00,31,30,2e,30,2e,30,2e,36,00,00\r\n"
            "\"SubnetMask\"=hex(7):32,35,35,2e,30,2e,30,2e,30,00,32,35,35,2e,30,2e,30,2e,30,00,"
            "00\r\n"
            "[HKEY_LOCAL_MACHINE\\" +
            kInterfaces + kDhcpAdapter +
            "]\r\n\"EnableDHCP\"=dword:00000001\r\n\"DhcpIPAddress\"=\"192.168.7.23\"\r\n"
            "\"DhcpSubnetMask\"=\"255.255.255.0\"\r\n");
    }

    // The defaults describe a plain notice: a new address, IGNORE_FLAG as the action, no server
    // name. A null adapter is passed on as nullptr rather than as an empty string, which the "no
    // adapter" case needs. `wide` must outlive the call because c_str() points into it.
    DWORD Notify(const char* adapter, DWORD index, const char* address, const char* mask,
                 BOOL isNew = TRUE, int action = IGNORE_FLAG, const WCHAR* server = nullptr) {
        std::u16string wide = AnsiToUtf16(adapter ? adapter : "");
        return DhcpNotifyConfigChange(server, adapter ? wide.c_str() : nullptr, isNew, index,
                                      inet_addr(address), inet_addr(mask), action);
    }

    // Writes each live address as "address/mask" in list order, so a whole list can be compared
    // with one EXPECT_EQ.
    static std::vector<std::string> Live(const char* adapter) {
        std::vector<std::string> out;
        for (const auto& item : LiveAdapterAddresses(adapter)) {
            out.push_back(item.address + "/" + item.mask);
        }
        return out;
    }

    TestMachine m{"xp"};
};

// Before any notice, the static adapter lists its configured addresses and the leased adapter
// lists its Dhcp values.
TEST_F(DhcpNotifyTest, LiveAddressesStartFromTheConfiguration) {
    EXPECT_EQ(Live(kAdapter),
              (std::vector<std::string>{"10.0.0.5/255.0.0.0", "10.0.0.6/255.0.0.0"}));
    EXPECT_EQ(Live(kDhcpAdapter), (std::vector<std::string>{"192.168.7.23/255.255.255.0"}));
}

TEST_F(DhcpNotifyTest, NoticeChangesTheLiveAddressesOnly) {
    // Raw bytes of the stored value, kept so the test can prove that notices leave the registry as
    // it was.
    const auto configured = testing_support::ReadStored(winsys::HKEY_LOCAL_MACHINE, std::string(kInterfaces) + kAdapter, "IPAddress");
    // Index 0 replaces the first live address. Index 2 equals the count of two and appends a
    // third; in RefusedNotices, index 3 is refused as past the end.
    ASSERT_EQ(Notify(kAdapter, 0, "172.16.0.9", "255.255.0.0"), 0u);
    ASSERT_EQ(Notify(kAdapter, 2, "172.16.0.10", "255.255.255.128"), 0u);
    EXPECT_EQ(Live(kAdapter),
              (std::vector<std::string>{"172.16.0.9/255.255.0.0", "10.0.0.6/255.0.0.0",
                                        "172.16.0.10/255.255.255.128"}));
    const auto after = testing_support::ReadStored(winsys::HKEY_LOCAL_MACHINE, std::string(kInterfaces) + kAdapter, "IPAddress");
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->bytes, configured->bytes);

    // Each accepted notice adds one journal entry with the adapter, index, and the address and
    // mask as dotted text.
    auto notices = net_test::JournalOf("DhcpNotifyConfigChange");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].Get("adapter"), kAdapter);
    EXPECT_EQ(notices[0].Get("index"), "0");
    EXPECT_EQ(notices[0].Get("address"), "172.16.0.9");
    EXPECT_EQ(notices[0].Get("mask"), "255.255.0.0");
    EXPECT_EQ(notices[1].Get("index"), "2");

    // The restart rebuilds the live list from the untouched registry, which undoes both notices.
    net_test::Restart();
    EXPECT_EQ(Live(kAdapter),
              (std::vector<std::string>{"10.0.0.5/255.0.0.0", "10.0.0.6/255.0.0.0"}));
}

// Each case breaks one rule of an otherwise valid notice. An unknown adapter gives
// ERROR_FILE_NOT_FOUND; every other case gives ERROR_INVALID_PARAMETER, including a mask with
// holes, a zero address or mask, and an action of 3.
TEST_F(DhcpNotifyTest, RefusedNotices) {
    struct Case {
        const char* label;
        const char* adapter;
        DWORD index;
        const char* address;
        const char* mask;
        int action;
        const WCHAR* server;
        DWORD expected;
    } cases[] = {
        {"index past the end", kAdapter, 3, "10.0.0.7", "255.0.0.0", 0, nullptr,
         ERROR_INVALID_PARAMETER},
        {"server name", kAdapter, 0, "10.0.0.7", "255.0.0.0", 0, u"SERVER",
         ERROR_INVALID_PARAMETER},
        {"no adapter", nullptr, 0, "10.0.0.7", "255.0.0.0", 0, nullptr, ERROR_INVALID_PARAMETER},
        {"unknown adapter", "{00000000-0000-0000-0000-000000000000}", 0, "10.0.0.7", "255.0.0.0", 0,
         nullptr, ERROR_FILE_NOT_FOUND},
        {"invalid address", kAdapter, 0, "10.0.0.300", "255.0.0.0", 0, nullptr,
         ERROR_INVALID_PARAMETER},
        {"zero address", kAdapter, 0, "0.0.0.0", "255.0.0.0", 0, nullptr, ERROR_INVALID_PARAMETER},
        {"holes in the mask", kAdapter, 0, "10.0.0.7", "255.0.255.0", 0, nullptr,
         ERROR_INVALID_PARAMETER},
        {"zero mask", kAdapter, 0, "10.0.0.7", "0.0.0.0", 0, nullptr, ERROR_INVALID_PARAMETER},
        {"unknown action", kAdapter, 0, "10.0.0.7", "255.0.0.0", 3, nullptr,
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Notify(c.adapter, c.index, c.address, c.mask, TRUE, c.action, c.server),
                  c.expected)
            << c.label;
    }
    // For a standard user, even a valid notice is refused with ERROR_ACCESS_DENIED.
    m->SetStandardUser(true);
    EXPECT_EQ(Notify(kAdapter, 0, "10.0.0.7", "255.0.0.0"),
              static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // After all the refusals, the live list is still the configured one and the journal has no
    // notice.
    EXPECT_EQ(Live(kAdapter),
              (std::vector<std::string>{"10.0.0.5/255.0.0.0", "10.0.0.6/255.0.0.0"}));
    EXPECT_TRUE(net_test::JournalOf("DhcpNotifyConfigChange").empty());
}

// On 98 and NT4 the function cannot be found, so the call returns ERROR_PROC_NOT_FOUND whatever
// its arguments.
TEST(DhcpNotifyFamilyTest, MissingBeforeWindows2000) {
    for (const char* os : {"98", "nt4"}) {
        TestMachine m(os);
        EXPECT_EQ(DhcpNotifyConfigChange(nullptr, u"{X}", TRUE, 0, inet_addr("10.0.0.1"),
                                         inet_addr("255.0.0.0"), IGNORE_FLAG),
                  static_cast<DWORD>(ERROR_PROC_NOT_FOUND))
            << os;
    }
}

}  // namespace
