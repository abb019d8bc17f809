// The [Network] and [Printer] sections of a profile, read and written by the Windows
// 95/98/ME settings: the logon options kept, no domain account, address lists as they stand;
// errors returned with an ERROR line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netconfig/clsNetConfig9x.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/Ini.h"

namespace {

using netconfig::NetConfigModelTestAccess;
using netconfig::ProfileResult;
using namespace netconfig_test;
using namespace netconfig9x_test;

class NetConfig9xProfileTest : public ::testing::Test, protected ProfileFolder {
protected:
    void SetUp() override {
        PreferAdapter(kCardName);
        config_.LoadConfiguration();
    }

    testing_support::TestMachine m_{"98"};
    netconfig::clsNetConfig9x config_;
};

TEST_F(NetConfig9xProfileTest, TheKeysOfThisFamilyAreWrittenInTheirOrder) {
    config_.DisablePWDCache(true);
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterCaptureDev("(None)");

    const ProfileResult result = config_.SaveConfigurationFile(File());

    ASSERT_TRUE(result.ok);
    EXPECT_EQ(winsys::ini::Keys(File(), "Network"),
              (std::vector<std::string>{"Adapter",      "IPAddress",
                                        "IPMask",       "DefaultGateway",
                                        "NameServer",   "HostName",
                                        "Domain",       "SearchList",
                                        "NameServer1",  "NameServer2",
                                        "ScopeID",      "EnableDNS",
                                        "ComputerName", "ComputerDescription",
                                        "Workgroup",    "NTLogon",
                                        "NTDomain",     "DHCP",
                                        "WINS",         "DisablePWDCache",
                                        "QuickLogon"}));
    EXPECT_EQ(winsys::ini::Keys(File(), "Printer"),
              (std::vector<std::string>{"DefaultPrinter", "AdvancedSettingsEnabled", "PrinterPort",
                                        "PrinterCaptureDevice", "PrinterCapturePath",
                                        "ReConnectAtLogon", "EnableDefaultPrinter"}));
    EXPECT_EQ(Value("Network", "Adapter"), kCardName);
    EXPECT_EQ(Value("Network", "IPAddress"), "192.168.1.20");
    EXPECT_EQ(Value("Network", "NameServer"), "192.168.1.1,192.168.1.2");
    EXPECT_EQ(Value("Network", "SearchList"), "home.example.net,example.net");
    EXPECT_EQ(Value("Network", "DisablePWDCache"), "1");
    EXPECT_EQ(Value("Network", "QuickLogon"), "1");
    EXPECT_EQ(Value("Network", "WINS"), "1");
    EXPECT_EQ(Value("Network", "DHCP"), "0");
    EXPECT_EQ(Value("Printer", "DefaultPrinter"), "Front Desk Printer");
    EXPECT_EQ(Value("Printer", "PrinterCaptureDevice"), "(None)");
    EXPECT_EQ(LogTexts(m_, "Debug").back(), "clsNetConfig9x - SaveConfigurationFile");
}

TEST_F(NetConfig9xProfileTest, EmptyAddressListsAreWrittenAsNoAddress) {
    config_.IPAddress("");
    config_.IPMask("");
    config_.DefaultGateway("");

    ASSERT_TRUE(config_.SaveConfigurationFile(File()).ok);

    EXPECT_EQ(Value("Network", "IPAddress"), "0.0.0.0");
    EXPECT_EQ(Value("Network", "IPMask"), "0.0.0.0");
    EXPECT_EQ(Value("Network", "DefaultGateway"), "");
}

TEST_F(NetConfig9xProfileTest, AProfileSavedAndLoadedBackIsUnchanged) {
    config_.IPAddress("10.0.0.5,10.0.0.6");
    config_.QuickLogon(false);
    config_.DisablePWDCache(true);
    config_.NTLogonEnabled(true);
    config_.EnableDefaultPrinter(false);
    config_.ComputerDescription("Desk, \"north\" side");
    ASSERT_TRUE(config_.SaveConfigurationFile(File()).ok);

    PreferAdapter(kDialUpName);
    netconfig::clsNetConfig9x loaded;
    loaded.LoadConfiguration();
    ASSERT_NE(Snapshot9x(loaded), Snapshot9x(config_));
    const std::string runningLmHosts = loaded.LMHostFile();
    const ProfileResult result = loaded.LoadConfigurationFile(File());

    EXPECT_TRUE(result.ok);
    // LMHostFile is read from a profile but never written to one: the file does not hold
    // it, so the value stays.
    EXPECT_EQ(loaded.LMHostFile(), runningLmHosts);
    loaded.LMHostFile(config_.LMHostFile());
    // The running system names no capture device; the file says so as "(None)".
    ASSERT_EQ(config_.PrinterCaptureDev(), "");
    EXPECT_EQ(loaded.PrinterCaptureDev(), "(None)");
    loaded.PrinterCaptureDev(config_.PrinterCaptureDev());
    loaded.ResetFlags();
    EXPECT_EQ(Snapshot9x(loaded), Snapshot9x(config_));
}

TEST_F(NetConfig9xProfileTest, LoadingTakesTheLogonOptionsButNoDomainAccount) {
    const std::string runningName = config_.ComputerName();
    ASSERT_FALSE(runningName.empty());
    Write(
        "[Network]\nDisablePWDCache=1\nQuickLogon=true\nNTDomainUserName=Zm9v\n"
        "NTDomainPassword=YmFy\nLMHostFile=C:\\LMHOSTS\nNTDomain={IGNORE}\n");

    ASSERT_TRUE(config_.LoadConfigurationFile(File()).ok);

    EXPECT_TRUE(config_.DisablePWDCache());
    EXPECT_FALSE(config_.QuickLogon());  // only "1" is True
    EXPECT_EQ(config_.NTDomainUserName(), "");
    EXPECT_EQ(config_.NTDomainPassword(), "");
    EXPECT_EQ(config_.LMHostFile(), "C:\\LMHOSTS");
    EXPECT_EQ(config_.NTDomain(), "CORP");
    // A key the profile does not hold leaves its member as it is.
    EXPECT_EQ(config_.ComputerName(), runningName);
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
}

// Another adapter brings its own running values: "{IGNORE}" keeps the Dial-Up Adapter's
// address, not the card's read before, and its WINS scope is its own (it has none), not
// the card's; only its settings are read.
TEST_F(NetConfig9xProfileTest, AnotherChosenAdapterIsReadFromTheRunningSystem) {
    Write("[Network]\nAdapter=index:0\nIPAddress={IGNORE}\nIPMask=255.0.0.0\n");
    ASSERT_EQ(config_.DefaultGateway(), "192.168.1.1");  // the card's

    ASSERT_TRUE(config_.LoadConfigurationFile(File()).ok);

    EXPECT_EQ(config_.CurrentAdapter(), 0);
    EXPECT_EQ(config_.IPAddress(), "0.0.0.0");  // the Dial-Up Adapter's
    EXPECT_EQ(config_.IPMask(), "255.0.0.0");
    EXPECT_EQ(config_.DefaultGateway(), "");                  // it has none
    EXPECT_EQ(config_.ScopeID(), "");                         // the card's was HOMESCOPE
    EXPECT_EQ(config_.LMHostFile(), "C:\\WINDOWS\\LMHOSTS");  // not in the file: kept
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
    EXPECT_FALSE(config_.ResetRequired());
    // The lines of the reads' own steps are left out.
    std::vector<std::string> reads;
    for (const std::string& line : LinesAfter(m_, "LoadConfigurationFile"))
        if (line.find(':') == std::string::npos)
            reads.push_back(line);
    EXPECT_EQ(reads, (std::vector<std::string>{"GetIPAddress", "GetIPMask", "GetDefaultGateway",
                                               "GetDHCPEnabled", "GetWINSEnabled", "GetWINSServer1",
                                               "GetWINSServer2", "GetScopeID", "Exit GetScopeID"}));
}

TEST_F(NetConfig9xProfileTest, AValueThatCannotBeEvaluatedEndsTheLoadWithAnError) {
    Write("[Network]\nIPAddress=10.1.1.1\nIPMask=iswindowsnt(\"255.0.0.0\")\nHostName=late\n");

    const ProfileResult result = config_.LoadConfigurationFile(File());

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.number, 9);
    EXPECT_EQ(config_.IPAddress(), "10.1.1.1");
    EXPECT_EQ(config_.Host(), "homepc");
    const auto errors = LogTexts(m_, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], result.description + " (9) : clsNetConfig9x:LoadConfigurationFile");
}

}  // namespace
