// The [Network] and [Printer] sections of a profile, read and written by the Windows NT
// 4.0 settings: lists kept with their commas, the keys of other families left alone, the
// values evaluated for NT, and errors reported.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "netconfig/clsNetConfigNT.h"
#include "platform/clsRegKey.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/Ini.h"

namespace {

using netconfig::NetConfigModelTestAccess;
using netconfig::ProfileResult;
using namespace netconfig_test;
using namespace netconfig_nt_test;

// Fixture for the profile tests. ProfileFolder supplies the profile file and its helpers (File,
// Write, Value), and m_ gives each test a fresh "nt4" machine whose log the tests count and slice.
class NTProfileTest : public ::testing::Test, protected ProfileFolder {
protected:
    // Returns only the Debug log texts that start with "clsNetConfigNT - ", so lines from other
    // classes never shift the counts the tests take before and after a step.
    std::vector<std::string> OwnTraceLines() const {
        return LogTexts(m_, "Debug", "clsNetConfigNT - ");
    }

    testing_support::TestMachine m_{"nt4"};
};

// Card B is preferred while saving and card A while loading. The profile's Adapter key is
// therefore the only thing that can bring the second object back to card B's values.
TEST_F(NTProfileTest, AProfileSavedAndLoadedBackIsUnchangedAndNeitherStepLogs) {
    PreferAdapter(kCardB);
    netconfig::clsNetConfigNT saved;
    saved.LoadConfiguration();
    saved.IPAddress("10.0.0.5,10.0.0.6");
    saved.DefaultGateway("10.0.0.1,10.0.0.2");
    saved.EnableAdvPrinterSettings(true);
    saved.PrinterPort("LPT2:");
    saved.PrinterCaptureDev("LPT2");
    saved.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
    saved.PrinterCaptureReconnect(true);
    saved.EnableDefaultPrinter(false);
    saved.ComputerDescription("Desk, \"north\" side");
    // Taken before the save and compared at the end: the construction and reading of the second
    // object must add lines after this point.
    const auto linesBefore = OwnTraceLines().size();
    ASSERT_TRUE(saved.SaveConfigurationFile(File()).ok);

    PreferAdapter(kCardA);
    netconfig::clsNetConfigNT loaded;
    loaded.LoadConfiguration();
    // Guards the round trip: if both objects already matched before the load, the equality checked
    // afterwards would prove nothing.
    ASSERT_NE(Snapshot(loaded), Snapshot(saved));
    // Counted after the second object is built and loaded, so the slice checked below holds only
    // what LoadConfigurationFile logs.
    const auto linesBetween = OwnTraceLines().size();
    const ProfileResult result = loaded.LoadConfigurationFile(File());

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(Snapshot(loaded), Snapshot(saved));
    EXPECT_EQ(loaded.IPAddress(), "10.0.0.5,10.0.0.6");
    // A loaded profile marks no setting as changed and asks for no restart, although it replaced
    // the running values.
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(loaded).empty());
    EXPECT_FALSE(loaded.ResetRequired());
    EXPECT_EQ(Value("Network", "IPAddress"), "10.0.0.5,10.0.0.6");
    // The saved file names card B, the adapter preferred when it was saved, and keeps the address
    // list with its comma.
    EXPECT_EQ(Value("Network", "Adapter"), kCardB);
    // Construction, reading and destruction log; the two profile steps only read the
    // running values of the adapter the profile chose.
    const auto lines = OwnTraceLines();
    EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(linesBetween),
                                       lines.end()),
              (std::vector<std::string>{
                  "clsNetConfigNT - getIPAddress", "clsNetConfigNT - getIPMask",
                  "clsNetConfigNT - getDefaultGateway", "clsNetConfigNT - getDHCPEnabled",
                  "clsNetConfigNT - getWINSServer1", "clsNetConfigNT - getWINSServer2",
                  "clsNetConfigNT - getWINSEnabled"}));
    // Lines were added between the save and the load, so the slice above really starts after the
    // second object's own logging.
    EXPECT_GT(linesBetween, linesBefore);
}

// The three keys written first belong to other families. A save must keep them, a load must ignore
// them, and the user value PassOne gives must never reach the log.
TEST_F(NTProfileTest, TheKeysOfOtherFamiliesAreNeitherWrittenNorReadButLeftAlone) {
    const std::string user = platform::clsRegKey().PassOne("netadmin");
    Write("[Network]\nNTDomainUserName=" + user + "\nQuickLogon=1\nDisablePWDCache=1\n");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();
    config.LMHostFile("lmhosts");

    ASSERT_TRUE(config.SaveConfigurationFile(File()).ok);

    // The keys already in the file keep their place and order. The NT keys follow in a fixed
    // order, and the LMHostFile value set above has no key of its own.
    EXPECT_EQ(winsys::ini::Keys(File(), "Network"), (std::vector<std::string>{"NTDomainUserName",
                                                                              "QuickLogon",
                                                                              "DisablePWDCache",
                                                                              "Adapter",
                                                                              "IPAddress",
                                                                              "IPMask",
                                                                              "DefaultGateway",
                                                                              "NameServer",
                                                                              "HostName",
                                                                              "Domain",
                                                                              "SearchList",
                                                                              "NameServer1",
                                                                              "NameServer2",
                                                                              "ScopeID",
                                                                              "EnableDNS",
                                                                              "ComputerName",
                                                                              "ComputerDescription",
                                                                              "Workgroup",
                                                                              "NTLogon",
                                                                              "NTDomain",
                                                                              "DHCP",
                                                                              "WINS"}));
    EXPECT_EQ(Value("Network", "NTDomainUserName"), user);
    EXPECT_EQ(Value("Network", "QuickLogon"), "1");
    // The DNS server list from the test machine is written joined by commas.
    EXPECT_EQ(Value("Network", "NameServer"), "192.168.20.2,192.168.20.3");
    EXPECT_EQ(Value("Network", "Workgroup"), "WORKGROUP");
    EXPECT_EQ(Value("Network", "NTDomain"), "CORP");

    // Loading the same file leaves the other families' values empty or false, as this class never
    // reads them.
    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);
    EXPECT_EQ(config.NTDomainUserName(), "");
    EXPECT_FALSE(config.QuickLogon());
    EXPECT_FALSE(config.DisablePWDCache());
    // The whole program log is searched, not only this class's lines, for both the stored user
    // value and the plain name.
    const std::string log = testing_support::ReadFile(m_.ProgramDir() / "DEBUG.LOG");
    EXPECT_EQ(log.find(user), std::string::npos);
    EXPECT_EQ(log.find("netadmin"), std::string::npos);
}

// One case for NTValueTest. `name` becomes the test name, `line` is added after a fixed
// two-address IPAddress line, and the last two fields are the values expected after the load.
struct ValueCase {
    const char* name;
    const char* line;  // in [Network]
    const char* computerName;
    const char* ipAddress;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

class NTValueTest : public NTProfileTest, public ::testing::WithParamInterface<ValueCase> {};

// The running values are read before the profile is written, so a value the profile leaves alone
// keeps what the machine reported.
TEST_P(NTValueTest, EachValueIsEvaluatedForNTKeptOrEmptied) {
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();
    Write(std::string("[Network]\nIPAddress=10.1.1.1,10.1.1.2\n") + GetParam().line + "\n");

    // Each case also checks that the comma list in IPAddress comes back whole, whatever the
    // ComputerName line does.
    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    EXPECT_EQ(config.ComputerName(), GetParam().computerName);
    EXPECT_EQ(config.IPAddress(), GetParam().ipAddress);
}

// The running computer name is NTWKS4. A missing key and {IGNORE} keep it, while an empty value
// empties it. iswindowsnt and ISNTPLATFORM, in either letter case, take their first argument, and
// iswindowsxp takes its second, since the machine is NT.
INSTANTIATE_TEST_SUITE_P(
    Values, NTValueTest,
    ::testing::Values(
        ValueCase{"PlainName", "ComputerName=LOADED", "LOADED", "10.1.1.1,10.1.1.2"},
        ValueCase{"MissingNameKeepsTheRunningName", "", "NTWKS4", "10.1.1.1,10.1.1.2"},
        ValueCase{"EmptyNameEmpties", "ComputerName=", "", "10.1.1.1,10.1.1.2"},
        ValueCase{"IgnoreKeepsTheRunningName", "ComputerName={IGNORE}", "NTWKS4",
                  "10.1.1.1,10.1.1.2"},
        ValueCase{"NTTestTakesTheFirst", "ComputerName=iswindowsnt(\"NTNAME\",\"OTHER\")", "NTNAME",
                  "10.1.1.1,10.1.1.2"},
        ValueCase{"NTPlatformTestTakesTheFirst", "ComputerName=ISNTPLATFORM(\"NTNAME\",\"OTHER\")",
                  "NTNAME", "10.1.1.1,10.1.1.2"},
        ValueCase{"XPTestTakesTheSecond", "ComputerName=iswindowsxp(\"XPNAME\",\"NTNAME\")",
                  "NTNAME", "10.1.1.1,10.1.1.2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Deleting the network cards key leaves no adapter. The save then writes the placeholder text and
// the zero address, and on load the Adapter key cannot select anything, so the choice stays -1
// while IPAddress is still taken from the profile.
TEST_F(NTProfileTest, WithoutAdaptersTheAdapterKeySaysSoAndIsIgnored) {
    ImportReg("[-" + std::string(kNetworkCards) + "]\n");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();

    ASSERT_TRUE(config.SaveConfigurationFile(File()).ok);
    EXPECT_EQ(Value("Network", "Adapter"), "No Adapters Installed");
    EXPECT_EQ(Value("Network", "IPAddress"), "0.0.0.0");
    Write("[Network]\nAdapter=index:0\nIPAddress=10.0.0.9\n");
    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    EXPECT_EQ(config.CurrentAdapter(), -1);
    EXPECT_EQ(config.IPAddress(), "10.0.0.9");
}

// ---- errors ----------------------------------------------------------------------------

}  // namespace
