// The settings store against the registry of a fresh machine.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/modUtilities.h"
#include "tests/common/TestMachine.h"
#include "tests/platform/ServicesRegistryHelpers.h"

namespace {

using namespace platform::modUtilities;
using services_test::KeyExists;
using services_test::PutText;
using services_test::PutValue;
using testing_support::RegistryText;
using testing_support::Setting;

// Application name passed to every store call; the direct checks below find its sections under
// SOFTWARE\Wendaro below HKEY_LOCAL_MACHINE.
constexpr const char* kApp = "Wendaro";
// Full key of the "Options" section, used by the direct helpers that write and inspect the
// registry without going through the store.
const std::string kOptionsKey = "SOFTWARE\\Wendaro\\Options";

// One read scenario; name becomes the suffix of the generated test name, so each case needs a
// distinct name made of identifier characters.
struct ReadCase {
    const char* name;
    std::function<void()> setup;  // state of the registry before the read
    const char* section;
    const char* key;
    const char* defaultValue;
    const char* expected;
};

class SettingsReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsReadTest, ReadsTheStoredTextOrTheDefault) {
    // The machine is built before setup runs, so the helpers in setup write into this case's
    // registry and nothing carries over from another case.
    testing_support::TestMachine m("xp");
    const ReadCase& c = GetParam();
    // setup may be empty, as in ApplicationKeyWithoutTheSection, and an empty std::function must
    // not be called.
    if (c.setup) {
        c.setup();
    }
    EXPECT_EQ(GetRegSetting(kApp, c.section, c.key, c.defaultValue), c.expected);
}

// An existing empty text is returned as "" and not replaced by the default. Section and value
// names match in any case, so "OPTIONS" and "autoreset" find Options\AutoReset. NoApplicationKey
// deletes SOFTWARE\Wendaro with a helper that asserts success, so the key must exist on a fresh
// machine and have no subkeys.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsReadTest,
    ::testing::Values(
        ReadCase{"NoApplicationKey", [] { services_test::RemoveKey(services_test::kAppKey); },
                 "Recent", "MaxFile", "5", "5"},
        ReadCase{"ApplicationKeyWithoutTheSection", nullptr, "Recent", "MaxFile", "5", "5"},
        ReadCase{"SectionWithoutTheValue",
                 [] { PutText("SOFTWARE\\Wendaro\\Recent", "File1", "C:\\a.wdo"); }, "Recent",
                 "MaxFile", "5", "5"},
        ReadCase{"StoredText", [] { PutText(kOptionsKey, "Restart", "3"); }, "Options", "Restart",
                 "0", "3"},
        ReadCase{"StoredEmptyTextIsNotTheDefault", [] { PutText(kOptionsKey, "Restart", ""); },
                 "Options", "Restart", "0", ""},
        ReadCase{"NamesIgnoreCase", [] { PutText(kOptionsKey, "AutoReset", "1"); }, "OPTIONS",
                 "autoreset", "0", "1"},
        ReadCase{"DwordReadsAsEightHexDigits",
                 [] {
                     // The bytes of a REG_DWORD are little-endian: {0x1A, 0, 0, 0} is 26, and it
                     // reads back zero-padded to eight uppercase hex digits, "0000001A".
                     PutValue(kOptionsKey, "Restart", winsys::REG_DWORD, {0x1A, 0, 0, 0});
                 },
                 "Options", "Restart", "0", "0000001A"},
        ReadCase{"BinaryReadsAsHexBytes",
                 [] {
                     // Each byte reads as uppercase hex with no leading zero, separated by blanks:
                     // 0x00, 0x0F and 0xA0 give "0 F A0".
                     PutValue(kOptionsKey, "Blob", winsys::REG_BINARY, {0x00, 0x0F, 0xA0});
                 },
                 "Options", "Blob", "", "0 F A0"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST(SettingsStoreTest, SaveCreatesApplicationAndSectionKeys) {
    testing_support::TestMachine m("xp");
    services_test::RemoveKey("SOFTWARE\\Wendaro");  // as before the program was installed
    // Confirms the removal, so the save below really has to create the application key as well as
    // the section key.
    ASSERT_FALSE(KeyExists("SOFTWARE\\Wendaro"));

    EXPECT_TRUE(SaveRegSetting(kApp, "Options", "Restart", "2"));

    EXPECT_TRUE(KeyExists("SOFTWARE\\Wendaro"));
    const auto stored =
        testing_support::ReadStored(winsys::HKEY_LOCAL_MACHINE, kOptionsKey, "Restart");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->type, winsys::REG_SZ);
    // The stored text keeps its terminating NUL: "2" is written as two bytes of type REG_SZ.
    EXPECT_EQ(stored->bytes, std::string("2\0", 2));
    EXPECT_EQ(GetRegSetting(kApp, "Options", "Restart", "0"), "2");
}

TEST(SettingsStoreTest, SaveReplacesAndParentGoesBetweenSoftwareAndApplication) {
    testing_support::TestMachine m("2000");
    ASSERT_TRUE(SaveRegSetting(kApp, "Options", "Restart", "1"));
    ASSERT_TRUE(SaveRegSetting(kApp, "Options", "Restart", "4"));
    EXPECT_EQ(Setting("Options", "Restart"), "4");

    // The extra parent argument puts a key between SOFTWARE and the application, here
    // SOFTWARE\Vendor\Wendaro\Options.
    ASSERT_TRUE(SaveRegSetting(kApp, "Options", "Restart", "3", "Vendor"));
    EXPECT_EQ(RegistryText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor\\Wendaro\\Options", "Restart"),
              "3");
    EXPECT_EQ(GetRegSetting(kApp, "Options", "Restart", "0", "Vendor"), "3");
    // The value written without a parent is still "4", so the two trees are separate.
    EXPECT_EQ(Setting("Options", "Restart"), "4");
}

TEST(SettingsStoreTest, FailedWriteReturnsFalseLogsAWarningAndKeepsTheValue) {
    testing_support::TestMachine m("xp");
    ASSERT_TRUE(SaveRegSetting(kApp, "Options", "LastFileApplied", "C:\\old.wdo"));
    const std::size_t linesBefore = m.LogLines().size();
    // From here on, writes fail and the log reports them as error 5.
    m->SetStandardUser(true);

    EXPECT_FALSE(SaveRegSetting(kApp, "Options", "LastFileApplied", "C:\\secret-new.wdo"));
    EXPECT_FALSE(SaveRegSetting(kApp, "Fresh", "Value", "x"));

    EXPECT_EQ(Setting("Options", "LastFileApplied"), "C:\\old.wdo");
    EXPECT_FALSE(KeyExists("SOFTWARE\\Wendaro\\Fresh"));
    const auto lines = m.LogLines();
    // Each failed save adds exactly one line, so the first failure is at linesBefore and the
    // second follows it.
    ASSERT_EQ(lines.size(), linesBefore + 2);
    EXPECT_NE(lines[linesBefore].find("] - Warning - "), std::string::npos) << lines[linesBefore];
    EXPECT_NE(lines[linesBefore].find("Options\\LastFileApplied"), std::string::npos);
    EXPECT_NE(lines[linesBefore].find("(error 5)"), std::string::npos);
    EXPECT_NE(lines[linesBefore + 1].find("Fresh\\Value"), std::string::npos);
    // The warning names the setting but never the text that failed to be written.
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("secret-new"), std::string::npos) << line;
    }
}

TEST(SettingsStoreTest, SuccessfulWritesLogNothing) {
    testing_support::TestMachine m("98");
    const std::size_t linesBefore = m.LogLines().size();
    EXPECT_TRUE(SaveRegSetting(kApp, "UserInfo", "Language", "de-DE"));
    // A successful save adds no log line at all.
    EXPECT_EQ(m.LogLines().size(), linesBefore);
}

TEST(SettingsStoreTest, ListsTheSectionInStoredOrder) {
    testing_support::TestMachine m("xp");
    // A section that was never written lists as no value at all, not as an empty list.
    EXPECT_FALSE(GetAllRegSettings(kApp, "Options").has_value());

    PutText(kOptionsKey, "Restart", "3");
    PutValue(kOptionsKey, "Count", winsys::REG_DWORD, {0x1A, 0, 0, 0});
    const auto list = GetAllRegSettings(kApp, "Options");

    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    // Entries come back in the order they were stored, not sorted: Restart was written before
    // Count.
    EXPECT_EQ((*list)[0].name, "Restart");
    EXPECT_EQ((*list)[0].display, "3");
    EXPECT_EQ((*list)[0].typeCode, "0");
    EXPECT_EQ((*list)[1].name, "Count");
    EXPECT_EQ((*list)[1].typeCode, "2");
}

TEST(SettingsStoreTest, ListsValuesLongerThanTheListingBuffer) {
    testing_support::TestMachine m("xp");
    // With "C:\\" and ".wdo" around it, the stored text is 1507 characters long.
    const std::string longPath = "C:\\" + std::string(1500, 'p') + ".wdo";
    PutText("SOFTWARE\\Wendaro\\Recent", "File1", longPath);
    PutText("SOFTWARE\\Wendaro\\Recent", "File2", "C:\\b.wdo");

    const auto list = GetAllRegSettings(kApp, "Recent");

    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].display, longPath);
    EXPECT_EQ((*list)[1].name, "File2");
    EXPECT_EQ((*list)[1].display, "C:\\b.wdo");
}

TEST(SettingsStoreTest, EmptySectionListsNothing) {
    testing_support::TestMachine m("xp");
    ASSERT_TRUE(SaveRegSetting(kApp, "Options", "Restart", "1"));
    // Removes the last value but leaves the Options key in place (checked next), so a section that
    // exists but holds no values also lists as no value.
    DeleteRegSetting(kApp, "Options", "Restart");
    EXPECT_TRUE(KeyExists(kOptionsKey));
    EXPECT_FALSE(GetAllRegSettings(kApp, "Options").has_value());
}

TEST(SettingsStoreTest, DeletesOneValueOrTheWholeSection) {
    testing_support::TestMachine m("xp");
    ASSERT_TRUE(SaveRegSetting(kApp, "Recent", "File1", "C:\\a.wdo"));
    ASSERT_TRUE(SaveRegSetting(kApp, "Recent", "File2", "C:\\b.wdo"));
    ASSERT_TRUE(SaveRegSetting(kApp, "Options", "Restart", "2"));

    // Value names are matched in any case when deleting, so "file1" removes File1.
    DeleteRegSetting(kApp, "Recent", "file1");
    EXPECT_EQ(GetRegSetting(kApp, "Recent", "File1", "none"), "none");
    EXPECT_EQ(GetRegSetting(kApp, "Recent", "File2", "none"), "C:\\b.wdo");

    // An empty value name deletes the whole section key; other sections, such as Options, keep
    // their values.
    DeleteRegSetting(kApp, "Recent", "");
    EXPECT_FALSE(KeyExists("SOFTWARE\\Wendaro\\Recent"));
    EXPECT_EQ(GetRegSetting(kApp, "Recent", "File2", "none"), "none");
    EXPECT_EQ(Setting("Options", "Restart"), "2");
}

TEST(SettingsStoreTest, DeletingANestedSectionKeepsItsParent) {
    testing_support::TestMachine m("xp");
    ASSERT_TRUE(SaveRegSetting(kApp, "Add-Ins\\Sample", "Active", "1"));
    ASSERT_TRUE(SaveRegSetting(kApp, "Add-Ins", "Sample", "Sample.Addin"));

    // Only the nested key is deleted; the Add-Ins key above it keeps its own value.
    DeleteRegSetting(kApp, "Add-Ins\\Sample", "");

    EXPECT_FALSE(KeyExists("SOFTWARE\\Wendaro\\Add-Ins\\Sample"));
    EXPECT_EQ(Setting("Add-Ins", "Sample"), "Sample.Addin");
}

TEST(SettingsStoreTest, DeletingASectionWithSubkeysFailsSilentlyOnNt) {
    testing_support::TestMachine m("xp");
    ASSERT_TRUE(SaveRegSetting(kApp, "Add-Ins\\Sample", "Active", "1"));
    // The key still has the subkey Sample, so the delete does nothing and raises nothing, and the
    // subkey's value survives.
    DeleteRegSetting(kApp, "Add-Ins", "");
    EXPECT_EQ(Setting("Add-Ins\\Sample", "Active"), "1");
}

TEST(SettingsStoreTest, DeletionsOfMissingSettingsTouchNothingElse) {
    testing_support::TestMachine m("xp");
    ASSERT_TRUE(SaveRegSetting(kApp, "Options", "Restart", "2"));
    // A missing value, a missing section and a missing parent, deleting either one value or a
    // whole section: none of these touches Options\Restart.
    DeleteRegSetting(kApp, "Options", "Missing");
    DeleteRegSetting(kApp, "Nowhere", "");
    DeleteRegSetting(kApp, "Options", "Restart", "NoSuchParent");
    DeleteRegSetting(kApp, "Options", "", "NoSuchParent");
    EXPECT_EQ(Setting("Options", "Restart"), "2");
}

}  // namespace
