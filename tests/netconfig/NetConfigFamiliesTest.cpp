// What the three network families share, run for each of them: a new object, change marks
// and ResetFlags, the computer names Windows can use, the default printer made through
// WIN.INI (NT 4.0 and 2000/XP/2003), the DNS suffix search order, profiles that cannot be loaded or
// saved, and the port of the printer a profile chooses.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "netconfig/FamilySupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"

namespace {

using netconfig::ApplyResult;
using netconfig::NetConfigModelTestAccess;
using netconfig::ProfileResult;
using netconfig::Setting;
using namespace netconfig_test;

std::string FamilyName(const ::testing::TestParamInfo<Family>& info) {
    return info.param.name;
}

// "<family>_<case>" for a table run on every family.
const auto FamilyCaseName = [](const auto& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
};

// ---- properties --------------------------------------------------------------------------

class NetConfigPropertiesTest : public ::testing::TestWithParam<Family> {
protected:
    testing_support::TestMachine m_{GetParam().machine};
};

TEST_P(NetConfigPropertiesTest, ANewObjectStartsEmptyWithTheDefaultPrinterEnabled) {
    {
        const auto config = GetParam().make();

        EXPECT_EQ(config->CurrentAdapter(), 0);
        EXPECT_FALSE(config->AdapterList().has_value());
        EXPECT_FALSE(config->PrinterList().has_value());
        EXPECT_TRUE(config->EnableDefaultPrinter());
        EXPECT_FALSE(config->ResetRequired());
        EXPECT_EQ(config->ComputerName(), "");
        EXPECT_EQ(config->IPAddress(), "");
        EXPECT_FALSE(config->DNSEnabled());
        EXPECT_TRUE(NetConfigModelTestAccess::Marks(*config).empty());
        const auto lines = LogTexts(m_, "Debug");
        ASSERT_FALSE(lines.empty());
        // NT 4.0 says "Init", the others "Initialize".
        const bool nt4 = std::string(GetParam().name) == "NT4";
        EXPECT_EQ(lines.back(),
                  std::string(GetParam().className) + (nt4 ? " - Init" : " - Initialize"));
    }
    EXPECT_EQ(LogTexts(m_, "Debug").back(), std::string(GetParam().className) + " - Terminate");
}

// Storing the value already held still marks it: the window writes back what it shows.
TEST_P(NetConfigPropertiesTest, StoringTheValueAlreadyHeldStillMarksIt) {
    const auto config = GetParam().make();
    config->LoadConfiguration();
    ASSERT_EQ(config->ComputerName(), GetParam().computerName);
    const std::string address = config->IPAddress();
    ASSERT_FALSE(address.empty());

    config->ComputerName(GetParam().computerName);
    EXPECT_EQ(NetConfigModelTestAccess::Marks(*config),
              std::vector<Setting>{Setting::ComputerName});
    EXPECT_TRUE(config->ResetRequired());

    config->ResetFlags();
    config->IPAddress(address);
    EXPECT_EQ(NetConfigModelTestAccess::Marks(*config), std::vector<Setting>{Setting::IPAddress});
}

TEST_P(NetConfigPropertiesTest, ResetFlagsClearsMarksAndRestartButKeepsValuesAndSwitches) {
    const auto config = GetParam().make();
    config->LoadConfiguration();
    const bool wins = !config->WINSEnabled();
    config->ComputerName("RENAMED");
    config->WINSEnabled(wins);
    config->QuickLogon(false);
    config->EnableDefaultPrinter(false);
    config->EnableAdvPrinterSettings(true);
    ASSERT_TRUE(config->ResetRequired());
    const auto linesBefore = LogTexts(m_, "Debug");

    config->ResetFlags();

    EXPECT_TRUE(NetConfigModelTestAccess::Marks(*config).empty());
    EXPECT_FALSE(config->ResetRequired());
    EXPECT_EQ(config->ComputerName(), "RENAMED");
    EXPECT_EQ(config->WINSEnabled(), wins);
    EXPECT_FALSE(config->QuickLogon());
    EXPECT_FALSE(config->EnableDefaultPrinter());
    EXPECT_TRUE(config->EnableAdvPrinterSettings());
    // NT 4.0 clears its marks without a trace line; the others say so.
    auto expected = linesBefore;
    if (std::string(GetParam().name) != "NT4") {
        expected.push_back(std::string(GetParam().className) + " - ResetFlags");
    }
    EXPECT_EQ(LogTexts(m_, "Debug"), expected);
}

TEST_P(NetConfigPropertiesTest, LoadConfigurationLeavesNoMarkWhateverWasSetBefore) {
    const auto config = GetParam().make();
    config->ComputerName("EARLY");
    config->IPMask("255.0.0.0");
    config->DHCPEnabled(true);
    ASSERT_TRUE(config->ResetRequired());

    config->LoadConfiguration();

    EXPECT_TRUE(NetConfigModelTestAccess::Marks(*config).empty());
    EXPECT_FALSE(config->ResetRequired());
}

// Windows finds printers without regard to case: a default printer that WIN.INI spells in
// another case is still the installed one, read as the printer spells itself.
TEST_P(NetConfigPropertiesTest, TheDefaultPrinterIsFoundWhateverCaseWinIniSpellsItIn) {
    const std::string device = WinIni("windows", "Device");
    const std::string name = device.substr(0, device.find(','));
    ASSERT_FALSE(name.empty());
    std::string swapped = name;
    for (char& c : swapped)
        c = std::isupper(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c))
                                                        : static_cast<char>(std::toupper(c));
    for (const std::string& spelling : {winsys::UpperAnsi(name), swapped}) {
        ASSERT_TRUE(winsys::WriteProfileStringA("windows", "Device",
                                                (spelling + device.substr(name.size())).c_str()));
        const auto config = GetParam().make();
        config->LoadConfiguration();
        EXPECT_EQ(config->DefaultPrinter(), name) << spelling;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, NetConfigPropertiesTest, ::testing::ValuesIn(Families()),
                         FamilyName);

// ---- computer names ----------------------------------------------------------------------

// Windows refuses a NetBIOS name it cannot use, whatever the family: the name stays, the
// apply reports it, and the other settings are still written.
struct ComputerNameCase {
    const char* name;
    std::string computerName;
    bool written;
};

const ComputerNameCase kComputerNames[] = {
    {"Plain", "NEWPC", true},
    {"Fifteen", "ABCDEFGHIJKLMNO", true},
    {"Hyphen", "FRONT-DESK", true},
    {"Empty", "", false},
    {"Sixteen", "ABCDEFGHIJKLMNOP", false},
    {"Star", "BAD*NAME", false},
    {"Backslash", "BAD\\NAME", false},
    {"Comma", "BAD,NAME", false},
    // Pasted with the name into the window.
    {"LineBreak", "BAD\nNAME", false},
    {"Tab", "BAD\tNAME", false},
};

class NetConfigComputerNameTest
    : public ::testing::TestWithParam<std::tuple<Family, ComputerNameCase>> {};

TEST_P(NetConfigComputerNameTest, OnlyAUsableNetBiosNameIsWritten) {
    const auto& [family, c] = GetParam();
    testing_support::TestMachine m(family.machine);
    testing_support::ScriptedMessageBox boxes;
    const auto config = family.make();
    config->LoadConfiguration();
    config->ComputerName(c.computerName);
    config->ComputerDescription("Reception");

    const ApplyResult result = config->ApplyConfiguration();

    EXPECT_EQ(testing_support::RegistryText(kComputerName, "ComputerName"),
              c.written ? c.computerName : family.computerName);
    if (c.written) {
        EXPECT_TRUE(result.Succeeded());
    } else {
        EXPECT_EQ(result.NotApplied(), std::vector<Setting>{Setting::ComputerName});
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].code, 87);
        EXPECT_EQ(LogTexts(m, "ERROR"),
                  std::vector<std::string>{std::string(family.className) +
                                           " - SetComputerName failed: RC = 87; ComputerName not "
                                           "applied"});
    }
    const auto again = family.make();
    again->LoadConfiguration();
    EXPECT_EQ(again->ComputerDescription(), "Reception");
}

INSTANTIATE_TEST_SUITE_P(Names, NetConfigComputerNameTest,
                         ::testing::Combine(::testing::ValuesIn(Families()),
                                            ::testing::ValuesIn(kComputerNames)),
                         FamilyCaseName);

// ---- addresses typed with leading zeros ------------------------------------------------

TEST(DecimalAddressesTest, OnlyWholeAddressesLoseTheirLeadingZeros) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"10.1.2.3", "10.1.2.3"},
        {"010.001.002.003", "10.1.2.3"},
        {"000.000.000.000", "0.0.0.0"},
        {"192.168.001.009", "192.168.1.9"},
        {"010.0.0.1,010.0.0.2", "10.0.0.1,10.0.0.2"},
        {"010.0.0.1 010.0.0.2", "10.0.0.1 10.0.0.2"},
        {std::string("010.0.0.1\0"
                     "010.0.0.2\0",
                     20),
         std::string("10.0.0.1\0"
                     "10.0.0.2\0",
                     18)},
        // No address: left for the checks to report as it stands.
        {"256.001.1.1", "256.001.1.1"},
        {"01.2.3", "01.2.3"},
        {"1.2.3.4.05", "1.2.3.4.05"},
        {"0010.1.1.1", "0010.1.1.1"},
        {"010.1.1.1a", "010.1.1.1a"},
        {" 010.1.1.1;", " 10.1.1.1;"},
        {"host010", "host010"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(netconfig::DecimalAddresses(text), expected) << text;
}

// A part typed with leading zeros counts as its decimal value; Windows would read it as
// octal (010 as 8, 009 not at all). Every family writes every address in plain decimal.
TEST_P(NetConfigPropertiesTest, AddressesWithLeadingZerosAreWrittenInPlainDecimal) {
    testing_support::ScriptedMessageBox boxes;
    const auto config = GetParam().make();
    config->LoadConfiguration();
    config->DHCPEnabled(false);
    config->WINSEnabled(true);
    config->IPAddress("010.001.002.003");
    config->IPMask("255.255.255.000");
    config->DefaultGateway("010.001.002.001");
    config->DNSServers("010.000.000.053,10.0.0.54");
    config->WINSServer1("010.000.000.009");
    config->WINSServer2("192.168.001.009");

    const ApplyResult result = config->ApplyConfiguration();

    EXPECT_TRUE(result.Succeeded());
    const auto again = GetParam().make();
    again->LoadConfiguration();
    const auto first = [](const std::string& list) {
        return list.substr(0, list.find_first_of(std::string(",\0", 2)));
    };
    EXPECT_EQ(first(again->IPAddress()), "10.1.2.3");
    EXPECT_EQ(first(again->IPMask()), "255.255.255.0");
    EXPECT_EQ(again->DefaultGateway(), "10.1.2.1");
    EXPECT_EQ(again->DNSServers(), "10.0.0.53,10.0.0.54");
    EXPECT_EQ(again->WINSServer1(), "10.0.0.9");
    EXPECT_EQ(again->WINSServer2(), "192.168.1.9");
    // 2000/XP/2003 also tell the running system the new address.
    const auto notices = JournalOf(m_, "DhcpNotifyConfigChange");
    ASSERT_EQ(notices.size(), std::string(GetParam().name) == "Win2K" ? 1u : 0u);
    for (const auto& notice : notices)
        EXPECT_EQ(notice.Get("address"), "10.1.2.3");
}

// ---- the DNS suffix search order ---------------------------------------------------------

// NT 4.0 and 2000/XP/2003 keep the search order separated by blanks, the settings by commas;
// 95/98/ME keep it as the settings hold it. Neither way may make an empty entry, which the
// next save would keep as a doubled comma: a run of separators counts as one, and none is
// left at either end. The entries themselves stay as they are.
struct SearchListCase {
    const char* name;
    const char* held;       // SearchList as the setter receives it
    const char* blankForm;  // written by NT 4.0 and 2000/XP/2003
    const char* readBack;   // SearchList read again from there
};

const SearchListCase kSearchLists[] = {
    {"One", "example.com", "example.com", "example.com"},
    {"Two", "example.com,corp.example.com", "example.com corp.example.com",
     "example.com,corp.example.com"},
    {"BlankAfterTheComma", "example.com, corp.example.com", "example.com corp.example.com",
     "example.com,corp.example.com"},
    {"TwoBlanks", "a.com  b.com", "a.com b.com", "a.com,b.com"},
    {"DoubledComma", "a.com,,b.com", "a.com b.com", "a.com,b.com"},
    {"CommasAtBothEnds", ",a.com,b.com,", "a.com b.com", "a.com,b.com"},
    {"OnlySeparators", ", ,", "", ""},
    {"Empty", "", "", ""},
    {"UnusualCharactersStay", "Corp_1.Example-2.com,x.y", "Corp_1.Example-2.com x.y",
     "Corp_1.Example-2.com,x.y"},
};

void PrintTo(const SearchListCase& c, std::ostream* os) {
    *os << c.name << " [" << c.held << "]";
}

class NetConfigSearchListTest
    : public ::testing::TestWithParam<std::tuple<Family, SearchListCase>> {};

TEST_P(NetConfigSearchListTest, NoEmptyEntryOnTheWayToWindowsOrBack) {
    const auto& [family, c] = GetParam();
    testing_support::TestMachine m(family.machine);
    const bool family9x = std::string(family.name) == "Win9x";
    const auto config = family.make();
    config->LoadConfiguration();
    config->SearchList(c.held);

    EXPECT_TRUE(config->ApplyConfiguration().Succeeded());

    // 95/98/ME write the held text unchanged, so it reads back the same.
    EXPECT_EQ(testing_support::RegistryText(family9x ? kMstcp : kTcpipParameters, "SearchList"),
              family9x ? config->SearchList() : std::string(c.blankForm));
    const auto again = family.make();
    again->LoadConfiguration();
    EXPECT_EQ(again->SearchList(), family9x ? config->SearchList() : std::string(c.readBack));
}

INSTANTIATE_TEST_SUITE_P(Lists, NetConfigSearchListTest,
                         ::testing::Combine(::testing::ValuesIn(Families()),
                                            ::testing::ValuesIn(kSearchLists)),
                         FamilyCaseName);

// What Windows itself may hold: blanks in any number, and commas, which it also takes as
// separators.
TEST(SearchListReadTest, ASearchOrderAsWindowsHoldsItReadsWithoutEmptyEntries) {
    const std::pair<const char*, const char*> cases[] = {
        {"a.test b.test", "a.test,b.test"},   {"a.test  b.test", "a.test,b.test"},
        {" a.test b.test ", "a.test,b.test"}, {"a.test, b.test", "a.test,b.test"},
        {"a.test,b.test", "a.test,b.test"},   {"   ", ""},
    };
    for (const Family& family : Families()) {
        if (std::string(family.name) == "Win9x")
            continue;
        for (const auto& [stored, read] : cases) {
            SCOPED_TRACE(std::string(family.name) + " [" + stored + "]");
            testing_support::TestMachine m(family.machine);
            ASSERT_TRUE(ImportReg(std::string("[") + kTcpipParameters + "]\n\"SearchList\"=\"" +
                                  stored + "\"\n"));
            const auto config = family.make();
            config->LoadConfiguration();
            EXPECT_EQ(config->SearchList(), read);
        }
    }
}

// ---- the default printer in WIN.INI ----------------------------------------------------

// NT 4.0 and 2000/XP/2003 make a printer the default through [windows] Device, built from
// the printer's [PrinterPorts] entry; 95/98/ME uses the printer's attributes instead.
std::vector<Family> WinIniFamilies() {
    std::vector<Family> families;
    for (const Family& family : Families()) {
        if (std::string(family.name) != "Win9x") {
            families.push_back(family);
        }
    }
    return families;
}

// What the apply does with PrinterPort besides making the printer the default.
enum class PortStep {
    Stored,     // advanced settings off: the port is only held
    Given,      // advanced settings on: the printer takes the port
    Refused,    // advanced settings on, but the user may not change the printer
    NoDefault,  // advanced settings off and EnableDefaultPrinter off
};

struct DefaultPrinterCase {
    const char* name;
    const char* entry;  // [PrinterPorts] "Office Laser"; null: no entry
    const char* port;   // PrinterPort
    PortStep step;
    // [windows] Device afterwards is "Office Laser,winspool," and this port; null: left as
    // it was.
    const char* devicePort;
    std::vector<Setting> notApplied;
};

constexpr const char* kEntry = "winspool,Ne00:,15,45";
constexpr const char* kOneComma = "winspool,Ne00:";
constexpr Setting kDefault = Setting::DefaultPrinter;
constexpr Setting kPort = Setting::PrinterPort;

// WIN.INI names the port the printer has once the apply ran: a port only stored in the
// profile is not the printer's, nor is one the printer refused. Office Laser's own "Port"
// value is \\PRINTSRV\OfficeLaser.
const DefaultPrinterCase kDefaultPrinterCases[] = {
    {"DriverAndPort", kEntry, "", PortStep::Stored, "Ne00:", {}},
    {"StoredPortIsNotThePrinters", kEntry, "LPT2:", PortStep::Stored, "Ne00:", {}},
    {"GivenPort", kEntry, "LPT2:", PortStep::Given, "LPT2:", {}},
    {"RefusedPort", kEntry, "LPT2:", PortStep::Refused, "Ne00:", {kPort}},
    {"OneCommaGivesNoPort", kOneComma, "", PortStep::Stored, nullptr, {kDefault}},
    {"OneCommaWithAStoredPort", kOneComma, "LPT3:", PortStep::Stored, nullptr, {kDefault}},
    {"OneCommaWithAGivenPort", kOneComma, "LPT3:", PortStep::Given, "LPT3:", {}},
    // WIN.INI knows no port: the printer's own stands in for the one it refused.
    {"OneCommaWithARefusedPort",
     kOneComma,
     "LPT3:",
     PortStep::Refused,
     "\\\\PRINTSRV\\OfficeLaser",
     {kPort}},
    {"NoCommaGivesNoDriver", "winspool", "LPT3:", PortStep::Stored, nullptr, {kDefault}},
    {"EmptyDriver", ",Ne01:,15,45", "LPT3:", PortStep::Stored, nullptr, {kDefault}},
    {"NoEntry", nullptr, "LPT3:", PortStep::Stored, nullptr, {kDefault}},
    {"Disabled", kEntry, "", PortStep::NoDefault, nullptr, {}},
};

class NetConfigWinIniPrinterTest
    : public ::testing::TestWithParam<std::tuple<Family, DefaultPrinterCase>> {};

TEST_P(NetConfigWinIniPrinterTest, TheDeviceTakesTheDriverAndThePrintersPortOrStaysAsItWas) {
    const auto& [family, c] = GetParam();
    testing_support::TestMachine m(family.machine);
    testing_support::ScriptedMessageBox boxes;
    PreferAdapter(kNameA);
    const auto config = family.make();
    config->LoadConfiguration();
    ASSERT_TRUE(winsys::WriteProfileStringA("PrinterPorts", "Office Laser", c.entry));
    const std::string before = WinIni("windows", "Device");
    config->DefaultPrinter("Office Laser");
    config->PrinterPort(c.port);
    config->EnableDefaultPrinter(c.step != PortStep::NoDefault);
    const bool advanced = c.step == PortStep::Given || c.step == PortStep::Refused;
    config->EnableAdvPrinterSettings(advanced);
    config->PrinterCaptureDev("(None)");
    m->SetStandardUser(c.step == PortStep::Refused);

    const ApplyResult result = config->ApplyConfiguration();

    EXPECT_EQ(
        WinIni("windows", "Device"),
        c.devicePort != nullptr ? std::string("Office Laser,winspool,") + c.devicePort : before);
    // 2000/XP/2003 also tell of the WIN.INI the advanced settings leave.
    const bool flushed = advanced && std::string(family.name) == "Win2K";
    EXPECT_EQ(JournalOf(m, "Broadcast").empty(), c.devicePort == nullptr && !flushed);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_EQ(result.NotApplied(), c.notApplied);
}

INSTANTIATE_TEST_SUITE_P(Entries, NetConfigWinIniPrinterTest,
                         ::testing::Combine(::testing::ValuesIn(WinIniFamilies()),
                                            ::testing::ValuesIn(kDefaultPrinterCases)),
                         FamilyCaseName);

// ---- profiles that cannot be loaded or saved --------------------------------------------

class NetConfigProfileErrorTest : public ::testing::TestWithParam<Family>, protected ProfileFolder {
protected:
    void SetUp() override { config_->LoadConfiguration(); }

    testing_support::TestMachine m_{GetParam().machine};
    std::unique_ptr<netconfig::NetConfigModel> config_ = GetParam().make();
};

// A value for another Windows only (no part for this one) ends the load: what was read
// before it stays, what comes after is not read.
TEST_P(NetConfigProfileErrorTest, AValueWithoutAPartForThisWindowsEndsTheLoad) {
    const std::string host = config_->Host();
    const std::string workgroup = config_->Workgroup();
    Write(std::string("[Network]\nHostName=loaded\nComputerName=") + GetParam().otherWindows +
          "(\"ELSEWHERE\")\nWorkgroup=LOADED\n");

    const ProfileResult result = config_->LoadConfigurationFile(File());

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.number, 9);
    EXPECT_EQ(config_->Host(), "loaded");
    EXPECT_EQ(config_->Workgroup(), workgroup);
    EXPECT_NE(host, "loaded");
    EXPECT_EQ(LogTexts(m_, "ERROR"),
              std::vector<std::string>{result.description + " (9) : " + GetParam().className +
                                       ":LoadConfigurationFile"});
}

struct SaveFailureCase {
    const char* name;
    std::function<std::string(const std::filesystem::path&)> prepare;  // gives the file
    std::int32_t number;
};

const SaveFailureCase kSaveFailures[] = {
    {"FolderMissing", [](const auto& dir) { return (dir / "missing" / "p.wdo").string(); }, 3},
    {"ReadOnlyFile",
     [](const auto&) {
         const std::string file = "C:\\ro.wdo";
         testing_support::WriteFile(winsys::ResolvePath(file), "[Advanced]\n");
         winsys::SetFileAttributesA(file.c_str(), winsys::FILE_ATTRIBUTE_READONLY);
         return file;
     },
     5},
};

TEST_P(NetConfigProfileErrorTest, AFileThatCannotBeWrittenIsLoggedAndReported) {
    for (const auto& c : kSaveFailures) {
        SCOPED_TRACE(c.name);
        const auto before = LogTexts(m_, "ERROR").size();

        const ProfileResult result = config_->SaveConfigurationFile(c.prepare(dir_.Path()));

        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.number, c.number);
        const auto errors = LogTexts(m_, "ERROR");
        ASSERT_EQ(errors.size(), before + 1);
        EXPECT_NE(
            errors.back().find(std::string(": ") + GetParam().className + ":SaveConfigurationFile"),
            std::string::npos)
            << errors.back();
    }
}

INSTANTIATE_TEST_SUITE_P(Families, NetConfigProfileErrorTest, ::testing::ValuesIn(Families()),
                         FamilyName);

// ---- the port of the profile's printer ---------------------------------------------------

struct ProfilePrinterCase {
    const char* name;
    const char* printerLine;  // the [Printer] line of DefaultPrinter; null: no such key
    const char* portLine;     // the [Printer] line of PrinterPort; null: no such key
    const char* port;         // PrinterPort after the load
};

// The running default printer is "Front Desk Printer" on LPT1:; "Office Laser" prints to
// \\PRINTSRV\OfficeLaser.
const ProfilePrinterCase kProfilePrinterCases[] = {
    {"OtherPrinterWithoutPort", "DefaultPrinter=Office Laser", nullptr,
     "\\\\PRINTSRV\\OfficeLaser"},
    {"OtherPrinterInOtherCaseWithoutPort", "DefaultPrinter=office laser", nullptr,
     "\\\\PRINTSRV\\OfficeLaser"},
    {"OtherPrinterWithIgnoredPort", "DefaultPrinter=Office Laser", "PrinterPort={IGNORE}",
     "\\\\PRINTSRV\\OfficeLaser"},
    {"OtherPrinterWithPort", "DefaultPrinter=Office Laser", "PrinterPort=LPT2:", "LPT2:"},
    {"OtherPrinterInOtherCaseWithPort", "DefaultPrinter=office laser",
     "PrinterPort=LPT2:", "LPT2:"},
    {"OtherPrinterWithEmptyPort", "DefaultPrinter=Office Laser", "PrinterPort=", ""},
    {"MissingPrinterWithoutPort", "DefaultPrinter=Nonexistent Printer 42", nullptr, ""},
    {"MissingPrinterWithPort", "DefaultPrinter=Nonexistent Printer 42",
     "PrinterPort=LPT2:", "LPT2:"},
    {"SamePrinterInOtherCaseWithoutPort", "DefaultPrinter=FRONT DESK PRINTER", nullptr, "LPT1:"},
    {"PrinterKeptWithoutPort", nullptr, nullptr, "LPT1:"},
    {"PrinterIgnoredWithoutPort", "DefaultPrinter={IGNORE}", nullptr, "LPT1:"},
};

class NetConfigProfilePrinterTest
    : public ::testing::TestWithParam<std::tuple<Family, ProfilePrinterCase>>,
      protected ProfileFolder {};

// A profile that chooses another printer without a port of its own gives it the port the
// machine has for that printer, never the port of the printer chosen before.
TEST_P(NetConfigProfilePrinterTest, TheProfilesPrinterKeepsItsOwnPort) {
    const auto& [family, c] = GetParam();
    testing_support::TestMachine m(family.machine);
    const auto config = family.make();
    config->LoadConfiguration();
    ASSERT_EQ(config->DefaultPrinter(), "Front Desk Printer");
    ASSERT_EQ(config->PrinterPort(), "LPT1:");
    std::string text = "[Printer]\nEnableDefaultPrinter=1\n";
    for (const char* line : {c.printerLine, c.portLine})
        if (line != nullptr)
            text += std::string(line) + "\n";
    Write(text);

    ASSERT_TRUE(config->LoadConfigurationFile(File()).ok);

    EXPECT_EQ(config->PrinterPort(), c.port);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetConfigProfilePrinterTest,
                         ::testing::Combine(::testing::ValuesIn(Families()),
                                            ::testing::ValuesIn(kProfilePrinterCases)),
                         FamilyCaseName);

// ---- the port an apply gives the profile's printer ---------------------------------------

// The port field (the second) of a WIN.INI printer entry.
std::string PortField(const std::string& entry) {
    const std::size_t first = entry.find(',');
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t second = entry.find(',', first + 1);
    return entry.substr(first + 1,
                        second == std::string::npos ? std::string::npos : second - first - 1);
}

class NetConfigPrinterPortTest
    : public ::testing::TestWithParam<std::tuple<Family, bool /* EnableDefaultPrinter */>> {};

// Every family writes the printer's "Port" value itself before it stores the printer's
// record: WIN.INI's entries for the printer still follow, whether or not it becomes the
// default, so that WIN.INI and the printer agree.
TEST_P(NetConfigPrinterPortTest, ThePortReachesBothWinIniEntries) {
    const auto& [family, enabled] = GetParam();
    testing_support::TestMachine m(family.machine);
    testing_support::ScriptedMessageBox boxes;
    const auto config = family.make();
    config->LoadConfiguration();
    const std::string device = WinIni("windows", "Device");
    ASSERT_EQ(PortField(WinIni("PrinterPorts", "Office Laser")), "\\\\PRINTSRV\\OfficeLaser");
    ASSERT_EQ(PortField(WinIni("Devices", "Office Laser")), "\\\\PRINTSRV\\OfficeLaser");
    config->DefaultPrinter("Office Laser");
    config->PrinterPort("LPT2:");
    config->EnableDefaultPrinter(enabled);
    config->EnableAdvPrinterSettings(true);
    config->PrinterCaptureDev("(None)");

    EXPECT_TRUE(config->ApplyConfiguration().NotApplied().empty());

    EXPECT_EQ(PortField(WinIni("PrinterPorts", "Office Laser")), "LPT2:");
    EXPECT_EQ(PortField(WinIni("Devices", "Office Laser")), "LPT2:");
    EXPECT_EQ(PortField(WinIni("PrinterPorts", "Front Desk Printer")), "LPT1:");
    if (!enabled) {
        EXPECT_EQ(WinIni("windows", "Device"), device);
    }
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Families, NetConfigPrinterPortTest,
                         ::testing::Combine(::testing::ValuesIn(Families()), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Default" : "_PortOnly");
                         });

// ---- a printer kept under another key -------------------------------------------------

struct PrinterKeyCase {
    const char* name;
    const char* key;      // its key below the printers key
    const char* printer;  // its "Name" value
    const char* chosen;   // the name it is chosen by
};

void PrintTo(const PrinterKeyCase& c, std::ostream* os) {
    *os << c.name;
}

// Windows keeps a printer of another computer under a key that is not its name.
const PrinterKeyCase kPrinterKeyCases[] = {
    {"KeyNamedOtherwise", "HP1", "HP Color", "HP Color"},
    {"NetworkPrinter", ",,PRINTSRV,Color", "\\\\PRINTSRV\\Color", "\\\\PRINTSRV\\Color"},
    {"NetworkPrinterInOtherCase", ",,PRINTSRV,Color", "\\\\PRINTSRV\\Color", "\\\\printsrv\\color"},
};

class NetConfigPrinterKeyTest : public ::testing::TestWithParam<std::tuple<Family, PrinterKeyCase>>,
                                protected ProfileFolder {
protected:
    // The printer on LPT3:, as the spooler keeps it, also in WIN.INI.
    void SetUp() override {
        const auto& c = std::get<1>(GetParam());
        ASSERT_TRUE(ImportReg("[" + std::string(kPrinters) + "\\" + c.key + "]\n\"Name\"=\"" +
                              ReplaceAll(c.printer, "\\", "\\\\") +
                              "\"\n\"Port\"=\"LPT3:\"\n\"Printer Driver\"=\"HP Driver\"\n"
                              "\"Attributes\"=dword:00000040\n"));
        ASSERT_TRUE(winsys::WriteProfileStringA("PrinterPorts", c.printer, "winspool,LPT3:,15,45"));
        ASSERT_TRUE(winsys::WriteProfileStringA("Devices", c.printer, "winspool,LPT3:"));
        config_->LoadConfiguration();
        ASSERT_EQ(config_->PrinterPort(), "LPT1:");
    }

    std::string PortOf(const std::string& key) const {
        return testing_support::RegistryText(std::string(kPrinters) + "\\" + key, "Port");
    }

    testing_support::TestMachine m_{std::get<0>(GetParam()).machine};
    testing_support::ScriptedMessageBox boxes_;
    std::unique_ptr<netconfig::NetConfigModel> config_ = std::get<0>(GetParam()).make();
};

// Chosen by its name, the printer is listed and brings its own port, never the port of the
// printer chosen before.
TEST_P(NetConfigPrinterKeyTest, ChosenByItsNameItBringsItsOwnPort) {
    const auto& c = std::get<1>(GetParam());
    const auto list = config_->PrinterList().value_or(std::vector<std::string>{});
    EXPECT_NE(std::find(list.begin(), list.end(), c.printer), list.end());

    config_->DefaultPrinter(c.chosen);
    config_->GetAdvPrinterSettings();
    EXPECT_EQ(config_->PrinterPort(), "LPT3:");

    config_->DefaultPrinter("Front Desk Printer");
    config_->GetAdvPrinterSettings();
    Write("[Printer]\nDefaultPrinter=" + std::string(c.chosen) + "\n");
    ASSERT_TRUE(config_->LoadConfigurationFile(File()).ok);
    EXPECT_EQ(config_->PrinterPort(), "LPT3:");
}

// Its advanced settings reach its own key; the other printers keep their ports.
TEST_P(NetConfigPrinterKeyTest, ItsNewPortReachesItsOwnKey) {
    const auto& c = std::get<1>(GetParam());
    config_->DefaultPrinter(c.chosen);
    config_->EnableAdvPrinterSettings(true);
    config_->PrinterPort("LPT2:");
    config_->PrinterCaptureDev("(None)");

    EXPECT_EQ(config_->ApplyConfiguration().NotApplied(), std::vector<Setting>{});

    EXPECT_EQ(PortOf(c.key), "LPT2:");
    EXPECT_EQ(PortOf("Front Desk Printer"), "LPT1:");
    EXPECT_EQ(PortOf("Office Laser"), "\\\\PRINTSRV\\OfficeLaser");
    EXPECT_EQ(PortOf(c.chosen), testing_support::kMissing);
    // Named in another case it is not made the default: the setter compares exactly.
    const std::string device = WinIni("windows", "Device");
    const std::string defaultPrinter =
        std::string(c.chosen) == c.printer ? c.printer : "Front Desk Printer";
    EXPECT_EQ(device.substr(0, device.find(',')), defaultPrinter);
    EXPECT_EQ(PortField(device.substr(device.find(',') + 1) + ","),
              std::string(c.chosen) == c.printer ? "LPT2:" : "LPT1:");
    EXPECT_TRUE(boxes_.ShownBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NetConfigPrinterKeyTest,
                         ::testing::Combine(::testing::ValuesIn(Families()),
                                            ::testing::ValuesIn(kPrinterKeyCases)),
                         FamilyCaseName);

// ---- a profile that names no capture device -------------------------------------------

// Applies `file` on the running system of a fresh machine, and checks that the port was set
// and no capture cancelled or made, without a message or a step left not applied.
void ExpectPortWithoutCapture(const Family& family, const std::string& file) {
    testing_support::TestMachine m(family.machine);
    testing_support::ScriptedMessageBox boxes;
    const auto config = family.make();
    config->LoadConfiguration();
    ASSERT_TRUE(config->LoadConfigurationFile(file).ok);

    const ApplyResult result = config->ApplyConfiguration();

    EXPECT_TRUE(result.NotApplied().empty());
    EXPECT_TRUE(JournalOf(m, "WNetCancelConnection2").empty());
    EXPECT_TRUE(JournalOf(m, "WNetAddConnection2").empty());
    EXPECT_EQ(
        testing_support::RegistryText(std::string(kPrinters) + "\\Front Desk Printer", "Port"),
        "LPT2:");
    EXPECT_TRUE(boxes.ShownBoxes().empty());
}

struct NoCaptureCase {
    const char* name;
    const char* deviceLine;  // the [Printer] line of PrinterCaptureDevice; null: no such key
};

void PrintTo(const NoCaptureCase& c, std::ostream* os) {
    *os << c.name;
}

const NoCaptureCase kNoCaptureCases[] = {
    {"KeyMissing", nullptr},
    {"KeyEmpty", "PrinterCaptureDevice="},
    {"None", "PrinterCaptureDevice=(None)"},
    {"NoneLowerCase", "PrinterCaptureDevice=(none)"},
    {"NoneUpperCase", "PrinterCaptureDevice=(NONE)"},
    {"NoneQuotedWithBlanks", "PrinterCaptureDevice=\" (None)\t \""},
    {"BlanksQuoted", "PrinterCaptureDevice=\" \t \""},
    // The running system's device: never read, so empty.
    {"Ignored", "PrinterCaptureDevice={IGNORE}"},
};

class NetConfigNoCaptureTest : public ::testing::TestWithParam<std::tuple<Family, NoCaptureCase>>,
                               protected ProfileFolder {};

TEST_P(NetConfigNoCaptureTest, ThePortIsSetAndNoCaptureTouched) {
    const auto& [family, c] = GetParam();
    std::string text =
        "[Printer]\nAdvancedSettingsEnabled=1\nPrinterPort=LPT2:\n"
        "PrinterCapturePath=\\\\OFFICE-SRV\\LaserJet\n";
    if (c.deviceLine != nullptr)
        text += std::string(c.deviceLine) + "\n";
    Write(text);
    ExpectPortWithoutCapture(family, File());
}

INSTANTIATE_TEST_SUITE_P(Cases, NetConfigNoCaptureTest,
                         ::testing::Combine(::testing::ValuesIn(Families()),
                                            ::testing::ValuesIn(kNoCaptureCases)),
                         FamilyCaseName);

class NetConfigSavedCaptureTest : public ::testing::TestWithParam<Family>,
                                  protected ProfileFolder {};

// The running system's settings, saved with the advanced printer settings switched on, name
// no capture in the file and apply as such.
TEST_P(NetConfigSavedCaptureTest, TheRunningSystemSavedHoldsNoCapture) {
    {
        testing_support::TestMachine m(GetParam().machine);
        const auto config = GetParam().make();
        config->LoadConfiguration();
        ASSERT_EQ(config->PrinterCaptureDev(), "");
        config->EnableAdvPrinterSettings(true);
        config->PrinterPort("LPT2:");
        ASSERT_TRUE(config->SaveConfigurationFile(File()).ok);
    }
    EXPECT_EQ(Value("Printer", "PrinterCaptureDevice"), "(None)");
    ExpectPortWithoutCapture(GetParam(), File());
}

INSTANTIATE_TEST_SUITE_P(Families, NetConfigSavedCaptureTest, ::testing::ValuesIn(Families()),
                         FamilyName);

// ---- a profile saved where no adapter was installed ------------------------------------

// What the profile holds for the adapter there: no address, no gateway, no server, all off.
constexpr const char* kNoAdapterValues =
    "IPAddress=0.0.0.0\nIPMask=0.0.0.0\nDefaultGateway=\nNameServer=\nNameServer1=\n"
    "NameServer2=\nScopeID=NOADAPTERSCOPE\nEnableDNS=0\nDHCP=0\nWINS=0\n";

std::vector<std::string> AdapterValues(const netconfig::INetConfig& c) {
    return {
        c.IPAddress(),      c.IPMask(),
        c.DefaultGateway(), c.DNSServers(),
        c.WINSServer1(),    c.WINSServer2(),
        c.ScopeID(),        Flag(c.DNSEnabled()) + Flag(c.DHCPEnabled()) + Flag(c.WINSEnabled())};
}

struct AdapterKeyCase {
    const char* name;
    const char* adapter;      // the Adapter key
    bool keepsAdapterValues;  // else the profile's adapter values are loaded
};

void PrintTo(const AdapterKeyCase& c, std::ostream* os) {
    *os << c.name;
}

const AdapterKeyCase kAdapterKeyCases[] = {
    {"NoAdaptersInstalled", "No Adapters Installed", true},
    // A card the machine lacks: the first adapter takes the profile's values.
    {"AnAdapterTheMachineLacks", "Some Other Card", false},
};

class NetConfigNoAdapterProfileTest
    : public ::testing::TestWithParam<std::tuple<Family, AdapterKeyCase>>,
      protected ProfileFolder {};

// A profile that holds no adapter's settings leaves the adapter and its values as they are
// and still gives the machine its names.
TEST_P(NetConfigNoAdapterProfileTest, OnlyAProfileOfAnAdapterGivesAnAdapterValues) {
    const auto& [family, c] = GetParam();
    testing_support::TestMachine m(family.machine);
    const auto config = family.make();
    config->LoadConfiguration();
    const std::int16_t adapter = config->CurrentAdapter();
    const auto running = AdapterValues(*config);
    ASSERT_GE(adapter, 0);
    ASSERT_FALSE(config->IPAddress().empty());
    Write("[Network]\nAdapter=" + std::string(c.adapter) + "\n" + kNoAdapterValues +
          "HostName=newhost\nDomain=new.example\nComputerName=NEWNAME\nWorkgroup=NEWGROUP\n");

    ASSERT_TRUE(config->LoadConfigurationFile(File()).ok);

    if (c.keepsAdapterValues) {
        EXPECT_EQ(config->CurrentAdapter(), adapter);
        EXPECT_EQ(AdapterValues(*config), running);
    } else {
        EXPECT_EQ(config->CurrentAdapter(), 0);
        EXPECT_EQ(config->DefaultGateway(), "");
        EXPECT_EQ(Flag(config->DHCPEnabled()) + Flag(config->WINSEnabled()), "00");
        EXPECT_EQ(config->ScopeID(), "NOADAPTERSCOPE");
    }
    EXPECT_EQ(config->Host(), "newhost");
    EXPECT_EQ(config->DomainName(), "new.example");
    EXPECT_EQ(config->ComputerName(), "NEWNAME");
    EXPECT_EQ(config->Workgroup(), "NEWGROUP");
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(*config).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NetConfigNoAdapterProfileTest,
                         ::testing::Combine(::testing::ValuesIn(Families()),
                                            ::testing::ValuesIn(kAdapterKeyCases)),
                         FamilyCaseName);

}  // namespace
