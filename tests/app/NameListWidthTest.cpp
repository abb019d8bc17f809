// Lists of names the machine brings (dial-up entries, adapters, printers, Netscape profiles,
// a capture device) take the width their window's layout gives them: a long name does not
// make the window wider, so that it still fits the screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <filesystem>
#include <string>
#include <utility>

#include "app/frmPrinter.h"
#include "netconfig/clsNetConfig2K.h"
#include "tests/app/BrowserTabTestSupport.h"
#include "tests/app/MainWindowTestSupport.h"
#include "tests/common/RegistrySupport.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "winsys/Ras.h"

namespace {

using app_testing::MainWindowHarness;

// Longer than any screen is wide, and short enough for a folder name of the host.
const std::string kLongName(200, 'W');

// The widths of a window opened as a person opens it: the width it takes and the least it
// can be given.
std::pair<int, int> Widths(QWidget& window) {
    window.show();
    QApplication::processEvents();
    return {window.width(), window.minimumSizeHint().width()};
}

// Each list of names, filled through the program's own reading of the machine.
struct ListCase {
    const char* name;
    const char* machine;
    int list;
    // Gives the harness's machine an entry of that name for the list.
    void (*add)(MainWindowHarness& harness, const std::string& name);
};

class NameListWidthTest : public ::testing::TestWithParam<ListCase> {};

// The window over a machine that brings a name wider than the screen opens as wide as over
// one that brings a short name.
TEST_P(NameListWidthTest, ALongNameDoesNotWidenTheMainWindow) {
    const ListCase& c = GetParam();
    std::pair<int, int> widths[2];
    const std::string names[2] = {"Office", kLongName};
    for (int i = 0; i < 2; ++i) {
        MainWindowHarness harness(c.machine);
        c.add(harness, names[i]);
        ASSERT_TRUE(harness.Start());
        ASSERT_TRUE(browser_tabs::Entries(browser_tabs::List(harness.Window(), c.list))
                        .contains(QString::fromStdString(names[i])));
        widths[i] = Widths(harness.Window());
    }
    EXPECT_EQ(widths[1], widths[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NameListWidthTest,
    ::testing::Values(
        ListCase{
            "DialUpEntry", "xp", 3,
            [](MainWindowHarness&, const std::string& name) { winsys::AddPhoneBookEntry(name); }},
        // An adapter is listed by its connection's name, which the user chooses.
        ListCase{"Adapter", "xp", 0,
                 [](MainWindowHarness&, const std::string& name) {
                     testing_support::ImportReg(
                         "[HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Network\\"
                         "{4D36E972-E325-11CE-BFC1-08002BE10318}\\"
                         "{6E3F2C11-2222-4A22-9222-000000000002}\\Connection]\n\"Name\"=\"" +
                         name + "\"\n");
                 }},
        ListCase{"Printer", "xp", 2,
                 [](MainWindowHarness&, const std::string& name) {
                     testing_support::ImportReg(
                         "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Print\\"
                         "Printers\\Long]\n\"Name\"=\"" +
                         name + "\"\n");
                 }},
        // A Netscape 4.x user of the Windows user, with a preference file of its own.
        ListCase{
            "NetscapeProfile", "98", 4,
            [](MainWindowHarness& harness, const std::string& name) {
                testing_support::ImportReg(
                    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator\\Users]\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\biff]\n"
                    "\"CurrentUser\"=\"jsmith\"\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape "
                    "Navigator\\biff\\users\\jsmith]\n\"defaultServer\"=\"mail.example.com\"\n\n"
                    "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape "
                    "Navigator\\biff\\users\\" +
                    name + "]\n\"defaultServer\"=\"mail.example.com\"\n");
                const auto prefs = harness.Machine().HostPath(
                    "C:\\Program Files\\Netscape\\Users\\" + name + "\\prefs.js");
                std::filesystem::create_directories(prefs.parent_path());
                testing_support::WriteFile(prefs, "user_pref(\"network.proxy.type\", 1);\r\n");
            }}),
    [](const auto& info) { return std::string(info.param.name); });

// A capture device the list lacks is added from the machine's settings.
TEST(NameListWidth, ALongCaptureDeviceDoesNotWidenThePrinterDialog) {
    testing_support::TestMachine machine;
    std::pair<int, int> widths[2];
    const std::string devices[2] = {"LPT1", kLongName};
    for (int i = 0; i < 2; ++i) {
        netconfig::clsNetConfig2K part;
        part.EnableAdvPrinterSettings(true);
        part.PrinterCaptureDev(devices[i]);
        app::frmPrinter dialog;
        dialog.oNetConfig(&part);
        ASSERT_EQ(gui_testing::Find<QComboBox>(&dialog, QStringLiteral("cboField(1)"))
                      ->currentText()
                      .toStdString(),
                  devices[i]);
        widths[i] = Widths(dialog);
    }
    EXPECT_EQ(widths[1], widths[0]);
}

}  // namespace
