#pragma once
// The print-setup form of the print dialog: the machine's installed printers, the program's
// current printer chosen. OK makes the chosen printer the current one for later printing;
// Cancel changes nothing. Nothing is printed and Windows' default printer stays.

#include <QComboBox>
#include <QDialog>

namespace app {

class frmPrintSetup : public QDialog {
    Q_OBJECT

public:
    explicit frmPrintSetup(QWidget* owner);
    QComboBox* cboPrinter() const { return mPrinters; }

    // Shows the dialog through the dialog runner; true when a printer was chosen with OK.
    bool Run();

private:
    QComboBox* mPrinters = nullptr;
};

}  // namespace app
