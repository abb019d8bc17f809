/*
 * Builds the modal "Logon Credentials" dialog: two text fields for user name and password, and a
 * check box for asking at apply time. The caller writes and reads the fields and the box through
 * the property methods. While the box is checked, chkOption_Click greys both fields. OK clears
 * cancelled_ and accepts. Cancel, Escape or closing the window leaves it true.
 */
#include "app/frmCredentials.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/FormLocalization.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"

namespace app {

namespace {

// Every trace gets the form's prefix and goes out at debug level.
void Log(const std::string& text) {
    platform::modLogging::LogMessage("frmCredentials - " + text, platform::modLogging::LOG_DEBUG);
}

}  // namespace

frmCredentials::frmCredentials(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmCredentials"));
    setWindowTitle(QStringLiteral("Logon Credentials"));
    setModal(true);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraFrame"));
    auto* picture = new QFrame(frame);
    picture->setObjectName(QStringLiteral("picContainer"));

    const std::array<QString, 3> labels = {
        QStringLiteral("&User Name:"), QStringLiteral("&Password:"),
        QStringLiteral("Enter the User Name and Password used to join the Windows NT domain.")};
    for (int i = 0; i < 3; ++i) {
        lblLabel_[i] = ui::NewLabel(labels[i], picture);
        lblLabel_[i]->setObjectName(ui::ArrayName(QStringLiteral("lblLabel"), i));
    }
    // The explanation spans both grid columns and wraps within them.
    lblLabel_[2]->setWordWrap(true);
    for (int i = 0; i < 2; ++i) {
        txtField_[i] = new QLineEdit(picture);
        txtField_[i]->setObjectName(ui::ArrayName(QStringLiteral("txtField"), i));
        // The label's & key then moves the focus to its field.
        lblLabel_[i]->setBuddy(txtField_[i]);
        // The fields start enabled, which matches the unchecked box.
        ui::SetFieldEnabled(txtField_[i], true);
        ui::KeepAnsiText(txtField_[i]);
    }
    txtField_[1]->setEchoMode(QLineEdit::Password);
    txtField_[1]->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    chkOption_ = new QCheckBox(QStringLiteral("Prompt for &credentials when applied"), picture);
    chkOption_->setObjectName(QStringLiteral("chkOption"));
    // The handler runs on each change of the check state, whether a click or code makes it, so the
    // fields follow the box.
    connect(chkOption_, &QCheckBox::toggled, this, [this] { chkOption_Click(); });

    auto* grid = new QGridLayout(picture);
    grid->addWidget(lblLabel_[2], 0, 0, 1, 2);
    grid->addWidget(lblLabel_[0], 1, 0);
    grid->addWidget(txtField_[0], 1, 1);
    grid->addWidget(lblLabel_[1], 2, 0);
    grid->addWidget(txtField_[1], 2, 1);
    grid->addWidget(chkOption_, 3, 0, 1, 2);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(picture);

    const std::array<QString, 2> buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdButton_[i] = new QPushButton(buttons[i], this);
        cmdButton_[i]->setObjectName(ui::ArrayName(QStringLiteral("cmdButton"), i));
        // With auto-default off, only OK (made default below) answers Enter.
        cmdButton_[i]->setAutoDefault(false);
        buttonRow->addWidget(cmdButton_[i]);
        connect(cmdButton_[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    cmdButton_[0]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttonRow);

    // Form_Load; Escape and closing the window reject, which leaves Cancelled true.
    LocalizeForm();
    // This is set after localizing, so the dialog reports cancelled until OK is pressed.
    cancelled_ = true;
}

void frmCredentials::LocalizeForm() {
    Log("LocalizeForm");
    LocalizeCaption(this, 2, "WindowTitles");
    LocalizeArray(this, QStringLiteral("cmdButton"), "Buttons", "");
    LocalizeArray(this, QStringLiteral("lblLabel"), "Labels", "LogonCred");
    LocalizeCaption(findChild<QObject*>(QStringLiteral("chkOption")), 0, "Checkboxes", "LogonCred");
}

std::string frmCredentials::UserName() const {
    return ui::FromQString(txtField_[0]->text());
}

void frmCredentials::UserName(const std::string& value) {
    ui::SetText(txtField_[0], ui::ToQString(value));
}

std::string frmCredentials::Password() const {
    return ui::FromQString(txtField_[1]->text());
}

void frmCredentials::Password(const std::string& value) {
    ui::SetText(txtField_[1], ui::ToQString(value));
}

bool frmCredentials::PromptForCredentials() const {
    return chkOption_->isChecked();
}

void frmCredentials::PromptForCredentials(bool value) {
    ui::SetChecked(chkOption_, value);
}

void frmCredentials::ShowPrompt(bool value) {
    // Only the box's enabled state changes; its check state and the fields keep theirs.
    chkOption_->setEnabled(value);
}

void frmCredentials::cmdButton_Click(int index) {
    Log("cmdButton_Click[" + std::to_string(index) + "]");
    // Every index but 0 counts as a cancel.
    cancelled_ = index != 0;
    if (index == 0) {
        accept();
    } else {
        reject();
    }
}

void frmCredentials::chkOption_Click() {
    Log("chkOption_Click");
    // Checked means the account is asked for at apply time, so the stored fields are greyed;
    // unchecking enables both again.
    const bool enabled = !chkOption_->isChecked();
    for (QLineEdit* field : txtField_)
        ui::SetFieldEnabled(field, enabled);
}

}  // namespace app
