// Applying the Windows 95/98/ME settings: exactly what reaches the registry (values, types,
// deletions), where the WinSock version sends the NetBIOS values, the node type behind the
// two switches, the logon and policy keys, the default printer by its attribute, the port
// and the capture; failed steps reported as failures while the others still run.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "netconfig/clsNetConfig9x.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/RegFile.h"
#include "winsys/ServiceRegistry.h"

namespace {

using netconfig::ApplyResult;
using netconfig::INetConfig;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;
using namespace netconfig9x_test;

using testing_support::kMissing;
using testing_support::RegistryText;

// The card current, the running system read, the marks cleared.
class NetConfig9xApplyTest : public ::testing::Test {
protected:
    // The OS name is handed to the test machine, and "98" is the default. m_ is declared before
    // config_, so C++ builds the machine first, and clsNetConfig9x is only constructed once the
    // machine exists.
    explicit NetConfig9xApplyTest(const char* os = "98") : m_(os) {}

    // PreferAdapter has to run before LoadConfiguration so that the load picks the card. Every
    // test in this fixture expects its adapter values under kCardKey. A failed ASSERT in SetUp
    // stops the test before its body runs.
    void SetUp() override {
        PreferAdapter(kCardName);
        config_.LoadConfiguration();
        ASSERT_EQ(config_.CurrentAdapter(), AdapterIndex(config_, kCardName));
    }

    // Each test gets its own machine. ScriptedMessageBox records the boxes the code under test
    // shows, and the printer tests read them back.
    testing_support::TestMachine m_;
    testing_support::ScriptedMessageBox boxes_;
    netconfig::clsNetConfig9x config_;
};

// With no setter called, applying changes neither the registry nor WIN.INI and calls no
// SetPrinter. The only journal line it leaves is ResetFlags.
TEST_F(NetConfig9xApplyTest, NothingMarkedWritesNothing) {
    // Both texts are taken before the apply, so the comparison after it catches any write, even
    // one that rewrites a value unchanged.
    const std::string before = RegistryExport("");
    const std::string winIni = testing_support::ReadFile(m_.HostPath("C:\\WINDOWS\\WIN.INI"));

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(RegistryExport(""), before);
    EXPECT_EQ(testing_support::ReadFile(m_.HostPath("C:\\WINDOWS\\WIN.INI")), winIni);
    EXPECT_TRUE(JournalOf(m_, "SetPrinter").empty());
    // ResetFlags is journaled even when no mark was set.
    EXPECT_EQ(LinesAfter(m_, "ApplyConfiguration"), std::vector<std::string>{"ResetFlags"});
}

// Every setting this family has is changed in one profile. The checks then go registry value by
// value, then through the logon and policy keys, then the printer calls.
TEST_F(NetConfig9xApplyTest, AProfileThatChangesEverythingReachesTheRegistryAndThePrinters) {
    config_.ComputerName("NEWPC");
    config_.ComputerDescription(" Reception desk ");
    config_.Workgroup("OFFICE");
    config_.DomainName("corp.example.com");
    config_.Host("newpc");
    config_.IPAddress("10.0.0.5,10.0.0.6");
    config_.IPMask("255.255.255.0,255.255.0.0");
    config_.DefaultGateway("10.0.0.1");
    config_.LMHostFile("C:\\LMHOSTS.NEW");
    config_.DNSServers("10.0.0.2,10.0.0.3");
    config_.SearchList("corp.example.com,example.com");
    config_.DNSEnabled(false);
    config_.DHCPEnabled(false);
    config_.WINSEnabled(true);
    config_.WINSServer1("10.0.0.7");
    config_.WINSServer2("10.0.0.8");
    config_.ScopeID("CORPSCOPE");
    config_.NTLogonEnabled(true);
    config_.NTDomain("EMEA");
    config_.QuickLogon(false);
    config_.DisablePWDCache(true);
    config_.DefaultPrinter("Office Laser");
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT2:");
    config_.PrinterCaptureDev("LPT2");
    config_.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
    config_.PrinterCaptureReconnect(true);
    // The setters must have marked at least one setting that needs a restart. Otherwise the
    // ResetRequired check after the apply proves nothing.
    ASSERT_TRUE(config_.ResetRequired());

    const ApplyResult result = config_.ApplyConfiguration();

    // The LMHOSTS setting has no place on this family: reported as unsupported, no failure,
    // and its mark goes.
    EXPECT_TRUE(result.Succeeded());
    // Only LMHostFile is unsupported. Every other marked setting is written or run.
    EXPECT_EQ(result.unsupported, std::vector<Setting>{Setting::LMHostFile});
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
    // The journal keeps the description exactly as given. "=  Reception desk " has one space from
    // the line's format plus the value's own leading space, and the trailing space stays too.
    EXPECT_EQ(LinesAfter(m_, "ApplyConfiguration"),
              (std::vector<std::string>{
                  "SetComputerDescription =  Reception desk ",
                  "ApplyConfiguration: LMHostFile cannot be written on this Windows family",
                  "ResetFlags"}));
    // After a successful apply no mark is left, not even the unsupported LMHostFile one, and no
    // restart is due any more.
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
    EXPECT_FALSE(config_.ResetRequired());

    // Each row names a registry key, a value name and the text expected there. The loop below also
    // checks that each is stored as REG_SZ.
    struct Expected {
        std::string key;
        const char* name;
        std::string text;
    };
    // EnableDNS is stored as the string "0", not a number. NodeType "8" follows from WINS on with
    // DHCP off. NTDomain lands in AuthenticatingAgent under MSNP32, and the printer's port goes
    // under that printer's own subkey.
    const std::vector<Expected> texts = {
        {kComputerName, "ComputerName", "NEWPC"},
        {kVnetsup, "Comment", " Reception desk "},
        {kVnetsup, "Workgroup", "OFFICE"},
        {kMstcp, "Domain", "corp.example.com"},
        {kMstcp, "HostName", "newpc"},
        {kMstcp, "NameServer", "10.0.0.2,10.0.0.3"},
        {kMstcp, "SearchList", "corp.example.com,example.com"},
        {kMstcp, "EnableDNS", "0"},
        {kMstcp, "LMHostFile", "C:\\WINDOWS\\LMHOSTS"},  // never written on this family
        {kCardKey, "IPAddress", "10.0.0.5,10.0.0.6"},
        {kCardKey, "IPMask", "255.255.255.0,255.255.0.0"},
        {kCardKey, "DefaultGateway", "10.0.0.1"},
        {kCardKey, "NodeType", "8"},
        {kCardKey, "NameServer1", "10.0.0.7"},
        {kCardKey, "NameServer2", "10.0.0.8"},
        {kCardKey, "ScopeID", "CORPSCOPE"},
        {kMsnp32, "AuthenticatingAgent", "EMEA"},
        {std::string(kPrinters) + "\\Office Laser", "Port", "LPT2:"},
    };
    // Streaming key and name after each check makes a failure name the row it came from.
    for (const auto& e : texts) {
        EXPECT_EQ(RegistryText(e.key, e.name), e.text) << e.key << " " << e.name;
        EXPECT_EQ(RawType(e.key, e.name), winsys::REG_SZ) << e.key << " " << e.name;
    }
    // The NetBIOS values went to the card (WinSock 2), not to MSTCP.
    EXPECT_EQ(RegistryText(kMstcp, "NodeType"), kMissing);
    // The logon switches are four-byte REG_BINARY values. NTLogonEnabled(true) gives LMLogon the
    // same bytes that the parameter test below uses for "on", and QuickLogon(false) writes
    // LogonDisconnected as all zeros. The password-cache policy, by contrast, is a DWORD.
    EXPECT_EQ(RawValue(kLogon, "LMLogon"), S("\1\0\0\0", 4));
    EXPECT_EQ(RawType(kLogon, "LMLogon"), winsys::REG_BINARY);
    EXPECT_EQ(RawValue(kMsnp32, "LogonDisconnected"), S("\0\0\0\0", 4));
    EXPECT_EQ(RawType(kMsnp32, "LogonDisconnected"), winsys::REG_BINARY);
    EXPECT_EQ(Dword(kPoliciesNetwork, "DisablePwdCaching"), 1u);

    // The default printer, its port and the capture.
    EXPECT_EQ(WinIni("windows", "Device"), "Office Laser,Generic Laser PCL,LPT2:");
    // The default is also marked on the printers themselves. The chosen printer's Attributes
    // becomes 0x244, and the former default, Front Desk Printer, gets 0x40.
    EXPECT_EQ(Dword(std::string(kPrinters) + "\\Office Laser", "Attributes"), 0x244u);
    EXPECT_EQ(Dword(std::string(kPrinters) + "\\Front Desk Printer", "Attributes"), 0x40u);
    // Exactly two SetPrinter calls are made, in this order: level 5 first, then level 2 carrying
    // the new port.
    const auto setPrinter = JournalOf(m_, "SetPrinter");
    ASSERT_EQ(setPrinter.size(), 2u);
    EXPECT_EQ(setPrinter[0].Get("level"), "5");
    EXPECT_EQ(setPrinter[1].Get("level"), "2");
    EXPECT_EQ(setPrinter[1].Get("port"), "LPT2:");
    // Any existing capture is cancelled once, with force "1", before the new one is added. The
    // add's flags "1" go with PrinterCaptureReconnect(true).
    const auto cancel = JournalOf(m_, "WNetCancelConnection2");
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].Get("force"), "1");
    const auto capture = JournalOf(m_, "WNetAddConnection2");
    ASSERT_EQ(capture.size(), 1u);
    EXPECT_EQ(capture[0].Get("device"), "LPT2");
    EXPECT_EQ(capture[0].Get("remote"), "\\\\OFFICE-SRV\\LaserJet");
    EXPECT_EQ(capture[0].Get("flags"), "1");
    // No settings-change broadcast on this family.
    EXPECT_TRUE(JournalOf(m_, "Broadcast").empty());
}

// The first apply clears the marks, so the second has nothing to write, and the registry text
// stays identical.
TEST_F(NetConfig9xApplyTest, ASecondApplyWritesNothingMore) {
    config_.Workgroup("OFFICE");
    ASSERT_TRUE(config_.ApplyConfiguration().Succeeded());
    const std::string after = RegistryExport("");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(RegistryExport(""), after);
}

TEST_F(NetConfig9xApplyTest, EmptyAddressesAreWrittenAsNoAddressButAnEmptyGatewayAsItIs) {
    config_.IPAddress("");
    config_.IPMask("  ");
    config_.DefaultGateway("");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(RegistryText(kCardKey, "IPAddress"), "0.0.0.0");
    EXPECT_EQ(RegistryText(kCardKey, "IPMask"), "0.0.0.0");
    EXPECT_EQ(RegistryText(kCardKey, "DefaultGateway"), "");
    EXPECT_EQ(RegistryText(kDialUpKey, "DefaultGateway"), kMissing);
}

// Reported once: the mark goes with the apply that reported it.
TEST_F(NetConfig9xApplyTest, AChangedLmHostsSettingIsMarkedButNeverWritten) {
    // Setting LMHostFile marks it, and it is the only mark.
    config_.LMHostFile("C:\\OTHER");
    ASSERT_EQ(NetConfigModelTestAccess::Marks(config_), std::vector<Setting>{Setting::LMHostFile});
    const std::string before = RegistryExport("");

    const ApplyResult first = config_.ApplyConfiguration();
    EXPECT_TRUE(first.Succeeded());
    EXPECT_EQ(first.unsupported, std::vector<Setting>{Setting::LMHostFile});
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
    // The mark went with the first apply, so a second apply reports nothing unsupported.
    EXPECT_TRUE(config_.ApplyConfiguration().unsupported.empty());

    EXPECT_EQ(RegistryExport(""), before);
}

// ---- the workgroup and the logon domain -----------------------------------------------

// The network dialog of Windows takes only a workgroup or a logon domain that NetBIOS can
// use (an empty domain only with the domain logon off): another one is reported as not
// applied, and the machine keeps what it had, with the logon switched on only to a usable
// domain. Each of the three is a value of its own, read at the next start: one written
// beside one refused still leaves a restart due.
struct NetBiosNameCase {
    // The case name is used both for printing and as the test name.
    const char* name;
    // The edit is run on the loaded settings before the apply.
    std::function<void(INetConfig&)> edit;
    std::string workgroup;  // Workgroup of VNETSUP afterwards
    bool logon;             // LMLogon on afterwards
    std::string domain;     // AuthenticatingAgent afterwards
    // These are the settings the apply reports as not applied, in the order NotApplied() returns
    // them.
    std::vector<Setting> notApplied;
    // A restart is due whenever at least one of the three values was actually written.
    bool restartDue;
};

// googletest calls this overload to print a parameter. Printing the name alone avoids dumping the
// std::function.
void PrintTo(const NetBiosNameCase& c, std::ostream* os) {
    *os << c.name;
}

// A null domain leaves NTDomain as loaded (CORP), while "" sets it to empty. The cases rely on
// this difference.
std::function<void(INetConfig&)> LogonTo(bool logon, const char* domain) {
    return [logon, domain](INetConfig& c) {
        c.NTLogonEnabled(logon);
        if (domain != nullptr) {
            c.NTDomain(domain);
        }
    };
}

// The name pointer is captured as is, so it must outlive the lambda. The string literals in the
// table do.
std::function<void(INetConfig&)> InWorkgroup(const char* name) {
    return [name](INetConfig& c) { c.Workgroup(name); };
}

// The first edit always runs before the second.
std::function<void(INetConfig&)> Both(std::function<void(INetConfig&)> first,
                                      std::function<void(INetConfig&)> second) {
    return [first, second](INetConfig& c) {
        first(c);
        second(c);
    };
}

// The function-local static is built once, on the first call. logonRefused and the domain helper
// are only needed while it is built. Examples: a fifteen-letter workgroup is written and a restart
// is due, while a sixteen-letter one is refused, HOMENET stays and no restart is due. In
// NoLogonBadDomain the logon switch (off) is written but the domain is refused, so a restart is
// still due.
const std::vector<NetBiosNameCase>& NetBiosNameCases() {
    const std::vector<Setting> logonRefused = {Setting::NTLogonEnabled, Setting::NTDomain};
    const auto domain = [](const char* name) {
        return [name](INetConfig& c) { c.NTDomain(name); };
    };
    // The template: workgroup HOMENET, logon off, domain CORP.
    static const std::vector<NetBiosNameCase> cases = {
        {"WorkgroupFifteen",
         InWorkgroup("ABCDEFGHIJKLMNO"),
         "ABCDEFGHIJKLMNO",
         false,
         "CORP",
         {},
         true},
        {"WorkgroupSixteen",
         InWorkgroup("ABCDEFGHIJKLMNOP"),
         "HOMENET",
         false,
         "CORP",
         {Setting::Workgroup},
         false},
        {"WorkgroupEmpty", InWorkgroup(""), "HOMENET", false, "CORP", {Setting::Workgroup}, false},
        {"WorkgroupSemicolon",
         InWorkgroup("a;b"),
         "HOMENET",
         false,
         "CORP",
         {Setting::Workgroup},
         false},
        {"LogonToADomain", LogonTo(true, "EMEA"), "HOMENET", true, "EMEA", {}, true},
        {"LogonToTheDomainHeld", LogonTo(true, nullptr), "HOMENET", true, "CORP", {}, true},
        {"LogonToAnEmptyDomain", LogonTo(true, ""), "HOMENET", false, "CORP", logonRefused, false},
        {"LogonToABadDomain", LogonTo(true, "BAD DOMAIN;X"), "HOMENET", false, "CORP", logonRefused,
         false},
        {"LogonToALongDomain", LogonTo(true, "ABCDEFGHIJKLMNOP"), "HOMENET", false, "CORP",
         logonRefused, false},
        {"NoLogonEmptyDomain", LogonTo(false, ""), "HOMENET", false, "", {}, true},
        // The logon switch is written (off), the domain is not.
        {"NoLogonBadDomain",
         LogonTo(false, "BAD;X"),
         "HOMENET",
         false,
         "CORP",
         {Setting::NTDomain},
         true},
        {"AllEmpty",
         Both(InWorkgroup(""), LogonTo(true, "")),
         "HOMENET",
         false,
         "CORP",
         {Setting::Workgroup, Setting::NTLogonEnabled, Setting::NTDomain},
         false},
        {"BadWorkgroupGoodDomain",
         Both(InWorkgroup("A;B"), domain("LABDOM")),
         "HOMENET",
         false,
         "LABDOM",
         {Setting::Workgroup},
         true},
        {"LongWorkgroupLogonToADomain",
         Both(InWorkgroup("THISNAMEISTOOLONG1"), LogonTo(true, "LABDOM")),
         "HOMENET",
         true,
         "LABDOM",
         {Setting::Workgroup},
         true},
        {"GoodWorkgroupBadDomain",
         Both(InWorkgroup("GOODGRP"), domain("BAD;DOM")),
         "GOODGRP",
         false,
         "CORP",
         {Setting::NTDomain},
         true},
    };
    // A reference to the static is returned. ValuesIn copies the cases into the test suite.
    return cases;
}

// Deriving from the apply fixture gives every case the same SetUp, with the card current.
// WithParamInterface adds GetParam.
class NetConfig9xNetBiosNameTest : public NetConfig9xApplyTest,
                                   public ::testing::WithParamInterface<NetBiosNameCase> {};

// These preconditions pin down the template that every case starts from. A changed test machine
// fails here and not in the checks.
TEST_P(NetConfig9xNetBiosNameTest, OnlyANameTheNetworkCanUseIsWritten) {
    const auto& c = GetParam();
    ASSERT_EQ(RegistryText(kVnetsup, "Workgroup"), "HOMENET");
    ASSERT_EQ(RawValue(kLogon, "LMLogon"), S("\0\0\0\0", 4));
    ASSERT_EQ(RegistryText(kMsnp32, "AuthenticatingAgent"), "CORP");
    c.edit(config_);

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_EQ(RegistryText(kVnetsup, "Workgroup"), c.workgroup);
    EXPECT_EQ(RawValue(kLogon, "LMLogon"), c.logon ? S("\1\0\0\0", 4) : S("\0\0\0\0", 4));
    EXPECT_EQ(RegistryText(kMsnp32, "AuthenticatingAgent"), c.domain);
    EXPECT_EQ(result.NotApplied(), c.notApplied);
    // Whichever name is refused, every failure carries code 87. With no failure the loop checks
    // nothing.
    for (const auto& failure : result.failures) {
        EXPECT_EQ(failure.code, 87);
    }
    // Writing one value beside a refused one still leaves a restart due, as in
    // BadWorkgroupGoodDomain.
    EXPECT_EQ(result.restartDue, c.restartDue);
}

// The test names come from the case names, so those must stay letters only and unique.
INSTANTIATE_TEST_SUITE_P(Cases, NetConfig9xNetBiosNameTest, ::testing::ValuesIn(NetBiosNameCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the node type ---------------------------------------------------------------------

struct NodeTypeCase {
    const char* name;
    // The value is imported into the card's key before the load, so the state read by the load
    // includes it.
    std::string initial;  // the card's NodeType before reading ("" for none)
    std::function<void(INetConfig&)> edit;
    std::string nodeType;
    // One flag covers all three values: each one is expected present exactly when it is true.
    bool serversKept;  // NameServer1, NameServer2 and ScopeID still there
    // The default lets cases with nothing refused leave this member out of their braces.
    std::vector<Setting> notApplied = {};
};

void PrintTo(const NodeTypeCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<NodeTypeCase>& NodeTypeCases() {
    // With DHCP on, NodeType ends deleted whatever it was. With both off it becomes "1" and the
    // WINS values go. With WINS on and DHCP off it is "8". For example, WinsOffWithoutDhcp starts
    // at "8", and switching WINS off gives "1" with NameServer1, NameServer2 and ScopeID removed.
    static const std::vector<NodeTypeCase> cases = {
        {"WinsOffWithoutDhcp", "8", [](INetConfig& c) { c.WINSEnabled(false); }, "1", false},
        {"WinsOnFromDhcp", "", [](INetConfig& c) { c.WINSEnabled(true); }, "8", true},
        // The node type cannot hold both: DHCP wins, and WINS is told as not applied.
        {"DhcpOnBeatsWinsOn",
         "1",
         [](INetConfig& c) {
             // Here WINS is set before DHCP. The next case sets them the other way round and
             // expects the same result, so the order of the setters does not matter.
             c.WINSEnabled(true);
             c.DHCPEnabled(true);
         },
         kMissing,
         true,
         {Setting::WINSEnabled}},
        {"DhcpOnBesideWinsOn",
         "8",
         [](INetConfig& c) {
             // This mirrors the previous case with the setter order swapped.
             c.DHCPEnabled(true);
             c.WINSEnabled(true);
         },
         kMissing,
         true,
         {Setting::WINSEnabled}},
        {"DhcpOnAlone", "8", [](INetConfig& c) { c.DHCPEnabled(true); }, kMissing, true},
        {"BothOff", "",
         [](INetConfig& c) {
             // With both switches off, whichever runs first, the result is NodeType "1" and no
             // servers.
             c.DHCPEnabled(false);
             c.WINSEnabled(false);
         },
         "1", false},
        // Only WINS on: the DHCP step leaves the node type alone.
        {"DhcpOffWhileWins", "8", [](INetConfig& c) { c.DHCPEnabled(false); }, "8", true},
        // Only DHCP on: the WINS step leaves the node type alone, then DHCP deletes it.
        {"WinsOffWhileDhcp", "",
         [](INetConfig& c) {
             // DHCP on with WINS off deletes the node type and also the server values.
             // DhcpOnAlone, with WINS left as loaded, keeps them.
             c.DHCPEnabled(true);
             c.WINSEnabled(false);
         },
         kMissing, false},
    };
    return cases;
}

// There is no fixture. Each test builds its own machine so it can import the starting NodeType
// before anything is loaded.
class NetConfig9xNodeTypeApplyTest : public ::testing::TestWithParam<NodeTypeCase> {};

TEST_P(NetConfig9xNodeTypeApplyTest, BothSwitchesBecomeOneNodeType) {
    testing_support::TestMachine m("98");
    // This builds a .reg fragment. An empty initial gives "NodeType"=-, which deletes the value.
    // An initial of "8" gives "NodeType"="8".
    ImportReg(std::string("[") + kCardKey + "]\n\"NodeType\"=" +
              (GetParam().initial.empty() ? std::string("-") : "\"" + GetParam().initial + "\""));
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    GetParam().edit(config);

    // The refusal is checked first, then what the apply left in the card's key.
    EXPECT_EQ(config.ApplyConfiguration().NotApplied(), GetParam().notApplied);

    EXPECT_EQ(RegistryText(kCardKey, "NodeType"), GetParam().nodeType);
    // Each server value must be present exactly when serversKept is true.
    for (const char* value : {"NameServer1", "NameServer2", "ScopeID"}) {
        EXPECT_EQ(RegistryText(kCardKey, value) != kMissing, GetParam().serversKept) << value;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NetConfig9xNodeTypeApplyTest, ::testing::ValuesIn(NodeTypeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- where the NetBIOS values go ---------------------------------------------------------

struct DestinationCase {
    const char* os;
    bool withAdapter;
    // This names the key expected to change. With null, neither MSTCP nor the card may change.
    const char* changedKey;  // where NodeType "1" is written; null for nowhere
    std::vector<Setting> notApplied;
};

// A case is printed as its OS, with " without adapters" added when it has none.
void PrintTo(const DestinationCase& c, std::ostream* os) {
    *os << c.os << (c.withAdapter ? "" : " without adapters");
}

class NetConfig9xDestinationTest : public ::testing::TestWithParam<DestinationCase> {};

TEST_P(NetConfig9xDestinationTest, WinSock1WritesToMstcpWinSock2ToTheCurrentAdapter) {
    testing_support::TestMachine m(GetParam().os);
    if (!GetParam().withAdapter) {
        // Deleting the Root\Net and PCI branches under Enum leaves the load with no adapter.
        ImportReg("[-HKEY_LOCAL_MACHINE\\Enum\\Root\\Net]\n[-HKEY_LOCAL_MACHINE\\Enum\\PCI]\n");
    }
    // MSTCP is seeded with a NameServer1. A key that was written loses it and a key left alone
    // keeps it, which makes the checks on both keys below meaningful.
    ImportReg(std::string("[") + kMstcp + "]\n\"NameServer1\"=\"10.9.9.9\"\n");
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    // Both switches off call for NodeType "1", and the address change shows whether the adapter's
    // values were written.
    config.DHCPEnabled(false);
    config.WINSEnabled(false);
    config.IPAddress("10.0.0.5");
    // The dial-up key is exported before the apply and compared after it, to confirm the apply
    // leaves it alone.
    const std::string dialUp = winsys::ExportRegText(m->Reg(), kDialUpKey);

    const ApplyResult result = config.ApplyConfiguration();

    // Without an adapter its values are reported as not applied; the apply goes on.
    EXPECT_EQ(result.NotApplied(), GetParam().notApplied);
    // Only changedKey must hold NodeType "1" and lack NameServer1. The other key must keep its
    // NameServer1 and must not have been given "1".
    for (const char* key : {kMstcp, kCardKey}) {
        const bool changed =
            GetParam().changedKey != nullptr && std::string(key) == GetParam().changedKey;
        if (changed) {
            EXPECT_EQ(RegistryText(key, "NodeType"), "1") << key;
            EXPECT_EQ(RegistryText(key, "NameServer1"), kMissing) << key;
        } else {
            EXPECT_NE(RegistryText(key, "NodeType"), "1") << key;
            EXPECT_NE(RegistryText(key, "NameServer1"), kMissing) << key;
        }
    }
    // Without an adapter the card's key keeps its loaded address, 192.168.1.20.
    EXPECT_EQ(RegistryText(kCardKey, "IPAddress"),
              GetParam().withAdapter ? "10.0.0.5" : "192.168.1.20");
    EXPECT_EQ(winsys::ExportRegText(m->Reg(), kDialUpKey), dialUp);
}

// On 98 the NetBIOS values follow the adapter, so with none, all six adapter settings are refused.
// On 95 they go to MSTCP either way, so without an adapter only IPAddress is refused.
INSTANTIATE_TEST_SUITE_P(
    Families, NetConfig9xDestinationTest,
    ::testing::Values(DestinationCase{"98", true, kCardKey, {}},
                      DestinationCase{"95", true, kMstcp, {}},
                      DestinationCase{
                          "98",
                          false,
                          nullptr,
                          {Setting::IPAddress, Setting::WINSEnabled, Setting::WINSServer1,
                           Setting::WINSServer2, Setting::ScopeID, Setting::DHCPEnabled}},
                      DestinationCase{"95", false, kMstcp, {Setting::IPAddress}}),
    [](const auto& info) {
        // Names come out as T98, T95, T98NoAdapter and T95NoAdapter.
        return std::string("T") + info.param.os + (info.param.withAdapter ? "" : "NoAdapter");
    });

// ---- logon and policy keys ---------------------------------------------------------------

TEST(NetConfig9xApplyMachineTest, LogonSwitchesAreNotWrittenIntoKeysThatAreMissing) {
    testing_support::TestMachine m("98");
    // Both keys are deleted before the load, so the apply finds them missing.
    ImportReg(std::string("[-") + kLogon + "]\n[-" + kMsnp32 + "]\n");
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    config.NTLogonEnabled(true);
    config.QuickLogon(true);
    config.NTDomain("EMEA");
    config.Workgroup("OFFICE");

    const ApplyResult result = config.ApplyConfiguration();

    // All three logon settings are refused, in this order, while Workgroup in VNETSUP still goes
    // through.
    EXPECT_EQ(result.NotApplied(), (std::vector<Setting>{Setting::NTLogonEnabled, Setting::NTDomain,
                                                         Setting::QuickLogon}));
    // These switches are never written into keys that do not exist, so the failed writes do not
    // create the keys.
    EXPECT_FALSE(winsys::service::KeyExists(kLogon));
    EXPECT_FALSE(winsys::service::KeyExists(kMsnp32));
    // Each refusal logs one ERROR line naming the step, the value, RC = 2 and the setting.
    EXPECT_EQ(LogTexts(m, "ERROR"),
              (std::vector<std::string>{
                  "clsNetConfig9x - SetNTLogon: LMLogon failed: RC = 2; NTLogonEnabled not applied",
                  "clsNetConfig9x - SetNTDomain: AuthenticatingAgent failed: RC = 2; NTDomain not "
                  "applied",
                  "clsNetConfig9x - SetQuickLogon: LogonDisconnected failed: RC = 2; QuickLogon "
                  "not applied"}));
    // The other steps ran.
    EXPECT_EQ(RegistryText(kVnetsup, "Workgroup"), "OFFICE");
    // The marks of the steps that failed stay, so that applying again retries them.
    EXPECT_EQ(
        NetConfigModelTestAccess::Marks(config),
        (std::vector<Setting>{Setting::NTLogonEnabled, Setting::NTDomain, Setting::QuickLogon}));
}

struct PolicyCase {
    const char* name;
    // This .reg fragment is imported before the load to set up the policy keys.
    std::string reg;
    // This is the DisablePWDCache value the test sets, and the DWORD expected afterwards.
    bool disable;
};

void PrintTo(const PolicyCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig9xPolicyTest : public ::testing::TestWithParam<PolicyCase> {};

// Unlike the logon keys, the policy key is created when it is missing, and the apply still
// succeeds.
TEST_P(NetConfig9xPolicyTest, ThePolicyKeyIsMadeWhenMissingAndTheSwitchWrittenAsANumber) {
    testing_support::TestMachine m("98");
    ImportReg(GetParam().reg);
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    config.DisablePWDCache(GetParam().disable);

    EXPECT_TRUE(config.ApplyConfiguration().Succeeded());

    // The switch is stored as REG_DWORD 1 or 0. In Present, the existing 1 is overwritten with 0.
    EXPECT_EQ(Dword(kPoliciesNetwork, "DisablePwdCaching"), GetParam().disable ? 1u : 0u);
    EXPECT_EQ(RawType(kPoliciesNetwork, "DisablePwdCaching"), winsys::REG_DWORD);
}

// NetworkMissing has a Policies key with only an Explorer subkey in it, so only the Network subkey
// has to be created.
INSTANTIATE_TEST_SUITE_P(
    Keys, NetConfig9xPolicyTest,
    ::testing::Values(
        PolicyCase{"BothMissing", std::string("[-") + kPolicies + "]", true},
        PolicyCase{"NetworkMissing",
                   std::string("[") + kPolicies + "\\Explorer]\n\"NoRun\"=dword:0", true},
        PolicyCase{"Present",
                   std::string("[") + kPoliciesNetwork + "]\n\"DisablePwdCaching\"=dword:1",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- failed registry writes -------------------------------------------------------------

TEST(NetConfig9xApplyMachineTest, AStepWhoseKeyIsGoneFailsAloneAndNothingIsWrittenElsewhere) {
    testing_support::TestMachine m("98");
    testing_support::ScriptedMessageBox boxes;
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    // The key is deleted after the load, so the values read come from the intact key and the apply
    // then finds it gone.
    ImportReg(std::string("[-") + kVnetsup + "]");
    config.ComputerDescription("Desk");
    config.Workgroup("OFFICE");
    config.Host("newhost");
    const ApplyResult result = config.ApplyConfiguration();

    // Both VNETSUP settings fail with code 2, and the first failure's step is named as "function:
    // value". Host, which goes to MSTCP, is still written.
    EXPECT_EQ(result.NotApplied(),
              (std::vector<Setting>{Setting::ComputerDescription, Setting::Workgroup}));
    ASSERT_EQ(result.failures.size(), 2u);
    EXPECT_EQ(result.failures[0].step, "SetComputerDescription: Comment");
    EXPECT_EQ(result.failures[0].code, 2);
    EXPECT_EQ(LogTexts(m, "ERROR").size(), 2u);
    EXPECT_FALSE(winsys::service::KeyExists(kVnetsup));
    EXPECT_EQ(RegistryText(kMstcp, "HostName"), "newhost");
    // A failed registry write shows no message box, unlike a printer that Windows refuses.
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // The failed marks stay, so a later apply retries them, yet ResetRequired reads false after
    // this apply.
    EXPECT_EQ(NetConfigModelTestAccess::Marks(config),
              (std::vector<Setting>{Setting::ComputerDescription, Setting::Workgroup}));
    EXPECT_FALSE(config.ResetRequired());
}

TEST(NetConfig9xApplyMachineTest, ANodeTypeThatIsAlreadyAbsentNeedsNoDeletion) {
    testing_support::TestMachine m("98");
    // The dial-up key loses both values before the load. Without PreferAdapter the load makes the
    // dial-up adapter current, as the assertion checks.
    ImportReg(std::string("[") + kDialUpKey + "]\n\"NodeType\"=-\n\"NameServer1\"=-");
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    ASSERT_EQ(config.CurrentAdapter(), AdapterIndex(config, kDialUpName));
    config.DHCPEnabled(true);
    config.WINSEnabled(false);

    // DHCP on asks for NodeType to be deleted. An already absent value gives no failure and no
    // ERROR line.
    const ApplyResult result = config.ApplyConfiguration();

    EXPECT_TRUE(result.Succeeded());
    EXPECT_TRUE(LogTexts(m, "ERROR").empty());
    EXPECT_EQ(RegistryText(kDialUpKey, "NodeType"), kMissing);
}

// ---- the default printer ----------------------------------------------------------------

TEST_F(NetConfig9xApplyTest, TheDefaultPrinterIsLeftAloneWhileItsSwitchIsOff) {
    config_.DefaultPrinter("Office Laser");
    // While this switch is off, the chosen default reaches neither WIN.INI nor SetPrinter.
    config_.EnableDefaultPrinter(false);

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    // Device still holds the loaded default as name, driver and port.
    EXPECT_EQ(WinIni("windows", "Device"), "Front Desk Printer,Generic / Text Only,LPT1:");
    EXPECT_TRUE(JournalOf(m_, "SetPrinter").empty());
}

TEST_F(NetConfig9xApplyTest, ANotInstalledPrinterIsNeverMadeTheDefault) {
    // This printer is not installed. The apply still succeeds and changes nothing in WIN.INI.
    config_.DefaultPrinter("Basement Plotter");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(WinIni("windows", "Device"), "Front Desk Printer,Generic / Text Only,LPT1:");
}

TEST_F(NetConfig9xApplyTest, APrinterThatWindowsRefusesShowsItsErrorCodeAndTheApplyGoesOn) {
    // An empty Port makes Windows refuse the printer. The refusal is shown once, with code 87,
    // while the gateway step after it still runs.
    ImportReg(std::string("[") + kPrinters + "\\Office Laser]\n\"Port\"=\"\"");
    config_.DefaultPrinter("Office Laser");
    config_.DefaultGateway("10.0.0.1");

    const ApplyResult result = config_.ApplyConfiguration();

    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt, "SetPrinterFailed. Error code: 87");
    EXPECT_EQ(boxes_.ShownBoxes()[0].buttons, 0);
    EXPECT_EQ(boxes_.ShownBoxes()[0].title, "Wendaro");
    EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::DefaultPrinter});
    EXPECT_EQ(WinIni("windows", "Device"), "Front Desk Printer,Generic / Text Only,LPT1:");
    EXPECT_EQ(RegistryText(kCardKey, "DefaultGateway"), "10.0.0.1");
}

// WIN.INI names Windows' default printer on this family; when it cannot be written the
// printer is not the default, and the apply says so.
TEST_F(NetConfig9xApplyTest, AWinIniThatCannotBeWrittenLeavesTheDefaultPrinterAndSaysSo) {
    // With WIN.INI read-only the write fails, code 5 is shown, DefaultPrinter is reported not
    // applied and Device keeps the old printer.
    ASSERT_TRUE(
        winsys::SetFileAttributesA("C:\\WINDOWS\\WIN.INI", winsys::FILE_ATTRIBUTE_READONLY));
    config_.DefaultPrinter("Office Laser");

    const ApplyResult result = config_.ApplyConfiguration();

    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt, "SetPrinterFailed. Error code: 5");
    EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::DefaultPrinter});
    EXPECT_EQ(WinIni("windows", "Device"), "Front Desk Printer,Generic / Text Only,LPT1:");
}

TEST_F(NetConfig9xApplyTest, APrinterRemovedSinceItWasChosenFailsWithoutAMessage) {
    config_.DefaultPrinter("Office Laser");
    // The printer's key is removed after it was chosen, so OpenPrinterA fails. That failure is
    // only logged and recorded as one failure; no box is shown.
    ImportReg(std::string("[-") + kPrinters + "\\Office Laser]");

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_TRUE(boxes_.ShownBoxes().empty());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].step, "SetDefaultPrinter: OpenPrinterA");
    EXPECT_EQ(result.failures[0].code, 1801);  // ERROR_INVALID_PRINTER_NAME
    EXPECT_EQ(LogTexts(m_, "ERROR").size(), 1u);
}

// ---- port and capture ----------------------------------------------------------------

class NetConfig9xAdvancedPrinterTest : public ::testing::TestWithParam<AdvancedPrinterCase> {};

// Each case runs on a fresh 98 machine. ExpectAdvancedPrinterCase makes the case's edits, applies
// them and checks the result.
TEST_P(NetConfig9xAdvancedPrinterTest, PortAndCaptureAreAppliedWhileEnabled) {
    testing_support::TestMachine m("98");
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();

    ExpectAdvancedPrinterCase(m, config, GetParam());
}

// The cases and their names come from the shared support, so they must be valid, unique test
// names.
INSTANTIATE_TEST_SUITE_P(Cases, NetConfig9xAdvancedPrinterTest,
                         ::testing::ValuesIn(AdvancedPrinterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
