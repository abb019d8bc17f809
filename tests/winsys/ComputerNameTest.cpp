/*
 * Checks the computer-name calls of the simulated Windows on a test machine. It covers reading the
 * NetBIOS and DNS forms, buffer-size rules, names that take effect only after a restart, refused
 * names, and the limits for standard users and older systems. Each fixture test first writes one
 * known set of names into the registry keys for the name in use, the name for the next start and
 * the TCP/IP parameters. It then calls the API and checks the returned names, the error codes and
 * those registry values. After net_test::Restart the pending names are the ones read. JournalOf
 * lists each accepted SetComputerName call and none of the refused ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/common/TestMachine.h"
#include "tests/winsys/NetTestHelpers.h"
#include "winsys/ComputerName.h"

using namespace winsys;
using testing_support::TestMachine;

namespace {

// The key holding the DNS host name and domain, both in use (Hostname, Domain) and for the next
// start (NV Hostname, NV Domain).
const char* const kTcpip = "SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters";
// The key holding the NetBIOS name for the next start.
const char* const kPending = "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName";
// The key holding the NetBIOS name in use.
const char* const kActive = "SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ActiveComputerName";

// The NetBIOS name through the 16-character buffer that programs pass.
std::string NetBiosName() {
    // MAX_COMPUTERNAME_LENGTH characters plus the terminating NUL.
    char buffer[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof buffer;
    // On failure this returns a marker with the error code, so a failed call shows in EXPECT_EQ
    // output instead of being mistaken for a name.
    if (!GetComputerNameA(buffer, &size)) {
        return "<failed " + std::to_string(GetLastError()) + ">";
    }
    // On success, size holds the copied length without the NUL.
    return std::string(buffer, size);
}

// A 256-byte buffer, larger than any name these tests set, so only the deliberate small-buffer
// checks run short.
std::string NameEx(COMPUTER_NAME_FORMAT format) {
    char buffer[256];
    DWORD size = sizeof buffer;
    if (!GetComputerNameExA(format, buffer, &size)) {
        return "<failed " + std::to_string(GetLastError()) + ">";
    }
    return std::string(buffer, size);
}

// Names in use and for the next start, as Windows keeps them.
void PutNames(const std::string& active, const std::string& host, const std::string& domain) {
    // Writes registry text in which the in-use and next-start values are equal. The NetBIOS name
    // goes to both keys, the host to Hostname and NV Hostname, and the domain to Domain and NV
    // Domain. They differ only once a set call changes the next-start values.
    net_test::ImportReg("[HKEY_LOCAL_MACHINE\\" + std::string(kActive) +
                        "]\r\n\"ComputerName\"=\"" + active + "\"\r\n[HKEY_LOCAL_MACHINE\\" +
                        kPending + "]\r\n\"ComputerName\"=\"" + active +
                        "\"\r\n[HKEY_LOCAL_MACHINE\\" + kTcpip + "]\r\n\"Hostname\"=\"" + host +
                        "\"\r\n\"NV Hostname\"=\"" + host + "\"\r\n\"Domain\"=\"" + domain +
                        "\"\r\n\"NV Domain\"=\"" + domain + "\"\r\n");
}

class ComputerNameTest : public ::testing::Test {
protected:
    // The member m is constructed before SetUp runs, so these registry writes land on this test's
    // machine.
    void SetUp() override { PutNames("WORKSTATION1", "workstation1", "corp.example.com"); }
    TestMachine m{"xp"};
};

// "WORKSTATION1" is 12 characters. A 13-byte buffer holds it and the NUL, so the call succeeds
// with size 12. A 12-byte buffer fails, sets size to the needed 13 and reports
// ERROR_BUFFER_OVERFLOW. A zero-size buffer asks for 2 for "A".
TEST_F(ComputerNameTest, BufferSizeRules) {
    struct Case {
        const char* name;
        DWORD bufferSize;
        BOOL ok;
        DWORD sizeAfter;  // copied length, or the needed size with the NUL
        DWORD error;
    } cases[] = {
        {"WORKSTATION1", 16, TRUE, 12, 0},
        {"WORKSTATION1", 13, TRUE, 12, 0},
        {"WORKSTATION1", 12, FALSE, 13, ERROR_BUFFER_OVERFLOW},
        {"FIFTEENCHARSXYZ", 16, TRUE, 15, 0},
        // Longer than a 16-character buffer holds: only a hand-edited registry gives this.
        {"SIXTEENCHARSWXYZ", 16, FALSE, 17, ERROR_BUFFER_OVERFLOW},
        {"A", 0, FALSE, 2, ERROR_BUFFER_OVERFLOW},
    };
    for (const Case& c : cases) {
        PutNames(c.name, "host", "");
        // Zeroed and 32 bytes long, larger than any name here, so std::string(buffer) finds a NUL
        // on success.
        char buffer[32] = {};
        DWORD size = c.bufferSize;
        // Clears any leftover error code, so the error check reflects this call only.
        SetLastError(0);
        EXPECT_EQ(GetComputerNameA(buffer, &size), c.ok) << c.name << "/" << c.bufferSize;
        EXPECT_EQ(size, c.sizeAfter) << c.name << "/" << c.bufferSize;
        if (c.ok) {
            EXPECT_EQ(std::string(buffer), c.name);
        } else {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
}

// The fully qualified form joins host and domain with a dot: "workstation1" + "." +
// "corp.example.com". With an empty domain it is the host alone, with no trailing dot.
TEST_F(ComputerNameTest, ExFormsAndTheirBuffer) {
    EXPECT_EQ(NameEx(ComputerNameNetBIOS), "WORKSTATION1");
    EXPECT_EQ(NameEx(ComputerNameDnsHostname), "workstation1");
    EXPECT_EQ(NameEx(ComputerNameDnsDomain), "corp.example.com");
    EXPECT_EQ(NameEx(ComputerNameDnsFullyQualified), "workstation1.corp.example.com");
    EXPECT_EQ(NameEx(ComputerNamePhysicalDnsHostname), "workstation1");
    PutNames("WORKSTATION1", "workstation1", "");
    EXPECT_EQ(NameEx(ComputerNamePhysicalDnsFullyQualified), "workstation1");
    EXPECT_EQ(NameEx(ComputerNameDnsDomain), "");

    // A short buffer for the Ex call fails with ERROR_MORE_DATA, not the ERROR_BUFFER_OVERFLOW of
    // GetComputerNameA. The size becomes 13: the 12 characters of "workstation1" plus the NUL.
    char small[4];
    DWORD size = sizeof small;
    EXPECT_FALSE(GetComputerNameExA(ComputerNameDnsHostname, small, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    EXPECT_EQ(size, 13u);
    // ComputerNameMax is not a readable form, so the call fails and NameEx returns the error
    // marker.
    EXPECT_EQ(NameEx(ComputerNameMax), "<failed 87>");
}

// Set calls write only the next-start values. Reads keep the names in use until Restart. The DNS
// host name stays as it was because only the domain was set.
TEST_F(ComputerNameTest, NewNamesWaitForTheRestart) {
    ASSERT_TRUE(SetComputerNameA("SALES7"));
    ASSERT_TRUE(SetComputerNameExA(ComputerNamePhysicalDnsDomain, "sales.example.com"));
    EXPECT_EQ(NetBiosName(), "WORKSTATION1");
    EXPECT_EQ(NameEx(ComputerNameDnsDomain), "corp.example.com");
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kPending, "ComputerName"),
              std::string("SALES7"));
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kTcpip, "NV Domain"),
              std::string("sales.example.com"));

    net_test::Restart();
    EXPECT_EQ(NetBiosName(), "SALES7");
    EXPECT_EQ(NameEx(ComputerNameDnsDomain), "sales.example.com");
    EXPECT_EQ(NameEx(ComputerNameDnsHostname), "workstation1");  // untouched
}

TEST_F(ComputerNameTest, WithoutARecordOfTheNameInUseThePendingOneAtStartCounts) {
    // With the in-use key gone, reads give the pending name as it stood at start. Setting SALES7
    // afterwards changes the pending key, yet reads still give WORKSTATION1 until the restart.
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kActive), ERROR_SUCCESS);
    EXPECT_EQ(NetBiosName(), "WORKSTATION1");
    ASSERT_TRUE(SetComputerNameA("SALES7"));
    EXPECT_EQ(NetBiosName(), "WORKSTATION1");
    net_test::Restart();
    EXPECT_EQ(NetBiosName(), "SALES7");
}

TEST_F(ComputerNameTest, DnsHostNameAlsoSetsTheNetBiosName) {
    // Setting the DNS host name also writes a pending NetBIOS name: the host uppercased and cut to
    // 15 characters, so "marketing-laptop-07" becomes "MARKETING-LAPTO". The DNS host name in use
    // stays the same until Restart.
    ASSERT_TRUE(SetComputerNameExA(ComputerNamePhysicalDnsHostname, "marketing-laptop-07"));
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kTcpip, "NV Hostname"),
              std::string("marketing-laptop-07"));
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kPending, "ComputerName"),
              std::string("MARKETING-LAPTO"));
    EXPECT_EQ(NameEx(ComputerNameDnsHostname), "workstation1");

    net_test::Restart();
    EXPECT_EQ(NameEx(ComputerNameDnsHostname), "marketing-laptop-07");
    EXPECT_EQ(NetBiosName(), "MARKETING-LAPTO");
    // One accepted call gives one journal entry, recording the format and the NetBIOS name derived
    // from it.
    auto sets = net_test::JournalOf("SetComputerName");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].Get("format"), "PhysicalDnsHostname");
    EXPECT_EQ(sets[0].Get("netbios"), "MARKETING-LAPTO");
}

// Every case must fail with ERROR_INVALID_PARAMETER and leave the pending name, the next-start
// host and domain, and the journal untouched. Refused names include 16 characters for NetBIOS, 64
// for a host, a domain with an empty label, and the fully qualified form, which cannot be set.
TEST_F(ComputerNameTest, RefusedNamesChangeNothing) {
    const std::string host64(64, 'h');
    struct Case {
        const char* label;
        bool ex;
        COMPUTER_NAME_FORMAT format;
        const char* name;
        DWORD error;
    } cases[] = {
        {"empty", false, ComputerNameNetBIOS, "", ERROR_INVALID_PARAMETER},
        {"null", false, ComputerNameNetBIOS, nullptr, ERROR_INVALID_PARAMETER},
        {"sixteen", false, ComputerNameNetBIOS, "ABCDEFGHIJKLMNOP", ERROR_INVALID_PARAMETER},
        {"asterisk", false, ComputerNameNetBIOS, "SALES*1", ERROR_INVALID_PARAMETER},
        {"backslash", true, ComputerNamePhysicalNetBIOS, "SALES\\1", ERROR_INVALID_PARAMETER},
        // Pasted with the name: control characters are no part of any NetBIOS name.
        {"line break", false, ComputerNameNetBIOS, "SALES\nEAST", ERROR_INVALID_PARAMETER},
        {"tab", true, ComputerNamePhysicalNetBIOS, "SALES\tEAST", ERROR_INVALID_PARAMETER},
        {"delete", false, ComputerNameNetBIOS, "SALES\x7f", ERROR_INVALID_PARAMETER},
        {"host with dot", true, ComputerNamePhysicalDnsHostname, "a.b", ERROR_INVALID_PARAMETER},
        {"host with blank", true, ComputerNamePhysicalDnsHostname, "a b", ERROR_INVALID_PARAMETER},
        {"host 64", true, ComputerNamePhysicalDnsHostname, host64.c_str(), ERROR_INVALID_PARAMETER},
        {"domain empty label", true, ComputerNamePhysicalDnsDomain, "corp..example",
         ERROR_INVALID_PARAMETER},
        {"fully qualified", true, ComputerNamePhysicalDnsFullyQualified, "a.b.c",
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // ex picks between SetComputerNameExA with the case's format and plain SetComputerNameA.
        BOOL ok = c.ex ? SetComputerNameExA(c.format, c.name) : SetComputerNameA(c.name);
        EXPECT_FALSE(ok) << c.label;
        EXPECT_EQ(GetLastError(), c.error) << c.label;
    }
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kPending, "ComputerName"),
              std::string("WORKSTATION1"));
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kTcpip, "NV Hostname"),
              std::string("workstation1"));
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kTcpip, "NV Domain"),
              std::string("corp.example.com"));
    EXPECT_TRUE(net_test::JournalOf("SetComputerName").empty());

    // An empty domain is allowed: it removes the primary DNS suffix.
    EXPECT_TRUE(SetComputerNameExA(ComputerNamePhysicalDnsDomain, ""));
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kTcpip, "NV Domain"),
              std::string(""));
}

// A standard user gets ERROR_ACCESS_DENIED from both set calls. Reads still work and the pending
// name keeps its value.
TEST_F(ComputerNameTest, StandardUserMayReadButNotSet) {
    m->SetStandardUser(true);
    EXPECT_FALSE(SetComputerNameA("SALES7"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(SetComputerNameExA(ComputerNamePhysicalDnsHostname, "sales7"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(NetBiosName(), "WORKSTATION1");
    EXPECT_EQ(testing_support::RegistryText(winsys::HKEY_LOCAL_MACHINE, kPending, "ComputerName"),
              std::string("WORKSTATION1"));
}

// A name set by an administrator is applied at restart even when the user at that time is a
// standard user.
TEST_F(ComputerNameTest, RestartBySomeoneWhoMayNotSetNamesStillAppliesThem) {
    ASSERT_TRUE(SetComputerNameExA(ComputerNamePhysicalDnsHostname, "sales7"));
    m->SetStandardUser(true);
    net_test::Restart();
    EXPECT_EQ(NetBiosName(), "SALES7");
    EXPECT_EQ(NameEx(ComputerNameDnsHostname), "sales7");
}

// Plain TEST with no fixture: each block makes its own machine, and no names are preset.
TEST(ComputerNameFamilyTest, OlderSystems) {
    {
        // 95/98/ME: no separate name in use, and no Ex calls.
        TestMachine m("98");
        ASSERT_TRUE(SetComputerNameA("PC98"));
        // On "98" there is no separate in-use name, so a set is read back at once.
        EXPECT_EQ(NetBiosName(), "PC98");
        char buffer[64];
        DWORD size = sizeof buffer;
        EXPECT_FALSE(GetComputerNameExA(ComputerNameDnsHostname, buffer, &size));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
        EXPECT_FALSE(SetComputerNameExA(ComputerNamePhysicalDnsHostname, "pc98"));
    }
    {
        // NT 4.0: the new NetBIOS name waits for the restart; no Ex calls.
        TestMachine m("nt4");
        // The starting name is captured because this machine's names are not preset. The set must
        // not change what is read before the restart.
        const std::string before = NetBiosName();
        ASSERT_TRUE(SetComputerNameA("PCNT4"));
        EXPECT_EQ(NetBiosName(), before);
        net_test::Restart();
        EXPECT_EQ(NetBiosName(), "PCNT4");
        EXPECT_FALSE(SetComputerNameExA(ComputerNamePhysicalDnsDomain, "x.test"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
    }
}

}  // namespace
