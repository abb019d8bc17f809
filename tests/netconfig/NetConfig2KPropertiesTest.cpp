// The setters of the Windows 2000/XP/Server 2003 settings: what each stores, which change
// marks it sets and whether it asks for a restart; the adapter choice; ResetFlags.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "netconfig/clsNetConfig2K.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfig2KTestSupport.h"

namespace {

using netconfig::INetConfig;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;

std::string Flag(bool value) {
    return value ? "1" : "0";
}

struct SetterCase {
    const char* name;
    std::function<void(INetConfig&)> set;
    std::function<std::string(const INetConfig&)> get;
    std::string stored;
    std::vector<Setting> marks;
    bool resetRequired;
};

void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<SetterCase>& SetterCases() {
    static const std::vector<SetterCase> cases = {
        {"ComputerName",
         [](INetConfig& c) { c.ComputerName("  NEWPC  "); },
         [](const INetConfig& c) { return c.ComputerName(); },
         "NEWPC",
         {Setting::ComputerName},
         true},
        {"ComputerDescription",
         [](INetConfig& c) { c.ComputerDescription("  Desk 4  "); },
         [](const INetConfig& c) { return c.ComputerDescription(); },
         "  Desk 4  ",
         {Setting::ComputerDescription},
         false},
        {"Workgroup",
         [](INetConfig& c) { c.Workgroup(" HOME "); },
         [](const INetConfig& c) { return c.Workgroup(); },
         "HOME",
         {Setting::Workgroup},
         true},
        {"NTLogonEnabled",
         [](INetConfig& c) { c.NTLogonEnabled(true); },
         [](const INetConfig& c) { return Flag(c.NTLogonEnabled()); },
         "1",
         {Setting::NTLogonEnabled},
         true},
        {"NTDomain",
         [](INetConfig& c) { c.NTDomain(" CORP "); },
         [](const INetConfig& c) { return c.NTDomain(); },
         "CORP",
         {Setting::NTDomain},
         true},
        {"NTDomainUserName",
         [](INetConfig& c) { c.NTDomainUserName(" joiner "); },
         [](const INetConfig& c) { return c.NTDomainUserName(); },
         " joiner ",
         {},
         false},
        {"NTDomainPassword",
         [](INetConfig& c) { c.NTDomainPassword(" s3cret "); },
         [](const INetConfig& c) { return c.NTDomainPassword(); },
         " s3cret ",
         {},
         false},
        {"DomainName",
         [](INetConfig& c) { c.DomainName(" corp.test "); },
         [](const INetConfig& c) { return c.DomainName(); },
         "corp.test",
         {Setting::DomainName},
         false},
        {"Host",
         [](INetConfig& c) { c.Host(" ws-7 "); },
         [](const INetConfig& c) { return c.Host(); },
         "ws-7",
         {Setting::Host},
         false},
        {"LMHostFile",
         [](INetConfig& c) { c.LMHostFile(" lmhosts "); },
         [](const INetConfig& c) { return c.LMHostFile(); },
         "lmhosts",
         {Setting::LMHostFile},
         false},
        {"DNSServers",
         [](INetConfig& c) { c.DNSServers(" 10.1.1.1,10.1.1.2 "); },
         [](const INetConfig& c) { return c.DNSServers(); },
         "10.1.1.1,10.1.1.2",
         {Setting::DNSServers},
         false},
        {"SearchList",
         [](INetConfig& c) { c.SearchList(" a.test,b.test "); },
         [](const INetConfig& c) { return c.SearchList(); },
         "a.test,b.test",
         {Setting::SearchList},
         false},
        {"IPAddress",
         [](INetConfig& c) { c.IPAddress(std::string(" 10.0.0.5\0", 10)); },
         [](const INetConfig& c) { return c.IPAddress(); },
         std::string("10.0.0.5\0", 9),
         {Setting::IPAddress},
         false},
        {"IPMask",
         [](INetConfig& c) { c.IPMask(" 255.0.0.0 "); },
         [](const INetConfig& c) { return c.IPMask(); },
         "255.0.0.0",
         {Setting::IPMask},
         false},
        {"DefaultGateway",
         [](INetConfig& c) { c.DefaultGateway(" 10.0.0.1 "); },
         [](const INetConfig& c) { return c.DefaultGateway(); },
         "10.0.0.1",
         {Setting::DefaultGateway},
         false},
        {"DNSEnabled",
         [](INetConfig& c) { c.DNSEnabled(true); },
         [](const INetConfig& c) { return Flag(c.DNSEnabled()); },
         "1",
         {Setting::DNSEnabled},
         false},
        {"DHCPEnabled",
         [](INetConfig& c) { c.DHCPEnabled(true); },
         [](const INetConfig& c) { return Flag(c.DHCPEnabled()); },
         "1",
         {Setting::DHCPEnabled},
         true},
        {"WINSEnabled",
         [](INetConfig& c) { c.WINSEnabled(false); },
         [](const INetConfig& c) { return Flag(c.WINSEnabled()); },
         "0",
         {Setting::WINSEnabled, Setting::WINSServer1, Setting::WINSServer2, Setting::ScopeID},
         true},
        {"WINSServer1",
         [](INetConfig& c) { c.WINSServer1(" 10.2.2.2 "); },
         [](const INetConfig& c) { return c.WINSServer1(); },
         "10.2.2.2",
         {Setting::WINSServer1},
         false},
        {"WINSServer2",
         [](INetConfig& c) { c.WINSServer2(" 10.2.2.3 "); },
         [](const INetConfig& c) { return c.WINSServer2(); },
         "10.2.2.3",
         {Setting::WINSServer2},
         false},
        {"ScopeID",
         [](INetConfig& c) { c.ScopeID(" scope "); },
         [](const INetConfig& c) { return c.ScopeID(); },
         "scope",
         {Setting::ScopeID},
         false},
        {"DefaultPrinterNotInstalled",
         [](INetConfig& c) { c.DefaultPrinter("No Such Printer"); },
         [](const INetConfig& c) { return c.DefaultPrinter(); },
         "No Such Printer",
         {},
         false},
        {"EnableDefaultPrinter",
         [](INetConfig& c) { c.EnableDefaultPrinter(false); },
         [](const INetConfig& c) { return Flag(c.EnableDefaultPrinter()); },
         "0",
         {},
         false},
        {"EnableAdvPrinterSettings",
         [](INetConfig& c) { c.EnableAdvPrinterSettings(true); },
         [](const INetConfig& c) { return Flag(c.EnableAdvPrinterSettings()); },
         "1",
         {},
         false},
        {"PrinterPort",
         [](INetConfig& c) { c.PrinterPort(" LPT2: "); },
         [](const INetConfig& c) { return c.PrinterPort(); },
         " LPT2: ",
         {},
         false},
        {"PrinterCaptureDev",
         [](INetConfig& c) { c.PrinterCaptureDev("LPT2"); },
         [](const INetConfig& c) { return c.PrinterCaptureDev(); },
         "LPT2",
         {},
         false},
        {"PrinterCapturePath",
         [](INetConfig& c) { c.PrinterCapturePath(" \\\\srv\\q "); },
         [](const INetConfig& c) { return c.PrinterCapturePath(); },
         " \\\\srv\\q ",
         {},
         false},
        {"PrinterCaptureReconnect",
         [](INetConfig& c) { c.PrinterCaptureReconnect(true); },
         [](const INetConfig& c) { return Flag(c.PrinterCaptureReconnect()); },
         "1",
         {},
         false},
        {"DisablePWDCache",
         [](INetConfig& c) { c.DisablePWDCache(true); },
         [](const INetConfig& c) { return Flag(c.DisablePWDCache()); },
         "0",
         {},
         false},
        {"QuickLogon",
         [](INetConfig& c) { c.QuickLogon(true); },
         [](const INetConfig& c) { return Flag(c.QuickLogon()); },
         "0",
         {},
         false},
    };
    return cases;
}

class SetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterTest, StoresMarksAndAsksForRestartAsItsRuleSays) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    ASSERT_TRUE(NetConfigModelTestAccess::Marks(config).empty());

    GetParam().set(config);

    EXPECT_EQ(GetParam().get(config), GetParam().stored);
    EXPECT_EQ(NetConfigModelTestAccess::Marks(config), GetParam().marks);
    EXPECT_EQ(config.ResetRequired(), GetParam().resetRequired);
}

INSTANTIATE_TEST_SUITE_P(EverySetter, SetterTest, ::testing::ValuesIn(SetterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetConfig2KPropertiesTest, SettingTheHeldValueMarksItAllTheSame) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    const std::string name = config.ComputerName();
    ASSERT_FALSE(name.empty());

    config.ComputerName(name);

    EXPECT_EQ(NetConfigModelTestAccess::Marks(config), std::vector<Setting>{Setting::ComputerName});
    EXPECT_TRUE(config.ResetRequired());
}

TEST(NetConfig2KPropertiesTest, AnInstalledDefaultPrinterIsMarkedAndBecomesTheProgramsPrinter) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    const auto printers = config.PrinterList();
    ASSERT_TRUE(printers.has_value());
    ASSERT_GE(printers->size(), 2u);
    const std::string other =
        (*printers)[0] == config.DefaultPrinter() ? (*printers)[1] : (*printers)[0];

    config.DefaultPrinter(other);

    EXPECT_EQ(NetConfigModelTestAccess::Marks(config),
              std::vector<Setting>{Setting::DefaultPrinter});
    EXPECT_FALSE(config.ResetRequired());
    // The program's own printer follows the choice; a new reading reports it.
    netconfig::clsNetConfig2K again;
    again.GetDefaultPrinter();
    EXPECT_EQ(again.DefaultPrinter(), other);
}

TEST(NetConfig2KPropertiesTest, ResetFlagsClearsMarksAndRestartButKeepsValuesAndSwitches) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.ComputerName("RENAMED");
    config.WINSEnabled(true);
    config.EnableDefaultPrinter(false);
    config.EnableAdvPrinterSettings(true);

    config.ResetFlags();

    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());
    EXPECT_FALSE(config.ResetRequired());
    EXPECT_EQ(config.ComputerName(), "RENAMED");
    EXPECT_FALSE(config.EnableDefaultPrinter());
    EXPECT_TRUE(config.EnableAdvPrinterSettings());
}

TEST(NetConfig2KPropertiesTest, LoadConfigurationLeavesNoMarkWhateverWasSetBefore) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;
    config.ComputerName("EARLY");
    config.DHCPEnabled(true);
    ASSERT_TRUE(config.ResetRequired());

    config.LoadConfiguration();

    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());
    EXPECT_FALSE(config.ResetRequired());
}

TEST(NetConfig2KPropertiesTest, ANewObjectStartsEmptyWithTheDefaultPrinterEnabled) {
    testing_support::TestMachine m("xp");
    netconfig::clsNetConfig2K config;

    EXPECT_EQ(config.CurrentAdapter(), 0);
    EXPECT_FALSE(config.AdapterList().has_value());
    EXPECT_FALSE(config.PrinterList().has_value());
    EXPECT_TRUE(config.EnableDefaultPrinter());
    EXPECT_FALSE(config.ResetRequired());
    EXPECT_EQ(config.ComputerName(), "");
    EXPECT_EQ(LogTexts(m, "Debug").back(), "clsNetConfig2K - Initialize");
}

// ---- the adapter choice --------------------------------------------------------------

class CurrentAdapterTest : public ::testing::Test {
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
        PreferAdapter(kNameA);
        config_.LoadConfiguration();
        a_ = AdapterIndex(config_, kNameA);
        b_ = AdapterIndex(config_, kNameB);
        ASSERT_GE(a_, 0);
        ASSERT_GE(b_, 0);
        ASSERT_EQ(config_.CurrentAdapter(), a_);
    }

    testing_support::TestMachine m_{"xp"};
    netconfig::clsNetConfig2K config_;
    int a_ = -1;
    int b_ = -1;
};

TEST_F(CurrentAdapterTest, ChoosingAnotherAdapterReadsItsSettingsWithoutMarkingThem) {
    config_.IPAddress("192.168.99.99");  // typed for adapter A, replaced by B's values

    config_.CurrentAdapter(static_cast<std::int16_t>(b_));

    EXPECT_EQ(config_.CurrentAdapter(), b_);
    EXPECT_EQ(config_.IPAddress(), std::string("172.16.0.9\0", 11));
    EXPECT_TRUE(config_.DHCPEnabled());
    EXPECT_EQ(NetConfigModelTestAccess::Marks(config_), std::vector<Setting>{Setting::IPAddress});
}

TEST_F(CurrentAdapterTest, NoRefreshChoosesWithoutReading) {
    config_.CurrentAdapterNoRefresh(static_cast<std::int16_t>(b_));

    EXPECT_EQ(config_.CurrentAdapter(), b_);
    EXPECT_EQ(config_.IPAddress(), std::string("10.0.0.5\0", 9));
    EXPECT_FALSE(config_.DHCPEnabled());
}

TEST_F(CurrentAdapterTest, AnIndexOutsideTheListIsIgnored) {
    const auto count = static_cast<std::int16_t>(config_.AdapterList()->size());
    for (std::int16_t index :
         {count, static_cast<std::int16_t>(count + 3), static_cast<std::int16_t>(-1)}) {
        config_.CurrentAdapter(index);
        config_.CurrentAdapterNoRefresh(index);
        EXPECT_EQ(config_.CurrentAdapter(), a_) << index;
    }
}

TEST(NetConfig2KNoAdapterTest, WithoutAdaptersTheChoiceStaysMinusOneAndNothingIsRead) {
    testing_support::TestMachine m("xp");
    ImportReg(
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\"
        "NetworkCards]\n");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();

    EXPECT_EQ(config.CurrentAdapter(), -1);
    EXPECT_FALSE(config.AdapterList().has_value());
    EXPECT_EQ(config.IPAddress(), "");
    EXPECT_FALSE(config.DHCPEnabled());
    config.CurrentAdapter(0);
    config.CurrentAdapterNoRefresh(0);
    EXPECT_EQ(config.CurrentAdapter(), -1);
    // The per-adapter reads only log; the line that names the adapter names none.
    const auto dns = LogTextsStartingWith(m, "clsNetConfig2K - getDNSServers for ");
    ASSERT_FALSE(dns.empty());
    EXPECT_EQ(dns.back(), "clsNetConfig2K - getDNSServers for ");
}

}  // namespace
