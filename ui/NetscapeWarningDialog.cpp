/*
 * Shows the Netscape warning form as a QDialog whose captions, tooltip and check state come from
 * the form. Toggling the box writes into the form at once. OK runs the form's handler, then
 * closes. The headless default prints the message and takes the same OK path.
 */
#include "ui/NetscapeWarningDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <iostream>

#include "ui/AnsiText.h"
#include "ui/FormSupport.h"
#include "winsys/Text.h"

namespace ui {

NetscapeWarningDialog::NetscapeWarningDialog(browsers::frmNetscape& form, QWidget* owner)
    : QDialog(owner != nullptr ? owner : QApplication::activeWindow()), mForm(form) {
    setObjectName(QStringLiteral("frmNetscape"));
    setWindowTitle(ToQString(form.Form().Caption()));

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraFrame"));
    auto* top = new QWidget(frame);
    top->setObjectName(ArrayName(QStringLiteral("picContainer"), 0));
    auto* label = NewLabel(ToQString(form.lblLabel(0).Caption()), top);
    label->setObjectName(ArrayName(QStringLiteral("lblLabel"), 0));
    label->setWordWrap(true);
    (new QVBoxLayout(top))->addWidget(label);
    (new QVBoxLayout(frame))->addWidget(top);

    auto* strip = new QWidget(this);
    strip->setObjectName(ArrayName(QStringLiteral("picContainer"), 1));
    mchkOption = new QCheckBox(ToQString(form.chkOption(0).Caption()), strip);
    mchkOption->setObjectName(ArrayName(QStringLiteral("chkOption"), 0));
    mchkOption->setToolTip(ToQString(form.chkOption(0).ToolTipText()));
    mchkOption->setChecked(form.chkOption(0).Value());
    // Each toggle writes straight into the form, so the form already holds the box's state when
    // its OK handler runs.
    connect(mchkOption, &QCheckBox::toggled, this,
            [this](bool checked) { mForm.chkOption(0).Value(checked); });
    auto* ok = new QPushButton(ToQString(form.cmdButton(0).Caption()), strip);
    ok->setObjectName(ArrayName(QStringLiteral("cmdButton"), 0));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { cmdButton_Click(); });
    auto* row = new QHBoxLayout(strip);
    row->addWidget(mchkOption, 1);
    row->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(strip);
}

// The form's handler runs before accept() closes the dialog, so its settings are stored while the
// dialog is still open.
void NetscapeWarningDialog::cmdButton_Click() {
    mForm.cmdButton_Click(0);
    accept();
}

void NetscapeWarningDialog::TakeDefaultAction() {
    // The captions are converted from ANSI to UTF-8 for the stream. The OK that follows stores the
    // box as it is.
    std::cerr << winsys::AnsiToUtf8(mForm.Form().Caption()) << ": "
              << winsys::AnsiToUtf8(mForm.lblLabel(0).Caption()) << '\n';
    cmdButton_Click();
}

void QtNetscapeWarningView::ShowModal(browsers::frmNetscape& form) {
    NetscapeWarningDialog dialog(form);
    (void)RunDialog(dialog);
}

}  // namespace ui
