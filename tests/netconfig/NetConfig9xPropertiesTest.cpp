// The setters of the Windows 95/98/ME settings: what each stores, whether it asks for a
// restart and what an apply then brings to the machine; the adapter choice with its
// re-reading.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "netconfig/clsNetConfig9x.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"

namespace {

using netconfig::INetConfig;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;
using namespace netconfig9x_test;

// Each row gives the value passed to the setter, the value read back, the lines an apply is
// expected to leave and a closing flag. The rows show trimming for names and addresses ("  NEWPC
// " comes back as "NEWPC"), while the description and the printer port, capture device and capture
// path keep their blanks. The two domain-account rows come back empty and expect no line.
const std::vector<SetterCase>& SetterCases() {
    using C = INetConfig;
    // A function-local static is built once, on the first call, so the instantiation below and any
    // later caller get the same rows.
    static const std::vector<SetterCase> cases = {
        TextCase("ComputerName", &C::ComputerName, &C::ComputerName, "  NEWPC  ", "NEWPC",
                 {R"({NAME}\"ComputerName"="NEWPC")"}, true),
        TextCase("ComputerDescription", &C::ComputerDescription, &C::ComputerDescription,
                 "  Desk 4  ", "  Desk 4  ", {R"({VNETSUP}\"Comment"="  Desk 4  ")"}, false),
        TextCase("Workgroup", &C::Workgroup, &C::Workgroup, " HOME ", "HOME",
                 {R"({VNETSUP}\"Workgroup"="HOME")"}, true),
        TextCase("DomainName", &C::DomainName, &C::DomainName, " corp.test ", "corp.test",
                 {R"({MSTCP}\"Domain"="corp.test")"}, false),
        TextCase("Host", &C::Host, &C::Host, " ws-7 ", "ws-7", {R"({MSTCP}\"HostName"="ws-7")"},
                 false),
        TextCase("IPAddress", &C::IPAddress, &C::IPAddress, " 10.0.0.5,10.0.0.6 ",
                 "10.0.0.5,10.0.0.6", {R"({CARD}\"IPAddress"="10.0.0.5,10.0.0.6")"}, true),
        TextCase("IPMask", &C::IPMask, &C::IPMask, " 255.0.0.0 ", "255.0.0.0",
                 {R"({CARD}\"IPMask"="255.0.0.0")"}, true),
        TextCase("DefaultGateway", &C::DefaultGateway, &C::DefaultGateway, " 10.0.0.1 ", "10.0.0.1",
                 {R"({CARD}\"DefaultGateway"="10.0.0.1")"}, true),
        TextCase("DNSServers", &C::DNSServers, &C::DNSServers, " 10.1.1.1,10.1.1.2 ",
                 "10.1.1.1,10.1.1.2", {R"({MSTCP}\"NameServer"="10.1.1.1,10.1.1.2")"}, false),
        TextCase("SearchList", &C::SearchList, &C::SearchList, " a.test,b.test ", "a.test,b.test",
                 {R"({MSTCP}\"SearchList"="a.test,b.test")"}, false),
        // Never written by this family: marked, and reported as one it cannot write.
        TextCase("LMHostFile", &C::LMHostFile, &C::LMHostFile, " lmhosts ", "lmhosts", {}, false,
                 {Setting::LMHostFile}),
        TextCase("WINSServer1", &C::WINSServer1, &C::WINSServer1, " 10.2.2.2 ", "10.2.2.2",
                 {R"({CARD}\"NameServer1"="10.2.2.2")"}, false),
        TextCase("WINSServer2", &C::WINSServer2, &C::WINSServer2, " 10.2.2.3 ", "10.2.2.3",
                 {R"({CARD}\"NameServer2"="10.2.2.3")"}, false),
        TextCase("ScopeID", &C::ScopeID, &C::ScopeID, " corp ", "corp",
                 {R"({CARD}\"ScopeID"="corp")"}, false),
        TextCase("NTDomain", &C::NTDomain, &C::NTDomain, " SALES ", "SALES",
                 {R"({MSNP32}\"AuthenticatingAgent"="SALES")"}, true),
        // No domain account on this family: the value is dropped.
        TextCase("NTDomainUserName", &C::NTDomainUserName, &C::NTDomainUserName, "joiner", "", {},
                 false),
        TextCase("NTDomainPassword", &C::NTDomainPassword, &C::NTDomainPassword, "s3cret", "", {},
                 false),
        TextCase("PrinterPort", &C::PrinterPort, &C::PrinterPort, " LPT2: ", " LPT2: ", {}, false),
        TextCase("PrinterCaptureDev", &C::PrinterCaptureDev, &C::PrinterCaptureDev, " LPT2 ",
                 " LPT2 ", {}, false),
        TextCase("PrinterCapturePath", &C::PrinterCapturePath, &C::PrinterCapturePath,
                 "\\\\SRV\\Q ", "\\\\SRV\\Q ", {}, false),
        TextCase("DefaultPrinterInstalled", &C::DefaultPrinter, &C::DefaultPrinter, "Office Laser",
                 "Office Laser",
                 {R"({PRINTERS}\Front Desk Printer\"Attributes"=dword:00000040)",
                  R"({PRINTERS}\Office Laser\"Attributes"=dword:00000244)", R"(journal:SetPrinter)",
                  R"(WIN.INI+Device=Office Laser,Generic Laser PCL,\\PRINTSRV\OfficeLaser)",
                  R"(WIN.INI-Device=Front Desk Printer,Generic / Text Only,LPT1:)"},
                 false),
        TextCase("DefaultPrinterNotInstalled", &C::DefaultPrinter, &C::DefaultPrinter,
                 "Basement Plotter", "Basement Plotter", {}, false),
        FlagCase("DNSEnabled", &C::DNSEnabled, &C::DNSEnabled, false,
                 {R"({MSTCP}\"EnableDNS"="0")"}, false),
        FlagCase("DHCPEnabled", &C::DHCPEnabled, &C::DHCPEnabled, true, {R"({CARD}\"NodeType"=-)"},
                 true),
        FlagCase("WINSEnabled", &C::WINSEnabled, &C::WINSEnabled, false,
                 {R"({CARD}\"NodeType"="1")", R"({CARD}\"NameServer1"=-)",
                  R"({CARD}\"NameServer2"=-)", R"({CARD}\"ScopeID"=-)"},
                 true),
        FlagCase("NTLogonEnabled", &C::NTLogonEnabled, &C::NTLogonEnabled, true,
                 {R"({LOGON}\"LMLogon"=hex:01,00,00,00)"}, true),
        FlagCase("DisablePWDCache", &C::DisablePWDCache, &C::DisablePWDCache, true,
                 {R"({POLICIES}\"DisablePwdCaching"=dword:00000001)"}, true),
        FlagCase("QuickLogon", &C::QuickLogon, &C::QuickLogon, false,
                 {R"({MSNP32}\"LogonDisconnected"=hex:00,00,00,00)"}, true),
        FlagCase("EnableDefaultPrinter", &C::EnableDefaultPrinter, &C::EnableDefaultPrinter, false,
                 {}, false),
        FlagCase("EnableAdvPrinterSettings", &C::EnableAdvPrinterSettings,
                 &C::EnableAdvPrinterSettings, true,
                 // The running system names no capture device: the port is set, nothing
                 // captured.
                 {R"(journal:SetPrinter)"}, false),
        FlagCase("PrinterCaptureReconnect", &C::PrinterCaptureReconnect,
                 &C::PrinterCaptureReconnect, true, {}, false),
    };
    // A reference to the static is returned, so no caller copies the table.
    return cases;
}

// The fixture adds nothing: each test gets a fresh machine and object, and the row comes from
// GetParam().
class NetConfig9xSetterTest : public ::testing::TestWithParam<SetterCase> {};

// The same steps run for every row. Only the row decides which setter is called and what the apply
// must bring.
TEST_P(NetConfig9xSetterTest, ReachesTheMachineAsItsRuleSays) {
    // Declared before config, so it is destroyed after it and stays in place for as long as the
    // object reads or writes.
    testing_support::TestMachine m("98");
    netconfig::clsNetConfig9x config;
    // After reading, the dial-up adapter is current (see the adapter-choice fixture below). So the
    // card has to be chosen before the per-adapter rows mean anything.
    config.LoadConfiguration();
    // The card: its own addresses and WINS servers, unlike the dial-up adapter's.
    config.CurrentAdapter(static_cast<std::int16_t>(AdapterIndex(config, kCardName)));
    // Called after the choice, so that whatever ExpectSetter later sees as marked or as asking for
    // a restart comes from the setter under test alone.
    config.ResetFlags();

    // Places9x is passed along with the row and the machine; ExpectSetter carries out the set, the
    // checks and the apply.
    ExpectSetter(m, config, GetParam(), Places9x());
}

// gtest names each instance after the row's name, so every name must be unique and made only of
// letters, digits or underscores. That is why the two default-printer rows are named apart.
INSTANTIATE_TEST_SUITE_P(EverySetter, NetConfig9xSetterTest, ::testing::ValuesIn(SetterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- choosing the adapter --------------------------------------------------------------

// The dial-up adapter (first in the list) is current after reading; the card's values are
// in the registry under WinSock 2.
class NetConfig9xAdapterChoiceTest : public ::testing::Test {
protected:
    // The dial-up key gets its own scope before reading, so a later scope of "DIALSCOPE" shows
    // that no adapter choice read the scope again.
    void SetUp() override {
        ImportReg(std::string("[") + kDialUpKey + "]\n\"ScopeID\"=\"DIALSCOPE\"\n");
        config_.LoadConfiguration();
        // ASSERT rather than EXPECT: every test of this fixture relies on starting from the
        // dial-up adapter.
        ASSERT_EQ(config_.CurrentAdapter(), AdapterIndex(config_, kDialUpName));
        card_ = static_cast<std::int16_t>(AdapterIndex(config_, kCardName));
        // The list is {dial-up, card}, so the card is index 1.
        ASSERT_EQ(card_, 1);
        ASSERT_EQ(config_.ScopeID(), "DIALSCOPE");
    }

    // Members are built in declaration order, so the machine exists before config_ and before
    // SetUp's ImportReg runs.
    testing_support::TestMachine m_{"98"};
    netconfig::clsNetConfig9x config_;
    // -1 only until SetUp stores the card's index.
    std::int16_t card_ = -1;
};

TEST_F(NetConfig9xAdapterChoiceTest, ChoosingAnAdapterReadsItsAddressesAndNetBiosButNotTheScope) {
    // This marks ComputerName before the choice, so the test can show that the re-reading neither
    // adds a mark nor clears this one.
    config_.ComputerName("MARKED");

    // Choosing with refresh reads the card's per-adapter values into the object straight away.
    config_.CurrentAdapter(card_);

    EXPECT_EQ(config_.CurrentAdapter(), card_);
    EXPECT_EQ(config_.IPAddress(), "192.168.1.20");
    EXPECT_EQ(config_.IPMask(), "255.255.255.0");
    EXPECT_EQ(config_.DefaultGateway(), "192.168.1.1");
    EXPECT_FALSE(config_.DHCPEnabled());
    EXPECT_TRUE(config_.WINSEnabled());
    EXPECT_EQ(config_.WINSServer1(), "192.168.1.5");
    EXPECT_EQ(config_.WINSServer2(), "192.168.1.6");
    // The scope is still the dial-up adapter's. The trace at the end lists no GetScopeID among the
    // re-reads.
    EXPECT_EQ(config_.ScopeID(), "DIALSCOPE");
    // The re-reading marks nothing; the earlier mark stays.
    EXPECT_EQ(NetConfigModelTestAccess::Marks(config_),
              std::vector<Setting>{Setting::ComputerName});
    // LoadConfiguration ends with ResetFlags, so the lines after it are the choice's own reads:
    // seven getters, in this order.
    EXPECT_EQ(LinesAfter(m_, "ResetFlags"),
              (std::vector<std::string>{"GetIPAddress", "GetIPMask", "GetDefaultGateway",
                                        "GetDHCPEnabled", "GetWINSEnabled", "GetWINSServer1",
                                        "GetWINSServer2"}));
}

// With two adapters, 2 and 5 lie past the end and -1 lies before it. Neither setter may take them.
TEST_F(NetConfig9xAdapterChoiceTest, AnIndexOutsideTheListChangesNothing) {
    for (std::int16_t index : {2, 5, -1}) {
        config_.CurrentAdapter(index);
        config_.CurrentAdapterNoRefresh(index);
        EXPECT_EQ(config_.CurrentAdapter(), 0) << index;
        EXPECT_EQ(config_.IPAddress(), "0.0.0.0") << index;
    }
}

// The NoRefresh variant only moves the index. The values held stay those of the dial-up adapter.
TEST_F(NetConfig9xAdapterChoiceTest, ChoosingWithoutRefreshKeepsTheValuesHeld) {
    config_.CurrentAdapterNoRefresh(card_);

    EXPECT_EQ(config_.CurrentAdapter(), card_);
    EXPECT_EQ(config_.IPAddress(), "0.0.0.0");
    // DHCP stays on because the dial-up key has no node type. The card's own key would give off.
    EXPECT_TRUE(config_.DHCPEnabled());
}

// With no adapter at all, the list, the index and the per-adapter values stay unset, while the
// rest is read.
TEST(NetConfig9xAdapterTest, WithoutAdaptersNoIndexIsTakenAndNoAdapterValueIsRead) {
    testing_support::TestMachine m("98");
    // The leading '-' in a registry import deletes the key. Deleting both enumeration branches
    // leaves no adapter to list.
    ImportReg("[-HKEY_LOCAL_MACHINE\\Enum\\Root\\Net]\n[-HKEY_LOCAL_MACHINE\\Enum\\PCI]\n");
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    // -1 after reading with an empty list. A new object starts at 0, as the read tests show.
    ASSERT_EQ(config.CurrentAdapter(), -1);

    config.CurrentAdapter(0);
    // Index 0 does not exist here, so neither setter takes it.
    config.CurrentAdapterNoRefresh(0);

    EXPECT_EQ(config.CurrentAdapter(), -1);
    // No adapters gives an empty optional, not an empty vector.
    EXPECT_FALSE(config.AdapterList().has_value());
    // Per-adapter values keep those of a new object (DHCP off, nothing read).
    EXPECT_EQ(config.IPAddress(), "");
    EXPECT_FALSE(config.DHCPEnabled());
    EXPECT_EQ(config.ScopeID(), "");
    // The machine-wide values are read all the same.
    EXPECT_EQ(config.Host(), "homepc");
}

}  // namespace
