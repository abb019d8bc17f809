// The setters of the Windows 2000/XP/Server 2003 settings: what each stores, whether it asks
// for a restart and what an apply then brings to the machine; the adapter choice.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "netconfig/clsNetConfig2K.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"

namespace {

using netconfig::INetConfig;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;

// Each row pairs a setter with its getter and gives the value passed in, the value the getter must
// then return, the lines expected on the machine after an apply, the restart flag and, for some,
// the settings expected to be marked. The rows show which members trim: ComputerName turns "
// NEWPC  " into "NEWPC", while ComputerDescription, the NT user name and password and the printer
// port keep their blanks. Host "ws-7" is written twice: upper-cased as the computer name "WS-7",
// and as given for TCP/IP.
const std::vector<SetterCase>& SetterCases() {
    using C = INetConfig;
    // Built once as a function-local static, so the reference handed to ValuesIn, and read by the
    // name generator, stays valid for the whole run.
    static const std::vector<SetterCase> cases = {
        TextCase("ComputerName", &C::ComputerName, &C::ComputerName, "  NEWPC  ", "NEWPC",
                 {R"({NAME}\"ComputerName"="NEWPC")", R"(journal:SetComputerName)"}, true),
        TextCase("ComputerDescription", &C::ComputerDescription, &C::ComputerDescription,
                 "  Desk 4  ", "  Desk 4  ",
                 {R"({SERVER}\"srvcomment"="  Desk 4  ")", R"(journal:NetServerSetInfo)"}, false),
        TextCase("Workgroup", &C::Workgroup, &C::Workgroup, " HOME ", "HOME",
                 {R"(journal:NetJoinDomain)"}, true),
        FlagCase("NTLogonEnabled", &C::NTLogonEnabled, &C::NTLogonEnabled, true, {}, true,
                 {Setting::NTDomain}),
        TextCase("NTDomain", &C::NTDomain, &C::NTDomain, " CORP ", "CORP", {}, true),
        TextCase("NTDomainUserName", &C::NTDomainUserName, &C::NTDomainUserName, " joiner ",
                 " joiner ", {}, false),
        TextCase("NTDomainPassword", &C::NTDomainPassword, &C::NTDomainPassword, " s3cret ",
                 " s3cret ", {}, false),
        TextCase("DomainName", &C::DomainName, &C::DomainName, " corp.test ", "corp.test",
                 {R"({TCPIP}\"NV Domain"="corp.test")", R"(journal:SetComputerName)"}, false),
        TextCase("Host", &C::Host, &C::Host, " ws-7 ", "ws-7",
                 {R"({NAME}\"ComputerName"="WS-7")", R"({TCPIP}\"NV Hostname"="ws-7")",
                  R"(journal:SetComputerName)"},
                 false),
        // Never written by this family: marked, and reported as one it cannot write.
        TextCase("LMHostFile", &C::LMHostFile, &C::LMHostFile, " lmhosts ", "lmhosts", {}, false,
                 {Setting::LMHostFile}),
        TextCase("DNSServers", &C::DNSServers, &C::DNSServers, " 10.1.1.1,10.1.1.2 ",
                 "10.1.1.1,10.1.1.2", {R"({A}\"NameServer"="10.1.1.1,10.1.1.2")"}, false),
        TextCase("SearchList", &C::SearchList, &C::SearchList, " a.test,b.test ", "a.test,b.test",
                 {R"({TCPIP}\"SearchList"="a.test b.test")"}, false),
        TextCase("IPAddress", &C::IPAddress, &C::IPAddress, S(" 10.0.0.5\0", 10),
                 S("10.0.0.5\0", 9),
                 {R"({A}\"IPAddress"=hex(7):31,30,2e,30,2e,30,2e,35,00,00)",
                  R"(journal:DhcpNotifyConfigChange)"},
                 false),
        TextCase("IPMask", &C::IPMask, &C::IPMask, " 255.0.0.0 ", "255.0.0.0",
                 {R"({A}\"SubnetMask"=hex(7):32,35,35,2e,30,2e,30,2e,30,00,00)",
                  R"(journal:DhcpNotifyConfigChange)"},
                 false),
        TextCase("DefaultGateway", &C::DefaultGateway, &C::DefaultGateway, " 10.0.0.1 ", "10.0.0.1",
                 {R"({A}\"DefaultGateway"=hex(7):31,30,2e,30,2e,30,2e,31,00,00)",
                  R"(journal:DhcpNotifyConfigChange)"},
                 false),
        // DNS follows the adapter's servers: switched off beside them it cannot be written.
        FlagCase("DNSEnabled", &C::DNSEnabled, &C::DNSEnabled, false, {}, false,
                 {Setting::DNSEnabled}),
        FlagCase("DHCPEnabled", &C::DHCPEnabled, &C::DHCPEnabled, true,
                 {R"({A}\"EnableDHCP"=dword:00000001)"}, true),
        FlagCase("WINSEnabled", &C::WINSEnabled, &C::WINSEnabled, false,
                 {R"({NBA}\"NameServerList"=hex(7):00,00)"}, true),
        TextCase(
            "WINSServer1", &C::WINSServer1, &C::WINSServer1, " 10.2.2.2 ", "10.2.2.2",
            {R"({NBA}\"NameServerList"=hex(7):31,30,2e,32,2e,32,2e,32,00,31,39,32,2e,31,36,38,2e,31,30,2e,36,00,00)"},
            false),
        TextCase(
            "WINSServer2", &C::WINSServer2, &C::WINSServer2, " 10.2.2.3 ", "10.2.2.3",
            {R"({NBA}\"NameServerList"=hex(7):31,39,32,2e,31,36,38,2e,31,30,2e,35,00,31,30,2e,32,2e,32,2e,33,00,00)"},
            false),
        TextCase("ScopeID", &C::ScopeID, &C::ScopeID, " scope ", "scope",
                 {R"({NETBT}\"ScopeID"="scope")"}, false),
        TextCase("DefaultPrinterNotInstalled", &C::DefaultPrinter, &C::DefaultPrinter,
                 "No Such Printer", "No Such Printer", {}, false),
        FlagCase("EnableDefaultPrinter", &C::EnableDefaultPrinter, &C::EnableDefaultPrinter, false,
                 {}, false),
        FlagCase("EnableAdvPrinterSettings", &C::EnableAdvPrinterSettings,
                 &C::EnableAdvPrinterSettings, true,
                 // The running system names no capture device: the port is set, nothing captured.
                 {R"(journal:SetPrinter)", R"(journal:Broadcast)"}, false),
        TextCase("PrinterPort", &C::PrinterPort, &C::PrinterPort, " LPT2: ", " LPT2: ", {}, false),
        TextCase("PrinterCaptureDev", &C::PrinterCaptureDev, &C::PrinterCaptureDev, "LPT2", "LPT2",
                 {}, false),
        TextCase("PrinterCapturePath", &C::PrinterCapturePath, &C::PrinterCapturePath,
                 " \\\\srv\\q ", " \\\\srv\\q ", {}, false),
        FlagCase("PrinterCaptureReconnect", &C::PrinterCaptureReconnect,
                 &C::PrinterCaptureReconnect, true, {}, false),
        DroppedFlagCase("DisablePWDCache", &C::DisablePWDCache, &C::DisablePWDCache, true),
        DroppedFlagCase("QuickLogon", &C::QuickLogon, &C::QuickLogon, true),
    };
    return cases;
}

// The fixture holds no state; each test builds its own machine and object, so one row cannot leak
// into another.
class NetConfig2KSetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(NetConfig2KSetterTest, ReachesTheMachineAsItsRuleSays) {
    // The machine is created before the configuration object, so the object's reads find it
    // already in place.
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    // Loading first gives the object the running values and a current adapter; the per-adapter
    // rows such as IPAddress and WINSServer1 act on that adapter.
    config.LoadConfiguration();

    // The placeholders in a row's expected lines, such as {NAME}, {A} and {NBA}, are resolved
    // through Places2K.
    ExpectSetter(m, config, GetParam(), Places2K());
}

// The row name becomes the test's suffix, so every name in SetterCases must be unique and made
// only of letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EverySetter, NetConfig2KSetterTest, ::testing::ValuesIn(SetterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetConfig2KPropertiesTest, AnInstalledDefaultPrinterIsMarkedAndBecomesTheProgramsPrinter) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // With no printer the list is an absent optional rather than an empty vector, so its presence
    // is asserted before indexing.
    const auto printers = config.PrinterList();
    ASSERT_TRUE(printers.has_value());
    // Two printers are needed so that one of them differs from the current default.
    ASSERT_GE(printers->size(), 2u);
    // Takes whichever of the first two entries is not the current default: if entry 0 is the
    // default, entry 1 is chosen; otherwise entry 0 is.
    const std::string other =
        (*printers)[0] == config.DefaultPrinter() ? (*printers)[1] : (*printers)[0];

    config.DefaultPrinter(other);

    // Only the printer setting is marked, and choosing a printer asks for no restart.
    EXPECT_EQ(NetConfigModelTestAccess::Marks(config),
              std::vector<Setting>{Setting::DefaultPrinter});
    EXPECT_FALSE(config.ResetRequired());
    // The program's own printer follows the choice; a new reading reports it.
    netconfig::clsNetConfig2K again;
    // The second object reads only the default printer, without LoadConfiguration, and no apply
    // ran on the first object, so the setter alone carried the choice to the machine.
    again.GetDefaultPrinter();
    EXPECT_EQ(again.DefaultPrinter(), other);
}

TEST(NetConfig2KPropertiesTest, ANewObjectStartsEmptyWithTheDefaultPrinterEnabled) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;

    // Without a load the adapter index starts at 0 and both lists are absent; after a load on a
    // machine with no adapters it is -1 instead.
    EXPECT_EQ(config.CurrentAdapter(), 0);
    EXPECT_FALSE(config.AdapterList().has_value());
    EXPECT_FALSE(config.PrinterList().has_value());
    EXPECT_TRUE(config.EnableDefaultPrinter());
    EXPECT_FALSE(config.ResetRequired());
    EXPECT_EQ(config.ComputerName(), "");
    // The constructor logs Initialize, and the getters above write no Debug line after it.
    EXPECT_EQ(LogTexts(m, "Debug").back(), "clsNetConfig2K - Initialize");
}

// ---- the adapter choice --------------------------------------------------------------

class NetConfig2KCurrentAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string reg = "[";
        reg += kInterfaces;
        reg += kGuidA;
        reg += "]\n\"IPAddress\"=";
        reg += MultiSz(std::string("10.0.0.5\0\0", 10));
        reg += "\n\"EnableDHCP\"=dword:00000000\n[";
        reg += kInterfaces;
        reg += kGuidB;
        reg += "]\n\"IPAddress\"=";
        reg += MultiSz(std::string("172.16.0.9\0\0", 12));
        reg += "\n\"EnableDHCP\"=dword:00000001\n";
        ImportReg(reg);
        // Naming A as preferred before the load makes it the current adapter, which the last
        // assertion checks.
        PreferAdapter(kNameA);
        config_.LoadConfiguration();
        // The indices are looked up by name rather than assumed from the list's order.
        a_ = AdapterIndex(config_, kNameA);
        b_ = AdapterIndex(config_, kNameB);
        // A fatal failure in SetUp stops the test before its body runs, so the bodies may use a_
        // and b_ as valid indices.
        ASSERT_GE(a_, 0);
        ASSERT_GE(b_, 0);
        ASSERT_EQ(config_.CurrentAdapter(), a_);
    }

    // Declared before config_, so the machine is built before the object and destroyed after it.
    testing_support::TestMachine m_{"xp"};
    netconfig::clsNetConfig2K config_;
    int a_ = -1;
    int b_ = -1;
};

TEST_F(NetConfig2KCurrentAdapterTest, ChoosingAnotherAdapterReadsItsSettingsWithoutMarkingThem) {
    config_.IPAddress("192.168.99.99");  // typed for adapter A, replaced by B's values

    // The refreshing setter re-reads the per-adapter members from B and overwrites what was typed.
    config_.CurrentAdapter(static_cast<std::int16_t>(b_));

    EXPECT_EQ(config_.CurrentAdapter(), b_);
    // B's stored multi-string keeps one terminating NUL: ten characters plus one give 11.
    EXPECT_EQ(config_.IPAddress(), std::string("172.16.0.9\0", 11));
    EXPECT_TRUE(config_.DHCPEnabled());
    // The typed value is gone, and its mark with it: B's own address is no change.
    EXPECT_EQ(NetConfigModelTestAccess::Marks(config_), std::vector<Setting>{});
}

TEST_F(NetConfig2KCurrentAdapterTest, NoRefreshChoosesWithoutReading) {
    config_.CurrentAdapterNoRefresh(static_cast<std::int16_t>(b_));

    EXPECT_EQ(config_.CurrentAdapter(), b_);
    EXPECT_EQ(config_.IPAddress(), std::string("10.0.0.5\0", 9));
    EXPECT_FALSE(config_.DHCPEnabled());
}

TEST_F(NetConfig2KCurrentAdapterTest, AnIndexOutsideTheListIsIgnored) {
    // The list holds count entries, so valid indices run from 0 to count - 1; count, count + 3 and
    // -1 all lie outside that range.
    const auto count = static_cast<std::int16_t>(config_.AdapterList()->size());
    for (std::int16_t index :
         {count, static_cast<std::int16_t>(count + 3), static_cast<std::int16_t>(-1)}) {
        config_.CurrentAdapter(index);
        config_.CurrentAdapterNoRefresh(index);
        // Both setters leave the index on A, and streaming index names the failing value in the
        // message.
        EXPECT_EQ(config_.CurrentAdapter(), a_) << index;
    }
}

TEST(NetConfig2KNoAdapterTest, WithoutAdaptersTheChoiceStaysMinusOneAndNothingIsRead) {
    testing_support::TestMachine m("xp");
    // In .reg syntax a leading minus deletes the key, which leaves the machine with no network
    // cards.
    ImportReg(
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\"
        "NetworkCards]\n");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();

    // The load ends with index -1 and no list, and the per-adapter members stay empty.
    EXPECT_EQ(config.CurrentAdapter(), -1);
    EXPECT_FALSE(config.AdapterList().has_value());
    EXPECT_EQ(config.IPAddress(), "");
    EXPECT_FALSE(config.DHCPEnabled());
    // With an empty list even 0 is out of range, so both setters leave -1 in place.
    config.CurrentAdapter(0);
    config.CurrentAdapterNoRefresh(0);
    EXPECT_EQ(config.CurrentAdapter(), -1);
    // The per-adapter reads only log; the line that names the adapter names none.
    const auto dns = LogTexts(m, "Debug", "clsNetConfig2K - getDNSServers for ");
    ASSERT_FALSE(dns.empty());
    EXPECT_EQ(dns.back(), "clsNetConfig2K - getDNSServers for ");
}

}  // namespace
