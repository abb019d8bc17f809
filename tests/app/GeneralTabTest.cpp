// The General tab of the main window on machines of the three families and on one without
// adapters and printers: the fill, the enabling rules, the switches, the address entry and
// the status codes of the shared handlers.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <set>
#include <tuple>
#include <vector>

#include "app/clsWdoConfig.h"
#include "netconfig/INetConfig.h"
#include "platform/MessageBox.h"
#include "tests/app/BrowserTabTestSupport.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/netconfig/NetConfigTestSupport.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"
#include "winsys/Ini.h"

namespace {

using app_testing::IsShown;
using app_testing::MainWindowHarness;
using gui_testing::Click;
using gui_testing::Type;

const std::string kNul(1, '\0');
const char* const kSystem = "HKEY_LOCAL_MACHINE\\SYSTEM";

std::string Text(app::frmMain& window, int box) {
    return ui::FromQString(window.txtField(box)->text());
}

QString Name(const char* array, int index) {
    return ui::ArrayName(QString::fromLatin1(array), index);
}

// The network card of 95/98/ME comes after the dial-up adapter.
const char* const kCard9x = "Intel(R) PRO/100 VE Network Connection";

// Starts the window with the adapter of that name chosen (LastNICApplied), or the first.
bool StartOn(MainWindowHarness& harness, const char* adapter = nullptr) {
    if (adapter != nullptr)
        harness.SaveSetting("Options", "LastNICApplied", adapter);
    return harness.Start();
}

const char* CardOf(const std::string& templateName) {
    return templateName == "98" || templateName == "me" || templateName == "95" ? kCard9x : nullptr;
}

struct FamilyCase {
    const char* templateName;
    const char* address;
    const char* mask;
    const char* gateway;
};

class GeneralFillTest : public ::testing::TestWithParam<FamilyCase> {};

// The running system is shown and nothing is marked: applying the part right after the fill
// writes nothing at all.
TEST_P(GeneralFillTest, FillFromTheRunningSystemShowsItAndClearsEveryMark) {
    const FamilyCase& family = GetParam();
    MainWindowHarness harness(family.templateName);
    ASSERT_TRUE(StartOn(harness, CardOf(family.templateName)));
    app::frmMain& window = harness.Window();

    EXPECT_EQ(Text(window, 2), family.address);
    EXPECT_EQ(Text(window, 3), family.mask);
    EXPECT_EQ(Text(window, 4), family.gateway);
    EXPECT_TRUE(window.mblnAdapterAvailable);
    EXPECT_TRUE(window.cboList(0)->isEnabled());
    EXPECT_GT(window.cboList(0)->count(), 0);
    EXPECT_EQ(window.cboList(1)->currentText(), "IP: 1");
    EXPECT_TRUE(window.cboList(2)->isEnabled());
    EXPECT_NE(window.cboList(2)->currentText(), "No Printers Installed");
    EXPECT_EQ(Text(window, 10), window.mobjNetConfig->ComputerName());
    EXPECT_FALSE(IsShown(window.StatusPanel(3)));
    EXPECT_FALSE(IsShown(window.StatusPanel(4)));

    EXPECT_FALSE(window.mobjNetConfig->ResetRequired());
    const std::string before = app_testing::RegExport(harness.Machine().Get(), kSystem);
    const auto journal = winsys::ReadJournal(harness.Machine().Get()).size();
    const auto result = window.mobjNetConfig->ApplyConfiguration();
    EXPECT_TRUE(result.Succeeded());
    EXPECT_EQ(app_testing::RegExport(harness.Machine().Get(), kSystem), before);
    EXPECT_EQ(winsys::ReadJournal(harness.Machine().Get()).size(), journal);
}

INSTANTIATE_TEST_SUITE_P(
    Families, GeneralFillTest,
    ::testing::Values(FamilyCase{"xp", "192.168.10.21", "255.255.255.0", "192.168.10.1"},
                      FamilyCase{"2003", "192.168.10.21", "255.255.255.0", "192.168.10.1"},
                      FamilyCase{"nt4", "192.168.20.14", "255.255.255.0", "192.168.20.1"},
                      FamilyCase{"98", "192.168.1.20", "255.255.255.0", "192.168.1.1"}),
    [](const auto& info) { return std::string(info.param.templateName); });

// Choosing another adapter and then the first again shows each one's values as the system has
// them and marks none of them: the apply then writes and announces nothing. A change the user
// made before keeps its mark.
TEST_P(GeneralFillTest, ChoosingAnotherAdapterAndBackMarksNothingTheUserDidNotChange) {
    const FamilyCase& family = GetParam();
    MainWindowHarness harness(family.templateName);
    ASSERT_TRUE(StartOn(harness, CardOf(family.templateName)));
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    QComboBox* adapters = window.cboList(0);
    ASSERT_GT(adapters->count(), 1);
    const int first = adapters->currentIndex();
    auto marks = [&window] {
        return netconfig::NetConfigModelTestAccess::Marks(
            dynamic_cast<const netconfig::NetConfigModel&>(*window.mobjNetConfig));
    };

    adapters->setCurrentIndex((first + 1) % adapters->count());
    EXPECT_EQ(marks(), std::vector<netconfig::Setting>{});
    adapters->setCurrentIndex(first);
    EXPECT_EQ(Text(window, 2), family.address);
    EXPECT_EQ(Text(window, 4), family.gateway);
    EXPECT_EQ(marks(), std::vector<netconfig::Setting>{});
    EXPECT_FALSE(window.mobjNetConfig->ResetRequired());
    const std::string before = app_testing::RegExport(harness.Machine().Get(), kSystem);
    const auto journal = winsys::ReadJournal(harness.Machine().Get()).size();
    EXPECT_TRUE(window.mobjNetConfig->ApplyConfiguration().Succeeded());
    EXPECT_EQ(app_testing::RegExport(harness.Machine().Get(), kSystem), before);
    EXPECT_EQ(winsys::ReadJournal(harness.Machine().Get()).size(), journal);

    // Values typed for this adapter, then another adapter chosen and this one again: the
    // system's values are shown again, and none of them is marked or written.
    ASSERT_TRUE(Type(&window, Name("txtField", 2), "192.168.77.77"));
    ASSERT_TRUE(Type(&window, Name("txtField", 4), "192.168.77.1"));
    // DHCP or WINS (whichever may be switched here) on and off again marks them, with the
    // WINS servers and the scope: none of that belongs to the adapter chosen next.
    const QString toggle = window.chkOption(2)->isEnabled() ? QStringLiteral("chkOption(2)")
                                                            : QStringLiteral("chkOption(3)");
    ASSERT_TRUE(Click(&window, toggle));
    ASSERT_TRUE(Click(&window, toggle));
    EXPECT_NE(marks(), std::vector<netconfig::Setting>{});
    // NT 4.0 keeps one scope for the machine, which the WINS switch marks whatever the
    // adapter; 98 keeps one per adapter.
    auto adapterMarks = [&marks] {
        std::vector<netconfig::Setting> kept = marks();
        std::erase(kept, netconfig::Setting::ScopeID);
        return kept;
    };
    adapters->setCurrentIndex((first + 1) % adapters->count());
    EXPECT_EQ(adapterMarks(), std::vector<netconfig::Setting>{});
    // Applied while the other adapter is shown, nothing of the first reaches it.
    EXPECT_TRUE(window.mobjNetConfig->ApplyConfiguration().Succeeded());
    EXPECT_EQ(app_testing::RegExport(harness.Machine().Get(), kSystem), before);
    EXPECT_EQ(winsys::ReadJournal(harness.Machine().Get()).size(), journal);
    adapters->setCurrentIndex(first);
    EXPECT_EQ(Text(window, 2), family.address);
    EXPECT_EQ(Text(window, 4), family.gateway);
    EXPECT_EQ(adapterMarks(), std::vector<netconfig::Setting>{});
    EXPECT_TRUE(window.mobjNetConfig->ApplyConfiguration().Succeeded());
    EXPECT_EQ(app_testing::RegExport(harness.Machine().Get(), kSystem), before);
    EXPECT_EQ(winsys::ReadJournal(harness.Machine().Get()).size(), journal);

    Type(&window, Name("txtField", 11), "front desk");
    adapters->setCurrentIndex((first + 1) % adapters->count());
    adapters->setCurrentIndex(first);
    EXPECT_EQ(marks(), std::vector<netconfig::Setting>{netconfig::Setting::ComputerDescription});
    EXPECT_EQ(window.mobjNetConfig->ComputerDescription(), "front desk");
}

// 95/98/ME: switching DHCP on the Dial-Up Adapter marks WINS, its servers and the scope,
// which 98 keeps per adapter; the network card chosen next must keep its own scope.
TEST(GeneralTabTest, ASwitchOnOneAdapterWritesNothingIntoTheNextOnesKey) {
    MainWindowHarness harness("98");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    ASSERT_EQ(window.cboList(0)->currentText(), "Dial-Up Adapter");
    ASSERT_TRUE(Click(&window, QStringLiteral("chkOption(2)")));
    ASSERT_TRUE(Click(&window, QStringLiteral("chkOption(2)")));
    const std::string before = app_testing::RegExport(harness.Machine().Get(), kSystem);
    const int card = window.cboList(0)->findText(QStringLiteral("Intel"), Qt::MatchStartsWith);
    ASSERT_GE(card, 0);
    window.cboList(0)->setCurrentIndex(card);
    EXPECT_TRUE(window.mobjNetConfig->ApplyConfiguration().Succeeded());
    EXPECT_EQ(app_testing::RegExport(harness.Machine().Get(), kSystem), before);
}

// 95 keeps one scope for the machine: a value typed for it is applied whatever adapter is
// chosen after (98 and ME keep one per adapter; see above).
TEST(GeneralTabTest, A95ScopeTypedBeforeChoosingAnotherAdapterIsApplied) {
    MainWindowHarness harness("95");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    ASSERT_TRUE(Type(&window, Name("txtField", 9), "NEWSCOPE"));
    QComboBox* adapters = window.cboList(0);
    ASSERT_GT(adapters->count(), 1);
    adapters->setCurrentIndex((adapters->currentIndex() + 1) % adapters->count());
    EXPECT_EQ(Text(window, 9), "NEWSCOPE");
    EXPECT_TRUE(window.mobjNetConfig->ApplyConfiguration().Succeeded());
    EXPECT_NE(
        app_testing::RegExport(harness.Machine().Get(), kSystem).find("\"ScopeID\"=\"NEWSCOPE\""),
        std::string::npos);
}

// A machine without adapters and printers: the placeholders, and every per-adapter control
// disabled even while DNS is on.
TEST(GeneralTabTest, WithoutAdaptersAndPrintersOnlyTheComputerControlsStayUsable) {
    struct Case {
        const char* templateName;
        const char* removeAdapters;
        bool logonOptions;
    };
    const Case cases[] = {
        {"xp",
         "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards]\n",
         false},
        {"98", "[-HKEY_LOCAL_MACHINE\\Enum\\Root\\Net]\n[-HKEY_LOCAL_MACHINE\\Enum\\PCI]\n", true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.templateName);
        MainWindowHarness harness(each.templateName);
        testing_support::ImportReg(std::string(each.removeAdapters) +
                                   "[-HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\"
                                   "Print\\Printers]\n");
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        window.mobjNetConfig->DNSEnabled(true);
        window.InitializeNICControls();

        EXPECT_EQ(window.cboList(0)->currentText(), "No Adapters Installed");
        EXPECT_EQ(window.cboList(0)->count(), 1);
        EXPECT_FALSE(window.cboList(0)->isEnabled());
        EXPECT_FALSE(window.mblnAdapterAvailable);
        EXPECT_TRUE(window.chkOption(1)->isChecked());
        for (int box : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12})
            EXPECT_FALSE(window.txtField(box)->isEnabled()) << box;
        for (int box : {10, 11, 13})
            EXPECT_TRUE(window.txtField(box)->isEnabled()) << box;
        for (int check : {0, 1, 2, 3})
            EXPECT_FALSE(window.chkOption(check)->isEnabled()) << check;
        EXPECT_FALSE(window.cboList(1)->isEnabled());
        EXPECT_EQ(window.chkOption(4)->isEnabled(), each.logonOptions);
        EXPECT_EQ(window.chkOption(5)->isEnabled(), each.logonOptions);

        EXPECT_EQ(window.cboList(2)->currentText(), "No Printers Installed");
        EXPECT_FALSE(window.cboList(2)->isEnabled());
        EXPECT_FALSE(window.chkOption(6)->isEnabled());
        EXPECT_FALSE(window.chkOption(6)->isChecked());
        EXPECT_FALSE(window.cmdButton(0)->isEnabled());
        EXPECT_FALSE(window.mnuFile(6)->isEnabled());
        EXPECT_FALSE(window.mnuFile(7)->isEnabled());
        // The placeholder is no printer: nothing reached the part.
        EXPECT_EQ(window.mobjNetConfig->DefaultPrinter().find("No Printers"), std::string::npos);
        // The fill left nothing marked: applying writes nothing.
        EXPECT_FALSE(window.mobjNetConfig->ResetRequired());
        const std::string before = app_testing::RegExport(harness.Machine().Get(), kSystem);
        EXPECT_TRUE(window.mobjNetConfig->ApplyConfiguration().Succeeded());
        EXPECT_EQ(app_testing::RegExport(harness.Machine().Get(), kSystem), before);

        // The switches that enable boxes when ticked leave them disabled here, and every box
        // shows the colour of its state.
        window.mobjNetConfig->WINSEnabled(true);
        window.mobjNetConfig->NTLogonEnabled(true);
        window.InitializeNICControls();
        browser_tabs::ShowTab(window, 0);
        for (int check : {0, 1, 3})
            EXPECT_TRUE(window.chkOption(check)->isChecked()) << check;
        for (int box = 0; box <= 13; ++box)
            EXPECT_EQ(browser_tabs::LooksEditable(window.txtField(box)), box == 10 || box == 11)
                << box;
    }
}

// Ticking DHCP empties and disables the three address boxes; clearing it brings back the
// exact texts, and the part gets them again.
TEST(GeneralTabTest, DhcpSwitchHoldsTheAddressTextsAndGivesThemBack) {
    for (const char* templateName : {"xp", "nt4", "98"}) {
        SCOPED_TRACE(templateName);
        MainWindowHarness harness(templateName);
        ASSERT_TRUE(StartOn(harness, CardOf(templateName)));
        app::frmMain& window = harness.Window();
        app_testing::ShowActive(window);
        // WINS excludes DHCP outside the 2000 family.
        if (window.chkOption(3)->isChecked())
            Click(&window, Name("chkOption", 3));
        const std::string address = Text(window, 2);
        const std::string gateway = Text(window, 4);
        ASSERT_FALSE(address.empty());

        Click(&window, Name("chkOption", 2));
        for (int box : {2, 3, 4}) {
            EXPECT_EQ(Text(window, box), "") << box;
            EXPECT_FALSE(window.txtField(box)->isEnabled()) << box;
        }
        EXPECT_FALSE(window.cboList(1)->isEnabled());
        EXPECT_TRUE(window.mobjNetConfig->DHCPEnabled());
        EXPECT_EQ(window.mobjNetConfig->DefaultGateway(), "");
        EXPECT_TRUE(IsShown(window.StatusPanel(4)));

        Click(&window, Name("chkOption", 2));
        EXPECT_EQ(Text(window, 2), address);
        EXPECT_EQ(Text(window, 3), "255.255.255.0");
        EXPECT_EQ(Text(window, 4), gateway);
        EXPECT_TRUE(window.txtField(2)->isEnabled());
        EXPECT_EQ(window.mobjNetConfig->DefaultGateway(), gateway);
        EXPECT_EQ(window.mobjNetConfig->IPAddress().substr(0, address.size()), address);
        EXPECT_FALSE(window.mobjNetConfig->DHCPEnabled());
    }
}

// On 95/98/ME and NT 4.0 the DHCP and WINS switches exclude each other; on 2000/XP/2003
// they are independent.
TEST(GeneralTabTest, DhcpAndWinsExcludeEachOtherOnlyOutsideThe2000Family) {
    struct Case {
        const char* templateName;
        bool exclusive;
    };
    for (const Case& each : {Case{"98", true}, Case{"nt4", true}, Case{"xp", false}}) {
        SCOPED_TRACE(each.templateName);
        MainWindowHarness harness(each.templateName);
        ASSERT_TRUE(StartOn(harness, CardOf(each.templateName)));
        app::frmMain& window = harness.Window();
        app_testing::ShowActive(window);
        ASSERT_FALSE(window.chkOption(2)->isChecked());
        if (window.chkOption(3)->isChecked())
            Click(&window, Name("chkOption", 3));
        Click(&window, Name("chkOption", 3));
        EXPECT_TRUE(window.mobjNetConfig->WINSEnabled());
        EXPECT_EQ(window.chkOption(2)->isEnabled(), !each.exclusive);
        EXPECT_FALSE(window.mobjNetConfig->DHCPEnabled());
        for (int box : {7, 8, 9})
            EXPECT_TRUE(window.txtField(box)->isEnabled()) << box;

        Click(&window, Name("chkOption", 3));
        EXPECT_TRUE(window.chkOption(2)->isEnabled());
        for (int box : {7, 8, 9})
            EXPECT_FALSE(window.txtField(box)->isEnabled()) << box;
        Click(&window, Name("chkOption", 2));
        EXPECT_EQ(window.chkOption(3)->isEnabled(), !each.exclusive);
        EXPECT_EQ(window.mobjNetConfig->WINSEnabled(), false);
    }
}

// Opening a profile shows its DHCP and WINS switches and the document keeps both, on every
// family and whatever the boxes showed before: ticking one box by hand switches the other
// setting off before 2000, filling the boxes must not.
TEST(GeneralTabTest, AProfilesDhcpAndWinsArriveWholeOnEveryFamily) {
    const struct {
        bool dhcp;
        bool wins;
    } pairs[] = {{false, true}, {true, false}, {false, false}};
    for (const char* templateName : {"95", "98", "me", "nt4", "xp"}) {
        for (const auto& pair : pairs) {
            SCOPED_TRACE(std::string(templateName) + (pair.dhcp ? " DHCP" : " no DHCP") +
                         (pair.wins ? " WINS" : " no WINS"));
            MainWindowHarness harness(templateName);
            ASSERT_TRUE(StartOn(harness, CardOf(templateName)));
            app::frmMain& window = harness.Window();
            const std::string profile = "C:\\pair.wdo";
            app_testing::MakeProfile(profile, {{"Network", "DHCP", pair.dhcp ? "1" : "0"},
                                               {"Network", "WINS", pair.wins ? "1" : "0"},
                                               {"Network", "WINSServer1", "192.168.20.5"},
                                               {"Advanced", "AutoApply", "0"}});
            // The boxes show the other pair first.
            ui::SetChecked(window.chkOption(3), !pair.wins);
            ui::SetChecked(window.chkOption(2), !pair.dhcp);

            ASSERT_TRUE(window.OpenConfigurationFile(profile));
            EXPECT_EQ(window.mobjNetConfig->DHCPEnabled(), pair.dhcp);
            EXPECT_EQ(window.mobjNetConfig->WINSEnabled(), pair.wins);
            EXPECT_EQ(window.chkOption(2)->isChecked(), pair.dhcp);
            EXPECT_EQ(window.chkOption(3)->isChecked(), pair.wins);
            EXPECT_EQ(window.txtField(7)->isEnabled(), pair.wins && !pair.dhcp);
        }
    }
}

// A profile's printer port arrives: the printer list shows the profile's printer, whose
// choice by hand takes the running system's port, and the loaded port stays.
TEST(GeneralTabTest, AProfilesPrinterPortArrives) {
    for (const char* templateName : {"98", "xp"}) {
        SCOPED_TRACE(templateName);
        MainWindowHarness harness(templateName);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        const std::vector<std::string> printers = window.mobjNetConfig->PrinterList().value();
        ASSERT_GE(printers.size(), 2u);
        const std::string other =
            printers[0] == window.mobjNetConfig->DefaultPrinter() ? printers[1] : printers[0];
        const std::string profile = "C:\\printer.wdo";
        app_testing::MakeProfile(profile, {{"Printer", "DefaultPrinter", other.c_str()},
                                           {"Printer", "EnableDefaultPrinter", "1"},
                                           {"Printer", "AdvancedSettingsEnabled", "1"},
                                           {"Printer", "PrinterPort", "LPT2:"},
                                           {"Advanced", "AutoApply", "0"}});
        ASSERT_TRUE(window.OpenConfigurationFile(profile));
        EXPECT_EQ(window.mobjNetConfig->DefaultPrinter(), other);
        EXPECT_EQ(window.mobjNetConfig->PrinterPort(), "LPT2:");
    }
}

// A printer kept under a key that is not its name (as Windows keeps network printers) is
// listed, chosen and given its advanced settings by its name: the dialog shows its own port
// and the apply sets that port on it, WIN.INI names it, and a save keeps it.
struct KeyedPrinterCase {
    const char* templateName;
    const char* key;
    const char* printer;
};

// The text as a REGEDIT4 string holds it: each "\\" doubled.
std::string RegString(const std::string& text) {
    std::string escaped;
    for (const char ch : text) {
        escaped += ch;
        if (ch == '\\')
            escaped += ch;
    }
    return escaped;
}

class GeneralKeyedPrinterTest : public ::testing::TestWithParam<KeyedPrinterCase> {};

TEST_P(GeneralKeyedPrinterTest, ChoosingItBringsItsOwnPort) {
    const KeyedPrinterCase& c = GetParam();
    MainWindowHarness harness(c.templateName);
    ASSERT_TRUE(testing_support::ImportReg("[" + std::string(netconfig_test::kPrinters) + "\\" +
                                           c.key + "]\n\"Name\"=\"" + RegString(c.printer) +
                                           "\"\n\"Port\"=\"LPT3:\"\n\"Printer Driver\"=\"HP "
                                           "Driver\"\n\"Attributes\"=dword:00000040\n"));
    ASSERT_TRUE(winsys::WriteProfileStringA("PrinterPorts", c.printer, "winspool,LPT3:,15,45"));
    ASSERT_TRUE(winsys::WriteProfileStringA("Devices", c.printer, "winspool,LPT3:"));
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    ASSERT_EQ(window.mobjNetConfig->PrinterPort(), "LPT1:");

    browser_tabs::Choose(window, 2, QString::fromLatin1(c.printer));
    EXPECT_EQ(window.mobjNetConfig->PrinterPort(), "LPT3:");
    QString shownPort;
    harness.Dialogs().Expect([&shownPort](QDialog& dialog) {
        shownPort = dialog.findChild<QComboBox*>(QStringLiteral("cboField(0)"))->currentText();
        Click(&dialog, QStringLiteral("chkOption(0)"));
        Click(&dialog, QStringLiteral("cmdButton(0)"));
    });
    Click(&window, Name("cmdButton", 0));
    EXPECT_EQ(shownPort, QStringLiteral("LPT3:"));
    harness.Boxes().Answer(platform::vbYes);
    ASSERT_TRUE(gui_testing::TriggerAction(&window, QStringLiteral("tlbApply")));

    const auto setPrinter = app_testing::JournalEvents(harness.Machine().Get(), "SetPrinter");
    ASSERT_FALSE(setPrinter.empty());
    for (const auto& entry : setPrinter) {
        EXPECT_EQ(entry.Get("printer"), c.printer);
        EXPECT_EQ(entry.Get("port"), "LPT3:");
    }
    const std::string printers = netconfig_test::kPrinters;
    EXPECT_EQ(testing_support::RegistryText(printers + "\\" + c.key, "Port"), "LPT3:");
    EXPECT_EQ(testing_support::RegistryText(printers + "\\Front Desk Printer", "Port"), "LPT1:");
    char buffer[1024] = {};
    winsys::GetProfileStringA("windows", "Device", "", buffer, sizeof buffer);
    const std::string device = buffer;
    EXPECT_EQ(device.substr(0, device.find(',')), c.printer);
    EXPECT_EQ(device.substr(device.rfind(',') + 1), "LPT3:");
    const std::string saved = browser_tabs::SaveProfile(harness, "keyed.wdo");
    EXPECT_EQ(winsys::ini::Read(saved, "Printer", "PrinterPort", "<missing>"), "LPT3:");
}

INSTANTIATE_TEST_SUITE_P(Families, GeneralKeyedPrinterTest,
                         ::testing::Values(KeyedPrinterCase{"xp", "HP1", "HP Color"},
                                           KeyedPrinterCase{"2000", ",,PRINTSRV,Color",
                                                            "\\\\PRINTSRV\\Color"},
                                           KeyedPrinterCase{"nt4", "HP1", "HP Color"},
                                           KeyedPrinterCase{"98", "HP1", "HP Color"}),
                         [](const auto& info) { return std::string(info.param.templateName); });

// The NT domain logon box: on XP Home the part refuses the membership; on NT 4.0 the box and
// the workgroup are not offered at all.
TEST(GeneralTabTest, DomainLogonRulesOfEachSystem) {
    struct Case {
        const char* templateName;
        bool logonOffered;
        bool member;
        bool accountButton;
    };
    const Case cases[] = {
        {"xp", true, true, true}, {"xphome", true, false, false}, {"98", true, true, true}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.templateName);
        MainWindowHarness harness(each.templateName);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        app_testing::ShowActive(window);
        ASSERT_EQ(window.chkOption(0)->isEnabled(), each.logonOffered);
        ASSERT_FALSE(window.chkOption(0)->isChecked());
        EXPECT_TRUE(window.txtField(13)->isEnabled());
        Click(&window, Name("chkOption", 0));
        EXPECT_EQ(window.mobjNetConfig->NTLogonEnabled(), each.member);
        EXPECT_EQ(window.txtField(12)->isEnabled(), each.member);
        EXPECT_EQ(window.cmdButton(2)->isEnabled(), each.accountButton);
        EXPECT_FALSE(window.txtField(13)->isEnabled());
        Click(&window, Name("chkOption", 0));
        EXPECT_TRUE(window.txtField(13)->isEnabled());
        EXPECT_FALSE(window.txtField(12)->isEnabled());
    }
    MainWindowHarness nt("nt4");
    ASSERT_TRUE(nt.Start());
    EXPECT_FALSE(nt.Window().chkOption(0)->isEnabled());
    EXPECT_FALSE(nt.Window().txtField(13)->isEnabled());
    EXPECT_FALSE(nt.Window().chkOption(4)->isEnabled());
    EXPECT_FALSE(nt.Window().chkOption(5)->isEnabled());
}

// On 2000/XP/2003 host name and computer name mirror each other; elsewhere they are apart.
TEST(GeneralTabTest, HostAndComputerNameMirrorOnlyOnThe2000Family) {
    for (const char* templateName : {"xp", "98"}) {
        SCOPED_TRACE(templateName);
        const bool mirror = std::string(templateName) == "xp";
        MainWindowHarness harness(templateName);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        app_testing::ShowActive(window);
        if (!window.chkOption(1)->isChecked())
            Click(&window, Name("chkOption", 1));
        const std::string computer = Text(window, 10);
        Type(&window, Name("txtField", 0), "ROAMER");
        EXPECT_EQ(window.mobjNetConfig->Host(), "ROAMER");
        EXPECT_EQ(Text(window, 10), mirror ? "ROAMER" : computer);
        EXPECT_EQ(window.mobjNetConfig->ComputerName(), mirror ? "ROAMER" : computer);
        Type(&window, Name("txtField", 10), "DESK");
        EXPECT_EQ(Text(window, 0), mirror ? "DESK" : "ROAMER");
    }
}

// Text and check boxes pass code 3, or 5 as long as the part needs a restart, also for an
// edit of a setting that needs none.
TEST(GeneralTabTest, EditsReportChangeAndRestartThroughTheStatusBar) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    Type(&window, Name("txtField", 11), "front desk");
    EXPECT_EQ(window.mobjNetConfig->ComputerDescription(), "front desk");
    EXPECT_TRUE(IsShown(window.StatusPanel(3)));
    EXPECT_FALSE(IsShown(window.StatusPanel(4)));
    EXPECT_TRUE(window.mblnChanged);

    Type(&window, Name("txtField", 13), "TEAM");
    EXPECT_TRUE(window.mobjNetConfig->ResetRequired());
    EXPECT_TRUE(IsShown(window.StatusPanel(4)));
    window.UpdateStatusBar(app::frmMain::kStatusApplied);
    ASSERT_FALSE(IsShown(window.StatusPanel(4)));
    Type(&window, Name("txtField", 11), "back office");
    EXPECT_TRUE(IsShown(window.StatusPanel(4)));

    // Clicks are traced with their index; keystrokes are not.
    Click(&window, Name("chkOption", 2));
    for (const std::string& line : harness.Machine().LogLines())
        EXPECT_EQ(line.find("txtField_Change"), std::string::npos) << line;
    EXPECT_FALSE(
        testing_support::LogTexts(harness.Machine(), "Debug", "frmMain - chkOption_Click[2]")
            .empty());
}

// The limits of the boxes bound what a person types, never what the part holds.
TEST(GeneralTabTest, LimitsBoundTypingButKeepLongerValuesWhole) {
    MainWindowHarness harness("98");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    Type(&window, Name("txtField", 10), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Text(window, 10), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(window.mobjNetConfig->ComputerName(), "ABCDEFGHIJKLMNO");

    window.mobjNetConfig->Workgroup("A-WORKGROUP-NAME-OF-25-CH");
    window.InitializeNICControls();
    EXPECT_EQ(Text(window, 13), "A-WORKGROUP-NAME-OF-25-CH");
    window.txtField(13)->setFocus();
    window.txtField(13)->end(false);
    QTest::keyClick(window.txtField(13), Qt::Key_Backspace);
    EXPECT_EQ(window.mobjNetConfig->Workgroup(), "A-WORKGROUP-NAME-OF-25-C");
}

}  // namespace

namespace {

// Every control of the tab opens a topic of its own in What's This mode; a label opens its
// box's.
TEST(GeneralTabTest, EveryControlCarriesItsOwnHelpTopic) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    std::set<int> topics;
    std::vector<QWidget*> controls = {window.cboList(0), window.cboList(1), window.cboList(2),
                                      window.cmdButton(0), window.cmdButton(2)};
    for (int index = 0; index <= 13; ++index)
        controls.push_back(window.txtField(index));
    for (int index = 0; index <= 6; ++index)
        controls.push_back(window.chkOption(index));
    for (QWidget* control : controls) {
        EXPECT_GT(ui::HelpTopic(control), 0) << control->objectName().toStdString();
        topics.insert(ui::HelpTopic(control));
    }
    EXPECT_EQ(topics.size(), controls.size());
    auto* label = window.findChild<QLabel*>(QStringLiteral("lblLabel(10)"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(ui::HelpTopic(label), ui::HelpTopic(window.txtField(10)));
}

}  // namespace

namespace {

// A refill writes every value into its control, but only a value that differs from the one
// shown runs its handler, and so marks its setting.
TEST(GeneralTabTest, RefillRunsHandlersOnlyForValuesThatDiffer) {
    for (const char* templateName : {"xp", "nt4", "98"}) {
        SCOPED_TRACE(templateName);
        MainWindowHarness harness(templateName);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        window.mblnLoading = true;
        window.InitializeNICControls();
        // (The lists are emptied and filled again, so their selections do change.)
        EXPECT_FALSE(window.mobjNetConfig->ResetRequired());

        window.mobjNetConfig->Workgroup("ELSEWHERE");
        window.mobjNetConfig->ResetFlags();
        window.InitializeNICControls();
        window.mblnLoading = false;
        EXPECT_EQ(Text(window, 13), "ELSEWHERE");
        EXPECT_TRUE(window.mobjNetConfig->ResetRequired());
        // A profile being loaded may ask for a restart but shows no unsaved change.
        EXPECT_TRUE(IsShown(window.StatusPanel(4)));
        EXPECT_FALSE(IsShown(window.StatusPanel(3)));
    }
}

}  // namespace

namespace {

// After the window was unloaded a change of a box has no part to write into: the handler
// logs the failure and the program goes on.
TEST(GeneralTabTest, ChangeAfterUnloadIsLoggedNotWritten) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ASSERT_TRUE(harness.Close());
    ASSERT_EQ(window.mobjNetConfig, nullptr);
    window.txtField(11)->setText(QStringLiteral("late"));
    window.chkOption(1)->toggle();
    const std::size_t failures =
        testing_support::LogTexts(harness.Machine(), "ERROR", "frmMain:txtField_Change").size() +
        testing_support::LogTexts(harness.Machine(), "ERROR", "frmMain:chkOption_Click").size();
    EXPECT_EQ(failures, 2u);
}

// The "..." button of the printer frame opens the advanced printer dialog on the window's
// part; edits cancelled there leave the part and the window as they were.
TEST(GeneralTabTest, PrinterButtonOpensTheAdvancedPrinterDialogAndCancelKeepsAll) {
    MainWindowHarness harness("xp");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    app_testing::ShowActive(window);
    netconfig::INetConfig& part = *window.mobjNetConfig;
    const auto values = [&part] {
        return std::make_tuple(part.EnableAdvPrinterSettings(), part.PrinterPort(),
                               part.PrinterCaptureDev(), part.PrinterCapturePath(),
                               part.PrinterCaptureReconnect());
    };
    const auto before = values();
    ASSERT_TRUE(window.cmdButton(0)->isEnabled());
    harness.Dialogs().Expect([](QDialog& dialog) {
        ASSERT_EQ(dialog.objectName(), QStringLiteral("frmPrinter"));
        Click(&dialog, QStringLiteral("chkOption(0)"));
        Type(&dialog, QStringLiteral("txtCapturePath"), QStringLiteral("\\\\OTHER\\laser"));
        Click(&dialog, QStringLiteral("cmdButton(1)"));
    });
    Click(&window, Name("cmdButton", 0));
    ASSERT_EQ(harness.Dialogs().Shown(), std::vector<std::string>{"frmPrinter"});
    EXPECT_EQ(values(), before);
    EXPECT_FALSE(window.mblnChanged);
    EXPECT_FALSE(IsShown(window.StatusPanel(3)));
}

}  // namespace
