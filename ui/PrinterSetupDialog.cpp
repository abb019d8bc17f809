#include "ui/PrinterSetupDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <map>

#include "netconfig/ProgramPrinter.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"
#include "winsys/Machine.h"

namespace ui {

namespace {

// Per machine folder, as the current printer itself, so that a fresh machine starts plain.
std::map<std::string, PrintSettings>& Settings() {
    static std::map<std::string, PrintSettings> settings;
    return settings;
}

std::string MachineKey() {
    return winsys::CurrentMachine().Folder().string();
}

std::string Upper(const std::string& text) {
    return FromQString(ToQString(text).toUpper());
}

}  // namespace

PrintSettings CurrentPrintSettings() {
    auto found = Settings().find(MachineKey());
    return found != Settings().end() ? found->second : PrintSettings{};
}

PrinterSetupDialog::PrinterSetupDialog(QWidget* owner, int flags) : QDialog(owner) {
    const bool setup = (flags & PD_PRINTSETUP) != 0;
    setObjectName(QStringLiteral("frmPrintSetup"));
    setWindowTitle(setup ? QStringLiteral("Print Setup") : QStringLiteral("Print"));

    mcboPrinter = new QComboBox(this);
    mcboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    for (const std::string& printer : netconfig::ProgramPrinter::Installed())
        mcboPrinter->addItem(ToQString(printer));
    if (const auto current = netconfig::ProgramPrinter::Current())
        mcboPrinter->setCurrentIndex(mcboPrinter->findText(ToQString(*current)));

    const PrintSettings settings = CurrentPrintSettings();
    const char* const orientations[2] = {"&Portrait", "&Landscape"};
    auto* orientationRow = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        moptOrientation[i] = new QRadioButton(QString::fromLatin1(orientations[i]), this);
        moptOrientation[i]->setObjectName(ArrayName(QStringLiteral("optOrientation"), i));
        orientationRow->addWidget(moptOrientation[i]);
    }
    moptOrientation[settings.landscape ? 1 : 0]->setChecked(true);

    mtxtCopies = new QSpinBox(this);
    mtxtCopies->setObjectName(QStringLiteral("txtCopies"));
    mtxtCopies->setRange(1, 999);
    mtxtCopies->setValue(settings.copies);

    mcboDuplex = new QComboBox(this);
    mcboDuplex->setObjectName(QStringLiteral("cboDuplex"));
    mcboDuplex->addItems(
        {QStringLiteral("None"), QStringLiteral("Long edge"), QStringLiteral("Short edge")});
    mcboDuplex->setCurrentIndex(settings.duplex - 1);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Name:"), mcboPrinter);
    form->addRow(QStringLiteral("Orientation:"), orientationRow);
    form->addRow(QStringLiteral("Two-sided:"), mcboDuplex);
    if (!setup)
        form->addRow(QStringLiteral("&Copies:"), mtxtCopies);
    else
        mtxtCopies->hide();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

std::string PrinterSetupDialog::ChosenPrinter() const {
    return FromQString(mcboPrinter->currentText());
}

PrintSettings PrinterSetupDialog::ChosenSettings() const {
    return PrintSettings{mtxtCopies->value(), moptOrientation[1]->isChecked(),
                         mcboDuplex->currentIndex() + 1};
}

bool ShowPrinterDialog(QWidget* owner, int flags) {
    const std::vector<std::string> installed = netconfig::ProgramPrinter::Installed();
    if (installed.empty())
        return false;
    PrinterSetupDialog dialog(owner, flags);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    const std::string chosen = Upper(dialog.ChosenPrinter());
    for (const std::string& printer : installed) {
        if (Upper(printer) == chosen) {
            (void)netconfig::ProgramPrinter::Select(printer);
            QApplication::processEvents();
            Settings()[MachineKey()] = dialog.ChosenSettings();
            break;
        }
    }
    return true;
}

}  // namespace ui
