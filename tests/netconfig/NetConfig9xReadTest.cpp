// Reading the Windows 95/98/ME settings: the whole running system of each template, the
// node type behind the DHCP and WINS switches, where the WinSock version puts the NetBIOS
// values, values that cannot be read, the trace lines, and errors that end the reading.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "netconfig/INIC.h"
#include "netconfig/clsNetConfig9x.h"
#include "platform/RaisedError.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/Ini.h"

namespace {

using netconfig::INetConfig;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;
using namespace netconfig9x_test;

// {CARD}, {DIAL}: the adapters' driver keys; {MSTCP}, {VNETSUP}, {MSNP32}, {LOGON},
// {POLICIES}, {PRINTERS}, {NAME}: the machine's keys.
std::string Expand(std::string reg) {
    // Each placeholder is replaced wherever it appears. A text with no braces passes through
    // unchanged, so rows that name full keys can also go through Expand.
    reg = ReplaceAll(reg, "{CARD}", kCardKey);
    reg = ReplaceAll(reg, "{DIAL}", kDialUpKey);
    reg = ReplaceAll(reg, "{MSTCP}", kMstcp);
    reg = ReplaceAll(reg, "{VNETSUP}", kVnetsup);
    reg = ReplaceAll(reg, "{MSNP32}", kMsnp32);
    reg = ReplaceAll(reg, "{LOGON}", kLogon);
    reg = ReplaceAll(reg, "{POLICIES}", kPoliciesNetwork);
    reg = ReplaceAll(reg, "{PRINTERS}", kPrinters);
    reg = ReplaceAll(reg, "{NAME}", kComputerName);
    return reg;
}

// ---- the running system of each template ----------------------------------------------

struct TemplateCase {
    // The template the machine is built from: "95", "98" or "me".
    const char* os;
    const char* preferred;  // Options\LastNICApplied, or null
    // The lines of Snapshot9x, compared whole and in order.
    std::vector<std::string> expected;
};

// gtest finds this overload by argument lookup and prints the case as its template name instead of
// its bytes.
void PrintTo(const TemplateCase& c, std::ostream* os) {
    *os << c.os;
}

class NetConfig9xTemplateReadTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(NetConfig9xTemplateReadTest, ReadsEverySettingOfTheRunningSystem) {
    testing_support::TestMachine m(GetParam().os);
    if (GetParam().preferred != nullptr) {
        // With no preference the first adapter in the list is chosen; the "me" row relies on that.
        PreferAdapter(GetParam().preferred);
    }
    netconfig::clsNetConfig9x config;

    config.LoadConfiguration();

    EXPECT_EQ(Snapshot9x(config), GetParam().expected);
    // All three templates list the dial-up adapter first and the card second.
    EXPECT_EQ(config.AdapterList(), (std::vector<std::string>{kDialUpName, kCardName}));
    EXPECT_EQ(config.PrinterList(),
              (std::vector<std::string>{"Front Desk Printer", "Office Laser"}));
    // A plain read marks nothing and asks for no restart.
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());
    EXPECT_FALSE(config.ResetRequired());
}

// Only the adapter, its addresses, the WINS values, the scope, the computer name and the two
// switches differ between templates. Every other line is the same for all three.
std::vector<std::string> Expected(const std::string& adapter, const std::string& ip,
                                  const std::string& mask, const std::string& gateway,
                                  const std::string& wins1, const std::string& wins2,
                                  const std::string& scope, const std::string& computer, bool dhcp,
                                  bool wins) {
    // The order must be Snapshot9x's, since the vectors are compared element by element.
    return {
        "CurrentAdapter=" + adapter,
        "IPAddress=" + ip,
        "IPMask=" + mask,
        "DefaultGateway=" + gateway,
        "DNSServers=192.168.1.1,192.168.1.2",
        "Host=homepc",
        "DomainName=home.example.net",
        "NTDomainUserName=",
        "NTDomainPassword=",
        "SearchList=home.example.net,example.net",
        "LMHostFile=C:\\WINDOWS\\LMHOSTS",
        "WINSServer1=" + wins1,
        "WINSServer2=" + wins2,
        "ScopeID=" + scope,
        "DNSEnabled=1",
        "ComputerName=" + computer,
        "ComputerDescription=Family computer",
        "Workgroup=HOMENET",
        "NTLogonEnabled=0",
        "NTDomain=CORP",
        std::string("DHCPEnabled=") + (dhcp ? "1" : "0"),
        std::string("WINSEnabled=") + (wins ? "1" : "0"),
        "DefaultPrinter=Front Desk Printer",
        "EnableAdvPrinterSettings=0",
        "PrinterPort=LPT1:",
        "PrinterCaptureDev=",
        "PrinterCapturePath=",
        "PrinterCaptureReconnect=0",
        "EnableDefaultPrinter=1",
        "DisablePWDCache=0",
        "QuickLogon=1",
    };
}

// On "98" the WinSock 2 card gives its own NetBIOS values; on "95" the same card gives MSTCP's. On
// "me", with no preference, index 0 is the dial-up adapter: no node type means DHCP on and WINS
// off, and the empty lines show it has no gateway, WINS servers or scope.
INSTANTIATE_TEST_SUITE_P(
    Templates, NetConfig9xTemplateReadTest,
    ::testing::Values(
        // WinSock 2: the card's own NetBIOS values.
        TemplateCase{"98", kCardName,
                     Expected("1", "192.168.1.20", "255.255.255.0", "192.168.1.1", "192.168.1.5",
                              "192.168.1.6", "HOMESCOPE", "PC98", false, true)},
        // WinSock 1: the NetBIOS values of MSTCP, whatever the adapter.
        TemplateCase{"95", kCardName,
                     Expected("1", "192.168.1.20", "255.255.255.0", "192.168.1.1", "10.1.0.5",
                              "10.1.0.6", "OFFICE", "PC95", false, true)},
        // The dial-up adapter comes first; its key has no gateway and no node type (DHCP).
        TemplateCase{"me", nullptr,
                     Expected("0", "0.0.0.0", "0.0.0.0", "", "", "", "", "PCME", true, false)}),
    [](const auto& info) { return std::string("T") + info.param.os; });

// The trace lines of a full read must come in exactly this order; any reorder of the reads fails
// the test.
TEST(NetConfig9xReadTest, LoadConfigurationTracesItsReadsInTheirFixedOrder) {
    testing_support::TestMachine m("98");
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;

    config.LoadConfiguration();

    // The traced key carries a leading backslash.
    const std::string cardKey = std::string("\\") + kCardKey;
    // Under WinSock 2 the scope read shows its steps A, B and C and the card key it reads. It ends
    // with the value and its own Exit line, and the whole read ends with ResetFlags.
    const std::vector<std::string> expected = {
        "GetAdapterList",
        "GetComputerName",
        "GetComputerDescription",
        "GetWorkgroup",
        "GetDomain",
        "GetHost",
        "GetIPAddress",
        "GetIPMask",
        "GetLMHostFile",
        "GetDNSServers",
        "GetWINSEnabled",
        "GetWINSServer1",
        "GetWINSServer2",
        "GetScopeID",
        "GetScopeID:WinSock[2]",
        "GetScopeID:WinSock[2]A",
        "GetScopeID:ReadReg:" + cardKey,
        "GetScopeID:WinSock[2]B",
        "GetScopeID:WinSock[2]C",
        "GetScopeID:LastError - 0",
        "GetScopeID:TypeName(ValueOf) - RegValue",
        "GetScopeID:TypeName(aTemp) - RegValue",
        "GetScopeID:aTemp - HOMESCOPE",
        "GetScopeID:ValueOf(HOMESCOPE)",
        "Exit GetScopeID",
        "GetSearchList",
        "GetSearchList:ValueOf(home.example.net,example.net)",
        "Exit GetSearchList",
        "GetDNSEnabled",
        "GetDHCPEnabled",
        "GetNTLogon",
        "GetNTDomain",
        "GetPrinterList",
        "GetDefaultPrinter",
        "GetDefaultGateway",
        "GetQuickLogon",
        "GetAdvPrinterSettings",
        "ResetFlags",
    };
    // Only the lines after "LoadConfiguration" are compared, so lines traced earlier, such as the
    // construction's, are left out.
    EXPECT_EQ(LinesAfter(m, "LoadConfiguration"), expected);
}

// ---- the adapter chosen first -----------------------------------------------------------

struct PreselectCase {
    const char* name;
    std::string extraReg;  // more adapters
    std::string setting;   // Options\LastNICApplied
    // The index CurrentAdapter must report after reading.
    int expected;
};

// Prints the row's name in gtest messages.
void PrintTo(const PreselectCase& c, std::ostream* os) {
    *os << c.name;
}

// Two more cards on the PCI bus after the template's one; the second and the fourth adapter
// share a name.
const std::string kTwinCards =
    "[HKEY_LOCAL_MACHINE\\Enum\\PCI\\VEN_TWIN\\A]\n\"Class\"=\"Net\"\n\"DeviceDesc\"=\"Twin\"\n"
    "[HKEY_LOCAL_MACHINE\\Enum\\PCI\\VEN_TWIN\\A\\Bindings]\n\"MSTCP\\\\0002\"=\"\"\n"
    "[HKEY_LOCAL_MACHINE\\Enum\\PCI\\VEN_TWIN\\B]\n\"Class\"=\"Net\"\n"
    "\"DeviceDesc\"=\"Intel(R) PRO/100 VE Network Connection\"\n"
    "[HKEY_LOCAL_MACHINE\\Enum\\PCI\\VEN_TWIN\\B\\Bindings]\n\"MSTCP\\\\0003\"=\"\"\n"
    "[HKEY_LOCAL_MACHINE\\Enum\\Network\\MSTCP\\0002]\n\"Driver\"=\"NetTrans\\\\0002\"\n"
    "[HKEY_LOCAL_MACHINE\\Enum\\Network\\MSTCP\\0003]\n\"Driver\"=\"NetTrans\\\\0003\"\n";

// Each row imports extra adapters, stores a preferred name and checks which index is current after
// reading.
class NetConfig9xPreselectTest : public ::testing::TestWithParam<PreselectCase> {};

// kTwinCards adds two adapters after the card, giving four. Preferring kCardName gives 3, the
// later of the two entries that share that name; preferring "Twin" gives 2. The remaining rows all
// expect 0, which is both the dial-up adapter's index and the first adapter taken as a fallback.
TEST_P(NetConfig9xPreselectTest, TheLastAdapterOfTheAppliedNameIsChosenElseTheFirst) {
    testing_support::TestMachine m("98");
    ImportReg(GetParam().extraReg);
    // The "Empty" row stores an empty name here rather than skipping the call.
    PreferAdapter(GetParam().setting);
    netconfig::clsNetConfig9x config;

    config.LoadConfiguration();

    EXPECT_EQ(config.CurrentAdapter(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetConfig9xPreselectTest,
                         ::testing::Values(PreselectCase{"SecondAndFourthEqual", kTwinCards,
                                                         kCardName, 3},
                                           PreselectCase{"Unique", kTwinCards, "Twin", 2},
                                           PreselectCase{"OtherCase", "", "dial-up adapter", 0},
                                           PreselectCase{"NoneEqual", "", "Token Ring", 0},
                                           PreselectCase{"Empty", "", "", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- DHCP and WINS from the node type ----------------------------------------------------

struct NodeTypeCase {
    const char* name;
    std::string value;  // the NodeType line of the card's key ("=-" removes it)
    // The switches after LoadConfiguration, starting from a new object's values.
    bool loadedDhcp, loadedWins;
    // Switching to the card after both switches were set True.
    bool chosenDhcp, chosenWins;
};

void PrintTo(const NodeTypeCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig9xNodeTypeTest : public ::testing::TestWithParam<NodeTypeCase> {};

// Only the card's NodeType changes between rows.
TEST_P(NetConfig9xNodeTypeTest, ReadingTheRunningSystemGivesBothSwitches) {
    testing_support::TestMachine m("98");
    // For the "Wins" row this imports the card key with the line "NodeType"="8"; for "Absent",
    // "=-" deletes the value.
    ImportReg(Expand("[{CARD}]\n\"NodeType\"" + GetParam().value));
    // Preferring the card makes the load read its node type.
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;

    config.LoadConfiguration();

    EXPECT_EQ(config.DHCPEnabled(), GetParam().loadedDhcp);
    EXPECT_EQ(config.WINSEnabled(), GetParam().loadedWins);
}

// Here WINSEnabled is read after the node type, by the same number rule.
TEST_P(NetConfig9xNodeTypeTest, ChoosingTheAdapterReadsThemAgain) {
    testing_support::TestMachine m("98");
    ImportReg(Expand("[{CARD}]\n\"NodeType\"" + GetParam().value));
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    // Both switches are set true first, so the rows can tell a reader that overwrites a switch
    // from one that leaves it alone.
    config.DHCPEnabled(true);
    config.WINSEnabled(true);

    // The choice re-reads both switches from the card key.
    config.CurrentAdapter(static_cast<std::int16_t>(AdapterIndex(config, kCardName)));

    EXPECT_EQ(config.DHCPEnabled(), GetParam().chosenDhcp);
    EXPECT_EQ(config.WINSEnabled(), GetParam().chosenWins);
}

// The rule the rows show: no value sets DHCP on and WINS off; 8 sets WINS on and DHCP off; 1 sets
// both off; any other outcome turns WINS off and leaves DHCP alone. "08", dword 8 and "8.4" all
// count as 8. "65544" does not fit in 16 bits, so it is not read as 8 even though 65544 - 65536 =
// 8. "Mixed" gives DHCP false after loading but true after the choice, because it keeps the
// earlier value.
INSTANTIATE_TEST_SUITE_P(
    Values, NetConfig9xNodeTypeTest,
    ::testing::Values(NodeTypeCase{"Absent", "=-", true, false, true, false},
                      NodeTypeCase{"Wins", "=\"8\"", false, true, false, true},
                      NodeTypeCase{"Neither", "=\"1\"", false, false, false, false},
                      NodeTypeCase{"NeitherWithBlanks", "=\" 1 \"", false, false, false, false},
                      // Other numbers leave DHCP as it was.
                      NodeTypeCase{"Mixed", "=\"4\"", false, false, true, false},
                      // The number 8 in other spellings.
                      NodeTypeCase{"LeadingZero", "=\"08\"", false, true, false, true},
                      NodeTypeCase{"StoredAsNumber", "=dword:00000008", false, true, false, true},
                      NodeTypeCase{"Fraction", "=\"8.4\"", false, true, false, true},
                      // No 16-bit number at all: like any other number.
                      NodeTypeCase{"Letters", "=\"eight\"", false, false, true, false},
                      NodeTypeCase{"Empty", "=\"\"", false, false, true, false},
                      NodeTypeCase{"TooLarge", "=\"65544\"", false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- WinSock 1 or 2 ----------------------------------------------------------------------

struct WinSockCase {
    const char* name;
    const char* os;
    // Run on the machine before the registry changes and before the read.
    std::function<void(testing_support::TestMachine&)> change;
    // The version expected in the first "GetScopeID:WinSock[" trace line.
    int version;
};

void PrintTo(const WinSockCase& c, std::ostream* os) {
    *os << c.name;
}

// The driver file whose presence is part of the WinSock 2 check.
const char* const kWsock2 = "C:\\WINDOWS\\SYSTEM\\WSOCK2.VXD";

// On "98" and "me", removing the service key, the VxD key or the driver file drops the result to
// 1. Windows 95 gives 1 until all three are added. The added file is named Wsock2.vxd, a different
// case from kWsock2, and the row still expects 2.
const std::vector<WinSockCase>& WinSockCases() {
    static const std::vector<WinSockCase> cases = {
        {"AllThree", "98", [](testing_support::TestMachine&) {}, 2},
        {"ServiceKeyMissing", "98",
         [](testing_support::TestMachine&) {
             ImportReg("[-HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\WinSock2]");
         },
         1},
        {"DeviceKeyMissing", "me",
         [](testing_support::TestMachine&) {
             ImportReg("[-HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\WinSock2]");
         },
         1},
        {"DriverFileMissing", "98",
         [](testing_support::TestMachine& m) {
             // A fatal assertion inside the lambda returns only from the lambda. The test goes on,
             // with the failure recorded.
             ASSERT_TRUE(std::filesystem::remove(m.HostPath(kWsock2)));
         },
         1},
        {"NoneOnWindows95", "95", [](testing_support::TestMachine&) {}, 1},
        {"UpdatedWindows95", "95",
         [](testing_support::TestMachine& m) {
             ImportReg(
                 "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\WinSock2]\n"
                 "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\WinSock2]\n");
             // This creates the folder before the file is written into it. create_directories does
             // nothing if the folder already exists.
             std::filesystem::create_directories(m.HostPath("C:\\WINDOWS\\SYSTEM"));
             testing_support::WriteFile(m.HostPath("C:\\WINDOWS\\SYSTEM\\Wsock2.vxd"), "vxd");
         },
         2},
    };
    return cases;
}

class NetConfig9xWinSockTest : public ::testing::TestWithParam<WinSockCase> {};

TEST_P(NetConfig9xWinSockTest, TheNetBiosValuesComeFromTheAdapterOnlyUnderWinSock2) {
    testing_support::TestMachine m(GetParam().os);
    // The change is made before MSTCP's values are imported and before the object is built.
    GetParam().change(m);
    // MSTCP says "neither", the card says WINS: the source shows in the switches.
    ImportReg(
        Expand("[{MSTCP}]\n\"NodeType\"=\"1\"\n\"NameServer1\"=\"10.9.9.9\"\n"
               "\"NameServer2\"=-\n\"ScopeID\"=\"MACHINE\"\n"));
    // Preferring the card makes its key the one read under WinSock 2.
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;

    config.LoadConfiguration();

    // Only debug lines that start with this prefix are kept. The first names the version the read
    // decided on.
    const auto traced = LogTexts(m, "Debug", "clsNetConfig9x - GetScopeID:WinSock[");
    // ASSERT here so that front() is never called on an empty vector.
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.front(),
              "clsNetConfig9x - GetScopeID:WinSock[" + std::to_string(GetParam().version) + "]");
    // WinSock 2 gives the card's values. WinSock 1 gives MSTCP's: node type "1" turns both
    // switches off, and the removed NameServer2 leaves WINSServer2 empty.
    if (GetParam().version == 2) {
        ExpectInSnapshot(config, {"WINSEnabled=1", "DHCPEnabled=0", "WINSServer1=192.168.1.5",
                                  "WINSServer2=192.168.1.6", "ScopeID=HOMESCOPE"});
    } else {
        ExpectInSnapshot(config, {"WINSEnabled=0", "DHCPEnabled=0", "WINSServer1=10.9.9.9",
                                  "WINSServer2=", "ScopeID=MACHINE"});
    }
    // The addresses always belong to the adapter.
    EXPECT_EQ(config.IPAddress(), "192.168.1.20");
}

INSTANTIATE_TEST_SUITE_P(Versions, NetConfig9xWinSockTest, ::testing::ValuesIn(WinSockCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Even on "95", where the NetBIOS values live under MSTCP, an empty adapter list stops the reader
// before any step.
TEST(NetConfig9xReadTest, WithoutAdaptersNoNetBiosValueIsReadEvenFromMstcp) {
    testing_support::TestMachine m("95");
    ImportReg("[-HKEY_LOCAL_MACHINE\\Enum\\Root\\Net]\n[-HKEY_LOCAL_MACHINE\\Enum\\PCI]\n");
    netconfig::clsNetConfig9x config;

    config.LoadConfiguration();

    ASSERT_EQ(config.CurrentAdapter(), -1);
    ExpectInSnapshot(config, {"IPAddress=", "IPMask=", "DefaultGateway=", "DHCPEnabled=0",
                              "WINSEnabled=0", "WINSServer1=", "WINSServer2=", "ScopeID="});
    // The prefix also matches every "GetScopeID:" step line. Getting exactly one line therefore
    // shows that no step ran after the entry line.
    EXPECT_EQ(LogTexts(m, "Debug", "clsNetConfig9x - GetScopeID"),
              (std::vector<std::string>{"clsNetConfig9x - GetScopeID"}));
    // The exit line is still written exactly once.
    EXPECT_EQ(LogTexts(m, "Debug", "clsNetConfig9x - Exit GetScopeID").size(), 1u);
}

// Before any adapter list is read there is no adapter's key yet, but under WinSock 1 the
// NetBIOS values are the machine's and are read all the same.
struct BeforeAdapterListCase {
    const char* os;
    std::vector<std::string> expected;
};

void PrintTo(const BeforeAdapterListCase& c, std::ostream* os) {
    *os << c.os;
}

class NetConfig9xBeforeAdapterListTest : public ::testing::TestWithParam<BeforeAdapterListCase> {};

TEST_P(NetConfig9xBeforeAdapterListTest, OnlyWinSock1ReadsTheNetBiosValues) {
    testing_support::TestMachine m(GetParam().os);
    netconfig::clsNetConfig9x config;
    // A new object starts at index 0, unlike the -1 left after reading an empty list.
    ASSERT_EQ(config.CurrentAdapter(), 0);

    // The readers are called directly, with no LoadConfiguration and so no adapter list yet.
    config.GetWINSEnabled();
    config.GetWINSServer1();
    config.GetWINSServer2();
    config.GetScopeID();
    config.GetDHCPEnabled();

    ExpectInSnapshot(config, GetParam().expected);
    // The per-adapter values still need an adapter.
    config.GetIPAddress();
    EXPECT_EQ(config.IPAddress(), "");
}

// "95" reads MSTCP's values. "98" reads none, so the switches stay off and the texts stay empty.
INSTANTIATE_TEST_SUITE_P(
    Versions, NetConfig9xBeforeAdapterListTest,
    ::testing::Values(
        BeforeAdapterListCase{"95",
                              {"WINSEnabled=1", "DHCPEnabled=0", "WINSServer1=10.1.0.5",
                               "WINSServer2=10.1.0.6", "ScopeID=OFFICE"}},
        BeforeAdapterListCase{
            "98", {"WINSEnabled=0", "DHCPEnabled=0", "WINSServer1=", "WINSServer2=", "ScopeID="}}),
    [](const auto& info) { return std::string("T") + info.param.os; });

// ---- how values are understood ----------------------------------------------------------

using ValueCase = ReadCase;

class NetConfig9xValueTest : public ::testing::TestWithParam<ValueCase> {};

// Each row imports its registry text after the template, then the object reads everything.
TEST_P(NetConfig9xValueTest, TheMemberTakesTheValueAsItsReaderUnderstandsIt) {
    testing_support::TestMachine m("98");
    ImportReg(Expand(GetParam().reg));
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;

    config.LoadConfiguration();

    ExpectInSnapshot(config, GetParam().expected);
}

// EnableDNS is compared as the text "1": dword 1 and "01" both give 0. LMLogon is on for byte 01,
// with or without the padding, and for dword 1, but off for 02 or when missing. DisablePwdCaching
// is on only for dword 1; the text "1" gives 0. Lists and texts are taken as stored, blanks
// included.
INSTANTIATE_TEST_SUITE_P(
    Values, NetConfig9xValueTest,
    ::testing::Values(
        ValueCase{"DnsOff", "[{MSTCP}]\n\"EnableDNS\"=\"0\"", {"DNSEnabled=0"}},
        // Compared as texts: a number is not "1".
        ValueCase{"DnsAsNumber", "[{MSTCP}]\n\"EnableDNS\"=dword:00000001", {"DNSEnabled=0"}},
        ValueCase{"DnsLeadingZero", "[{MSTCP}]\n\"EnableDNS\"=\"01\"", {"DNSEnabled=0"}},
        ValueCase{"NtLogonOn", "[{LOGON}]\n\"LMLogon\"=hex:01,00,00,00", {"NTLogonEnabled=1"}},
        ValueCase{"NtLogonOneByte", "[{LOGON}]\n\"LMLogon\"=hex:01", {"NTLogonEnabled=1"}},
        ValueCase{"NtLogonAsNumber", "[{LOGON}]\n\"LMLogon\"=dword:00000001", {"NTLogonEnabled=1"}},
        ValueCase{"NtLogonTwo", "[{LOGON}]\n\"LMLogon\"=hex:02,00,00,00", {"NTLogonEnabled=0"}},
        ValueCase{"NtLogonMissing", "[{LOGON}]\n\"LMLogon\"=-", {"NTLogonEnabled=0"}},
        ValueCase{
            "QuickLogonOff", "[{MSNP32}]\n\"LogonDisconnected\"=hex:00,00,00,00", {"QuickLogon=0"}},
        ValueCase{"QuickLogonMissing", "[{MSNP32}]\n\"LogonDisconnected\"=-", {"QuickLogon=0"}},
        ValueCase{"PwdCacheDisabled",
                  "[{POLICIES}]\n\"DisablePwdCaching\"=dword:00000001",
                  {"DisablePWDCache=1"}},
        ValueCase{"PwdCacheZero",
                  "[{POLICIES}]\n\"DisablePwdCaching\"=dword:00000000",
                  {"DisablePWDCache=0"}},
        ValueCase{"PwdCacheTwo",
                  "[{POLICIES}]\n\"DisablePwdCaching\"=dword:00000002",
                  {"DisablePWDCache=0"}},
        // A text has no number.
        ValueCase{
            "PwdCacheAsText", "[{POLICIES}]\n\"DisablePwdCaching\"=\"1\"", {"DisablePWDCache=0"}},
        ValueCase{"ListsAsTheyStand",
                  "[{CARD}]\n\"IPAddress\"=\"10.0.0.5,10.0.0.6\"\n"
                  "\"IPMask\"=\"255.0.0.0,255.255.0.0\"\n\"DefaultGateway\"=\"10.0.0.1,10.0.0.2\"\n"
                  "[{MSTCP}]\n\"NameServer\"=\" 10.1.1.1 \"\n\"SearchList\"=\"a.test b.test\"",
                  {"IPAddress=10.0.0.5,10.0.0.6", "IPMask=255.0.0.0,255.255.0.0",
                   "DefaultGateway=10.0.0.1,10.0.0.2", "DNSServers= 10.1.1.1 ",
                   "SearchList=a.test b.test"}},
        ValueCase{"NamesAndDomain",
                  "[{NAME}]\n\"ComputerName\"=\"READER\"\n[{VNETSUP}]\n\"Workgroup\"=\"SALES\"\n"
                  "\"Comment\"=\" Desk \"\n[{MSNP32}]\n\"AuthenticatingAgent\"=\"EMEA\"",
                  {"ComputerName=READER", "Workgroup=SALES", "ComputerDescription= Desk ",
                   "NTDomain=EMEA"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- values that cannot be read -------------------------------------------------------

// Each row removes a value after the running system was read, sets the member through its
// setter and reads again: some readers keep what the member holds, others fall back.

const std::vector<UnreadableCase>& UnreadableCases() {
    // Each row passes through WithPrintersKeyGuards. Names, domain, host, addresses, LMHostFile,
    // DNS and NT domain keep what the setter put there. The printer port, search list, WINS
    // servers and scope become empty. WINS, the logon switches and the password cache turn off,
    // and a missing node type turns DHCP on.
    static const std::vector<UnreadableCase> cases = WithPrintersKeyGuards({
        {"ComputerNameKept",
         "[-{NAME}]",
         [](INetConfig& c) { c.ComputerName("held"); },
         [](INetConfig& c) { c.GetComputerName(); },
         {"ComputerName=held"}},
        {"DescriptionKept",
         "[{VNETSUP}]\n\"Comment\"=-",
         [](INetConfig& c) { c.ComputerDescription("held"); },
         [](INetConfig& c) { c.GetComputerDescription(); },
         {"ComputerDescription=held"}},
        {"WorkgroupKept",
         "[-{VNETSUP}]",
         [](INetConfig& c) { c.Workgroup("held"); },
         [](INetConfig& c) { c.Getworkgroup(); },
         {"Workgroup=held"}},
        {"DomainAndHostKept",
         "[{MSTCP}]\n\"Domain\"=-\n\"HostName\"=-",
         [](INetConfig& c) {
             c.DomainName("held");
             c.Host("held");
         },
         [](INetConfig& c) {
             c.GetDomain();
             c.GetHost();
         },
         {"DomainName=held", "Host=held"}},
        {"AddressesKept",
         "[{CARD}]\n\"IPAddress\"=-\n\"IPMask\"=-\n\"DefaultGateway\"=-",
         [](INetConfig& c) {
             c.IPAddress("held");
             c.IPMask("held");
             c.DefaultGateway("held");
         },
         [](INetConfig& c) {
             c.GetIPAddress();
             c.GetIPMask();
             c.GetDefaultGateway();
         },
         {"IPAddress=held", "IPMask=held", "DefaultGateway=held"}},
        {"LMHostFileKept",
         "[{MSTCP}]\n\"LMHostFile\"=-",
         [](INetConfig& c) { c.LMHostFile("held"); },
         [](INetConfig& c) { c.GetLMHostFile(); },
         {"LMHostFile=held"}},
        {"DnsKept",
         "[{MSTCP}]\n\"NameServer\"=-\n\"EnableDNS\"=-",
         [](INetConfig& c) {
             c.DNSServers("held");
             c.DNSEnabled(false);
         },
         [](INetConfig& c) {
             c.GetDNSServers();
             c.GetDNSEnabled();
         },
         {"DNSServers=held", "DNSEnabled=0"}},
        {"NtDomainKept",
         "[{MSNP32}]\n\"AuthenticatingAgent\"=-",
         [](INetConfig& c) { c.NTDomain("held"); },
         [](INetConfig& c) { c.GetNTDomain(); },
         {"NTDomain=held"}},
        // The port held is another printer's, not this one's.
        {"PrinterPortEmptied",
         "[{PRINTERS}\\Front Desk Printer]\n\"Port\"=-",
         [](INetConfig& c) { c.PrinterPort("held"); },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         {"PrinterPort="}},
        {"SearchListEmptied",
         "[{MSTCP}]\n\"SearchList\"=-",
         [](INetConfig& c) { c.SearchList("held"); },
         [](INetConfig& c) { c.GetSearchList(); },
         {"SearchList="}},
        {"WinsOff",
         "[{CARD}]\n\"NodeType\"=-",
         [](INetConfig& c) { c.WINSEnabled(true); },
         [](INetConfig& c) { c.GetWINSEnabled(); },
         {"WINSEnabled=0"}},
        {"DhcpOnWinsOff",
         "[{CARD}]\n\"NodeType\"=-",
         [](INetConfig& c) {
             c.WINSEnabled(true);
             // DHCP is set false here, yet reading DHCP with no node type gives true. The same
             // read also turns WINS off, as the two expected lines show.
             c.DHCPEnabled(false);
         },
         [](INetConfig& c) { c.GetDHCPEnabled(); },
         {"DHCPEnabled=1", "WINSEnabled=0"}},
        {"WinsServersEmptied",
         "[{CARD}]\n\"NameServer1\"=-\n\"NameServer2\"=-",
         [](INetConfig& c) {
             c.WINSServer1("held");
             c.WINSServer2("held");
         },
         [](INetConfig& c) {
             c.GetWINSServer1();
             c.GetWINSServer2();
         },
         {"WINSServer1=", "WINSServer2="}},
        {"ScopeEmptied",
         "[{CARD}]\n\"ScopeID\"=-",
         [](INetConfig& c) { c.ScopeID("held"); },
         [](INetConfig& c) { c.GetScopeID(); },
         {"ScopeID="}},
        {"LogonSwitchesOff",
         "[-{LOGON}]\n[{MSNP32}]\n\"LogonDisconnected\"=-",
         [](INetConfig& c) {
             c.NTLogonEnabled(true);
             c.QuickLogon(true);
         },
         [](INetConfig& c) {
             c.GetNTLogon();
             c.GetQuickLogon();
         },
         {"NTLogonEnabled=0", "QuickLogon=0"}},
        {"PwdCacheOff",
         "[-{POLICIES}]",
         [](INetConfig& c) { c.DisablePWDCache(true); },
         [](INetConfig& c) { c.GetDisablePWDCache(); },
         {"DisablePWDCache=0"}},
        {"AdapterKeyGone",
         "[-{CARD}]",
         [](INetConfig& c) {
             c.IPAddress("held");
             c.WINSServer1("held");
             // Removing the whole card key splits the readers: the address keeps "held",
             // WINSServer1 empties and DHCP turns on.
             c.DHCPEnabled(false);
         },
         [](INetConfig& c) {
             c.GetIPAddress();
             c.GetWINSServer1();
             c.GetDHCPEnabled();
         },
         {"IPAddress=held", "WINSServer1=", "DHCPEnabled=1"}},
    });
    return cases;
}

class NetConfig9xUnreadableTest : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(NetConfig9xUnreadableTest, TheMemberIsKeptOrFallsBackAsItsReaderSays) {
    testing_support::TestMachine m("98");
    // Caching starts disabled on disk, so the "PwdCacheOff" row shows the read bringing it to 0
    // rather than leaving a 0 that was already there.
    ImportReg(Expand("[{POLICIES}]\n\"DisablePwdCaching\"=dword:00000001"));
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;
    // The load reads the untouched template; the row's change comes only afterwards.
    config.LoadConfiguration();
    ImportReg(Expand(GetParam().reg));
    // The setter puts a value in the member that differs from the disk, so it shows whether the
    // read keeps it.
    GetParam().hold(config);

    GetParam().read(config);

    ExpectInSnapshot(config, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, NetConfig9xUnreadableTest,
                         ::testing::ValuesIn(UnreadableCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- printers ------------------------------------------------------------------------

TEST(NetConfig9xReadTest, WithoutPrintersTheListIsNothingAndTheDefaultEmpty) {
    testing_support::TestMachine m("98");
    // The printers key is deleted and made again empty: the key exists but holds no printer.
    ImportReg(Expand("[-{PRINTERS}]\n[{PRINTERS}]\n"));
    netconfig::clsNetConfig9x config;
    // Set before reading, so the empty port afterwards shows that the read cleared it.
    config.PrinterPort("held");

    config.LoadConfiguration();

    // No printers gives an empty optional, not an empty list.
    EXPECT_FALSE(config.PrinterList().has_value());
    EXPECT_EQ(config.DefaultPrinter(), "");
    EXPECT_EQ(config.PrinterPort(), "");
}

TEST(NetConfig9xReadTest, TheDefaultPrinterIsWindowsDefaultWithItsPort) {
    testing_support::TestMachine m("98");
    // The Device entry is "name,driver,port". The reader takes "Office Laser" as the default
    // printer and "\\PRINTSRV\OfficeLaser" as its port; in the C++ literal each backslash is
    // written twice.
    ASSERT_TRUE(winsys::WriteProfileStringA(
        "windows", "Device", "Office Laser,Generic Laser PCL,\\\\PRINTSRV\\OfficeLaser"));
    netconfig::clsNetConfig9x config;

    config.LoadConfiguration();

    EXPECT_EQ(config.DefaultPrinter(), "Office Laser");
    EXPECT_EQ(config.PrinterPort(), "\\\\PRINTSRV\\OfficeLaser");
}

// ---- the trace of the scope and the search list ------------------------------------------

struct TraceCase {
    const char* name;
    const char* os;
    std::string reg;
    std::function<void(INetConfig&)> read;
    // Only trace lines starting with this text are compared.
    std::string prefix;
    std::vector<std::string> expected;
};

void PrintTo(const TraceCase& c, std::ostream* os) {
    *os << c.name;
}

// Under WinSock 1 the scope read has no A, B or C steps. A missing scope ends with "LastError(2)"
// instead of a "ValueOf" line. The "ScopeKeyMissing" row keeps only its "LastError" lines.
const std::vector<TraceCase>& TraceCases() {
    static const std::vector<TraceCase> cases = {
        {"ScopeUnderWinSock1",
         "95",
         "",
         [](INetConfig& c) { c.GetScopeID(); },
         "GetScopeID",
         {"GetScopeID", "GetScopeID:WinSock[1]", "GetScopeID:LastError - 0",
          "GetScopeID:TypeName(ValueOf) - RegValue", "GetScopeID:TypeName(aTemp) - RegValue",
          "GetScopeID:aTemp - OFFICE", "GetScopeID:ValueOf(OFFICE)"}},
        {"ScopeMissing",
         "98",
         "[{CARD}]\n\"ScopeID\"=-",
         [](INetConfig& c) { c.GetScopeID(); },
         "GetScopeID",
         {"GetScopeID", "GetScopeID:WinSock[2]", "GetScopeID:WinSock[2]A",
          std::string("GetScopeID:ReadReg:\\") + kCardKey, "GetScopeID:WinSock[2]B",
          "GetScopeID:WinSock[2]C", "GetScopeID:LastError - 0",
          "GetScopeID:TypeName(ValueOf) - RegValue", "GetScopeID:TypeName(aTemp) - RegValue",
          "GetScopeID:aTemp - ", "GetScopeID:LastError(2)"}},
        {"ScopeKeyMissing",
         "98",
         "[-{CARD}]",
         [](INetConfig& c) { c.GetScopeID(); },
         "GetScopeID:LastError",
         {"GetScopeID:LastError - 2", "GetScopeID:LastError(6)"}},
        {"SearchListRead",
         "98",
         "[{MSTCP}]\n\"SearchList\"=\"x.test\"",
         [](INetConfig& c) { c.GetSearchList(); },
         "GetSearchList",
         {"GetSearchList", "GetSearchList:ValueOf(x.test)"}},
        {"SearchListMissing",
         "98",
         "[{MSTCP}]\n\"SearchList\"=-",
         [](INetConfig& c) { c.GetSearchList(); },
         "GetSearchList",
         {"GetSearchList", "GetSearchList:LastError(2)"}},
    };
    return cases;
}

class NetConfig9xTraceTest : public ::testing::TestWithParam<TraceCase> {};

TEST_P(NetConfig9xTraceTest, TheReadIsTracedStepByStepAndAlwaysEndsWithItsExitLine) {
    testing_support::TestMachine m(GetParam().os);
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;
    // The load reads the template first; the row's change comes afterwards and is seen only by the
    // row's read.
    config.LoadConfiguration();
    ImportReg(Expand(GetParam().reg));

    GetParam().read(config);

    std::vector<std::string> traced;
    bool exited = false;
    // The load ends with ResetFlags, so these are the lines of the row's read.
    for (const auto& line : LinesAfter(m, "ResetFlags")) {
        // rfind(x, 0) == 0 tests "starts with". Exit lines only set the flag and are never
        // collected.
        if (line.rfind("Exit ", 0) == 0) {
            exited = true;
        } else if (line.rfind(GetParam().prefix, 0) == 0) {
            traced.push_back(line);
        }
    }
    EXPECT_EQ(traced, GetParam().expected);
    EXPECT_TRUE(exited);
}

INSTANTIATE_TEST_SUITE_P(Lines, NetConfig9xTraceTest, ::testing::ValuesIn(TraceCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- errors that end the reading ---------------------------------------------------------

class FailingEnumerator : public netconfig::INIC {
public:
    // Throws on every call, so the reading stops at the adapter list.
    void EnumerateAdapters(platform::Collection&, platform::Collection&) override {
        throw platform::RaisedError(457,
                                    "This key is already associated with an element of "
                                    "this collection",
                                    "Collection");
    }
};

// The class as it is, but with an adapter enumeration that fails.
class FailingEnumeration9x : public netconfig::clsNetConfig9x {
protected:
    // The class builds its enumerator through this factory, so the failing one is what
    // LoadConfiguration uses.
    std::unique_ptr<netconfig::INIC> MakeAdapterEnumerator() override {
        return std::make_unique<FailingEnumerator>();
    }
};

TEST(NetConfig9xReadErrorTest, AFailedAdapterListIsLoggedTwiceAndEndsTheReading) {
    testing_support::TestMachine m("98");
    FailingEnumeration9x config;
    // The mark is made before the read, to show it survives the failure.
    config.ComputerName("MARKED");

    // FAIL() inside the try fails the test when no error reaches this point. The catch then checks
    // the error's number and source.
    try {
        config.LoadConfiguration();
        FAIL() << "the error must reach the caller";
    } catch (const platform::RaisedError& error) {
        EXPECT_EQ(error.Number(), 457);
        EXPECT_EQ(error.Source(), "Collection");
    }

    const std::string description =
        "This key is already associated with an element of this collection";
    // The error is logged twice: once by GetAdapterList with its text, then by LoadConfiguration
    // with the number and where it passed.
    EXPECT_EQ(
        LogTexts(m, "ERROR"),
        (std::vector<std::string>{"clsNetConfig9x - GetAdapterList: " + description,
                                  description + " (457) : clsNetConfig9x:LoadConfiguration"}));
    // Nothing after the failed read ran, ResetFlags included.
    EXPECT_EQ(LinesAfter(m, "LoadConfiguration"), std::vector<std::string>{"GetAdapterList"});
    // The failed read replaced nothing that was held.
    EXPECT_EQ(config.ComputerName(), "MARKED");
    // ResetFlags never ran, so the ComputerName mark set before the read still asks for a restart.
    EXPECT_TRUE(config.ResetRequired());
}

TEST(NetConfig9xReadErrorTest, ASystemFolderOnAMissingDriveFailsTheConstruction) {
    testing_support::TestMachine m("98");
    // The system folder now lies on drive Q:, which the machine does not have.
    m->SetIdentityValue("Folders", "System", "Q:\\WINDOWS\\SYSTEM");

    try {
        // The constructor itself throws, before any method is called.
        netconfig::clsNetConfig9x config;
        FAIL() << "the error must reach the caller";
    } catch (const platform::RaisedError& error) {
        EXPECT_EQ(error.Number(), 68);
    }

    // The construction logs a single ERROR line, under "Initialize".
    EXPECT_EQ(LogTexts(m, "ERROR"),
              std::vector<std::string>{"clsNetConfig9x - Initialize: Device unavailable"});
}

}  // namespace
