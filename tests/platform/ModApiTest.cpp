/*
 * Tests modAPI's system look-ups on template machines. The OS tag and the NT and XP Home checks
 * read the machine's Version identity values. Browser version texts come from App Paths registry
 * entries and the registered file's ProductVersion resource, and the numeric versions are the
 * leading number of those texts. Further tests cover what a look-up logs and shows when the
 * machine cannot be read, the order in which the NN keys are tried, how a DetectionScope holds
 * browser results, and which translation GetFileProductVersion reads.
 */
#include "platform/modAPI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/MessageBox.h"
#include "platform/modUtilities.h"
#include "tests/common/TestMachine.h"
#include "tests/platform/CoreTestHelpers.h"
#include "winsys/FileSystem.h"

namespace {

using namespace platform::modAPI;
using core_test::PutKey;
using core_test::PutText;
using platform::modUtilities::GetFileProductVersion;
using winsys::HKEY_LOCAL_MACHINE;

// Key under HKEY_LOCAL_MACHINE with one subkey per program file name; each subkey holds the
// program's path as its default value.
constexpr const char* kAppPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";

// Checks the sizes first, so the subtraction below cannot wrap around when the tail is longer than
// the text.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// ---- Operating-system tag ------------------------------------------------------------------

struct OsCase {
    const char* templateName;
    const char* tag;
    bool nt;
    bool xpHome;
    const char* debugLine;  // how the look-up logs the version
};

class OsTagTest : public testing::TestWithParam<OsCase> {};

// For each template: the tag, the NT flag and the XP Home flag, plus exactly one log line. Only
// GetCurrentOSTag writes that line, giving major and minor with two blanks between them.
TEST_P(OsTagTest, TagAndEditionPerTemplate) {
    const OsCase& c = GetParam();
    testing_support::TestMachine m(c.templateName);
    EXPECT_EQ(GetCurrentOSTag(), c.tag);
    EXPECT_EQ(IsNTPlatform(), c.nt);
    EXPECT_EQ(IsXPHomeEdition(), c.xpHome);
    auto lines = m.LogLines();
    ASSERT_EQ(lines.size(), 1u) << "only the tag look-up logs";
    EXPECT_TRUE(EndsWith(lines[0], std::string("] - Debug - ") + c.debugLine)) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Templates, OsTagTest,
    testing::Values(
        OsCase{"95", "9x", false, false, "modAPI - GetCurrentOSTag: Major = 4  Minor = 0"},
        OsCase{"98", "9x", false, false, "modAPI - GetCurrentOSTag: Major = 4  Minor = 10"},
        OsCase{"me", "9x", false, false, "modAPI - GetCurrentOSTag: Major = 4  Minor = 90"},
        OsCase{"nt4", "NT", true, false, "modAPI - GetCurrentOSTag: Major = 4  Minor = 0"},
        OsCase{"2000", "2K", true, false, "modAPI - GetCurrentOSTag: Major = 5  Minor = 0"},
        OsCase{"xp", "XP", true, false, "modAPI - GetCurrentOSTag: Major = 5  Minor = 1"},
        OsCase{"xphome", "XP", true, true, "modAPI - GetCurrentOSTag: Major = 5  Minor = 1"},
        OsCase{"2003", "2003", true, false, "modAPI - GetCurrentOSTag: Major = 5  Minor = 2"},
        OsCase{"unsupported", "", true, false, "modAPI - GetCurrentOSTag: Major = 6  Minor = 0"}),
    [](const auto& info) { return std::string("T") + info.param.templateName; });

// Changes the Version identity values on one machine between cases, and each call reads them anew.
// Versions without an entry (5.3, 6.0, 3.51 and PlatformId 0) give the empty tag. NT is true
// exactly when PlatformId is 2, and XP Home needs NT 5.1 together with that suite value.
TEST(OsTag, VersionsOutsideTheTableGiveTheEmptyTag) {
    const struct {
        const char* platformId;
        const char* major;
        const char* minor;
        const char* suite;
        const char* tag;
        bool xpHome;
    } cases[] = {
        {"2", "5", "3", "0x0000", "", false},     {"2", "6", "0", "0x0000", "", false},
        {"2", "3", "51", "0x0000", "", false},    {"0", "3", "11", "0x0000", "", false},  // Win32s
        {"1", "4", "90", "0x0200", "9x", false},  // personal suite on 9x is no XP Home
        {"2", "4", "0", "0x0200", "NT", false},   {"2", "5", "1", "0x0200", "XP", true},
        {"2", "5", "2", "0x0200", "2003", false},
    };
    testing_support::TestMachine m("xp");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.platformId) + " " + c.major + "." + c.minor);
        m->SetIdentityValue("Version", "PlatformId", c.platformId);
        m->SetIdentityValue("Version", "Major", c.major);
        m->SetIdentityValue("Version", "Minor", c.minor);
        m->SetIdentityValue("Version", "SuiteMask", c.suite);
        EXPECT_EQ(GetCurrentOSTag(), c.tag);
        EXPECT_EQ(IsXPHomeEdition(), c.xpHome);
        EXPECT_EQ(IsNTPlatform(), std::string(c.platformId) == "2");
    }
}

// The tag is not cached: ten calls write ten identical debug lines.
TEST(OsTag, EveryCallLogsOneDebugLine) {
    testing_support::TestMachine m("xp");
    for (int i = 0; i < 10; ++i) {
        GetCurrentOSTag();
    }
    auto lines = m.LogLines();
    ASSERT_EQ(lines.size(), 10u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(EndsWith(line, "] - Debug - modAPI - GetCurrentOSTag: Major = 5  Minor = 1"))
            << line;
    }
}

// A machine that cannot be read: every look-up ends with an empty or false result, logs
// the error and, for the tag and the browsers, tells the user.
TEST(OsTag, UnreadableMachineIsReportedNotFatal) {
    testing_support::TestMachine m("xp");
    testing_support::TempDir broken;
    // Saves the environment variable that names the machine folder, so it can be restored or unset
    // afterwards.
    const char* previousEnv = std::getenv("WENDARO_MACHINE");
    std::optional<std::string> savedEnv;
    if (previousEnv != nullptr) {
        savedEnv = previousEnv;
    }
    ::setenv("WENDARO_MACHINE", broken.Path().c_str(), 1);
    auto saved = winsys::SetCurrentMachine(nullptr);
    testing_support::ScriptedMessageBox boxes;

    std::string tag = GetCurrentOSTag();
    bool nt = IsNTPlatform();
    bool home = IsXPHomeEdition();
    std::string ie = GetIEVersionString();
    std::string nn = GetNNVersionstring();
    std::string opera = GetOperaVersionstring();

    // The machine and the variable are restored before any assertion, since a failed ASSERT
    // returns early and would leave them broken for later tests.
    winsys::SetCurrentMachine(std::move(saved));
    if (savedEnv) {
        ::setenv("WENDARO_MACHINE", savedEnv->c_str(), 1);
    } else {
        ::unsetenv("WENDARO_MACHINE");
    }

    EXPECT_EQ(tag, "");
    EXPECT_FALSE(nt);
    EXPECT_FALSE(home);
    EXPECT_EQ(ie, "");
    EXPECT_EQ(nn, "");
    EXPECT_EQ(opera, "");

    const auto& shown = boxes.ShownBoxes();
    // Four boxes are shown, but only the first three prompts are checked; all four carry the
    // exclamation icon and the default caption.
    ASSERT_EQ(shown.size(), 4u);
    const char* prompts[] = {"Error retrieving O/S version information",
                             "Error retrieving Internet Explorer version information.",
                             "Error retrieving Netscape version information."};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].prompt, prompts[i]);
    }
    for (const auto& box : shown) {
        EXPECT_EQ(box.buttons, platform::vbExclamation);
        EXPECT_EQ(box.title, "Wendaro");
    }

    // One error line per call, six in all. The tag and browser lines begin with their source, the
    // NT and XP Home lines end with it, and every line names the unreadable folder.
    auto lines = m.LogLines();
    const char* starts[] = {"modAPI:GetCurrentOSTag - ",
                            "",
                            "",
                            "modAPI:GetIEVersionString - ",
                            "modAPI:GetNNVersionstring - ",
                            "modAPI:GetOperaVersionstring - "};
    ASSERT_EQ(lines.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_NE(lines[i].find("] - ERROR - "), std::string::npos);
        if (*starts[i] != '\0') {
            EXPECT_NE(lines[i].find(std::string("] - ERROR - ") + starts[i]), std::string::npos);
        }
        // The cause names the folder.
        EXPECT_NE(lines[i].find(broken.Path().string()), std::string::npos);
    }
    EXPECT_TRUE(EndsWith(lines[1], " : modAPI:IsNTPlatform"));
    EXPECT_TRUE(EndsWith(lines[2], " : modAPI:IsXPHomeEdition"));
}

// ---- Browser versions on the templates ----------------------------------------------------

struct BrowserCase {
    const char* templateName;
    const char* ie;
    const char* nn;
    const char* opera;
    float ieNumber;
    float nnNumber;
    float operaNumber;
};

class BrowserVersionTest : public testing::TestWithParam<BrowserCase> {};

// When all goes well no box appears and nothing is logged. The numbers are the leading number of
// each text, so 5.50.4134.0100 gives 5.5.
TEST_P(BrowserVersionTest, TextsAndNumbersPerTemplate) {
    const BrowserCase& c = GetParam();
    testing_support::TestMachine m(c.templateName);
    testing_support::ScriptedMessageBox boxes;
    EXPECT_EQ(GetIEVersionString(), c.ie);
    EXPECT_EQ(GetNNVersionstring(), c.nn);
    EXPECT_EQ(GetOperaVersionstring(), c.opera);
    EXPECT_FLOAT_EQ(GetIEVersion(), c.ieNumber);
    EXPECT_FLOAT_EQ(GetNNVersion(), c.nnNumber);
    EXPECT_FLOAT_EQ(GetOperaVersion(), c.operaNumber);
    EXPECT_TRUE(boxes.ShownBoxes().empty());
    EXPECT_TRUE(m.LogLines().empty()) << "the look-ups log nothing when all goes well";
}

INSTANTIATE_TEST_SUITE_P(
    Templates, BrowserVersionTest,
    testing::Values(BrowserCase{"95", "", "", "", 0, 0, 0},
                    BrowserCase{"98", "4.72.3110.8", "4.79", "6.05", 4.72f, 4.79f, 6.05f},
                    BrowserCase{"me", "5.50.4134.0100", "", "7.10", 5.5f, 0, 7.1f},
                    BrowserCase{"nt4", "5.00.2919.6307", "4.79", "", 5.0f, 4.79f, 0},
                    // Netscp.exe with an empty path is passed over for Netscp6.exe.
                    BrowserCase{"2000", "5.00.3700.1000", "7.1", "", 5.0f, 7.1f, 0},
                    BrowserCase{"xp", "6.00.2800.1106", "7.1", "7.10", 6.0f, 7.1f, 7.1f},
                    BrowserCase{"xphome", "6.00.2900.2180", "", "6.05", 6.0f, 0, 6.05f},
                    BrowserCase{"2003", "6.00.3790.1830", "4.79", "", 6.0f, 4.79f, 0},
                    BrowserCase{"unsupported", "7.00.6000.16386", "", "", 7.0f, 0, 0}),
    [](const auto& info) { return std::string("T") + info.param.templateName; });

// ---- Netscape's search order ------------------------------------------------------------------

class BrowserLookupTest : public testing::Test {
protected:
    // Deletes the three NN keys; the first test below calls it again before each case to start
    // that case clean.
    void SetUp() override {
        // Start from a machine without any Netscape entry.
        for (const char* key : {"Netscp.exe", "Netscp6.exe", "netscape.exe"}) {
            winsys::HKEY appPaths = 0;
            ASSERT_EQ(winsys::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kAppPaths, 0,
                                            winsys::KEY_ALL_ACCESS, &appPaths),
                      0);
            winsys::RegDeleteKeyA(appPaths, key);
            winsys::RegCloseKey(appPaths);
        }
    }

    // A program file on drive C: with the given ProductVersion (none when null).
    void Program(const std::string& path, const char* version) {
        // Two bytes are enough for the file to exist. The version resource, when a version is
        // given, has one translation and its ProductVersion string.
        testing_support::WriteFile(m.HostPath(path), "MZ");
        if (version != nullptr) {
            winsys::SetFileVersionResource(path, {{0x0409, 0x04B0}},
                                           {{"040904B0\\ProductVersion", version}});
        }
    }

    // Registers path as the default value of the named key under App Paths.
    void Register(const char* key, const std::string& path) {
        PutText(HKEY_LOCAL_MACHINE, std::string(kAppPaths) + "\\" + key, "", path);
    }

    testing_support::TestMachine m{"xp"};
};

// The cases show that Netscp.exe is tried first and that an empty default, or a key with no
// default, is passed over. The search stops at the first path found, even when that file has no
// version or does not exist.
TEST_F(BrowserLookupTest, NetscapeKeysAreTriedInOrderUntilAPathIsFound) {
    const std::string nn4 = "C:\\NS\\netscape.exe";
    const std::string nn6 = "C:\\NS6\\Netscp6.exe";
    const std::string nn7 = "C:\\NS7\\Netscp.exe";
    const std::string bare = "C:\\NSX\\Netscp.exe";
    const struct {
        const char* label;
        std::vector<std::pair<const char*, std::string>> entries;
        std::vector<const char*> keysWithoutDefault;
        const char* expected;
    } cases[] = {
        {"only Netscp6.exe", {{"Netscp6.exe", nn6}}, {}, "6.2.3"},
        {"empty Netscp.exe is passed over",
         {{"Netscp.exe", ""}, {"Netscp6.exe", nn6}},
         {},
         "6.2.3"},
        {"Netscp.exe without a default value is passed over",
         {{"netscape.exe", nn4}},
         {"Netscp.exe"},
         "4.79"},
        {"Netscp.exe wins over the others",
         {{"Netscp.exe", nn7}, {"Netscp6.exe", nn6}, {"netscape.exe", nn4}},
         {},
         "7.1"},
        {"the first path found counts even without a version",
         {{"Netscp.exe", bare}, {"Netscp6.exe", nn6}},
         {},
         ""},
        {"a registered file that is missing", {{"Netscp.exe", "C:\\Gone\\Netscp.exe"}}, {}, ""},
        {"nothing registered", {}, {}, ""},
    };
    // The program files are made once; only the registry entries change between cases.
    Program(nn4, "4.79");
    Program(nn6, "6.2.3");
    Program(nn7, "7.1");
    Program(bare, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the NN keys before each case, since Register adds to whatever the last case left.
        SetUp();
        for (const auto& [key, path] : c.entries) {
            Register(key, path);
        }
        for (const char* key : c.keysWithoutDefault) {
            // Creates the key without a default value.
            PutKey(HKEY_LOCAL_MACHINE, std::string(kAppPaths) + "\\" + key);
        }
        EXPECT_EQ(GetNNVersionstring(), c.expected);
    }
}

// A stretch of work that asks several times looks once; the next stretch looks again.
TEST_F(BrowserLookupTest, AScopeLooksOnceUntilItEnds) {
    Program("C:\\Opera7\\Opera.exe", "7.54");
    Program("C:\\Opera8\\Opera.exe", "8.0");
    Program("C:\\NS\\Netscp.exe", "7.1");
    Register("Opera.exe", "C:\\Opera7\\Opera.exe");
    {
        // The first query inside the scope reads 7.54, and that result holds until the outermost
        // scope ends, so registering another Opera.exe path has no effect inside it.
        const DetectionScope start;
        EXPECT_EQ(GetOperaVersionstring(), "7.54");
        Register("Opera.exe", "C:\\Opera8\\Opera.exe");
        Register("Netscp.exe", "C:\\NS\\Netscp.exe");
        {
            const DetectionScope inner;  // joins the outer one
            EXPECT_EQ(GetOperaVersionstring(), "7.54");
            EXPECT_FLOAT_EQ(GetOperaVersion(), 7.54f);
        }
        EXPECT_EQ(GetOperaVersionstring(), "7.54");
        // Each browser is looked at by its own first query.
        EXPECT_EQ(GetNNVersionstring(), "7.1");
    }
    // Outside any scope each query looks afresh and sees the new registration; a new scope then
    // keeps that result.
    EXPECT_EQ(GetOperaVersionstring(), "8.0");
    const DetectionScope next;
    EXPECT_EQ(GetOperaVersionstring(), "8.0");
}

// The number is the leading number of the text: 7.10 gives 7.1 and 8.5 beta gives 8.5, while text
// that does not start with a digit, such as v7.1, gives 0.
TEST_F(BrowserLookupTest, VersionTextToNumber) {
    const struct {
        const char* text;
        float number;
    } cases[] = {
        {"7.10", 7.1f}, {"4.79", 4.79f},  {"6.00.2800.1106", 6.0f},
        {"v7.1", 0.0f}, {"Beta 2", 0.0f}, {"8.5 beta", 8.5f},
    };
    // The path the xp template registers for Opera.exe, a key SetUp leaves in place. Rewriting its
    // resource in each case changes the text the next look-up reads.
    const std::string opera = "C:\\Program Files\\Opera7\\Opera.exe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        winsys::SetFileVersionResource(opera, {{0x0409, 0x04E4}},
                                       {{"040904E4\\ProductVersion", c.text}});
        EXPECT_EQ(GetOperaVersionstring(), c.text);
        EXPECT_FLOAT_EQ(GetOperaVersion(), c.number);
    }
}

// ---- File product version -----------------------------------------------------------------

TEST_F(BrowserLookupTest, ProductVersionOfTheFirstTranslation) {
    using Translations = std::vector<std::pair<winsys::WORD, winsys::WORD>>;
    using Strings = std::vector<std::pair<std::string, std::string>>;
    // Only the first translation's ProductVersion is read, so a string under the second is
    // ignored. A file with no translations, no such string or no resource gives an empty text, as
    // do a missing file and an empty path.
    const struct {
        const char* label;
        Translations translations;
        Strings strings;
        const char* expected;
    } cases[] = {
        {"US English, Unicode", {{0x0409, 0x04B0}}, {{"040904B0\\ProductVersion", "1.2"}}, "1.2"},
        {"German, Western", {{0x0407, 0x04E4}}, {{"040704E4\\ProductVersion", "3.0"}}, "3.0"},
        {"only the first translation counts",
         {{0x0409, 0x04B0}, {0x0407, 0x04E4}},
         {{"040704E4\\ProductVersion", "9.9"}},
         ""},
        {"the first translation has it",
         {{0x0407, 0x04E4}, {0x0409, 0x04B0}},
         {{"040704E4\\ProductVersion", "2.5"}, {"040904B0\\ProductVersion", "9.9"}},
         "2.5"},
        {"no translation table", {}, {{"040904B0\\ProductVersion", "1.0"}}, ""},
        {"no ProductVersion", {{0x0409, 0x04B0}}, {{"040904B0\\FileDescription", "x"}}, ""},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new file per case, so no earlier resource carries over.
        std::string path = "C:\\Files\\p" + std::to_string(index++) + ".exe";
        Program(path, nullptr);
        winsys::SetFileVersionResource(path, c.translations, c.strings);
        EXPECT_EQ(GetFileProductVersion(path), c.expected);
    }
    Program("C:\\Files\\plain.exe", nullptr);
    EXPECT_EQ(GetFileProductVersion("C:\\Files\\plain.exe"), "");
    EXPECT_EQ(GetFileProductVersion("C:\\Files\\missing.exe"), "");
    EXPECT_EQ(GetFileProductVersion(""), "");
}

}  // namespace
