// What the three browser classes do with a failure of ApplyConfiguration or
// SaveConfigurationFile: it is returned, and it leaves exactly one ERROR line in DEBUG.LOG,
// written by the class itself or, for prefs.js, by the preference-file store beneath it.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "browsers/IBrowser.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "tests/browsers/BrowserTestSupport.h"
#include "tests/browsers/NavigatorTestSupport.h"
#include "tests/browsers/OperaLibTestSupport.h"
#include "tests/common/TestMachine.h"
#include "winsys/FileSystem.h"
#include "winsys/Ini.h"

namespace {

using browsers::BrowserFailure;
using browsers::BrowserResult;
using browsers::IBrowser;
using Lines = std::vector<std::string>;

const std::string kPrefs = "C:\\NS\\tester\\prefs.js";

// What one test needs around the object: a fresh machine, answers to message boxes and
// to the Netscape warning, a folder for profile files.
struct Env {
    testing_support::TestMachine m{"xp"};
    testing_support::ScriptedMessageBox boxes;
    ns_test::ScriptedWarning warning;
    testing_support::TempDir dir;

    // Marks where the ERROR lines of the step under test begin.
    void StartWatching() { seen = browser_test::LogTexts(m, "ERROR").size(); }
    // The ERROR lines written since StartWatching.
    Lines NewErrors() const {
        const Lines all = browser_test::LogTexts(m, "ERROR");
        return all.size() < seen ? Lines{"<DEBUG.LOG lost lines>"}
                                 : Lines(all.begin() + static_cast<long>(seen), all.end());
    }

    std::size_t seen = 0;
};

// The ERROR line that LogError writes for a failure.
std::string ErrorLine(const BrowserFailure& failure) {
    return failure.description + " (" + std::to_string(failure.number) + ") : " + failure.source;
}

std::unique_ptr<IBrowser> MakeExplorer(Env&) {
    auto browser = std::make_unique<browsers::InternetExplorerLib>();
    browser->LoadConfiguration();
    return browser;
}

std::unique_ptr<IBrowser> MakeOpera(Env&) {
    auto browser = std::make_unique<browsers::OperaLib>();
    browser->LoadConfiguration();
    return browser;
}

// Netscape 4.79 with one machine-wide user whose prefs.js holds a few settings.
std::unique_ptr<IBrowser> MakeNavigator(Env& env) {
    ns_test::InstallNetscape("4.79");
    ns_test::SetMachineUser("tester", "C:\\NS\\tester");
    ns_test::WriteMachineFile(
        kPrefs, ns_test::PrefsText({"// prefs", "user_pref(\"network.proxy.http\", \"old\");",
                                    "user_pref(\"network.proxy.http_port\", 8080);", "// end"}));
    auto browser = std::make_unique<browsers::NavigatorLib>(&env.warning);
    browser->LoadConfiguration();
    return browser;
}

// --- Saving to a profile file that cannot be written ---------------------------------------

struct SaveCase {
    const char* name;
    std::function<std::unique_ptr<IBrowser>(Env&)> make;
    const char* section;
    std::size_t keys;
    const char* source;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserSaveFailureTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(BrowserSaveFailureTest, EveryKeyNotWrittenIsReturnedAndLoggedOnce) {
    const SaveCase& c = GetParam();
    Env env;
    auto browser = c.make(env);
    env.StartWatching();

    const BrowserResult result =
        browser->SaveConfigurationFile((env.dir.Path() / "missing" / "p.wdo").string());

    ASSERT_EQ(result.failures.size(), c.keys);
    Lines expected;
    for (const BrowserFailure& failure : result.failures) {
        EXPECT_EQ(failure.source, c.source);
        EXPECT_EQ(failure.step.rfind(std::string("[") + c.section + "] ", 0), 0u) << failure.step;
        EXPECT_FALSE(failure.shown) << "saving shows nothing";
        expected.push_back(ErrorLine(failure));
    }
    EXPECT_EQ(env.NewErrors(), expected);
    EXPECT_TRUE(env.boxes.ShownBoxes().empty());
}

TEST_P(BrowserSaveFailureTest, AWritableFileTakesEveryKeyWithoutAnErrorLine) {
    const SaveCase& c = GetParam();
    Env env;
    auto browser = c.make(env);
    env.StartWatching();
    const std::string file = (env.dir.Path() / "p.wdo").string();

    EXPECT_TRUE(browser->SaveConfigurationFile(file).Succeeded());
    EXPECT_EQ(winsys::ini::Keys(file, c.section).size(), c.keys);
    EXPECT_EQ(env.NewErrors(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(
    Classes, BrowserSaveFailureTest,
    ::testing::Values(SaveCase{"Explorer", MakeExplorer, "Internet Explorer", 9,
                               "clsExplorer:SaveConfigurationFile"},
                      SaveCase{"Navigator", MakeNavigator, "Netscape Navigator", 28,
                               "clsNavigator:SaveConfigurationFile"},
                      SaveCase{"Opera", MakeOpera, "Opera", 22, "clsOpera:SaveConfigurationFile"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Applying that fails ---------------------------------------------------------------

struct ApplyCase {
    const char* name;
    // Makes the object, marks it and arranges the cause of the failure.
    std::function<std::unique_ptr<IBrowser>(Env&)> arrange;
    const char* source;  // of the one failure returned
    bool shown;          // the class (or the store) has shown it already
    bool staysMarked;
    const char* errorPart;        // in the one ERROR line the apply leaves
    bool loggedByStore;           // the line is the store's own, not the failure's
    const char* setting;          // the property the failure names, "" for the whole part
    std::size_t boxes = 1;        // message boxes shown when the failure is shown
    bool partNotWritten = false;  // the failing setting kept the others from being written
};

void PrintTo(const ApplyCase& c, std::ostream* os) {
    *os << c.name;
}

class BrowserApplyFailureTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(BrowserApplyFailureTest, TheFailureIsReturnedAndLoggedOnce) {
    const ApplyCase& c = GetParam();
    Env env;
    auto browser = c.arrange(env);
    ASSERT_TRUE(browser->IsModified());
    env.StartWatching();

    const BrowserResult result = browser->ApplyConfiguration();

    ASSERT_EQ(result.failures.size(), 1u);
    const BrowserFailure& failure = result.failures[0];
    EXPECT_EQ(failure.source, c.source);
    EXPECT_EQ(failure.shown, c.shown);
    EXPECT_EQ(failure.setting, c.setting);
    EXPECT_EQ(failure.partNotWritten, c.partNotWritten);
    EXPECT_EQ(browser->IsModified(), c.staysMarked);
    EXPECT_EQ(env.boxes.ShownBoxes().size(), c.shown ? c.boxes : 0u);

    const Lines errors = env.NewErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.errorPart), std::string::npos) << errors[0];
    if (!c.loggedByStore) {
        EXPECT_EQ(errors[0], ErrorLine(failure));
    }
}

std::unique_ptr<IBrowser> ExplorerUserCannotRecordConnection(Env& env) {
    env.m->SetStandardUser(true);
    auto browser = MakeExplorer(env);
    browser->CurrentDUN("Office VPN");
    return browser;
}

std::unique_ptr<IBrowser> OperaFileRefusesWrites(Env& env) {
    EXPECT_TRUE(
        winsys::SetFileAttributesA(opera_test::kAppDataIni, winsys::FILE_ATTRIBUTE_READONLY));
    auto browser = MakeOpera(env);
    browser->DefaultHomePage("http://refused/");
    return browser;
}

std::unique_ptr<IBrowser> NavigatorProfileWithoutPrefs(Env& env) {
    auto browser = MakeNavigator(env);
    browser->CurrentProfile("nobody");
    browser->HTTPAddress("changed");
    return browser;
}

std::unique_ptr<IBrowser> NavigatorPortOutOfRange(Env& env) {
    auto browser = MakeNavigator(env);
    browser->HTTPPort("65536");
    return browser;
}

// The profile's prefs.js went away after it was read: one message names it, and nothing
// is read or written for each setting.
std::unique_ptr<IBrowser> NavigatorPrefsMissing(Env& env) {
    auto browser = MakeNavigator(env);
    EXPECT_TRUE(std::filesystem::remove(winsys::ResolvePath(kPrefs)));
    browser->HTTPAddress("changed");
    return browser;
}

std::unique_ptr<IBrowser> NavigatorPortNoNumber(Env& env) {
    auto browser = MakeNavigator(env);
    browser->SecurePort("abc");
    return browser;
}

std::unique_ptr<IBrowser> NavigatorPrefsReadOnly(Env& env) {
    auto browser = MakeNavigator(env);
    EXPECT_TRUE(winsys::SetFileAttributesA(kPrefs.c_str(), winsys::FILE_ATTRIBUTE_READONLY));
    browser->HTTPAddress("changed");
    return browser;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BrowserApplyFailureTest,
    ::testing::Values(
        ApplyCase{"ExplorerConnectionNotRecorded", ExplorerUserCannotRecordConnection,
                  "clsExplorer:SetDUN", false, true, "The registry value DefaultInternet", false,
                  "CurrentDUN"},
        ApplyCase{"OperaFileRefusesWrites", OperaFileRefusesWrites, "clsOpera:ApplyConfiguration",
                  true, true, "(5) : clsOpera:ApplyConfiguration", false, ""},
        ApplyCase{"NavigatorProfileWithoutPrefs", NavigatorProfileWithoutPrefs,
                  "clsNavigator:ApplyConfiguration", true, false,
                  "Could not locate Navigator preferences file. (2) : "
                  "clsNavigator:ApplyConfiguration",
                  false, ""},
        ApplyCase{"NavigatorPrefsMissing", NavigatorPrefsMissing, "clsNavigator:ApplyConfiguration",
                  true, true, "is not there. (2) : clsNavigator:ApplyConfiguration", false, ""},
        ApplyCase{"NavigatorPortOutOfRange", NavigatorPortOutOfRange,
                  "clsNavigator:ApplyConfiguration", true, true,
                  "Overflow: network.proxy.http_port is \"65536\", above 65535. (6) : "
                  "clsNavigator:ApplyConfiguration",
                  false, "HTTPPort", 1, true},
        ApplyCase{"NavigatorPortNoNumber", NavigatorPortNoNumber, "clsNavigator:ApplyConfiguration",
                  true, true,
                  "Type mismatch: network.proxy.ssl_port is \"abc\", which is not a number. (13) : "
                  "clsNavigator:ApplyConfiguration",
                  false, "SecurePort", 1, true},
        // The store has logged and shown its own failure; the class adds no second line.
        ApplyCase{"NavigatorPrefsReadOnly", NavigatorPrefsReadOnly,
                  "clsNavigator:ApplyConfiguration", true, true,
                  "clsNavigatorPrefs:ClosePrefsFile - ", true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A Mozilla profile whose folder the profile registry names but whose prefs.js is not there:
// reading and applying it report the missing file once, naming it, instead of one message
// for every setting read and written; the apply is a failure and the object stays marked.
TEST(NavigatorMissingPrefsTest, TheMissingFileIsReportedOnceAndTheApplyFails) {
    Env env;
    ns_test::InstallNetscape("7.1");
    ns_test::WriteMozillaRegistry({{"P1", {{"directory", "C:\\P1"}}, {}}});
    browsers::NavigatorLib browser(&env.warning);
    ASSERT_EQ(browser.CurrentProfile(), "P1");
    browser.LoadConfiguration();
    ASSERT_EQ(env.boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(env.boxes.ShownBoxes()[0].prompt, "The file 'C:\\P1\\prefs.js' could not be opened.");

    browser.HTTPAddress("changed");
    const BrowserResult result = browser.ApplyConfiguration();
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_TRUE(result.failures[0].shown);
    EXPECT_TRUE(browser.IsModified());
    EXPECT_EQ(env.boxes.ShownBoxes().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(winsys::ResolvePath("C:\\P1\\prefs.js")));

    // Once the file is there, the next apply writes it.
    ns_test::WriteMachineFile("C:\\P1\\prefs.js", ns_test::PrefsText({"// prefs", "// end"}));
    EXPECT_TRUE(browser.ApplyConfiguration().Succeeded());
    EXPECT_NE(testing_support::ReadFile(winsys::ResolvePath("C:\\P1\\prefs.js")).find("changed"),
              std::string::npos);
}

}  // namespace
