// A ProxyServer value of the machine that does not read whole into the servers: the servers
// held are not the machine's, so a save leaves the key out and an apply leaves the value as
// it stands, until servers are given. A profile's text that does not read whole is refused.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "browsers/InternetExplorerLib.h"
#include "tests/browsers/IETestSupport.h"
#include "tests/common/TestMachine.h"

namespace {

using browsers::InternetExplorerLib;
using ie_test::kInternetSettings;
using ie_test::Raw;
using ie_test::SetValue;
using ie_test::SzBytes;

// The ProxyServer line of a saved section, or nullopt when the section has none.
std::optional<std::string> SavedProxyServer(const ie_test::ProfileFile& file) {
    const std::string text = file.Contents();
    const std::size_t at = text.find("ProxyServer=");
    if (at == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t start = at + 12;
    return text.substr(start, text.find("\r\n", start) - start);
}

struct MachineCase {
    const char* name;
    const char* assignment;  // the ProxyServer value in REGEDIT4 form
    bool unread;
    const char* saved;  // the saved key's value; null: left out
};

class IEUnreadProxyMachineTest : public ::testing::TestWithParam<MachineCase> {};

TEST_P(IEUnreadProxyMachineTest, SaveAndApplyLeaveWhatWasNotRead) {
    const MachineCase& c = GetParam();
    testing_support::TestMachine m("xp");
    SetValue(kInternetSettings, std::string("\"ProxyServer\"=") + c.assignment);
    const auto before = Raw(kInternetSettings, "ProxyServer");
    ASSERT_TRUE(before.has_value());

    InternetExplorerLib ie;
    ie.LoadConfiguration();
    EXPECT_EQ(ie.ProxyServerUnread(), c.unread);
    EXPECT_EQ(ie_test::LogTexts(m, "ERROR", "clsExplorer - getProxyAddresses").size(),
              c.unread ? 1u : 0u);

    ie_test::ProfileFile file;
    ASSERT_TRUE(ie.SaveConfigurationFile(file.Path()).Succeeded());
    const auto saved = SavedProxyServer(file);
    EXPECT_EQ(saved.has_value(), c.saved != nullptr) << file.Contents();
    if (saved && c.saved != nullptr) {
        EXPECT_EQ(*saved, c.saved);
    }
    // The rest of the section is saved all the same.
    EXPECT_NE(file.Contents().find("DefHomePage=http://intranet.example.com/"), std::string::npos);

    ie.DefaultHomePage("http://next.example.com/");
    ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
    const auto after = Raw(kInternetSettings, "ProxyServer");
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->type, before->type);
    EXPECT_EQ(after->bytes, before->bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IEUnreadProxyMachineTest,
    ::testing::Values(MachineCase{"ColonBeforeEquals", "\"a:1=b\"", true, nullptr},
                      MachineCase{"NoProtocolName", "\"=a:1\"", true, nullptr},
                      MachineCase{"PortWithoutAddress", "\"ftp=:21\"", true, nullptr},
                      MachineCase{"DamagedSecondEntry", "\"http=a:1;x:2=y\"", true, nullptr},
                      MachineCase{"NumberNotText", "dword:00000001", true, nullptr},
                      MachineCase{"BytesNotText", "hex:61,3a,31", true, nullptr},
                      MachineCase{"EntryWithoutServer", "\"http=\"", false, ""},
                      MachineCase{"BlankAfterSemicolon", "\"http=a:1; ftp=b:2\"", false,
                                  "ftp=b:2;http=a:1"},
                      MachineCase{"UnknownProtocol", "\"wais=w:1;http=a:1\"", false, "http=a:1"}),
    [](const auto& info) { return std::string(info.param.name); });

// What gives the servers of a machine whose ProxyServer value did not read whole: a changed
// server or a profile's readable text; not a setter that stores what is held, a profile
// without the key or with "{IGNORE}", nor another setting.
TEST(IEUnreadProxyTest, ServersGivenSinceAreSavedAndApplied) {
    const struct {
        const char* name;
        std::function<void(InternetExplorerLib&, const ie_test::ProfileFile&)> give;
        const char* section;  // the profile's [Internet Explorer] lines
        const char* written;  // ProxyServer afterwards; null: as it stood
    } cases[] = {
        {"ChangedPort", [](auto& ie, const auto&) { ie.FTPPort("21"); }, "", "ftp=b:21;http=a:1"},
        {"ChangedSameProxy", [](auto& ie, const auto&) { ie.UseSameProxy(true); }, "", "a:1"},
        {"ProfileText",
         [](auto& ie, const auto& file) {
             ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
         },
         "ProxyServer=p:80\n", "p:80"},
        {"SameValue",
         [](auto& ie, const auto&) {
             ie.HTTPAddress(ie.HTTPAddress());
             ie.UseSameProxy(ie.UseSameProxy());
         },
         "", nullptr},
        {"OtherSetting", [](auto& ie, const auto&) { ie.ProxyEnabled(false); }, "", nullptr},
        {"ProfileWithoutKey",
         [](auto& ie, const auto& file) {
             ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
         },
         "ProxyEnable=0\n", nullptr},
        {"ProfileIgnores",
         [](auto& ie, const auto& file) {
             ASSERT_TRUE(ie.LoadConfigurationFile(file.Path()).Succeeded());
         },
         "ProxyServer={IGNORE}\n", nullptr},
    };
    const std::string damaged = "http=a:1;ftp=b;x:2=y";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestMachine m("xp");
        SetValue(kInternetSettings, "\"ProxyServer\"=\"" + damaged + "\"");
        InternetExplorerLib ie;
        ie.LoadConfiguration();
        ASSERT_TRUE(ie.ProxyServerUnread());
        ASSERT_EQ(ie.HTTPAddress(), "a");
        const ie_test::ProfileFile file(std::string("[Internet Explorer]\n") + c.section);
        c.give(ie, file);
        EXPECT_EQ(ie.ProxyServerUnread(), c.written == nullptr);

        ie.IsModified(true);
        ASSERT_TRUE(ie.ApplyConfiguration().Succeeded());
        EXPECT_EQ(Raw(kInternetSettings, "ProxyServer")->bytes,
                  SzBytes(c.written != nullptr ? c.written : damaged));
        ie_test::ProfileFile saved;
        ASSERT_TRUE(ie.SaveConfigurationFile(saved.Path()).Succeeded());
        EXPECT_EQ(SavedProxyServer(saved).has_value(), c.written != nullptr) << saved.Contents();
    }
}

// A profile's text that does not read whole is refused as a value that cannot be resolved
// is: the servers and whether they were read stay as they were, the other keys load.
TEST(IEUnreadProxyTest, AProfileTextThatDoesNotReadWholeIsRefused) {
    for (const bool machineRead : {true, false}) {
        SCOPED_TRACE(machineRead ? "machine read" : "machine not read");
        testing_support::TestMachine m("xp");
        if (!machineRead) {
            SetValue(kInternetSettings, "\"ProxyServer\"=\"=m:1;http=h:2\"");
        }
        InternetExplorerLib ie;
        ie.LoadConfiguration();
        const std::string address = ie.HTTPAddress();
        const std::string port = ie.HTTPPort();
        ie_test::ProfileFile file(
            "[Internet Explorer]\nProxyServer=http=p:80;ftp=:21\nDefHomePage=http://next/\n");
        const auto result = ie.LoadConfigurationFile(file.Path());
        ASSERT_EQ(result.failures.size(), 1u);
        EXPECT_EQ(result.failures[0].step, "[Internet Explorer] ProxyServer");
        EXPECT_EQ(result.failures[0].number, 5);
        EXPECT_NE(result.failures[0].description.find("'http=p:80;ftp=:21'"), std::string::npos)
            << result.failures[0].description;
        EXPECT_EQ(ie.HTTPAddress(), address);
        EXPECT_EQ(ie.HTTPPort(), port);
        EXPECT_EQ(ie.ProxyServerUnread(), !machineRead);
        EXPECT_EQ(ie.DefaultHomePage(), "http://next/");
        EXPECT_EQ(ie_test::LogTexts(m, "ERROR", "[Internet Explorer] ProxyServer").size(), 1u);
    }
}

}  // namespace
