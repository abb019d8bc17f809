// What a family does not edit stays byte for byte as it was: the registry values around
// those an apply writes, in the machine-wide key and in the adapter's key.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/TestMachine.h"
#include "tests/netconfig/NetConfigTestSupport.h"

namespace {

using namespace netconfig_test;

// Values Windows and other programs keep beside the family's own: every type, bytes above
// 127, a multi-string with an empty string inside.
std::string ForeignValues(const std::string& key) {
    // The multi-string is built with an explicit length of 25 because the literal holds NULs: 20
    // characters of text, then NUL, NUL, x, NUL, NUL. Constructing it from a plain pointer would
    // stop at the first NUL and lose the empty entry and the "x" behind it.
    return "[" + key +
           "]\n"
           "\"DeadGWDetectDefault\"=dword:00000001\n"
           "\"DhcpClassIdBin\"=hex:00,ff,80,7f,0d,0a\n"
           "\"DatabasePath\"=hex(2):25,53,79,73,74,65,6d,52,6f,6f,74,25,00\n"
           "\"PersistentRoutes\"=" +
           MultiSz(std::string("10.9.0.0,255.255.0.0\0\0x\0\0", 25)) +
           "\n"
           "\"Caf\xE9 Notes\"=\"na\xEFve \xA7 \xFF\"\n";
}

// Must name exactly the values ForeignValues writes. The test reads each name under both keys, so
// every snapshot holds 5 × 2 = 10 entries in a fixed order.
const char* const kForeignNames[] = {"DeadGWDetectDefault", "DhcpClassIdBin", "DatabasePath",
                                     "PersistentRoutes", "Caf\xE9 Notes"};

// One row per family: the two keys an apply for that family is expected to write into, and the
// adapter to select before applying.
struct UntouchedCase {
    Family family;
    std::string machineKey;  // where the search list goes
    std::string adapterKey;  // where the current adapter's gateway goes
    std::string adapterName;
};

// Lets gtest print only the family name for a failing case, instead of a byte dump of the struct.
void PrintTo(const UntouchedCase& c, std::ostream* os) {
    *os << c.family.name;
}

// Rows take Families() entries by position, so reordering Families() would pair a family with
// another family's keys and adapter name.
std::vector<UntouchedCase> UntouchedCases() {
    const auto& families = Families();
    return {
        {families[0], kMstcp, netconfig9x_test::kCardKey, netconfig9x_test::kCardName},
        {families[1], kTcpipParameters, netconfig_nt_test::TcpipOf(netconfig_nt_test::kServiceA),
         netconfig_nt_test::kCardA},
        {families[2], kTcpipParameters, std::string(kInterfaces) + kGuidA, kNameA},
    };
}

class NetConfigUntouchedTest : public ::testing::TestWithParam<UntouchedCase> {};

TEST_P(NetConfigUntouchedTest, AnApplyKeepsTheValuesItDoesNotWrite) {
    const UntouchedCase& c = GetParam();
    testing_support::TestMachine m(c.family.machine);
    testing_support::ScriptedMessageBox boxes;
    // The foreign values go into both keys before the snapshot, so the snapshot sees them exactly
    // as imported.
    ImportReg(ForeignValues(c.machineKey) + ForeignValues(c.adapterKey));
    std::vector<std::string> before;
    // Each entry is "type:data", so a value whose bytes survive but whose registry type changes
    // still counts as a difference.
    for (const auto& key : {c.machineKey, c.adapterKey}) {
        for (const char* name : kForeignNames) {
            before.push_back(std::to_string(RawType(key, name)) + ":" + RawValue(key, name));
        }
    }
    // These two readings are compared after the apply to prove it really wrote both keys. Without
    // them, an apply that wrote nothing would pass the untouched check trivially.
    const std::string searchList = RawValue(c.machineKey, "SearchList");
    const std::string gateway = RawValue(c.adapterKey, "DefaultGateway");
    auto config = c.family.make();
    config->LoadConfiguration();
    const int adapter = AdapterIndex(*config, c.adapterName);
    // AdapterIndex gives a negative index when the name is not listed; the assert stops the test
    // before that value is narrowed to 16 bits.
    ASSERT_GE(adapter, 0);
    config->CurrentAdapter(static_cast<std::int16_t>(adapter));
    config->SearchList("a.example.com,b.example.com");
    config->DHCPEnabled(false);
    config->DefaultGateway("10.20.30.1");

    const auto result = config->ApplyConfiguration();

    ASSERT_TRUE(result.Succeeded());
    ASSERT_NE(RawValue(c.machineKey, "SearchList"), searchList);
    ASSERT_NE(RawValue(c.adapterKey, "DefaultGateway"), gateway);
    std::vector<std::string> after;
    for (const auto& key : {c.machineKey, c.adapterKey}) {
        for (const char* name : kForeignNames) {
            after.push_back(std::to_string(RawType(key, name)) + ":" + RawValue(key, name));
        }
    }
    // Both vectors are built in the same key-then-name order, so any mismatch points to one
    // specific value.
    EXPECT_EQ(after, before);
}

// Test names end in the family's name, which must therefore be a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(Families, NetConfigUntouchedTest, ::testing::ValuesIn(UntouchedCases()),
                         [](const auto& info) { return std::string(info.param.family.name); });

}  // namespace
