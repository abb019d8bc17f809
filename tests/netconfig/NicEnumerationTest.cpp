/*
 * Tests three adapter enumerators, one per Windows line (2000/XP/2003, NT 4.0, and 95/98/ME),
 * against registry templates that TestMachine loads for a named system. Each case starts a fresh
 * machine, imports REGEDIT4 text through Reg to change one condition, and runs EnumerateAdapters
 * into two platform::Collection lists. The lists are read back through the "Device N" keys the
 * enumerator assigns. Further tests check how numbering continues in lists the caller already
 * filled, how a duplicate key surfaces as a raised error, and which Debug trace lines each
 * enumerator writes and in what order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "netconfig/clsNIC2K.h"
#include "netconfig/clsNIC9x.h"
#include "netconfig/clsNICNT.h"
#include "platform/RaisedError.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"
#include "tests/winsys/NetTestHelpers.h"

using netconfig::clsNIC2K;
using netconfig::clsNIC9x;
using netconfig::clsNICNT;
using netconfig::INIC;
using testing_support::TestMachine;

namespace {

using Adapters = std::vector<std::pair<std::string, std::string>>;  // display name, key

// GUIDs of the three adapters in the XP-line templates. kGuidC is the one the template lists as
// disabled.
const char* const kGuidA = "{6E3F2C11-1111-4A11-9111-000000000001}";
const char* const kGuidB = "{6E3F2C11-2222-4A22-9222-000000000002}";
const char* const kGuidC = "{6E3F2C11-3333-4A33-9333-000000000003}";
// Numbered subkeys under this path are the cards: card 1 carries kGuidA, as the trace test shows.
const char* const kCards =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\";
// Each adapter GUID has a Connection subkey here, holding Name and PnpInstanceID, which the name
// cases edit.
const char* const kAdapterClass =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network\\"
    "{4D36E972-E325-11CE-BFC1-08002BE10318}\\";
// Device instances of the adapters for kGuidA and kGuidC. The Control\DisableCount value under
// kEnumC decides whether the third adapter counts as disabled.
const char* const kEnumA =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\PCI\\"
    "VEN_8086&DEV_1050&SUBSYS_30088086&REV_01\\4&1F7DBC9F&0&40F0";
const char* const kEnumC =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\PCI\\"
    "VEN_10EC&DEV_8139&SUBSYS_813910EC&REV_10\\4&1F7DBC9F&0&50F0";

// Runs an enumerator into the given lists and reads back what it added, checking that
// both lists carry the same keys in order.
Adapters Enumerate(INIC& nic, platform::Collection& names, platform::Collection& keys) {
    // Counting from the size before the call reads back only what the enumerator added, so the
    // helper also works on lists that were already filled.
    const long first = names.Count();
    nic.EnumerateAdapters(names, keys);
    EXPECT_EQ(names.Count(), keys.Count());
    Adapters found;
    // The entry added while the list held i items gets key "Device i" and, since Item is 1-based,
    // position i + 1. For example, the first adapter put into empty lists is "Device 0" at
    // Item(1).
    for (long i = first; i < names.Count(); ++i) {
        const std::string key = "Device " + std::to_string(i);
        found.emplace_back(names.Item(key), keys.Item(key));
        EXPECT_EQ(names.Item(i + 1), names.Item(key)) << "added at the end";
    }
    return found;
}

template <class Nic>
Adapters Enumerate() {
    Nic nic;
    platform::Collection names;
    platform::Collection keys;
    return Enumerate(nic, names, keys);
}

void Reg(const std::string& lines) {
    net_test::ImportReg(lines);
}

// --- Windows 2000, XP and Server 2003 ---

const Adapters kTemplateAdapters = {
    {"Local Area Connection", kGuidA},
    {"Wireless Network Connection", kGuidB},
    {"Local Area Connection 2 (Disabled)", kGuidC},
};

// All four XP-line templates hold the same three adapters, with the same names and GUIDs.
TEST(Nic2KTest, TemplatesListTheirThreeAdapters) {
    for (const char* os : {"2000", "xp", "xphome", "2003"}) {
        TestMachine m(os);
        EXPECT_EQ(Enumerate<clsNIC2K>(), kTemplateAdapters) << os;
    }
}

// The case label is also the test name, so it must be a valid identifier.
struct DisabledCase {
    const char* label;
    const char* setting;  // null: not stored
    bool listed;
};

void PrintTo(const DisabledCase& c, std::ostream* os) {
    *os << c.label;
}

class Nic2KDisabledTest : public ::testing::TestWithParam<DisabledCase> {
protected:
    TestMachine m{"xp"};
};

// ShowDisabledNICs is written as a string value. The cases show that an absent value or exactly
// "1" lists the disabled adapter, while "0", "yes" and an empty string all hide it.
TEST_P(Nic2KDisabledTest, DisabledDeviceShownOnlyForExactlyOne) {
    if (GetParam().setting != nullptr) {
        Reg(std::string(
                "[HKEY_LOCAL_MACHINE\\Software\\Wendaro\\Options]\r\n\"ShowDisabledNICs\"=\"") +
            GetParam().setting + "\"\r\n");
    }
    // The first two template adapters are always listed. The disabled third is appended only when
    // the case expects it, keeping template order.
    Adapters expected(kTemplateAdapters.begin(), kTemplateAdapters.begin() + 2);
    if (GetParam().listed) {
        expected.push_back(kTemplateAdapters[2]);
    }
    EXPECT_EQ(Enumerate<clsNIC2K>(), expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, Nic2KDisabledTest,
                         ::testing::Values(DisabledCase{"Missing", nullptr, true},
                                           DisabledCase{"One", "1", true},
                                           DisabledCase{"Zero", "0", false},
                                           DisabledCase{"Word", "yes", false},
                                           DisabledCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.label); });

struct NameCase {
    const char* label;
    std::string changes;  // REGEDIT4 lines applied to the xp template
    Adapters expected;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class Nic2KNameTest : public ::testing::TestWithParam<NameCase> {
protected:
    TestMachine m{"xp"};
};

TEST_P(Nic2KNameTest, Lists) {
    // The template is loaded before the changes, so each case is one small edit on top of it.
    Reg(GetParam().changes);
    EXPECT_EQ(Enumerate<clsNIC2K>(), GetParam().expected);
}

// A value line of the form "Name"=- deletes that value. The four strings remove the connection
// name and the card description of card 1 (kGuidA) and card 2 (kGuidB).
const std::string kNoNameA =
    std::string("[") + kAdapterClass + kGuidA + "\\Connection]\r\n\"Name\"=-\r\n";
const std::string kNoDescriptionA = std::string("[") + kCards + "1]\r\n\"Description\"=-\r\n";
const std::string kNoNameB =
    std::string("[") + kAdapterClass + kGuidB + "\\Connection]\r\n\"Name\"=-\r\n";
const std::string kNoDescriptionB = std::string("[") + kCards + "2]\r\n\"Description\"=-\r\n";

// Names fall back in this order: connection Name, then the card's Description, then the driver
// service's DisplayName. A disabled adapter keeps " (Disabled)" on whichever name it ends up with.
// The last five cases each break one link between card, service, connection and device, and the
// adapter then drops out of the list. That includes a service without DisplayName, even though the
// connection name is still present.
INSTANTIATE_TEST_SUITE_P(
    Cases, Nic2KNameTest,
    ::testing::Values(
        NameCase{"DescriptionWithoutConnectionName",
                 kNoNameA,
                 {{"Intel(R) PRO/100 VE Network Connection", kGuidA},
                  kTemplateAdapters[1],
                  kTemplateAdapters[2]}},
        NameCase{
            "DriverDisplayNameWithoutEither",
            kNoNameA + kNoDescriptionA,
            {{"Intel(R) PRO Adapter Driver", kGuidA}, kTemplateAdapters[1], kTemplateAdapters[2]}},
        NameCase{"NoNameIsInheritedFromThePreviousCard",
                 kNoNameA + kNoDescriptionA + kNoNameB + kNoDescriptionB,
                 {{"Intel(R) PRO Adapter Driver", kGuidA},
                  {"3Com EtherLink XL 10/100 Adapter Driver", kGuidB},
                  kTemplateAdapters[2]}},
        NameCase{"DisabledDeviceKeepsItsDescription",
                 std::string("[") + kAdapterClass + kGuidC + "\\Connection]\r\n\"Name\"=-\r\n",
                 {kTemplateAdapters[0],
                  kTemplateAdapters[1],
                  {"Realtek RTL8139 Family PCI Fast Ethernet NIC (Disabled)", kGuidC}}},
        NameCase{"ZeroDisableCountIsEnabled",
                 std::string("[") + kEnumC + "\\Control]\r\n\"DisableCount\"=dword:00000000\r\n",
                 {kTemplateAdapters[0], kTemplateAdapters[1], {"Local Area Connection 2", kGuidC}}},
        NameCase{"NoConnectionKeyUnderAnyClass",
                 std::string("[-") + kAdapterClass + kGuidB + "\\Connection]\r\n",
                 {kTemplateAdapters[0], kTemplateAdapters[2]}},
        NameCase{"ConnectionWithoutDevice",
                 std::string("[") + kAdapterClass + kGuidA +
                     "\\Connection]\r\n\"PnpInstanceID\"=\"PCI\\\\GONE\\\\0\"\r\n",
                 {kTemplateAdapters[1], kTemplateAdapters[2]}},
        NameCase{"DeviceWithoutService",
                 std::string("[") + kEnumA + "]\r\n\"Service\"=-\r\n",
                 {kTemplateAdapters[1], kTemplateAdapters[2]}},
        NameCase{"ServiceWithoutDisplayName",
                 "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\E100B]\r\n"
                 "\"DisplayName\"=-\r\n",
                 {kTemplateAdapters[1], kTemplateAdapters[2]}},
        NameCase{"CardWithoutServiceName",
                 std::string("[") + kCards + "1]\r\n\"ServiceName\"=-\r\n",
                 {kTemplateAdapters[1], kTemplateAdapters[2]}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Nic2KTest, NothingWithoutNetworkCards) {
    // The 98 template has no NetworkCards key, so this enumerator finds nothing and does not fail.
    TestMachine m("98");
    EXPECT_TRUE(Enumerate<clsNIC2K>().empty());
}

TEST(Nic2KTest, TracesItsSteps) {
    TestMachine m("xp");
    {
        clsNIC2K nic;
        platform::Collection names;
        platform::Collection keys;
        nic.EnumerateAdapters(names, keys);
    }
    const auto debug = testing_support::LogTexts(m, "Debug");
    // Trace lines show registry paths in upper case, with a leading backslash.
    const std::string cards =
        "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT\\WINDOWS NT\\CURRENTVERSION\\NETWORKCARDS";
    for (const std::string& line : {
             std::string("clsNIC2K - Class_Initialize"),
             std::string("clsNIC2K - INIC_EnumerateAdapters"),
             std::string("clsNIC2K - EnumAdapters(NetworkCards)"),
             "clsNIC2K - EnumerateAdapters: Start search at: " + cards,
             "clsNIC2K - EnumerateAdapters[0]: Service name (GUID): " + cards + "\\1\\" + kGuidA,
             std::string("clsNIC2K - EnumerateAdapters[0]: Found NIC 1: "
                         "\\HKEY_LOCAL_MACHINE\\SYSTEM\\CURRENTCONTROLSET\\SERVICES\\E100B"),
             std::string("clsNIC2K - EnumerateAdapters[0]: Display Name: Local Area "
                         "Connection"),
             "clsNIC2K - EnumerateAdapters[0]: Key: " + std::string(kGuidA),
             std::string("clsNIC2K - EnumerateAdapters[2]: Display Name: Local Area "
                         "Connection 2 (Disabled)"),
             std::string("clsNIC2K - Class_Terminate"),
         }) {
        // Only checks that each line is present somewhere; NicTraceTest checks the order.
        EXPECT_NE(std::ranges::count(debug, line), 0) << line;
    }
}

// --- Lists the caller already filled ---

TEST(NicListsTest, NumberingStartsAtTheCountOfTheNamesList) {
    TestMachine m("xp");
    platform::Collection names;
    platform::Collection keys;
    names.Add("first", "Device 0");
    names.Add("second", "Device 1");
    keys.Add("k0", "Device 0");
    keys.Add("k1", "Device 1");
    clsNIC2K nic;
    nic.EnumerateAdapters(names, keys);
    ASSERT_EQ(names.Count(), 5);
    EXPECT_EQ(names.Item("Device 2"), "Local Area Connection");
    EXPECT_EQ(keys.Item("device 2"), kGuidA);
    EXPECT_EQ(names.Item(1L), "first");
}

// Two names make the first new key "Device 2", which clashes with "DEVICE 2". The Collection
// raises 457 for the taken key, and the enumerator passes that error on to the caller instead of
// swallowing it.
TEST(NicListsTest, KeyAlreadyTakenReachesTheCaller) {
    TestMachine m("xp");
    platform::Collection names;
    platform::Collection keys;
    names.Add("x", "Device 9");
    names.Add("y", "DEVICE 2");  // keys compare without regard to case
    clsNIC2K nic;
    try {
        nic.EnumerateAdapters(names, keys);
        FAIL() << "no error";
    } catch (const platform::RaisedError& e) {
        EXPECT_EQ(e.Number(), 457);
    }
}

// --- Windows NT 4.0 ---

TEST(NicNTTest, TemplateListsTheCardsThatAreNotHidden) {
    // On NT 4.0, each display name is prefixed with "[n]", the card's number, and each key is the
    // service name followed by that number. Card 3 is hidden in the template.
    TestMachine m("nt4");
    EXPECT_EQ(Enumerate<clsNICNT>(),
              (Adapters{{"[1] Intel(R) PRO/100 VE Network Connection", "E100B1"},
                        {"[2] 3Com EtherLink XL 10/100 PCI", "El90x2"}}));
}

// A Hidden value of 0 or no Hidden value at all lists the card; 1 hides it. A card without Title
// or without ServiceName is dropped.
TEST(NicNTTest, CardRules) {
    struct Case {
        const char* label;
        std::string changes;
        std::vector<std::string> keys;
    } cases[] = {
        {"hidden 0 is listed",
         std::string("[") + kCards + "3]\r\n\"Hidden\"=dword:00000000\r\n",
         {"E100B1", "El90x2", "Rtl81393"}},
        {"hidden removed is listed",
         std::string("[") + kCards + "3]\r\n\"Hidden\"=-\r\n",
         {"E100B1", "El90x2", "Rtl81393"}},
        {"hidden card 1",
         std::string("[") + kCards + "1]\r\n\"Hidden\"=dword:00000001\r\n",
         {"El90x2"}},
        {"no title", std::string("[") + kCards + "2]\r\n\"Title\"=-\r\n", {"E100B1"}},
        {"no service name", std::string("[") + kCards + "1]\r\n\"ServiceName\"=-\r\n", {"El90x2"}},
    };
    for (const Case& c : cases) {
        // A fresh machine per case keeps one case's edits out of the next.
        TestMachine m("nt4");
        Reg(c.changes);
        std::vector<std::string> keys;
        for (const auto& adapter : Enumerate<clsNICNT>()) {
            keys.push_back(adapter.second);
        }
        EXPECT_EQ(keys, c.keys) << c.label;
    }
}

// --- Windows 95, 98 and ME ---

const char* const kPciIntel =
    "HKEY_LOCAL_MACHINE\\Enum\\PCI\\VEN_8086&DEV_1229&SUBSYS_00000000&REV_08\\BUS_00&DEV_0D&FUNC_"
    "00";
// The Root instance holding the dial-up adapter in the 9x templates.
const char* const kRootDialUp = "HKEY_LOCAL_MACHINE\\Enum\\Root\\Net\\0000";

// 9x keys are driver keys of the form NetTrans\nnnn. The dial-up adapter comes first because the
// Root bus is walked before PCI.
TEST(Nic9xTest, TemplatesListTheDialUpAdapterAndTheCard) {
    for (const char* os : {"95", "98", "me"}) {
        TestMachine m(os);
        EXPECT_EQ(Enumerate<clsNIC9x>(),
                  (Adapters{{"Dial-Up Adapter", "NetTrans\\0001"},
                            {"Intel(R) PRO/100 VE Network Connection", "NetTrans\\0000"}}))
            << os;
    }
}

// REGEDIT4 lines of a Net device instance on `bus` bound to TCP/IP, whose binding names
// the driver key NetTrans\<number>. `instance` is the device and instance keys, as in
// "CARD\\1".
std::string Bound(const std::string& bus, const std::string& instance, const std::string& name,
                  const std::string& number) {
    // The result is three blocks. The first is the instance key with Class "Net" and DeviceDesc.
    // The second is its Bindings subkey with a value named MSTCP\number. The third is the MSTCP
    // binding key whose Driver names NetTrans\number. For example, ("PCMCIA", "CARD\\1", …,
    // "0010") yields Enum\PCMCIA\CARD\1 listed with key NetTrans\0010.
    const std::string key = "[HKEY_LOCAL_MACHINE\\Enum\\" + bus + "\\" + instance;
    return key + "]\r\n\"Class\"=\"Net\"\r\n\"DeviceDesc\"=\"" + name + "\"\r\n" + key +
           "\\Bindings]\r\n\"MSTCP\\\\" + number + "\"=\"\"\r\n" +
           "[HKEY_LOCAL_MACHINE\\Enum\\Network\\MSTCP\\" + number +
           "]\r\n\"Driver\"=\"NetTrans\\\\" + number + "\"\r\n";
}

// Class must be exactly "Net": lower case drops the device. The binding name, by contrast, is
// accepted in lower case, as in secondRoot. A missing DeviceDesc still lists the device, with an
// empty name. A missing Bindings key, a missing MSTCP binding or a missing Driver value drops the
// device. A device key without instances is skipped quietly.
TEST(Nic9xTest, DeviceRules) {
    // A second Root adapter whose TCP/IP binding is spelled in lower case.
    const std::string secondRoot =
        "[HKEY_LOCAL_MACHINE\\Enum\\Root\\Net\\0001]\r\n\"Class\"=\"Net\"\r\n"
        "\"DeviceDesc\"=\"Infrared Adapter\"\r\n"
        "[HKEY_LOCAL_MACHINE\\Enum\\Root\\Net\\0001\\Bindings]\r\n\"mstcp\\\\0002\"=\"\"\r\n"
        "[HKEY_LOCAL_MACHINE\\Enum\\Network\\MSTCP\\0002]\r\n\"Driver\"=\"NetTrans\\\\0002\"\r\n";
    struct Case {
        const char* label;
        std::string changes;
        Adapters expected;
    } cases[] = {
        {"card on PCI after two on Root",
         secondRoot,
         {{"Dial-Up Adapter", "NetTrans\\0001"},
          {"Infrared Adapter", "NetTrans\\0002"},
          {"Intel(R) PRO/100 VE Network Connection", "NetTrans\\0000"}}},
        {"class in lower case",
         std::string("[") + kRootDialUp + "]\r\n\"Class\"=\"net\"\r\n",
         {{"Intel(R) PRO/100 VE Network Connection", "NetTrans\\0000"}}},
        {"no class",
         std::string("[") + kRootDialUp + "]\r\n\"Class\"=-\r\n",
         {{"Intel(R) PRO/100 VE Network Connection", "NetTrans\\0000"}}},
        {"no description",
         std::string("[") + kPciIntel + "]\r\n\"DeviceDesc\"=-\r\n",
         {{"Dial-Up Adapter", "NetTrans\\0001"}, {"", "NetTrans\\0000"}}},
        {"not bound to TCP/IP",
         std::string("[") + kPciIntel + "\\Bindings]\r\n\"MSTCP\\\\0000\"=-\r\n",
         {{"Dial-Up Adapter", "NetTrans\\0001"}}},
        {"no bindings",
         std::string("[-") + kRootDialUp + "\\Bindings]\r\n",
         {{"Intel(R) PRO/100 VE Network Connection", "NetTrans\\0000"}}},
        {"binding without driver",
         "[HKEY_LOCAL_MACHINE\\Enum\\Network\\MSTCP\\0000]\r\n\"Driver\"=-\r\n",
         {{"Dial-Up Adapter", "NetTrans\\0001"}}},
        {"device without instances",
         "[HKEY_LOCAL_MACHINE\\Enum\\PCMCIA\\EMPTY_DEVICE]\r\n",
         {{"Dial-Up Adapter", "NetTrans\\0001"},
          {"Intel(R) PRO/100 VE Network Connection", "NetTrans\\0000"}}},
        // Buses in the order Root, MF, PCI, ISAPNP, PCMCIA, whatever the key names' order.
        {"buses in their fixed order",
         Bound("PCMCIA", "CARD\\1", "PC Card Adapter", "0010") +
             Bound("ISAPNP", "ISA\\1", "ISA Adapter", "0011") +
             Bound("MF", "COMBO\\1", "Combo Adapter", "0012"),
         {{"Dial-Up Adapter", "NetTrans\\0001"},
          {"Combo Adapter", "NetTrans\\0012"},
          {"Intel(R) PRO/100 VE Network Connection", "NetTrans\\0000"},
          {"ISA Adapter", "NetTrans\\0011"},
          {"PC Card Adapter", "NetTrans\\0010"}}},
    };
    for (const Case& c : cases) {
        // Each case starts from an unmodified 98 template.
        TestMachine m("98");
        Reg(c.changes);
        EXPECT_EQ(Enumerate<clsNIC9x>(), c.expected) << c.label;
    }
}

// The lines an enumerator writes for its life and its walk, in this order.
TEST(NicTraceTest, EachEnumeratorTracesItsLifeAndWalkInOrder) {
    // Each enumerator comes through INIC from a factory, so the same loop drives all three.
    struct Case {
        const char* os;
        std::function<std::unique_ptr<INIC>()> make;
        std::vector<std::string> lines;
    } cases[] = {
        {"xp",
         [] { return std::make_unique<clsNIC2K>(); },
         {"clsNIC2K - Class_Initialize", "clsNIC2K - INIC_EnumerateAdapters",
          "clsNIC2K - EnumAdapters(NetworkCards)", "clsNIC2K - Class_Terminate"}},
        {"nt4",
         [] { return std::make_unique<clsNICNT>(); },
         {"clsNICNT - Class_Initialize", "clsNICNT - INIC_EnumerateAdapters",
          "clsNICNT - EnumAdapters(NetworkCards)", "clsNICNT - Class_Terminate"}},
        {"98",
         [] { return std::make_unique<clsNIC9x>(); },
         {"clsNIC9x - Class_Initialize", "clsNIC9x - INIC_EnumerateAdapters",
          "clsNIC9x - EnumAdapters(Root)", "clsNIC9x - EnumAdapters(MF)",
          "clsNIC9x - EnumAdapters(PCI)", "clsNIC9x - EnumAdapters(ISAPNP)",
          "clsNIC9x - EnumAdapters(PCMCIA)", "clsNIC9x - Class_Terminate"}},
    };
    for (const Case& c : cases) {
        TestMachine m(c.os);
        {
            std::unique_ptr<INIC> nic = c.make();
            platform::Collection names;
            platform::Collection keys;
            nic->EnumerateAdapters(names, keys);
        }
        // The expected lines, at level Debug, as a subsequence of the log.
        std::size_t next = 0;
        for (const std::string& text : testing_support::LogTexts(m, "Debug")) {
            if (next < c.lines.size() && text == c.lines[next])
                ++next;
        }
        // Reports the first expected line that was not matched in order.
        EXPECT_EQ(next, c.lines.size()) << c.os << ": missing or out of order: "
                                        << (next < c.lines.size() ? c.lines[next] : std::string());
    }
}

TEST(Nic9xTest, TracesEachBus) {
    TestMachine m("98");
    // All five buses are traced even when the template has no adapter on some of them.
    Enumerate<clsNIC9x>();
    const auto debug = testing_support::LogTexts(m, "Debug");
    for (const char* bus : {"Root", "MF", "PCI", "ISAPNP", "PCMCIA"}) {
        EXPECT_NE(std::ranges::count(debug, std::string("clsNIC9x - EnumAdapters(") + bus + ")"), 0)
            << bus;
    }
}

}  // namespace
