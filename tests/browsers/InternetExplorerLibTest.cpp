// Internet Explorer's settings: reading the registry, applying, the dial-up connection and
// the [Internet Explorer] profile section.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "browsers/InternetExplorerLib.h"
#include "platform/Collection.h"
#include "tests/browsers/IETestSupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/ServiceRegistry.h"
#include "winsys/WinTypes.h"

namespace {

using browsers::IBrowser;
using browsers::InternetExplorerLib;
using ie_test::Bytes;
using ie_test::kAutoDial;
using ie_test::kConnections;
using ie_test::kInternetSettings;
using ie_test::kMain;
using ie_test::kRemoteAccess;
using ie_test::Raw;
using ie_test::SetValue;
using ie_test::SzBytes;

// Flattens a dial-up Collection into a vector so whole lists can be compared with one EXPECT_EQ.
// The Collection is indexed from 1 up to Count() inclusive, and a null list gives an empty vector
// rather than a crash, so it also works on an object that was never loaded.
std::vector<std::string> Items(const platform::Collection* list) {
    std::vector<std::string> items;
    for (long i = 1; list != nullptr && i <= list->Count(); ++i) {
        items.push_back(list->Item(i));
    }
    return items;
}

// Every setting as text, so that two objects can be compared at once.
std::string Snapshot(const InternetExplorerLib& ie) {
    // The lambda yields "1" or "0" as a C string. The chain still compiles because it starts from
    // std::string("http="), so every later + appends to a string.
    auto flag = [](bool b) { return b ? "1" : "0"; };
    // Each server is printed as address|port. An empty server therefore shows as "http=|", and the
    // trailing "socks=|" in the expected texts means both socks fields are empty.
    return std::string("http=") + ie.HTTPAddress() + "|" + ie.HTTPPort() +
           " ftp=" + ie.FTPAddress() + "|" + ie.FTPPort() + " gopher=" + ie.GopherAddress() + "|" +
           ie.GopherPort() + " secure=" + ie.SecureAddress() + "|" + ie.SecurePort() +
           " socks=" + ie.SocksAddress() + "|" + ie.SocksPort() +
           " same=" + flag(ie.UseSameProxy()) + " enabled=" + flag(ie.ProxyEnabled()) +
           " exceptions=" + ie.ProxyExceptions() + " local=" + flag(ie.IgnoreLocalAddresses()) +
           " home=" + ie.DefaultHomePage() + " lan=" + flag(ie.ConnectViaLAN()) +
           " dun=" + ie.CurrentDUN() + " detect=" + flag(ie.AutoDetectSettings()) +
           " script=" + ie.AutoConfigURL() + " usescript=" + flag(ie.UseAutoConfigURL()) +
           " pwd=" + flag(ie.DisablePWDCache());
}

// --- Reading the running system -------------------------------------------------------------

struct TemplateCase {
    // Name of the TestMachine template to start from. It is also used as the generated test name.
    const char* machine;
    // The exact Snapshot text expected after one LoadConfiguration on that machine.
    std::string snapshot;
    // The phone-book entry names, in the order DUNList() yields them.
    std::vector<std::string> dialUp;
};

class IELoadTemplateTest : public ::testing::TestWithParam<TemplateCase> {};

// The same steps run for each template: a fresh object, a forced modified mark, one load, then the
// settings, the dial-up list and the mark are checked.
TEST_P(IELoadTemplateTest, ReadsTheMachinesSettings) {
    const TemplateCase& c = GetParam();
    // The machine is declared before the object, so the object reads this template's registry and
    // phone book.
    testing_support::TestMachine m(c.machine);
    InternetExplorerLib ie;
    // A fresh object has no dial-up list at all; only LoadConfiguration builds one.
    EXPECT_EQ(ie.DUNList(), nullptr);
    // The mark is set by hand so that the last check proves loading clears it.
    ie.IsModified(true);
    ie.LoadConfiguration();

    EXPECT_EQ(Snapshot(ie), c.snapshot);
    ASSERT_NE(ie.DUNList(), nullptr);
    EXPECT_EQ(Items(ie.DUNList()), c.dialUp);
    // Entries are also reachable by a text key holding their zero-based position, while Item(long)
    // counts from 1. For xp, Item("0") is "Office VPN" and Item("1") is "Home ISP".
    for (std::size_t k = 0; k < c.dialUp.size(); ++k) {
        EXPECT_EQ(ie.DUNList()->Item(std::to_string(k)), c.dialUp[k]);
    }
    EXPECT_FALSE(ie.IsModified());
}

// Shared prefix of the NT-family expectations: one server on port 8080 for all four protocols, no
// socks server, *.example.com plus the local bypass, and the intranet start page. It ends in a
// space so each case appends from " dun=" onwards.
const std::string kOfficeProxy =
    "http=proxy.example.com|8080 ftp=proxy.example.com|8080 gopher=proxy.example.com|8080 "
    "secure=proxy.example.com|8080 socks=| same=1 enabled=1 exceptions=*.example.com local=1 "
    "home=http://intranet.example.com/ lan=1 ";

// The four NT-family templates share the office proxy and differ only in the recorded connection
// and the phone book: xp records Home ISP out of two entries, 2000 records none out of one, and
// 2003 and nt4 have no entries. 98 and me have no proxy, no bypass and dialling on, and record
// Home ISP. The last lambda names each instance after its machine.
INSTANTIATE_TEST_SUITE_P(
    Machines, IELoadTemplateTest,
    ::testing::Values(
        TemplateCase{"xp",
                     kOfficeProxy + "dun=Home ISP detect=1 script= usescript=0 pwd=0",
                     {"Office VPN", "Home ISP"}},
        TemplateCase{
            "2000", kOfficeProxy + "dun= detect=1 script= usescript=0 pwd=0", {"Head Office"}},
        // A phone book without entries gives an empty list, not none.
        TemplateCase{"2003", kOfficeProxy + "dun= detect=1 script= usescript=0 pwd=0", {}},
        TemplateCase{"nt4", kOfficeProxy + "dun= detect=1 script= usescript=0 pwd=0", {}},
        TemplateCase{"98",
                     "http=| ftp=| gopher=| secure=| socks=| same=0 enabled=0 exceptions= "
                     "local=0 home=http://www.example.net/ lan=0 dun=Home ISP detect=0 script= "
                     "usescript=0 pwd=0",
                     {"Home ISP"}},
        TemplateCase{"me",
                     "http=| ftp=| gopher=| secure=| socks=| same=0 enabled=0 exceptions= "
                     "local=0 home=http://www.example.net/ lan=0 dun=Home ISP detect=0 script= "
                     "usescript=0 pwd=0",
                     {"Home ISP"}}),
    [](const auto& info) { return std::string(info.param.machine); });

// One load emits these ten Debug trace lines in exactly this order. Reordering or merging the
// reading steps inside LoadConfiguration breaks this test even if the values read stay the same.
TEST(IELoadTest, TracesEveryReadingStepInOrder) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    // getProxyAddresses comes before ParseProxyServer, so the raw ProxyServer text is read first
    // and split afterwards.
    const std::vector<std::string> expected = {
        "clsExplorer - loadConfiguration",     "clsExplorer - getProxyAddresses",
        "clsExplorer - ParseProxyServer",      "clsExplorer - getProxyEnabled",
        "clsExplorer - getProxyExceptions",    "clsExplorer - getDefaultHomePage",
        "clsExplorer - getConnectVIALan",      "clsExplorer - getDUNList",
        "clsExplorer - GetAutoDetectSettings", "clsExplorer - getAutoConfigURL",
    };
    EXPECT_EQ(ie_test::LogTexts(m, "Debug", "clsExplorer"), expected);
}

// Only constructing the object must not touch the machine: no trace lines appear and the members
// keep their empty or false defaults.
TEST(IELoadTest, ConstructionReadsAndLogsNothing) {
    testing_support::TestMachine m("xp");
    const InternetExplorerLib ie;
    EXPECT_TRUE(ie_test::LogTexts(m, "Debug", "clsExplorer").empty());
    EXPECT_EQ(ie.HTTPAddress(), "");
    EXPECT_FALSE(ie.ProxyEnabled());
}

// One registry set-up and what reading it gives.
struct RegistryCase {
    // Used as the generated test name.
    const char* name;
    // Runs after the machine exists but before the object is created, so its registry edit is what
    // LoadConfiguration sees.
    std::function<void()> setUp;
    // Receives the object after one load and holds the expectations.
    std::function<void(const InternetExplorerLib&)> check;
};

class IERegistryReadTest : public ::testing::TestWithParam<RegistryCase> {};

// Each case starts from the xp template, changes one value or key, then loads a fresh object.
TEST_P(IERegistryReadTest, ReadsTheValue) {
    testing_support::TestMachine m("xp");
    GetParam().setUp();
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    GetParam().check(ie);
}

// Writes one .reg-style assignment under the Internet Settings key. "=-" deletes the value, as in
// a .reg file.
void Settings(const std::string& assignment) {
    SetValue(kInternetSettings, assignment);
}

// ProxyEnable counts as on only when its low byte is 1 (dword 0x101 is on, hex:02 is off).
// EnableAutoDial means LAN when its first byte is 0 or the value or key is absent, and an empty
// value means dialling. Value names differ in case between cases, and the registry matches names
// without regard to case. In the damaged ProxyServer entry "ftp:21=x" is skipped and the http
// entry still parses. DisablePasswordCaching counts only when it is exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, IERegistryReadTest,
    ::testing::Values(
        RegistryCase{"ProxyEnableDwordOne", [] { Settings("\"ProxyEnable\"=dword:00000001"); },
                     [](const auto& ie) { EXPECT_TRUE(ie.ProxyEnabled()); }},
        RegistryCase{"ProxyEnableLowByteCounts", [] { Settings("\"ProxyEnable\"=dword:00000101"); },
                     [](const auto& ie) { EXPECT_TRUE(ie.ProxyEnabled()); }},
        RegistryCase{"ProxyEnableBinaryZero", [] { Settings("\"ProxyEnable\"=hex:00,00,00,00"); },
                     [](const auto& ie) { EXPECT_FALSE(ie.ProxyEnabled()); }},
        RegistryCase{"ProxyEnableTwo", [] { Settings("\"ProxyEnable\"=hex:02"); },
                     [](const auto& ie) { EXPECT_FALSE(ie.ProxyEnabled()); }},
        RegistryCase{"ProxyEnableMissing", [] { Settings("\"ProxyEnable\"=-"); },
                     [](const auto& ie) { EXPECT_FALSE(ie.ProxyEnabled()); }},
        RegistryCase{"LocalAlone", [] { Settings("\"ProxyOverride\"=\"<local>\""); },
                     [](const auto& ie) {
                         // A "<local>" entry is taken out of the exception text and turns into the
                         // bypass flag, so a value of only "<local>" leaves no exceptions.
                         EXPECT_EQ(ie.ProxyExceptions(), "");
                         EXPECT_TRUE(ie.IgnoreLocalAddresses());
                     }},
        RegistryCase{"TwoHostsThenLocal",
                     [] { Settings("\"ProxyOverride\"=\"a.example.com;b.example.com;<local>\""); },
                     [](const auto& ie) {
                         // The trailing "<local>" goes together with its separator:
                         // "a.example.com;b.example.com;<local>" becomes
                         // "a.example.com;b.example.com".
                         EXPECT_EQ(ie.ProxyExceptions(), "a.example.com;b.example.com");
                         EXPECT_TRUE(ie.IgnoreLocalAddresses());
                     }},
        RegistryCase{"EntriesAfterLocalKept",
                     [] { Settings("\"ProxyOverride\"=\"<local>;c.example.com\""); },
                     [](const auto& ie) {
                         // A leading "<local>" is removed with the separator after it, so the
                         // remaining text has no stray ';'.
                         EXPECT_EQ(ie.ProxyExceptions(), "c.example.com");
                         EXPECT_TRUE(ie.IgnoreLocalAddresses());
                     }},
        RegistryCase{"LocalInCapitalsIsTheBypass",
                     [] { Settings("\"ProxyOverride\"=\"a.example.com;<LOCAL>\""); },
                     [](const auto& ie) {
                         // The "<local>" marker is matched without regard to case.
                         EXPECT_EQ(ie.ProxyExceptions(), "a.example.com");
                         EXPECT_TRUE(ie.IgnoreLocalAddresses());
                     }},
        RegistryCase{"OverrideMissing", [] { Settings("\"ProxyOverride\"=-"); },
                     [](const auto& ie) {
                         // On a fresh object the empty exceptions are only the default. The later
                         // reload test shows that a loaded object keeps its old list when this
                         // value disappears.
                         EXPECT_EQ(ie.ProxyExceptions(), "");
                         EXPECT_FALSE(ie.IgnoreLocalAddresses());
                     }},
        RegistryCase{"ProxyServerTrimmed",
                     [] { Settings("\"ProxyServer\"=\"  ftp=f:21;http=w:80  \""); },
                     [](const auto& ie) {
                         // Spaces around the value are trimmed before parsing. Per-protocol
                         // "name=host:port" entries switch UseSameProxy off, and each entry is
                         // split at ':' into address and port.
                         EXPECT_FALSE(ie.UseSameProxy());
                         EXPECT_EQ(ie.FTPAddress(), "f");
                         EXPECT_EQ(ie.HTTPPort(), "80");
                     }},
        RegistryCase{"ProxyServerMissingLeavesServers", [] { Settings("\"ProxyServer\"=-"); },
                     [](const auto& ie) {
                         // With no ProxyServer value a fresh object keeps its empty servers, and
                         // one-server mode stays off.
                         EXPECT_EQ(ie.HTTPAddress(), "");
                         EXPECT_FALSE(ie.UseSameProxy());
                     }},
        RegistryCase{"ProxyServerDamagedEntry",
                     [] { Settings("\"ProxyServer\"=\"ftp:21=x;http=w:80\""); },
                     [](const auto& ie) { EXPECT_EQ(ie.HTTPAddress(), "w"); }},
        RegistryCase{"AutoDialFirstByteZero",
                     [] { Settings("\"EnableAutoDial\"=hex:00,01,00,00"); },
                     [](const auto& ie) { EXPECT_TRUE(ie.ConnectViaLAN()); }},
        RegistryCase{"AutoDialOne", [] { Settings("\"EnableAutodial\"=hex:01,00,00,00"); },
                     [](const auto& ie) { EXPECT_FALSE(ie.ConnectViaLAN()); }},
        // Windows never dials without the value (or its key): the local network. A value
        // there without a first byte says nothing and reads as dialling.
        RegistryCase{"AutoDialMissing", [] { Settings("\"EnableAutodial\"=-"); },
                     [](const auto& ie) { EXPECT_TRUE(ie.ConnectViaLAN()); }},
        RegistryCase{"AutoDialKeyMissing", [] { ie_test::DeleteKey(kInternetSettings); },
                     [](const auto& ie) { EXPECT_TRUE(ie.ConnectViaLAN()); }},
        RegistryCase{"AutoDialEmpty", [] { Settings("\"EnableAutodial\"=hex:"); },
                     [](const auto& ie) { EXPECT_FALSE(ie.ConnectViaLAN()); }},
        RegistryCase{"ScriptOfSpaces", [] { Settings("\"AutoConfigURL\"=\"   \""); },
                     [](const auto& ie) {
                         // An address of only spaces trims to empty. The script switch follows
                         // from the address: it is off when the address is blank.
                         EXPECT_EQ(ie.AutoConfigURL(), "");
                         EXPECT_FALSE(ie.UseAutoConfigURL());
                     }},
        RegistryCase{"ScriptTrimmed",
                     [] { Settings("\"AutoConfigURL\"=\" http://cfg.example.com/p.pac \""); },
                     [](const auto& ie) {
                         // The surrounding spaces are removed, and a non-blank address alone
                         // switches the script on.
                         EXPECT_EQ(ie.AutoConfigURL(), "http://cfg.example.com/p.pac");
                         EXPECT_TRUE(ie.UseAutoConfigURL());
                     }},
        RegistryCase{"PasswordCacheOne",
                     [] { Settings("\"DisablePasswordCaching\"=dword:00000001"); },
                     [](const auto& ie) { EXPECT_TRUE(ie.DisablePWDCache()); }},
        RegistryCase{"PasswordCacheTwo",
                     [] { Settings("\"DisablePasswordCaching\"=dword:00000002"); },
                     [](const auto& ie) { EXPECT_FALSE(ie.DisablePWDCache()); }},
        RegistryCase{
            "DetectBitOnly",
            [] { SetValue(kConnections, "\"DefaultConnectionSettings\"=hex:3c,0,0,0,1,0,0,0,08"); },
            [](const auto& ie) { EXPECT_TRUE(ie.AutoDetectSettings()); }},
        RegistryCase{
            "DetectOtherBits",
            [] { SetValue(kConnections, "\"DefaultConnectionSettings\"=hex:3c,0,0,0,1,0,0,0,f7"); },
            [](const auto& ie) { EXPECT_FALSE(ie.AutoDetectSettings()); }},
        RegistryCase{
            "DetectValueTooShort",
            [] { SetValue(kConnections, "\"DefaultConnectionSettings\"=hex:3c,0,0,0,1,0,0,0"); },
            [](const auto& ie) { EXPECT_FALSE(ie.AutoDetectSettings()); }},
        RegistryCase{"NoStartPage", [] { SetValue(kMain, "\"Start Page\"=-"); },
                     [](const auto& ie) { EXPECT_EQ(ie.DefaultHomePage(), ""); }},
        RegistryCase{"NoAutoDialKey", [] { ie_test::DeleteKey(kAutoDial); },
                     [](const auto& ie) { EXPECT_EQ(ie.CurrentDUN(), ""); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Loads once, deletes four values, then loads again. Some members survive a missing value and
// others fall back to false, so the reload does not reset the whole object.
TEST(IELoadTest, ValuesThatVanishedKeepTheirMembersWhereTheRulesSaySo) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    // The deletions happen between the two loads; the first load has already filled every member
    // from the template.
    Settings("\"ProxyServer\"=-");
    Settings("\"ProxyOverride\"=-");
    SetValue(kAutoDial, "\"DefaultInternet\"=-");
    Settings("\"ProxyEnable\"=-");
    // Reloading the same object is what this test checks; a fresh object would show only defaults.
    ie.LoadConfiguration();

    // Kept: the servers, the exceptions and the dial-up connection.
    EXPECT_EQ(ie.HTTPAddress(), "proxy.example.com");
    // UseSameProxy is kept together with the servers, because nothing new was parsed.
    EXPECT_TRUE(ie.UseSameProxy());
    EXPECT_EQ(ie.ProxyExceptions(), "*.example.com");
    EXPECT_EQ(ie.CurrentDUN(), "Home ISP");
    // Back to their defaults: the bypass and the proxy switch.
    EXPECT_FALSE(ie.IgnoreLocalAddresses());
    EXPECT_FALSE(ie.ProxyEnabled());
}

// Deleting the phone-book file under the machine's state leaves DUNList empty but not null, and
// the registry-based settings still load.
TEST(IEDialUpTest, WithoutDialUpNetworkingTheListIsEmptyAndTheRestLoads) {
    testing_support::TestMachine m("xp");
    // rasphone.pbk is the file whose sections supply the dial-up entry names.
    std::filesystem::remove(m->StatePath("rasphone.pbk"));
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ASSERT_NE(ie.DUNList(), nullptr);
    EXPECT_EQ(ie.DUNList()->Count(), 0);
    // The recorded connection comes from the registry, not the phone book, so it is still read
    // without the file.
    EXPECT_EQ(ie.CurrentDUN(), "Home ISP");
    EXPECT_EQ(ie.DefaultHomePage(), "http://intranet.example.com/");
}

// The list is built again on each load rather than kept from the first one. A section appended to
// the phone book shows up at the end on reload.
TEST(IEDialUpTest, EachLoadBuildsTheListAgain) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ASSERT_EQ(ie.DUNList()->Count(), 2);
    testing_support::WriteFile(
        m->StatePath("rasphone.pbk"),
        testing_support::ReadFile(m->StatePath("rasphone.pbk")) + "\n[Mobile]\nPhoneNumber=*99#\n");
    ie.LoadConfiguration();
    EXPECT_EQ(Items(ie.DUNList()), (std::vector<std::string>{"Office VPN", "Home ISP", "Mobile"}));
    // The third entry's text key is "2", its zero-based position.
    EXPECT_EQ(ie.DUNList()->Item("2"), "Mobile");
}

// On 9x the recorded connection lives under the RemoteAccess key. Without that key nothing is
// read, and applying with no connection chosen must not create it.
TEST(IEDialUpTest, On9xWithoutRemoteAccessNothingIsReadOrWritten) {
    testing_support::TestMachine m("98");
    ie_test::DeleteKey(kRemoteAccess);
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    EXPECT_EQ(ie.CurrentDUN(), "");
    EXPECT_EQ(ie.DUNList()->Count(), 0);

    // Applying does nothing while the object is unmarked, so the mark is set to force a full
    // write.
    ie.IsModified(true);
    const auto result = ie.ApplyConfiguration();
    // A fully successful apply clears the mark.
    EXPECT_TRUE(result.Succeeded());
    EXPECT_FALSE(winsys::service::KeyExists(kRemoteAccess));
    EXPECT_FALSE(ie.IsModified());
}

// Here a connection is chosen while the RemoteAccess key is missing, so recording it fails. The
// failure carries its step, source and a nonzero number, and the rest of the apply continues.
TEST(IEDialUpTest, On9xAConnectionThatCannotBeRecordedIsReported) {
    testing_support::TestMachine m("98");
    ie_test::DeleteKey(kRemoteAccess);
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    // The setter marks the object, so no IsModified(true) is needed before applying.
    ie.CurrentDUN("Home ISP");
    const auto result = ie.ApplyConfiguration();

    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].step, "SetDUN: InternetProfile");
    EXPECT_EQ(result.failures[0].source, "clsExplorer:SetDUN");
    EXPECT_NE(result.failures[0].number, 0);
    // Any failure leaves the object marked, so a later apply retries.
    EXPECT_TRUE(ie.IsModified());
    // The other settings went in all the same.
    EXPECT_EQ(Raw(kInternetSettings, "ProxyEnable")->bytes, Bytes({0, 0, 0, 0}));
}

// On 9x the chosen connection is written as a string to RemoteAccess InternetProfile, and the
// NT-style AutoDial DefaultInternet value is not created.
TEST(IEDialUpTest, On9xTheConnectionGoesToRemoteAccess) {
    testing_support::TestMachine m("98");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie.CurrentDUN("Other ISP");
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_EQ(Raw(kRemoteAccess, "InternetProfile")->bytes, SzBytes("Other ISP"));
    EXPECT_FALSE(Raw(kAutoDial, "DefaultInternet").has_value());
}

// --- Applying -------------------------------------------------------------------------------

class IEApplyTest : public ::testing::Test {
protected:
    // Every apply test starts from the xp settings already loaded into the object.
    void SetUp() override { ie.LoadConfiguration(); }

    // Declared before ie, so the machine exists when ie is constructed, since members are built in
    // declaration order.
    testing_support::TestMachine m{"xp"};
    InternetExplorerLib ie;
    // Alias through the interface, used to reach ResetFlags the same way the profile tests reach
    // it with a cast.
    IBrowser& browser = ie;
};

// Setters mark the object and ResetFlags clears the mark again. An unmarked apply then writes
// nothing and adds only its own trace line.
TEST_F(IEApplyTest, UnmarkedObjectWritesOnlyItsLogLine) {
    ie.ProxyEnabled(false);
    ie.DefaultHomePage("http://elsewhere.example.com/");
    browser.ResetFlags();
    const std::size_t before = ie_test::LogTexts(m, "Debug").size();

    EXPECT_TRUE(ie.ApplyConfiguration().Succeeded());

    const auto after = ie_test::LogTexts(m, "Debug");
    // Exactly one new Debug line: no per-setting steps ran.
    ASSERT_EQ(after.size(), before + 1);
    EXPECT_EQ(after.back(), "clsExplorer - ApplyConfiguration");
    // The template's DWORD is still there; a real write would have stored REG_BINARY (see the
    // table below).
    EXPECT_EQ(Raw(kInternetSettings, "ProxyEnable")->type, winsys::REG_DWORD);
    EXPECT_EQ(Raw(kMain, "Start Page")->bytes, SzBytes("http://intranet.example.com/"));
    // The password-cache value is absent in the template and stays absent because nothing was
    // written.
    EXPECT_FALSE(Raw(kInternetSettings, "DisablePasswordCaching").has_value());
}

TEST_F(IEApplyTest, MarkedObjectWritesEverySettingInItsOwnForm) {
    // Captured before applying, so the table can check the detection value comes back byte for
    // byte when its bit already matches.
    const std::string connections = Raw(kConnections, "DefaultConnectionSettings")->bytes;
    // Forces a full write without changing any member.
    ie.IsModified(true);
    const auto result = ie.ApplyConfiguration();

    EXPECT_TRUE(result.Succeeded());
    EXPECT_FALSE(ie.IsModified());
    // What a full write leaves behind. One-server mode writes a bare "host:port" with no protocol
    // names, ProxyEnable turns into four binary bytes even though the template held a DWORD, and
    // the bypass is appended to the exceptions as ";<local>".
    const struct {
        const char* key;
        const char* name;
        winsys::DWORD type;
        std::string bytes;
    } expected[] = {
        {kInternetSettings, "ProxyServer", winsys::REG_SZ, SzBytes("proxy.example.com:8080")},
        {kInternetSettings, "ProxyEnable", winsys::REG_BINARY, Bytes({1, 0, 0, 0})},
        {kInternetSettings, "ProxyOverride", winsys::REG_SZ, SzBytes("*.example.com;<local>")},
        {kMain, "Start Page", winsys::REG_SZ, SzBytes("http://intranet.example.com/")},
        {kInternetSettings, "EnableAutoDial", winsys::REG_BINARY, Bytes({0, 0, 0, 0})},
        {kAutoDial, "DefaultInternet", winsys::REG_SZ, SzBytes("Home ISP")},
        {kConnections, "DefaultConnectionSettings", winsys::REG_BINARY, connections},
        {kInternetSettings, "DisablePasswordCaching", winsys::REG_DWORD, Bytes({0, 0, 0, 0})},
    };
    // SCOPED_TRACE puts the value name into any failure message from this loop.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        const auto value = Raw(e.key, e.name);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, e.type);
        EXPECT_EQ(value->bytes, e.bytes);
    }
    // The script switch is off after loading xp, so no AutoConfigURL value is written.
    EXPECT_FALSE(Raw(kInternetSettings, "AutoConfigURL").has_value());
}

// Choosing dialling writes 1 as the first of four bytes, and a separate object that reads the
// machine sees dialling again.
TEST_F(IEApplyTest, ConnectionByDiallingIsWrittenAndReadBack) {
    ie.ConnectViaLAN(false);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_EQ(Raw(kInternetSettings, "EnableAutodial")->bytes, Bytes({1, 0, 0, 0}));

    InternetExplorerLib again;
    again.LoadConfiguration();
    EXPECT_FALSE(again.ConnectViaLAN());
}

// The automatic-detection flag is bit 0x08 of byte 8 in DefaultConnectionSettings. Switching it
// off turns the template's 0x0b into 0x03, and switching it back on restores 0x0b, while every
// other byte stays as it was.
TEST_F(IEApplyTest, DetectionChangesOnlyItsBit) {
    std::string bytes = Raw(kConnections, "DefaultConnectionSettings")->bytes;
    // Guards the starting byte the rest of the test derives from.
    ASSERT_EQ(bytes[8], 0x0b);
    ie.AutoDetectSettings(false);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    bytes[8] = 0x03;
    EXPECT_EQ(Raw(kConnections, "DefaultConnectionSettings")->bytes, bytes);

    ie.AutoDetectSettings(true);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    bytes[8] = 0x0b;
    EXPECT_EQ(Raw(kConnections, "DefaultConnectionSettings")->bytes, bytes);
    // Each of the two applies logged exactly one SetAutoDetectSettings trace line.
    EXPECT_EQ(ie_test::LogTexts(m, "Debug", "clsExplorer - SetAutoDetectSettings").size(), 2u);
}

// Without the value, switching detection off is a quiet success that creates nothing. Switching it
// on fails, because there are no other bytes to set the bit in.
TEST_F(IEApplyTest, DetectionCannotBeSwitchedOnWithoutItsValue) {
    SetValue(kConnections, "\"DefaultConnectionSettings\"=-");
    ie.AutoDetectSettings(false);
    EXPECT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_FALSE(Raw(kConnections, "DefaultConnectionSettings").has_value());

    ie.AutoDetectSettings(true);
    const auto result = ie.ApplyConfiguration();
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].step, "SetAutoDetectSettings: DefaultConnectionSettings");
    // The failed apply keeps the mark, and the value is still not created.
    EXPECT_TRUE(ie.IsModified());
    EXPECT_FALSE(Raw(kConnections, "DefaultConnectionSettings").has_value());
    // The failure is also logged once at ERROR level.
    EXPECT_EQ(ie_test::LogTexts(m, "ERROR", "Automatic detection cannot be switched on").size(),
              1u);
}

// A five-byte value has no byte 8. Switching detection off succeeds and leaves those bytes
// untouched.
TEST_F(IEApplyTest, DetectionOffLeavesAValueTooShortAlone) {
    SetValue(kConnections, "\"DefaultConnectionSettings\"=hex:3c,00,00,00,01");
    ie.AutoDetectSettings(false);
    EXPECT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_EQ(Raw(kConnections, "DefaultConnectionSettings")->bytes, Bytes({0x3c, 0, 0, 0, 1}));
}

// The script address is stored in the registry only while the switch is on. Switching off removes
// the value but keeps the address in the member.
TEST_F(IEApplyTest, ScriptAddressWrittenOnlyWhileInUse) {
    ie.AutoConfigURL("http://cfg.example.com/p.pac");
    ie.UseAutoConfigURL(true);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_EQ(Raw(kInternetSettings, "AutoConfigURL")->bytes,
              SzBytes("http://cfg.example.com/p.pac"));

    ie.UseAutoConfigURL(false);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_FALSE(Raw(kInternetSettings, "AutoConfigURL").has_value());
    // The member keeps the address, so switching back on later can write it again.
    EXPECT_EQ(ie.AutoConfigURL(), "http://cfg.example.com/p.pac");
}

// A bypass without exceptions is written with a leading separator, ";<local>". Reading it back
// strips both, giving empty exceptions with the bypass on.
TEST_F(IEApplyTest, LocalBypassWithoutExceptionsRoundTrips) {
    ie.ProxyExceptions("");
    ie.IgnoreLocalAddresses(true);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_EQ(Raw(kInternetSettings, "ProxyOverride")->bytes, SzBytes(";<local>"));

    InternetExplorerLib again;
    again.LoadConfiguration();
    EXPECT_EQ(again.ProxyExceptions(), "");
    EXPECT_TRUE(again.IgnoreLocalAddresses());
}

// Every member is changed, applied, and read back by a separate object, and the snapshots must
// match.
TEST_F(IEApplyTest, AppliedSettingsReadBackTheSame) {
    ie.UseSameProxy(false);
    ie.HTTPAddress("w.example.com");
    ie.HTTPPort("80");
    ie.FTPAddress("f.example.com");
    // An empty port makes the ftp entry get written without ':'.
    ie.FTPPort("");
    // An empty gopher server is left out of the per-protocol text altogether.
    ie.GopherAddress("");
    ie.GopherPort("");
    ie.SecureAddress("s.example.com");
    ie.SecurePort("443");
    ie.SocksAddress("socks.example.com");
    ie.SocksPort("1080");
    ie.ProxyEnabled(false);
    ie.ProxyExceptions("a;b");
    ie.IgnoreLocalAddresses(false);
    ie.DefaultHomePage("about:blank");
    ie.ConnectViaLAN(false);
    ie.CurrentDUN("Office VPN");
    ie.AutoDetectSettings(false);
    ie.AutoConfigURL("http://cfg/p.pac");
    ie.UseAutoConfigURL(true);
    ie.DisablePWDCache(true);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());

    InternetExplorerLib again;
    again.LoadConfiguration();
    EXPECT_EQ(Snapshot(again), Snapshot(ie));
    // Entries are written in ftp, http, https, socks order, and the secure server appears under
    // the name "https".
    EXPECT_EQ(Raw(kInternetSettings, "ProxyServer")->bytes,
              SzBytes("ftp=f.example.com;http=w.example.com:80;https=s.example.com:443;"
                      "socks=socks.example.com:1080"));
}

// A standard user cannot write AutoDial DefaultInternet. Choosing another connection therefore
// fails with access denied while the proxy change still lands.
TEST(IEStandardUserTest, AConnectionTheUserMayNotRecordIsReported) {
    testing_support::TestMachine m("xp");
    m->SetStandardUser(true);
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie.CurrentDUN("Office VPN");
    ie.HTTPAddress("changed.example.com");
    const auto result = ie.ApplyConfiguration();

    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].step, "SetDUN: DefaultInternet");
    EXPECT_EQ(result.failures[0].number, 5);  // access denied
    EXPECT_TRUE(ie.IsModified());
    // The machine's recorded connection is unchanged.
    EXPECT_EQ(Raw(kAutoDial, "DefaultInternet")->bytes, SzBytes("Home ISP"));
    // The user's own settings went in.
    EXPECT_EQ(Raw(kInternetSettings, "ProxyServer")->bytes, SzBytes("changed.example.com:8080"));
    const auto errors = ie_test::LogTexts(m, "ERROR", "The registry value DefaultInternet");
    ASSERT_EQ(errors.size(), 1u);
    // The ERROR line names the source that failed.
    EXPECT_NE(errors[0].find("clsExplorer:SetDUN"), std::string::npos);
}

// A standard user cannot write the machine's AutoDial key: applying fails only where the
// connection to record differs from the one the machine holds.
struct StandardUserCase {
    // Generated test name.
    const char* name;
    // Template to start from.
    const char* machine;
    const char* connection;  // nullptr: the one read from the machine
    // Whether applying must report the DefaultInternet failure.
    bool fails;
};

class IEStandardUserDialUpTest : public ::testing::TestWithParam<StandardUserCase> {};

// The HTTP address is changed in every case, so applying always has something to write, and the
// last check confirms it lands whatever happens to the connection.
TEST_P(IEStandardUserDialUpTest, OnlyAConnectionThatDiffersFails) {
    const StandardUserCase& c = GetParam();
    testing_support::TestMachine m(c.machine);
    m->SetStandardUser(true);
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    // Null keeps the loaded connection; an empty string clears it.
    if (c.connection != nullptr) {
        ie.CurrentDUN(c.connection);
    }
    ie.HTTPAddress("changed.example.com");
    const auto result = ie.ApplyConfiguration();

    // Success and the mark move together: success clears it and failure keeps it.
    EXPECT_EQ(result.Succeeded(), !c.fails);
    EXPECT_EQ(ie.IsModified(), c.fails);
    if (c.fails) {
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].step, "SetDUN: DefaultInternet");
    }
    EXPECT_EQ(ie_test::LogTexts(m, "ERROR", "The registry value DefaultInternet").size(),
              c.fails ? 1u : 0u);
    EXPECT_EQ(Raw(kInternetSettings, "ProxyServer")->bytes, SzBytes("changed.example.com:8080"));
}

// xp records Home ISP, so keeping it writes nothing denied, while clearing it differs and fails.
// 2000 records none, so choosing none passes and choosing Head Office fails. nt4, 2003 and xphome
// keep their recorded state and pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, IEStandardUserDialUpTest,
    ::testing::Values(StandardUserCase{"XpRecordedConnectionKept", "xp", nullptr, false},
                      StandardUserCase{"XpConnectionCleared", "xp", "", true},
                      StandardUserCase{"W2kNoneRecordedNoneChosen", "2000", nullptr, false},
                      StandardUserCase{"W2kNoneRecordedOneChosen", "2000", "Head Office", true},
                      StandardUserCase{"Nt4NoneRecordedNoneChosen", "nt4", nullptr, false},
                      StandardUserCase{"W2003NoneRecordedNoneChosen", "2003", nullptr, false},
                      StandardUserCase{"XpHomeNoneRecordedNoneChosen", "xphome", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The profile section --------------------------------------------------------------------

TEST(IEProfileTest, SavesTheNineKeysInOrder) {
    // Saving writes the members' values no matter what the mark says. It writes nine keys in a
    // fixed order, ending each line in CRLF. Flags are written as 1 or 0, with EnableAutoDial as
    // the inverse of ConnectViaLAN, so LAN gives 0. The bypass is folded into ProxyOverride, and
    // an empty script address is still written as an empty key.
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie.DisablePWDCache(true);
    // ResetFlags is reached through the IBrowser interface, hence the cast.
    static_cast<IBrowser&>(ie).ResetFlags();
    // The file starts with no contents, so Contents() below holds only what the save wrote.
    ie_test::ProfileFile file;
    ASSERT_TRUE(ie.SaveConfigurationFile(file.Path()).Succeeded());

    EXPECT_EQ(file.Contents(),
              "[Internet Explorer]\r\n"
              "ProxyServer=proxy.example.com:8080\r\n"
              "DialupISP=Home ISP\r\n"
              "ProxyEnable=1\r\n"
              "EnableAutoDial=0\r\n"
              "AutoDetectSettings=1\r\n"
              "AutoConfigURL=\r\n"
              "ProxyOverride=*.example.com;<local>\r\n"
              "DisablePWDCache=1\r\n"
              "DefHomePage=http://intranet.example.com/\r\n");
    // Saving leaves the mark clear.
    EXPECT_FALSE(ie.IsModified());
}

// One section text loaded into an object that holds the xp machine's settings.
struct SectionCase {
    // Generated test name.
    const char* name;
    // Key lines appended under the section header.
    std::string section;
    // Expectations on the object after the section has loaded.
    std::function<void(const InternetExplorerLib&)> check;
};

class IEProfileLoadTest : public ::testing::TestWithParam<SectionCase> {};

// Each case starts from loaded xp plus a socks address, which the template lacks, with the mark
// cleared. That shows whether loading ProxyServer touches socks, and that loading a section never
// marks the object.
TEST_P(IEProfileLoadTest, LoadsByTheSectionsRules) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie.SocksAddress("socks.example.com");
    static_cast<IBrowser&>(ie).ResetFlags();
    // The header is prepended here, so cases hold only their key lines.
    ie_test::ProfileFile file("[Internet Explorer]\n" + GetParam().section);
    EXPECT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
    GetParam().check(ie);
    EXPECT_FALSE(ie.IsModified());
}

// EnableAutoDial in a section: an absent key keeps the loaded LAN setting, an empty value or 1
// means dialling, and 0 means LAN.
INSTANTIATE_TEST_SUITE_P(
    Cases, IEProfileLoadTest,
    ::testing::Values(
        SectionCase{"LocalAloneIsTheBypass", "ProxyOverride=<local>\n",
                    [](const auto& ie) {
                        // As with the registry, "<local>" alone becomes the bypass with no
                        // exceptions.
                        EXPECT_EQ(ie.ProxyExceptions(), "");
                        EXPECT_TRUE(ie.IgnoreLocalAddresses());
                    }},
        SectionCase{"SeparatorAndLocal", "ProxyOverride=;<local>\n",
                    [](const auto& ie) {
                        // The ";<local>" form that applying writes loads back the same way.
                        EXPECT_EQ(ie.ProxyExceptions(), "");
                        EXPECT_TRUE(ie.IgnoreLocalAddresses());
                    }},
        SectionCase{"HostsWithoutBypass", "ProxyOverride=a;b\n",
                    [](const auto& ie) {
                        // Without "<local>" the bypass is switched off, not kept from the machine.
                        EXPECT_EQ(ie.ProxyExceptions(), "a;b");
                        EXPECT_FALSE(ie.IgnoreLocalAddresses());
                    }},
        SectionCase{"AutoDialMissingKeepsTheConnection", "ProxyEnable=1\n",
                    [](const auto& ie) { EXPECT_TRUE(ie.ConnectViaLAN()); }},
        SectionCase{"AutoDialEmptyMeansDialling", "EnableAutoDial=\n",
                    [](const auto& ie) { EXPECT_FALSE(ie.ConnectViaLAN()); }},
        SectionCase{"AutoDialOneMeansDialling", "EnableAutoDial=1\n",
                    [](const auto& ie) { EXPECT_FALSE(ie.ConnectViaLAN()); }},
        SectionCase{"AutoDialZeroMeansLan", "EnableAutoDial=0\n",
                    [](const auto& ie) { EXPECT_TRUE(ie.ConnectViaLAN()); }},
        SectionCase{"IgnoredProxyServerKeepsAllServers",
                    "ProxyServer={IGNORE}\nEnableAutoDial={IGNORE}\nProxyOverride={IGNORE}\n",
                    [](const auto& ie) {
                        // "{IGNORE}" in capitals leaves each member as it was, including all four
                        // one-server entries and the socks server. The lower-case case below shows
                        // the marker is case-sensitive.
                        EXPECT_TRUE(ie.UseSameProxy());
                        EXPECT_EQ(ie.GopherAddress(), "proxy.example.com");
                        EXPECT_EQ(ie.SecurePort(), "8080");
                        EXPECT_EQ(ie.SocksAddress(), "socks.example.com");
                        EXPECT_TRUE(ie.ConnectViaLAN());
                        EXPECT_EQ(ie.ProxyExceptions(), "*.example.com");
                        EXPECT_TRUE(ie.IgnoreLocalAddresses());
                    }},
        SectionCase{"ServersWithoutSocksKeepSocks", "ProxyServer=ftp=f:21\n",
                    [](const auto& ie) {
                        // A per-protocol list switches one-server mode off and empties the
                        // protocols it does not name, such as http here. Socks keeps its value
                        // when not listed.
                        EXPECT_FALSE(ie.UseSameProxy());
                        EXPECT_EQ(ie.HTTPAddress(), "");
                        EXPECT_EQ(ie.FTPAddress(), "f");
                        EXPECT_EQ(ie.SocksAddress(), "socks.example.com");
                    }},
        SectionCase{"ScriptLoadedAndSwitchedOn", "AutoConfigURL=http://cfg/p.pac\n",
                    [](const auto& ie) {
                        // Loading an address switches the script on, as reading the machine does.
                        EXPECT_EQ(ie.AutoConfigURL(), "http://cfg/p.pac");
                        EXPECT_TRUE(ie.UseAutoConfigURL());
                    }},
        SectionCase{"ConnectionOutsideTheList", "DialupISP=Nowhere\n",
                    [](const auto& ie) {
                        // A connection name missing from the phone book is taken as given, and the
                        // list is not changed.
                        EXPECT_EQ(ie.CurrentDUN(), "Nowhere");
                        EXPECT_EQ(ie.DUNList()->Count(), 2);
                    }},
        SectionCase{"ConditionForXp",
                    "ProxyEnable=IsWindowsXP(\"0\",\"1\")\n"
                    "DefHomePage=iswindows2000(\"http://w2k/\",\"http://other/\")\n",
                    [](const auto& ie) {
                        // On the xp machine IsWindowsXP("0","1") yields its first argument, so
                        // ProxyEnable is 0. iswindows2000 in lower case is still evaluated, and
                        // yields its second argument here.
                        EXPECT_FALSE(ie.ProxyEnabled());
                        EXPECT_EQ(ie.DefaultHomePage(), "http://other/");
                    }},
        SectionCase{"IgnoreInOtherCaseIsAValue", "DisablePWDCache={ignore}\nDefHomePage={ignore}\n",
                    [](const auto& ie) {
                        // Lower-case "{ignore}" is an ordinary value: it is not "1", so the flag
                        // is off, and the home page takes it literally.
                        EXPECT_FALSE(ie.DisablePWDCache());
                        EXPECT_EQ(ie.DefaultHomePage(), "{ignore}");
                    }},
        // Keys the section does not hold leave every value as it is; keys present and
        // empty empty them.
        SectionCase{"EmptySectionKeepsEverything", "",
                    [](const auto& ie) {
                        // The xp snapshot plus the socks address set before loading: nothing
                        // changed.
                        EXPECT_EQ(Snapshot(ie),
                                  "http=proxy.example.com|8080 ftp=proxy.example.com|8080 "
                                  "gopher=proxy.example.com|8080 secure=proxy.example.com|8080 "
                                  "socks=socks.example.com| same=1 enabled=1 "
                                  "exceptions=*.example.com local=1 "
                                  "home=http://intranet.example.com/ lan=1 dun=Home ISP detect=1 "
                                  "script= usescript=0 pwd=0");
                    }},
        SectionCase{"EmptyKeysEmptyEverything",
                    "ProxyServer=\nDialupISP=\nProxyEnable=\nEnableAutoDial=\n"
                    "AutoDetectSettings=\nAutoConfigURL=\nProxyOverride=\nDisablePWDCache=\n"
                    "DefHomePage=\n",
                    [](const auto& ie) {
                        // Every member is emptied or switched off, including lan=0, since empty
                        // EnableAutoDial means dialling. Only socks survives, because ProxyServer
                        // empty names no socks entry.
                        EXPECT_EQ(Snapshot(ie),
                                  "http=| ftp=| gopher=| secure=| socks=socks.example.com| "
                                  "same=0 enabled=0 exceptions= local=0 home= lan=0 dun= "
                                  "detect=0 script= usescript=0 pwd=0");
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading a section changes members only: the registry keeps its value, an unmarked object stays
// unmarked, and a marked one stays marked.
TEST(IEProfileTest, LoadingKeepsTheMarkAndTheRegistry) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    // Debug lines so far; lines after this index belong to the two section loads.
    const std::size_t logged = ie_test::LogTexts(m, "Debug").size();
    ie_test::ProfileFile file("[Internet Explorer]\nProxyServer=other:1\nProxyEnable=0\n");
    ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
    EXPECT_FALSE(ie.IsModified());
    EXPECT_EQ(ie.HTTPAddress(), "other");
    // The registry still holds the template's server, so nothing was written.
    EXPECT_EQ(Raw(kInternetSettings, "ProxyServer")->bytes, SzBytes("proxy.example.com:8080"));

    ie.IsModified(true);
    ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
    EXPECT_TRUE(ie.IsModified());
    // Only the proxy text's own trace line, once per load; no registry step ran.
    const auto debug = ie_test::LogTexts(m, "Debug");
    ASSERT_GE(debug.size(), logged);
    for (std::size_t i = logged; i < debug.size(); ++i) {
        // rfind with position 0 tests for the "clsExplorer - get" prefix, so no registry-reading
        // step ran during either load.
        EXPECT_EQ(debug[i].rfind("clsExplorer - get", 0), std::string::npos) << debug[i];
    }
}

// A 300-character value is loaded without being cut short. The object was never loaded from the
// machine, so section loading does not depend on that.
TEST(IEProfileTest, LongValueArrivesWhole) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie_test::ProfileFile file("[Internet Explorer]\nDefHomePage=" + std::string(300, 'p') + "\n");
    ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
    EXPECT_EQ(ie.DefaultHomePage(), std::string(300, 'p'));
}

// An unclosed condition fails only its own key, which keeps its member value, and the keys after
// it still load.
TEST(IEProfileTest, DamagedConditionIsReportedAndTheRestLoads) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie_test::ProfileFile file(
        "[Internet Explorer]\nProxyServer=IsWindowsXP(broken\nDefHomePage=http://next/\n");
    const auto result = ie.LoadConfigurationFile(file.Path());
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].step, "[Internet Explorer] ProxyServer");
    EXPECT_EQ(result.failures[0].source, "clsExplorer:LoadConfigurationFile");
    EXPECT_EQ(ie.HTTPAddress(), "proxy.example.com");
    EXPECT_EQ(ie.DefaultHomePage(), "http://next/");
    const auto errors = ie_test::LogTexts(m, "ERROR");
    ASSERT_EQ(errors.size(), 1u);
    // The ERROR line format is "description (number) : source", built from the reported failure.
    EXPECT_EQ(errors[0], result.failures[0].description + " (" +
                             std::to_string(result.failures[0].number) +
                             ") : clsExplorer:LoadConfigurationFile");
}

// A saved section loaded into another loaded object must reproduce every member, including
// per-protocol servers, a gopher server without a port, and the bypass without exceptions.
TEST(IEProfileTest, SavedSectionLoadsBackToTheSameSettings) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie.UseSameProxy(false);
    ie.HTTPAddress("w");
    ie.HTTPPort("80");
    ie.GopherAddress("g");
    ie.SocksAddress("s");
    ie.SocksPort("1080");
    ie.ProxyExceptions("");
    ie.ConnectViaLAN(false);
    ie.CurrentDUN("Office VPN");
    ie.AutoConfigURL("http://cfg/p.pac");
    ie.UseAutoConfigURL(true);
    ie_test::ProfileFile file;
    ASSERT_TRUE(ie.SaveConfigurationFile(file.Path()).Succeeded());

    InternetExplorerLib other;
    // other first holds the plain xp settings, so any key the save left out would show up as a
    // difference.
    other.LoadConfiguration();
    ASSERT_TRUE(other.LoadConfigurationFile(file.Path()).Succeeded());
    EXPECT_EQ(Snapshot(other), Snapshot(ie));
}

// In one-server mode only the HTTP server is saved. Loading it fills ftp, gopher and secure with
// the HTTP address and port, overwriting the "forgotten" ftp address.
TEST(IEProfileTest, OneServerForAllComesBackForEveryProtocol) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    ie.UseSameProxy(true);
    ie.HTTPAddress("proxy1");
    ie.HTTPPort("800");
    ie.FTPAddress("forgotten");
    ie_test::ProfileFile file;
    ASSERT_TRUE(ie.SaveConfigurationFile(file.Path()).Succeeded());
    ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
    for (const auto& [address, port] :
         {std::pair{ie.FTPAddress(), ie.FTPPort()}, std::pair{ie.GopherAddress(), ie.GopherPort()},
          std::pair{ie.SecureAddress(), ie.SecurePort()}}) {
        EXPECT_EQ(address, "proxy1");
        EXPECT_EQ(port, "800");
    }
}

// The directory does not exist, so each of the nine keys fails on its own, in save order, and each
// logs one ERROR line.
TEST(IEProfileTest, AFileThatCannotBeWrittenIsReported) {
    testing_support::TestMachine m("xp");
    InternetExplorerLib ie;
    testing_support::TempDir dir;
    const auto result = ie.SaveConfigurationFile((dir.Path() / "missing" / "p.wdo").string());
    ASSERT_EQ(result.failures.size(), 9u);
    EXPECT_EQ(result.failures[0].step, "[Internet Explorer] ProxyServer");
    EXPECT_EQ(result.failures[8].step, "[Internet Explorer] DefHomePage");
    EXPECT_EQ(result.failures[0].source, "clsExplorer:SaveConfigurationFile");
    // One ERROR line per key that was not written.
    const auto errors = ie_test::LogTexts(m, "ERROR");
    ASSERT_EQ(errors.size(), 9u);
    for (const auto& line : errors) {
        EXPECT_NE(line.find(") : clsExplorer:SaveConfigurationFile"), std::string::npos) << line;
    }
}

// The profile keeps the address only; its switch follows from it as when the machine is
// read: a blank address switches the script off, an address on, and "{IGNORE}" or a key
// the profile does not hold leaves both.
TEST(IEProfileTest, LoadingAScriptAddressSetsItsSwitchAsReadingTheMachineDoes) {
    // Each row gives the registry state before loading, the profile line, and the expected address
    // and switch afterwards.
    const struct {
        const char* name;
        const char* machine;  // the AutoConfigURL registry value, or null
        const char* profile;  // the key's line in the profile, or null
        const char* address;
        // Expected UseAutoConfigURL after loading the profile.
        bool used;
    } cases[] = {
        {"BlankSwitchesOff", "http://cfg.example.com/p.pac", "AutoConfigURL=   ", "", false},
        {"MissingKeepsBoth", "http://cfg.example.com/p.pac", nullptr,
         "http://cfg.example.com/p.pac", true},
        {"AddressSwitchesOn", nullptr, "AutoConfigURL=http://wpad/p.pac", "http://wpad/p.pac",
         true},
        {"IgnoreKeepsBoth", "http://cfg.example.com/p.pac", "AutoConfigURL={IGNORE}",
         "http://cfg.example.com/p.pac", true},
    };
    // Each row gets its own machine, built inside the loop, so a registry edit from one row cannot
    // reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestMachine m("xp");
        // With null the xp template is left without AutoConfigURL, so the switch starts off.
        if (c.machine != nullptr)
            Settings(std::string("\"AutoConfigURL\"=\"") + c.machine + "\"");
        InternetExplorerLib ie;
        ie.LoadConfiguration();
        // Precondition: reading the machine switches the script on exactly when an address was
        // written.
        ASSERT_EQ(ie.UseAutoConfigURL(), c.machine != nullptr);
        // A null profile line leaves the section with just an empty line, so the key is missing.
        ie_test::ProfileFile file(std::string("[Internet Explorer]\n") +
                                  (c.profile != nullptr ? c.profile : "") + "\n");
        ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
        EXPECT_EQ(ie.AutoConfigURL(), c.address);
        EXPECT_EQ(ie.UseAutoConfigURL(), c.used);
    }
}

}  // namespace
