// After a failed apply the marks of the settings that were not applied stay, so that the
// next apply retries exactly those; and NodeType read by the leading-number rule on
// 95/98/ME.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netconfig/clsNetConfig9x.h"
#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "winsys/ServiceRegistry.h"

namespace {

using netconfig::ApplyResult;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;
using namespace netconfig9x_test;

std::string WorkgroupValue() {
    return RawValue(kVnetsup, "Workgroup");
}

TEST(NetConfigRetryTest, ApplyingAgainRetriesOnlyWhatFailed) {
    testing_support::TestMachine m("98");
    ImportReg(std::string("[-") + kLogon + "]\n");
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    config.NTLogonEnabled(true);
    config.Workgroup("OFFICE");

    const ApplyResult first = config.ApplyConfiguration();
    EXPECT_EQ(first.NotApplied(), std::vector<Setting>{Setting::NTLogonEnabled});
    EXPECT_EQ(NetConfigModelTestAccess::Marks(config),
              std::vector<Setting>{Setting::NTLogonEnabled});
    EXPECT_EQ(WorkgroupValue(), std::string("OFFICE") + '\0');

    // The cause is mended; someone else changes the workgroup in between.
    ImportReg(std::string("[") + kLogon + "]\n");
    ImportReg(std::string("[") + kVnetsup + "]\n\"Workgroup\"=\"OTHER\"\n");
    const ApplyResult second = config.ApplyConfiguration();
    EXPECT_TRUE(second.Succeeded());
    EXPECT_EQ(RawValue(kLogon, "LMLogon"), std::string("\1\0\0\0", 4));
    EXPECT_EQ(WorkgroupValue(), std::string("OTHER") + '\0') << "applied already, not again";
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());

    // Nothing is left to retry.
    ImportReg(std::string("[-") + kLogon + "]\n");
    EXPECT_TRUE(config.ApplyConfiguration().Succeeded());
}

// Trying again would never do better: reported once, as no failure, and the mark goes.
TEST(NetConfigRetryTest, ASettingTheFamilyCannotWriteIsReportedOnceAndNotRetried) {
    testing_support::TestMachine m("98");
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    config.LMHostFile("C:\\WINDOWS\\LMHOSTS");
    config.ComputerDescription("Desk");
    const ApplyResult result = config.ApplyConfiguration();
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(result.unsupported, std::vector<Setting>{Setting::LMHostFile});
    EXPECT_TRUE(NetConfigModelTestAccess::Marks(config).empty());
    const ApplyResult again = config.ApplyConfiguration();
    EXPECT_TRUE(again.Succeeded());
    EXPECT_TRUE(again.unsupported.empty());
}

struct NodeTypeCase {
    const char* name;
    std::string value;
    bool dhcp;
    bool wins;
    bool chosenDhcp;  // after both switches were set True and the adapter chosen again
};

void PrintTo(const NodeTypeCase& c, std::ostream* os) {
    *os << c.name;
}

class NodeTypeNumberTest : public ::testing::TestWithParam<NodeTypeCase> {};

// Read as every other number: the leading number counts, a text without one is 0 (which
// leaves DHCP as it was: False on a new object).
TEST_P(NodeTypeNumberTest, IsReadByTheLeadingNumberRule) {
    testing_support::TestMachine m("98");
    ImportReg(std::string("[") + kCardKey + "]\n\"NodeType\"=\"" + GetParam().value + "\"\n");
    PreferAdapter(kCardName);
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    EXPECT_EQ(config.DHCPEnabled(), GetParam().dhcp);
    EXPECT_EQ(config.WINSEnabled(), GetParam().wins);

    // Choosing the adapter again reads the same.
    config.DHCPEnabled(true);
    config.WINSEnabled(true);
    config.CurrentAdapter(static_cast<std::int16_t>(AdapterIndex(config, kCardName)));
    EXPECT_EQ(config.WINSEnabled(), GetParam().wins);
    EXPECT_EQ(config.DHCPEnabled(), GetParam().chosenDhcp);
}

INSTANTIATE_TEST_SUITE_P(Values, NodeTypeNumberTest,
                         ::testing::Values(NodeTypeCase{"LettersAfter", "8abc", false, true, false},
                                           NodeTypeCase{"WordAfter", "8 x", false, true, false},
                                           NodeTypeCase{"CommaIsNoPoint", "8,0", false, true,
                                                        false},
                                           NodeTypeCase{"Semicolon", "1;", false, false, false},
                                           NodeTypeCase{"SignIsNoDigit", "+8", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
