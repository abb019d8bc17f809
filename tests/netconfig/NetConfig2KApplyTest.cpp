// Applying the Windows 2000/XP/Server 2003 settings: the order of the steps and exactly
// what reaches the registry, the journal and WIN.INI; the domain and workgroup results
// with their messages; the multi-string images; failed steps reported as failures.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "netconfig/clsNetConfig2K.h"
#include "platform/modUtilities.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/ComputerName.h"
#include "winsys/Dhcp.h"
#include "winsys/Ini.h"
#include "winsys/Machine.h"
#include "winsys/NetApi.h"
#include "winsys/WNet.h"

namespace {

using netconfig::ApplyResult;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;

// Reads a raw value from adapter A's interface key.
std::string AdapterValue(const char* name) {
    return RawValue(std::string(kInterfaces) + kGuidA, name);
}

// Adapter A current, the running system read, the marks cleared.
class NetConfig2KApplyTest : public ::testing::Test {
protected:
    // The adapter must be preferred before LoadConfiguration reads the system, because the load
    // picks the current adapter.
    void SetUp() override {
        PreferAdapter(kNameA);
        config_.LoadConfiguration();
        ASSERT_EQ(config_.CurrentAdapter(), AdapterIndex(config_, kNameA));
        // The journal length is taken after the load, so NewEvents leaves out anything the load
        // itself recorded.
        journalBefore_ = winsys::ReadJournal(m_.Get()).size();
    }

    // Returns only the journal events recorded since SetUp.
    std::vector<std::string> NewEvents() { return JournalEvents(m_, journalBefore_); }

    // The object's Debug texts since its last ApplyConfiguration line.
    std::vector<std::string> SetLines() {
        return LinesAfter(m_, "clsNetConfig2K - ", "ApplyConfiguration");
    }

    // Member order matters: the machine exists before the message box is installed and the
    // configuration is built, and it is released last.
    testing_support::TestMachine m_{"xp"};
    testing_support::ScriptedMessageBox boxes_;
    netconfig::clsNetConfig2K config_;
    std::size_t journalBefore_ = 0;
};

TEST_F(NetConfig2KApplyTest, AProfileThatChangesEverythingIsWrittenInTheFixedOrder) {
    config_.ComputerName("NEWPC");
    config_.ComputerDescription("Reception desk");
    config_.NTLogonEnabled(true);
    config_.NTDomain("CORP");
    config_.NTDomainUserName("netadmin");
    config_.NTDomainPassword("Join2Corp!");
    config_.Workgroup("UNUSED");
    config_.DomainName("corp.example.com");
    config_.Host("newpc");
    config_.DHCPEnabled(false);
    config_.DefaultGateway("10.0.0.1,10.0.0.254");
    config_.IPAddress(
        S("10.0.0.5\0"
          "10.0.0.6\0",
          18));
    config_.IPMask(
        S("255.255.255.0\0"
          "255.255.0.0\0",
          26));
    config_.LMHostFile("lmhosts");
    config_.DNSServers("10.0.0.2,10.0.0.3");
    config_.WINSEnabled(true);
    config_.WINSServer1("10.0.0.7");
    config_.WINSServer2("10.0.0.8");
    config_.ScopeID("corpscope");
    config_.SearchList("corp.example.com,example.com");
    config_.DNSEnabled(false);  // beside the servers just given
    config_.DefaultPrinter("Office Laser");
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT2:");
    config_.PrinterCaptureDev("LPT2");
    config_.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
    config_.PrinterCaptureReconnect(true);
    // The setters above have marked their settings, so the configuration reports that it needs
    // resetting.
    ASSERT_TRUE(config_.ResetRequired());

    const ApplyResult result = config_.ApplyConfiguration();

    // The family has no place for the LMHOSTS and DNS switches: both are reported as
    // unsupported, no failure, and their marks go, so that they are reported once.
    EXPECT_TRUE(result.Succeeded());
    // The two settings are reported in this order, and the apply still counts as a success.
    EXPECT_EQ(result.unsupported, (std::vector<Setting>{Setting::LMHostFile, Setting::DNSEnabled}));
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
    // This line appears twice in the expected log, once for each address and mask pair announced.
    const std::string notice = std::string("SetIPAddressAndMask[") + kGuidA + "]:RC = 0";
    // The whole log of the apply is compared in order. The WINS server list is written by both
    // WINS steps, and the workgroup step logs its name but joins nothing while the domain logon is
    // on.
    const std::vector<std::string> expectedLines = {
        "SetComputerName = NEWPC",
        "SetComputerName:RC = 1",
        "SetComputerDescription = Reception desk",
        "SetNTLogon",
        "SetNTDomain",
        "SetNTDomain: NetUnjoinDomain RC = 2692",
        "SetNTDomain: NetJoinDomain RC = 0",
        "SetWorkgroup",
        "SetDomain = corp.example.com",
        "SetDomain:RC = 1",
        "SetHost = newpc",
        "SetHost:RC = 1",
        "SetDHCPEnabled",
        "SetDefaultGateway = 10.0.0.1,10.0.0.254",
        "SetIPAddress = " + S("10.0.0.5\0"
                              "10.0.0.6\0",
                              18),
        "SetIPMask = " + S("255.255.255.0\0"
                           "255.255.0.0\0",
                           26),
        notice,
        notice,
        "SetLMHostFile",
        "SetDNSServers",
        "SetWINSEnabled",
        "SetWINSServer1",
        "SetWINSServer(s) = " + S("10.0.0.7\0"
                                  "10.0.0.8",
                                  17),
        "SetWINSServer2",
        "SetWINSServer1",
        "SetWINSServer(s) = " + S("10.0.0.7\0"
                                  "10.0.0.8",
                                  17),
        "SetScopeID",
        "SetSearchList",
        "SetDefaultPrinter",
        "ApplyConfiguration: LMHostFile cannot be written on this Windows family",
        "ApplyConfiguration: DNSEnabled cannot be written on this Windows family",
        "SetAdvPrinterSettings",
        "ResetFlags",
    };
    EXPECT_EQ(SetLines(), expectedLines);

    // The registry, value by value, with its type.
    const std::string a = std::string(kInterfaces) + kGuidA;
    // A REG_DWORD of 0 is four zero bytes.
    EXPECT_EQ(AdapterValue("EnableDHCP"), S("\0\0\0\0", 4));
    EXPECT_EQ(RawType(a, "EnableDHCP"), winsys::REG_DWORD);
    // The comma list becomes a multi-string in which each entry ends in NUL and one more NUL
    // closes the list: 9 + 11 + 1 = 21 bytes.
    EXPECT_EQ(AdapterValue("DefaultGateway"), S("10.0.0.1\0"
                                                "10.0.0.254\0\0",
                                                21));
    // 9 + 9 + 1 = 19 bytes.
    EXPECT_EQ(AdapterValue("IPAddress"), S("10.0.0.5\0"
                                           "10.0.0.6\0\0",
                                           19));
    EXPECT_EQ(AdapterValue("SubnetMask"), S("255.255.255.0\0"
                                            "255.255.0.0\0\0",
                                            27));
    EXPECT_EQ(RawType(a, "IPAddress"), winsys::REG_MULTI_SZ);
    // The DNS servers stay one REG_SZ text with commas: 17 characters plus its NUL make 18.
    EXPECT_EQ(AdapterValue("NameServer"), S("10.0.0.2,10.0.0.3\0", 18));
    EXPECT_EQ(RawType(a, "NameServer"), winsys::REG_SZ);
    EXPECT_EQ(RawValue(std::string(kNetBTInterfaces) + kGuidA, "NameServerList"), S("10.0.0.7\0"
                                                                                    "10.0.0.8\0\0",
                                                                                    19));
    const std::string services = "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\";
    EXPECT_EQ(RawValue(services + "NetBT\\Parameters", "ScopeID"), S("corpscope\0", 10));
    // The commas of the search list become spaces: 28 characters plus the NUL make 29.
    EXPECT_EQ(RawValue(services + "Tcpip\\Parameters", "SearchList"),
              S("corp.example.com example.com\0", 29));
    EXPECT_EQ(RawValue(services + "lanmanserver\\parameters", "srvcomment"),
              S("Reception desk\0", 15));
    EXPECT_EQ(RawValue(std::string(kPrinters) + "\\Office Laser", "Port"), S("LPT2:\0", 6));
    // Adapter B is untouched.
    EXPECT_EQ(RawValue(std::string(kInterfaces) + kGuidB, "IPAddress"), S("0.0.0.0\0\0", 9));

    // The journal: the Windows calls in the order of the steps.
    const std::vector<std::string> expectedEvents = {
        "SetComputerName", "NetServerSetInfo",       "NetJoinDomain",          "SetComputerName",
        "SetComputerName", "DhcpNotifyConfigChange", "DhcpNotifyConfigChange", "Broadcast",
        "SetPrinter",      "WNetCancelConnection2",  "WNetAddConnection2",     "Broadcast",
    };
    EXPECT_EQ(NewEvents(), expectedEvents);
    const auto joins = JournalOf(m_, "NetJoinDomain");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].Get("name"), "CORP");
    EXPECT_EQ(joins[0].Get("account"), "netadmin");
    // Domain joins in the move tests below carry these same options.
    EXPECT_EQ(joins[0].Get("options"), "0x00000021");
    const auto notices = JournalOf(m_, "DhcpNotifyConfigChange");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].Get("adapter"), kGuidA);
    EXPECT_EQ(notices[0].Get("address"), "10.0.0.5");
    EXPECT_EQ(notices[0].Get("mask"), "255.255.255.0");
    // The second notice names the second pair by index 1.
    EXPECT_EQ(notices[1].Get("index"), "1");
    EXPECT_EQ(notices[1].Get("address"), "10.0.0.6");
    EXPECT_EQ(notices[1].Get("mask"), "255.255.0.0");
    const auto capture = JournalOf(m_, "WNetAddConnection2");
    ASSERT_EQ(capture.size(), 1u);
    EXPECT_EQ(capture[0].Get("device"), "LPT2");
    EXPECT_EQ(capture[0].Get("remote"), "\\\\OFFICE-SRV\\LaserJet");
    EXPECT_EQ(capture[0].Get("flags"), "1");
    // Every broadcast announces a change to the windows section of WIN.INI.
    for (const auto& broadcast : JournalOf(m_, "Broadcast")) {
        EXPECT_EQ(broadcast.Get("message"), "WM_WININICHANGE");
        EXPECT_EQ(broadcast.Get("section"), "windows");
    }

    // WIN.INI: the default printer with its driver and the profile's port.
    EXPECT_EQ(WinIni("windows", "Device"), "Office Laser,winspool,LPT2:");

    // The names take effect at the next start; the membership at once.
    EXPECT_EQ(winsys::GetMembership().kind, winsys::MembershipKind::Domain);
    EXPECT_EQ(winsys::GetMembership().name, "CORP");
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
    EXPECT_FALSE(config_.ResetRequired());
    // A second apply reports nothing, because the first one cleared the marks.
    EXPECT_TRUE(config_.ApplyConfiguration().unsupported.empty());
}

TEST_F(NetConfig2KApplyTest, ASecondApplyWithoutEditsWritesOnlyTheAdvancedPrinterSettings) {
    config_.Host("again");
    (void)config_.ApplyConfiguration();
    // The event count after the first apply is the baseline for the second apply.
    const auto before = NewEvents().size();

    const ApplyResult second = config_.ApplyConfiguration();

    EXPECT_TRUE(second.Succeeded());
    // With no marks left, only the steps that always run leave lines in the log.
    EXPECT_EQ(SetLines(), (std::vector<std::string>{"SetAdvPrinterSettings", "ResetFlags"}));
    // The second apply adds no journal events, since no advanced printer settings are enabled
    // here.
    EXPECT_EQ(NewEvents().size(), before);
}

// The addresses go live only once they are stored: the gateway and address steps leave the
// announcement to the mask step that follows them.
TEST_F(NetConfig2KApplyTest, TheAddressesAreAnnouncedOnceAfterTheMaskIsStored) {
    config_.DefaultGateway("10.0.0.1");
    config_.IPAddress(
        S("10.0.0.5\0"
          "10.0.0.6\0",
          18));
    config_.IPMask(S("255.255.255.0\0", 14));  // one mask: only the first address

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    const auto lines = SetLines();
    // The mask line is looked up by its exact text, embedded NULs included, so that the line right
    // after it can be checked.
    const auto mask =
        std::find(lines.begin(), lines.end(), "SetIPMask = " + S("255.255.255.0\0", 14));
    ASSERT_NE(mask, lines.end());
    ASSERT_NE(mask + 1, lines.end());
    EXPECT_EQ(*(mask + 1), std::string("SetIPAddressAndMask[") + kGuidA + "]:RC = 0");
    // rfind with position 0 is a starts-with test. Exactly one announcement line is expected, even
    // though the gateway and address steps ran before it.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.rfind("SetIPAddressAndMask", 0) == 0;
                            }),
              1);
    const auto notices = JournalOf(m_, "DhcpNotifyConfigChange");
    ASSERT_EQ(notices.size(), 1u);
    // Only the first address goes live, because only one mask was given.
    EXPECT_EQ(notices[0].Get("address"), "10.0.0.5");
    // The second address is still stored, even though it is not announced.
    EXPECT_EQ(AdapterValue("IPAddress"), S("10.0.0.5\0"
                                           "10.0.0.6\0\0",
                                           19));
}

// An adapter on DHCP takes its addresses from the server: a static list the part still holds is
// stored, but never made live.
TEST_F(NetConfig2KApplyTest, WithDhcpOnNoAddressIsAnnounced) {
    config_.DHCPEnabled(true);
    config_.IPAddress(S("10.0.0.5\0", 9));
    config_.IPMask(S("255.0.0.0\0", 10));

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    // DHCP on is stored as the REG_DWORD 1, in little-endian order.
    EXPECT_EQ(AdapterValue("EnableDHCP"), S("\1\0\0\0", 4));
    EXPECT_TRUE(JournalOf(m_, "DhcpNotifyConfigChange").empty());
}

TEST_F(NetConfig2KApplyTest, AnEmptyAddressIsWrittenAsZerosAndNothingIsAnnounced) {
    config_.IPAddress("");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(AdapterValue("IPAddress"), S("0.0.0.0\0\0", 9));
    EXPECT_TRUE(JournalOf(m_, "DhcpNotifyConfigChange").empty());
}

TEST_F(NetConfig2KApplyTest, SwitchingWinsOffEmptiesTheServerListAndTheScope) {
    config_.WINSEnabled(false);

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    // An empty multi-string is just the two closing NULs. The scope becomes an empty REG_SZ, one
    // NUL.
    EXPECT_EQ(RawValue(std::string(kNetBTInterfaces) + kGuidA, "NameServerList"), S("\0\0", 2));
    EXPECT_EQ(RawValue("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\NetBT\\"
                       "Parameters",
                       "ScopeID"),
              S("\0", 1));
}

TEST_F(NetConfig2KApplyTest, WithTheDefaultPrinterDisabledWinIniStaysAsItWas) {
    // The Device entry is read before the apply, so it can be compared afterwards.
    const std::string device = WinIni("windows", "Device");
    config_.DefaultPrinter("Office Laser");
    config_.EnableDefaultPrinter(false);

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(WinIni("windows", "Device"), device);
    // With nothing written to WIN.INI, no change is broadcast either.
    EXPECT_TRUE(JournalOf(m_, "Broadcast").empty());
}

TEST_F(NetConfig2KApplyTest, WithoutACaptureThePortIsStillSetAndWinIniFlushed) {
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT3:");
    // The device "(None)" means no capture, so no WNet connection calls are expected.
    config_.PrinterCaptureDev("(None)");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(NewEvents(), (std::vector<std::string>{"SetPrinter", "Broadcast"}));
    // The port goes to the printer that was already the default, since the default printer was not
    // changed here.
    EXPECT_EQ(RawValue(std::string(kPrinters) + "\\Front Desk Printer", "Port"), S("LPT3:\0", 6));
    // The default printer's Device entry follows the printer to its new port.
    EXPECT_EQ(WinIni("windows", "Device"), "Front Desk Printer,winspool,LPT3:");
}

TEST_F(NetConfig2KApplyTest, OnlyTheLogonChangedJoinsTheDomainAndSkipsTheWorkgroup) {
    config_.NTLogonEnabled(true);
    config_.NTDomain("CORP");
    config_.ResetFlags();  // the domain name came from the profile, unmarked
    config_.NTLogonEnabled(true);
    config_.NTDomainUserName("netadmin");
    config_.NTDomainPassword("Join2Corp!");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    // Only the logon, domain and workgroup steps and the steps that always run appear in the log.
    // The domain is joined even though its name was unmarked.
    EXPECT_EQ(SetLines(), (std::vector<std::string>{
                              "SetNTLogon", "SetNTDomain", "SetNTDomain: NetUnjoinDomain RC = 2692",
                              "SetNTDomain: NetJoinDomain RC = 0", "SetWorkgroup",
                              "SetAdvPrinterSettings", "ResetFlags"}));
    EXPECT_EQ(winsys::GetMembership().name, "CORP");
}

TEST_F(NetConfig2KApplyTest, ANewWorkgroupIsJoinedWithoutAccount) {
    config_.Workgroup("HOMENET");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    const auto joins = JournalOf(m_, "NetJoinDomain");
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0].Get("kind"), "workgroup");
    EXPECT_EQ(joins[0].Get("name"), "HOMENET");
    // A workgroup join uses no account and options 0.
    EXPECT_EQ(joins[0].Get("account"), "");
    EXPECT_EQ(joins[0].Get("options"), "0x00000000");
    EXPECT_EQ(winsys::GetMembership().kind, winsys::MembershipKind::Workgroup);
    EXPECT_EQ(winsys::GetMembership().name, "HOMENET");
}

// ---- the DNS switch ------------------------------------------------------------------

// The family keeps no DNS switch: DNS is on where the adapter has servers. The switch is
// told as left alone exactly where the adapter ends otherwise than it says.
struct DnsSwitchCase {
    const char* name;
    const char* adapter;  // the current one: A has servers, B none
    std::function<void(netconfig::INetConfig&)> edit;
    // Whether DNSEnabled is expected in the unsupported list.
    bool told;
};

// With PrintTo, gtest prints the case name instead of the raw bytes of the struct.
void PrintTo(const DnsSwitchCase& c, std::ostream* os) {
    *os << c.name;
}

// With adapter A, switching DNS off while its servers stay is reported, and clearing the servers
// as well is not. A blank " " counts as clearing the servers and is reported, even though the
// switch was not edited. With adapter B, any result other than what the switch says is reported.
const DnsSwitchCase kDnsSwitchCases[] = {
    {"OffBesideServers", kNameA, [](auto& c) { c.DNSEnabled(false); }, true},
    {"OffWithTheServersCleared", kNameA,
     [](auto& c) {
         c.DNSEnabled(false);
         c.DNSServers("");
     },
     false},
    {"OnAsItIs", kNameA, [](auto& c) { c.DNSEnabled(true); }, false},
    {"ServersCleared", kNameA, [](auto& c) { c.DNSServers(" "); }, true},
    {"ServersGivenWhileOff", kNameB, [](auto& c) { c.DNSServers("10.0.0.1"); }, true},
    {"ServersGivenAndOn", kNameB,
     [](auto& c) {
         c.DNSServers("10.0.0.1");
         c.DNSEnabled(true);
     },
     false},
    {"OnWithoutServers", kNameB, [](auto& c) { c.DNSEnabled(true); }, true},
    {"OffAsItIs", kNameB, [](auto& c) { c.DNSEnabled(false); }, false},
};

class NetConfig2KDnsSwitchTest : public ::testing::TestWithParam<DnsSwitchCase> {};

TEST_P(NetConfig2KDnsSwitchTest, IsToldWhereTheAdapterEndsOtherwise) {
    const DnsSwitchCase& c = GetParam();
    // The case builds its own machine, because this suite has no fixture. The adapter is preferred
    // before the load, as in SetUp.
    testing_support::TestMachine m("xp");
    PreferAdapter(c.adapter);
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    c.edit(config);

    const ApplyResult result = config.ApplyConfiguration();

    EXPECT_TRUE(result.Succeeded());
    const std::vector<Setting> told =
        c.told ? std::vector<Setting>{Setting::DNSEnabled} : std::vector<Setting>{};
    EXPECT_EQ(result.unsupported, told);
    // The marks are cleared whether or not the switch was reported.
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());
}

// The generated names come from each case's name field and must be unique identifiers made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, NetConfig2KDnsSwitchTest, ::testing::ValuesIn(kDnsSwitchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- multi-string images -------------------------------------------------------------

class NetConfig2KMultiStringTest : public NetConfig2KApplyTest,
                                   public ::testing::WithParamInterface<ImageCase> {};

TEST_P(NetConfig2KMultiStringTest, TheValueHoldsEveryEntryEndedByNulAndOneMoreNul) {
    GetParam().set(config_);

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    // The stored bytes, with their NULs, must match the case exactly.
    EXPECT_EQ(RawValue(GetParam().key, GetParam().value), GetParam().bytes);
    EXPECT_EQ(RawType(GetParam().key, GetParam().value), winsys::REG_MULTI_SZ);
}

// Key paths shared by the image cases below.
const std::string kAdapterA = std::string(kInterfaces) + kGuidA;
const std::string kNetBTA = std::string(kNetBTInterfaces) + kGuidA;

INSTANTIATE_TEST_SUITE_P(
    Images, NetConfig2KMultiStringTest,
    ::testing::Values(ImageCase{"AddressEmpty", [](auto& c) { c.IPAddress(""); }, kAdapterA,
                                "IPAddress", S("0.0.0.0\0\0", 9)},
                      ImageCase{"AddressOne", [](auto& c) { c.IPAddress(S("10.0.0.5\0", 9)); },
                                kAdapterA, "IPAddress", S("10.0.0.5\0\0", 10)},
                      ImageCase{"AddressTwo",
                                [](auto& c) {
                                    // An entry without a trailing NUL still gets its own
                                    // terminator and the closing NUL: 17 bytes in, 19 stored.
                                    c.IPAddress(
                                        S("10.0.0.5\0"
                                          "10.0.0.6",
                                          17));
                                },
                                kAdapterA, "IPAddress",
                                S("10.0.0.5\0"
                                  "10.0.0.6\0\0",
                                  19)},
                      ImageCase{"AddressTrailingNuls",
                                [](auto& c) { c.IPAddress(S("10.0.0.5\0\0\0", 11)); }, kAdapterA,
                                "IPAddress", S("10.0.0.5\0\0", 10)},
                      ImageCase{"AddressEmptyEntryInside",
                                [](auto& c) {
                                    // The empty entry between the two addresses is dropped: 18
                                    // bytes in, 19 stored with two entries.
                                    c.IPAddress(
                                        S("10.0.0.5\0\0"
                                          "10.0.0.6",
                                          18));
                                },
                                kAdapterA, "IPAddress",
                                S("10.0.0.5\0"
                                  "10.0.0.6\0\0",
                                  19)},
                      ImageCase{"MaskEmpty", [](auto& c) { c.IPMask(""); }, kAdapterA, "SubnetMask",
                                S("0.0.0.0\0\0", 9)},
                      ImageCase{"GatewayEmpty", [](auto& c) { c.DefaultGateway(""); }, kAdapterA,
                                "DefaultGateway", S("\0\0", 2)},
                      ImageCase{"GatewayOne", [](auto& c) { c.DefaultGateway("10.0.0.1"); },
                                kAdapterA, "DefaultGateway", S("10.0.0.1\0\0", 10)},
                      ImageCase{"GatewayTwo",
                                [](auto& c) { c.DefaultGateway("10.0.0.1,10.0.0.2"); }, kAdapterA,
                                "DefaultGateway",
                                S("10.0.0.1\0"
                                  "10.0.0.2\0\0",
                                  19)},
                      ImageCase{"WinsNone",
                                [](auto& c) {
                                    // With both servers empty, the list is only the two closing
                                    // NULs, even with WINS on.
                                    c.WINSServer1("");
                                    c.WINSServer2("");
                                    c.WINSEnabled(true);
                                },
                                kNetBTA, "NameServerList", S("\0\0", 2)},
                      ImageCase{"WinsOne",
                                [](auto& c) {
                                    c.WINSServer1("10.0.0.7");
                                    c.WINSServer2("");
                                    c.WINSEnabled(true);
                                },
                                kNetBTA, "NameServerList", S("10.0.0.7\0\0", 10)},
                      ImageCase{"WinsTwo",
                                [](auto& c) {
                                    c.WINSServer1("10.0.0.7");
                                    c.WINSServer2("10.0.0.8");
                                    c.WINSEnabled(true);
                                },
                                kNetBTA, "NameServerList",
                                S("10.0.0.7\0"
                                  "10.0.0.8\0\0",
                                  19)},
                      ImageCase{"WinsOnlySecond",
                                [](auto& c) {
                                    // A second server given alone becomes the only entry of the
                                    // list.
                                    c.WINSServer1("");
                                    c.WINSServer2("10.0.0.8");
                                    c.WINSEnabled(true);
                                },
                                kNetBTA, "NameServerList", S("10.0.0.8\0\0", 10)},
                      ImageCase{"WinsOff",
                                [](auto& c) {
                                    // Switching WINS off empties the list, even though a first
                                    // server is given.
                                    c.WINSServer1("10.0.0.7");
                                    c.WINSEnabled(false);
                                },
                                kNetBTA, "NameServerList", S("\0\0", 2)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- domain and workgroup results ----------------------------------------------------

struct JoinCase {
    const char* name;
    bool domain;                                          // join a domain (else a workgroup)
    std::function<void(netconfig::INetConfig&)> prepare;  // machine state and settings
    std::vector<std::string> messages;                    // the boxes shown, in order
    bool joined;                                          // NetJoinDomain ran
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.name;
}

// The blank line between a message's heading and its detail.
const char* const kCrLf2 = "\r\n\r\n";

// Stores the account for the domain CORP with the credentials the good join uses, after the
// change, so each case alters a single property.
void Account(const std::function<void(winsys::DomainAccount&)>& change) {
    winsys::DomainAccount account;
    account.user = "netadmin";
    account.password = "Join2Corp!";
    change(account);
    winsys::PutDomainAccount("CORP", account);
}

// Sets all four join settings, which marks each of them for the apply.
void JoinAs(netconfig::INetConfig& c, const std::string& domain, const std::string& user,
            const std::string& password) {
    c.NTLogonEnabled(true);
    c.NTDomain(domain);
    c.NTDomainUserName(user);
    c.NTDomainPassword(password);
}

std::vector<JoinCase> JoinCases() {
    // The heading for failed domain joins; the workgroup heading follows. The message-number test
    // below shows which numbers these are.
    const std::string m43 =
        std::string("There was an error attempting to join the domain.") + kCrLf2;
    const std::string m44 =
        std::string("There was an error attempting to join the workgroup.") + kCrLf2;
    // The other cases copy this lambda and prepare the machine before calling it.
    auto good = [](netconfig::INetConfig& c) { JoinAs(c, "CORP", "netadmin", "Join2Corp!"); };
    return {
        {"DomainJoined", true, good, {}, true},
        {"DomainRejoined",
         true,
         [good](auto& c) {
             // The machine is already a member of CORP, and the join is still expected to run and
             // succeed.
             winsys::SetMembership({winsys::MembershipKind::Domain, "CORP", false});
             good(c);
         },
         {},
         true},
        {"DomainUnjoinRefused87",
         true,
         [good](auto& c) {
             // An unknown membership makes the unjoin fail, so the join never runs.
             winsys::SetMembership({winsys::MembershipKind::Unknown, "", false});
             good(c);
         },
         {std::string("Could not disconnect from the current workgroup.") + kCrLf2 +
          "Your connection method has not been changed."},
         false},
        // A domain member is not unjoined first: the join itself is what is refused.
        {"DomainController2693",
         true,
         [good](auto& c) {
             // The third membership field set to true marks the domain controller cases, where the
             // join is expected to run and be refused.
             winsys::SetMembership({winsys::MembershipKind::Domain, "CORP", true});
             good(c);
         },
         {"A domain controller cannot have its connection method modified."},
         true},
        {"AccessDenied5",
         true,
         [](auto& c) {
             Account([](auto& a) { a.mayJoinComputers = false; });
             JoinAs(c, "CORP", "netadmin", "Join2Corp!");
         },
         {m43 + "Access denied (check your User Name and Password)."},
         true},
        {"EmptyDomain87",
         true,
         [](auto& c) { JoinAs(c, "", "netadmin", "Join2Corp!"); },
         {m43 + "Your connection method has not been changed."},
         true},
        {"StaleAccount1323",
         true,
         [](auto& c) {
             // A stale account makes the join fail with 1323, as the case name says.
             winsys::PutDomain({"CORP", "corp.example.com", true, true, {"WORKSTATION1"}});
             JoinAs(c, "CORP", "netadmin", "Join2Corp!");
         },
         {m43 + "Unable to update the password. The value provided as the current password is "
                "incorrect."},
         true},
        {"WrongPassword1326",
         true,
         [](auto& c) { JoinAs(c, "CORP", "netadmin", "wrong"); },
         {m43 + "Unknown user name or bad password."},
         true},
        {"Restricted1327",
         true,
         [](auto& c) {
             Account([](auto& a) { a.restricted = true; });
             JoinAs(c, "CORP", "netadmin", "Join2Corp!");
         },
         {m43 + "User account restriction."},
         true},
        {"LogonHours1328",
         true,
         [](auto& c) {
             Account([](auto& a) { a.outsideLogonHours = true; });
             JoinAs(c, "CORP", "netadmin", "Join2Corp!");
         },
         {m43 + "Account logon time restriction violation."},
         true},
        {"Workstation1329",
         true,
         [](auto& c) {
             Account([](auto& a) { a.workstations = {"OTHERPC"}; });
             JoinAs(c, "CORP", "netadmin", "Join2Corp!");
         },
         {m43 + "User not allowed to logon to this computer."},
         true},
        {"Disabled1331",
         true,
         [](auto& c) {
             Account([](auto& a) { a.disabled = true; });
             JoinAs(c, "CORP", "netadmin", "Join2Corp!");
         },
         {m43 + "Account currently disabled."},
         true},
        {"NoneMapped1332",
         true,
         [](auto& c) { JoinAs(c, "CORP", "ELSEWHERE\\netadmin", "Join2Corp!"); },
         {m43 + "No mapping between account names and security IDs was done."},
         true},
        {"NoSuchDomain1355",
         true,
         [](auto& c) { JoinAs(c, "NOWHERE", "netadmin", "x"); },
         {m43 + "The specified domain does not exist."},
         true},
        {"Expired1793",
         true,
         [](auto& c) {
             Account([](auto& a) { a.expired = true; });
             JoinAs(c, "CORP", "netadmin", "Join2Corp!");
         },
         {m43 + "Account expired."},
         true},
        {"OtherCode1722",
         true,
         [](auto& c) {
             // A domain with this fourth field set to false gives code 1722, which has no message
             // of its own and is shown with its number.
             winsys::PutDomain({"CORP", "corp.example.com", true, false, {}});
             JoinAs(c, "CORP", "netadmin", "Join2Corp!");
         },
         {m43 + "Undefined Error (1722)."},
         true},
        {"WorkgroupJoined", false, [](auto& c) { c.Workgroup("HOMENET"); }, {}, true},
        {"WorkgroupUnjoinRefused87",
         false,
         [](auto& c) {
             winsys::SetMembership({winsys::MembershipKind::Unknown, "", false});
             c.Workgroup("HOMENET");
         },
         {std::string("Could not disconnect from the current domain.") + kCrLf2 +
          "Your connection method has not been changed."},
         false},
        {"WorkgroupDomainController2693",
         false,
         [](auto& c) {
             // The logon is switched off, so the workgroup step is the one that runs.
             winsys::SetMembership({winsys::MembershipKind::Domain, "CORP", true});
             c.NTLogonEnabled(false);
             c.Workgroup("HOMENET");
         },
         {"A domain controller cannot have its connection method modified."},
         false},
        {"WorkgroupInvalidName2695",
         false,
         [](auto& c) { c.Workgroup("BAD*NAME"); },
         {m44 + "The specified workgroup does not exist."},
         true},
        {"WorkgroupEmpty87",
         false,
         [](auto& c) { c.Workgroup(""); },
         {m44 + "Your connection method has not been changed."},
         true},
    };
}

class NetConfig2KJoinTest : public NetConfig2KApplyTest,
                            public ::testing::WithParamInterface<JoinCase> {};

TEST_P(NetConfig2KJoinTest, EachResultShowsItsMessageAndIsReported) {
    const auto& c = GetParam();
    // The case prepares both the machine and the settings before the one apply.
    c.prepare(config_);

    const ApplyResult result = config_.ApplyConfiguration();

    std::vector<std::string> shown;
    for (const auto& box : boxes_.ShownBoxes()) {
        shown.push_back(box.prompt);
        // Every box shown carries the same title and buttons, whatever message it holds.
        EXPECT_EQ(box.title, "Wendaro");
        EXPECT_EQ(box.buttons, 48);  // exclamation icon, OK button
    }
    EXPECT_EQ(shown, c.messages);
    const auto lines = SetLines();
    // The join's log line starts with the name of the step that made it.
    const std::string join =
        c.domain ? "SetNTDomain: NetJoinDomain RC = " : "SetWorkgroup: NetJoinDomain RC = ";
    // rfind with position 0 tests whether a line starts with the join prefix.
    const bool joinRan = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.rfind(join, 0) == 0;
    });
    EXPECT_EQ(joinRan, c.joined);
    // A message means the membership did not change: the apply reports that step failed.
    const Setting setting = c.domain ? Setting::NTDomain : Setting::Workgroup;
    // A case succeeds exactly when it shows no message, and then the setting is not reported
    // either.
    EXPECT_EQ(result.Succeeded(), c.messages.empty());
    const auto notApplied = result.NotApplied();
    EXPECT_EQ(std::count(notApplied.begin(), notApplied.end(), setting),
              c.messages.empty() ? 0 : 1);
    // Each failed case writes exactly one ERROR line to the log.
    EXPECT_EQ(LogTexts(m_, "ERROR").size(), c.messages.empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryResult, NetConfig2KJoinTest, ::testing::ValuesIn(JoinCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A join that fails keeps the membership the machine had: a domain member is moved by the
// join alone, never unjoined first.
struct MoveCase {
    const char* name;
    winsys::Membership before;
    const char* domain;
    const char* password;
    // The membership as MembershipText prints it.
    std::string membershipAfter;  // "<kind>:<name>"
    std::vector<std::string> events;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

// Any kind other than domain or workgroup prints as "other".
std::string MembershipText() {
    const winsys::Membership m = winsys::GetMembership();
    const char* kind = m.kind == winsys::MembershipKind::Domain      ? "domain"
                       : m.kind == winsys::MembershipKind::Workgroup ? "workgroup"
                                                                     : "other";
    return std::string(kind) + ":" + m.name;
}

class NetConfig2KDomainMoveTest : public NetConfig2KApplyTest,
                                  public ::testing::WithParamInterface<MoveCase> {};

TEST_P(NetConfig2KDomainMoveTest, AFailedJoinKeepsTheMembership) {
    const auto& c = GetParam();
    // A second domain the member can move to, with its own account.
    winsys::PutDomain({"BRANCH", "branch.example.com", true, true, {}});
    winsys::DomainAccount account;
    account.user = "netadmin";
    account.password = "Join2Branch!";
    winsys::PutDomainAccount("BRANCH", account);
    winsys::SetMembership(c.before);
    // JoinAs also marks the logon, so the domain step runs.
    JoinAs(config_, c.domain, "netadmin", c.password);

    (void)config_.ApplyConfiguration();

    EXPECT_EQ(MembershipText(), c.membershipAfter);
    std::vector<std::string> membershipEvents;
    for (const auto& event : NewEvents()) {
        // Only membership events are compared, so other steps in the apply do not matter.
        if (event == "NetJoinDomain" || event == "NetUnjoinDomain") {
            membershipEvents.push_back(event);
        }
    }
    EXPECT_EQ(membershipEvents, c.events);
    // Every domain join, whether it moves the machine or fails, uses the same options.
    for (const auto& join : JournalOf(m_, "NetJoinDomain")) {
        EXPECT_EQ(join.Get("options"), "0x00000021");
    }
}

// In every case the journal shows no NetUnjoinDomain. A failed join leaves the membership as it
// was, with no join event recorded, and a DNS domain name moves the member to the domain it names.
INSTANTIATE_TEST_SUITE_P(
    FromDomainOrWorkgroup, NetConfig2KDomainMoveTest,
    ::testing::Values(MoveCase{"MemberWrongPassword",
                               {winsys::MembershipKind::Domain, "CORP", false},
                               "BRANCH",
                               "typo",
                               "domain:CORP",
                               {}},
                      MoveCase{"MemberUnknownDomain",
                               {winsys::MembershipKind::Domain, "CORP", false},
                               "NOWHERE",
                               "typo",
                               "domain:CORP",
                               {}},
                      MoveCase{"MemberEmptyDomain",
                               {winsys::MembershipKind::Domain, "CORP", false},
                               "",
                               "typo",
                               "domain:CORP",
                               {}},
                      MoveCase{"MemberMoves",
                               {winsys::MembershipKind::Domain, "CORP", false},
                               "BRANCH",
                               "Join2Branch!",
                               "domain:BRANCH",
                               {"NetJoinDomain"}},
                      MoveCase{"MemberMovesByDnsName",
                               {winsys::MembershipKind::Domain, "CORP", false},
                               "branch.example.com",
                               "Join2Branch!",
                               "domain:BRANCH",
                               {"NetJoinDomain"}},
                      MoveCase{"WorkgroupWrongPassword",
                               {winsys::MembershipKind::Workgroup, "HOMENET", false},
                               "BRANCH",
                               "typo",
                               "workgroup:HOMENET",
                               {}},
                      MoveCase{"WorkgroupJoins",
                               {winsys::MembershipKind::Workgroup, "HOMENET", false},
                               "BRANCH",
                               "Join2Branch!",
                               "domain:BRANCH",
                               {"NetJoinDomain"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A domain member that moves to a workgroup leaves its domain first, which puts it in the
// default workgroup: a workgroup name that the join would refuse keeps it in its domain.
struct WorkgroupMoveCase {
    const char* name;
    std::string workgroup;
    const char* refusal;  // the error text after message 44; nullptr: the move is made
};

void PrintTo(const WorkgroupMoveCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig2KWorkgroupMoveTest : public NetConfig2KApplyTest,
                                     public ::testing::WithParamInterface<WorkgroupMoveCase> {};

TEST_P(NetConfig2KWorkgroupMoveTest, ARefusedNameKeepsTheDomain) {
    const auto& c = GetParam();
    // Each case starts as a member of CORP.
    winsys::SetMembership({winsys::MembershipKind::Domain, "CORP", false});
    // With the logon off, the workgroup step handles the move.
    config_.NTLogonEnabled(false);
    config_.Workgroup(c.workgroup);

    const ApplyResult result = config_.ApplyConfiguration();

    const bool refused = c.refusal != nullptr;
    EXPECT_EQ(MembershipText(), refused ? "domain:CORP" : "workgroup:" + c.workgroup);
    std::vector<std::string> membershipEvents;
    for (const auto& event : NewEvents()) {
        if (event == "NetJoinDomain" || event == "NetUnjoinDomain") {
            membershipEvents.push_back(event);
        }
    }
    std::vector<std::string> shown;
    for (const auto& box : boxes_.ShownBoxes()) {
        shown.push_back(box.prompt);
    }
    // An accepted move unjoins first and then joins the workgroup.
    std::vector<std::string> events = {"NetUnjoinDomain", "NetJoinDomain"};
    std::vector<std::string> messages;
    std::vector<Setting> notApplied;
    if (refused) {
        events.clear();
        messages.push_back(std::string("There was an error attempting to join the workgroup.") +
                           kCrLf2 + c.refusal);
        notApplied.push_back(Setting::Workgroup);
    }
    EXPECT_EQ(membershipEvents, events);
    EXPECT_EQ(shown, messages);
    EXPECT_EQ(result.NotApplied(), notApplied);
    // A restart is due only after a move was made.
    EXPECT_EQ(result.restartDue, !refused);
}

const char* const kNoSuchWorkgroup = "The specified workgroup does not exist.";

// A name of 16 characters is refused and one of 15 is accepted. An empty name gets the message
// that nothing changed instead of the unknown-workgroup text.
INSTANTIATE_TEST_SUITE_P(
    FromADomain, NetConfig2KWorkgroupMoveTest,
    ::testing::Values(WorkgroupMoveCase{"Semicolon", "BAD;GRP", kNoSuchWorkgroup},
                      WorkgroupMoveCase{"Sixteen", "ABCDEFGHIJKLMNOP", kNoSuchWorkgroup},
                      WorkgroupMoveCase{"DotsOnly", "...", kNoSuchWorkgroup},
                      WorkgroupMoveCase{"Empty", "",
                                        "Your connection method has not been changed."},
                      WorkgroupMoveCase{"Fifteen", "ABCDEFGHIJKLMNO", nullptr},
                      WorkgroupMoveCase{"Plain", "HOMENET", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what is left for a restart ------------------------------------------------------

struct RestartCase {
    const char* name;
    std::function<void(netconfig::INetConfig&)> prepare;
    bool restartDue;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

// A member of the domain CORP, read so.
void InDomain(netconfig::INetConfig& c) {
    winsys::SetMembership({winsys::MembershipKind::Domain, "CORP", false});
    // The configuration is loaded again, so it reads the new membership with its logon enabled.
    // The ASSERT returns only from this helper.
    c.LoadConfiguration();
    ASSERT_TRUE(c.NTLogonEnabled());
}

// A rename an earlier apply left for the restart.
void LeaveRename() {
    // The pending name differs from the one in use, as an earlier apply would leave it.
    ASSERT_TRUE(winsys::SetComputerNameA("OTHERPC"));
}

class NetConfig2KRestartTest : public NetConfig2KApplyTest,
                               public ::testing::WithParamInterface<RestartCase> {};

TEST_P(NetConfig2KRestartTest, ARestartIsDueOnlyForWhatWasWritten) {
    GetParam().prepare(config_);
    EXPECT_EQ(config_.ApplyConfiguration().restartDue, GetParam().restartDue);
    // In every case the apply clears the marks.
    EXPECT_FALSE(config_.ResetRequired());
}

// Writing the name already in use leaves no restart due, even over a pending rename and in
// different letter case. A refused domain join also leaves no restart due unless the name was also
// written, and a standard user, whose writes are refused, leaves none.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetConfig2KRestartTest,
    ::testing::Values(
        RestartCase{"NothingMarked", [](auto&) {}, false},
        RestartCase{"Description", [](auto& c) { c.ComputerDescription("Desk 4"); }, false},
        RestartCase{"ComputerName", [](auto& c) { c.ComputerName("LABPC7"); }, true},
        RestartCase{"DomainJoined", [](auto& c) { JoinAs(c, "CORP", "netadmin", "Join2Corp!"); },
                    true},
        RestartCase{"DomainJoinRefused", [](auto& c) { JoinAs(c, "CORP", "netadmin", "typo"); },
                    false},
        RestartCase{"DomainJoinRefusedWithAWorkgroup",
                    [](auto& c) {
                        JoinAs(c, "CORP", "netadmin", "typo");
                        // The logon is on, so the workgroup step writes nothing here.
                        c.Workgroup("OFFICE");
                    },
                    false},
        RestartCase{"DomainJoinRefusedNameWritten",
                    [](auto& c) {
                        JoinAs(c, "CORP", "netadmin", "typo");
                        c.ComputerName("LABPC7");
                    },
                    true},
        RestartCase{"WorkgroupJoined", [](auto& c) { c.Workgroup("OFFICE"); }, true},
        // The step of the membership kind not in use writes nothing.
        RestartCase{"DomainNamedWithoutTheLogon", [](auto& c) { c.NTDomain("CORP"); }, false},
        RestartCase{"WorkgroupNamedOnADomainMember",
                    [](auto& c) {
                        InDomain(c);
                        c.Workgroup("HOMEGRP");
                    },
                    false},
        RestartCase{"DomainMemberMovesToAWorkgroup",
                    [](auto& c) {
                        InDomain(c);
                        c.NTLogonEnabled(false);
                        c.Workgroup("HOMEGRP");
                    },
                    true},
        // A name written back to the one in use leaves the machine its name.
        RestartCase{"NameInUse", [](auto& c) { c.ComputerName(c.ComputerName()); }, false},
        RestartCase{"NameInUseOverAPendingRename",
                    [](auto& c) {
                        LeaveRename();
                        c.ComputerName(c.ComputerName());
                    },
                    false},
        RestartCase{"NameInUseInOtherCaseOverAPendingRename",
                    [](auto& c) {
                        LeaveRename();
                        c.ComputerName("WorkStation1");
                    },
                    false},
        RestartCase{"NewNameOverAPendingRename",
                    [](auto& c) {
                        LeaveRename();
                        c.ComputerName("LABPC7");
                    },
                    true},
        // The host name sets the NetBIOS name for the next start as well.
        RestartCase{"NameInUseWithANewHost",
                    [](auto& c) {
                        c.ComputerName(c.ComputerName());
                        c.Host("labhost");
                    },
                    true},
        RestartCase{"StandardUser",
                    [](auto& c) {
                        // The machine is reached through CurrentMachine, because the lambda only
                        // receives the configuration.
                        winsys::CurrentMachine().SetStandardUser(true);
                        c.ComputerName("LABPC7");
                        c.Workgroup("OFFICE");
                    },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- failed steps --------------------------------------------------------------------

TEST(NetConfig2KApplyFailureTest, AStandardUsersApplyIsAFailureNamingEverySettingNotApplied) {
    testing_support::TestMachine m("xp");
    testing_support::ScriptedMessageBox boxes;
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // The user becomes a standard user only after the load, so the load reads the system as usual.
    m->SetStandardUser(true);
    config.ComputerName("NEWPC");
    config.ComputerDescription("Reception desk");
    config.Workgroup("HOMENET");
    config.DomainName("example.org");
    config.Host("newpc");
    config.DHCPEnabled(true);
    config.IPAddress(S("10.0.0.5\0", 9));
    config.DNSServers("10.0.0.2");
    config.SearchList("example.org");
    config.DefaultPrinter("Office Laser");
    config.EnableAdvPrinterSettings(true);
    config.PrinterPort("LPT2:");
    config.PrinterCaptureDev("(None)");

    const ApplyResult result = config.ApplyConfiguration();

    EXPECT_FALSE(result.Succeeded());
    // The settings are reported in the order of their steps. The default printer and the capture
    // device "(None)" are expected not to fail.
    const std::vector<Setting> expected = {
        Setting::ComputerName, Setting::ComputerDescription,
        Setting::Workgroup,    Setting::DomainName,
        Setting::Host,         Setting::DHCPEnabled,
        Setting::IPAddress,    Setting::DNSServers,
        Setting::SearchList,   Setting::PrinterPort,
    };
    EXPECT_EQ(result.NotApplied(), expected);
    for (const auto& failure : result.failures) {
        // Every failure carries code 5, as the refused writes give.
        EXPECT_EQ(failure.code, 5) << failure.step;
    }
    // One ERROR line per failed step, with its result code.
    const auto errors = LogTexts(m, "ERROR");
    EXPECT_EQ(errors.size(), result.failures.size());
    for (const auto& error : errors) {
        EXPECT_NE(error.find("RC = 5"), std::string::npos) << error;
    }
    // The registry kept its values; the messages of the Windows calls were still shown.
    EXPECT_EQ(RawValue(std::string(kInterfaces) + kGuidA, "EnableDHCP"), S("\0\0\0\0", 4));
    EXPECT_EQ(boxes.ShownBoxes().size(), 2u);  // description and workgroup
    EXPECT_FALSE(config.ResetRequired());
}

TEST(NetConfig2KApplyFailureTest, WithoutAnAdapterItsSettingsAreReportedAndTheOthersWritten) {
    testing_support::TestMachine m("xp");
    // A key whose name starts with "-" in the reg file syntax is deleted, so the load finds no
    // network card and no current adapter.
    ImportReg(
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\"
        "NetworkCards]\n");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    ASSERT_EQ(config.CurrentAdapter(), -1);
    const std::string interfaces = std::string(kInterfaces) + kGuidA;
    // The adapter key is exported before the apply, so any change to it would show.
    const std::string adapterBefore = RegistryExport(interfaces);
    config.DHCPEnabled(false);
    config.DefaultGateway("10.0.0.1");
    config.IPAddress(S("10.0.0.5\0", 9));
    config.IPMask(S("255.0.0.0\0", 10));
    config.DNSServers("10.0.0.2");
    config.WINSEnabled(true);
    config.SearchList("example.org");

    const ApplyResult result = config.ApplyConfiguration();

    // WINSEnabled is reported as the two server settings, which makes seven settings with one
    // ERROR line each.
    EXPECT_EQ(result.NotApplied(),
              (std::vector<Setting>{Setting::DHCPEnabled, Setting::DefaultGateway,
                                    Setting::IPAddress, Setting::IPMask, Setting::DNSServers,
                                    Setting::WINSServer1, Setting::WINSServer2}));
    EXPECT_EQ(LogTexts(m, "ERROR").size(), 7u);
    EXPECT_EQ(RegistryExport(interfaces), adapterBefore);
    EXPECT_TRUE(JournalOf(m, "DhcpNotifyConfigChange").empty());
    // The settings that belong to no adapter are written all the same.
    EXPECT_EQ(RawValue(kTcpipParameters, "SearchList"), S("example.org\0", 12));
}

TEST(NetConfig2KApplyFailureTest, AFailedCaptureShowsItsMessageAndIsReported) {
    testing_support::TestMachine m("xp");
    testing_support::ScriptedMessageBox boxes;
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.EnableAdvPrinterSettings(true);
    config.PrinterPort("LPT1:");
    config.PrinterCaptureDev("LPT1");
    config.PrinterCapturePath("\\\\OFFICE-SRV\\NoSuchQueue");

    const ApplyResult result = config.ApplyConfiguration();

    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].prompt,
              "Could not capture printer [LPT1 - \\\\OFFICE-SRV\\NoSuchQueue].");
    // Only the capture device is reported; the port step before it succeeded.
    EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::PrinterCaptureDev});
    ASSERT_EQ(result.failures.size(), 1u);
    // The capture failure carries code 67.
    EXPECT_EQ(result.failures[0].code, 67);
    // The WIN.INI flush and broadcast still followed.
    EXPECT_EQ(JournalOf(m, "Broadcast").size(), 1u);
}

TEST(NetConfig2KApplyFailureTest, ARefusedAddressNoticeIsReportedAgainstItsStep) {
    testing_support::TestMachine m("xp");
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.IPAddress(S("10.0.0.5\0", 9));
    config.IPMask(S("255.0.255.0\0", 12));  // not contiguous: the DHCP client refuses it

    const ApplyResult result = config.ApplyConfiguration();

    ASSERT_EQ(result.failures.size(), 1u);
    // The refusal comes from the announcement, with code 87, and is reported against the address
    // setting.
    EXPECT_EQ(result.failures[0].setting, Setting::IPAddress);
    EXPECT_EQ(result.failures[0].code, 87);
    // The address was stored before the refused announcement.
    EXPECT_EQ(AdapterValue("IPAddress"), S("10.0.0.5\0\0", 10));
    const auto errors = LogTexts(m, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DhcpNotifyConfigChange"), std::string::npos);
    EXPECT_NE(errors[0].find("RC = 87"), std::string::npos);
}

// After a profile is loaded the gateway, address and mask are all marked, and the mask's
// step announces the addresses: a refusal is told against the address that did not go live,
// not against the gateway, which was written.
TEST(NetConfig2KApplyFailureTest, ARefusedAddressNoticeNamesTheAddressNotTheGateway) {
    testing_support::TestMachine m("xp");
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.DefaultGateway("10.0.0.1");
    config.IPAddress(S("10.0.0.5\0", 9));
    config.IPMask(S("255.0.255.0\0", 12));  // not contiguous: the DHCP client refuses it

    const ApplyResult result = config.ApplyConfiguration();

    EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::IPAddress});
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].code, 87);
    // The gateway was written, even though the announcement that followed it failed.
    EXPECT_EQ(AdapterValue("DefaultGateway"), S("10.0.0.1\0\0", 10));
}

// The registry refuses to store one value (as when another program holds it): the address
// announcement must not make live what the registry does not hold, which the adapter would
// drop again at the next start.
struct UnstoredAddressCase {
    const char* name;
    // A value name, matched whatever key it belongs to.
    const char* refused;  // the registry value whose write fails
    bool gatewayOnly;     // only the gateway changed, not the address and mask
    std::vector<Setting> notApplied;
    bool announced;
};

void PrintTo(const UnstoredAddressCase& c, std::ostream* os) {
    *os << c.name;
}

// Every later write of the value `name` fails, whichever key it belongs to.
void RefuseWritesOf(const std::filesystem::path& registry, const std::string& name) {
    // The machine's registry is an SQLite file. Two triggers on its vals table abort every insert
    // and update of the given value name. CAST to TEXT makes the comparison also match names
    // stored as blobs. The triggers stay in the file, so every later write of that name fails.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(registry.c_str(), &db), SQLITE_OK);
    const std::string when = "WHEN CAST(NEW.name AS TEXT) = '" + name + "' BEGIN " +
                             "SELECT RAISE(ABORT, 'refused'); END;";
    const std::string sql = "CREATE TRIGGER refuse_insert BEFORE INSERT ON vals " + when +
                            "CREATE TRIGGER refuse_update BEFORE UPDATE ON vals " + when;
    // sqlite3_exec runs both CREATE TRIGGER statements one after the other.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class NetConfig2KUnstoredAddressTest : public NetConfig2KApplyTest,
                                       public ::testing::WithParamInterface<UnstoredAddressCase> {};

TEST_P(NetConfig2KUnstoredAddressTest, OnlyStoredAddressesAreAnnounced) {
    const UnstoredAddressCase& c = GetParam();
    config_.DefaultGateway("10.0.0.1");
    if (!c.gatewayOnly) {
        config_.IPAddress(S("10.0.0.5\0", 9));
        config_.IPMask(S("255.255.0.0\0", 12));
    }
    // The triggers are added after the edits and before the apply, so only the apply's writes are
    // refused.
    RefuseWritesOf(m_->Folder() / "registry.db", c.refused);

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_EQ(result.NotApplied(), c.notApplied);
    const auto notices = JournalOf(m_, "DhcpNotifyConfigChange");
    // When no announcement is expected, nothing else remains to check.
    if (!c.announced) {
        EXPECT_TRUE(notices.empty());
        return;
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].Get("address"), "10.0.0.5");
    // The live addresses show the announcement took effect with the stored mask.
    const auto live = winsys::LiveAdapterAddresses(kGuidA);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0].address, "10.0.0.5");
    EXPECT_EQ(live[0].mask, "255.255.0.0");
}

// A refused address or mask keeps both from going live, and a refused gateway that was the only
// change announces nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetConfig2KUnstoredAddressTest,
    ::testing::Values(
        UnstoredAddressCase{"AddressRefused", "IPAddress", false, {Setting::IPAddress}, false},
        UnstoredAddressCase{"MaskRefused", "SubnetMask", false, {Setting::IPMask}, false},
        UnstoredAddressCase{
            "GatewayAloneRefused", "DefaultGateway", true, {Setting::DefaultGateway}, false},
        // The address and mask are stored: they go live, the gateway is reported.
        UnstoredAddressCase{
            "GatewayRefused", "DefaultGateway", false, {Setting::DefaultGateway}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetConfig2KApplyTest, WithoutADefaultPrinterNoPortLandsInThePrintersKeyItself) {
    config_.DefaultPrinter("");  // no such printer: stored, not marked
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT3:");
    config_.PrinterCaptureDev("(None)");

    const ApplyResult result = config_.ApplyConfiguration();

    // RawValue gives "<missing>" for an absent value: no Port was written under the printers key
    // itself.
    EXPECT_EQ(RawValue(kPrinters, "Port"), "<missing>");
    EXPECT_EQ(RawValue(std::string(kPrinters) + "\\Front Desk Printer", "Port"), S("LPT1:\0", 6));
    // The port step is reported, because there is no printer to give the port to.
    EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::PrinterPort});
}

// Port and capture as every family applies them: an empty port is not written (it would
// leave the printer without its port), and no printer name may lead the port to the printers
// key itself.
class NetConfig2KAdvancedPrinterTest : public ::testing::TestWithParam<AdvancedPrinterCase> {};

TEST_P(NetConfig2KAdvancedPrinterTest, PortAndCaptureAreAppliedWhileEnabled) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();

    // Shared expectations, run against a new machine made from the "xp" template with this
    // family's configuration.
    ExpectAdvancedPrinterCase(m, config, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, NetConfig2KAdvancedPrinterTest,
                         ::testing::ValuesIn(AdvancedPrinterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the messages by number ----------------------------------------------------------

// A language file that names every message of the apply by its number shows which message
// each result chooses (in English, 41 and 48 read the same).
struct MessageNumberCase {
    const char* name;
    std::function<void(netconfig::INetConfig&)> prepare;
    const char* prompt;
};

void PrintTo(const MessageNumberCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig2KMessageNumberTest : public NetConfig2KApplyTest,
                                     public ::testing::WithParamInterface<MessageNumberCase> {};

TEST_P(NetConfig2KMessageNumberTest, EachResultShowsTheMessagesOfItsNumbers) {
    // Messages 38 and 59 carry a placeholder, filled with the capture device and path and with the
    // error code. Every other message is just "M" and its number.
    std::string messages = "[Messages]\n38=M38[{%0}]\n59=M59({%0})\n";
    for (int number :
         {39, 40, 41, 42, 43, 44, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 67}) {
        messages += std::to_string(number) + "=M" + std::to_string(number) + "\n";
    }
    // The language file goes in the program folder, and the saved setting selects it for the
    // messages.
    testing_support::WriteFile(m_.ProgramDir() / "xx-XX.wlf", messages);
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", "xx-XX"));
    GetParam().prepare(config_);

    (void)config_.ApplyConfiguration();

    // Each case shows exactly one box, and the number in its text identifies the message chosen.
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt, GetParam().prompt);
}

// An unjoin refusal shows 39 or 40 with 41, and an invalid parameter shows 43 with 48. Those two
// texts read the same in English. Code 1722 fills 59's placeholder.
INSTANTIATE_TEST_SUITE_P(
    Results, NetConfig2KMessageNumberTest,
    ::testing::Values(
        MessageNumberCase{"DomainUnjoinRefused",
                          [](auto& c) {
                              winsys::SetMembership({winsys::MembershipKind::Unknown, "", false});
                              JoinAs(c, "CORP", "netadmin", "Join2Corp!");
                          },
                          "M39\r\n\r\nM41"},
        MessageNumberCase{"WorkgroupUnjoinRefused",
                          [](auto& c) {
                              winsys::SetMembership({winsys::MembershipKind::Unknown, "", false});
                              c.Workgroup("HOMENET");
                          },
                          "M40\r\n\r\nM41"},
        MessageNumberCase{"DomainController",
                          [](auto& c) {
                              winsys::SetMembership({winsys::MembershipKind::Domain, "CORP", true});
                              JoinAs(c, "CORP", "netadmin", "Join2Corp!");
                          },
                          "M42"},
        MessageNumberCase{"JoinInvalidParameter",
                          [](auto& c) { JoinAs(c, "", "netadmin", "Join2Corp!"); },
                          "M43\r\n\r\nM48"},
        MessageNumberCase{"JoinAccessDenied",
                          [](auto& c) {
                              Account([](auto& a) { a.mayJoinComputers = false; });
                              JoinAs(c, "CORP", "netadmin", "Join2Corp!");
                          },
                          "M43\r\n\r\nM46"},
        MessageNumberCase{"JoinBadPassword",
                          [](auto& c) { JoinAs(c, "CORP", "netadmin", "wrong"); },
                          "M43\r\n\r\nM57"},
        MessageNumberCase{"JoinUndefined",
                          [](auto& c) {
                              winsys::PutDomain({"CORP", "corp.example.com", true, false, {}});
                              JoinAs(c, "CORP", "netadmin", "Join2Corp!");
                          },
                          "M43\r\n\r\nM59(1722)"},
        MessageNumberCase{"WorkgroupInvalidName", [](auto& c) { c.Workgroup("BAD*NAME"); },
                          "M44\r\n\r\nM51"},
        MessageNumberCase{"DescriptionTooLong",
                          [](auto& c) { c.ComputerDescription(std::string(300, 'd')); },
                          "M67\r\n\r\nM48"},
        MessageNumberCase{"CaptureFailed",
                          [](auto& c) {
                              c.EnableAdvPrinterSettings(true);
                              c.PrinterCaptureDev("LPT1");
                              c.PrinterCapturePath("\\\\OFFICE-SRV\\NoSuchQueue");
                          },
                          "M38[LPT1 - \\\\OFFICE-SRV\\NoSuchQueue]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
