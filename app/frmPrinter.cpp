/*
 * Edits the advanced printer settings of a network-configuration part. The constructor builds the
 * form with its fields disabled and resets Changed, oNetConfig then reads the part into the
 * controls, and OK writes every control back through WritePrinterSettings before accepting. The
 * enable box drives EnableControls, which turns the port, the capture device, the path and the
 * reconnect box on or off together. Cancel, Esc and the headless default all take the same
 * cmdButton_Click(1) path, so each of them leaves Changed false and writes nothing to the part.
 */
#include "app/frmPrinter.h"

#include "app/DialogSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/modLocalization.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

// Offered in the editable port list; the edit text can still hold any port the part stores.
const QStringList kPorts = {QStringLiteral("LPT1:"), QStringLiteral("LPT2:"),
                            QStringLiteral("LPT3:"), QStringLiteral("COM1:"),
                            QStringLiteral("COM2:"), QStringLiteral("COM3:"),
                            QStringLiteral("COM4:"), QStringLiteral("FILE:")};

// The no-capture entry comes first, then LPT1 to LPT9, ten items in all; Form_Load and
// ReadPrinterSettings rely on index 0 being the no-capture entry.
QStringList CaptureDevices() {
    QStringList devices{QString::fromLatin1(netconfig::kNoCapture)};
    for (int number = 1; number <= 9; ++number)
        devices << QStringLiteral("LPT%1").arg(number);
    return devices;
}

}  // namespace

frmPrinter::frmPrinter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPrinter"));
    setWindowTitle(QStringLiteral("Advanced Printer Properties"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    // Each helper appends to its vector in creation order, so lblLabel_ and chkOption_ end up
    // indexed like their object names (lblLabel0 to lblLabel2, chkOption0 and chkOption1).
    auto makeLabel = [this](int index, const char* caption, QWidget* buddy) {
        auto* label = ui::NewLabel(QString::fromLatin1(caption), this);
        label->setObjectName(ui::ArrayName(QStringLiteral("lblLabel"), index));
        label->setBuddy(buddy);
        lblLabel_.push_back(label);
        return label;
    };
    auto makeCheck = [this](int index, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(ui::ArrayName(QStringLiteral("chkOption"), index));
        connect(box, &QCheckBox::toggled, this, [this, index] { chkOption_Click(index); });
        chkOption_.push_back(box);
        return box;
    };
    for (int index = 0; index < 2; ++index) {
        // The machine may name a capture device of any length.
        QComboBox* list = index == 1 ? new ui::NameList(this) : new QComboBox(this);
        list->setObjectName(ui::ArrayName(QStringLiteral("cboField"), index));
        cboField_.push_back(list);
    }
    // lineEdit() exists only once the combo is editable, so this order must stay; otherwise the
    // ANSI restriction would be handed a null line edit.
    cboField_[0]->setEditable(true);
    ui::KeepAnsiText(cboField_[0]->lineEdit());
    txtCapturePath_ = new QLineEdit(this);
    txtCapturePath_->setObjectName(QStringLiteral("txtCapturePath"));
    ui::KeepAnsiText(txtCapturePath_);

    auto* port = AddFrame<QGridLayout>(this, layout, fraFrame_, 0, "Printer Port");
    port->addWidget(makeCheck(0, "&Enable advanced printer properties"), 0, 0, 1, 2);
    port->addWidget(makeLabel(0, "&Printer Port:", cboField_[0]), 1, 0);
    port->addWidget(cboField_[0], 1, 1);
    auto* capture = AddFrame<QGridLayout>(this, layout, fraFrame_, 1, "Capture Printer Port");
    capture->addWidget(makeLabel(1, "&Device:", cboField_[1]), 0, 0);
    capture->addWidget(cboField_[1], 0, 1);
    capture->addWidget(makeLabel(2, "Pa&th:", txtCapturePath_), 1, 0);
    capture->addWidget(txtCapturePath_, 1, 1);
    capture->addWidget(makeCheck(1, "&Reconnect at logon"), 2, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* captions[] = {"OK", "Cancel"};
    for (int index = 0; index < 2; ++index) {
        auto* button = new QPushButton(QString::fromLatin1(captions[index]), this);
        button->setObjectName(ui::ArrayName(QStringLiteral("cmdButton"), index));
        connect(button, &QPushButton::clicked, this, [this, index] { cmdButton_Click(index); });
        buttons->addWidget(button);
        cmdButton_.push_back(button);
    }
    cmdButton_[0]->setDefault(true);
    layout->addLayout(buttons);

    connect(txtCapturePath_, &QLineEdit::textChanged, this, [this] { mblnChanged = true; });

    // The design state: everything but the enable box disabled with the button face.
    ui::FillItems(cboField_[1], CaptureDevices());
    // Starts with the fields disabled; only a toggle of the enable box, through chkOption_Click,
    // turns them on.
    EnableControls(false);
    Form_Load();
}

frmPrinter::~frmPrinter() {
    mobjNetConfig = nullptr;
}

void frmPrinter::Form_Load() {
    LocalizeForm();
    // Cleared here, before oNetConfig fills the controls.
    mblnChanged = false;
    // Selects the no-capture entry until a part says otherwise.
    ui::SetIndex(cboField_[1], 0);
}

void frmPrinter::LocalizeForm() {
    LocalizeWindowTitle(this, 7);
    LocalizeArray(cmdButton_, "Buttons", "", false);
    LocalizeArray(fraFrame_, "Frames", "AdvLpt", false);
    LocalizeArray(lblLabel_, "Labels", "AdvLpt", true);
    LocalizeArray(chkOption_, "Checkboxes", "AdvLpt", false);
}

void frmPrinter::oNetConfig(netconfig::INetConfig* part) {
    mobjNetConfig = part;
    if (mobjNetConfig != nullptr)
        ReadPrinterSettings();
}

void frmPrinter::ReadPrinterSettings() {
    // The port list is refilled on each read, and the stored port then goes into the edit text, so
    // a port outside kPorts still shows as stored.
    ui::FillItems(cboField_[0], kPorts);
    cboField_[0]->setEditText(ui::ToQString(mobjNetConfig->PrinterPort()));
    ui::SetChecked(chkOption_[0], mobjNetConfig->EnableAdvPrinterSettings());
    ui::SetText(txtCapturePath_, ui::ToQString(mobjNetConfig->PrinterCapturePath()));
    ui::SetChecked(chkOption_[1], mobjNetConfig->PrinterCaptureReconnect());
    const std::string captureDevice = mobjNetConfig->PrinterCaptureDev();
    if (netconfig::IsNoCaptureDevice(captureDevice)) {
        // However a profile writes no capture, the list shows it as its first item.
        ui::SetIndex(cboField_[1], 0);
        return;
    }
    const QString device = ui::ToQString(captureDevice);
    // The search is exact and case-sensitive, so a stored "lpt2" is a different entry from the
    // list's LPT2 and gets appended.
    if (cboField_[1]->findText(device, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        // A working capture on a device the list lacks stays as it is.
        cboField_[1]->addItem(device);
    }
    // Searched again after a possible append: a stored LPT12, for example, is appended behind the
    // ten built-in items at index 10 and selected there; the fallback to 0 applies only if this
    // search still fails.
    const int index = cboField_[1]->findText(device, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui::SetIndex(cboField_[1], index >= 0 ? index : 0);
}

void frmPrinter::WritePrinterSettings() {
    mobjNetConfig->EnableAdvPrinterSettings(chkOption_[0]->isChecked());
    // The combos' texts are written as shown, so the first capture entry is written as its own
    // text and an edited port as typed.
    mobjNetConfig->PrinterPort(ui::FromQString(cboField_[0]->currentText()));
    mobjNetConfig->PrinterCaptureDev(ui::FromQString(cboField_[1]->currentText()));
    mobjNetConfig->PrinterCapturePath(ui::FromQString(txtCapturePath_->text()));
    mobjNetConfig->PrinterCaptureReconnect(chkOption_[1]->isChecked());
}

void frmPrinter::EnableControls(bool ablnEnable) {
    // The enable box itself is never disabled here, so the user can always switch the other fields
    // back on.
    for (QWidget* field : {static_cast<QWidget*>(cboField_[0]), static_cast<QWidget*>(cboField_[1]),
                           static_cast<QWidget*>(txtCapturePath_)})
        ui::SetFieldEnabled(field, ablnEnable);
    chkOption_[1]->setEnabled(ablnEnable);
}

void frmPrinter::chkOption_Click(int index) {
    if (index == 0)
        EnableControls(chkOption_[0]->isChecked());
    // Both boxes mark the form changed, the reconnect box too, although only index 0 changes what
    // is enabled.
    mblnChanged = true;
}

void frmPrinter::TakeDefaultAction() {
    // Goes through Cancel, so without a display nothing is written and Changed ends false.
    cmdButton_Click(1);
}

void frmPrinter::keyPressEvent(QKeyEvent* event) {
    // Esc is the Cancel button; closing the window otherwise keeps Changed.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Esc with a modifier, like every other key, goes to QDialog's own handling.
        cmdButton_Click(1);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPrinter::cmdButton_Click(int index) {
    if (index == 0) {
        // Without a part OK still accepts, but nothing is written anywhere.
        if (mobjNetConfig != nullptr)
            WritePrinterSettings();
        accept();
    } else {
        // Cleared so the caller sees no change after Cancel, even when boxes were toggled before.
        mblnChanged = false;
        reject();
    }
}

}  // namespace app
