// The command line inside the window, for runs that end by showing it: the edge cases
// of the Windows way, and a lone profile path given as an argument.

#include <gtest/gtest.h>
#include <QAction>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/IAddIn.h"
#include "app/clsWdoConfig.h"
#include "netconfig/INetConfig.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "winsys/Ini.h"

namespace {

namespace fs = std::filesystem;
using app_testing::MainWindowHarness;

class CommandLineWindowTest : public ::testing::Test {
protected:
    CommandLineWindowTest() {
        fs::create_directories(harness.Machine().HostPath("C:\\Profiles"));
        app::clsWdoConfig document;
        app::AddInCollection none;
        EXPECT_EQ(document.SaveConfigurationFile(kLab, none), app::clsWdoConfig::kSaveDone);
    }
    std::string Caption() { return harness.Window().windowTitle().toStdString(); }
    static constexpr const char* kLab = "C:\\Profiles\\lab.wdo";
    MainWindowHarness harness;
};

// Runs that show the window: Form_Load goes on to show it.
TEST_F(CommandLineWindowTest, TokensAfterTheTenthAreIgnored) {
    ASSERT_TRUE(harness.Start("/a/b/c/d/e/f/g/h/i/j/hidden"));
    EXPECT_FALSE(harness.Window().mblnExitAfterSwitches);
}

TEST_F(CommandLineWindowTest, OnlySlashesActOnNothing) {
    ASSERT_TRUE(harness.Start("///"));
    EXPECT_EQ(Caption(), "[Current Configuration] - Wendaro");
}

TEST_F(CommandLineWindowTest, ALoneLetterMatchesNoSwitch) {
    ASSERT_TRUE(harness.Start("/h"));
    EXPECT_FALSE(harness.Window().mblnExitAfterSwitches);
}

// force is no switch that acts: a profile written directly before it still opens; with a
// blank between them the token ends with the blank and nothing opens.
TEST_F(CommandLineWindowTest, ProfileBeforeForce) {
    ASSERT_TRUE(harness.Start(std::string(kLab) + "/force"));
    EXPECT_EQ(Caption(), "lab.wdo - Wendaro");
    harness.Destroy();
    ASSERT_TRUE(harness.Start(std::string(kLab) + " /force"));
    EXPECT_EQ(Caption(), "[Current Configuration] - Wendaro");
}

TEST_F(CommandLineWindowTest, LoadTrimsItsValueAndUidKeepsItsBlank) {
    ASSERT_TRUE(harness.Start("/Load  C:\\Profiles\\lab.wdo  /uid jo /pwd:pw/"));
    EXPECT_EQ(Caption(), "lab.wdo - Wendaro");
    if (harness.Window().mstrOSTag == "XP") {
        EXPECT_EQ(harness.Window().mobjNetConfig->NTDomainUserName(), "jo ");
        EXPECT_EQ(harness.Window().mobjNetConfig->NTDomainPassword(), "pw");
    }
}

// A lone argument naming an existing profile opens it, a host path included. Beside a
// switch that acts it would not open: such a run is refused before anything acts.
TEST_F(CommandLineWindowTest, LoneProfileArgumentOpens) {
    const std::string host = harness.Machine().HostPath(kLab).string();
    harness.Destroy();
    {
        app::frmMain window;
        window.SetCommandLine(host);
        window.SetCommandArguments({host});
        ASSERT_TRUE(window.Form_Load());
        EXPECT_EQ(window.windowTitle().toStdString(), "lab.wdo - Wendaro");
        EXPECT_EQ(window.mobjConfig->ConfFile(), host);
    }
    {
        app::frmMain window;
        window.SetCommandLine(host + " /uid x");
        window.SetCommandArguments({host, "/uid", "x"});
        EXPECT_FALSE(window.Form_Load());
        EXPECT_EQ(window.CommandLineExitCode(), 1);
        EXPECT_EQ(window.CommandLineFailures().front(),
                  "'" + host +
                      "' was not understood: a profile given with switches is opened "
                      "with /load.");
        EXPECT_EQ(window.windowTitle().toStdString(), "[Current Configuration] - Wendaro");
    }
}

// A profile that applies itself is applied while it opens and, with apply given as well,
// applied a second time.
TEST_F(CommandLineWindowTest, AutoApplyProfileWithApplyIsAppliedTwice) {
    harness.Dialogs().AllowUnexpected = true;
    ASSERT_TRUE(winsys::WritePrivateProfileStringA("Advanced", "AutoApply", "1", kLab));
    ASSERT_TRUE(harness.Start(std::string("/load ") + kLab + " /apply"));
    EXPECT_EQ(testing_support::LogTexts(harness.Machine(), "Debug", "frmMain - ApplyConfiguration")
                  .size(),
              2u);
}

}  // namespace

namespace {

// The value handed to export keeps the blank before the next switch; the report trims its
// file name itself.
TEST_F(CommandLineWindowTest, ExportTrimsTheBlankBeforeTheNextSwitch) {
    EXPECT_FALSE(harness.Start("/export C:\\Profiles\\report.txt /hidden"));
    EXPECT_TRUE(harness.Window().CommandLineFailures().empty());
    const std::string report =
        testing_support::ReadFile(harness.Machine().HostPath("C:\\Profiles\\report.txt"));
    EXPECT_NE(report.find("Configuration File..........[Current Configuration]\r\n"),
              std::string::npos);
}

// A profile that failed to open is never replaced by the running configuration: the switches
// that act on the opened profile are not carried out, and each says so.
TEST_F(CommandLineWindowTest, NothingActsOnAProfileThatFailedToOpen) {
    const std::string broken = "C:\\Profiles\\broken.wdo";
    const std::string content("\xEF\xBB\xBF[Network]\r\n\0\1binary", 23);
    testing_support::WriteFile(harness.Machine().HostPath(broken), content);

    EXPECT_FALSE(harness.Start("/load " + broken + " /save " + broken +
                               " /export C:\\Profiles\\report.txt /print /apply /hidden"));

    EXPECT_EQ(testing_support::ReadFile(harness.Machine().HostPath(broken)), content);
    EXPECT_FALSE(fs::exists(harness.Machine().HostPath("C:\\Profiles\\report.txt")));
    const std::vector<std::string> failures = harness.Window().CommandLineFailures();
    for (const char* refused :
         {"The configuration was not saved: the profile to save was not opened.",
          "The report was not exported: the profile to report on was not opened.",
          "The report was not printed: the profile to report on was not opened.",
          "The configuration was not applied: the profile to apply was not opened."})
        EXPECT_NE(std::find(failures.begin(), failures.end(), refused), failures.end()) << refused;
    EXPECT_EQ(harness.Window().CommandLineExitCode(), 1);
}

}  // namespace
