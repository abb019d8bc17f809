/*
 * Lists the installed printers in one combo box, preselects the program's current printer by its
 * name, and on OK passes the chosen name to the program printer. The constructor fills the list
 * once, and Run shows the dialog and reports whether the program's printer was changed.
 */
#include "app/frmPrintSetup.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include "netconfig/ProgramPrinter.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/DialogRunner.h"

namespace app {

frmPrintSetup::frmPrintSetup(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmPrintSetup"));
    setWindowTitle(QStringLiteral("Print Setup"));
    mPrinters = new QComboBox(this);
    mPrinters->setObjectName(QStringLiteral("cboPrinter"));
    QStringList names;
    for (const std::string& name : netconfig::ProgramPrinter::Installed())
        names << ui::ToQString(name);
    ui::FillItems(mPrinters, names);
    // Only when the program has a current printer; otherwise the combo keeps the selection that
    // FillItems left.
    if (const auto current = netconfig::ProgramPrinter::Current())
        ui::SetIndexByText(mPrinters, ui::ToQString(*current));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("&Name:"), mPrinters);
    layout->addRow(buttons);
}

bool frmPrintSetup::Run() {
    // An empty printer list leaves currentIndex at -1, so OK then returns false instead of
    // selecting an empty name; otherwise the result is whatever Select reports.
    if (ui::RunDialog(*this) != QDialog::Accepted || mPrinters->currentIndex() < 0)
        return false;
    return netconfig::ProgramPrinter::Select(ui::FromQString(mPrinters->currentText()));
}

}  // namespace app
