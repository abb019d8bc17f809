// Reading the running Windows 2000/XP/Server 2003 system into the settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netconfig/clsNetConfig2K.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/NetApi.h"

namespace {

using namespace netconfig_test;

// {A}: adapter A's TCP/IP key, {NBA}: its NetBT key; each row reads the running system on
// a machine whose adapter A (the current one) holds the row's values.

const std::vector<ReadCase>& ReadCases() {
    // Each row gives a name, the registry text to import and the "Member=value" entries the
    // snapshot must contain; in that text "=-" deletes a value, as .reg syntax does. Address and
    // mask keep their NUL separators and drop only the last one: two eight-character addresses,
    // each followed by a NUL, plus the closing NUL give 19, and the value read is 18 long.
    // Gateways come back joined by commas instead. DHCP counts as on only for the dword 1; 0, 2
    // and a missing value all read as off.
    static const std::vector<ReadCase> cases = {
        {"IPAddressTwoEntries",
         "[{A}]\n\"IPAddress\"=" + MultiSz(S("10.0.0.5\0"
                                             "10.0.0.6\0\0",
                                             19)),
         {"IPAddress=" + S("10.0.0.5\0"
                           "10.0.0.6\0",
                           18)}},
        {"IPMaskOneEntry",
         "[{A}]\n\"SubnetMask\"=" + MultiSz(S("255.255.0.0\0\0", 13)),
         {"IPMask=" + S("255.255.0.0\0", 12)}},
        {"GatewayOne",
         "[{A}]\n\"DefaultGateway\"=" + MultiSz(S("192.168.1.1\0\0", 13)),
         {"DefaultGateway=192.168.1.1"}},
        {"GatewayTwo",
         "[{A}]\n\"DefaultGateway\"=" + MultiSz(S("192.168.1.1\0"
                                                  "192.168.1.2\0\0",
                                                  25)),
         {"DefaultGateway=192.168.1.1,192.168.1.2"}},
        {"GatewayEmpty", "[{A}]\n\"DefaultGateway\"=" + MultiSz(S("\0\0", 2)), {"DefaultGateway="}},
        {"DnsServersTrimmed",
         "[{A}]\n\"NameServer\"=\" 10.1.1.1,10.1.1.2 \"",
         {"DNSServers=10.1.1.1,10.1.1.2", "DNSEnabled=1"}},
        // Windows takes blanks as well as commas between the servers; the list the window
        // checks and a profile keeps holds only the servers, separated by single commas.
        {"DnsServersSeparatedByBlank",
         "[{A}]\n\"NameServer\"=\"10.1.1.1 10.1.1.2\"",
         {"DNSServers=10.1.1.1,10.1.1.2", "DNSEnabled=1"}},
        {"DnsServersSeparatedByCommaAndBlank",
         "[{A}]\n\"NameServer\"=\"10.1.1.1, 10.1.1.2\"",
         {"DNSServers=10.1.1.1,10.1.1.2", "DNSEnabled=1"}},
        {"DnsServersSeparatedByTwoBlanks",
         "[{A}]\n\"NameServer\"=\"10.1.1.1  10.1.1.2 \"",
         {"DNSServers=10.1.1.1,10.1.1.2", "DNSEnabled=1"}},
        {"DnsServersWithEmptyCommaEntries",
         "[{A}]\n\"NameServer\"=\",10.1.1.1,,10.1.1.2,\"",
         {"DNSServers=10.1.1.1,10.1.1.2", "DNSEnabled=1"}},
        {"DnsServersMissing", "[{A}]\n\"NameServer\"=-", {"DNSServers=", "DNSEnabled=0"}},
        {"DnsServersEmpty", "[{A}]\n\"NameServer\"=\"\"", {"DNSServers=", "DNSEnabled=0"}},
        {"WinsOneServer",
         "[{NBA}]\n\"NameServerList\"=" + MultiSz(S("10.2.2.2\0\0", 10)),
         {"WINSServer1=10.2.2.2", "WINSServer2=", "WINSEnabled=1"}},
        {"WinsTwoServers",
         "[{NBA}]\n\"NameServerList\"=" + MultiSz(S("10.2.2.2\0"
                                                    "10.2.2.3\0\0",
                                                    19)),
         {"WINSServer1=10.2.2.2", "WINSServer2=10.2.2.3", "WINSEnabled=1"}},
        {"WinsEmptyList",
         "[{NBA}]\n\"NameServerList\"=" + MultiSz(S("\0\0", 2)),
         {"WINSServer1=", "WINSServer2=", "WINSEnabled=0"}},
        {"WinsMissing",
         "[{NBA}]\n\"NameServerList\"=-",
         {"WINSServer1=", "WINSServer2=", "WINSEnabled=0"}},
        {"DhcpOne", "[{A}]\n\"EnableDHCP\"=dword:00000001", {"DHCPEnabled=1"}},
        {"DhcpZero", "[{A}]\n\"EnableDHCP\"=dword:00000000", {"DHCPEnabled=0"}},
        {"DhcpTwo", "[{A}]\n\"EnableDHCP\"=dword:00000002", {"DHCPEnabled=0"}},
        {"DhcpMissing", "[{A}]\n\"EnableDHCP\"=-", {"DHCPEnabled=0"}},
        {"SearchListTwoSuffixes",
         "[{TCPIP}]\n\"SearchList\"=\"a.test b.test\"",
         {"SearchList=a.test,b.test"}},
        {"SearchListMissing", "[{TCPIP}]\n\"SearchList\"=-", {"SearchList="}},
        {"ScopeId", "[{NETBT}]\n\"ScopeID\"=\"corp\"", {"ScopeID=corp"}},
        {"ScopeIdMissing", "[{NETBT}]\n\"ScopeID\"=-", {"ScopeID="}},
        {"Description",
         "[{SERVER}]\n\"srvcomment\"=\"Front desk\"",
         {"ComputerDescription=Front desk"}},
        {"DescriptionMissing", "[{SERVER}]\n\"srvcomment\"=-", {"ComputerDescription="}},
        {"LmHostFile",
         "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP]\n"
         "\"LMHostFile\"=\"C:\\\\lmhosts\"",
         {"LMHostFile=C:\\lmhosts"}},
        {"DnsNames",
         "[{TCPIP}]\n\"Hostname\"=\"reader\"\n\"Domain\"=\"corp.test\"",
         {"Host=reader", "DomainName=corp.test"}},
        {"DnsDomainEmpty", "[{TCPIP}]\n\"Domain\"=\"\"", {"DomainName="}},
    };
    return cases;
}

class NetConfig2KReadTest : public ::testing::TestWithParam<ReadCase> {};

// The registry text of a row with its key names filled in.
std::string Expand(std::string reg) {
    // {A} and {NBA} both end in adapter A's identifier, so every row touches only the adapter that
    // the test makes current.
    reg = ReplaceAll(reg, "{A}", std::string(kInterfaces) + kGuidA);
    reg = ReplaceAll(reg, "{NBA}", std::string(kNetBTInterfaces) + kGuidA);
    reg = ReplaceAll(reg, "{TCPIP}", kTcpipParameters);
    reg = ReplaceAll(reg, "{NETBT}", kNetBTParameters);
    reg = ReplaceAll(reg, "{SERVER}", kServerParameters);
    // Among the shown rows only the unreadable ones use {PRINTERS}, and they name a printer key
    // below it.
    reg = ReplaceAll(reg, "{PRINTERS}", kPrinters);
    return reg;
}

TEST_P(NetConfig2KReadTest, ReadsTheValueOfTheRunningSystem) {
    testing_support::TestMachine m("xp");
    // The registry text goes in before the object exists and before the preference is set, so the
    // load sees the row's values.
    ImportReg(Expand(GetParam().reg));
    PreferAdapter(kNameA);

    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();

    // A must be the current adapter; otherwise the {A} and {NBA} values would not be the ones the
    // members show.
    ASSERT_EQ(config.CurrentAdapter(), AdapterIndex(config, kNameA));
    ExpectAllIn(Snapshot(config), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(EveryValue, NetConfig2KReadTest, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetConfig2KReadTest, LoadConfigurationReadsInItsFixedOrderAndEndsWithResetFlags) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();

    std::vector<std::string> steps;
    for (const auto& text : LogTexts(m, "Debug", "clsNetConfig2K - ")) {
        // Only each operation's opening line.
        if (text.rfind("clsNetConfig2K - getIPAddress:", 0) == 0 ||
            text.rfind("clsNetConfig2K - Initialize", 0) == 0) {
            continue;
        }
        // Cuts at the first blank or semicolon after the 17-character prefix, so "clsNetConfig2K -
        // getWINSServer1; Key = ..." becomes "clsNetConfig2K - getWINSServer1" and "...
        // getDNSServers for X" becomes "clsNetConfig2K - getDNSServers". A line with neither, such
        // as the LoadConfiguration line, is kept whole because find_first_of returns npos.
        // Starting after the prefix keeps the prefix's own blanks from ending the cut.
        const auto cut = text.find_first_of(" ;", std::string("clsNetConfig2K - ").size());
        steps.push_back(text.substr(0, cut));
    }
    // The gateway is read last, after the printers, and the reset closes the load; WINSServer2 has
    // no entry because its reader writes no Debug line.
    const std::vector<std::string> expected = {
        "clsNetConfig2K - LoadConfiguration", "clsNetConfig2K - GetAdapterList",
        "clsNetConfig2K - GetComputerName",   "clsNetConfig2K - GetComputerDescription",
        "clsNetConfig2K - getWorkgroup",      "clsNetConfig2K - getDomain",
        "clsNetConfig2K - getHost",           "clsNetConfig2K - getIPAddress",
        "clsNetConfig2K - getIPMask",         "clsNetConfig2K - getLMHostFile",
        "clsNetConfig2K - getDNSServers",     "clsNetConfig2K - getWINSServer1",
        "clsNetConfig2K - getWINSEnabled",    "clsNetConfig2K - getScopeID",
        "clsNetConfig2K - getSearchList",     "clsNetConfig2K - getDNSEnabled",
        "clsNetConfig2K - getDHCPEnabled",    "clsNetConfig2K - getNTLogon",
        "clsNetConfig2K - getNTDomain",       "clsNetConfig2K - getPrinterList",
        "clsNetConfig2K - getDefaultPrinter", "clsNetConfig2K - getDefaultGateway",
        "clsNetConfig2K - ResetFlags",
    };
    EXPECT_EQ(steps, expected);
}

TEST(NetConfig2KReadTest, TheAddressLineNamesTheKeyAndTheValueRead) {
    testing_support::TestMachine m("xp");
    ImportReg("[" + std::string(kInterfaces) + kGuidA +
              "]\n\"IPAddress\"=" + MultiSz(S("10.0.0.5\0\0", 10)));
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();

    const auto lines = LogTexts(m, "Debug", "clsNetConfig2K - getIPAddress:");
    ASSERT_EQ(lines.size(), 1u);
    // The key is logged upper-cased with a leading backslash, followed by a colon and the value
    // read with its one remaining NUL: eight characters plus one give 9.
    EXPECT_EQ(lines[0],
              "clsNetConfig2K - getIPAddress:\\HKEY_LOCAL_MACHINE\\SYSTEM\\"
              "CURRENTCONTROLSET\\SERVICES\\TCPIP\\PARAMETERS\\INTERFACES\\" +
                  std::string(kGuidA) + ":" + S("10.0.0.5\0", 9));
}

TEST(NetConfig2KReadTest, TheNetBiosNameComesFromWindows) {
    testing_support::TestMachine m("xp");
    ImportReg(
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\ComputerName\\"
        "ActiveComputerName]\n\"ComputerName\"=\"READER-PC\"");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // The name read matches the value placed in the ActiveComputerName key.
    EXPECT_EQ(config.ComputerName(), "READER-PC");
}

// ---- domain membership ---------------------------------------------------------------

struct MembershipCase {
    const char* name;
    // The membership kind and name that SetMembership gives the running system before the read.
    winsys::MembershipKind kind;
    const char* membershipName;
    // The logon flag set on the object before the read.
    bool logonBefore;
    const char* workgroup;
    const char* domain;
    // The logon flag that the read must leave.
    bool logonAfter;
};

// GoogleTest prints a parameter through this overload, so failure messages show the row's name
// instead of raw bytes.
void PrintTo(const MembershipCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig2KMembershipTest : public ::testing::TestWithParam<MembershipCase> {};

TEST_P(NetConfig2KMembershipTest, TheMembershipSetsWorkgroupDomainAndLogon) {
    testing_support::TestMachine m("xp");
    const auto& c = GetParam();
    winsys::SetMembership({c.kind, c.membershipName, false});
    netconfig::clsNetConfig2K config;
    // The read must replace STALE in both members: even the Unjoined and Unknown rows expect both
    // to be empty.
    config.Workgroup("STALE");
    config.NTDomain("STALE");
    // The logon flag follows the membership: a workgroup sets it false and a domain sets it true,
    // while the Unjoined and Unknown rows keep what was set here.
    config.NTLogonEnabled(c.logonBefore);

    // Only the membership read runs, with no load, so nothing else overwrites the members.
    config.GetNTDomain();

    EXPECT_EQ(config.Workgroup(), c.workgroup);
    EXPECT_EQ(config.NTDomain(), c.domain);
    EXPECT_EQ(config.NTLogonEnabled(), c.logonAfter);
    // Every NetApi buffer taken during the read has been given back, so the outstanding count is
    // zero.
    EXPECT_EQ(winsys::NetApiBuffersOutstanding(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, NetConfig2KMembershipTest,
    ::testing::Values(MembershipCase{"Workgroup", winsys::MembershipKind::Workgroup, "HOMENET",
                                     true, "HOMENET", "", false},
                      MembershipCase{"Domain", winsys::MembershipKind::Domain, "CORP", false, "",
                                     "CORP", true},
                      MembershipCase{"UnjoinedKeepsLogon", winsys::MembershipKind::Unjoined, "",
                                     true, "", "", true},
                      MembershipCase{"UnknownKeepsLogon", winsys::MembershipKind::Unknown, "",
                                     false, "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the adapter preselected from the last applied profile ---------------------------

struct PreselectCase {
    const char* name;
    const char* lastApplied;   // null: no setting
    const char* expectedName;  // the adapter that becomes current; null: index 0
};

void PrintTo(const PreselectCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig2KPreselectTest : public ::testing::TestWithParam<PreselectCase> {};

TEST_P(NetConfig2KPreselectTest, TheNamedAdapterIsPreselectedElseTheFirst) {
    testing_support::TestMachine m("xp");
    const auto& c = GetParam();
    // A null name skips PreferAdapter entirely, unlike the EmptySetting row, which calls it with
    // an empty name.
    if (c.lastApplied != nullptr) {
        PreferAdapter(c.lastApplied);
    }
    netconfig::clsNetConfig2K config;
    // Reading the adapter list alone is enough to preselect; no full load runs.
    config.GetAdapterList();

    // With no name, the first adapter at index 0 is expected. AdapterIndex may return a negative
    // value for a name it does not find, and the assertion stops the test before that value is
    // compared.
    const int expected = c.expectedName == nullptr ? 0 : AdapterIndex(config, c.expectedName);
    ASSERT_GE(expected, 0);
    EXPECT_EQ(config.CurrentAdapter(), expected);
}

// The EmptySetting, NameInOtherCase and UnknownName rows all expect index 0, as NoSetting does.
INSTANTIATE_TEST_SUITE_P(Cases, NetConfig2KPreselectTest,
                         ::testing::Values(PreselectCase{"NamedAdapterB", kNameB, kNameB},
                                           PreselectCase{"NamedAdapterA", kNameA, kNameA},
                                           PreselectCase{"NoSetting", nullptr, nullptr},
                                           PreselectCase{"EmptySetting", "", nullptr},
                                           PreselectCase{"NameInOtherCase",
                                                         "wireless network connection", nullptr},
                                           PreselectCase{"UnknownName", "Token Ring", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetConfig2KReadTest, OfTwoAdaptersWithTheSameNameTheLaterOneIsPreselected) {
    testing_support::TestMachine m("xp");
    // Gives adapter B's connection the name of A, so two list entries carry that name.
    ImportReg(
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network\\"
        "{4D36E972-E325-11CE-BFC1-08002BE10318}\\" +
        std::string(kGuidB) + "\\Connection]\n\"Name\"=\"" + kNameA + "\"");
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    config.GetAdapterList();

    const auto names = config.AdapterList();
    ASSERT_TRUE(names.has_value());
    // last ends as the highest index holding the name, and count confirms that exactly two entries
    // hold it.
    int last = -1;
    int count = 0;
    for (std::size_t i = 0; i < names->size(); ++i) {
        if ((*names)[i] == kNameA) {
            last = static_cast<int>(i);
            ++count;
        }
    }
    ASSERT_EQ(count, 2);
    EXPECT_EQ(config.CurrentAdapter(), last);
}

// ---- printers ------------------------------------------------------------------------

TEST(NetConfig2KReadTest, ANetworkPrinterIsListedByItsNameValueWithItsPort) {
    testing_support::TestMachine m("xp");
    // The key is named ",,printsrv,laser", while its Name value, after C++ and .reg unescaping, is
    // \\printsrv\laser.
    ImportReg("[" + std::string(kPrinters) +
              "\\,,printsrv,laser]\n\"Name\"=\"\\\\\\\\printsrv\\\\laser\"\n"
              "\"Port\"=\"NE01:\"\n");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();

    const auto printers = config.PrinterList();
    ASSERT_TRUE(printers.has_value());
    // The list shows the Name value and not the key name.
    EXPECT_NE(std::find(printers->begin(), printers->end(), "\\\\printsrv\\laser"),
              printers->end());
    EXPECT_EQ(std::find(printers->begin(), printers->end(), ",,printsrv,laser"), printers->end());
    // The default printer is one of them, with the port its key names.
    ASSERT_NE(std::find(printers->begin(), printers->end(), config.DefaultPrinter()),
              printers->end());
    // The default's key is found below kPrinters by the name the object reports, and its raw Port
    // value is compared with PrinterPort.
    std::string port = RawValue(std::string(kPrinters) + "\\" + config.DefaultPrinter(), "Port");
    ASSERT_FALSE(port.empty());
    port.pop_back();  // the stored text's NUL
    EXPECT_EQ(config.PrinterPort(), port);
}

TEST(NetConfig2KReadTest, WithoutPrintersTheListIsNothingAndTheDefaultEmpty) {
    testing_support::TestMachine m("xp");
    // Deletes the printers key and creates it again empty, so no printer exists.
    ImportReg("[-" + std::string(kPrinters) + "]\n[" + kPrinters + "]\n");

    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();

    // An empty key yields no list at all, rather than an empty one, and an empty default.
    EXPECT_FALSE(config.PrinterList().has_value());
    EXPECT_EQ(config.DefaultPrinter(), "");
}

// ---- values that cannot be read -----------------------------------------------------

// Each row removes a value after the running system was read, sets the member through its
// setter and reads again: some readers keep what the member holds, others fall back.

const std::vector<UnreadableCase>& UnreadableCases() {
    using netconfig::INetConfig;
    // Each row lists the registry text of the removal, the setter calls that put held values, the
    // reader calls and the expected entries. Address, mask, gateway, description and LMHostFile
    // keep "held", while DNS, WINS, scope, search list and DHCP fall back to empty or off. The
    // LMHostFile row removes nothing, because its text is empty. The AdapterKeyGone row deletes
    // A's whole interface key: the address stays held, yet DHCP falls to 0.
    static const std::vector<UnreadableCase> cases = WithPrintersKeyGuards({
        {"DescriptionKept",
         "[{SERVER}]\n\"srvcomment\"=-",
         [](INetConfig& c) { c.ComputerDescription("held"); },
         [](INetConfig& c) { c.GetComputerDescription(); },
         {"ComputerDescription=held"}},
        {"IPAddressKept",
         "[{A}]\n\"IPAddress\"=-",
         [](INetConfig& c) { c.IPAddress("held"); },
         [](INetConfig& c) { c.GetIPAddress(); },
         {"IPAddress=held"}},
        {"IPMaskKept",
         "[{A}]\n\"SubnetMask\"=-",
         [](INetConfig& c) { c.IPMask("held"); },
         [](INetConfig& c) { c.GetIPMask(); },
         {"IPMask=held"}},
        {"GatewayKept",
         "[{A}]\n\"DefaultGateway\"=-",
         [](INetConfig& c) { c.DefaultGateway("held"); },
         [](INetConfig& c) { c.GetDefaultGateway(); },
         {"DefaultGateway=held"}},
        {"LMHostFileKept",
         "",
         [](INetConfig& c) { c.LMHostFile("held"); },
         [](INetConfig& c) { c.GetLMHostFile(); },
         {"LMHostFile=held"}},
        // The port held is another printer's, not this one's.
        {"PrinterPortEmptied",
         "[{PRINTERS}\\Front Desk Printer]\n\"Port\"=-",
         [](INetConfig& c) { c.PrinterPort("held"); },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         {"PrinterPort="}},
        {"DnsServersEmptied",
         "[{A}]\n\"NameServer\"=-",
         [](INetConfig& c) {
             c.DNSServers("held");
             c.DNSEnabled(true);
         },
         [](INetConfig& c) {
             c.GetDNSServers();
             c.GetDNSEnabled();
         },
         {"DNSServers=", "DNSEnabled=0"}},
        {"WinsEmptied",
         "[{NBA}]\n\"NameServerList\"=-",
         [](INetConfig& c) {
             // Both servers are held, but only GetWINSServer1 runs, and it clears both of them.
             c.WINSServer1("held");
             c.WINSServer2("held");
         },
         [](INetConfig& c) { c.GetWINSServer1(); },
         {"WINSServer1=", "WINSServer2="}},
        {"ScopeEmptied",
         "[{NETBT}]\n\"ScopeID\"=-",
         [](INetConfig& c) { c.ScopeID("held"); },
         [](INetConfig& c) { c.GetScopeID(); },
         {"ScopeID="}},
        {"SearchListEmptied",
         "[{TCPIP}]\n\"SearchList\"=-",
         [](INetConfig& c) { c.SearchList("held"); },
         [](INetConfig& c) { c.GetSearchList(); },
         {"SearchList="}},
        {"DhcpOff",
         "[{A}]\n\"EnableDHCP\"=-",
         [](INetConfig& c) { c.DHCPEnabled(true); },
         [](INetConfig& c) { c.GetDHCPEnabled(); },
         {"DHCPEnabled=0"}},
        {"AdapterKeyGone",
         "[-{A}]",
         [](INetConfig& c) {
             c.IPAddress("held");
             c.DHCPEnabled(true);
         },
         [](INetConfig& c) {
             c.GetIPAddress();
             c.GetDHCPEnabled();
         },
         {"IPAddress=held", "DHCPEnabled=0"}},
    });
    return cases;
}

class NetConfig2KUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(NetConfig2KUnreadableTest, TheMemberIsKeptOrFallsBackAsItsReaderSays) {
    testing_support::TestMachine m("xp");
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    // The running system is read before the removal, so the members start from real values and the
    // setter's held value is what a keeping reader would leave.
    config.LoadConfiguration();
    ImportReg(Expand(GetParam().reg));
    GetParam().hold(config);

    // Only the row's own reader runs, not a full load.
    GetParam().read(config);

    ExpectAllIn(Snapshot(config), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, NetConfig2KUnreadableTest,
                         ::testing::ValuesIn(UnreadableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- log lines ----------------------------------------------------------------------

// The Debug lines that one action writes, exactly.
struct LogLineCase {
    const char* name;
    // Receives the owning pointer by reference, so a row can destroy the object, along with the
    // profile path to use.
    std::function<void(std::unique_ptr<netconfig::clsNetConfig2K>&, const std::string& file)> act;
    // The exact lines, in order, that the action writes under the class prefix.
    std::vector<std::string> lines;
};

void PrintTo(const LogLineCase& c, std::ostream* os) {
    *os << c.name;
}

// The NetBT path keeps its mixed case and ends in "Tcpip_", to which the rows append an adapter
// identifier; the address line instead logs its key upper-cased, as kCurrentKeyB does.
const std::string kNetBTPath =
    "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\Parameters\\Interfaces\\"
    "Tcpip_";
const std::string kCurrentKeyB =
    std::string(
        "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\TCPIP\\PARAMETERS\\"
        "INTERFACES\\") +
    kGuidB;

std::vector<LogLineCase> LogLineCases() {
    using Config = std::unique_ptr<netconfig::clsNetConfig2K>;
    // The rows named Silent expect no line: GetWINSServer2, GetAdvPrinterSettings and
    // SaveConfigurationFile write nothing under the prefix, and the destructor's only line is
    // Terminate.
    return {
        {"DescriptionSetter",
         [](Config& c, auto&) { c->ComputerDescription(" Desk 4 "); },
         {"clsNetConfig2K - Let ComputerDescription =  Desk 4 "}},
        {"WinsServers",
         [](Config& c, auto&) { c->GetWINSServer1(); },
         {"clsNetConfig2K - getWINSServer1; Key = " + kNetBTPath + kGuidA}},
        {"WinsServer2Silent", [](Config& c, auto&) { c->GetWINSServer2(); }, {}},
        {"DnsServers",
         [](Config& c, auto&) { c->GetDNSServers(); },
         {std::string("clsNetConfig2K - getDNSServers for ") + kGuidA}},
        {"AdvPrinterSettingsSilent", [](Config& c, auto&) { c->GetAdvPrinterSettings(); }, {}},
        {"AnotherAdapterReadAgain",
         [](Config& c, auto&) {
             c->CurrentAdapter(static_cast<std::int16_t>(AdapterIndex(*c, kNameB)));
         },
         {"clsNetConfig2K - getDNSEnabled",
          std::string("clsNetConfig2K - getDNSServers for ") + kGuidB,
          "clsNetConfig2K - getIPAddress",
          "clsNetConfig2K - getIPAddress:" + kCurrentKeyB + ":" + std::string("0.0.0.0\0", 8),
          "clsNetConfig2K - getIPMask", "clsNetConfig2K - getDefaultGateway",
          "clsNetConfig2K - getDHCPEnabled",
          "clsNetConfig2K - getWINSServer1; Key = " + kNetBTPath + kGuidB,
          "clsNetConfig2K - getWINSEnabled"}},
        {"LoadFile",
         [](Config& c, const std::string& file) { (void)c->LoadConfigurationFile(file); },
         {"clsNetConfig2K - LoadConfigurationFile = C:\\p.wdo"}},
        {"SaveFileSilent",
         [](Config& c, const std::string& file) { (void)c->SaveConfigurationFile(file); },
         {}},
        {"ResetFlags", [](Config& c, auto&) { c->ResetFlags(); }, {"clsNetConfig2K - ResetFlags"}},
        {"Destructor", [](Config& c, auto&) { c.reset(); }, {"clsNetConfig2K - Terminate"}},
    };
}

class NetConfig2KLogLineTest : public ::testing::TestWithParam<LogLineCase> {};

TEST_P(NetConfig2KLogLineTest, EachActionWritesExactlyItsLines) {
    testing_support::TestMachine m("xp");
    PreferAdapter(kNameA);
    auto config = std::make_unique<netconfig::clsNetConfig2K>();
    config->LoadConfiguration();
    // Counting the lines present now lets the check skip everything that the constructor and the
    // load wrote.
    const std::size_t before = LogTexts(m, "Debug").size();

    // The path passed is C:\p.wdo, which the LoadFile row expects in its line.
    GetParam().act(config, "C:\\p.wdo");

    // Only the object's own lines: the profile values also consult the OS tag, which logs.
    const auto all = LogTexts(m, "Debug");
    std::vector<std::string> lines;
    // The count is cast to a signed offset before it is added to the iterator.
    for (auto it = all.begin() + static_cast<long>(before); it != all.end(); ++it) {
        // rfind with position 0 only tests whether the line starts with the prefix.
        if (it->rfind("clsNetConfig2K - ", 0) == 0) {
            lines.push_back(*it);
        }
    }
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Lines, NetConfig2KLogLineTest, ::testing::ValuesIn(LogLineCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
