// The Netscape profiles that the machine templates bring: each is found without a warning,
// read, and can be applied and read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsers/NavigatorLib.h"
#include "tests/browsers/NavigatorTestSupport.h"
#include "tests/common/TestMachine.h"

namespace {

using browsers::NavigatorLib;

// One template's expected reading: the machine template to boot, the one profile it carries, the
// version that is reported, and the SOCKS address and version. The 4.79 cases expect an empty
// SOCKS version.
struct TemplateCase {
    const char* templateName;
    const char* profile;
    const char* version;
    const char* socksAddress;
    const char* socksVersion;
};

class NavigatorTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(NavigatorTemplate, FindsAndReadsItsProfile) {
    const TemplateCase& c = GetParam();
    testing_support::TestMachine m(c.templateName);
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;

    // The scripted view counts each opening of the missing-file warning, so a count of zero shows
    // the template's profile was found.
    NavigatorLib lib(&warning);
    lib.LoadConfiguration();
    EXPECT_EQ(warning.Count(), 0);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_EQ(lib.VersionString(), c.version);
    EXPECT_EQ(ns_test::Items(lib.ProfileList()), std::vector<std::string>{c.profile});
    EXPECT_EQ(lib.CurrentProfile(), c.profile);
    EXPECT_TRUE(lib.ProxyEnabled());
    EXPECT_FALSE(lib.ConnectViaLAN());
    EXPECT_EQ(lib.HTTPAddress(), "proxy.example.com");
    EXPECT_EQ(lib.HTTPPort(), "8080");
    EXPECT_EQ(lib.SocksAddress(), c.socksAddress);
    EXPECT_EQ(lib.SocksVersion(), c.socksVersion);
    EXPECT_EQ(lib.DefaultHomePage(), "http://intranet.example.com/");
    EXPECT_EQ(lib.EMailAddr(), "jsmith@example.com");

    // Only the port changes. A fresh object loaded after the apply shows that the write reached
    // the stored profile and left the address as it was.
    lib.HTTPPort("3128");
    ASSERT_TRUE(lib.ApplyConfiguration().Succeeded());
    NavigatorLib again(&warning);
    again.LoadConfiguration();
    EXPECT_EQ(again.HTTPPort(), "3128");
    EXPECT_EQ(again.HTTPAddress(), "proxy.example.com");
}

// The name generator turns each template name into the test's suffix, for example
// FindsAndReadsItsProfile/nt4.
INSTANTIATE_TEST_SUITE_P(
    Templates, NavigatorTemplate,
    ::testing::Values(TemplateCase{"98", "jsmith", "4.79", "socks.example.com", ""},
                      TemplateCase{"nt4", "John Smith", "4.79", "socks.example.com", ""},
                      TemplateCase{"2003", "jsmith", "4.79", "socks.example.com", ""},
                      TemplateCase{"2000", "default", "7.1", "socks.example.com", "5"},
                      TemplateCase{"xp", "default", "7.1", "socks.example.com", "5"}),
    [](const auto& info) { return std::string(info.param.templateName); });

}  // namespace
