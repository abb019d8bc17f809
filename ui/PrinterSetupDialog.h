#pragma once
// The print and print-setup dialog over the machine's printers. It opens on the program's
// current printer (netconfig::ProgramPrinter) with the settings chosen before in this run;
// OK makes the chosen printer the current one with the chosen copies, orientation and
// duplex, Cancel changes nothing. Printing reads them through CurrentPrintSettings.
//
// Controls: cboPrinter, optOrientation(0) Portrait / (1) Landscape, txtCopies (print form
// only), cboDuplex, cmdOK, cmdCancel, and their labels lblLabel(0) to (3). Its captions come
// from the language file: the title from [WindowTitles] 12 (setup) or 13 (print), the labels
// (with a colon), option buttons and two-sided choices from [Labels], [RadioButtons] and
// [Lists] under the prefix "PrintSetup", the buttons from [Buttons] 0 and 1.

#include <QDialog>
#include <array>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ui {

// The settings the program prints with on its current printer.
struct PrintSettings {
    int copies = 1;
    bool landscape = false;
    int duplex = 1;  // 1 one-sided, 2 flipped on the long edge, 3 on the short edge
};

// The settings for this program run on the current machine (defaults until chosen).
PrintSettings CurrentPrintSettings();

// The flag that selects the print-setup form.
constexpr int PD_PRINTSETUP = 0x40;

class PrinterSetupDialog : public QDialog {
    Q_OBJECT

public:
    PrinterSetupDialog(QWidget* owner, int flags);

    // The printer and settings shown now.
    std::string ChosenPrinter() const;
    PrintSettings ChosenSettings() const;

private:
    void LocalizeForm(bool setup);

    QComboBox* mcboPrinter = nullptr;
    QRadioButton* moptOrientation[2] = {nullptr, nullptr};
    QSpinBox* mtxtCopies = nullptr;
    QComboBox* mcboDuplex = nullptr;
    std::array<QLabel*, 4> mlblLabel{};
    QPushButton* mcmdOK = nullptr;
    QPushButton* mcmdCancel = nullptr;
};

// Shows the dialog (flags: PD_PRINTSETUP for the setup form). True when the user pressed
// OK; the chosen printer, matched without regard to case among the installed ones, is then
// the current printer. False on Cancel, in a run without a display and when no printer is
// installed.
bool ShowPrinterDialog(QWidget* owner, int flags);

}  // namespace ui
