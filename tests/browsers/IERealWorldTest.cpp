// Internet Explorer settings as users really have them: exceptions after "<local>", proxy
// texts with empty entries and blanks, a DefaultConnectionSettings value too short for the
// detection flag, values that are not there, a start page kept as REG_EXPAND_SZ. An apply
// that changed one setting leaves every other value byte for byte.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "browsers/InternetExplorerLib.h"
#include "tests/browsers/IETestSupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/RegFile.h"
#include "winsys/WinTypes.h"

namespace {

using browsers::InternetExplorerLib;
using ie_test::Bytes;
using ie_test::kConnections;
using ie_test::kInternetSettings;
using ie_test::kMain;
using ie_test::Raw;
using ie_test::SetValue;
using ie_test::SzBytes;

class IERealWorldTest : public ::testing::Test {
protected:
    std::string Export(const char* key) { return winsys::ExportRegText(m->Reg(), key); }

    testing_support::TestMachine m{"xp"};
};

TEST_F(IERealWorldTest, HomePageApplyLeavesExceptionsAndProxiesByteForByte) {
    SetValue(kInternetSettings, "\"ProxyOverride\"=\"a.example.com;<local>;b.example.com;10.*\"");
    SetValue(kInternetSettings, "\"ProxyServer\"=\" http=p:80;;ftp=f:21; https=s:443 \"");
    // The other values in the forms an apply writes them (a REG_DWORD ProxyEnable, say, is
    // written back as the four bytes Internet Explorer itself writes).
    SetValue(kInternetSettings, "\"ProxyEnable\"=hex:01,00,00,00");
    SetValue(kInternetSettings, "\"EnableAutodial\"=hex:00,00,00,00");
    SetValue(kInternetSettings, "\"DisablePasswordCaching\"=dword:00000000");
    const std::string settingsBefore = Export(kInternetSettings);
    const std::string mainBefore = Export(kMain);
    std::string oldStartPage = Raw(kMain, "Start Page")->bytes;
    oldStartPage.pop_back();  // its NUL

    InternetExplorerLib ie;
    ie.LoadConfiguration();
    EXPECT_EQ(ie.ProxyExceptions(), "a.example.com;b.example.com;10.*");
    EXPECT_TRUE(ie.IgnoreLocalAddresses());
    EXPECT_EQ(ie.HTTPAddress(), "p");
    EXPECT_EQ(ie.FTPAddress(), "f");
    EXPECT_EQ(ie.FTPPort(), "21");
    EXPECT_EQ(ie.SecureAddress(), "s");
    EXPECT_EQ(ie.SecurePort(), "443");

    ie.DefaultHomePage("http://intra.example.com/");
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());

    EXPECT_EQ(Export(kInternetSettings), settingsBefore);
    std::string mainExpected = mainBefore;
    const std::string oldPage = "\"Start Page\"=\"" + oldStartPage + "\"";
    ASSERT_NE(mainExpected.find(oldPage), std::string::npos);
    mainExpected.replace(mainExpected.find(oldPage), oldPage.size(),
                         "\"Start Page\"=\"http://intra.example.com/\"");
    EXPECT_EQ(Export(kMain), mainExpected);
}

TEST_F(IERealWorldTest, ChangedExceptionsKeepEveryEntryAndTheBypassOnce) {
    SetValue(kInternetSettings, "\"ProxyOverride\"=\"a.example.com;<LOCAL>;b.example.com;10.*\"");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie.ProxyExceptions(ie.ProxyExceptions() + ";c.example.com");
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_EQ(Raw(kInternetSettings, "ProxyOverride")->bytes,
              SzBytes("a.example.com;b.example.com;10.*;c.example.com;<local>"));

    InternetExplorerLib again;
    again.LoadConfiguration();
    EXPECT_EQ(again.ProxyExceptions(), "a.example.com;b.example.com;10.*;c.example.com");
    EXPECT_TRUE(again.IgnoreLocalAddresses());
}

TEST_F(IERealWorldTest, ChangedProxyWritesEveryServerThatWasRead) {
    SetValue(kInternetSettings, "\"ProxyServer\"=\"http=p:80;;ftp=f:21; socks=k:1080\"");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie.HTTPPort("8080");
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    EXPECT_EQ(Raw(kInternetSettings, "ProxyServer")->bytes,
              SzBytes("ftp=f:21;http=p:8080;socks=k:1080"));
}

TEST_F(IERealWorldTest, DetectionOverAShortValueWritesTheUsualLayout) {
    SetValue(kConnections, "\"DefaultConnectionSettings\"=hex:3c,00,00,00,05");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    EXPECT_FALSE(ie.AutoDetectSettings());
    ie.AutoDetectSettings(true);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());

    std::string expected(52, '\0');
    expected[0] = 0x3c;
    expected[4] = 0x05;
    expected[8] = 0x09;  // a direct connection, detection on
    const auto stored = Raw(kConnections, "DefaultConnectionSettings");
    EXPECT_EQ(stored->type, winsys::REG_BINARY);
    EXPECT_EQ(stored->bytes, expected);

    // A later apply of anything else goes through, and detection reads back on.
    ie.DefaultHomePage("http://next.example.com/");
    EXPECT_TRUE(ie.ApplyConfiguration().Succeeded());
    InternetExplorerLib again;
    again.LoadConfiguration();
    EXPECT_TRUE(again.AutoDetectSettings());
    EXPECT_EQ(ie_test::LogTexts(m, "ERROR", "").size(), 0u);
}

TEST_F(IERealWorldTest, DetectionWithoutItsValueReportsTheRealCause) {
    SetValue(kConnections, "\"DefaultConnectionSettings\"=-");
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie.AutoDetectSettings(true);
    const auto result = ie.ApplyConfiguration();
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].number, static_cast<std::int32_t>(winsys::ERROR_FILE_NOT_FOUND));
    const auto errors = ie_test::LogTexts(m, "ERROR", "");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("(2)"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find("(0)"), std::string::npos) << errors[0];
}

// --- A profile's section applied to a machine as it is ---------------------------------------

// A value as it should be stored afterwards; no type for a value that must not be there.
struct Stored {
    const char* key;
    const char* name;
    std::optional<winsys::DWORD> type;
    std::string bytes = {};
};

struct MachineCase {
    const char* name;
    const char* os;
    // REGEDIT4 assignments to a key; without a key, a whole REGEDIT4 text.
    std::vector<std::pair<const char*, std::string>> values;
    std::string section;  // of [Internet Explorer]
    std::vector<Stored> expected;
};

void PrintTo(const MachineCase& c, std::ostream* os) {
    *os << c.name;
}

// A REG_EXPAND_SZ value in REGEDIT4 form: hex(2): and the text's bytes with their NUL.
std::string ExpandSz(const std::string& name, const std::string& text) {
    std::string line = "\"" + name + "\"=hex(2):";
    char hex[4];
    for (const char c : SzBytes(text)) {
        std::snprintf(hex, sizeof hex, "%02x,", static_cast<unsigned char>(c));
        line += hex;
    }
    line.pop_back();
    return line;
}

const std::string kUserStartPage = "%USERPROFILE%\\start.htm";

class IEMachineApplyTest : public ::testing::TestWithParam<MachineCase> {};

// As the profile document does it: the machine's settings, then the profile's over them,
// marked and applied.
TEST_P(IEMachineApplyTest, WritesWhatTheProfileChangedAndNothingElse) {
    const MachineCase& c = GetParam();
    testing_support::TestMachine m(c.os);
    for (const auto& [key, assignment] : c.values) {
        if (key == nullptr) {
            ie_test::ImportReg(assignment);
        } else {
            SetValue(key, assignment);
        }
    }
    InternetExplorerLib ie;
    ie.LoadConfiguration();
    ie_test::ProfileFile file("[Internet Explorer]\n" + c.section);
    ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
    ie.IsModified(true);
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());

    for (const Stored& e : c.expected) {
        SCOPED_TRACE(e.name);
        const auto value = Raw(e.key, e.name);
        if (!e.type.has_value()) {
            EXPECT_FALSE(value.has_value());
            continue;
        }
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->type, *e.type);
        EXPECT_EQ(value->bytes, e.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IEMachineApplyTest,
    ::testing::ValuesIn(std::vector<MachineCase>{
        // A SOCKS server the stored text lacks is a change, also where the other servers
        // are the same.
        {"SocksJoinsTheStoredServerOnXp",
         "xp",
         {{kInternetSettings, "\"ProxyServer\"=\"http=a:80\""}},
         "ProxyServer=http=a:80;socks=s:1080\n",
         {{kInternetSettings, "ProxyServer", winsys::REG_SZ, SzBytes("http=a:80;socks=s:1080")}}},
        {"SocksAloneWhereNoProxyWasOn2000",
         "2000",
         {{kInternetSettings, "\"ProxyServer\"=\"\""},
          {kInternetSettings, "\"ProxyEnable\"=hex:00,00,00,00"}},
         "ProxyServer=socks=s:1080\nProxyEnable=1\n",
         {{kInternetSettings, "ProxyServer", winsys::REG_SZ, SzBytes("socks=s:1080")},
          {kInternetSettings, "ProxyEnable", winsys::REG_BINARY, Bytes({1, 0, 0, 0})}}},
        {"SocksAloneWhereNoProxyWasOn98",
         "98",
         {{kInternetSettings, "\"ProxyServer\"=\"\""}},
         "ProxyServer=socks=s:1080\nProxyEnable=1\n",
         {{kInternetSettings, "ProxyServer", winsys::REG_SZ, SzBytes("socks=s:1080")}}},
        // The same servers in another order and with blanks: the text stays as it is.
        {"SameServersKeepTheirText",
         "xp",
         {{kInternetSettings, "\"ProxyServer\"=\" http=p:80;;socks=k:1080; ftp=f:21 \""}},
         "ProxyServer=ftp=f:21;http=p:80;socks=k:1080\n",
         {{kInternetSettings, "ProxyServer", winsys::REG_SZ,
           SzBytes(" http=p:80;;socks=k:1080; ftp=f:21 ")}}},
        // One server for all cannot hold the SOCKS server the list had: the text changes.
        {"OneForAllReplacesAListWithSocks",
         "xp",
         {{kInternetSettings, "\"ProxyServer\"=\"http=p:80;socks=k:1080\""}},
         "ProxyServer=p:80\n",
         {{kInternetSettings, "ProxyServer", winsys::REG_SZ, SzBytes("p:80")}}},
        // No EnableAutodial is Windows never dialling: a profile that does not speak of
        // dialling does not switch it on.
        {"NoAutoDialStaysTheLocalNetworkOnXp",
         "xp",
         {{kInternetSettings, "\"EnableAutodial\"=-"}},
         "ProxyServer=newproxy:3128\n",
         {{kInternetSettings, "EnableAutodial", winsys::REG_BINARY, Bytes({0, 0, 0, 0})}}},
        {"NoAutoDialStaysTheLocalNetworkOn2000",
         "2000",
         {{kInternetSettings, "\"EnableAutodial\"=-"}},
         "ProxyServer=newproxy:3128\n",
         {{kInternetSettings, "EnableAutodial", winsys::REG_BINARY, Bytes({0, 0, 0, 0})}}},
        {"NoAutoDialButTheProfileDials",
         "xp",
         {{kInternetSettings, "\"EnableAutodial\"=-"}},
         "EnableAutoDial=1\n",
         {{kInternetSettings, "EnableAutodial", winsys::REG_BINARY, Bytes({1, 0, 0, 0})}}},
        // A start page Windows expands stays so, unchanged or still naming a variable.
        {"ExpandableStartPageUnchanged",
         "xp",
         {{kMain, ExpandSz("Start Page", kUserStartPage)}},
         "ProxyServer=newproxy:3128\n",
         {{kMain, "Start Page", winsys::REG_EXPAND_SZ, SzBytes("%USERPROFILE%\\start.htm")}}},
        {"ExpandableStartPageChangedToAnotherVariable",
         "xp",
         {{kMain, ExpandSz("Start Page", kUserStartPage)}},
         "DefHomePage=%HOMEDRIVE%\\home.htm\n",
         {{kMain, "Start Page", winsys::REG_EXPAND_SZ, SzBytes("%HOMEDRIVE%\\home.htm")}}},
        {"ExpandableStartPageChangedToAnAddress",
         "2000",
         {{kMain, ExpandSz("Start Page", kUserStartPage)}},
         "DefHomePage=http://new.example.com/\n",
         {{kMain, "Start Page", winsys::REG_SZ, SzBytes("http://new.example.com/")}}},
        {"PlainStartPageStaysPlain",
         "xp",
         {},
         "DefHomePage=%TEMP%\\x.htm\n",
         {{kMain, "Start Page", winsys::REG_SZ, SzBytes("%TEMP%\\x.htm")}}},
        // No start page is not an empty one: nothing is made unless the profile names one.
        {"NoStartPageStaysNone",
         "xp",
         {{kMain, "\"Start Page\"=-"}},
         "ProxyServer=newproxy:3128\n",
         {{kMain, "Start Page", std::nullopt}}},
        {"NoMainKeyStaysNone",
         "2000",
         {{nullptr, "[-" + std::string(kMain) + "]"}},
         "ProxyServer=newproxy:3128\n",
         {{kMain, "Start Page", std::nullopt}}},
        {"NoStartPageGetsTheProfilesOne",
         "98",
         {{kMain, "\"Start Page\"=-"}},
         "DefHomePage=http://new.example.com/\n",
         {{kMain, "Start Page", winsys::REG_SZ, SzBytes("http://new.example.com/")}}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
