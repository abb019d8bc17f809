// Applying the Windows NT 4.0 settings: exactly what reaches the registry, WIN.INI and the
// journal, in which order; the multi-string images; the settings an apply never writes;
// every step that does not take effect reported as a failure while the others still run.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "netconfig/clsNetConfigNT.h"
#include "platform/MessageBox.h"
#include "platform/RaisedError.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/Ini.h"
#include "winsys/Machine.h"
#include "winsys/RegFile.h"

namespace {

using netconfig::ApplyResult;
using netconfig::INetConfig;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;
using namespace netconfig_nt_test;

// Card A current, the running system read, the marks cleared.
class NTApplyTest : public ::testing::Test {
protected:
    // Loads the scripted "nt4" machine's running configuration, then records how many journal
    // entries and log lines already exist, so that NewEvents and NewLines report only what the
    // test itself caused. The assert pins card A (index 0) as current, which every kServiceA
    // expectation below relies on.
    void SetUp() override {
        config_.LoadConfiguration();
        ASSERT_EQ(config_.CurrentAdapter(), 0);
        // The baselines are taken after LoadConfiguration, so anything the load itself journals or
        // logs never shows up in a test's expectations.
        journalBefore_ = winsys::ReadJournal(m_.Get()).size();
        logBefore_ = m_.LogLines().size();
    }

    // The event names journalled after the SetUp baseline, in the order they were journalled.
    std::vector<std::string> NewEvents() { return JournalEvents(m_, journalBefore_); }

    // The Debug and ERROR texts written since SetUp.
    std::vector<std::string> NewLines() {
        // Keeps only the text after the first "] - " in each new line. For example, a line ending
        // in "] - Debug - clsNetConfigNT - ApplyConfiguration" becomes "Debug - clsNetConfigNT -
        // ApplyConfiguration"; the +4 skips the four marker characters. A line without the marker
        // is kept whole.
        std::vector<std::string> texts;
        const auto lines = m_.LogLines();
        for (std::size_t i = logBefore_; i < lines.size(); ++i) {
            const auto at = lines[i].find("] - ");
            texts.push_back(at == std::string::npos ? lines[i] : lines[i].substr(at + 4));
        }
        return texts;
    }

    // Members are built in declaration order, so the machine and the scripted message box exist
    // before config_ is constructed. Destruction runs in reverse, so config_ goes first.
    testing_support::TestMachine m_{"nt4"};
    // Records each message box instead of showing it; tests read ShownBoxes to see prompt, title
    // and buttons.
    testing_support::ScriptedMessageBox boxes_;
    netconfig::clsNetConfigNT config_;
    std::size_t journalBefore_ = 0;
    std::size_t logBefore_ = 0;
};

TEST_F(NTApplyTest, EveryMarkedSettingIsWrittenToItsPlace) {
    config_.ComputerName("NEWPC");
    config_.ComputerDescription("Reception desk");
    config_.DomainName("corp.example.com");
    config_.Host("newpc");
    config_.IPAddress("10.0.0.5,10.0.0.6");
    config_.IPMask("255.255.255.0,255.255.0.0");
    config_.LMHostFile("lmhosts");
    config_.DNSServers("10.0.0.2,10.0.0.3");
    config_.WINSEnabled(true);
    config_.WINSServer1("10.0.0.7");
    config_.WINSServer2("10.0.0.8");
    config_.ScopeID("corpscope");
    config_.SearchList("corp.example.com,example.com");
    config_.DNSEnabled(false);
    config_.DHCPEnabled(true);
    config_.DefaultPrinter("Office Laser");
    config_.DefaultGateway("10.0.0.1,10.0.0.254");
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT2:");
    config_.PrinterCaptureDev("LPT2");
    config_.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
    config_.PrinterCaptureReconnect(true);
    // The edits must have left marks, so the later ResetRequired()==false proves that the apply
    // cleared them.
    ASSERT_TRUE(config_.ResetRequired());

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_TRUE(result.Succeeded());
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
    // Two trace lines only: the apply and the description.
    EXPECT_EQ(NewLines(), (std::vector<std::string>{
                              "Debug - clsNetConfigNT - ApplyConfiguration",
                              "Debug - clsNetConfigNT - SetComputerDescription = Reception desk"}));

    // The per-adapter Tcpip and NetBT keys of card A, the current adapter; the global parameter
    // keys are used directly.
    const std::string a = TcpipOf(kServiceA);
    const std::string nb = NetBTOf(kServiceA);
    struct Expected {
        std::string key;
        const char* value;
        std::string bytes;
        std::uint32_t type;
    } const expected[] = {
        {kComputerName, "ComputerName", S("NEWPC\0", 6), winsys::REG_SZ},
        {kServerParameters, "srvcomment", S("Reception desk\0", 15), winsys::REG_SZ},
        {kTcpipParameters, "Domain", S("corp.example.com\0", 17), winsys::REG_SZ},
        {kTcpipParameters, "Hostname", S("newpc\0", 6), winsys::REG_SZ},
        {kTcpipParameters, "NameServer", S("10.0.0.2 10.0.0.3\0", 18), winsys::REG_SZ},
        {kTcpipParameters, "SearchList", S("corp.example.com example.com\0", 29), winsys::REG_SZ},
        {a, "IPAddress",
         S("10.0.0.5\0"
           "10.0.0.6\0\0",
           19),
         winsys::REG_MULTI_SZ},
        {a, "SubnetMask",
         S("255.255.255.0\0"
           "255.255.0.0\0\0",
           27),
         winsys::REG_MULTI_SZ},
        {a, "DefaultGateway",
         S("10.0.0.1\0"
           "10.0.0.254\0\0",
           21),
         winsys::REG_MULTI_SZ},
        {a, "EnableDHCP", S("\1\0\0\0", 4), winsys::REG_DWORD},
        {nb, "NameServer", S("10.0.0.7\0", 9), winsys::REG_SZ},
        {nb, "NameServerBackup", S("10.0.0.8\0", 9), winsys::REG_SZ},
        {kNetBTParameters, "ScopeID", S("corpscope\0", 10), winsys::REG_SZ},
        {kNetBTParameters, "EnableDNS", S("\0\0\0\0", 4), winsys::REG_DWORD},
        {std::string(kPrinters) + "\\Office Laser", "Port", S("LPT2:\0", 6), winsys::REG_SZ},
    };
    // Bytes and type are checked separately. The streamed key and name tell which row failed.
    for (const auto& e : expected) {
        EXPECT_EQ(RawValue(e.key, e.value), e.bytes) << e.key << " " << e.value;
        EXPECT_EQ(RawType(e.key, e.value), e.type) << e.key << " " << e.value;
    }
    // Card B is untouched.
    EXPECT_EQ(RawValue(TcpipOf(kServiceB), "IPAddress"), S("0.0.0.0\0\0", 9));

    // The Windows calls, in the order of the steps; no WIN.INI flush after the capture.
    EXPECT_EQ(NewEvents(),
              (std::vector<std::string>{"NetServerSetInfo", "Broadcast", "SetPrinter",
                                        "WNetCancelConnection2", "WNetAddConnection2"}));
    // The single broadcast names the "windows" section, the section whose Device entry the default
    // printer change rewrote.
    const auto broadcast = JournalOf(m_, "Broadcast");
    ASSERT_EQ(broadcast.size(), 1u);
    EXPECT_EQ(broadcast[0].Get("message"), "WM_WININICHANGE");
    EXPECT_EQ(broadcast[0].Get("section"), "windows");
    // The capture joins the device to the remote path given, without the port's colon.
    const auto capture = JournalOf(m_, "WNetAddConnection2");
    ASSERT_EQ(capture.size(), 1u);
    EXPECT_EQ(capture[0].Get("device"), "LPT2");
    EXPECT_EQ(capture[0].Get("remote"), "\\\\OFFICE-SRV\\LaserJet");
    // The Device entry is "printer,winspool,port": the newly named default printer paired with the
    // port set in the same apply.
    EXPECT_EQ(WinIni("windows", "Device"), "Office Laser,winspool,LPT2:");

    // The apply clears every mark, so a later apply starts from an empty list.
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
    EXPECT_FALSE(config_.ResetRequired());
}

// With no edits, the whole HKLM export is compared before and after. Only the ApplyConfiguration
// trace line appears and nothing is journalled.
TEST_F(NTApplyTest, NothingMarkedLeavesTheRegistryAndTheJournalAlone) {
    const std::string before = RegistryExport("HKEY_LOCAL_MACHINE");

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(RegistryExport("HKEY_LOCAL_MACHINE"), before);
    EXPECT_TRUE(NewEvents().empty());
    EXPECT_EQ(NewLines(), std::vector<std::string>{"Debug - clsNetConfigNT - ApplyConfiguration"});
}

// The first apply clears the Host mark. Hostname is then changed behind the model's back. The
// second apply leaves that outside value alone, yet journals SetPrinter again: the advanced
// printer step runs on each apply while it is enabled, marks or not.
TEST_F(NTApplyTest, ASecondApplyWithoutEditsOnlyRepeatsTheAdvancedPrinterSettings) {
    config_.Host("again");
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT1:");
    // "(None)" as the capture device means no capture is made, so only SetPrinter appears.
    config_.PrinterCaptureDev("(None)");
    ASSERT_TRUE(config_.ApplyConfiguration().Succeeded());
    ImportReg("[" + std::string(kTcpipParameters) + "]\n\"Hostname\"=\"changed-meanwhile\"\n");
    // Events from the first apply are counted here and sliced off below.
    const auto eventsBefore = NewEvents().size();

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(RawValue(kTcpipParameters, "Hostname"), S("changed-meanwhile\0", 18));
    const auto events = NewEvents();
    EXPECT_EQ(
        std::vector<std::string>(events.begin() + static_cast<long>(eventsBefore), events.end()),
        std::vector<std::string>{"SetPrinter"});
}

// Choosing adapter 1 sends every per-adapter value to card B's Tcpip and NetBT keys. Card A's two
// keys are exported as text before the apply and compared after it to prove they are byte for byte
// unchanged.
TEST_F(NTApplyTest, TheAdapterSettingsGoToTheKeysOfTheChosenAdapter) {
    config_.CurrentAdapter(1);
    ASSERT_EQ(config_.CurrentAdapter(), 1);
    const std::string cardA = winsys::ExportRegText(m_->Reg(), TcpipOf(kServiceA));
    const std::string winsA = winsys::ExportRegText(m_->Reg(), NetBTOf(kServiceA));
    config_.IPAddress("172.16.0.9");
    config_.IPMask("255.255.0.0");
    config_.DefaultGateway("172.16.0.1");
    config_.DHCPEnabled(false);
    config_.WINSEnabled(true);
    config_.WINSServer1("172.16.0.20");
    config_.WINSServer2("172.16.0.21");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    const std::string b = TcpipOf(kServiceB);
    const std::string nb = NetBTOf(kServiceB);
    // One address gives a multi-string of one entry plus the list terminator: 10 characters + 2
    // NULs = 12 bytes.
    EXPECT_EQ(RawValue(b, "IPAddress"), S("172.16.0.9\0\0", 12));
    EXPECT_EQ(RawValue(b, "SubnetMask"), S("255.255.0.0\0\0", 13));
    EXPECT_EQ(RawValue(b, "DefaultGateway"), S("172.16.0.1\0\0", 12));
    EXPECT_EQ(RawValue(b, "EnableDHCP"), S("\0\0\0\0", 4));
    EXPECT_EQ(RawValue(nb, "NameServer"), S("172.16.0.20\0", 12));
    EXPECT_EQ(RawValue(nb, "NameServerBackup"), S("172.16.0.21\0", 12));
    EXPECT_EQ(winsys::ExportRegText(m_->Reg(), TcpipOf(kServiceA)), cardA);
    EXPECT_EQ(winsys::ExportRegText(m_->Reg(), NetBTOf(kServiceA)), winsA);
}

// ---- multi-string and text images ------------------------------------------------------

class NTImageTest : public NTApplyTest, public ::testing::WithParamInterface<ImageCase> {};

// Each case runs one edit, applies, and compares exactly one stored value with the bytes it lists.
TEST_P(NTImageTest, TheValueHoldsExactlyTheseBytes) {
    GetParam().set(config_);

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(RawValue(GetParam().key, GetParam().value), GetParam().bytes);
}

// Card A's keys at namespace scope, so the case list below can name them.
const std::string kTcpipA = TcpipOf(kServiceA);
const std::string kNetBTA = NetBTOf(kServiceA);

INSTANTIATE_TEST_SUITE_P(
    Images, NTImageTest,
    ::testing::Values(ImageCase{"AddressEmpty", [](auto& c) { c.IPAddress(""); }, kTcpipA,
                                "IPAddress", S("0.0.0.0\0\0", 9)},
                      ImageCase{"AddressOne", [](auto& c) { c.IPAddress("10.0.0.5"); }, kTcpipA,
                                "IPAddress", S("10.0.0.5\0\0", 10)},
                      ImageCase{"AddressEmptyEntryInside",
                                [](auto& c) { c.IPAddress("10.0.0.5,,10.0.0.6"); }, kTcpipA,
                                "IPAddress",
                                S("10.0.0.5\0"
                                  "10.0.0.6\0\0",
                                  19)},
                      ImageCase{"AddressTrailingComma", [](auto& c) { c.IPAddress("10.0.0.5,"); },
                                kTcpipA, "IPAddress", S("10.0.0.5\0\0", 10)},
                      ImageCase{"MaskEmpty", [](auto& c) { c.IPMask(""); }, kTcpipA, "SubnetMask",
                                S("0.0.0.0\0\0", 9)},
                      ImageCase{"GatewayEmpty", [](auto& c) { c.DefaultGateway(""); }, kTcpipA,
                                "DefaultGateway", S("\0\0", 2)},
                      ImageCase{"GatewayTwo",
                                [](auto& c) { c.DefaultGateway("192.168.1.1,192.168.1.2"); },
                                kTcpipA, "DefaultGateway",
                                S("192.168.1.1\0"
                                  "192.168.1.2\0\0",
                                  25)},
                      ImageCase{"DnsServersOne", [](auto& c) { c.DNSServers("10.0.0.2"); },
                                kTcpipParameters, "NameServer", S("10.0.0.2\0", 9)},
                      ImageCase{"DnsServersEmpty", [](auto& c) { c.DNSServers(""); },
                                kTcpipParameters, "NameServer", S("\0", 1)},
                      ImageCase{"DhcpOff", [](auto& c) { c.DHCPEnabled(false); }, kTcpipA,
                                "EnableDHCP", S("\0\0\0\0", 4)},
                      ImageCase{"DnsOn", [](auto& c) { c.DNSEnabled(true); }, kNetBTParameters,
                                "EnableDNS", S("\1\0\0\0", 4)},
                      ImageCase{"WinsOffEmptiesTheServer", [](auto& c) { c.WINSEnabled(false); },
                                kNetBTA, "NameServer", S("\0", 1)},
                      ImageCase{"WinsOffEmptiesTheBackup", [](auto& c) { c.WINSEnabled(false); },
                                kNetBTA, "NameServerBackup", S("\0", 1)},
                      ImageCase{"WinsOffEmptiesTheScope",
                                [](auto& c) {
                                    // The scope ID is set in the same edit before WINS is turned
                                    // off, and is still stored empty.
                                    c.ScopeID("corpscope");
                                    c.WINSEnabled(false);
                                },
                                kNetBTParameters, "ScopeID", S("\0", 1)},
                      ImageCase{"WinsOffKeepsAServerSetAlone",
                                [](auto& c) {
                                    // ResetFlags drops the marks left by WINSEnabled(false), so
                                    // only WINSServer1 is marked. Its writer still stores an empty
                                    // server, because WINS is off in the model, whatever address
                                    // was given.
                                    c.WINSEnabled(false);
                                    c.ResetFlags();
                                    c.WINSServer1("10.9.9.9");
                                },
                                kNetBTA, "NameServer", S("\0", 1)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the restart ------------------------------------------------------------------------

// The family reads the computer name set for the next start. Written back to the name in use
// (after an earlier apply's rename), it leaves the machine its name: no restart is due.
TEST_F(NTApplyTest, ARestartIsDueOnlyForANameOtherThanTheOneInUse) {
    // written is the name handed to ComputerName, and restartDue is the expected flag.
    // "InUseInOtherCase" shows that the comparison with the name in use ignores case.
    struct Case {
        const char* name;
        const char* written;
        bool restartDue;
    };
    // All four cases share the fixture's machine. Each first re-applies OTHERPC as the pending
    // name, so no case depends on the one before it.
    for (const Case& c : {Case{"InUse", "NTWKS4", false}, Case{"InUseInOtherCase", "ntwks4", false},
                          Case{"New", "LABPC", true}, Case{"LeftForTheRestart", "OTHERPC", true}}) {
        SCOPED_TRACE(c.name);
        // A separate object renames the machine to OTHERPC. The fresh load then reports OTHERPC,
        // which shows that both objects read the same machine state, and the machine still runs
        // under the name it started with.
        netconfig::clsNetConfigNT renamed;
        renamed.LoadConfiguration();
        renamed.ComputerName("OTHERPC");
        ASSERT_TRUE(renamed.ApplyConfiguration().restartDue);
        netconfig::clsNetConfigNT config;
        config.LoadConfiguration();
        ASSERT_EQ(config.ComputerName(), "OTHERPC");
        config.ComputerName(c.written);

        const ApplyResult result = config.ApplyConfiguration();

        EXPECT_TRUE(result.Succeeded());
        EXPECT_EQ(result.restartDue, c.restartDue);
    }
}

// ---- workgroup, domain and logon --------------------------------------------------------

// The family cannot write them: they are reported as unsupported once, and their marks go.
TEST_F(NTApplyTest, AChangedMembershipIsNotWrittenAndReportedAsUnsupported) {
    // Workgroup, domain and logon are marked but not written, so the HKLM export must not move.
    const std::string before = RegistryExport("HKEY_LOCAL_MACHINE");
    config_.Workgroup("HOMENET");
    config_.NTDomain("SALES");
    config_.NTLogonEnabled(true);
    ASSERT_TRUE(config_.ResetRequired());

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_EQ(RegistryExport("HKEY_LOCAL_MACHINE"), before);
    EXPECT_TRUE(result.Succeeded());
    // The unsupported list comes out as Workgroup, NTLogonEnabled, NTDomain, not in the order of
    // the edits, so the apply fixes that order. Succeeded stays true, and no ERROR line and no box
    // is produced.
    EXPECT_EQ(result.unsupported, (std::vector<Setting>{Setting::Workgroup, Setting::NTLogonEnabled,
                                                        Setting::NTDomain}));
    EXPECT_TRUE(LogTexts(m_, "ERROR").empty());
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
    EXPECT_FALSE(config_.ResetRequired());
}

// The writers the apply skips are still callable on their own. Called directly, they write to the
// kVnetsup, kMsnp32 and kLogon keys.
TEST_F(NTApplyTest, TheMembershipWritersCalledDirectlyWriteWhereTheOtherClientKeepsThem) {
    config_.Workgroup("HOMENET");
    config_.NTDomain("SALES");
    config_.NTLogonEnabled(true);

    config_.Setworkgroup();
    config_.SetNTDomain();
    config_.SetNTLogon();

    EXPECT_EQ(RawValue(kVnetsup, "Workgroup"), S("HOMENET\0", 8));
    EXPECT_EQ(RawValue(kMsnp32, "AuthenticatingAgent"), S("SALES\0", 6));
    EXPECT_EQ(RawValue(kLogon, "LMLogon"), S("\1\0\0\0", 4));
    // LMLogon is stored as four REG_BINARY bytes: 01 00 00 00 when enabled, all zero once disabled
    // and written again.
    EXPECT_EQ(RawType(kLogon, "LMLogon"), winsys::REG_BINARY);
    config_.NTLogonEnabled(false);
    config_.SetNTLogon();
    EXPECT_EQ(RawValue(kLogon, "LMLogon"), S("\0\0\0\0", 4));
}

// ---- the computer name and description -------------------------------------------------

TEST_F(NTApplyTest, ARefusedDescriptionIsReportedWithoutAMessage) {
    // A 300-character description is refused with code 87. Unlike a failed capture, it shows no
    // box, and srvcomment keeps the loaded text: 24 characters + NUL = 25 bytes.
    config_.ComputerDescription(std::string(300, 'd'));

    const ApplyResult result = config_.ApplyConfiguration();

    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].setting, Setting::ComputerDescription);
    EXPECT_EQ(result.failures[0].code, 87);
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
    EXPECT_EQ(RawValue(kServerParameters, "srvcomment"), S("Front office workstation\0", 25));
}

// ---- the advanced printer settings -----------------------------------------------------

// No WIN.INI flush follows; only the default printer's Device entry, which named the port
// the printer left, takes the new one and is told.
TEST_F(NTApplyTest, WithoutACaptureThePortIsStillSetAndOnlyTheDeviceChangeIsTold) {
    // The default printer's port moves from LPT1: to LPT3: with no capture. The default printer's
    // Device entry is rewritten and then broadcast, in that order.
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT3:");
    config_.PrinterCaptureDev("(None)");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(NewEvents(), (std::vector<std::string>{"SetPrinter", "Broadcast"}));
    EXPECT_EQ(RawValue(std::string(kPrinters) + "\\Front Desk Printer", "Port"), S("LPT3:\0", 6));
    EXPECT_EQ(WinIni("windows", "Device"), "Front Desk Printer,winspool,LPT3:");
}

// A printer that is not Windows' default leaves its Device entry alone: nothing is told.
TEST_F(NTApplyTest, ThePortOfAnotherPrinterTellsNothing) {
    // The Device entry is read before the edits so it can be compared unchanged afterwards.
    const std::string device = WinIni("windows", "Device");
    config_.DefaultPrinter("Office Laser");
    // With EnableDefaultPrinter false, the default printer is not changed, but the port goes to
    // the profile's printer, Office Laser. It is not Windows' default, so no broadcast follows.
    config_.EnableDefaultPrinter(false);
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT3:");
    config_.PrinterCaptureDev("(None)");

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    EXPECT_EQ(NewEvents(), std::vector<std::string>{"SetPrinter"});
    EXPECT_EQ(WinIni("windows", "Device"), device);
}

TEST_F(NTApplyTest, AnEmptyPortLeavesThePrintersPortAloneAndIsReported) {
    // An empty port makes no SetPrinter call and leaves LPT1: in place. It is reported as
    // PrinterPort not applied, with exactly one ERROR line.
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("");
    config_.PrinterCaptureDev("(None)");

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_EQ(RawValue(std::string(kPrinters) + "\\Front Desk Printer", "Port"), S("LPT1:\0", 6));
    EXPECT_TRUE(NewEvents().empty());
    EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::PrinterPort});
    EXPECT_EQ(LogTexts(m_, "ERROR").size(), 1u);
}

TEST_F(NTApplyTest, WithoutADefaultPrinterNoPortLandsInThePrintersKeyItself) {
    // With no printer name, the printer key path would be kPrinters itself. The expectation checks
    // that no Port value appears there and that the port is reported as not applied.
    config_.DefaultPrinter("");
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT3:");
    config_.PrinterCaptureDev("(None)");

    const ApplyResult result = config_.ApplyConfiguration();

    EXPECT_EQ(RawValue(kPrinters, "Port"), "<missing>");
    EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::PrinterPort});
}

// The port goes to the default printer; the capture is released (forced when it is to be
// restored at logon) and made again, remembered for the next logon only on request.
struct CaptureCase {
    const char* name;
    bool reconnect;
    const char* force;  // WNetCancelConnection2
    const char* flags;  // WNetAddConnection2
};

// Lets the test framework print a failing case by its name.
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

class NTCaptureTest : public NTApplyTest, public ::testing::WithParamInterface<CaptureCase> {};

// The port goes to the profile's printer, Office Laser, even though the default printer is not
// changed; Front Desk Printer keeps LPT1:. The capture is cancelled on LPT2 and added again, and
// the reconnect choice sets both the force and the flags argument.
TEST_P(NTCaptureTest, ThePortAndTheCaptureTakeTheProfilesValues) {
    config_.DefaultPrinter("Office Laser");
    config_.EnableDefaultPrinter(false);
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT2:");
    config_.PrinterCaptureDev("LPT2");
    config_.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
    config_.PrinterCaptureReconnect(GetParam().reconnect);

    EXPECT_TRUE(config_.ApplyConfiguration().Succeeded());

    const auto setPrinter = JournalOf(m_, "SetPrinter");
    ASSERT_EQ(setPrinter.size(), 1u);
    EXPECT_EQ(setPrinter[0].Get("printer"), "Office Laser");
    EXPECT_EQ(setPrinter[0].Get("port"), "LPT2:");
    EXPECT_EQ(RawValue(std::string(kPrinters) + "\\Front Desk Printer", "Port"), S("LPT1:\0", 6));
    const auto cancel = JournalOf(m_, "WNetCancelConnection2");
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0].Get("name"), "LPT2");
    EXPECT_EQ(cancel[0].Get("force"), GetParam().force);
    const auto capture = JournalOf(m_, "WNetAddConnection2");
    ASSERT_EQ(capture.size(), 1u);
    EXPECT_EQ(capture[0].Get("device"), "LPT2");
    EXPECT_EQ(capture[0].Get("remote"), "\\\\OFFICE-SRV\\LaserJet");
    EXPECT_EQ(capture[0].Get("flags"), GetParam().flags);
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
}

// Port and capture as every family applies them; no printer name may lead the port to the
// printers key itself.
class NTAdvancedPrinterTest : public ::testing::TestWithParam<AdvancedPrinterCase> {};

// Builds its own machine and configuration rather than the fixture's, and runs the cases shared
// through ExpectAdvancedPrinterCase.
TEST_P(NTAdvancedPrinterTest, PortAndCaptureAreAppliedWhileEnabled) {
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();

    ExpectAdvancedPrinterCase(m, config, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Cases, NTAdvancedPrinterTest, ::testing::ValuesIn(AdvancedPrinterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Reconnect, NTCaptureTest,
                         ::testing::Values(CaptureCase{"RestoredAtLogon", true, "1", "1"},
                                           CaptureCase{"ForThisSessionOnly", false, "0", "0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Host is marked too, to show that the apply goes on after the capture fails.
TEST_F(NTApplyTest, AFailedCaptureShowsItsMessageAndIsReported) {
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT1:");
    config_.PrinterCaptureDev("LPT1");
    config_.PrinterCapturePath("\\\\OFFICE-SRV\\NoSuchQueue");
    config_.Host("captured");

    const ApplyResult result = config_.ApplyConfiguration();

    // A failed capture shows one box naming the device and the remote path, with title "Wendaro"
    // and buttons 48. It is reported against PrinterCaptureDev with code 67. Hostname is still
    // written, and the marks are still cleared.
    ASSERT_EQ(boxes_.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes_.ShownBoxes()[0].prompt,
              "Could not capture printer [LPT1 - \\\\OFFICE-SRV\\NoSuchQueue].");
    EXPECT_EQ(boxes_.ShownBoxes()[0].title, "Wendaro");
    EXPECT_EQ(boxes_.ShownBoxes()[0].buttons, 48);
    EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::PrinterCaptureDev});
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].code, 67);
    EXPECT_EQ(RawValue(kTcpipParameters, "Hostname"), S("captured\0", 9));
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
}

// A step that raises an error (here the message box of a failed capture) is recorded; the
// steps after it, and the clearing of the marks, still run.
class ThrowingMessageBox : public platform::IMessageBox {
public:
    // Installs itself as the message box service and keeps the service it replaced. The destructor
    // puts that one back, so the fixture's scripted box returns when the test ends.
    ThrowingMessageBox() : previous_(platform::SetMessageBoxService(this)) {}
    ~ThrowingMessageBox() override { platform::SetMessageBoxService(previous_); }
    // Every box raises error 91, so the capture failure's message box turns into a raised error.
    int Show(const std::string&, int, const std::string&) override {
        throw platform::RaisedError(91, "No window to show the message in.", "MsgBox");
    }

private:
    platform::IMessageBox* previous_;
};

TEST_F(NTApplyTest, AnErrorRaisedInAStepIsRecordedAndTheMarksAreClearedAllTheSame) {
    // Lives for the whole test, so the message box shown during the apply is the throwing one.
    ThrowingMessageBox thrower;
    config_.EnableAdvPrinterSettings(true);
    config_.PrinterPort("LPT1:");
    config_.PrinterCaptureDev("LPT1");
    config_.PrinterCapturePath("\\\\OFFICE-SRV\\NoSuchQueue");
    config_.Host("later");

    const ApplyResult result = config_.ApplyConfiguration();

    // The capture failure comes first. The raised error then also records PrinterPort, and its
    // code 91 is the last failure.
    EXPECT_EQ(result.NotApplied(),
              (std::vector<Setting>{Setting::PrinterCaptureDev, Setting::PrinterPort}));
    EXPECT_EQ(result.failures.back().code, 91);
    const auto errors = LogTexts(m_, "ERROR");
    // Two ERROR lines: the first for the capture, the second for the raised error, giving its
    // text, its number and the method it came from.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1],
              "No window to show the message in. (91) : clsNetConfigNT:SetAdvPrinterSettings");
    // Hostname is written after the error, and the marks are gone: neither the later steps nor the
    // clearing are skipped.
    EXPECT_EQ(RawValue(kTcpipParameters, "Hostname"), S("later\0", 6));
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config_).empty());
    EXPECT_FALSE(config_.ResetRequired());
}

// ---- settings that do not take effect ------------------------------------------------

TEST(NetConfigNTApplyFailureTest, WithoutAnAdapterItsSettingsAreReportedAndTheOthersWritten) {
    // The "[-key]" import deletes the network cards key before loading, so there is no adapter and
    // CurrentAdapter is -1.
    testing_support::TestMachine m("nt4");
    ImportReg("[-" + std::string(kNetworkCards) + "]\n");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();
    ASSERT_EQ(config.CurrentAdapter(), -1);
    const std::string cardA = winsys::ExportRegText(m->Reg(), TcpipOf(kServiceA));
    config.DefaultGateway("10.0.0.1");
    config.IPAddress("10.0.0.5");
    config.DHCPEnabled(false);
    config.WINSEnabled(true);
    config.SearchList("example.org");

    const ApplyResult result = config.ApplyConfiguration();

    // Only the per-adapter settings fail, five of them. WINSEnabled(true) accounts for both WINS
    // servers, so enabling WINS marks the two server settings. The global search list is still
    // written, and there is one ERROR line for each failure.
    EXPECT_EQ(result.NotApplied(),
              (std::vector<Setting>{Setting::IPAddress, Setting::WINSServer1, Setting::WINSServer2,
                                    Setting::DHCPEnabled, Setting::DefaultGateway}));
    EXPECT_EQ(winsys::ExportRegText(m->Reg(), TcpipOf(kServiceA)), cardA);
    EXPECT_EQ(RawValue(kTcpipParameters, "SearchList"), S("example.org\0", 12));
    EXPECT_EQ(LogTexts(m, "ERROR").size(), 5u);
}

TEST(NetConfigNTApplyFailureTest, AStandardUsersApplyNamesEverySettingNotApplied) {
    testing_support::TestMachine m("nt4");
    testing_support::ScriptedMessageBox boxes;
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();
    // Switched to a standard user after the load, so the load reads as usual and only the apply
    // runs without those rights.
    m->SetStandardUser(true);
    const std::string before = RegistryExport("HKEY_LOCAL_MACHINE");
    config.ComputerName("NEWPC");
    config.ComputerDescription("Reception desk");
    config.DomainName("example.org");
    config.Host("newpc");
    config.IPAddress("10.0.0.5");
    config.IPMask("255.0.0.0");
    config.DNSServers("10.0.0.2");
    config.WINSEnabled(true);
    config.SearchList("example.org");
    config.DNSEnabled(false);
    config.DHCPEnabled(true);
    config.DefaultGateway("10.0.0.1");
    config.EnableAdvPrinterSettings(true);
    config.PrinterPort("LPT2:");
    config.PrinterCaptureDev("(None)");

    const ApplyResult result = config.ApplyConfiguration();

    // Every writer's failure, in the order in which the apply runs the writers.
    const std::vector<Setting> expected = {
        Setting::ComputerName, Setting::ComputerDescription, Setting::DomainName,
        Setting::Host,         Setting::IPAddress,           Setting::IPMask,
        Setting::DNSServers,   Setting::WINSServer1,         Setting::WINSServer2,
        Setting::ScopeID,      Setting::SearchList,          Setting::DNSEnabled,
        Setting::DHCPEnabled,  Setting::DefaultGateway,      Setting::PrinterPort,
    };
    EXPECT_EQ(result.NotApplied(), expected);
    // Every failure carries code 5, and the streamed step name tells which one did not.
    for (const auto& failure : result.failures) {
        EXPECT_EQ(failure.code, 5) << failure.step;
    }
    const auto errors = LogTexts(m, "ERROR");
    // Exactly one ERROR line for each failure, each containing "RC = 5".
    EXPECT_EQ(errors.size(), result.failures.size());
    for (const auto& error : errors) {
        EXPECT_NE(error.find("RC = 5"), std::string::npos) << error;
    }
    EXPECT_EQ(RegistryExport("HKEY_LOCAL_MACHINE"), before);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    // Even when every writer fails, the marks are cleared and no reset stays due.
    EXPECT_FALSE(config.ResetRequired());
}

}  // namespace
