// Splitting and joining the IP address and mask lists, and the checks of address values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/modIPAddress.h"
#include "netconfig/clsNetConfig2K.h"
#include "netconfig/clsNetConfig9x.h"
#include "netconfig/clsNetConfigNT.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"

namespace {

using app::modIPAddress::FirstInvalidAddress;
using app::modIPAddress::LeaveCheckMessage;
using app::modIPAddress::MergeIP;
using app::modIPAddress::MergeIPPairs;
using app::modIPAddress::SplitIP;
using Entries = std::vector<std::string>;
using testing_support::BarsToNuls;

const std::string kNul(1, '\0');

TEST(AddressEntryTest, SplitKeepsGapsTrimsEntriesAndPadsToTheMinimum) {
    struct Case {
        std::string list;
        std::string delimiter;
        int minimum;
        Entries expected;
    };
    const Case cases[] = {
        {"", ",", 3, {"", "", ""}},
        {" 10.1.1.1 ,10.1.1.2", ",", 3, {"10.1.1.1", "10.1.1.2", ""}},
        {"10.0.0.1, 10.0.0.2", ",", 3, {"10.0.0.1", "10.0.0.2", ""}},
        {"10.0.0.1,,10.0.0.3", ",", 3, {"10.0.0.1", "", "10.0.0.3"}},
        {"a,b,c,d", ",", 3, {"a", "b", "c", "d"}},
        {"a;b", "", 1, {"a;b"}},  // an empty delimiter is ","
        {"a,b", "", 0, {"a", "b"}},
        {"", ",", 0, {""}},
        {BarsToNuls("10.0.0.1|10.0.0.2||"), kNul, 3, {"10.0.0.1", "10.0.0.2", "", ""}},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(SplitIP(each.list, each.delimiter, each.minimum), each.expected)
            << "list [" << each.list << "]";
    }
}

TEST(AddressEntryTest, MergeDropsEmptyEntriesAndEndsNulListsWithAnExtraNul) {
    struct Case {
        Entries entries;
        std::string delimiter;
        std::string expected;
    };
    // MergeIP drops empty entries. With a comma nothing trails: "A","","B" gives "A,B". With NUL
    // every kept entry is followed by a NUL and one more NUL ends the list, so "A","","B" gives A,
    // NUL, B, NUL, NUL. Three empty entries give a lone NUL, not an empty string. An empty
    // delimiter again acts as a comma.
    const Case cases[] = {
        {{"A", "", "B"}, ",", "A,B"},
        {{"A", "", "B"}, kNul, BarsToNuls("A|B||")},
        {{"", "", ""}, ",", ""},
        {{"", "", ""}, kNul, kNul},
        {{"10.1.1.1", "10.1.1.2", ""}, kNul, BarsToNuls("10.1.1.1|10.1.1.2||")},
        {{"a", "b"}, "", "a,b"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(MergeIP(each.entries, each.delimiter), each.expected);
    }
}

// The mended join: clearing address k must not shift the later addresses onto the masks of
// earlier entries.
TEST(AddressEntryTest, PairJoinKeepsEachAddressWithItsOwnMask) {
    // Both delimiters are run so the pairing rule is shown for comma lists and NUL lists alike.
    // The expected strings are built with MergeIP so they follow its ending rules.
    for (const std::string& delimiter : {std::string(","), kNul}) {
        const auto joined = MergeIPPairs({"10.0.0.1", "", "10.0.0.3"},
                                         {"255.0.0.0", "255.255.0.0", "255.255.255.0"}, delimiter);
        EXPECT_EQ(joined.addresses, MergeIP({"10.0.0.1", "10.0.0.3"}, delimiter));
        EXPECT_EQ(joined.masks, MergeIP({"255.0.0.0", "255.255.255.0"}, delimiter));
        const auto firstCleared =
            MergeIPPairs({"", "10.0.0.2"}, {"255.0.0.0", "255.255.0.0"}, delimiter);
        EXPECT_EQ(firstCleared.addresses, MergeIP({"10.0.0.2"}, delimiter));
        EXPECT_EQ(firstCleared.masks, MergeIP({"255.255.0.0"}, delimiter));
    }
}

TEST(AddressEntryTest, PairJoinGivesAnAddressWithoutMaskTheEmptyMaskText) {
    const auto joined =
        MergeIPPairs({"10.0.0.1", "10.0.0.2", "10.0.0.3"}, {"255.0.0.0", "", "255.255.255.0"}, ",");
    EXPECT_EQ(joined.addresses, "10.0.0.1,10.0.0.2,10.0.0.3");
    EXPECT_EQ(joined.masks, "255.0.0.0,0.0.0.0,255.255.255.0");
    // A mask typed before its address waits in its entry without entering the list.
    const auto maskOnly = MergeIPPairs({"10.0.0.1", ""}, {"255.0.0.0", "255.255.0.0"}, ",");
    EXPECT_EQ(maskOnly.masks, "255.0.0.0");
}

TEST(AddressEntryTest, PairJoinOfListsWithoutGapsIsMergeIPOfEach) {
    // When each pair is either full or wholly empty, MergeIPPairs matches MergeIP run on each list
    // alone. This covers the all-empty lists and the trailing empty pairs.
    const std::vector<std::pair<Entries, Entries>> lists = {
        {{"", "", ""}, {"", "", ""}},
        {{"10.0.0.1", "", ""}, {"255.0.0.0", "", ""}},
        {{"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"},
         {"255.0.0.0", "255.255.0.0", "255.255.255.0", "255.255.255.128"}},
    };
    for (const auto& [addresses, masks] : lists) {
        for (const std::string& delimiter : {std::string(","), kNul}) {
            const auto joined = MergeIPPairs(addresses, masks, delimiter);
            EXPECT_EQ(joined.addresses, MergeIP(addresses, delimiter));
            EXPECT_EQ(joined.masks, MergeIP(masks, delimiter));
        }
    }
}

TEST(AddressEntryTest, LeaveChecksOfTheAddressBoxes) {
    struct Case {
        int field;
        std::string text;
        int message;
    };
    // LeaveCheckMessage gives 0 when nothing is shown. Box 2 gives 20 and box 3 gives 21 for a
    // three-part or out-of-range value. Box 4 gives 22 for a trailing or doubled comma. Box 5
    // gives 23 for a blank after the comma. Boxes 7 and 8 give 83 for anything but one address,
    // including a comma list and "0010.0.0.1". Box 9 returns 0 even for "not an address".
    const Case cases[] = {
        {2, "10.0.0", 20},
        {2, "10.0.0.256", 20},
        {2, "", 0},
        {2, "192.168.101.5", 0},
        {3, "255.255.255", 21},
        {3, "255.255.255.0", 0},
        {4, "10.0.0.1,", 22},
        {4, "10.0.0.1,,10.0.0.2", 22},
        {4, "10.0.0.1,10.0.0.2", 0},
        {4, "", 0},
        {5, "10.0.0.1, 10.0.0.2", 23},
        {5, "10.0.0.1,10.0.0.2", 0},
        {7, "not an address", 83},
        {7, "10.0.0.1, 10.0.0.2", 83},
        {7, "", 0},
        {7, "10.0.0.9", 0},
        {8, "0010.0.0.1", 83},
        {8, "192.168.10.6", 0},
        {9, "not an address", 0},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(LeaveCheckMessage(each.field, each.text), each.message)
            << each.field << " [" << each.text << "]";
    }
}

// What must stop an apply or a save: the first invalid value of the network part as it
// stands, entry by entry, with the box and the entry that show it.
TEST(AddressEntryTest, FirstInvalidAddressOfTheNetworkPart) {
    // These are the NUL-list network values of the "xp" test machine. The loaded values are
    // overwritten below, so each step starts from known lists.
    testing_support::TestMachine machine("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    config.IPAddress(BarsToNuls("10.0.0.1|10.0.0.2||"));
    config.IPMask(BarsToNuls("255.0.0.0|255.255.0.0||"));
    config.DefaultGateway("10.0.0.254");
    config.DNSServers("10.0.0.53,10.0.0.54");
    EXPECT_FALSE(FirstInvalidAddress(config, kNul).has_value());

    // A trailing comma in the DNS list is reported for box 5 with message 23. The flags {true,
    // false} switch the DNS check off, so the same values then pass.
    config.DNSServers("10.0.0.53,");
    auto problem = FirstInvalidAddress(config, kNul);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, 5);
    EXPECT_EQ(problem->messageId, 23);
    EXPECT_FALSE(FirstInvalidAddress(config, kNul, {true, false}).has_value());

    // With both the gateway and the DNS list broken, the gateway in box 4 is reported first. The
    // flags {false, true} skip the gateway check and let the DNS fault through.
    config.DefaultGateway("10.0.0.");
    problem = FirstInvalidAddress(config, kNul);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, 4);
    EXPECT_EQ(problem->messageId, 22);
    problem = FirstInvalidAddress(config, kNul, {false, true});
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, 5);

    config.IPAddress(BarsToNuls("10.0.0.1|10.0.0.2|10.0.0.3|10.0.0||"));
    config.IPMask(BarsToNuls("255.0.0.0|255.255.300.0||"));
    problem = FirstInvalidAddress(config, kNul);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, 3);
    EXPECT_EQ(problem->entry, 1);
    EXPECT_EQ(problem->messageId, 21);
    EXPECT_EQ(problem->text, "255.255.300.0");

    // With four valid masks the fourth address remains, reported as box 2, entry 3, message 20.
    config.IPMask(BarsToNuls("255.0.0.0|255.255.0.0|255.0.0.0|255.0.0.0||"));
    problem = FirstInvalidAddress(config, kNul);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->field, 2);
    EXPECT_EQ(problem->entry, 3);
    EXPECT_EQ(problem->messageId, 20);
    EXPECT_EQ(problem->text, "10.0.0");
}

// An address without its own mask, and values with blanks that the part writes as they
// stand.
TEST(AddressEntryTest, FirstInvalidAddressTakesTheValuesAsTheyWillBeWritten) {
    struct Case {
        std::string addresses;
        std::string masks;
        int field;  // 0: nothing invalid
        int entry;
        std::string text;
    };
    const Case cases[] = {
        {BarsToNuls("10.0.0.1|10.0.0.2||"), BarsToNuls("255.0.0.0||"), 3, 1, ""},
        {BarsToNuls("10.0.0.1|10.0.0.2||"), BarsToNuls("255.0.0.0|0.0.0.0||"), 3, 1, ""},
        {BarsToNuls("10.0.0.1|10.0.0.2||"), BarsToNuls("255.0.0.0|||"), 3, 1, ""},
        {BarsToNuls("10.9.8.7 ||"), BarsToNuls("255.0.0.0||"), 2, 0, "10.9.8.7 "},
        {BarsToNuls("10.0.0.1| 10.0.0.2||"), BarsToNuls("255.0.0.0|255.0.0.0||"), 2, 1,
         " 10.0.0.2"},
        {BarsToNuls("10.0.0.1||"), BarsToNuls("255.0.0.0 ||"), 3, 0, "255.0.0.0 "},
        // A mask without an address is left out of the join; an empty list is valid.
        {BarsToNuls("10.0.0.1||"), BarsToNuls("255.0.0.0|255.255.0.0||"), 0, 0, ""},
        {BarsToNuls("|"), BarsToNuls("|"), 0, 0, ""},
    };
    testing_support::TestMachine machine("xp");
    netconfig::clsNetConfig2K config;
    config.LoadConfiguration();
    // The gateway and DNS are emptied so that only the two lists under test can fail.
    config.DefaultGateway("");
    config.DNSServers("");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.addresses + " / " + each.masks);
        config.IPAddress(each.addresses);
        config.IPMask(each.masks);
        const auto problem = FirstInvalidAddress(config, kNul);
        ASSERT_EQ(problem.has_value(), each.field != 0);
        if (!problem.has_value())
            continue;
        EXPECT_EQ(problem->field, each.field);
        EXPECT_EQ(problem->entry, each.entry);
        // The message follows the box: 20 for an address, 21 for a mask.
        EXPECT_EQ(problem->messageId, each.field == 2 ? 20 : 21);
        EXPECT_EQ(problem->text, each.text);
    }
}

// Each WINS server is one address, checked as the IP address box checks its value; a list
// in one box would reach the machine as separate servers (2000/XP/2003 turn every comma into
// an entry of their list) or as a value Windows cannot use. Without WINS none is written.
TEST(AddressEntryTest, FirstInvalidAddressChecksEachWinsServer) {
    struct Case {
        std::string server1;
        std::string server2;
        int field;  // 0: nothing invalid
    };
    const Case cases[] = {
        {"10.0.0.1, 10.0.0.2", "192.168.10.6", 7},
        {"10.0.0.1,10.0.0.2", "", 7},
        {"10.0.0.1;10.0.0.2", "", 7},
        {"256.1.1.1", "", 7},
        {"1.2.3", "", 7},
        {"0010.0.0.1", "", 7},
        {"10. 0.0.1", "", 7},
        {"+1.2.3.4", "", 7},
        {"wins.example.com", "", 7},
        {"10.0.0.1", "1.2.3", 8},
        {"", "256.1.1.1", 8},
        {"256.1.1.1", "1.2.3", 7},
        // Leading zeros are written in plain decimal, as in the other boxes.
        {"010.001.002.003", "192.168.010.006", 0},
        {"10.0.0.1", "192.168.10.6", 0},
        {"", "", 0},
    };
    // "98" gets the 9x part, "nt4" the NT part and the others the 2K part. The delimiter is a
    // comma for 98 and NT 4 and NUL for the rest.
    for (const char* os : {"xp", "2000", "nt4", "98"}) {
        testing_support::TestMachine machine(os);
        const bool family9x = std::string(os) == "98";
        std::unique_ptr<netconfig::INetConfig> config;
        if (family9x)
            config = std::make_unique<netconfig::clsNetConfig9x>();
        else if (std::string(os) == "nt4")
            config = std::make_unique<netconfig::clsNetConfigNT>();
        else
            config = std::make_unique<netconfig::clsNetConfig2K>();
        config->LoadConfiguration();
        const std::string delimiter = family9x || std::string(os) == "nt4" ? "," : kNul;
        config->IPAddress("192.168.1.5");
        config->IPMask("255.255.255.0");
        config->DefaultGateway("");
        config->DNSServers("");
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(os) + " [" + each.server1 + "] [" + each.server2 + "]");
            // WINS is switched on again in each case because the end of the previous case turns it
            // off.
            config->WINSEnabled(true);
            config->WINSServer1(each.server1);
            config->WINSServer2(each.server2);
            // The third flag false skips the WINS check. The address, mask, gateway and DNS set
            // above are valid, so nothing is found even for the bad servers.
            ASSERT_FALSE(FirstInvalidAddress(*config, delimiter, {true, true, false}).has_value());
            const auto problem = FirstInvalidAddress(*config, delimiter);
            ASSERT_EQ(problem.has_value(), each.field != 0);
            if (problem.has_value()) {
                EXPECT_EQ(problem->field, each.field);
                // WINS faults carry entry -1 and message 83. The text is the failing server
                // exactly as set, blanks included.
                EXPECT_EQ(problem->entry, -1);
                EXPECT_EQ(problem->messageId, 83);
                EXPECT_EQ(problem->text, each.field == 7 ? each.server1 : each.server2);
            }
            // With WINS off, the same servers are not checked at all.
            config->WINSEnabled(false);
            EXPECT_FALSE(FirstInvalidAddress(*config, delimiter).has_value());
        }
    }
}

TEST(AddressEntryTest, FirstInvalidAddressWithCommaListsOf95) {
    testing_support::TestMachine machine("98");
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    config.IPAddress("192.168.1.5");
    config.IPMask("255.255.255.0");
    config.DefaultGateway("");
    config.DNSServers("");
    EXPECT_FALSE(FirstInvalidAddress(config, ",").has_value());
    // Entry numbers work on comma lists too: "192.168.1" after the first address is reported as
    // entry 1.
    config.IPAddress("192.168.1.5,192.168.1");
    const auto problem = FirstInvalidAddress(config, ",");
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->entry, 1);
}

}  // namespace
