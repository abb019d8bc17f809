/*
 * Builds the modal Netscape e-mail dialog and moves the mail settings between its fields and a
 * borrowed NavigatorLib part. BuildForm creates nine label and field rows, the leave-mail check
 * box and the two buttons. It connects every editable control to OnEdited, which marks the dialog
 * changed. Configuration fills the fields and then clears the change flag, so that the filling
 * itself never counts as an edit. OK writes the fields back and accepts; reject clears both
 * outcome flags. The local LocalizeArray wraps plain widgets in LocalizableObject adapters for the
 * localization module.
 */
#include "app/frmNNMail.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "browsers/NavigatorLib.h"
#include "platform/modLocalization.h"
#include "ui/AnsiText.h"
#include "ui/ControlValue.h"
#include "ui/FormSupport.h"

namespace {

using ui::ArrayName;
using ui::FromQString;
using ui::ToQString;

// Sets the captions of a control array from one section of the language file.
template <typename Widget, std::size_t N>
void LocalizeArray(const std::array<Widget*, N>& controls, const std::string& section,
                   const std::string& prefix, bool appendColon) {
    // The owners vector keeps the adapters alive until SetControlArrayCaption returns. The members
    // vector holds non-owning interface pointers in the same order as the controls, so caption i
    // reaches control i. Both vectors are freed when the function returns.
    std::vector<std::unique_ptr<ui::LocalizableObject>> owners;
    std::vector<platform::ILocalizableControl*> members;
    for (Widget* control : controls) {
        owners.push_back(std::make_unique<ui::LocalizableObject>(control));
        members.push_back(owners.back().get());
    }
    platform::modLocalization::SetControlArrayCaption(members, section, prefix, appendColon);
}

}  // namespace

namespace app {

frmNNMail::frmNNMail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNNMail"));
    BuildForm();
    LocalizeForm();
    // Reset after building and localizing, so a fresh dialog reports Cancelled true and Changed
    // false whatever construction did.
    mblnCancelled = true;
    mblnChanged = false;
}

void frmNNMail::BuildForm() {
    setWindowTitle(QStringLiteral("Netscape E-Mail Settings"));
    setModal(true);

    // kLabels, kTopics, fields and kFieldNames are parallel arrays, and entry i of each belongs to
    // row i. Adding a row means extending all four, raising the loop bound of 9, and growing
    // lblLabel, which also has 9 slots.
    static const char* const kLabels[] = {
        "&Profile:",          "&Full Name:",       "&E-Mail Address:",
        "&Reply-to Address:", "POP&3 Server:",     "POP3 &Login Name:",
        "&SMTP Server:",      "SMTP Login &Name:", "&Organization:"};
    static const int kTopics[] = {10430, 10750, 10760, 10770, 10780, 10790, 10800, 10810, 10820};
    QLineEdit** fields[] = {&txtUserProfile, &txtFullName,   &txtEMailAddr,
                            &txtReplyToAddr, &txtPOP3Server, &txtPOP3Login,
                            &txtSMTPServer,  &txtSMTPLogin,  &txtOrg};
    static const char* const kFieldNames[] = {"txtUserProfile", "txtFullName",   "txtEMailAddr",
                                              "txtReplyToAddr", "txtPOP3Server", "txtPOP3Login",
                                              "txtSMTPServer",  "txtSMTPLogin",  "txtOrg"};

    auto* outer = new QVBoxLayout(this);
    auto* profileRow = new QFormLayout;
    outer->addLayout(profileRow);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(ArrayName(QStringLiteral("fraFrame"), 0));
    auto* fieldRows = new QFormLayout(frame);
    outer->addWidget(frame);

    for (int i = 0; i < 9; ++i) {
        lblLabel[i] = ui::NewLabel(QString::fromLatin1(kLabels[i]), this);
        lblLabel[i]->setObjectName(ArrayName(QStringLiteral("lblLabel"), i));
        *fields[i] = new QLineEdit(this);
        QLineEdit* field = *fields[i];
        field->setObjectName(QString::fromLatin1(kFieldNames[i]));
        ui::KeepAnsiText(field);
        // The buddy makes the label's & mnemonic move focus to its field.
        lblLabel[i]->setBuddy(field);
        ui::SetHelpTopic(lblLabel[i], kTopics[i]);
        ui::SetHelpTopic(field, kTopics[i]);
        (i == 0 ? profileRow : fieldRows)->addRow(lblLabel[i], field);
        if (i > 0)
            connect(field, &QLineEdit::textChanged, this, &frmNNMail::OnEdited);
    }
    // The profile is shown for orientation only: the dialog edits its account, not which
    // profile it is.
    ui::SetFieldEnabled(txtUserProfile, false);

    chkLeaveMail = new QCheckBox(QStringLiteral("Leave &Mail on Server:"), this);
    // Named as element 0 of "chkOption" so the Checkboxes section of the language file reaches it
    // by index.
    chkLeaveMail->setObjectName(ArrayName(QStringLiteral("chkOption"), 0));
    ui::SetHelpTopic(chkLeaveMail, 10830);
    fieldRows->addRow(chkLeaveMail);
    connect(chkLeaveMail, &QCheckBox::toggled, this, &frmNNMail::OnEdited);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    static const char* const kButtons[] = {"OK", "Cancel"};
    static const int kButtonTopics[] = {10580, 10590};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(QString::fromLatin1(kButtons[i]), this);
        cmdButton[i]->setObjectName(ArrayName(QStringLiteral("cmdButton"), i));
        ui::SetHelpTopic(cmdButton[i], kButtonTopics[i]);
        buttons->addWidget(cmdButton[i]);
    }
    cmdButton[0]->setDefault(true);
    cmdButton[0]->setAutoDefault(true);
    // Cancel has auto-default off, so Enter presses OK even while Cancel has the focus.
    cmdButton[1]->setAutoDefault(false);
    outer->addLayout(buttons);
    connect(cmdButton[0], &QPushButton::clicked, this, &frmNNMail::OnOk);
    // Cancel runs through the overridden reject, the same path as Esc and the close box.
    connect(cmdButton[1], &QPushButton::clicked, this, &frmNNMail::reject);
}

void frmNNMail::LocalizeForm() {
    ui::LocalizableObject form(this);
    platform::modLocalization::SetControlCaption(form, 5, "WindowTitles", "");
    LocalizeArray(cmdButton, "Buttons", "", false);
    // Only the labels get a colon appended; the buttons and the check box take their captions as
    // they stand.
    LocalizeArray(lblLabel, "Labels", "NNMail", true);
    LocalizeArray(std::array<QCheckBox*, 1>{chkLeaveMail}, "Checkboxes", "NNMail", false);
}

void frmNNMail::Configuration(browsers::NavigatorLib* configuration) {
    mobjConfiguration = configuration;
    ReadMailSettings();
    // Needed because setText emits textChanged, and setChecked emits toggled when the state
    // changes. Each field that ReadMailSettings changed has already set mblnChanged through
    // OnEdited.
    mblnChanged = false;
}

void frmNNMail::ReadMailSettings() {
    // Without a part the fields keep what they hold, which is empty after construction.
    if (mobjConfiguration == nullptr)
        return;
    const browsers::NavigatorLib& nn = *mobjConfiguration;
    txtUserProfile->setText(ToQString(nn.CurrentProfile()));
    txtFullName->setText(ToQString(nn.EMailFullName()));
    txtEMailAddr->setText(ToQString(nn.EMailAddr()));
    txtReplyToAddr->setText(ToQString(nn.EMailReplyToAddr()));
    txtPOP3Server->setText(ToQString(nn.EMailPOP3Server()));
    txtPOP3Login->setText(ToQString(nn.EMailPOP3Login()));
    txtSMTPServer->setText(ToQString(nn.EMailSMTPServer()));
    txtSMTPLogin->setText(ToQString(nn.EMailSMTPLogin()));
    txtOrg->setText(ToQString(nn.EMailOrganization()));
    chkLeaveMail->setChecked(nn.EMailLeaveMailOnServer());
}

void frmNNMail::WriteMailSettings() {
    if (mobjConfiguration == nullptr)
        return;
    browsers::NavigatorLib& nn = *mobjConfiguration;
    // Every setting is written whether edited or not. The profile field is never written back,
    // because the dialog does not edit which profile it is.
    nn.EMailLeaveMailOnServer(chkLeaveMail->isChecked());
    nn.EMailAddr(FromQString(txtEMailAddr->text()));
    nn.EMailFullName(FromQString(txtFullName->text()));
    nn.EMailOrganization(FromQString(txtOrg->text()));
    nn.EMailPOP3Login(FromQString(txtPOP3Login->text()));
    nn.EMailPOP3Server(FromQString(txtPOP3Server->text()));
    nn.EMailReplyToAddr(FromQString(txtReplyToAddr->text()));
    nn.EMailSMTPServer(FromQString(txtSMTPServer->text()));
    nn.EMailSMTPLogin(FromQString(txtSMTPLogin->text()));
}

void frmNNMail::OnOk() {
    // mblnChanged is left as OnEdited set it. Typing a character and deleting it again still
    // reports Changed true.
    mblnCancelled = false;
    WriteMailSettings();
    accept();
}

void frmNNMail::reject() {
    mblnCancelled = true;
    // Clearing the flag here means edits abandoned with Cancel, Esc or the close box never report
    // as changes.
    mblnChanged = false;
    QDialog::reject();
}

}  // namespace app
