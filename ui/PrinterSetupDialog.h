#pragma once
// The print and print-setup dialog over the machine's printers. It opens on the program's
// current printer (netconfig::ProgramPrinter) with the settings chosen before in this run;
// OK makes the chosen printer the current one with the chosen copies, orientation and
// duplex, Cancel changes nothing. Printing reads them through CurrentPrintSettings.
//
// Controls: cboPrinter, optOrientation(0) Portrait / (1) Landscape, txtCopies (print form
// only), cboDuplex, cmdOK, cmdCancel.

#include <QDialog>
#include <string>

class QComboBox;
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
    QComboBox* mcboPrinter = nullptr;
    QRadioButton* moptOrientation[2] = {nullptr, nullptr};
    QSpinBox* mtxtCopies = nullptr;
    QComboBox* mcboDuplex = nullptr;
};

// Shows the dialog (flags: PD_PRINTSETUP for the setup form). True when the user pressed
// OK; the chosen printer, matched without regard to case among the installed ones, is then
// the current printer. False on Cancel, in a run without a display and when no printer is
// installed.
bool ShowPrinterDialog(QWidget* owner, int flags);

}  // namespace ui
