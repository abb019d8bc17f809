// The [Network] and [Printer] sections of a profile, read and written by the Windows
// 2000/XP/Server 2003 settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "netconfig/clsNetConfig2K.h"
#include "platform/clsRegKey.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/ComputerName.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"
#include "winsys/Text.h"

namespace {

using netconfig::NetConfigModelTestAccess;
using netconfig::ProfileResult;
using netconfig::Setting;
using namespace netconfig_test;

// The fixture joins gtest with ProfileFolder. Bases are built before members, so the machine in m_
// is set up after the base and torn down before it. The parameterised fixtures below derive from
// this one, so every profile test here starts on the same machine.
class NetConfig2KProfileTest : public ::testing::Test, protected ProfileFolder {
protected:
    // The "xp" argument is why, in the read rules below, iswindowsnt(...) takes its second text
    // and IsWindowsXP(...) takes its first.
    testing_support::TestMachine m_{"xp"};
};

TEST_F(NetConfig2KProfileTest, AProfileSavedAndLoadedBackIsUnchanged) {
    // The saving object reads its running values with kNameB preferred. The loading object later
    // reads them with kNameA, so the two start from different values.
    PreferAdapter(kNameB);
    netconfig::clsNetConfig2K saved;
    saved.LoadConfiguration();
    saved.NTDomainUserName("netadmin");
    saved.NTDomainPassword("Join2Corp!");
    saved.EnableAdvPrinterSettings(true);
    saved.PrinterPort("LPT2:");
    saved.PrinterCaptureDev("LPT2");
    saved.PrinterCapturePath("\\\\OFFICE-SRV\\LaserJet");
    saved.PrinterCaptureReconnect(true);
    saved.EnableDefaultPrinter(false);
    // A comma and embedded double quotes in the description must survive being written to the file
    // and read back unchanged.
    saved.ComputerDescription("Desk, \"north\" side");
    ASSERT_TRUE(saved.SaveConfigurationFile(File()).ok);

    // Preferring the other adapter before the second LoadConfiguration makes the check at the next
    // ASSERT meaningful. If the snapshots already matched, the final equality would prove nothing
    // about the file.
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K loaded;
    loaded.LoadConfiguration();
    ASSERT_NE(Snapshot(loaded), Snapshot(saved));
    const ProfileResult result = loaded.LoadConfigurationFile(File());

    EXPECT_TRUE(result.ok);
    EXPECT_EQ(Snapshot(loaded), Snapshot(saved));
    // After a plain round trip the load marks no setting and asks for no reset.
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(loaded).empty());
    EXPECT_FALSE(loaded.ResetRequired());
}

TEST_F(NetConfig2KProfileTest, TheKeysAreWrittenInTheirOrderWithTheAccountScrambled) {
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.NTDomainUserName("netadmin");
    config.NTDomainPassword("Join2Corp!");
    // LMHostFile is set here, yet the expected key list below has no LMHostFile entry. Setting a
    // value does not get the key written.
    config.LMHostFile("lmhosts");

    ASSERT_TRUE(config.SaveConfigurationFile(File()).ok);

    // Vectors are compared element by element, so this checks the order of the keys in the section
    // as well as the set of keys.
    EXPECT_EQ(Keys("Network"), (std::vector<std::string>{"Adapter",
                                                         "IPAddress",
                                                         "IPMask",
                                                         "DefaultGateway",
                                                         "NameServer",
                                                         "HostName",
                                                         "Domain",
                                                         "NTDomainUserName",
                                                         "NTDomainPassword",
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
    EXPECT_EQ(Keys("Printer"),
              (std::vector<std::string>{"DefaultPrinter", "AdvancedSettingsEnabled", "PrinterPort",
                                        "PrinterCaptureDevice", "PrinterCapturePath",
                                        "ReConnectAtLogon", "EnableDefaultPrinter"}));
    // The scrambled forms as every earlier profile file holds them.
    EXPECT_EQ(Value("Network", "NTDomainUserName"), "6F6670646365606597");
    EXPECT_EQ(Value("Network", "NTDomainPassword"), "4B811D291331278BE490E7");
    // The values as the running system gave them.
    EXPECT_EQ(Value("Network", "Adapter"), kNameA);
    // A single address read from the running system ends in a NUL in the object. That NUL is
    // written as a comma, hence the trailing comma after the one address.
    EXPECT_EQ(Value("Network", "IPAddress"), "192.168.10.21,");
    EXPECT_EQ(Value("Network", "NameServer1"), "192.168.10.5");
    // Flags are written as the digits "1" and "0", not as words.
    EXPECT_EQ(Value("Network", "WINS"), "1");
    EXPECT_EQ(Value("Network", "DHCP"), "0");
    // The search list is written comma separated.
    EXPECT_EQ(Value("Network", "SearchList"), "example.com,corp.example.com");
    EXPECT_EQ(Value("Printer", "DefaultPrinter"), "Front Desk Printer");
    // EnableDefaultPrinter appears as "1" although the test never set it. The value comes from the
    // loaded running state.
    EXPECT_EQ(Value("Printer", "EnableDefaultPrinter"), "1");
}

// One row of the address-list test. member is what IPAddress is set to, written is the exact text
// expected in the file, and readBack is what a fresh object returns after loading that file.
struct AddressCase {
    const char* name;
    std::string member;
    const char* written;
    std::string readBack;
};

// gtest looks this overload up by argument-dependent lookup in this namespace. Failure messages
// then show the case name instead of the raw bytes of the struct.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig2KAddressListTest : public NetConfig2KProfileTest,
                                   public ::testing::WithParamInterface<AddressCase> {};

TEST_P(NetConfig2KAddressListTest, NulSeparatedInTheObjectCommaSeparatedInTheFile) {
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // The list goes into the object in its NUL-separated form.
    config.IPAddress(GetParam().member);
    ASSERT_TRUE(config.SaveConfigurationFile(File()).ok);
    EXPECT_EQ(Value("Network", "IPAddress"), GetParam().written);

    netconfig::clsNetConfig2K loaded;
    // A fresh object is used, so the value it reads back can only have come from the file.
    ASSERT_TRUE(loaded.LoadConfigurationFile(File()).ok);
    EXPECT_EQ(loaded.IPAddress(), GetParam().readBack);
}

INSTANTIATE_TEST_SUITE_P(Lists, NetConfig2KAddressListTest,
                         ::testing::Values(AddressCase{"Empty", "", "0.0.0.0", "0.0.0.0"},
                                           AddressCase{"OneFromTheRegistry", S("10.0.0.5\0", 9),
                                                       "10.0.0.5,", S("10.0.0.5\0", 9)},
                                           AddressCase{"Two",
                                                       S("10.0.0.5\0"
                                                         "10.0.0.6",
                                                         17),
                                                       "10.0.0.5,10.0.0.6",
                                                       S("10.0.0.5\0"
                                                         "10.0.0.6",
                                                         17)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the reading rules ---------------------------------------------------------------

// The expected value of a row whose key leaves the running system's value.
const std::string kRunning = "<running>";

// One row of the reading rules. It gives the section and the single line written into the file,
// and get turns one setting into text, so that strings and flags are compared alike.
struct RuleCase {
    const char* name;
    const char* section;
    std::string line;  // the key's line in the file; empty: the key is missing
    // The getter is called twice on the same object, once before the load and once after, so it
    // must only read.
    std::function<std::string(const netconfig::INetConfig&)> get;
    // Either the literal text expected after loading, or kRunning to mean "unchanged from before
    // the load".
    std::string expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig2KReadRuleTest : public NetConfig2KProfileTest,
                                public ::testing::WithParamInterface<RuleCase> {};

// The object holds the running system; each row's key decides what becomes of one setting.
TEST_P(NetConfig2KReadRuleTest, TheValueIsEvaluatedKeptOrEmptiedAsTheRuleSays) {
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // LMHostFile gets a value before the file is read, so the LMHostFileIsRead row shows the
    // file's value replacing an existing one.
    config.LMHostFile("held");
    config.ResetFlags();
    const std::string line = GetParam().line;
    // The file holds only the section header plus the row's line. A missing key gives just
    // "[Network]\n" or "[Printer]\n", with no blank line under it.
    Write(std::string("[") + GetParam().section + "]\n" + line + (line.empty() ? "" : "\n"));
    // The running value is captured before the load, because kRunning rows compare against what
    // the object held at that moment.
    const std::string running = GetParam().get(config);

    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    EXPECT_EQ(GetParam().get(config),
              GetParam().expected == kRunning ? running : GetParam().expected);
}

// Among the rows: only upper-case {IGNORE} keeps a value, and {ignore} is taken as text. For flags
// only "1" gives true, so "true" gives 0. IPMask commas become NULs, with 9 + 1 + 11 = 21 bytes,
// while DefaultGateway keeps its commas. The outer quotes of a quoted value are removed and the
// inner quotes and trailing blanks are kept. A missing EnableDefaultPrinter reads as on.
// AccountUnscrambled builds its file text with PassOne, the same scrambling the save uses.
INSTANTIATE_TEST_SUITE_P(
    Rules, NetConfig2KReadRuleTest,
    ::testing::Values(
        RuleCase{"PlainText", "Network", "ComputerName=LOADED",
                 [](const auto& c) { return c.ComputerName(); }, "LOADED"},
        // A key the profile does not hold leaves the value as it is; present and empty,
        // it empties it.
        RuleCase{"MissingKeeps", "Network", "", [](const auto& c) { return c.ComputerName(); },
                 "WORKSTATION1"},
        RuleCase{"PresentEmptyEmpties", "Network",
                 "ComputerName=", [](const auto& c) { return c.ComputerName(); }, ""},
        RuleCase{"IgnoreKeeps", "Network", "ComputerName={IGNORE}",
                 [](const auto& c) { return c.ComputerName(); }, "WORKSTATION1"},
        RuleCase{"IgnoreIsExactCase", "Network", "ComputerName={ignore}",
                 [](const auto& c) { return c.ComputerName(); }, "{ignore}"},
        RuleCase{"OsChoiceSecond", "Network", "ComputerName=iswindowsnt(\"NTNAME\",\"XPNAME\")",
                 [](const auto& c) { return c.ComputerName(); }, "XPNAME"},
        RuleCase{"OsChoiceFirst", "Network", "ComputerName=IsWindowsXP(\"XPNAME\",\"OTHER\")",
                 [](const auto& c) { return c.ComputerName(); }, "XPNAME"},
        RuleCase{"FlagOne", "Network", "EnableDNS=1",
                 [](const auto& c) { return Flag(c.DNSEnabled()); }, "1"},
        RuleCase{"FlagWordTrueIsFalse", "Network", "EnableDNS=true",
                 [](const auto& c) { return Flag(c.DNSEnabled()); }, "0"},
        RuleCase{"FlagMissingKeeps", "Network", "",
                 [](const auto& c) { return Flag(c.WINSEnabled()); }, "1"},
        RuleCase{"FlagPresentEmptyIsFalse", "Network",
                 "WINS=", [](const auto& c) { return Flag(c.WINSEnabled()); }, "0"},
        RuleCase{"FlagIgnoreKeeps", "Network", "WINS={IGNORE}",
                 [](const auto& c) { return Flag(c.WINSEnabled()); }, "1"},
        RuleCase{"AddressCommasBecomeNuls", "Network", "IPMask=255.0.0.0,255.255.0.0",
                 [](const auto& c) { return c.IPMask(); },
                 S("255.0.0.0\0"
                   "255.255.0.0",
                   21)},
        RuleCase{"GatewayKeepsCommas", "Network", "DefaultGateway=10.0.0.1,10.0.0.2",
                 [](const auto& c) { return c.DefaultGateway(); }, "10.0.0.1,10.0.0.2"},
        RuleCase{"LongValueArrivesWhole", "Network", "ComputerDescription=" + std::string(300, 'd'),
                 [](const auto& c) { return std::to_string(c.ComputerDescription().size()); },
                 "300"},
        RuleCase{"QuotedValueKeepsItsBlanks", "Network", "ComputerDescription=\"\"Front desk\"  \"",
                 [](const auto& c) { return c.ComputerDescription(); }, "\"Front desk\"  "},
        RuleCase{"LMHostFileIsRead", "Network", "LMHostFile=C:\\lmhosts",
                 [](const auto& c) { return c.LMHostFile(); }, "C:\\lmhosts"},
        RuleCase{"AccountUnscrambled", "Network",
                 "NTDomainUserName=" + platform::clsRegKey().PassOne("netadmin"),
                 [](const auto& c) { return c.NTDomainUserName(); }, "netadmin"},
        RuleCase{"DefaultPrinterOnWhenMissing", "Printer", "",
                 [](const auto& c) { return Flag(c.EnableDefaultPrinter()); }, "1"},
        RuleCase{"DefaultPrinterOffWithZero", "Printer", "EnableDefaultPrinter=0",
                 [](const auto& c) { return Flag(c.EnableDefaultPrinter()); }, "0"},
        RuleCase{"PrinterTextsKeptWhenMissing", "Printer", "",
                 [](const auto& c) { return c.DefaultPrinter() + "|" + c.PrinterPort(); },
                 kRunning},
        RuleCase{"PrinterTextsEmptyWhenEmpty", "Printer", "DefaultPrinter=\nPrinterPort=",
                 [](const auto& c) { return c.DefaultPrinter() + "|" + c.PrinterPort(); }, "|"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- names left for the next start ----------------------------------------------------

// What an apply before may have left for the restart: the host name (which also sets the
// NetBIOS name) and the DNS domain of a home profile.
void LeaveHomeNames() {
    // ASSERT_TRUE inside a helper returns only from the helper on failure. The calling test then
    // carries on, with the failure already recorded.
    ASSERT_TRUE(winsys::SetComputerNameExA(winsys::ComputerNamePhysicalDnsHostname, "homepc"));
    // The domain is left separately from the host name. The OnlyTheDomainLeft case below leaves
    // only this one.
    ASSERT_TRUE(winsys::SetComputerNameExA(winsys::ComputerNamePhysicalDnsDomain, "home.example"));
}

// These equal the names that the asserts in the next-start test expect the object to read.
// "Domain=" is present and empty, which matches the empty DomainName in use.
constexpr const char* kNamesInUse = "ComputerName=WORKSTATION1\nHostName=workstation1\nDomain=\n";

// One next-start row. leave runs before the object reads the machine, lines is the [Network] body,
// and marks lists the expected marked settings.
struct NextStartCase {
    const char* name;
    std::function<void()> leave;
    std::string lines;  // of [Network]
    // Compared with EXPECT_EQ against the test-access Marks, so the order matters. The rows list
    // ComputerName, then DomainName, then Host.
    std::vector<Setting> marks;
};

void PrintTo(const NextStartCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig2KNextStartTest : public NetConfig2KProfileTest,
                                 public ::testing::WithParamInterface<NextStartCase> {};

// The object reads the names in use. A name the profile gives that equals the one in use is
// marked where the machine would take another one at its next start, so that the profile
// applied last decides the names after the restart; the window marks the names that differ
// from the ones it shows.
TEST_P(NetConfig2KNextStartTest, ANameInUseIsMarkedWhereTheRestartWouldChangeIt) {
    const auto& c = GetParam();
    // Names left for the restart are set before LoadConfiguration. The object therefore reads the
    // names in use while the left ones wait.
    c.leave();
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // These asserts show that leaving names did not change the names in use that the object
    // reports.
    ASSERT_EQ(config.ComputerName(), "WORKSTATION1");
    ASSERT_EQ(config.Host(), "workstation1");
    ASSERT_EQ(config.DomainName(), "");
    Write("[Network]\n" + c.lines);

    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    EXPECT_EQ(NetConfigModelTestAccess::Marks(config), c.marks);
    // A reset is expected exactly when ComputerName is among the marks. A marked host or domain
    // alone requires none.
    EXPECT_EQ(config.ResetRequired(),
              std::find(c.marks.begin(), c.marks.end(), Setting::ComputerName) != c.marks.end());
}

// RenameLeft marks all three names. NothingLeft marks none. A NetBIOS name that differs only in
// case counts as unchanged. Only keys the profile gives can be marked, so OneNameGiven marks Host
// alone. A computer name given alone also marks Host, but not when the profile gives its own host
// name. {IGNORE}, missing keys and names other than those in use give no marks.
INSTANTIATE_TEST_SUITE_P(
    Cases, NetConfig2KNextStartTest,
    ::testing::Values(
        NextStartCase{"RenameLeft",
                      LeaveHomeNames,
                      kNamesInUse,
                      {Setting::ComputerName, Setting::DomainName, Setting::Host}},
        NextStartCase{"NothingLeft", [] {}, kNamesInUse, {}},
        NextStartCase{"OnlyTheDomainLeft",
                      [] {
                          // The ASSERT returns from the lambda only, as in LeaveHomeNames.
                          ASSERT_TRUE(winsys::SetComputerNameExA(
                              winsys::ComputerNamePhysicalDnsDomain, "home.example"));
                      },
                      kNamesInUse,
                      {Setting::DomainName}},
        // Windows keeps the NetBIOS name in upper case: the same name in another case.
        NextStartCase{"NetBiosNameInOtherCase",
                      [] { ASSERT_TRUE(winsys::SetComputerNameA("workstation1")); },
                      kNamesInUse,
                      {}},
        NextStartCase{"OneNameGiven", LeaveHomeNames, "HostName=workstation1\n", {Setting::Host}},
        // The host name follows such a computer name, as the window has it follow a changed
        // one, unless the profile gives its own (which the window marks when it differs).
        NextStartCase{"OnlyTheComputerNameGiven",
                      LeaveHomeNames,
                      "ComputerName=WORKSTATION1\n",
                      {Setting::ComputerName, Setting::Host}},
        NextStartCase{"ComputerNameWithAHostOfItsOwn",
                      LeaveHomeNames,
                      "ComputerName=WORKSTATION1\nHostName=labpc\n",
                      {Setting::ComputerName}},
        NextStartCase{"Ignored",
                      LeaveHomeNames,
                      "ComputerName={IGNORE}\nHostName={IGNORE}\nDomain={IGNORE}\n",
                      {}},
        NextStartCase{"Missing", LeaveHomeNames, "", {}},
        NextStartCase{"OtherNames",
                      LeaveHomeNames,
                      "ComputerName=LABPC\nHostName=labpc\nDomain=lab.example\n",
                      {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A profile of the names in use, applied after a rename left for the restart, gives the
// machine back its names: the host name with the computer name, also where the profile gives
// the computer name alone. Nothing then changes at the restart, so none is due; a name the
// profile leaves out stays as left.
struct NamesBackCase {
    const char* name;
    std::string lines;   // of [Network]
    // After the restart the domain is empty for AllNames, whose profile holds "Domain=". For
    // ComputerNameAlone it stays "home.example", because that profile has no Domain key.
    std::string domain;  // after the restart
};

void PrintTo(const NamesBackCase& c, std::ostream* os) {
    *os << c.name;
}

class NetConfig2KNamesBackTest : public NetConfig2KProfileTest,
                                 public ::testing::WithParamInterface<NamesBackCase> {};

TEST_P(NetConfig2KNamesBackTest, TheMachineKeepsItsNamesWithoutARestart) {
    const auto& c = GetParam();
    // The rename is left before the object reads the machine, as in the next-start test, so the
    // profile's names are the ones in use.
    LeaveHomeNames();
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    Write("[Network]\n" + c.lines);
    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    const netconfig::ApplyResult result = config.ApplyConfiguration();
    // The apply runs before RestartComputerNames, so the names left by LeaveHomeNames and by the
    // apply both take effect at this simulated restart.
    winsys::RestartComputerNames();

    EXPECT_TRUE(result.Succeeded());
    EXPECT_FALSE(result.restartDue);
    // A new object reads the machine after the restart. The old one still holds the values loaded
    // from the profile.
    netconfig::clsNetConfig2K restarted;
    restarted.LoadConfiguration();
    EXPECT_EQ(restarted.ComputerName(), "WORKSTATION1");
    // The host name is compared without regard to case, and the actual value is printed if the
    // check fails.
    EXPECT_TRUE(winsys::EqualsNoCase(restarted.Host(), "workstation1")) << restarted.Host();
    EXPECT_EQ(restarted.DomainName(), c.domain);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetConfig2KNamesBackTest,
                         ::testing::Values(NamesBackCase{"AllNames", kNamesInUse, ""},
                                           NamesBackCase{"ComputerNameAlone",
                                                         "ComputerName=WORKSTATION1\n",
                                                         "home.example"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetConfig2KProfileTest, LMHostFileIsNeverWritten) {
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.LMHostFile("C:\\lmhosts");
    ASSERT_TRUE(config.SaveConfigurationFile(File()).ok);
    // Value reports the absent key as "<missing>". The key stays absent even when the object holds
    // a path.
    EXPECT_EQ(Value("Network", "LMHostFile"), "<missing>");
}

// ---- the adapter ---------------------------------------------------------------------

struct AdapterCase {
    const char* name;
    std::string value;
    const char* expectedName;  // null: adapter 0
};

void PrintTo(const AdapterCase& c, std::ostream* os) {
    *os << c.name;
}

// Concatenates text times times, giving an empty string for zero or a negative count. For example,
// Repeat("*?", 20) gives 40 characters.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

class NetConfig2KAdapterChoiceTest : public NetConfig2KProfileTest,
                                     public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(NetConfig2KAdapterChoiceTest, TheAdapterIsChosenByNamePatternOrIndex) {
    netconfig::clsNetConfig2K config;
    // Only the adapter list is read here, with no LoadConfiguration, which is enough for choosing
    // by name, pattern or index.
    config.GetAdapterList();
    const int b = AdapterIndex(config, kNameB);
    ASSERT_GT(b, 0);  // a choice that falls back to adapter 0 must show
    // Makes kNameB current without refreshing its values, so a row that falls back to adapter 0
    // visibly moves away from it.
    config.CurrentAdapterNoRefresh(static_cast<std::int16_t>(b));
    Write("[Network]\nAdapter=" + GetParam().value + "\n");

    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    // A null expected name means the fallback, adapter 0.
    const int expected =
        GetParam().expectedName == nullptr ? 0 : AdapterIndex(config, GetParam().expectedName);
    // A negative index would make the comparison below meaningless, so the case stops here
    // instead.
    ASSERT_GE(expected, 0);
    EXPECT_EQ(config.CurrentAdapter(), expected);
}

// A plain name must match exactly, and one in another case falls back to adapter 0. Braces hold a
// case-sensitive pattern with *, ?, [list] and [!list], where the first match wins, an unclosed
// list matches nothing and an empty list consumes no character. "index:" takes any case and skips
// blanks, and 1.5 rounds to 2. Indexes out of range, negative or not numeric fall back to 0, as
// does an empty value. {IGNORE} here is a pattern like any other.
INSTANTIATE_TEST_SUITE_P(
    Rules, NetConfig2KAdapterChoiceTest,
    ::testing::Values(
        AdapterCase{"DisplayName", kNameB, kNameB},
        AdapterCase{"DisplayNameOtherCase", "wireless network connection", nullptr},
        AdapterCase{"PatternFirstWord", "{Wireless*}", kNameB},
        AdapterCase{"PatternFirstMatchWins", "{Local*}", kNameA},
        AdapterCase{"PatternDigitAndRest", "{Local Area Connection #*}",
                    "Local Area Connection 2 (Disabled)"},
        AdapterCase{"PatternCharacterList", "{*([Dd]isabled)}",
                    "Local Area Connection 2 (Disabled)"},
        AdapterCase{"PatternNegatedList", "{[!L]*}", kNameB},
        AdapterCase{"PatternQuestionMarks", "{Wireless Network Connectio?}", kNameB},
        AdapterCase{"PatternIsExactCase", "{wireless*}", nullptr},
        AdapterCase{"PatternWithoutMatch", "{Token*}", nullptr},
        AdapterCase{"PatternUnclosedList", "{Wireless[*}", nullptr},
        AdapterCase{"PatternEmptyListTakesNoCharacter", "{Wire[]less*}", kNameB},
        // Many "*" must not make the search run for ever.
        AdapterCase{"PatternManyStars", "{W" + Repeat("*?", 20) + "n}", kNameB},
        AdapterCase{"PatternManyStarsWithoutMatch", "{" + Repeat("*?", 20) + "X}", nullptr},
        AdapterCase{"Index", "index:1", kNameB},
        AdapterCase{"IndexAnyCase", "INDEX:2", "Local Area Connection 2 (Disabled)"},
        AdapterCase{"IndexBlanksSkipped", "Index: 1", kNameB},
        AdapterCase{"IndexRoundsHalfToEven", "index:1.5", "Local Area Connection 2 (Disabled)"},
        AdapterCase{"IndexPastTheEnd", "index:7", nullptr},
        AdapterCase{"IndexNegative", "index:-1", nullptr},
        AdapterCase{"IndexLetters", "index:abc", nullptr},
        AdapterCase{"IgnoreIsAPattern", "{IGNORE}", nullptr},
        AdapterCase{"OsChoice", "iswindowsxp(\"" + std::string(kNameB) + "\",\"x\")", kNameB},
        AdapterCase{"Empty", "", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the key the adapter stays: the values the profile holds are this adapter's.
TEST_F(NetConfig2KProfileTest, WithoutTheAdapterKeyTheAdapterStays) {
    netconfig::clsNetConfig2K config;
    config.GetAdapterList();
    const int b = AdapterIndex(config, kNameB);
    ASSERT_GT(b, 0);
    // kNameB becomes current, which is not the fallback adapter 0 (the ASSERT_GT checks that), so
    // staying put can be told apart from falling back.
    config.CurrentAdapterNoRefresh(static_cast<std::int16_t>(b));
    Write("[Network]\nComputerName=LOADED\n");

    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    // With no Adapter key the current adapter is kept, while the other keys in the file are still
    // applied.
    EXPECT_EQ(config.CurrentAdapter(), b);
    EXPECT_EQ(config.ComputerName(), "LOADED");
}

TEST_F(NetConfig2KProfileTest, OfTwoEqualNamesTheNameChoosesTheLaterAndAPatternTheEarlier) {
    // Gives the adapter under kGuidB the connection name kNameA, so the list holds two equal
    // names.
    ImportReg(
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network\\"
        "{4D36E972-E325-11CE-BFC1-08002BE10318}\\" +
        std::string(kGuidB) + "\\Connection]\n\"Name\"=\"" + kNameA + "\"");
    netconfig::clsNetConfig2K config;
    config.GetAdapterList();
    std::vector<int> equal;
    // Collects in ascending order every index whose name equals kNameA.
    for (std::size_t i = 0; i < config.AdapterList()->size(); ++i) {
        if ((*config.AdapterList())[i] == kNameA) {
            equal.push_back(static_cast<int>(i));
        }
    }
    ASSERT_EQ(equal.size(), 2u);

    Write(std::string("[Network]\nAdapter=") + kNameA + "\n");
    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);
    // A plain name picks the later of the two equal entries.
    EXPECT_EQ(config.CurrentAdapter(), equal[1]);

    Write(std::string("[Network]\nAdapter={") + kNameA + "}\n");
    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);
    // Loading the same object again with a pattern picks the earlier one.
    EXPECT_EQ(config.CurrentAdapter(), equal[0]);
}

TEST_F(NetConfig2KProfileTest, IgnoreAsAPatternFindsAnAdapterNamedIgnore) {
    // Gives the adapter under kGuidB the name "IGNORE".
    ImportReg(
        "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network\\"
        "{4D36E972-E325-11CE-BFC1-08002BE10318}\\" +
        std::string(kGuidB) + "\\Connection]\n\"Name\"=\"IGNORE\"");
    netconfig::clsNetConfig2K config;
    config.GetAdapterList();
    Write("[Network]\nAdapter={IGNORE}\n");

    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    EXPECT_EQ(config.CurrentAdapter(), AdapterIndex(config, "IGNORE"));
    // Greater than 0 shows that a real match was found, not the fallback to adapter 0.
    EXPECT_GT(config.CurrentAdapter(), 0);
}

// Another adapter brings its own running values: "{IGNORE}" keeps its address, not the
// one read for the adapter current before.
TEST_F(NetConfig2KProfileTest, AnotherAdapterIsChosenWithItsOwnRunningValues) {
    PreferAdapter(kNameB);
    // Reads kNameB's running values to compare against later, while kNameB is the preferred
    // adapter.
    netconfig::clsNetConfig2K running;
    running.LoadConfiguration();
    PreferAdapter(kNameA);
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // The two adapters must differ in address, or the check on IPAddress after the load could not
    // tell whose value was kept.
    ASSERT_NE(config.IPAddress(), running.IPAddress());
    // The file chooses kNameB, keeps its address with {IGNORE} and empties its mask with a present
    // but empty key.
    Write(std::string("[Network]\nAdapter=") + kNameB + "\nIPAddress={IGNORE}\nIPMask=\n");

    ASSERT_TRUE(config.LoadConfigurationFile(File()).ok);

    EXPECT_EQ(config.CurrentAdapter(), AdapterIndex(config, kNameB));
    EXPECT_EQ(config.IPAddress(), running.IPAddress());
    // DHCP is not in the file, so it too must be kNameB's running value.
    EXPECT_EQ(config.DHCPEnabled(), running.DHCPEnabled());
    EXPECT_EQ(config.IPMask(), "");
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());
}

// Uses a plain TEST with its own machine and temporary directory, because it must remove the
// adapters before any object reads them.
TEST(NetConfig2KProfileNoAdapterTest, WithoutAdaptersTheAdapterKeySaysSoAndIsIgnored) {
    testing_support::TestMachine m("xp");
    testing_support::TempDir dir;
    const std::string file = (dir.Path() / "p.wdo").string();
    // The leading minus in a registry import deletes the key, leaving the machine without network
    // cards.
    ImportReg(
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\"
        "NetworkCards]\n");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // -1 is the current adapter when none is installed.
    ASSERT_EQ(config.CurrentAdapter(), -1);

    ASSERT_TRUE(config.SaveConfigurationFile(file).ok);
    // Zero-filled so that each read below leaves a terminated string even when nothing is found.
    char buffer[256] = {};
    winsys::GetPrivateProfileStringA("Network", "Adapter", "", buffer, sizeof buffer, file.c_str());
    EXPECT_STREQ(buffer, "No Adapters Installed");
    winsys::GetPrivateProfileStringA("Network", "ComputerName", "", buffer, sizeof buffer,
                                     file.c_str());
    // The other keys are still written when there is no adapter.
    EXPECT_STREQ(buffer, "WORKSTATION1");

    // Even index 0 leaves the adapter at -1, because the list is empty.
    testing_support::WriteFile(dir.Path() / "p.wdo", "[Network]\nAdapter=index:0\n");
    ASSERT_TRUE(config.LoadConfigurationFile(file).ok);
    EXPECT_EQ(config.CurrentAdapter(), -1);
}

// ---- errors --------------------------------------------------------------------------

TEST_F(NetConfig2KProfileTest, ADamagedAccountIsReportedWithoutShowingItInTheLog) {
    netconfig::clsNetConfig2K config;
    std::string damaged = platform::clsRegKey().PassOne("netadmin");
    // Flips the fourth character to 'A', or to 'B' if it already was 'A', so the damaged text
    // always differs from the valid scramble.
    damaged[3] = damaged[3] == 'A' ? 'B' : 'A';
    Write("[Network]\nNTDomainUserName=" + damaged + "\n");

    const ProfileResult result = config.LoadConfigurationFile(File());

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.number, netconfig::kErrDamagedAccount);
    // The account is emptied, not left as it was and not set to the damaged text.
    EXPECT_EQ(config.NTDomainUserName(), "");
    const std::string log = testing_support::ReadFile(m_.ProgramDir() / "DEBUG.LOG");
    EXPECT_EQ(log.find(damaged), std::string::npos);
    // The damage is reported as exactly one ERROR entry, and the damaged text itself appears
    // nowhere in the log.
    EXPECT_EQ(LogTexts(m_, "ERROR").size(), 1u);
}

TEST_F(NetConfig2KProfileTest, TheAccountNeverReachesTheLogInEitherForm) {
    const std::string user = "netadmin";
    const std::string password = "Join2Corp!";
    testing_support::ScriptedMessageBox boxes;
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.NTLogonEnabled(true);
    config.NTDomain("CORP");
    config.NTDomainUserName(user);
    config.NTDomainPassword(password);
    ASSERT_TRUE(config.SaveConfigurationFile(File()).ok);
    netconfig::clsNetConfig2K loaded;
    loaded.LoadConfiguration();
    ASSERT_TRUE(loaded.LoadConfigurationFile(File()).ok);
    loaded.NTLogonEnabled(true);
    // The save, the load and an apply with NT logon all run, so every path that handles the
    // account has had the chance to write to the log.
    ASSERT_TRUE(loaded.ApplyConfiguration().Succeeded());

    const std::string log = testing_support::ReadFile(m_.ProgramDir() / "DEBUG.LOG");
    // Confirms that the apply logged its domain join, so the absence checks below are made on a
    // log that was written.
    ASSERT_NE(log.find("SetNTDomain: NetJoinDomain RC = 0"), std::string::npos);
    const platform::clsRegKey scrambler;
    // Checks four forms of the account: the plain user name and password, and each as PassOne
    // scrambles it.
    for (const std::string& secret :
         {user, password, scrambler.PassOne(user), scrambler.PassOne(password)}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

}  // namespace
