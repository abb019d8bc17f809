// What the three network families share, run for each of them: a new object, change marks
// and ResetFlags, and the computer names Windows can use.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"

namespace {

using netconfig::ApplyResult;
using netconfig::NetConfigModelTestAccess;
using netconfig::Setting;
using namespace netconfig_test;

std::string FamilyName(const ::testing::TestParamInfo<Family>& info) {
    return info.param.name;
}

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
        const std::string init = std::string(GetParam().className) + " - Init";
        EXPECT_EQ(lines.back().substr(0, init.size()), init) << lines.back();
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

    EXPECT_EQ(Text(kComputerName, "ComputerName"),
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
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
