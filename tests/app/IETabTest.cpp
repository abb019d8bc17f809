// The Internet Explorer tab on the machines whose templates bring Internet Explorer: what
// the fill shows and marks, the enabling rules, and what an edit leaves in the registry
// after an apply.

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include "app/clsWdoConfig.h"
#include "browsers/InternetExplorerLib.h"
#include "netconfig/INetConfig.h"
#include "platform/Collection.h"
#include "tests/app/BrowserTabTestSupport.h"

namespace {

using app_testing::MainWindowHarness;
using browsers::InternetExplorerLib;
using namespace browser_tabs;

constexpr const char* kInternetSettings =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr const char* kMain = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main";

// The text boxes and the property each shows.
const std::pair<int, std::string (InternetExplorerLib::*)() const> kTextBoxes[] = {
    {14, &InternetExplorerLib::AutoConfigURL},   {15, &InternetExplorerLib::HTTPAddress},
    {16, &InternetExplorerLib::HTTPPort},        {17, &InternetExplorerLib::SecureAddress},
    {18, &InternetExplorerLib::SecurePort},      {19, &InternetExplorerLib::FTPAddress},
    {20, &InternetExplorerLib::FTPPort},         {21, &InternetExplorerLib::GopherAddress},
    {22, &InternetExplorerLib::GopherPort},      {23, &InternetExplorerLib::SocksAddress},
    {24, &InternetExplorerLib::SocksPort},       {25, &InternetExplorerLib::ProxyExceptions},
    {26, &InternetExplorerLib::DefaultHomePage},
};

class IEFill : public ::testing::TestWithParam<const char*> {};

// Filled from the running system: every control shows the part's value, the enabling
// follows the values, and nothing is left to apply.
TEST_P(IEFill, ShowsThePartAndLeavesNothingToApply) {
    MainWindowHarness harness(GetParam());
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ASSERT_NE(window.mobjIE, nullptr);
    const InternetExplorerLib& ie = *window.mobjIE;

    EXPECT_FALSE(ie.IsModified());
    EXPECT_FALSE(window.HasUnsavedChanges());
    EXPECT_TRUE(window.SSTab()->isTabEnabled(1));
    for (const auto& [index, get] : kTextBoxes)
        EXPECT_EQ(Field(window, index)->text().toStdString(), (ie.*get)()) << index;
    EXPECT_EQ(Check(window, 7)->isChecked(), ie.AutoDetectSettings());
    EXPECT_EQ(Check(window, 8)->isChecked(), ie.UseAutoConfigURL());
    EXPECT_EQ(Check(window, 9)->isChecked(), ie.ProxyEnabled());
    EXPECT_EQ(Check(window, 10)->isChecked(), ie.UseSameProxy());
    EXPECT_EQ(Check(window, 11)->isChecked(), ie.IgnoreLocalAddresses());
    EXPECT_EQ(Check(window, 12)->isChecked(), ie.DisablePWDCache());
    EXPECT_EQ(Option(window, 1)->isChecked(), ie.ConnectViaLAN());
    EXPECT_EQ(Option(window, 0)->isChecked(), !ie.ConnectViaLAN());

    QStringList dialUp;
    for (long i = 1; ie.DUNList() != nullptr && i <= ie.DUNList()->Count(); ++i)
        dialUp << QString::fromStdString(ie.DUNList()->Item(i));
    EXPECT_EQ(Entries(List(window, 3)), dialUp);
    EXPECT_EQ(List(window, 3)->currentText().toStdString(),
              dialUp.contains(QString::fromStdString(ie.CurrentDUN())) ? ie.CurrentDUN() : "");

    ShowTab(window, 1);
    EXPECT_EQ(List(window, 3)->isEnabled(), !ie.ConnectViaLAN());
    EXPECT_EQ(LooksEditable(Field(window, 14)), ie.UseAutoConfigURL());
    for (int index : {15, 16, 25})
        EXPECT_EQ(LooksEditable(Field(window, index)), ie.ProxyEnabled()) << index;
    for (int index = 17; index <= 24; ++index) {
        EXPECT_EQ(LooksEditable(Field(window, index)), ie.ProxyEnabled() && !ie.UseSameProxy())
            << index;
    }
    EXPECT_TRUE(LooksEditable(Field(window, 26)));
}

INSTANTIATE_TEST_SUITE_P(Templates, IEFill, ::testing::Values("98", "me", "nt4", "xp"));

// The proxy box, the same-proxy box and the connection method switch the rows as a person
// sees them.
TEST(IETab, EnablingRules) {
    MainWindowHarness harness("nt4");  // an office proxy, one server for all protocols
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 1);
    ASSERT_TRUE(Check(window, 9)->isChecked());
    ASSERT_TRUE(Check(window, 10)->isChecked());
    const auto editable = [&](std::initializer_list<int> indexes) {
        std::vector<bool> states;
        for (int index : indexes)
            states.push_back(LooksEditable(Field(window, index)));
        return states;
    };
    const std::vector<bool> on(8, true), off(8, false);
    EXPECT_EQ(editable({15, 16, 25}), std::vector<bool>(3, true));
    EXPECT_EQ(editable({17, 18, 19, 20, 21, 22, 23, 24}), off);

    ClickCheck(window, 10);  // a server per protocol
    EXPECT_EQ(editable({17, 18, 19, 20, 21, 22, 23, 24}), on);
    EXPECT_FALSE(window.mobjIE->UseSameProxy());

    ClickCheck(window, 9);  // no proxy at all
    EXPECT_EQ(editable({15, 16, 25}), std::vector<bool>(3, false));
    EXPECT_EQ(editable({17, 18, 19, 20, 21, 22, 23, 24}), off);
    EXPECT_FALSE(Check(window, 10)->isEnabled());
    EXPECT_FALSE(Check(window, 11)->isEnabled());
    EXPECT_FALSE(window.mobjIE->ProxyEnabled());

    ClickCheck(window, 9);  // back on, the same-proxy box still clear
    EXPECT_EQ(editable({15, 16, 25, 17, 18, 19, 20, 21, 22, 23, 24}), std::vector<bool>(11, true));
    ClickCheck(window, 10);  // one server again: only the HTTP row stays editable
    EXPECT_EQ(editable({15, 16}), std::vector<bool>(2, true));
    EXPECT_EQ(editable({17, 18, 19, 20, 21, 22, 23, 24}), off);

    ClickCheck(window, 8);
    EXPECT_TRUE(LooksEditable(Field(window, 14)));
    ClickCheck(window, 8);
    EXPECT_FALSE(LooksEditable(Field(window, 14)));

    ASSERT_TRUE(Option(window, 1)->isChecked());
    EXPECT_FALSE(List(window, 3)->isEnabled());
    ClickOption(window, 0);
    EXPECT_TRUE(List(window, 3)->isEnabled());
    EXPECT_FALSE(window.mobjIE->ConnectViaLAN());
    ClickOption(window, 1);
    EXPECT_FALSE(List(window, 3)->isEnabled());
    EXPECT_TRUE(window.mobjIE->ConnectViaLAN());
}

// A same-proxy box cleared by a fill while no proxy is used leaves the protocol rows
// greyed, as the proxy box says.
TEST(IETab, TheSameProxyBoxDoesNotOpenRowsWhileNoProxyIsUsed) {
    MainWindowHarness harness("nt4");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    window.mobjIE->ProxyEnabled(false);
    window.mobjIE->UseSameProxy(false);
    window.InitializeIEControls();
    ShowTab(window, 1);
    for (int index = 15; index <= 25; ++index)
        EXPECT_FALSE(LooksEditable(Field(window, index))) << index;
}

// Each edit reaches the part, marks it, shows the unsaved-changes panel and, after an
// apply, the registry.
TEST(IETab, EditsReachThePartAndTheRegistry) {
    MainWindowHarness harness("nt4");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 1);
    ClickCheck(window, 10);  // one server per protocol
    EXPECT_TRUE(window.mobjIE->IsModified());
    EXPECT_TRUE(window.HasUnsavedChanges());
    EXPECT_FALSE(window.NeedsRestart());

    TypeInto(window, 15, QStringLiteral("web.example.org"));
    TypeInto(window, 16, QStringLiteral("3128"));
    TypeInto(window, 17, QStringLiteral("secure.example.org"));
    TypeInto(window, 18, QStringLiteral("443"));
    TypeInto(window, 19, QStringLiteral(" ftp.example.org"));
    TypeInto(window, 20, QStringLiteral("21"));
    EXPECT_EQ(Field(window, 21)->text(), QStringLiteral("proxy.example.com"));  // unchanged
    TypeInto(window, 23, QStringLiteral("socks.example.org"));
    TypeInto(window, 24, QStringLiteral("1080"));
    TypeInto(window, 25, QStringLiteral("*.example.org;10.*"));
    TypeInto(window, 26, QStringLiteral("http://start.example.org/"));
    ClickCheck(window, 11);  // local addresses no longer bypassed
    EXPECT_EQ(window.mobjIE->FTPAddress(), " ftp.example.org");  // untrimmed
    EXPECT_EQ(window.mobjIE->SecurePort(), "443");

    Apply(window);
    EXPECT_FALSE(window.mobjIE->IsModified());
    EXPECT_EQ(testing_support::RegistryText(kInternetSettings, "ProxyServer"),
              "ftp= ftp.example.org:21;gopher=proxy.example.com:8080;http=web.example.org:3128;"
              "https=secure.example.org:443;socks=socks.example.org:1080");
    EXPECT_EQ(testing_support::RegistryText(kInternetSettings, "ProxyOverride"),
              "*.example.org;10.*");
    EXPECT_EQ(testing_support::RegistryText(kMain, "Start Page"), "http://start.example.org/");
}

// Code 5 for an edit while a network change waits for a restart; the connection method
// reports 3 only.
TEST(IETab, AnEditWhileARestartIsDueShowsTheRestartPanel) {
    struct Case {
        const char* name;
        void (*edit)(app::frmMain&);
        bool restartShown;
    };
    const Case cases[] = {
        {"text box", [](app::frmMain& w) { TypeInto(w, 26, QStringLiteral("http://x/")); }, true},
        {"check box", [](app::frmMain& w) { ClickCheck(w, 12); }, true},
        {"connection method", [](app::frmMain& w) { ClickOption(w, 0); }, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHarness harness("nt4");
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        window.mobjNetConfig->ComputerName("OTHERNAME");
        ASSERT_TRUE(window.mobjNetConfig->ResetRequired());
        ShowTab(window, 1);
        c.edit(window);
        EXPECT_TRUE(window.HasUnsavedChanges());
        EXPECT_EQ(window.NeedsRestart(), c.restartShown);
    }
}

// The dial-up list: a profile's connection is kept while loading, also one this computer
// does not have, and a profile that differs only there is applied.
TEST(IETab, AProfileDifferingOnlyInTheDialUpConnectionIsApplied) {
    MainWindowHarness harness("98");
    ImportReg("[HKEY_USERS\\.DEFAULT\\RemoteAccess\\Addresses]\n\"Office ISP\"=hex:00,00,00,00\n");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    EXPECT_EQ(Entries(List(window, 3)),
              (QStringList{QStringLiteral("Home ISP"), QStringLiteral("Office ISP")}));
    EXPECT_EQ(List(window, 3)->currentText(), QStringLiteral("Home ISP"));

    const std::string profile = SaveProfile(harness, "dialup.wdo");
    SetProfileValue(profile, "Internet Explorer", "DialupISP", "Office ISP");
    OpenProfile(window, profile);
    EXPECT_EQ(window.mobjIE->CurrentDUN(), "Office ISP");
    EXPECT_EQ(List(window, 3)->currentText(), QStringLiteral("Office ISP"));
    EXPECT_FALSE(window.HasUnsavedChanges());
    EXPECT_TRUE(window.mobjIE->IsModified());
    Apply(window);
    EXPECT_EQ(testing_support::RegistryText("HKEY_CURRENT_USER\\RemoteAccess", "InternetProfile"),
              "Office ISP");

    // A connection this computer does not list: nothing selected, the name kept.
    SetProfileValue(profile, "Internet Explorer", "DialupISP", "Hotel ISP");
    OpenProfile(window, profile);
    EXPECT_EQ(List(window, 3)->currentIndex(), -1);
    EXPECT_EQ(window.mobjIE->CurrentDUN(), "Hotel ISP");

    // Chosen by the user outside loading: stored and shown as a change.
    ShowTab(window, 1);
    ClickOption(window, 0);
    Choose(window, 3, QStringLiteral("Home ISP"));
    EXPECT_EQ(window.mobjIE->CurrentDUN(), "Home ISP");
    EXPECT_TRUE(window.HasUnsavedChanges());
}

// A profile's script address is used exactly when it is not blank, as when the machine is
// read: the tab shows it usable and the apply writes it; a profile without one switches the
// script off.
TEST(IETab, AProfilesScriptAddressIsShownUsableAndApplied) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ASSERT_FALSE(window.mobjIE->UseAutoConfigURL());
    const std::string profile = SaveProfile(harness, "script.wdo");
    SetProfileValue(profile, "Internet Explorer", "AutoConfigURL", "http://wpad.example.com/p.pac");
    OpenProfile(window, profile);
    ShowTab(window, 1);
    EXPECT_TRUE(Check(window, 8)->isChecked());
    EXPECT_TRUE(LooksEditable(Field(window, 14)));
    EXPECT_EQ(Field(window, 14)->text(), QStringLiteral("http://wpad.example.com/p.pac"));
    Apply(window);
    EXPECT_EQ(testing_support::RegistryText(kInternetSettings, "AutoConfigURL"),
              "http://wpad.example.com/p.pac");

    SetProfileValue(profile, "Internet Explorer", "AutoConfigURL", "");
    OpenProfile(window, profile);
    EXPECT_FALSE(Check(window, 8)->isChecked());
    Apply(window);
    EXPECT_EQ(testing_support::RegistryText(kInternetSettings, "AutoConfigURL"),
              testing_support::kMissing);
}

// Opening a profile whose values all equal the running system's still marks the part, so
// applying writes every loaded value; the tab itself wrote nothing.
TEST(IETab, AnOpenedProfileIsAppliedWhole) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    const std::string profile = SaveProfile(harness, "same.wdo");
    OpenProfile(window, profile);
    EXPECT_TRUE(window.mobjIE->IsModified());
    EXPECT_FALSE(window.HasUnsavedChanges());
}

}  // namespace

namespace {

// Every text box stores what is typed into the property it shows, and every check box its
// state.
TEST(IETab, EveryControlStoresIntoItsProperty) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 1);
    if (!Check(window, 9)->isChecked())
        ClickCheck(window, 9);
    if (Check(window, 10)->isChecked())
        ClickCheck(window, 10);
    if (!Check(window, 8)->isChecked())
        ClickCheck(window, 8);
    const InternetExplorerLib& ie = *window.mobjIE;
    for (const auto& [index, get] : kTextBoxes) {
        const std::string typed = "value " + std::to_string(index);
        TypeInto(window, index, QString::fromStdString(typed));
        EXPECT_EQ((ie.*get)(), typed) << index;
    }
    const std::pair<int, bool (InternetExplorerLib::*)() const> checks[] = {
        {7, &InternetExplorerLib::AutoDetectSettings},
        {8, &InternetExplorerLib::UseAutoConfigURL},
        {10, &InternetExplorerLib::UseSameProxy},
        {11, &InternetExplorerLib::IgnoreLocalAddresses},
        {12, &InternetExplorerLib::DisablePWDCache},
        {9, &InternetExplorerLib::ProxyEnabled}};
    for (const auto& [index, get] : checks) {
        for (int click = 0; click < 2; ++click) {
            ClickCheck(window, index);
            EXPECT_EQ((ie.*get)(), Check(window, index)->isChecked()) << index;
        }
    }
}

}  // namespace
