#pragma once
// The Netscape e-mail dialog: edits the mail account of the current Netscape user profile
// directly on the Netscape part of the profile document.
//
// Calling order: make the dialog, hand it the part with Configuration (which fills the
// fields and counts as no change), show it through ui::RunDialog, read Changed, let it go.
// OK writes all nine settings back through the part's setters, edited or not, so the part
// is marked modified; Cancel, Esc and closing the window write nothing and leave Changed
// False. The part is not owned and must outlive the dialog's use of it.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

namespace browsers {
class NavigatorLib;
}

namespace app {

class frmNNMail : public QDialog {
    Q_OBJECT

public:
    explicit frmNNMail(QWidget* parent = nullptr);

    // True unless the dialog was closed with OK.
    bool Cancelled() const { return mblnCancelled; }
    // True when the user edited something and closed with OK.
    bool Changed() const { return mblnChanged; }
    // Takes the part and fills the fields from it.
    void Configuration(browsers::NavigatorLib* configuration);

    // Cancel, Esc and the window's close box all end here.
    void reject() override;

private:
    void BuildForm();
    void LocalizeForm();
    void ReadMailSettings();
    void WriteMailSettings();
    void OnOk();
    void OnEdited() { mblnChanged = true; }

    browsers::NavigatorLib* mobjConfiguration = nullptr;
    bool mblnCancelled = true;
    bool mblnChanged = false;

    std::array<QLabel*, 9> lblLabel{};
    QLineEdit* txtUserProfile = nullptr;
    QLineEdit* txtFullName = nullptr;
    QLineEdit* txtEMailAddr = nullptr;
    QLineEdit* txtReplyToAddr = nullptr;
    QLineEdit* txtPOP3Server = nullptr;
    QLineEdit* txtPOP3Login = nullptr;
    QLineEdit* txtSMTPServer = nullptr;
    QLineEdit* txtSMTPLogin = nullptr;
    QLineEdit* txtOrg = nullptr;
    QCheckBox* chkLeaveMail = nullptr;
    std::array<QPushButton*, 2> cmdButton{};
};

}  // namespace app
