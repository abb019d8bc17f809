/*
 * Checks the listing side of clsEasyRegistry: DirKey and DirValue at the root, on an empty key,
 * and on keys filled directly through the emulated registry. DirKey returns subkey names sorted
 * without regard to case. DirValue returns one row per value, in creation order, each with a
 * display text and a type code. An empty key gives no list rather than an empty one. Display texts
 * follow the machine's thousands separator, and long names and values must come back whole.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "platform/clsEasyRegistry.h"
#include "tests/common/TestMachine.h"
#include "tests/platform/CoreTestHelpers.h"

namespace {

using namespace std::string_view_literals;
using core_test::B;
using core_test::Bytes;
using core_test::PutKey;
using core_test::PutValue;
using core_test::Raised;
using platform::clsEasyRegistry;
using winsys::HKEY_LOCAL_MACHINE;

constexpr const char* kTestKey = "SOFTWARE\\WendaroTest";
constexpr const char* kTestPath = "\\HKEY_LOCAL_MACHINE\\SOFTWARE\\WendaroTest";

class EasyRegistryListingTest : public testing::Test {
protected:
    // Moves the fixture's single wrapper to a path with errors suppressed, so a failed Cd shows
    // only in LastError. It returns the wrapper so a listing call can follow directly.
    clsEasyRegistry& At(const std::string& path) {
        reg_.SuppressErrors(true);
        reg_.Cd(path);
        return reg_;
    }

    testing_support::TestMachine m{"xp"};
    clsEasyRegistry reg_;
};

TEST_F(EasyRegistryListingTest, AtTheRootWithoutAnyRegistryCall) {
    clsEasyRegistry reg;
    reg.SuppressErrors(true);
    reg.Cd("\\HKEY_LOCAL_MACHINE\\Nothing");
    ASSERT_EQ(reg.LastError(), winsys::ERROR_FILE_NOT_FOUND);
    reg.Cd("\\");  // nothing held, nothing closed: LastError stays
    EXPECT_EQ(reg.LastError(), winsys::ERROR_FILE_NOT_FOUND);
    // At the root, DirKey makes no registry call and lists the six root names in this fixed order,
    // not sorted.
    auto keys = reg.DirKey();
    ASSERT_TRUE(keys.has_value());
    EXPECT_EQ(*keys, (std::vector<std::string>{"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER",
                                               "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_DYN_DATA",
                                               "HKEY_CURRENT_CONFIG"}));
    // At the root there are no values to list. Since no call is made, the not-found code from the
    // earlier Cd is still there.
    EXPECT_FALSE(reg.DirValue().has_value());
    EXPECT_EQ(reg.LastError(), winsys::ERROR_FILE_NOT_FOUND) << "no call was made at the root";
}

TEST_F(EasyRegistryListingTest, DirKeyListsSubkeysInSortedOrderKeepingTheirCase) {
    for (const char* name : {"Gamma", "alpha", "Beta"}) {
        PutKey(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\" + name);
    }
    auto keys = At(kTestPath).DirKey();
    EXPECT_EQ(reg_.LastError(), 0);
    ASSERT_TRUE(keys.has_value());
    // The sort ignores case: an ordinal sort would put Beta and Gamma before alpha.
    EXPECT_EQ(*keys, (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
}

TEST_F(EasyRegistryListingTest, NoSubkeysAndNoValuesGiveNoList) {
    PutKey(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\Empty");
    clsEasyRegistry& reg = At(std::string(kTestPath) + "\\Empty");
    // An empty key gives nullopt with LastError 0, so only LastError tells an empty key apart from
    // a failed listing.
    EXPECT_FALSE(reg.DirKey().has_value());
    EXPECT_EQ(reg.LastError(), 0);
    EXPECT_FALSE(reg.DirValue().has_value());
    EXPECT_EQ(reg.LastError(), 0);
}

TEST_F(EasyRegistryListingTest, DirValueRowsInCreationOrder) {
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Text", winsys::REG_SZ, B("abc\0"sv));
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Count", winsys::REG_DWORD, Bytes{0x1A, 0, 0, 0});
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Data", winsys::REG_BINARY, Bytes{0x00, 0x0F, 0xA0});
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "List", winsys::REG_MULTI_SZ, B("a\0b\0\0"sv));
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Path", winsys::REG_EXPAND_SZ, B("%x%\0"sv));
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Empty", winsys::REG_BINARY, Bytes{});
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Blank", winsys::REG_SZ, B("\0"sv));
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Max", winsys::REG_DWORD, Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    // The default value has the empty name. Bare is stored without a terminating NUL yet lists the
    // same as Text.
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "", winsys::REG_SZ, B("default\0"sv));
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Bare", winsys::REG_SZ, B("abc"));

    auto table = At(kTestPath).DirValue();
    EXPECT_EQ(reg_.LastError(), 0);
    ASSERT_TRUE(table.has_value());
    struct Row {
        std::string name, display, typeCode;
    };
    // Type codes are 0 for every kind of text, 1 for binary and 2 for DWORD. A DWORD shows 8 hex
    // digits plus its decimal value padded to ten digits in groups of three, so 26 gives 0000001A
    // (0,000,000,026). Bytes show as hex without leading zeros, so 00 0F A0 gives 0 F A0. A
    // multi-string keeps its inner NULs and drops the final one. The zero-length binary value gets
    // an empty type code.
    const Row expected[] = {
        {"Text", "abc", "0"},    {"Count", "0000001A (0,000,000,026)", "2"},
        {"Data", "0 F A0", "1"}, {"List", std::string("a\0b\0", 4), "0"},
        {"Path", "%x%", "0"},    {"Empty", "", ""},
        {"Blank", "", "0"},      {"Max", "FFFFFFFF (4,294,967,295)", "2"},
        {"", "default", "0"},    {"Bare", "abc", "0"},
    };
    // The size is checked first so the row loop cannot index past the table.
    ASSERT_EQ(table->size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ((*table)[i].name, expected[i].name);
        EXPECT_EQ((*table)[i].display, expected[i].display);
        EXPECT_EQ((*table)[i].typeCode, expected[i].typeCode);
    }
}

TEST_F(EasyRegistryListingTest, DwordDisplayUsesTheMachinesThousandsSeparator) {
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Big", winsys::REG_DWORD,
             Bytes{0x15, 0xCD, 0x5B, 0x07});  // 123456789
    const struct {
        const char* separator;
        const char* display;
    } cases[] = {
        {",", "075BCD15 (0,123,456,789)"},
        {".", "075BCD15 (0.123.456.789)"},
        {"'", "075BCD15 (0'123'456'789)"},
    };
    // Each pass changes the separator and lists again with the same wrapper, so the display must
    // follow the current setting rather than one read earlier.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        m->SetIdentityValue("Locale", "ThousandSeparator", c.separator);
        // Confirms the new separator took effect before listing.
        ASSERT_EQ(m->Identity().locale.thousandSeparator, c.separator);
        auto table = At(kTestPath).DirValue();
        ASSERT_TRUE(table.has_value());
        ASSERT_EQ(table->size(), 1u);
        EXPECT_EQ((*table)[0].display, c.display);
    }
}

// Values and names longer than the listing's first buffers are listed whole, with or
// without suppressed errors.
TEST_F(EasyRegistryListingTest, LongValuesAndNamesAreListedWhole) {
    const std::string longText(5000, 'x');
    Bytes longTextData = B(longText);
    longTextData.push_back(0);
    const Bytes longBinary(1500, 0xAB);
    const std::string longName(1500, 'n');
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "Short", winsys::REG_SZ, B("s\0"sv));
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "LongText", winsys::REG_SZ, longTextData);
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, "LongBinary", winsys::REG_BINARY, longBinary);
    PutValue(HKEY_LOCAL_MACHINE, kTestKey, longName, winsys::REG_DWORD, Bytes{1, 0, 0, 0});
    for (bool suppress : {true, false}) {
        SCOPED_TRACE(suppress ? "suppressed" : "raising");
        // Each pass uses a fresh wrapper. Errors are suppressed only around Cd, and the second
        // pass lists with errors raising, so an undersized first buffer must be handled inside
        // DirValue and never surface as an error.
        clsEasyRegistry reg;
        reg.SuppressErrors(true);
        reg.Cd(kTestPath);
        reg.SuppressErrors(suppress);
        std::optional<std::vector<platform::RegValueEntry>> table;
        // Any raised error is caught so its description can be printed, instead of escaping and
        // ending the test.
        auto error = Raised([&] { table = reg.DirValue(); });
        ASSERT_FALSE(error.has_value()) << error->Description();
        EXPECT_EQ(reg.LastError(), 0);
        ASSERT_TRUE(table.has_value());
        ASSERT_EQ(table->size(), 4u);
        EXPECT_EQ((*table)[0].display, "s");
        EXPECT_EQ((*table)[1].display, longText);
        // Each of the 1500 bytes shows as AB, joined by single spaces: 1500 × 2 + 1499 = 4499
        // characters.
        EXPECT_EQ((*table)[2].display.size(), 1500u * 3 - 1);  // "AB AB ... AB"
        // The 1500-character value name must come back unshortened, along with its DWORD display.
        EXPECT_EQ((*table)[3].name, longName);
        EXPECT_EQ((*table)[3].display, "00000001 (0,000,000,001)");
    }
}

TEST_F(EasyRegistryListingTest, LongSubkeyNamesAreListedWhole) {
    const std::string longName(250, 'k');
    PutKey(HKEY_LOCAL_MACHINE, std::string(kTestKey) + "\\" + longName);
    // The 250-character subkey name must come back unshortened.
    auto keys = At(kTestPath).DirKey();
    ASSERT_TRUE(keys.has_value());
    ASSERT_EQ(keys->size(), 1u);
    EXPECT_EQ((*keys)[0], longName);
}

}  // namespace
