// Reading the running Windows NT 4.0 system: what LoadConfiguration finds on the template
// and in which order it reads, how each value is converted, and what a value that cannot
// be read leaves behind.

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
using namespace netconfig_test;
using namespace netconfig_nt_test;

TEST(NetConfigNTReadTest, TheRunningSystemIsReadFromItsRegistryPlaces) {
    // The machine is declared before the config object, so it already exists when the object is
    // built and is destroyed after it.
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;

    config.LoadConfiguration();

    // The domain user name and password, the LMHOSTS file, the scope and the three capture values
    // come out empty from this template; CurrentAdapter=0 is the first card of the adapter list.
    const std::vector<std::string> expected = {
        "CurrentAdapter=0",
        "IPAddress=192.168.20.14",
        "IPMask=255.255.255.0",
        "DefaultGateway=192.168.20.1",
        "DNSServers=192.168.20.2,192.168.20.3",
        "Host=ntwks4",
        "DomainName=example.com",
        "NTDomainUserName=",
        "NTDomainPassword=",
        "SearchList=example.com,corp.example.com",
        "LMHostFile=",
        "WINSServer1=192.168.20.5",
        "WINSServer2=192.168.20.6",
        "ScopeID=",
        "DNSEnabled=1",
        "ComputerName=NTWKS4",
        "ComputerDescription=Front office workstation",
        "Workgroup=WORKGROUP",
        "NTLogonEnabled=0",
        "NTDomain=CORP",
        "DHCPEnabled=0",
        "WINSEnabled=1",
        "DefaultPrinter=Front Desk Printer",
        "EnableAdvPrinterSettings=0",
        "PrinterPort=LPT1:",
        "PrinterCaptureDev=",
        "PrinterCapturePath=",
        "PrinterCaptureReconnect=0",
        "EnableDefaultPrinter=1",
    };
    EXPECT_EQ(Snapshot(config), expected);
    // The printer list holds the two printers of the template, with the default printer first.
    EXPECT_EQ(config.PrinterList(),
              (std::vector<std::string>{"Front Desk Printer", "Office Laser"}));
    // Reading sets no mark, so an apply right after a load has no setting to write.
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());
    EXPECT_FALSE(config.ResetRequired());
}

// Each reader writes one Debug trace line as it starts, so the order of those lines is the order
// in which LoadConfiguration calls the readers.
TEST(NetConfigNTReadTest, TheReadersRunInTheirFixedOrderEachWithItsTraceLine) {
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;

    config.LoadConfiguration();

    // Init and LoadConfiguration come before any reader, and GetAdapterList runs before every
    // per-adapter reader; the gateway is read last, and GetAdvPrinterSettings writes no line, so
    // it is absent here.
    const std::vector<std::string> expected = {
        "Init",
        "LoadConfiguration",
        "GetAdapterList",
        "getComputerName",
        "GetComputerDescription",
        "getWorkgroup",
        "getDomain",
        "getHost",
        "getIPAddress",
        "getIPMask",
        "getLMHostFile",
        "getDNSServers",
        "getWINSServer1",
        "getWINSServer2",
        "getWINSEnabled",
        "getScopeID",
        "getSearchList",
        "getDNSEnabled",
        "getDHCPEnabled",
        "getNTLogon",
        "getNTDomain",
        "getPrinterList",
        "getDefaultPrinter",
        "getDefaultGateway",
    };
    std::vector<std::string> lines;
    // Only the Debug lines carrying the class prefix are kept, so lines from other classes cannot
    // shift the order.
    for (const auto& text : LogTexts(m, "Debug", "clsNetConfigNT - ")) {
        // The prefix is cut off by its length, so "clsNetConfigNT - getHost" becomes "getHost".
        lines.push_back(text.substr(std::string("clsNetConfigNT - ").size()));
    }
    EXPECT_EQ(lines, expected);
}

// ---- conversions and values that cannot be read ----------------------------------------

// Each row changes the registry after the running system was read, sets the member
// through its setter (so that a kept value shows), and reads again.
struct ReaderCase {
    // The case name also names the test instance, so it must be unique and contain only letters,
    // digits and underscores.
    const char* name;
    // Registry text in .reg syntax, imported after the first load; an empty string imports nothing
    // and leaves the template as it is.
    std::string reg;
    // Sets the member to a value the reader would not produce, so the test can tell a kept value
    // from a newly read or emptied one.
    std::function<void(INetConfig&)> hold;
    // Calls the reader or readers under test; a few cases call more than one, because one reader
    // depends on what another has just read.
    std::function<void(INetConfig&)> read;
    // Turns the member into the text compared with expected; flags go through Flag, so true gives
    // "1".
    std::function<std::string(const INetConfig&)> get;
    std::string expected;
};

// Without this, gtest would print each parameter as raw bytes in failure messages.
void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

// Section("K", "\"V\"=-") gives "[K]\n\"V\"=-\n"; in .reg syntax "=-" deletes the value, and a
// header "[-K]" deletes the whole key.
std::string Section(const std::string& key, const std::string& values) {
    return "[" + key + "]\n" + values + "\n";
}

// The cases show three outcomes for a value that cannot be read: the gateway, address, mask, DNS
// servers, workgroup, NT domain, computer name, description and LMHOSTS file keep the held value.
// The search list, domain, host, scope and WINS servers are emptied. A missing DHCP or logon value
// reads as false. A missing EnableDNS keeps the flag.
const std::vector<ReaderCase>& ReaderCases() {
    // Adapter A's TCP/IP key, where the gateway, address, mask and DHCP switch are read.
    const std::string a = TcpipOf(kServiceA);
    // Writes DefaultGateway as a multi-string, with MultiSz turning the given bytes into the value
    // text of the .reg line.
    auto gateway = [a](const std::string& bytes) {
        return Section(a, "\"DefaultGateway\"=" + MultiSz(bytes));
    };
    // Each hold sets the opposite of what its read should yield; holdDhcp sets true, so the
    // expected "0" can only come from the reader.
    auto holdGateway = [](INetConfig& c) { c.DefaultGateway("held"); };
    auto readGateway = [](INetConfig& c) { c.GetDefaultGateway(); };
    auto getGateway = [](const INetConfig& c) { return c.DefaultGateway(); };
    auto holdDhcp = [](INetConfig& c) { c.DHCPEnabled(true); };
    auto readDhcp = [](INetConfig& c) { c.GetDHCPEnabled(); };
    auto getDhcp = [](const INetConfig& c) { return Flag(c.DHCPEnabled()); };
    auto holdLogon = [](INetConfig& c) { c.NTLogonEnabled(true); };
    auto readLogon = [](INetConfig& c) { c.GetNTLogon(); };
    auto getLogon = [](const INetConfig& c) { return Flag(c.NTLogonEnabled()); };
    // False here, so the "1" expected from EnableDNS=1 proves that value was read.
    auto holdDns = [](INetConfig& c) { c.DNSEnabled(false); };
    auto readDns = [](INetConfig& c) { c.GetDNSEnabled(); };
    auto getDns = [](const INetConfig& c) { return Flag(c.DNSEnabled()); };
    // Writes NameServer as a plain string under the global TCP/IP parameters; blanks in it
    // separate the servers.
    auto servers = [](const std::string& text) {
        return Section(kTcpipParameters, "\"NameServer\"=\"" + text + "\"");
    };
    auto holdServers = [](INetConfig& c) { c.DNSServers("held"); };
    auto readServers = [](INetConfig& c) { c.GetDNSServers(); };
    auto getServers = [](const INetConfig& c) { return c.DNSServers(); };
    const std::string tcpip = kTcpipParameters;
    const std::string netbt = kNetBTParameters;
    // Adapter A's NetBT key, which holds the two WINS servers.
    const std::string nbA = NetBTOf(kServiceA);

    static const std::vector<ReaderCase> cases = {
        {"GatewayTwoWithBothNuls",
         gateway(S("192.168.1.1\0"
                   "192.168.1.2\0\0",
                   25)),
         holdGateway, readGateway, getGateway, "192.168.1.1,192.168.1.2"},
        {"GatewayTwoWithoutFinalNuls",
         gateway(S("192.168.1.1\0"
                   "192.168.1.2",
                   23)),
         holdGateway, readGateway, getGateway, "192.168.1.1,192.168.1.2"},
        {"GatewayOneWithoutFinalNuls", gateway("192.168.1.1"), holdGateway, readGateway, getGateway,
         "192.168.1.1"},
        {"GatewayEmptyMultiString", gateway(S("\0\0", 2)), holdGateway, readGateway, getGateway,
         ""},
        {"GatewayMissingKept", Section(a, "\"DefaultGateway\"=-"), holdGateway, readGateway,
         getGateway, "held"},
        {"AddressOnlyZeros", Section(a, "\"IPAddress\"=" + MultiSz(S("0.0.0.0\0\0", 9))),
         [](INetConfig& c) { c.IPAddress("held"); }, [](INetConfig& c) { c.GetIPAddress(); },
         [](const INetConfig& c) { return c.IPAddress(); }, "0.0.0.0"},
        {"AddressMissingKept", Section(a, "\"IPAddress\"=-"),
         [](INetConfig& c) { c.IPAddress("held"); }, [](INetConfig& c) { c.GetIPAddress(); },
         [](const INetConfig& c) { return c.IPAddress(); }, "held"},
        {"MaskTwo",
         Section(a, "\"SubnetMask\"=" + MultiSz(S("255.0.0.0\0"
                                                  "255.255.0.0\0\0",
                                                  23))),
         [](INetConfig& c) { c.IPMask("held"); }, [](INetConfig& c) { c.GetIPMask(); },
         [](const INetConfig& c) { return c.IPMask(); }, "255.0.0.0,255.255.0.0"},
        {"MaskMissingKept", Section(a, "\"SubnetMask\"=-"), [](INetConfig& c) { c.IPMask("held"); },
         [](INetConfig& c) { c.GetIPMask(); }, [](const INetConfig& c) { return c.IPMask(); },
         "held"},
        {"DhcpOne", Section(a, "\"EnableDHCP\"=dword:00000001"),
         [](INetConfig& c) { c.DHCPEnabled(false); }, readDhcp, getDhcp, "1"},
        {"DhcpTwo", Section(a, "\"EnableDHCP\"=dword:00000002"), holdDhcp, readDhcp, getDhcp, "0"},
        {"DhcpMissing", Section(a, "\"EnableDHCP\"=-"), holdDhcp, readDhcp, getDhcp, "0"},
        {"DhcpKeyMissing", "[-" + a + "]\n", holdDhcp, readDhcp, getDhcp, "0"},
        {"DnsServersBlanksBecomeCommas", Section(tcpip, "\"NameServer\"=\"10.0.0.2 10.0.0.3\""),
         [](INetConfig& c) { c.DNSServers("held"); }, [](INetConfig& c) { c.GetDNSServers(); },
         [](const INetConfig& c) { return c.DNSServers(); }, "10.0.0.2,10.0.0.3"},
        // A doubled, leading or trailing blank, or a comma, is no server of its own.
        {"DnsServersTwoBlanksBetween", servers("10.0.0.2  10.0.0.3"), holdServers, readServers,
         getServers, "10.0.0.2,10.0.0.3"},
        {"DnsServersBlanksAtTheEnds", servers(" 10.0.0.2 10.0.0.3 "), holdServers, readServers,
         getServers, "10.0.0.2,10.0.0.3"},
        {"DnsServersCommaAndBlank", servers("10.0.0.2, 10.0.0.3"), holdServers, readServers,
         getServers, "10.0.0.2,10.0.0.3"},
        {"DnsServersOnlyBlanks", servers("  "), holdServers, readServers, getServers, ""},
        {"DnsServersMissingKept", Section(tcpip, "\"NameServer\"=-"),
         [](INetConfig& c) { c.DNSServers("held"); }, [](INetConfig& c) { c.GetDNSServers(); },
         [](const INetConfig& c) { return c.DNSServers(); }, "held"},
        {"SearchListBlanksBecomeCommas", Section(tcpip, "\"SearchList\"=\"a.test b.test c.test\""),
         [](INetConfig& c) { c.SearchList("held"); }, [](INetConfig& c) { c.GetSearchList(); },
         [](const INetConfig& c) { return c.SearchList(); }, "a.test,b.test,c.test"},
        {"SearchListMissingEmptied", Section(tcpip, "\"SearchList\"=-"),
         [](INetConfig& c) { c.SearchList("held"); }, [](INetConfig& c) { c.GetSearchList(); },
         [](const INetConfig& c) { return c.SearchList(); }, ""},
        {"DomainMissingEmptied", Section(tcpip, "\"Domain\"=-"),
         [](INetConfig& c) { c.DomainName("held"); }, [](INetConfig& c) { c.GetDomain(); },
         [](const INetConfig& c) { return c.DomainName(); }, ""},
        {"HostMissingEmptied", Section(tcpip, "\"Hostname\"=-"),
         [](INetConfig& c) { c.Host("held"); }, [](INetConfig& c) { c.GetHost(); },
         [](const INetConfig& c) { return c.Host(); }, ""},
        {"ScopeRead", Section(netbt, "\"ScopeID\"=\"corpscope\""),
         [](INetConfig& c) { c.ScopeID("held"); }, [](INetConfig& c) { c.GetScopeID(); },
         [](const INetConfig& c) { return c.ScopeID(); }, "corpscope"},
        {"ScopeMissingEmptied", Section(netbt, "\"ScopeID\"=-"),
         [](INetConfig& c) { c.ScopeID("held"); }, [](INetConfig& c) { c.GetScopeID(); },
         [](const INetConfig& c) { return c.ScopeID(); }, ""},
        {"DnsEnabledOne", Section(netbt, "\"EnableDNS\"=dword:00000001"), holdDns, readDns, getDns,
         "1"},
        {"DnsEnabledTwo", Section(netbt, "\"EnableDNS\"=dword:00000002"),
         [](INetConfig& c) { c.DNSEnabled(true); }, readDns, getDns, "0"},
        {"DnsEnabledMissingKept", Section(netbt, "\"EnableDNS\"=-"),
         [](INetConfig& c) { c.DNSEnabled(true); }, readDns, getDns, "1"},
        {"LogonFirstByteOne", Section(kLogon, "\"LMLogon\"=hex:01,00,00,00"),
         [](INetConfig& c) { c.NTLogonEnabled(false); }, readLogon, getLogon, "1"},
        {"LogonZeros", Section(kLogon, "\"LMLogon\"=hex:00,00,00,00"), holdLogon, readLogon,
         getLogon, "0"},
        {"LogonFirstByteTwo", Section(kLogon, "\"LMLogon\"=hex:02,00,00,00"), holdLogon, readLogon,
         getLogon, "0"},
        {"LogonMissing", Section(kLogon, "\"LMLogon\"=-"), holdLogon, readLogon, getLogon, "0"},
        {"WorkgroupMissingKept", Section(kVnetsup, "\"Workgroup\"=-"),
         [](INetConfig& c) { c.Workgroup("held"); }, [](INetConfig& c) { c.Getworkgroup(); },
         [](const INetConfig& c) { return c.Workgroup(); }, "held"},
        {"DomainNameOfTheProvider", Section(kMsnp32, "\"AuthenticatingAgent\"=\"SALES\""),
         [](INetConfig& c) { c.NTDomain("held"); }, [](INetConfig& c) { c.GetNTDomain(); },
         [](const INetConfig& c) { return c.NTDomain(); }, "SALES"},
        {"NTDomainMissingKept", "[-" + std::string(kMsnp32) + "]\n",
         [](INetConfig& c) { c.NTDomain("held"); }, [](INetConfig& c) { c.GetNTDomain(); },
         [](const INetConfig& c) { return c.NTDomain(); }, "held"},
        {"ComputerNameFromTheNameForTheNextStart",
         Section(kComputerName, "\"ComputerName\"=\"PENDING\""),
         [](INetConfig& c) { c.ComputerName("held"); }, [](INetConfig& c) { c.GetComputerName(); },
         [](const INetConfig& c) { return c.ComputerName(); }, "PENDING"},
        {"ComputerNameMissingKept", Section(kComputerName, "\"ComputerName\"=-"),
         [](INetConfig& c) { c.ComputerName("held"); }, [](INetConfig& c) { c.GetComputerName(); },
         [](const INetConfig& c) { return c.ComputerName(); }, "held"},
        {"DescriptionMissingKept", Section(kServerParameters, "\"srvcomment\"=-"),
         [](INetConfig& c) { c.ComputerDescription("held"); },
         [](INetConfig& c) { c.GetComputerDescription(); },
         [](const INetConfig& c) { return c.ComputerDescription(); }, "held"},
        {"LMHostFileRead",
         Section("HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\VxD\\MSTCP",
                 "\"LMHostFile\"=\"C:\\\\WINNT\\\\lmhosts\""),
         [](INetConfig& c) { c.LMHostFile("held"); }, [](INetConfig& c) { c.GetLMHostFile(); },
         [](const INetConfig& c) { return c.LMHostFile(); }, "C:\\WINNT\\lmhosts"},
        {"LMHostFileMissingKept", "", [](INetConfig& c) { c.LMHostFile("held"); },
         [](INetConfig& c) { c.GetLMHostFile(); },
         [](const INetConfig& c) { return c.LMHostFile(); }, "held"},
        // A blank printer name or one with a "\" would lead to the printers key itself; the
        // port held is no printer's.
        {"PortNotFromThePrintersKeyForABlankName", Section(kPrinters, "\"Port\"=\"STRAY:\""),
         [](INetConfig& c) {
             // A name of blanks only; the expected "" shows the reader cleared the port instead of
             // taking "STRAY:" from the printers key itself.
             c.DefaultPrinter("   ");
             // The port is set after the name, so the held port is present when the reader runs.
             c.PrinterPort("held");
         },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         [](const INetConfig& c) { return c.PrinterPort(); }, ""},
        {"PortNotFromThePrintersKeyForABackslash", Section(kPrinters, "\"Port\"=\"STRAY:\""),
         [](INetConfig& c) {
             // A lone backslash as the name; this case expects the same empty port as the blank
             // name.
             c.DefaultPrinter("\\");
             c.PrinterPort("held");
         },
         [](INetConfig& c) { c.GetAdvPrinterSettings(); },
         [](const INetConfig& c) { return c.PrinterPort(); }, ""},
        {"WinsServerMissingEmptied", Section(nbA, "\"NameServer\"=-"),
         [](INetConfig& c) { c.WINSServer1("held"); }, [](INetConfig& c) { c.GetWINSServer1(); },
         [](const INetConfig& c) { return c.WINSServer1(); }, ""},
        {"WinsBackupMissingEmptied", Section(nbA, "\"NameServerBackup\"=-"),
         [](INetConfig& c) { c.WINSServer2("held"); }, [](INetConfig& c) { c.GetWINSServer2(); },
         [](const INetConfig& c) { return c.WINSServer2(); }, ""},
        {"WinsOffWithBothServersEmpty",
         Section(nbA, "\"NameServer\"=\"\"\n\"NameServerBackup\"=\"\""),
         [](INetConfig& c) { c.WINSEnabled(true); },
         [](INetConfig& c) {
             // Both server readers run first because GetWINSEnabled is expected to follow the
             // servers just read: two empty servers give "0" here, and a backup alone gives "1"
             // below.
             c.GetWINSServer1();
             c.GetWINSServer2();
             c.GetWINSEnabled();
         },
         [](const INetConfig& c) { return Flag(c.WINSEnabled()); }, "0"},
        {"WinsOnWithOnlyTheBackup",
         Section(nbA, "\"NameServer\"=\"\"\n\"NameServerBackup\"=\"10.9.9.9\""),
         [](INetConfig& c) { c.WINSEnabled(false); },
         [](INetConfig& c) {
             c.GetWINSServer1();
             c.GetWINSServer2();
             c.GetWINSEnabled();
         },
         [](const INetConfig& c) { return Flag(c.WINSEnabled()); }, "1"},
    };
    // The vector is built once, on the first call; later calls return the same cases.
    return cases;
}

class NTReaderTest : public ::testing::TestWithParam<ReaderCase> {};

// The steps run in this order: a full load, the registry change, the hold, then the read, so only
// the reader under test can move the member away from the held value.
TEST_P(NTReaderTest, ConvertsTheValueOrKeepsOrEmptiesTheMember) {
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();
    // The empty-reg case reads the template unchanged, so its expectation rests on the template
    // itself.
    if (!GetParam().reg.empty()) {
        ImportReg(GetParam().reg);
    }
    GetParam().hold(config);
    // The setters in hold mark their settings; clearing the marks here means an empty mark list
    // afterwards shows that the reader set none.
    config.ResetFlags();

    GetParam().read(config);

    EXPECT_EQ(GetParam().get(config), GetParam().expected);
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());
}

// Each instance is named after its case, such as
// Values/NTReaderTest.ConvertsTheValueOrKeepsOrEmptiesTheMember/DhcpTwo.
INSTANTIATE_TEST_SUITE_P(Values, NTReaderTest, ::testing::ValuesIn(ReaderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- printers ------------------------------------------------------------------------

// A printer kept under another key is listed by its name, the name it is chosen and made
// the default by.
TEST(NetConfigNTPrinterReadTest, ThePrinterListShowsTheNamesOfThePrinters) {
    testing_support::TestMachine m("nt4");
    // The new key's name "Shared Copy" differs from its Name value, so the list shows which of the
    // two the reader takes.
    ImportReg("[" + std::string(kPrinters) + "\\Shared Copy]\n\"Name\"=\"Copier on SRV\"\n");
    netconfig::clsNetConfigNT config;

    // The printer list is read on its own, without a full load, and the new printer comes after
    // the two of the template.
    config.GetPrinterList();

    EXPECT_EQ(config.PrinterList(),
              (std::vector<std::string>{"Front Desk Printer", "Office Laser", "Copier on SRV"}));
}

TEST(NetConfigNTPrinterReadTest, WithoutPrintersTheListIsNothingAndTheDefaultKeepsItsName) {
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();
    // The printers key is deleted and created again empty, so it exists but holds no printer.
    ImportReg("[-" + std::string(kPrinters) + "]\n[" + kPrinters + "]\n");

    config.GetPrinterList();
    config.GetDefaultPrinter();

    // No printers give a list with no value, not an empty list.
    EXPECT_FALSE(config.PrinterList().has_value());
    // Reading the default printer with no printers present keeps the name read by the load.
    EXPECT_EQ(config.DefaultPrinter(), "Front Desk Printer");
}

TEST(NetConfigNTPrinterReadTest, ThePortIsThatOfTheDefaultPrinterWithoutATraceLine) {
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;
    config.LoadConfiguration();
    config.DefaultPrinter("Office Laser");
    // The log line count is taken just before the call, so any line it writes would raise the
    // count.
    const auto linesBefore = m.LogLines().size();

    config.GetAdvPrinterSettings();

    // The port read is the network path \\PRINTSRV\OfficeLaser, the one stored for the chosen
    // default printer.
    EXPECT_EQ(config.PrinterPort(), "\\\\PRINTSRV\\OfficeLaser");
    // An unchanged count shows that GetAdvPrinterSettings writes no trace line.
    EXPECT_EQ(m.LogLines().size(), linesBefore);
}

TEST(NetConfigNTPrinterReadTest, WithoutADefaultPrinterNoPortComesFromThePrintersKeyItself) {
    testing_support::TestMachine m("nt4");
    ImportReg("[" + std::string(kPrinters) + "]\n\"Port\"=\"STRAY:\"\n");
    netconfig::clsNetConfigNT config;
    // An empty name would lead to the printers key itself, which here carries a Port value of its
    // own.
    config.DefaultPrinter("");
    config.PrinterPort("held");

    config.GetAdvPrinterSettings();

    // The held port is cleared, not replaced with "STRAY:".
    EXPECT_EQ(config.PrinterPort(), "");
}

// The port held is another printer's: a printer the machine lacks has none.
TEST(NetConfigNTPrinterReadTest, APrinterWithoutKeyHasNoPort) {
    testing_support::TestMachine m("nt4");
    netconfig::clsNetConfigNT config;
    // A name with no key under the printers key; no load runs, so only these two setters shape the
    // object.
    config.DefaultPrinter("No Such Printer");
    config.PrinterPort("held");

    config.GetAdvPrinterSettings();

    // The held port is cleared, because the missing printer has no port to read.
    EXPECT_EQ(config.PrinterPort(), "");
}

}  // namespace
