// The shared test support fails loudly: a fixture that does not import, or a value that is
// not what a reader can show, fails the test that relies on it instead of letting it pass on
// the machine's template.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/modLogging.h"
#include "platform/modUtilities.h"
#include "tests/common/RegistrySupport.h"
#include "tests/common/TestMachine.h"

namespace {

using testing_support::ImportReg;
using testing_support::kMissing;
using testing_support::LogTexts;
using testing_support::RegistryText;
using testing_support::Setting;

constexpr const char* kKey = "HKEY_LOCAL_MACHINE\\SOFTWARE\\SupportCheck";

// Every error of a text that does not import is named with its line, and nothing of the
// text is written, its sound lines neither.
TEST(TestSupport, AnImportThatFailsFailsTheTestNamingEveryError) {
    testing_support::TestMachine m("xp");
    static bool imported = true;
    EXPECT_NONFATAL_FAILURE(
        imported = ImportReg(std::string("[") + kKey + "]\n\"Kept\"=\"no\"\n[HKEY_NOWHERE\\X]\n[" +
                             kKey + "\\Unclosed\n"),
        "unknown root key in [HKEY_NOWHERE\\X]\n"
        "    in: [HKEY_NOWHERE\\X]\n"
        "  line 6: missing \"]\" after the key name");
    EXPECT_FALSE(imported);
    EXPECT_EQ(RegistryText(kKey, "Kept"), kMissing);

    EXPECT_TRUE(ImportReg(std::string("[") + kKey + "]\n\"Kept\"=\"yes\"\n"));
    EXPECT_EQ(RegistryText(kKey, "Kept"), "yes");
}

// A missing value, an empty text and a value of another type are three different answers.
TEST(TestSupport, ReadersTellMissingFromEmptyAndRefuseNoText) {
    testing_support::TestMachine m("xp");
    ASSERT_TRUE(
        ImportReg(std::string("[") + kKey + "]\n\"Empty\"=\"\"\n\"Number\"=dword:00000001\n"));
    EXPECT_EQ(RegistryText(kKey, "Empty"), "");
    EXPECT_EQ(RegistryText(kKey, "Absent"), kMissing);
    EXPECT_EQ(RegistryText(std::string(kKey) + "\\NoKey", "Empty"), kMissing);
    EXPECT_NONFATAL_FAILURE(RegistryText(kKey, "Number"), "is no text but of type 4");

    EXPECT_EQ(Setting("Options", "Restart"), kMissing);
    ASSERT_TRUE(platform::modUtilities::SaveRegSetting("Wendaro", "Options", "Restart", ""));
    EXPECT_EQ(Setting("Options", "Restart"), "");
}

// The text looked for is found anywhere in a line's text, at the level asked for only.
TEST(TestSupport, LogTextsFindTheTextAnywhereAtItsLevel) {
    testing_support::TestMachine m("xp");
    platform::modLogging::LogMessage("frmMain - SaveFileAs", platform::modLogging::LOG_DEBUG);
    platform::modLogging::LogMessage("Access denied (5) : frmMain:SaveFile",
                                     platform::modLogging::LOG_ERROR);
    EXPECT_EQ(LogTexts(m, "Debug"), std::vector<std::string>{"frmMain - SaveFileAs"});
    EXPECT_EQ(LogTexts(m, "Debug", "SaveFile"), std::vector<std::string>{"frmMain - SaveFileAs"});
    EXPECT_EQ(LogTexts(m, "ERROR", "(5) : frmMain"),
              std::vector<std::string>{"Access denied (5) : frmMain:SaveFile"});
    EXPECT_TRUE(LogTexts(m, "Warning", "SaveFile").empty());
    EXPECT_TRUE(LogTexts(m, "Debug", "Access denied").empty());
}

}  // namespace
