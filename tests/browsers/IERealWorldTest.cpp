// Internet Explorer settings as users really have them: exceptions after "<local>", proxy
// texts with empty entries and blanks, a DefaultConnectionSettings value too short for the
// detection flag. An apply that changed one setting leaves every other value byte for byte.

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
