// Address entry in the main window: the three IP entries over the network part's two
// parallel lists, the pairing kept when an address is cleared, "0.0.0.0", the pre-filled
// mask, the checks when a box is left, and the adapter-change warning.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>

#include "app/clsWdoConfig.h"
#include "app/frmNICWarning.h"
#include "app/modIPAddress.h"
#include "netconfig/INetConfig.h"
#include "netconfig/clsNetConfig2K.h"
#include "platform/MessageBox.h"
#include "platform/ProfileValues.h"
#include "platform/modLocalization.h"
#include "platform/modUtilities.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "ui/AnsiText.h"
#include "ui/FormSupport.h"

namespace {

using app_testing::MainWindowHarness;
using gui_testing::Type;
using testing_support::BarsToNuls;

const char* const kXpCard =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters\\Interfaces\\"
    "{6E3F2C11-1111-4A11-9111-000000000001}";
const char* const kNt4Card =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Services\\E100B1\\Parameters\\Tcpip";
const char* const k9xCard =
    "HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Class\\NetTrans\\0000";
// The network card of 95/98/ME comes after the dial-up adapter.
const char* const kCard9x = "Intel(R) PRO/100 VE Network Connection";

std::string Text(app::frmMain& window, int box) {
    return ui::FromQString(window.txtField(box)->text());
}

QString Box(int index) {
    return ui::ArrayName(QStringLiteral("txtField"), index);
}

// The adapter's addresses and masks as the registry of the family holds them.
void GiveAdapter(const char* key, const std::string& addresses, const std::string& masks) {
    testing_support::ImportReg(
        std::string("[") + key + "]\n\"IPAddress\"=" + app_testing::MultiSz(BarsToNuls(addresses)) +
        "\n\"SubnetMask\"=" + app_testing::MultiSz(BarsToNuls(masks)) + "\n");
}

class FourAddressTest : public ::testing::Test {
protected:
    void SetUp() override {
        GiveAdapter(kXpCard, "10.0.0.1|10.0.0.2|10.0.0.3|10.0.0.4||",
                    "255.0.0.0|255.255.0.0|255.255.255.0|255.255.255.128||");
        ASSERT_TRUE(harness_.Start());
        app_testing::ShowActive(harness_.Window());
    }
    app::frmMain& Window() { return harness_.Window(); }
    netconfig::INetConfig& Net() { return *harness_.Window().mobjNetConfig; }

    MainWindowHarness harness_{"xp"};
};

TEST_F(FourAddressTest, EachEntryShowsItsPairAndAnEditKeepsTheFourthEntry) {
    EXPECT_EQ(Text(Window(), 2), "10.0.0.1");
    EXPECT_EQ(Text(Window(), 3), "255.0.0.0");
    Window().cboList(1)->setCurrentIndex(1);
    EXPECT_EQ(Text(Window(), 2), "10.0.0.2");
    EXPECT_EQ(Text(Window(), 3), "255.255.0.0");
    Type(&Window(), Box(2), "10.0.0.22");
    EXPECT_EQ(Net().IPAddress(), BarsToNuls("10.0.0.1|10.0.0.22|10.0.0.3|10.0.0.4||"));
    EXPECT_EQ(Net().IPMask(), BarsToNuls("255.0.0.0|255.255.0.0|255.255.255.0|255.255.255.128||"));
    Window().cboList(1)->setCurrentIndex(0);
    Type(&Window(), Box(2), "10.0.0.11");
    EXPECT_EQ(Net().IPAddress(), BarsToNuls("10.0.0.11|10.0.0.22|10.0.0.3|10.0.0.4||"));
}

// DHCP on leaves the part no static list at all, not the list without the shown pair; switched
// off again, the whole list is back.
TEST_F(FourAddressTest, DhcpHoldsTheWholeListAndGivesItBack) {
    const std::string gateway = Net().DefaultGateway();
    gui_testing::Click(&Window(), QStringLiteral("chkOption(2)"));
    ASSERT_TRUE(Net().DHCPEnabled());
    EXPECT_EQ(Net().IPAddress(), BarsToNuls("|"));
    EXPECT_EQ(Net().IPMask(), BarsToNuls("|"));
    EXPECT_EQ(Net().DefaultGateway(), "");
    EXPECT_EQ(Text(Window(), 2), "");

    gui_testing::Click(&Window(), QStringLiteral("chkOption(2)"));
    EXPECT_EQ(Net().IPAddress(), BarsToNuls("10.0.0.1|10.0.0.2|10.0.0.3|10.0.0.4||"));
    EXPECT_EQ(Net().IPMask(), BarsToNuls("255.0.0.0|255.255.0.0|255.255.255.0|255.255.255.128||"));
    EXPECT_EQ(Net().DefaultGateway(), gateway);
    EXPECT_EQ(Text(Window(), 2), "10.0.0.1");
}

// The mended join: clearing address 1 moves every later address up together with its mask,
// and the apply writes the pairs so.
TEST_F(FourAddressTest, ClearingAnAddressKeepsEveryLaterAddressWithItsMask) {
    Type(&Window(), Box(2), "");
    EXPECT_EQ(Net().IPAddress(), BarsToNuls("10.0.0.2|10.0.0.3|10.0.0.4||"));
    EXPECT_EQ(Net().IPMask(), BarsToNuls("255.255.0.0|255.255.255.0|255.255.255.128||"));
    // The entry stays where it was on screen, empty, and the others keep their places.
    Window().cboList(1)->setCurrentIndex(1);
    EXPECT_EQ(Text(Window(), 2), "10.0.0.2");
    EXPECT_EQ(Text(Window(), 3), "255.255.0.0");

    ASSERT_TRUE(Net().ApplyConfiguration().Succeeded());
    const std::string card = app_testing::RegExport(harness_.Machine().Get(), kXpCard);
    EXPECT_NE(card.find("\"IPAddress\"=" +
                        app_testing::MultiSz(BarsToNuls("10.0.0.2|10.0.0.3|10.0.0.4||"))),
              std::string::npos)
        << card;
    EXPECT_NE(card.find("\"SubnetMask\"=" + app_testing::MultiSz(BarsToNuls(
                                                "255.255.0.0|255.255.255.0|255.255.255.128||"))),
              std::string::npos)
        << card;
}

// Server 2003 splits its lists at NUL as 2000 and XP do.
TEST(AddressEntryWindowTest, TwoAddressesOn2003ShowOneEntryEach) {
    MainWindowHarness harness("2003");
    GiveAdapter(kXpCard, "10.0.0.1|10.0.0.2||", "255.0.0.0|255.255.0.0||");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    EXPECT_EQ(Text(window, 2), "10.0.0.1");
    window.cboList(1)->setCurrentIndex(1);
    EXPECT_EQ(Text(window, 2), "10.0.0.2");
    EXPECT_EQ(Text(window, 3), "255.255.0.0");
    Type(&window, Box(2), "10.0.0.3");
    EXPECT_EQ(window.mobjNetConfig->IPAddress(), BarsToNuls("10.0.0.1|10.0.0.3||"));
}

TEST(AddressEntryWindowTest, ClearingAnAddressOnNt4KeepsThePairsInCommaLists) {
    MainWindowHarness harness("nt4");
    GiveAdapter(kNt4Card, "10.0.0.1|10.0.0.2||", "255.0.0.0|255.255.0.0||");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    EXPECT_EQ(window.mobjNetConfig->IPAddress(), "10.0.0.1,10.0.0.2");
    Type(&window, Box(2), "");
    EXPECT_EQ(window.mobjNetConfig->IPAddress(), "10.0.0.2");
    EXPECT_EQ(window.mobjNetConfig->IPMask(), "255.255.0.0");
}

TEST(AddressEntryWindowTest, AllZeroAddressNeverStaysInTheIpMaskOrGatewayBox) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    Type(&window, Box(3), "0.0.0.0");
    EXPECT_EQ(Text(window, 3), "");
    Type(&window, Box(4), "0.0.0.0");
    EXPECT_EQ(Text(window, 4), "");
    EXPECT_EQ(window.mobjNetConfig->DefaultGateway(), "");
    Type(&window, Box(2), "0.0.0.0");
    EXPECT_EQ(Text(window, 2), "");
    EXPECT_EQ(window.mobjNetConfig->IPAddress(), BarsToNuls("|"));
}

TEST(AddressEntryWindowTest, EnteringAnEmptyMaskBoxOffersThePreviousEntrysMask) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    Type(&window, Box(3), "255.255.0.0");
    window.cboList(1)->setCurrentIndex(1);
    ASSERT_EQ(Text(window, 3), "");
    window.txtField(2)->setFocus();
    Type(&window, Box(2), "10.0.0.2");
    window.txtField(3)->setFocus();
    EXPECT_EQ(Text(window, 3), "255.255.0.0");
    EXPECT_EQ(window.txtField(3)->selectedText(), "255.255.0.0");
    Type(&window, Box(3), "255.255.255.128");
    window.cboList(1)->setCurrentIndex(2);
    window.txtField(0)->setFocus();
    window.txtField(3)->setFocus();
    EXPECT_EQ(Text(window, 3), "255.255.255.128");

    window.cboList(1)->setCurrentIndex(0);
    Type(&window, Box(3), "");
    window.txtField(5)->setFocus();
    window.txtField(3)->setFocus();
    EXPECT_EQ(Text(window, 3), "255.255.255.0");
    EXPECT_EQ(window.mobjNetConfig->IPMask().substr(0, 13), "255.255.255.0");
}

// Leaving a box with an invalid address shows the box's message and puts the focus back
// with the whole text selected; the text stays.
TEST(AddressEntryWindowTest, LeavingABoxWithAnInvalidValueReturnsTheFocus) {
    struct Case {
        int box;
        const char* text;
        int message;
    };
    const Case cases[] = {{2, "10.0.0", 20},
                          {2, "10.0.0.256", 20},
                          {3, "255.255.255", 21},
                          {4, "10.0.0.1,", 22},
                          {4, "10.0.0.1,,10.0.0.2", 22},
                          {5, "10.0.0.53 10.0.0.54", 23},
                          {4, "10.0.0.1,10.0.0.2", 0},
                          {5, "", 0}};
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        const std::size_t shown = harness.Boxes().ShownBoxes().size();
        Type(&window, Box(each.box), QString::fromLatin1(each.text));
        window.txtField(10)->setFocus();
        const auto& boxes = harness.Boxes().ShownBoxes();
        if (each.message == 0) {
            EXPECT_EQ(boxes.size(), shown);
            EXPECT_EQ(QApplication::focusWidget(), window.txtField(10));
            continue;
        }
        ASSERT_EQ(boxes.size(), shown + 1);
        EXPECT_EQ(boxes.back().prompt, platform::modLocalization::GetMessageText(each.message));
        EXPECT_EQ(boxes.back().buttons, platform::vbOKOnly);
        EXPECT_EQ(boxes.back().title, "Wendaro");
        EXPECT_EQ(QApplication::focusWidget(), window.txtField(each.box));
        EXPECT_EQ(Text(window, each.box), each.text);
        EXPECT_EQ(window.txtField(each.box)->selectedText(), QString::fromLatin1(each.text));
        Type(&window, Box(each.box), "");
    }
}

// Opening a profile while the second entry is shown: the first entry of the profile's own
// lists is shown, and the part keeps the profile's lists, marked for the apply.
TEST(AddressEntryWindowTest, ProfileFillShowsTheFirstEntryOfTheProfilesLists) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    window.cboList(1)->setCurrentIndex(1);
    Type(&window, Box(2), "192.168.10.99");

    const std::string file = harness.HostFile("two.wdo");
    {
        netconfig::clsNetConfig2K profile;
        profile.LoadConfiguration();
        profile.IPAddress(BarsToNuls("172.16.0.1|172.16.0.2||"));
        profile.IPMask(BarsToNuls("255.255.0.0|255.255.255.0||"));
        ASSERT_TRUE(profile.SaveConfigurationFile(file).ok);
    }
    window.mblnLoading = true;
    ASSERT_EQ(window.mobjConfig->LoadConfigurationFile(file, window.mcolAddIns),
              app::clsWdoConfig::kLoadComplete);
    window.InitializeNICControls();
    window.mblnLoading = false;

    EXPECT_EQ(window.cboList(1)->currentText(), "IP: 1");
    EXPECT_EQ(Text(window, 2), "172.16.0.1");
    EXPECT_EQ(Text(window, 3), "255.255.0.0");
    EXPECT_EQ(window.mobjNetConfig->IPAddress(), BarsToNuls("172.16.0.1|172.16.0.2||"));
    EXPECT_EQ(window.mobjNetConfig->IPMask(), BarsToNuls("255.255.0.0|255.255.255.0||"));

    ASSERT_TRUE(window.mobjNetConfig->ApplyConfiguration().Succeeded());
    const std::string card = app_testing::RegExport(harness.Machine().Get(), kXpCard);
    EXPECT_NE(
        card.find("\"IPAddress\"=" + app_testing::MultiSz(BarsToNuls("172.16.0.1|172.16.0.2||"))),
        std::string::npos)
        << card;
}

// The boxes show one pair of the lists. A profile whose lists differ from the machine's only
// behind the first pair, an address added or one taken away, is applied whole all the same,
// on every family.
TEST(AddressEntryWindowTest, ListsDifferingOnlyBehindTheShownPairAreAppliedWhole) {
    using Lists = std::pair<std::string, std::string>;
    for (const char* family : {"xp", "2000", "nt4", "98"}) {
        SCOPED_TRACE(family);
        MainWindowHarness harness(family);
        // The restart that NT 4.0 and 95/98/ME ask for is not what this test is about.
        harness.Dialogs().AllowUnexpected = true;
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        auto profile = [&harness](const char* name, const char* addresses, const char* masks) {
            const std::string path = harness.HostFile(name);
            app_testing::MakeProfile(path, {{"Network", "DHCP", "0"},
                                            {"Network", "IPAddress", addresses},
                                            {"Network", "IPMask", masks}});
            return path;
        };
        // Opens and applies the profile, then shows the running system again and gives the
        // lists it holds, separated by commas.
        auto apply = [&window](const std::string& path) {
            EXPECT_TRUE(window.OpenConfigurationFile(path));
            window.ApplyCurrentConfiguration();
            EXPECT_FALSE(window.mblnApplyFailed);
            EXPECT_TRUE(window.mvarNotApplied.empty());
            EXPECT_TRUE(gui_testing::TriggerAction(&window, "mnuView(0)"));
            const std::string delimiter = app::modIPAddress::FamilyDelimiter(window.mstrOSTag);
            auto listed = [&delimiter](const std::string& list) {
                return app::modIPAddress::MergeIP(app::modIPAddress::SplitIP(list, delimiter, 0),
                                                  ",");
            };
            return Lists{listed(window.mobjNetConfig->IPAddress()),
                         listed(window.mobjNetConfig->IPMask())};
        };
        const std::string one = profile("one.wdo", "10.1.1.1", "255.0.0.0");
        const std::string two = profile("two.wdo", "10.1.1.1,10.0.0.1", "255.0.0.0,255.255.0.0");
        EXPECT_EQ(apply(one), Lists("10.1.1.1", "255.0.0.0"));
        EXPECT_EQ(apply(two), Lists("10.1.1.1,10.0.0.1", "255.0.0.0,255.255.0.0"));
        EXPECT_EQ(apply(one), Lists("10.1.1.1", "255.0.0.0"));
        // A profile with the machine's own lists leaves them unmarked: on NT 4.0 and 95/98/ME
        // they would ask for a restart.
        ASSERT_TRUE(window.OpenConfigurationFile(one));
        const auto marks = netconfig::NetConfigModelTestAccess::Marks(
            dynamic_cast<const netconfig::NetConfigModel&>(*window.mobjNetConfig));
        for (const netconfig::Setting list :
             {netconfig::Setting::IPAddress, netconfig::Setting::IPMask})
            EXPECT_EQ(std::count(marks.begin(), marks.end(), list), 0);
    }
}

// A profile with DHCP on gives the adapter no static address, mask or gateway, on every family
// and whether the machine was on DHCP before or not: never its list with the first pair gone,
// and no static address announced as live.
TEST(AddressEntryWindowTest, ADhcpProfileLeavesNoStaticAddressWhateverTheMachineHadBefore) {
    const struct {
        const char* family;
        const char* card;
        const char* adapter;
    } cards[] = {{"xp", kXpCard, nullptr},
                 {"2000", kXpCard, nullptr},
                 {"nt4", kNt4Card, nullptr},
                 {"98", k9xCard, kCard9x}};
    for (const auto& card : cards) {
        for (const bool dhcpBefore : {false, true}) {
            SCOPED_TRACE(std::string(card.family) +
                         (dhcpBefore ? ", DHCP before" : ", static before"));
            MainWindowHarness harness(card.family);
            // The restart that NT 4.0 and 95/98/ME ask for is not what this test is about.
            harness.Dialogs().AllowUnexpected = true;
            if (card.adapter != nullptr)
                harness.SaveSetting("Options", "LastNICApplied", card.adapter);
            ASSERT_TRUE(harness.Start());
            app::frmMain& window = harness.Window();
            auto apply = [&](const char* name, const char* dhcp, const char* addresses,
                             const char* masks, const char* gateway) {
                const std::string path = harness.HostFile(name);
                app_testing::MakeProfile(path, {{"Network", "DHCP", dhcp},
                                                {"Network", "WINS", "0"},
                                                {"Network", "IPAddress", addresses},
                                                {"Network", "IPMask", masks},
                                                {"Network", "DefaultGateway", gateway}});
                EXPECT_TRUE(window.OpenConfigurationFile(path));
                window.ApplyCurrentConfiguration();
                EXPECT_FALSE(window.mblnApplyFailed);
                EXPECT_TRUE(gui_testing::TriggerAction(&window, "mnuView(0)"));
            };
            apply("before.wdo", dhcpBefore ? "1" : "0", "10.1.1.1", "255.0.0.0", "10.1.1.254");
            ASSERT_EQ(window.mobjNetConfig->DHCPEnabled(), dhcpBefore);
            const auto announced =
                app_testing::JournalEvents(harness.Machine().Get(), "DhcpNotifyConfigChange");

            apply("dhcp.wdo", "1", "10.0.0.5,10.0.0.6", "255.0.0.0,255.255.0.0", "10.0.0.1");
            EXPECT_TRUE(window.mobjNetConfig->DHCPEnabled());
            const std::string written = app_testing::RegExport(harness.Machine().Get(), card.card);
            for (const char* stale : {"10.0.0.", "10.1.1."})
                EXPECT_EQ(written.find(stale), std::string::npos) << stale << "\n" << written;
            EXPECT_EQ(app_testing::JournalEvents(harness.Machine().Get(), "DhcpNotifyConfigChange")
                          .size(),
                      announced.size());
        }
    }
}

// A profile with DHCP on that still holds static lists (saved on a machine that kept them):
// switching DHCP off in the window gives back every pair, not only the one that was shown,
// and a save writes them all.
TEST(AddressEntryWindowTest, ClearingDhcpAfterOpeningAProfileGivesBackEveryStaticPair) {
    const struct {
        const char* family;
        const char* adapter;
    } cards[] = {{"xp", nullptr}, {"2000", nullptr}, {"nt4", nullptr}, {"98", kCard9x}};
    for (const auto& card : cards) {
        SCOPED_TRACE(card.family);
        MainWindowHarness harness(card.family);
        if (card.adapter != nullptr)
            harness.SaveSetting("Options", "LastNICApplied", card.adapter);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        app_testing::ShowActive(window);
        const std::string path = harness.HostFile("dhcp.wdo");
        app_testing::MakeProfile(path, {{"Network", "DHCP", "1"},
                                        {"Network", "WINS", "0"},
                                        {"Network", "IPAddress", "192.168.20.40,192.168.20.41"},
                                        {"Network", "IPMask", "255.255.255.0,255.255.0.0"},
                                        {"Network", "DefaultGateway", "192.168.20.1"},
                                        {"Advanced", "AutoApply", "0"}});
        ASSERT_TRUE(window.OpenConfigurationFile(path));
        ASSERT_TRUE(window.chkOption(2)->isChecked());
        EXPECT_EQ(Text(window, 2), "");

        gui_testing::Click(&window, QStringLiteral("chkOption(2)"));
        EXPECT_EQ(Text(window, 2), "192.168.20.40");
        EXPECT_EQ(Text(window, 3), "255.255.255.0");
        EXPECT_EQ(Text(window, 4), "192.168.20.1");
        window.cboList(1)->setCurrentIndex(1);
        EXPECT_EQ(Text(window, 2), "192.168.20.41");
        EXPECT_EQ(Text(window, 3), "255.255.0.0");

        const std::string delimiter = app::modIPAddress::FamilyDelimiter(window.mstrOSTag);
        auto listed = [](const std::string& list, const std::string& delimiter) {
            return app::modIPAddress::MergeIP(app::modIPAddress::SplitIP(list, delimiter, 0), ",");
        };
        EXPECT_EQ(listed(window.mobjNetConfig->IPAddress(), delimiter),
                  "192.168.20.40,192.168.20.41");
        EXPECT_EQ(listed(window.mobjNetConfig->IPMask(), delimiter), "255.255.255.0,255.255.0.0");
        const std::string saved = harness.HostFile("static.wdo");
        ASSERT_TRUE(window.SaveConfigurationFile(saved));
        EXPECT_EQ(listed(platform::profile::ReadValue(saved, "Network", "IPAddress"), ","),
                  "192.168.20.40,192.168.20.41");
        EXPECT_EQ(listed(platform::profile::ReadValue(saved, "Network", "IPMask"), ","),
                  "255.255.255.0,255.255.0.0");
        EXPECT_EQ(platform::profile::ReadValue(saved, "Network", "DHCP"), "0");
    }
}

// An adapter on DHCP chosen by hand: switching DHCP off there shows that adapter's own static
// values (none on these machines), neither "0.0.0.0" nor what the adapter shown before held
// (the running one's, or a profile's held lists), and the addresses then pass the check of a
// save or an apply.
TEST(AddressEntryWindowTest, ClearingDhcpOnAChosenAdapterGivesThatAdaptersOwnStaticValues) {
    const struct {
        const char* family;
        const char* start;   // the adapter shown first
        const char* chosen;  // an adapter on DHCP, without static values
        bool profile;        // a DHCP profile with static lists is opened first
        int entry = 0;       // the address entry shown when the adapter is chosen
    } cases[] = {
        {"xp", nullptr, "Wireless Network Connection", false},
        {"xp", nullptr, "Wireless Network Connection", true},
        {"xp", nullptr, "Wireless Network Connection", false, 1},
        {"98", kCard9x, "Dial-Up Adapter", false},
        {"98", kCard9x, "Dial-Up Adapter", true},
        {"98", kCard9x, "Dial-Up Adapter", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.profile ? " profile" : ""));
        MainWindowHarness harness(c.family);
        if (c.start != nullptr)
            harness.SaveSetting("Options", "LastNICApplied", c.start);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        app_testing::ShowActive(window);
        if (c.profile) {
            const std::string path = harness.HostFile("dhcp.wdo");
            app_testing::MakeProfile(path,
                                     {{"Network", "DHCP", "1"},
                                      {"Network", "WINS", "0"},
                                      {"Network", "IPAddress", "10.0.0.1,10.0.0.2,10.0.0.3"},
                                      {"Network", "IPMask", "255.0.0.0,255.255.0.0,255.255.255.0"},
                                      {"Network", "DefaultGateway", "10.0.0.254"},
                                      {"Advanced", "AutoApply", "0"}});
            ASSERT_TRUE(window.OpenConfigurationFile(path));
        }
        window.cboList(1)->setCurrentIndex(c.entry);
        QComboBox* adapters = window.cboList(0);
        const int chosen = adapters->findText(QString::fromLatin1(c.chosen));
        ASSERT_GE(chosen, 0);
        ASSERT_NE(chosen, adapters->currentIndex());
        adapters->setCurrentIndex(chosen);
        ASSERT_TRUE(window.chkOption(2)->isChecked());

        gui_testing::Click(&window, QStringLiteral("chkOption(2)"));
        ASSERT_FALSE(window.chkOption(2)->isChecked());
        for (int box : {2, 3, 4})
            EXPECT_EQ(Text(window, box), "") << box;
        window.cboList(1)->setCurrentIndex(1);
        EXPECT_EQ(Text(window, 2), "");
        for (const std::string& list :
             {window.mobjNetConfig->IPAddress(), window.mobjNetConfig->IPMask(),
              window.mobjNetConfig->DefaultGateway()}) {
            EXPECT_EQ(list.find_first_of("123456789"), std::string::npos) << list;
        }
        EXPECT_TRUE(window.CheckNetworkAddresses());
        EXPECT_TRUE(harness.Boxes().ShownBoxes().empty());

        // An address typed for the entry shown passes too: the entries not shown when the
        // adapter was chosen hold no "0.0.0.0" either.
        ASSERT_TRUE(Type(&window, QStringLiteral("txtField(2)"), "10.5.5.6"));
        ASSERT_TRUE(Type(&window, QStringLiteral("txtField(3)"), "255.255.255.0"));
        EXPECT_TRUE(window.CheckNetworkAddresses());
        EXPECT_TRUE(harness.Boxes().ShownBoxes().empty());
    }
}

// Another adapter chosen while a profile is shown: the warning, not modal, once per start;
// the running system shown: no warning.
TEST(AddressEntryWindowTest, AdapterChangeWarnsOnceWhileAProfileIsShown) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    window.mblnShowNICWarning = true;
    window.cboList(0)->setCurrentIndex(1);
    EXPECT_TRUE(window.findChildren<app::frmNICWarning*>().isEmpty());

    window.setWindowTitle(QStringLiteral("office.wdo - Wendaro"));
    window.cboList(0)->setCurrentIndex(0);
    auto warnings = window.findChildren<app::frmNICWarning*>();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.front()->isVisible());
    EXPECT_FALSE(warnings.front()->isModal());
    EXPECT_FALSE(window.mblnShowNICWarning);
    // The adapter's own values were read from the system at once.
    EXPECT_EQ(Text(window, 2), "192.168.10.21");
    window.cboList(0)->setCurrentIndex(1);
    EXPECT_EQ(window.findChildren<app::frmNICWarning*>().size(), 1);
}

}  // namespace

// --- Before an apply or a save -------------------------------------------------------------

namespace written {

const char* const kSystem = "HKEY_LOCAL_MACHINE\\SYSTEM";

struct Case {
    const char* name;
    // What the user did (or what the running system holds) before the toolbar's Apply.
    std::function<void(MainWindowHarness&)> edit;
    int message;
    const char* entryShown;
    int focused;
    // What the focused box shows afterwards: the value as it would be written, or nothing
    // for a missing mask.
    const char* boxText;
    // For a missing mask, the mask a person who leaves the box and enters it again is offered.
    const char* offeredOnEntry = nullptr;
};

std::string Profile(MainWindowHarness& harness, const char* name,
                    const std::vector<std::tuple<const char*, const char*, const char*>>& edits) {
    const std::string path = harness.HostFile(name);
    app_testing::MakeProfile(path, edits);
    return path;
}

// One case: the user's edit, then the toolbar's Apply and a save.
void ExpectStopped(const Case& each) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    each.edit(harness);
    const std::string before = app_testing::RegExport(harness.Machine().Get(), kSystem);
    const std::size_t asked = harness.Boxes().ShownBoxes().size();
    // The entries of the lists the document holds: a check that fails leaves them as they are.
    const auto lists = [&window] {
        using platform::modUtilities::StripTrailingNulls;
        return std::make_pair(StripTrailingNulls(window.mobjNetConfig->IPAddress()),
                              StripTrailingNulls(window.mobjNetConfig->IPMask()));
    };
    const auto held = lists();

    ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));
    const auto prompts = harness.Prompts();
    ASSERT_EQ(prompts.size(), asked + 1) << prompts.back();
    EXPECT_EQ(prompts.back(), platform::modLocalization::GetMessageText(each.message));
    EXPECT_EQ(app_testing::RegExport(harness.Machine().Get(), kSystem), before);
    EXPECT_EQ(window.SSTab()->currentIndex(), 0);
    EXPECT_EQ(window.cboList(1)->currentText(), QString::fromLatin1(each.entryShown));
    EXPECT_EQ(QApplication::focusWidget(), window.txtField(each.focused));
    EXPECT_EQ(Text(window, each.focused), each.boxText);
    EXPECT_EQ(window.txtField(each.focused)->selectedText(), QString::fromLatin1(each.boxText));
    EXPECT_EQ(lists(), held);

    const std::string file = harness.HostFile("stopped.wdo");
    window.mobjConfig->ConfFile(file);
    EXPECT_EQ(window.SaveFile(), app::frmMain::SaveOutcome::Failed);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(lists(), held);

    // A person entering the empty mask box is offered a mask as ever.
    if (each.offeredOnEntry != nullptr) {
        window.txtField(10)->setFocus();
        window.txtField(3)->setFocus();
        EXPECT_EQ(Text(window, 3), each.offeredOnEntry);
    }
}

// The value the apply and the save would write is checked as it stands: the message of its
// box comes, the entry that holds it is shown with the focus in its box, and neither the
// machine, a file nor the document receives anything (no mask is made up for a missing one).
TEST(AddressEntryWindowTest, AnInvalidValueStopsApplyAndSaveAndIsShownWhereItCanBeCorrected) {
    const Case cases[] = {
        {"AddressWithoutMaskTypedIntoTheSecondEntry",
         [](MainWindowHarness& harness) {
             harness.Window().cboList(1)->setCurrentIndex(1);
             Type(&harness.Window(), Box(2), "10.0.0.2");
         },
         21, "IP: 2", 3, "", "255.255.255.0"},
        {"AddressWithATrailingBlank",
         [](MainWindowHarness& harness) { Type(&harness.Window(), Box(2), "10.9.8.7 "); }, 20,
         "IP: 1", 2, "10.9.8.7 "},
        {"MaskWithATrailingBlank",
         [](MainWindowHarness& harness) { Type(&harness.Window(), Box(3), "255.0.0.0 "); }, 21,
         "IP: 1", 3, "255.0.0.0 "},
        {"ProfileWithTwoAddressesAndOneMask",
         [](MainWindowHarness& harness) {
             const std::string path = Profile(harness, "two.wdo",
                                              {{"Network", "IPAddress", "10.1.1.1,10.1.1.2"},
                                               {"Network", "IPMask", "255.0.0.0"}});
             ASSERT_TRUE(harness.Window().OpenConfigurationFile(path));
         },
         21, "IP: 2", 3, "", "255.0.0.0"},
        {"InvalidSecondAddressAfterTheFirstWasCleared",
         [](MainWindowHarness& harness) {
             GiveAdapter(kXpCard, "10.0.0.1|10.0.0.2||", "255.0.0.0|255.0.0.0||");
             ASSERT_TRUE(gui_testing::TriggerAction(&harness.Window(), "mnuView(0)"));
             Type(&harness.Window(), Box(2), "");
             harness.Window().cboList(1)->setCurrentIndex(1);
             Type(&harness.Window(), Box(2), "10.0.0");
             harness.Window().cboList(1)->setCurrentIndex(0);
         },
         20, "IP: 2", 2, "10.0.0"},
        {"InvalidFourthAddressOfTheRunningSystem",
         [](MainWindowHarness& harness) {
             GiveAdapter(kXpCard, "10.0.0.1|10.0.0.2|10.0.0.3|10.0.0||",
                         "255.0.0.0|255.0.0.0|255.0.0.0|255.0.0.0||");
             ASSERT_TRUE(gui_testing::TriggerAction(&harness.Window(), "mnuView(0)"));
             EXPECT_EQ(Text(harness.Window(), 2), "10.0.0.1");
             Type(&harness.Window(), Box(11), "reception");
             harness.Window().SSTab()->setCurrentIndex(4);
         },
         20, "IP: 4", 2, "10.0.0"},
        {"WinsServerWithACommaFromAProfile",
         [](MainWindowHarness& harness) {
             const std::string path = Profile(harness, "wins-list.wdo",
                                              {{"Network", "WINS", "1"},
                                               {"Network", "NameServer1", "10.0.0.1, 10.0.0.2"},
                                               {"Network", "NameServer2", "192.168.10.6"}});
             ASSERT_TRUE(harness.Window().OpenConfigurationFile(path));
         },
         83, "IP: 1", 7, "10.0.0.1, 10.0.0.2"},
        {"SecondWinsServerWithLeadingZerosTooMany",
         [](MainWindowHarness& harness) {
             const std::string path = Profile(harness, "wins-zeros.wdo",
                                              {{"Network", "WINS", "1"},
                                               {"Network", "NameServer1", "010.001.002.003"},
                                               {"Network", "NameServer2", "0010.0.0.1"}});
             ASSERT_TRUE(harness.Window().OpenConfigurationFile(path));
         },
         83, "IP: 1", 8, "0010.0.0.1"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        ExpectStopped(each);
    }
}

// Corrected in the box the check showed, the value goes through.
TEST(AddressEntryWindowTest, TheFourthAddressCorrectedWhereItWasShownIsApplied) {
    MainWindowHarness harness("xp");
    GiveAdapter(kXpCard, "10.0.0.1|10.0.0.2|10.0.0.3|10.0.0||",
                "255.0.0.0|255.0.0.0|255.0.0.0|255.0.0.0||");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    Type(&window, Box(11), "reception");
    ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));
    ASSERT_EQ(window.cboList(1)->currentText(), "IP: 4");
    Type(&window, Box(2), "10.0.0.4");
    harness.Boxes().Answer(platform::vbYes);
    ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));
    EXPECT_EQ(harness.Prompts().back(), platform::modLocalization::GetMessageText(11));
    const std::string card = app_testing::RegExport(harness.Machine().Get(), kXpCard);
    EXPECT_NE(card.find("\"IPAddress\"=" +
                        app_testing::MultiSz(BarsToNuls("10.0.0.1|10.0.0.2|10.0.0.3|10.0.0.4||"))),
              std::string::npos)
        << card;
    // The next fill shows the three entries of the list again.
    ASSERT_TRUE(gui_testing::TriggerAction(&window, "mnuView(0)"));
    EXPECT_EQ(window.cboList(1)->count(), 3);
}

// What the apply and the save leave out, or what the user cannot reach, stops neither: a
// DNS list while DNS is off, a WINS server while WINS is off, and any value while the
// General section is off.
TEST(AddressEntryWindowTest, ValuesThatAreNotWrittenOrCannotBeReachedStopNothing) {
    struct Unreached {
        const char* name;
        std::function<void(MainWindowHarness&)> setup;
        int silentMessage;
    };
    const Unreached cases[] = {
        {"DnsListWhileDnsIsOff",
         [](MainWindowHarness& harness) {
             const std::string path =
                 Profile(harness, "dns-off.wdo",
                         {{"Network", "EnableDNS", "0"}, {"Network", "NameServer", "10.0.0.53,"}});
             ASSERT_TRUE(harness.Window().OpenConfigurationFile(path));
             EXPECT_FALSE(harness.Window().txtField(5)->isEnabled());
         },
         23},
        {"WinsServerWhileWinsIsOff",
         [](MainWindowHarness& harness) {
             const std::string path =
                 Profile(harness, "wins-off.wdo",
                         {{"Network", "WINS", "0"}, {"Network", "NameServer1", "256.1.1.1"}});
             ASSERT_TRUE(harness.Window().OpenConfigurationFile(path));
             EXPECT_FALSE(harness.Window().txtField(7)->isEnabled());
         },
         83},
        {"GeneralSectionOff",
         [](MainWindowHarness& harness) {
             Type(&harness.Window(), Box(4), "10.0.0.1,,10.0.0.2");
             ASSERT_TRUE(gui_testing::TriggerAction(&harness.Window(), "tlbEnableGeneral"));
             ASSERT_FALSE(harness.Window().mobjConfig->ApplyGeneral());
             harness.Window().mobjConfig->ConfFile(harness.HostFile("general-off.wdo"));
         },
         22},
    };
    for (const Unreached& each : cases) {
        SCOPED_TRACE(each.name);
        MainWindowHarness harness("xp");
        // The restart that the profile may ask for is not what this test is about.
        harness.Dialogs().AllowUnexpected = true;
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        app_testing::ShowActive(window);
        each.setup(harness);
        const std::size_t asked = harness.Boxes().ShownBoxes().size();

        EXPECT_EQ(window.SaveFile(), app::frmMain::SaveOutcome::Saved);
        harness.Boxes().Answer(platform::vbYes);
        ASSERT_TRUE(gui_testing::TriggerAction(&window, "tlbApply"));
        const auto prompts = harness.Prompts();
        ASSERT_GT(prompts.size(), asked);
        EXPECT_EQ(prompts[asked], platform::modLocalization::GetMessageText(9));
        const std::string silent = platform::modLocalization::GetMessageText(each.silentMessage);
        EXPECT_EQ(std::count(prompts.begin() + static_cast<long>(asked), prompts.end(), silent), 0);
    }
}

}  // namespace written
