#pragma once
// The domain account dialog ("Logon Credentials"): the user name and password used to join
// a Windows NT domain, and the choice to be asked for them at apply time instead of storing
// them ("{Prompt}"). A new instance serves one question; the caller sets the properties,
// shows it through the dialog runner and reads them back. `Cancelled` is true unless the
// dialog was closed with OK.

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <string>

namespace app {

class frmCredentials : public QDialog {
    Q_OBJECT
public:
    explicit frmCredentials(QWidget* owner = nullptr);

    bool Cancelled() const { return cancelled_; }
    std::string UserName() const;
    void UserName(const std::string& value);
    std::string Password() const;
    void Password(const std::string& value);
    // The check box "Prompt for credentials when applied"; setting it runs its click
    // handling (the text boxes are greyed while it is checked).
    bool PromptForCredentials() const;
    void PromptForCredentials(bool value);
    // Enables or disables the check box.
    void ShowPrompt(bool value);

private:
    void LocalizeForm();
    void cmdButton_Click(int index);
    void chkOption_Click();

    bool cancelled_ = true;
    std::array<QLabel*, 3> lblLabel_{};
    std::array<QLineEdit*, 2> txtField_{};
    QCheckBox* chkOption_;
    std::array<QPushButton*, 2> cmdButton_{};
};

}  // namespace app
