// Advanced Printer Properties over the network part: the fill, OK and Cancel, every port and
// capture device, and a stored capture device the list lacks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/frmPrinter.h"
#include "netconfig/clsNetConfig2K.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"

namespace {

using gui_testing::Find;

// The five values a printer part holds, in the order Read returns them; the defaulted comparison
// lets a test check all five at once.
struct PrinterValues {
    bool enabled = false;
    std::string port;
    std::string device;
    std::string path;
    bool reconnect = false;
    bool operator==(const PrinterValues&) const = default;
};

// Writes each value through the part's setters, so a test can set up the part before the dialog
// opens or overwrite it afterwards to see what OK writes back.
void Store(netconfig::INetConfig& part, const PrinterValues& values) {
    part.EnableAdvPrinterSettings(values.enabled);
    part.PrinterPort(values.port);
    part.PrinterCaptureDev(values.device);
    part.PrinterCapturePath(values.path);
    part.PrinterCaptureReconnect(values.reconnect);
}

// Reads the values back in the same field order as PrinterValues: enabled, port, device, path,
// reconnect.
PrinterValues Read(const netconfig::INetConfig& part) {
    return {part.EnableAdvPrinterSettings(), part.PrinterPort(), part.PrinterCaptureDev(),
            part.PrinterCapturePath(), part.PrinterCaptureReconnect()};
}

// Members are destroyed in reverse order, so the dialog goes before the part it was given and the
// part before the machine.
class PrinterDialogTest : public ::testing::Test {
protected:
    // Opens the dialog over a part holding `values`.
    void Open(const PrinterValues& values) {
        // The values are stored before the dialog exists, so what it shows after Open comes from
        // them.
        Store(part, values);
        // Each Open replaces the previous dialog, which the unique_ptr destroys, so one test can
        // reopen as often as it needs.
        dialog = std::make_unique<app::frmPrinter>();
        dialog->oNetConfig(&part);
        dialog->show();
    }
    // Controls are found by object name: cboField(0) is the port list and cboField(1) the capture
    // device list.
    QComboBox* Port() { return Find<QComboBox>(dialog.get(), QStringLiteral("cboField(0)")); }
    QComboBox* Device() { return Find<QComboBox>(dialog.get(), QStringLiteral("cboField(1)")); }
    QLineEdit* Path() { return Find<QLineEdit>(dialog.get(), QStringLiteral("txtCapturePath")); }
    // chkOption(0) is the enable box, which stays enabled; chkOption(1) is the reconnect flag,
    // which depends on it.
    QCheckBox* Box(int index) {
        return Find<QCheckBox>(dialog.get(), QStringLiteral("chkOption(%1)").arg(index));
    }
    bool DependentsEnabled() {
        return Port()->isEnabled() && Device()->isEnabled() && Path()->isEnabled() &&
               Box(1)->isEnabled();
    }
    // Kept separate from DependentsEnabled, since its negation would also pass with only one
    // control switched off.
    bool DependentsDisabled() {
        return !Port()->isEnabled() && !Device()->isEnabled() && !Path()->isEnabled() &&
               !Box(1)->isEnabled();
    }

    testing_support::TestMachine machine;
    netconfig::clsNetConfig2K part;
    std::unique_ptr<app::frmPrinter> dialog;
};

TEST_F(PrinterDialogTest, ADisabledPartOpensDisabledAndOkWritesEveryValueUnchanged) {
    // Store below overwrites the part after the dialog has filled, so getting these values back on
    // OK shows the dialog writes every value from its controls.
    const PrinterValues stored{false, "LPT2:", "(None)", "", false};
    Open(stored);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Advanced Printer Properties"));
    EXPECT_TRUE(DependentsDisabled());
    EXPECT_TRUE(Box(0)->isEnabled());
    EXPECT_FALSE(dialog->Changed());
    // Eight ports, and ten devices: "(None)" followed by LPT1 to LPT9.
    EXPECT_EQ(Port()->count(), 8);
    EXPECT_EQ(Device()->count(), 10);
    Store(part, {true, "X", "LPT9", "x", true});
    gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(0)"));
    EXPECT_EQ(Read(part), stored) << "OK writes all five values as shown";
    EXPECT_FALSE(dialog->Changed());
}

TEST_F(PrinterDialogTest, AnEnabledPartIsChangedAtOnceAndCancelWritesNothing) {
    // An enabled part counts as changed as soon as it is shown.
    const PrinterValues stored{true, "LPT1:", "LPT3", "\\\\SERVER\\laser", true};
    Open(stored);
    EXPECT_TRUE(DependentsEnabled());
    EXPECT_TRUE(dialog->Changed());
    EXPECT_EQ(Path()->text(), QStringLiteral("\\\\SERVER\\laser"));
    EXPECT_EQ(Device()->currentText(), QStringLiteral("LPT3"));
    gui_testing::Type(dialog.get(), QStringLiteral("txtCapturePath"), QStringLiteral("\\\\B\\c"));
    // cmdButton(1) is Cancel: the typed path is not written and Changed is cleared.
    gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(1)"));
    EXPECT_FALSE(dialog->Changed());
    EXPECT_EQ(Read(part), stored);
}

TEST_F(PrinterDialogTest, EveryPortAndDeviceChosenIsWrittenOnOkWithoutMarkingChanged) {
    Open({true, "LPT1:", "(None)", "", false});
    const QStringList ports = {
        "LPT1:", "LPT2:", "LPT3:", "COM1:", "COM2:", "COM3:", "COM4:", "FILE:"};
    QStringList devices = {"(None)"};
    for (int number = 1; number <= 9; ++number)
        devices << QStringLiteral("LPT%1").arg(number);
    // Ten rounds cover the ten devices; ports exist only for indexes 0 to 7, so the port steps are
    // guarded by ports.size().
    for (int index = 0; index < 10; ++index) {
        Open({false, "LPT1:", "(None)", "", false});
        if (index < ports.size()) {
            EXPECT_EQ(Port()->itemText(index), ports[index]);
            Port()->setCurrentIndex(index);
        }
        EXPECT_EQ(Device()->itemText(index), devices[index]);
        Device()->setCurrentIndex(index);
        // Picking a port or device on a disabled part does not mark the dialog changed.
        EXPECT_FALSE(dialog->Changed());
        gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(0)"));
        EXPECT_EQ(part.PrinterCaptureDev(), devices[index].toStdString());
        if (index < ports.size()) {
            EXPECT_EQ(part.PrinterPort(), ports[index].toStdString());
        }
    }
}

// Each stored device shows as itself; a device the list lacks is kept, not turned into
// "(None)" (which would drop a working capture on OK). No capture, however written (empty,
// blank, "(None)" in any case and with blanks around it), shows as "(None)".
TEST_F(PrinterDialogTest, TheStoredDeviceIsShownAndKept) {
    // A count of 10 means the stored value matched the list or was read as no capture; 11 means
    // one extra entry was added to keep it. Device matching is case-sensitive ("lpt2" gives 11),
    // but "(None)" is matched in any case and with blanks around it.
    const struct {
        const char* stored;
        const char* shown;
        int count;
    } cases[] = {
        {"(None)", "(None)", 10}, {"LPT1", "LPT1", 10},       {"LPT9", "LPT9", 10},
        {"", "(None)", 10},       {"LPT1:", "LPT1:", 11},     {"lpt2", "lpt2", 11},
        {"(none)", "(None)", 10}, {"(NONE)", "(None)", 10},   {" (None) ", "(None)", 10},
        {" \t", "(None)", 10},    {"(None)x", "(None)x", 11},
    };
    for (const auto& c : cases) {
        Open({true, "LPT1:", c.stored, "\\\\S\\p", false});
        EXPECT_EQ(Device()->currentText().toStdString(), c.shown) << c.stored;
        EXPECT_EQ(Device()->count(), c.count) << c.stored;
        gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(0)"));
        // OK writes back what is shown, so an empty or blank stored device returns as "(None)".
        EXPECT_EQ(part.PrinterCaptureDev(), c.shown) << c.stored;
    }
    // The user can still pick another device instead of the kept one.
    Open({true, "LPT1:", "LPT1:", "\\\\S\\p", false});
    // The list here also holds the kept "LPT1:", so the index is looked up by text.
    Device()->setCurrentIndex(Device()->findText(QStringLiteral("LPT2")));
    gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(0)"));
    EXPECT_EQ(part.PrinterCaptureDev(), "LPT2");
}

TEST_F(PrinterDialogTest, APortOutsideTheListIsShownAndWrittenBackUnchanged) {
    // The trailing blank is part of the value: the port is shown and written without trimming.
    Open({true, "\\\\PRINTSRV\\Laser 4 ", "(None)", "", false});
    EXPECT_EQ(Port()->currentText(), QStringLiteral("\\\\PRINTSRV\\Laser 4 "));
    gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(0)"));
    EXPECT_EQ(part.PrinterPort(), "\\\\PRINTSRV\\Laser 4 ");
}

TEST_F(PrinterDialogTest, UncheckingTheEnableBoxDisablesTheRestAndKeepsTheirValues) {
    Open({true, "COM2:", "LPT2", "\\\\S\\p", true});
    gui_testing::Click(dialog.get(), QStringLiteral("chkOption(0)"));
    EXPECT_TRUE(DependentsDisabled());
    // A disabled list is painted with the application's active Button colour as its base.
    EXPECT_EQ(Port()->palette().color(QPalette::Base),
              QApplication::palette(Port()).color(QPalette::Active, QPalette::Button));
    gui_testing::Click(dialog.get(), QStringLiteral("cmdButton(0)"));
    EXPECT_EQ(Read(part), (PrinterValues{false, "COM2:", "LPT2", "\\\\S\\p", true}));
    // The path and the reconnect flag are still set, which alone marks the dialog changed, as the
    // next test shows.
    EXPECT_TRUE(dialog->Changed());
}

TEST_F(PrinterDialogTest, ThePathOrTheReconnectFlagAloneMarkTheDialogChanged) {
    // Both rounds use a disabled part, so the changed mark here comes only from the path, then
    // only from the reconnect flag.
    Open({false, "LPT1:", "(None)", "\\\\S\\p", false});
    EXPECT_TRUE(dialog->Changed());
    Open({false, "LPT1:", "(None)", "", true});
    EXPECT_TRUE(dialog->Changed());
    EXPECT_TRUE(Box(1)->isChecked());
}

// Closing the window keeps the changed mark, while Escape clears it as Cancel does and hides the
// dialog.
TEST_F(PrinterDialogTest, EscapeIsCancelButClosingTheWindowKeepsChanged) {
    Open({true, "LPT1:", "(None)", "", false});
    dialog->close();
    EXPECT_TRUE(dialog->Changed());
    Open({true, "LPT1:", "(None)", "", false});
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->Changed());
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
