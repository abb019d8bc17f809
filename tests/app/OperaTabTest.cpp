// The Opera tab on the machines whose templates bring Opera 7.10: fill, the proxy
// switches' enabling rules, edits reaching opera6.ini line for line, and the browser
// identification.

#include <gtest/gtest.h>
#include <QComboBox>
#include <QGroupBox>
#include <QTabWidget>

#include "app/clsWdoConfig.h"
#include "browsers/OperaLib.h"
#include "netconfig/INetConfig.h"
#include "tests/app/BrowserTabTestSupport.h"

namespace {

using app_testing::MainWindowHarness;
using browsers::OperaLib;
using namespace browser_tabs;

constexpr const char* kXpIni =
    "C:\\Documents and Settings\\jsmith\\Application Data\\Opera\\Opera7\\profile\\opera6.ini";

const QStringList kLabels = {
    QStringLiteral("Identify as Opera"), QStringLiteral("Identify as Mozilla 5.0"),
    QStringLiteral("Identify as Mozilla 4.78"), QStringLiteral("Identify as Mozilla 3.0"),
    QStringLiteral("Identify as MSIE 6.0")};

const std::pair<int, std::string (OperaLib::*)() const> kTextBoxes[] = {
    {43, &OperaLib::AutoConfigURL},   {44, &OperaLib::DefaultHomePage},
    {45, &OperaLib::ProxyExceptions}, {46, &OperaLib::WAISPort},
    {47, &OperaLib::GopherPort},      {48, &OperaLib::FTPPort},
    {49, &OperaLib::SecurePort},      {50, &OperaLib::WAISAddress},
    {51, &OperaLib::GopherAddress},   {52, &OperaLib::FTPAddress},
    {53, &OperaLib::SecureAddress},   {54, &OperaLib::HTTPAddress},
    {55, &OperaLib::HTTPPort},
};
const std::pair<int, bool (OperaLib::*)() const> kChecks[] = {
    {15, &OperaLib::UseAutoConfigURL},   {16, &OperaLib::ProxyExceptionsEnabled},
    {17, &OperaLib::HTTPProxyEnabled},   {18, &OperaLib::SecureProxyEnabled},
    {19, &OperaLib::ProxyEnabled},       {20, &OperaLib::FTPProxyEnabled},
    {21, &OperaLib::GopherProxyEnabled}, {22, &OperaLib::WAISProxyEnabled},
};
constexpr int kProtocolChecks[] = {17, 18, 20, 21, 22};
constexpr int kProtocolFields[] = {46, 47, 48, 49, 50, 51, 52, 53, 54, 55};

class OperaFill : public ::testing::TestWithParam<const char*> {};

TEST_P(OperaFill, ShowsThePartAndLeavesNothingToApply) {
    MainWindowHarness harness(GetParam());
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ASSERT_NE(window.mobjOpera, nullptr);
    const OperaLib& opera = *window.mobjOpera;
    EXPECT_FALSE(opera.IsModified());
    EXPECT_FALSE(window.HasUnsavedChanges());
    for (const auto& [index, get] : kTextBoxes)
        EXPECT_EQ(Field(window, index)->text().toStdString(), (opera.*get)()) << index;
    for (const auto& [index, get] : kChecks)
        EXPECT_EQ(Check(window, index)->isChecked(), (opera.*get)()) << index;
    EXPECT_EQ(Entries(List(window, 5)), kLabels);
    EXPECT_EQ(List(window, 5)->currentText().toStdString(), opera.CurrentUserAgent());

    ShowTab(window, 3);
    for (int index : kProtocolChecks)
        EXPECT_EQ(Check(window, index)->isEnabled(), opera.ProxyEnabled()) << index;
    for (int index : kProtocolFields)
        EXPECT_EQ(LooksEditable(Field(window, index)), opera.ProxyEnabled()) << index;
    EXPECT_TRUE(Check(window, 16)->isEnabled());
    EXPECT_EQ(LooksEditable(Field(window, 45)), opera.ProxyExceptionsEnabled());
    EXPECT_EQ(LooksEditable(Field(window, 43)), opera.UseAutoConfigURL());
    EXPECT_TRUE(LooksEditable(Field(window, 44)));
}

INSTANTIATE_TEST_SUITE_P(Templates, OperaFill, ::testing::Values("me", "xp"));

// The proxy-servers switch and the protocol switches, as the user clicks them.
TEST(OperaTab, TheProxySwitches) {
    MainWindowHarness harness("xp");  // HTTP and HTTPS on, exceptions on
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 3);
    OperaLib& opera = *window.mobjOpera;
    ASSERT_TRUE(Check(window, 19)->isChecked());

    ClickCheck(window, 19);  // off
    for (int index : kProtocolChecks) {
        EXPECT_FALSE(Check(window, index)->isChecked()) << index;
        EXPECT_FALSE(Check(window, index)->isEnabled()) << index;
    }
    for (int index : kProtocolFields)
        EXPECT_FALSE(LooksEditable(Field(window, index))) << index;
    EXPECT_FALSE(Check(window, 16)->isEnabled());
    EXPECT_FALSE(LooksEditable(Field(window, 45)));
    EXPECT_FALSE(opera.ProxyEnabled());
    EXPECT_FALSE(opera.HTTPProxyEnabled());
    EXPECT_FALSE(opera.SecureProxyEnabled());
    EXPECT_EQ(Field(window, 54)->text(), QStringLiteral("proxy.example.com"));  // kept

    ClickCheck(window, 19);  // on again: every protocol box usable, none ticked
    for (int index : kProtocolChecks) {
        EXPECT_FALSE(Check(window, index)->isChecked()) << index;
        EXPECT_TRUE(Check(window, index)->isEnabled()) << index;
    }
    for (int index : kProtocolFields)
        EXPECT_TRUE(LooksEditable(Field(window, index))) << index;
    EXPECT_TRUE(Check(window, 16)->isEnabled());
    EXPECT_TRUE(LooksEditable(Field(window, 45)));  // the exceptions box is still ticked

    ClickCheck(window, 20);  // FTP
    EXPECT_TRUE(opera.FTPProxyEnabled());
    EXPECT_TRUE(opera.ProxyEnabled());
    ClickCheck(window, 20);  // the last protocol off: the part's switch follows
    EXPECT_FALSE(opera.ProxyEnabled());
    EXPECT_TRUE(Check(window, 19)->isChecked());

    ClickCheck(window, 16);
    EXPECT_FALSE(opera.ProxyExceptionsEnabled());
    EXPECT_FALSE(LooksEditable(Field(window, 45)));
    ClickCheck(window, 15);
    EXPECT_TRUE(opera.UseAutoConfigURL());
    EXPECT_TRUE(LooksEditable(Field(window, 43)));
}

// With the switch off from the start the exceptions box stays usable and opens its field.
TEST(OperaTab, TheExceptionsBoxWorksWhileTheSwitchIsOff) {
    MainWindowHarness harness("xp");
    const auto ini = harness.Machine().HostPath(kXpIni);
    auto lines = Lines(ini);
    lines = Replaced(lines, "Use HTTP=", "Use HTTP=0");
    lines = Replaced(lines, "Use HTTPS=", "Use HTTPS=0");
    lines = Replaced(lines, "No Proxy Servers Check=", "No Proxy Servers Check=0");
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    testing_support::WriteFile(ini, text);
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 3);
    EXPECT_FALSE(Check(window, 19)->isChecked());
    for (int index : kProtocolChecks)
        EXPECT_FALSE(Check(window, index)->isEnabled()) << index;
    EXPECT_TRUE(Check(window, 16)->isEnabled());
    EXPECT_FALSE(LooksEditable(Field(window, 45)));
    ClickCheck(window, 16);
    EXPECT_TRUE(LooksEditable(Field(window, 45)));
}

// Edits reach opera6.ini: exactly the edited values change.
TEST(OperaTab, EditsReachOpera6Ini) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    const auto ini = harness.Machine().HostPath(kXpIni);
    // An apply writes every setting; the file after an apply without edits is what the
    // edits must change, line for line.
    window.mobjOpera->IsModified(true);
    Apply(window);
    const std::vector<std::string> before = Lines(ini);
    ShowTab(window, 3);
    TypeInto(window, 55, QStringLiteral("3128"));
    ClickCheck(window, 20);  // FTP
    TypeInto(window, 45, QStringLiteral("localhost"));
    TypeInto(window, 44, QStringLiteral(" http://start.example.org/"));
    Choose(window, 5, QStringLiteral("Identify as MSIE 6.0"));
    EXPECT_TRUE(window.HasUnsavedChanges());
    Apply(window);
    EXPECT_FALSE(window.mobjOpera->IsModified());

    std::vector<std::string> expected = before;
    expected = Replaced(expected, "HTTP Server=", "HTTP Server=proxy.example.com:3128");
    expected = Replaced(expected, "Use FTP=", "Use FTP=1");
    expected = Replaced(expected, "No Proxy Servers=", "No Proxy Servers=localhost");
    expected = Replaced(expected, "Home URL=", "Home URL= http://start.example.org/");
    expected = Replaced(expected, "Spoof UserAgent ID=", "Spoof UserAgent ID=3");
    EXPECT_EQ(Lines(ini), expected);
}

// The identification: a profile that differs only there is applied; one whose pair has no
// label selects nothing and keeps the pair.
TEST(OperaTab, AProfileDifferingOnlyInTheIdentificationIsApplied) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    EXPECT_EQ(List(window, 5)->currentText(), QStringLiteral("Identify as Mozilla 4.78"));
    const std::string profile = SaveProfile(harness, "agent.wdo");
    SetProfileValue(profile, "Opera", "UserAgentID", "1");
    OpenProfile(window, profile);
    EXPECT_EQ(List(window, 5)->currentText(), QStringLiteral("Identify as Opera"));
    EXPECT_FALSE(window.HasUnsavedChanges());
    Apply(window);
    const auto lines = Lines(harness.Machine().HostPath(kXpIni));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Spoof UserAgent ID=1"), lines.end());

    SetProfileValue(profile, "Opera", "UserAgentID", "7");
    OpenProfile(window, profile);
    EXPECT_EQ(List(window, 5)->currentIndex(), -1);
    EXPECT_EQ(Entries(List(window, 5)), kLabels);
    Apply(window);
    const auto after = Lines(harness.Machine().HostPath(kXpIni));
    EXPECT_NE(std::find(after.begin(), after.end(), "Spoof UserAgent ID=7"), after.end());
}

// Opera settings never need a restart, but an edit while a network change waits for one
// reports it.
TEST(OperaTab, AnEditWhileARestartIsDueShowsTheRestartPanel) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    window.mobjNetConfig->ComputerName("OTHERNAME");
    ShowTab(window, 3);
    Choose(window, 5, QStringLiteral("Identify as Opera"));
    EXPECT_TRUE(window.NeedsRestart());
    EXPECT_TRUE(window.HasUnsavedChanges());
}

}  // namespace

namespace {

// A fill that finds every control already showing the part's value runs no handler.
TEST(OperaTab, ASecondFillWithTheSameValuesMarksNothing) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    window.InitializeOperaControls();
    EXPECT_FALSE(window.mobjOpera->IsModified());
    EXPECT_FALSE(window.mblnChanged);
}

}  // namespace

namespace {

// A profile carries the protocol switches but not the proxy-servers switch: after the
// protocol boxes follow the profile, the proxy-servers box follows the part once more, so
// the tab shows what an apply writes.
TEST(OperaTab, TheProxySwitchFollowsAnOpenedProfilesProtocols) {
    MainWindowHarness harness("xp");  // HTTP and HTTPS on
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    const std::string profile = SaveProfile(harness, "switches.wdo");
    SetProfileValue(profile, "Opera", "HTTPProxyEnabled", "0");
    SetProfileValue(profile, "Opera", "HTTPSProxyEnabled", "0");
    OpenProfile(window, profile);
    EXPECT_FALSE(window.mobjOpera->ProxyEnabled());
    EXPECT_FALSE(Check(window, 19)->isChecked());
    ShowTab(window, 3);
    for (int index : kProtocolChecks)
        EXPECT_FALSE(Check(window, index)->isEnabled()) << index;

    SetProfileValue(profile, "Opera", "FTPProxyEnabled", "1");
    OpenProfile(window, profile);
    EXPECT_TRUE(window.mobjOpera->ProxyEnabled());
    EXPECT_TRUE(Check(window, 19)->isChecked());
    EXPECT_TRUE(Check(window, 20)->isChecked());
    EXPECT_TRUE(Check(window, 20)->isEnabled());
    EXPECT_FALSE(Check(window, 17)->isChecked());
    Apply(window);
    const auto lines = Lines(harness.Machine().HostPath(kXpIni));
    for (const char* line : {"Use HTTP=0", "Use HTTPS=0", "Use FTP=1"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

}  // namespace

namespace {

// Every text box stores what is typed into the property it shows, and every protocol box
// its own switch.
TEST(OperaTab, EveryControlStoresIntoItsProperty) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 3);
    if (!Check(window, 15)->isChecked())
        ClickCheck(window, 15);
    const OperaLib& opera = *window.mobjOpera;
    for (const auto& [index, get] : kTextBoxes) {
        const std::string typed = "value " + std::to_string(index);
        TypeInto(window, index, QString::fromStdString(typed));
        EXPECT_EQ((opera.*get)(), typed) << index;
    }
    for (const auto& [index, get] : kChecks) {
        if (index == 19)
            continue;  // the proxy-servers switch has its own test
        for (int click = 0; click < 2; ++click) {
            ClickCheck(window, index);
            EXPECT_EQ((opera.*get)(), Check(window, index)->isChecked()) << index;
        }
    }
}

}  // namespace

namespace {

TEST(OperaTab, FramesFromTopToBottom) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 3);
    EXPECT_LT(window.fraFrame(12)->y(), window.fraFrame(14)->y());
    EXPECT_LT(window.fraFrame(14)->y(), window.fraFrame(13)->y());
}

}  // namespace
