// The setters of the Windows NT 4.0 settings: what each stores, whether it asks for a
// restart and what an apply then brings to the machine; the adapter list and the adapter
// choice.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "netconfig/clsNetConfigNT.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"

namespace {

using netconfig::INetConfig;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;
using namespace netconfig_nt_test;

// Built once in a function-local static and shared by every instantiated case. Most text setters
// trim spaces, for example "  NEWPC  " is stored as "NEWPC". ComputerDescription, PrinterPort and
// PrinterCapturePath keep their spaces, and the domain user name and password are dropped to
// empty.
const std::vector<SetterCase>& SetterCases() {
    using C = INetConfig;
    static const std::vector<SetterCase> cases = {
        TextCase("ComputerName", &C::ComputerName, &C::ComputerName, "  NEWPC  ", "NEWPC",
                 {R"({NAME}\"ComputerName"="NEWPC")"}, true),
        TextCase("ComputerDescription", &C::ComputerDescription, &C::ComputerDescription,
                 "  Desk 4  ", "  Desk 4  ",
                 {R"({SERVER}\"srvcomment"="  Desk 4  ")", R"(journal:NetServerSetInfo)"}, false),
        TextCase("Workgroup", &C::Workgroup, &C::Workgroup, " HOME ", "HOME", {}, true,
                 {Setting::Workgroup}),
        FlagCase("NTLogonEnabled", &C::NTLogonEnabled, &C::NTLogonEnabled, true, {}, true,
                 {Setting::NTLogonEnabled}),
        TextCase("NTDomain", &C::NTDomain, &C::NTDomain, " SALES ", "SALES", {}, true,
                 {Setting::NTDomain}),
        TextCase("NTDomainUserNameDropped", &C::NTDomainUserName, &C::NTDomainUserName, "netadmin",
                 "", {}, false),
        TextCase("NTDomainPasswordDropped", &C::NTDomainPassword, &C::NTDomainPassword,
                 "Join2Corp!", "", {}, false),
        TextCase("DomainName", &C::DomainName, &C::DomainName, " corp.test ", "corp.test",
                 {R"({TCPIP}\"Domain"="corp.test")"}, false),
        TextCase("Host", &C::Host, &C::Host, " ws-7 ", "ws-7", {R"({TCPIP}\"Hostname"="ws-7")"},
                 false),
        TextCase(
            "IPAddress", &C::IPAddress, &C::IPAddress, "  10.0.0.5,10.0.0.6  ", "10.0.0.5,10.0.0.6",
            {R"({TCPIP_A}\"IPAddress"=hex(7):31,30,2e,30,2e,30,2e,35,00,31,30,2e,30,2e,30,2e,36,00,00)"},
            true),
        TextCase("IPMask", &C::IPMask, &C::IPMask, " 255.0.0.0 ", "255.0.0.0",
                 {R"({TCPIP_A}\"SubnetMask"=hex(7):32,35,35,2e,30,2e,30,2e,30,00,00)"}, true),
        TextCase("DefaultGateway", &C::DefaultGateway, &C::DefaultGateway, " 10.0.0.1 ", "10.0.0.1",
                 {R"({TCPIP_A}\"DefaultGateway"=hex(7):31,30,2e,30,2e,30,2e,31,00,00)"}, true),
        FlagCase("DHCPEnabled", &C::DHCPEnabled, &C::DHCPEnabled, true,
                 {R"({TCPIP_A}\"EnableDHCP"=dword:00000001)"}, true),
        TextCase("DNSServers", &C::DNSServers, &C::DNSServers, " 10.1.1.1,10.1.1.2 ",
                 "10.1.1.1,10.1.1.2", {R"({TCPIP}\"NameServer"="10.1.1.1 10.1.1.2")"}, false),
        FlagCase("DNSEnabled", &C::DNSEnabled, &C::DNSEnabled, false,
                 {R"({NETBT}\"EnableDNS"=dword:00000000)"}, false),
        TextCase("SearchList", &C::SearchList, &C::SearchList, " a.test,b.test ", "a.test,b.test",
                 {R"({TCPIP}\"SearchList"="a.test b.test")"}, false),
        TextCase("LMHostFile", &C::LMHostFile, &C::LMHostFile, " lmhosts ", "lmhosts", {}, false),
        FlagCase("WINSEnabled", &C::WINSEnabled, &C::WINSEnabled, false,
                 {R"({NETBT_A}\"NameServer"="")", R"({NETBT_A}\"NameServerBackup"="")"}, true),
        TextCase("WINSServer1", &C::WINSServer1, &C::WINSServer1, " 10.2.2.2 ", "10.2.2.2",
                 {R"({NETBT_A}\"NameServer"="10.2.2.2")"}, false),
        TextCase("WINSServer2", &C::WINSServer2, &C::WINSServer2, " 10.2.2.3 ", "10.2.2.3",
                 {R"({NETBT_A}\"NameServerBackup"="10.2.2.3")"}, false),
        TextCase("ScopeID", &C::ScopeID, &C::ScopeID, " scope ", "scope",
                 {R"({NETBT}\"ScopeID"="scope")"}, false),
        TextCase("DefaultPrinterInstalled", &C::DefaultPrinter, &C::DefaultPrinter, "Office Laser",
                 "Office Laser",
                 // With its own port: the one held is the printer's read before.
                 {R"(journal:Broadcast)",
                  R"(WIN.INI+Device=Office Laser,winspool,\\PRINTSRV\OfficeLaser)",
                  R"(WIN.INI-Device=Front Desk Printer,winspool,LPT1:)"},
                 false),
        TextCase("DefaultPrinterNotInstalled", &C::DefaultPrinter, &C::DefaultPrinter,
                 "No Such Printer", "No Such Printer", {}, false),
        TextCase("DefaultPrinterOtherCase", &C::DefaultPrinter, &C::DefaultPrinter, "office laser",
                 "office laser", {}, false),
        FlagCase("EnableDefaultPrinter", &C::EnableDefaultPrinter, &C::EnableDefaultPrinter, false,
                 {}, false),
        FlagCase("EnableAdvPrinterSettings", &C::EnableAdvPrinterSettings,
                 &C::EnableAdvPrinterSettings, true,
                 // The running system names no capture device: the port is set, nothing
                 // captured.
                 {R"(journal:SetPrinter)"}, false),
        TextCase("PrinterPort", &C::PrinterPort, &C::PrinterPort, " LPT2: ", " LPT2: ", {}, false),
        TextCase("PrinterCaptureDev", &C::PrinterCaptureDev, &C::PrinterCaptureDev, "LPT2", "LPT2",
                 {}, false),
        TextCase("PrinterCapturePath", &C::PrinterCapturePath, &C::PrinterCapturePath,
                 " \\\\srv\\q ", " \\\\srv\\q ", {}, false),
        FlagCase("PrinterCaptureReconnect", &C::PrinterCaptureReconnect,
                 &C::PrinterCaptureReconnect, true, {}, false),
        DroppedFlagCase("DisablePWDCacheDropped", &C::DisablePWDCache, &C::DisablePWDCache, true),
        DroppedFlagCase("QuickLogonDropped", &C::QuickLogon, &C::QuickLogon, true),
    };
    // A reference to the static, so ValuesIn copies the cases without building the vector again.
    return cases;
}

class NTSetterTest : public ::testing::TestWithParam<SetterCase> {};

// Each case gets its own machine and its own loaded object. The log is counted after
// LoadConfiguration, and ExpectSetter gets a check that the count has not grown, so no setter or
// apply writes a trace line.
TEST_P(NTSetterTest, ReachesTheMachineAsItsRuleSaysWithoutATraceLine) {
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();
    const auto linesBefore = m.LogLines().size();

    ExpectSetter(m, config, GetParam(), PlacesNT(),
                 [&] { EXPECT_EQ(m.LogLines().size(), linesBefore); });
}

// Each instantiated test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(EverySetter, NTSetterTest, ::testing::ValuesIn(SetterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the adapter list and the adapter chosen at start --------------------------------

TEST(NetConfigNTAdapterListTest, TheCardsThatAreNotHiddenAreListedWithTheirServices) {
    // GetAdapterList is called without LoadConfiguration. It alone fills the list, selects the
    // first card, logs its own name once, and leaves the NIC helper's termination as the last
    // Debug line.
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;

    config.GetAdapterList();

    EXPECT_EQ(config.AdapterList(), (std::vector<std::string>{kCardA, kCardB}));
    EXPECT_EQ(config.CurrentAdapter(), 0);
    EXPECT_EQ(LogTexts(m, "Debug").back(), "clsNICNT - Class_Terminate");
    EXPECT_EQ(LogTexts(m, "Debug", "clsNetConfigNT - GetAdapterList").size(), 1u);
}

struct ChoiceCase {
    const char* name;
    // Null writes no preference at all, which differs from an empty one.
    const char* lastApplied;  // null: no setting
    int expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class NTAdapterChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

// Three cards named Card A, Card B and Card A.
TEST_P(NTAdapterChoiceTest, TheLastCardNamedAsLastAppliedIsChosenElseTheFirst) {
    // The cards key is deleted and rebuilt with subkeys 1 to 3 and services Svc0 to Svc2, so the
    // list index is the subkey number minus one.
    testing_support::TestMachine m("nt4");
    std::string reg = "[-" + std::string(kNetworkCards) + "]\n";
    const char* titles[] = {"Card A", "Card B", "Card A"};
    for (int i = 0; i < 3; ++i) {
        reg += "[" + std::string(kNetworkCards) + "\\" + std::to_string(i + 1) + "]\n";
        reg += "\"Title\"=\"" + std::string(titles[i]) + "\"\n";
        reg += "\"ServiceName\"=\"Svc" + std::to_string(i) + "\"\n";
    }
    ImportReg(reg);
    // PreferAdapter runs only for a non-null name, which is what separates the Missing case from
    // the Empty one.
    if (GetParam().lastApplied != nullptr) {
        PreferAdapter(GetParam().lastApplied);
    }
    netconfig::clsNetConfigNT config;

    config.GetAdapterList();

    EXPECT_EQ(config.CurrentAdapter(), GetParam().expected);
}

// Matching is exact and the last match wins: "Card A" appears at indices 0 and 2 and selects 2.
// Another letter case, an unknown name, an empty name or no setting all fall back to index 0.
INSTANTIATE_TEST_SUITE_P(Settings, NTAdapterChoiceTest,
                         ::testing::Values(ChoiceCase{"NamedTwiceLastWins", "Card A", 2},
                                           ChoiceCase{"NamedOnce", "Card B", 1},
                                           ChoiceCase{"OtherCase", "card a", 0},
                                           ChoiceCase{"NoSuchCard", "Card C", 0},
                                           ChoiceCase{"Empty", "", 0},
                                           ChoiceCase{"Missing", nullptr, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Card A current; card B has its own addresses, DHCP and one WINS server.
class NTCurrentAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImportReg("[" + TcpipOf(kServiceB) +
                  "]\n\"IPAddress\"=" + MultiSz(std::string("172.16.0.9\0\0", 12)) +
                  "\n\"SubnetMask\"=" + MultiSz(std::string("255.255.0.0\0\0", 13)) +
                  "\n\"DefaultGateway\"=" + MultiSz(std::string("172.16.0.1\0\0", 12)) + "\n[" +
                  NetBTOf(kServiceB) +
                  "]\n\"NameServer\"=\"\"\n\"NameServerBackup\"=\"172.16.0.20\"\n");
        // The asserts pin the starting point: card A is current, with its own address and WINS on.
        config_.LoadConfiguration();
        ASSERT_EQ(config_.CurrentAdapter(), 0);
        ASSERT_EQ(config_.IPAddress(), "192.168.20.14");
        ASSERT_TRUE(config_.WINSEnabled());
    }

    // m_ is declared before config_, so the machine exists when config_ is built and outlives it
    // when the fixture is torn down.
    testing_support::TestMachine m_{"nt4"};
    netconfig::clsNetConfigNT config_;
};

TEST_F(NTCurrentAdapterTest, ChoosingAnotherAdapterReadsItsOwnSettingsWithoutMarkingThem) {
    config_.IPAddress("192.168.99.99");  // typed for card A, replaced by card B's values
    const std::string dnsServers = config_.DNSServers();

    // Choosing an index through the refreshing setter re-reads every per-adapter value of the
    // newly chosen card.
    config_.CurrentAdapter(1);

    EXPECT_EQ(config_.CurrentAdapter(), 1);
    EXPECT_EQ(config_.IPAddress(), "172.16.0.9");
    EXPECT_EQ(config_.IPMask(), "255.255.0.0");
    EXPECT_EQ(config_.DefaultGateway(), "172.16.0.1");
    EXPECT_TRUE(config_.DHCPEnabled());
    EXPECT_EQ(config_.WINSServer1(), "");
    EXPECT_EQ(config_.WINSServer2(), "172.16.0.20");
    // WINS counts as enabled with only the backup server set.
    EXPECT_TRUE(config_.WINSEnabled());
    EXPECT_EQ(config_.DNSServers(), dnsServers);  // global, not read again
    // The typed value is gone, and its mark with it: B's own address is no change.
    EXPECT_EQ(NetConfigModelTestAccess::Marks(config_), std::vector<Setting>{});
    // The re-reading runs in its fixed order.
    const auto lines = LogTexts(m_, "Debug");
    // Exactly seven reads follow the choice, so the last seven Debug lines are the whole
    // re-reading.
    const std::vector<std::string> tail(lines.end() - 7, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "clsNetConfigNT - getIPAddress", "clsNetConfigNT - getIPMask",
                        "clsNetConfigNT - getDefaultGateway", "clsNetConfigNT - getDHCPEnabled",
                        "clsNetConfigNT - getWINSServer1", "clsNetConfigNT - getWINSServer2",
                        "clsNetConfigNT - getWINSEnabled"}));
}

TEST_F(NTCurrentAdapterTest, AMissingAddressKeepsThePreviousListButMissingWinsServersEmpty) {
    // Removes card B's IPAddress value and its whole NetBT key.
    ImportReg("[" + TcpipOf(kServiceB) + "]\n\"IPAddress\"=-\n[-" + NetBTOf(kServiceB) + "]\n");

    config_.CurrentAdapter(1);

    // A missing address leaves the address list from card A as it was, while the missing WINS key
    // empties both servers and turns WINS off.
    EXPECT_EQ(config_.IPAddress(), "192.168.20.14");
    EXPECT_EQ(config_.WINSServer1(), "");
    EXPECT_EQ(config_.WINSServer2(), "");
    EXPECT_FALSE(config_.WINSEnabled());
}

TEST_F(NTCurrentAdapterTest, NoRefreshChoosesWithoutReading) {
    // Only the index changes, so the address and DHCP state shown below are still card A's.
    config_.CurrentAdapterNoRefresh(1);

    EXPECT_EQ(config_.CurrentAdapter(), 1);
    EXPECT_EQ(config_.IPAddress(), "192.168.20.14");
    EXPECT_FALSE(config_.DHCPEnabled());
}

TEST_F(NTCurrentAdapterTest, AnIndexOutsideTheListIsIgnored) {
    // With two cards, 2, 7 and -1 are all outside the list. Both setters ignore them, leaving the
    // index and values of card A.
    for (std::int16_t index : {std::int16_t{2}, std::int16_t{7}, std::int16_t{-1}}) {
        config_.CurrentAdapter(index);
        config_.CurrentAdapterNoRefresh(index);
        EXPECT_EQ(config_.CurrentAdapter(), 0) << index;
        EXPECT_EQ(config_.IPAddress(), "192.168.20.14") << index;
    }
}

// With the cards key deleted, loading leaves no list (an empty optional) and the index at -1.
TEST(NetConfigNTNoAdapterTest, WithoutAdaptersTheChoiceStaysMinusOneAndNothingIsRead) {
    testing_support::TestMachine m("nt4");
    ImportReg("[-" + std::string(kNetworkCards) + "]\n");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();

    EXPECT_EQ(config.CurrentAdapter(), -1);
    EXPECT_FALSE(config.AdapterList().has_value());
    EXPECT_EQ(config.IPAddress(), "");
    EXPECT_EQ(config.DefaultGateway(), "");
    EXPECT_FALSE(config.DHCPEnabled());
    EXPECT_FALSE(config.WINSEnabled());
    // The per-adapter readers did nothing at all; the global ones read as usual.
    EXPECT_TRUE(LogTexts(m, "Debug", "clsNetConfigNT - getIPAddress").empty());
    EXPECT_TRUE(LogTexts(m, "Debug", "clsNetConfigNT - getWINSServer1").empty());
    // The host name is a global value, so it is read even without an adapter.
    EXPECT_EQ(config.Host(), "ntwks4");
    // Index 0 does not exist in an empty list, so both setters leave the choice at -1 and read
    // nothing.
    config.CurrentAdapter(0);
    config.CurrentAdapterNoRefresh(0);
    EXPECT_EQ(config.CurrentAdapter(), -1);
    EXPECT_EQ(config.IPAddress(), "");
}

}  // namespace
