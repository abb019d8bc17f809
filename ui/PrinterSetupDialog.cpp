/*
 * Keeps print settings per machine folder for the process's lifetime and offers a print or
 * print-setup dialog over the installed printers. The dialog starts on the current printer with
 * the stored settings, and LocalizeForm replaces its captions with those from the language file
 * once every control exists. ShowPrinterDialog runs it. On OK it selects the installed printer
 * whose name matches without regard to case, then stores the dialog's settings under the current
 * machine's key.
 */
#include "ui/PrinterSetupDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <map>

#include "netconfig/ProgramPrinter.h"
#include "platform/modLocalization.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"
#include "winsys/Machine.h"

namespace ui {

namespace {

// Per machine folder, as the current printer itself, so that a fresh machine starts plain.
std::map<std::string, PrintSettings>& Settings() {
    // A function-local static, created on first use and kept until the process ends.
    static std::map<std::string, PrintSettings> settings;
    return settings;
}

// Machines with different folders keep separate settings.
std::string MachineKey() {
    return winsys::CurrentMachine().Folder().string();
}

// The dialog's keys in the language file: its titles in [WindowTitles], its labels, option
// buttons and the two-sided choices under this prefix.
constexpr const char* kPrefix = "PrintSetup";
constexpr int kSetupTitle = 12;
constexpr int kPrintTitle = 13;

// Upper-cases through Qt, for the case-blind comparison of printer names.
std::string Upper(const std::string& text) {
    return FromQString(ToQString(text).toUpper());
}

}  // namespace

PrintSettings CurrentPrintSettings() {
    // find rather than operator[], so reading never adds an entry. An unknown machine gets the
    // defaults: one copy, portrait, one-sided.
    auto found = Settings().find(MachineKey());
    return found != Settings().end() ? found->second : PrintSettings{};
}

PrinterSetupDialog::PrinterSetupDialog(QWidget* owner, int flags) : QDialog(owner) {
    const bool setup = (flags & PD_PRINTSETUP) != 0;
    setObjectName(QStringLiteral("frmPrintSetup"));
    setWindowTitle(setup ? QStringLiteral("Print Setup") : QStringLiteral("Print"));

    mcboPrinter = new NameList(this);
    mcboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    for (const std::string& printer : netconfig::ProgramPrinter::Installed())
        mcboPrinter->addItem(ToQString(printer));
    if (const auto current = netconfig::ProgramPrinter::Current())
        mcboPrinter->setCurrentIndex(mcboPrinter->findText(ToQString(*current)));

    const PrintSettings settings = CurrentPrintSettings();
    const char* const orientations[2] = {"&Portrait", "&Landscape"};
    auto* orientation = new QWidget(this);
    auto* orientationRow = new QHBoxLayout(orientation);
    orientationRow->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        moptOrientation[i] = new QRadioButton(QString::fromLatin1(orientations[i]), orientation);
        moptOrientation[i]->setObjectName(ArrayName(QStringLiteral("optOrientation"), i));
        orientationRow->addWidget(moptOrientation[i]);
    }
    // Both buttons share one parent, so Qt makes them exclusive and exactly one ends up checked.
    moptOrientation[settings.landscape ? 1 : 0]->setChecked(true);

    mtxtCopies = new QSpinBox(this);
    mtxtCopies->setObjectName(QStringLiteral("txtCopies"));
    mtxtCopies->setRange(1, 999);
    mtxtCopies->setValue(settings.copies);

    mcboDuplex = new QComboBox(this);
    mcboDuplex->setObjectName(QStringLiteral("cboDuplex"));
    const char* const duplex[3] = {"None", "Long edge", "Short edge"};
    for (int i = 0; i < 3; ++i) {
        mcboDuplex->addItem(ToQString(
            platform::modLocalization::GetLocalizedValue(i, "Lists", kPrefix, duplex[i])));
    }
    // The stored duplex values 1 to 3 map to indexes 0 to 2; ChosenSettings adds the 1 back.
    mcboDuplex->setCurrentIndex(settings.duplex - 1);

    const char* const captions[4] = {"&Name:", "Orientation:", "Two-sided:", "&Copies:"};
    QWidget* const fields[4] = {mcboPrinter, orientation, mcboDuplex, mtxtCopies};
    auto* form = new QFormLayout;
    for (int i = 0; i < 4; ++i) {
        mlblLabel[i] = NewLabel(QString::fromLatin1(captions[i]), this);
        mlblLabel[i]->setObjectName(ArrayName(QStringLiteral("lblLabel"), i));
        // The orientation row's container is not the buddy; its label points at the Portrait
        // button instead.
        mlblLabel[i]->setBuddy(fields[i] == orientation ? moptOrientation[0] : fields[i]);
        // The copies belong to printing only.
        if (i == 3 && setup) {
            mlblLabel[i]->hide();
            mtxtCopies->hide();
            continue;
        }
        form->addRow(mlblLabel[i], fields[i]);
    }

    mcmdOK = new QPushButton(QStringLiteral("OK"), this);
    mcmdOK->setObjectName(QStringLiteral("cmdOK"));
    mcmdOK->setDefault(true);
    mcmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    mcmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(mcmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(mcmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mcmdOK);
    buttons->addWidget(mcmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Runs last because it overwrites the title and captions set above.
    LocalizeForm(setup);
}

void PrinterSetupDialog::LocalizeForm(bool setup) {
    using platform::modLocalization::SetControlArrayCaption;
    using platform::modLocalization::SetControlCaption;
    LocalizableObject window(this);
    SetControlCaption(window, setup ? kSetupTitle : kPrintTitle, "WindowTitles", "");
    std::vector<LocalizableObject> labels(mlblLabel.begin(), mlblLabel.end());
    std::vector<LocalizableObject> options(std::begin(moptOrientation), std::end(moptOrientation));
    // The pointers point into the vectors passed in, which live until the end of this method and
    // do not grow after this.
    auto controls = [](std::vector<LocalizableObject>& objects) {
        std::vector<platform::ILocalizableControl*> pointers;
        for (LocalizableObject& object : objects)
            pointers.push_back(&object);
        return pointers;
    };
    SetControlArrayCaption(controls(labels), "Labels", kPrefix, true);
    SetControlArrayCaption(controls(options), "RadioButtons", kPrefix, false);
    LocalizableObject ok(mcmdOK);
    SetControlCaption(ok, 0, "Buttons", "");
    LocalizableObject cancel(mcmdCancel);
    SetControlCaption(cancel, 1, "Buttons", "");
}

std::string PrinterSetupDialog::ChosenPrinter() const {
    return FromQString(mcboPrinter->currentText());
}

PrintSettings PrinterSetupDialog::ChosenSettings() const {
    // Landscape is read from button 1 alone, since the two buttons exclude each other.
    return PrintSettings{mtxtCopies->value(), moptOrientation[1]->isChecked(),
                         mcboDuplex->currentIndex() + 1};
}

bool ShowPrinterDialog(QWidget* owner, int flags) {
    const std::vector<std::string> installed = netconfig::ProgramPrinter::Installed();
    // With no printer installed, no dialog is shown.
    if (installed.empty())
        return false;
    PrinterSetupDialog dialog(owner, flags);
    if (RunDialog(dialog) != QDialog::Accepted)
        return false;
    // Example: "laser" matches an installed "Laser", and the installed spelling is the one
    // selected.
    const std::string chosen = Upper(dialog.ChosenPrinter());
    for (const std::string& printer : installed) {
        if (Upper(printer) == chosen) {
            (void)netconfig::ProgramPrinter::Select(printer);
            // Pending events are handled after the selection and before the settings are stored.
            QApplication::processEvents();
            // Settings are stored only when a name matched. Otherwise nothing changes, yet OK
            // still returns true.
            Settings()[MachineKey()] = dialog.ChosenSettings();
            break;
        }
    }
    return true;
}

}  // namespace ui
