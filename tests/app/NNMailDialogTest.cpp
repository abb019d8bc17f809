// The Netscape e-mail dialog, driven through its real widgets on a machine with Netscape
// Communicator 4.79 (profile "jsmith"): what it shows, what OK, Cancel and closing write
// into the Netscape part, and what an apply then leaves in the profile's prefs.js.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "app/frmNNMail.h"
#include "browsers/NavigatorLib.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/DialogRunner.h"

namespace {

using app::frmNNMail;
using gui_testing::Click;
using gui_testing::Find;
using gui_testing::Type;

// prefs.js of the jsmith profile, as a machine path; Prefs() maps it to the host to read what an
// apply wrote.
constexpr const char* kPrefs = "C:\\Program Files\\Netscape\\Users\\jsmith\\prefs.js";

class NNMailDialogTest : public ::testing::Test {
protected:
    // nn_ loads the machine's current settings before any test, so each dialog opens on the
    // profile's own values.
    NNMailDialogTest() { nn_.LoadConfiguration(); }

    QString Text(QWidget& root, const char* field) {
        return Find<QLineEdit>(&root, QString::fromLatin1(field))->text();
    }
    std::string Prefs() { return testing_support::ReadFile(m_.HostPath(kPrefs)); }

    // Declared first, so the machine exists before nn_ is built and before the constructor body
    // loads its configuration.
    testing_support::TestMachine m_{"98"};
    testing_support::ScriptedMessageBox boxes_;
    browsers::NavigatorLib nn_;
};

TEST_F(NNMailDialogTest, ShowsTheCurrentProfilesAccountAndCountsTheFillAsNoChange) {
    frmNNMail dialog;
    // Cancelled starts true and stays true after the fields are filled; only a finished OK clears
    // it in these tests.
    EXPECT_TRUE(dialog.Cancelled());
    dialog.Configuration(&nn_);
    EXPECT_FALSE(dialog.Changed());
    EXPECT_TRUE(dialog.Cancelled());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Netscape E-Mail Settings"));
    EXPECT_EQ(Text(dialog, "txtUserProfile"), QStringLiteral("jsmith"));
    // The profile box shows the profile name but cannot be edited.
    EXPECT_FALSE(Find<QLineEdit>(&dialog, QStringLiteral("txtUserProfile"))->isEnabled());
    EXPECT_EQ(Text(dialog, "txtFullName"), QStringLiteral("John Smith"));
    EXPECT_EQ(Text(dialog, "txtEMailAddr"), QStringLiteral("jsmith@example.com"));
    EXPECT_EQ(Text(dialog, "txtReplyToAddr"), QString());
    EXPECT_EQ(Text(dialog, "txtPOP3Server"), QStringLiteral("mail.example.com"));
    EXPECT_EQ(Text(dialog, "txtPOP3Login"), QStringLiteral("jsmith"));
    EXPECT_EQ(Text(dialog, "txtSMTPServer"), QStringLiteral("smtp.example.com"));
    EXPECT_EQ(Text(dialog, "txtOrg"), QStringLiteral("Example Ltd"));
    EXPECT_TRUE(Find<QCheckBox>(&dialog, QStringLiteral("chkOption(0)"))->isChecked());
    // Filling the dialog only reads nn_ and must not mark it modified.
    EXPECT_FALSE(nn_.IsModified());
}

// OK writes all nine settings, edited or not, untrimmed; the dialog reports a change only
// when the user made one.
TEST_F(NNMailDialogTest, OkWritesEverySettingAndReportsOnlyRealEdits) {
    using Getter = std::string (browsers::NavigatorLib::*)() const;
    // A row with a null field presses OK without editing anything; typed is then the value
    // expected back from property.
    struct Case {
        const char* name;
        const char* field;  // null: no edit
        const char* typed;
        Getter property;
    };
    // The reply-to row keeps its surrounding spaces, so a match shows OK writes text untrimmed.
    // The last row types an empty string into txtOrg.
    const Case cases[] = {
        {"no edit", nullptr, "John Smith", &browsers::NavigatorLib::EMailFullName},
        {"reply-to", "txtReplyToAddr", " replies@example.com ",
         &browsers::NavigatorLib::EMailReplyToAddr},
        {"smtp login", "txtSMTPLogin", "j.smith", &browsers::NavigatorLib::EMailSMTPLogin},
        {"emptied organization", "txtOrg", "", &browsers::NavigatorLib::EMailOrganization}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded each round, so IsModified starts false for every row.
        nn_.LoadConfiguration();
        ASSERT_FALSE(nn_.IsModified());
        gui_testing::ScriptedDialogRunner runner;
        runner.Expect([&](QDialog& shown) {
            if (c.field != nullptr)
                Type(&shown, QString::fromLatin1(c.field), QString::fromLatin1(c.typed));
            Click(&shown, QStringLiteral("cmdButton(0)"));
        });
        frmNNMail dialog;
        dialog.Configuration(&nn_);
        EXPECT_EQ(ui::RunDialog(dialog), QDialog::Accepted);
        EXPECT_FALSE(dialog.Cancelled());
        EXPECT_EQ(dialog.Changed(), c.field != nullptr);
        // nn_ is modified even for the no-edit row, because OK writes every setting.
        EXPECT_TRUE(nn_.IsModified());
        EXPECT_EQ((nn_.*c.property)(), c.typed);
        // An untouched setting keeps its value through OK's write.
        EXPECT_EQ(nn_.EMailPOP3Server(), "mail.example.com");
    }
}

// Cancel, Esc and the window's close box write nothing and report no change.
TEST_F(NNMailDialogTest, CancelEscapeAndClosingWriteNothing) {
    using Finish = void (*)(QDialog&);
    // Each way of closing is a plain function; the script below copies it in through an init
    // capture.
    const std::pair<const char*, Finish> ways[] = {
        {"Cancel", [](QDialog& d) { Click(&d, QStringLiteral("cmdButton(1)")); }},
        {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](QDialog& d) { d.close(); }}};
    for (const auto& [name, finish] : ways) {
        SCOPED_TRACE(name);
        gui_testing::ScriptedDialogRunner runner;
        runner.Expect([finish = finish](QDialog& shown) {
            // Both a text box and the check box are changed before closing, so a leak from either
            // one would show in nn_.
            Type(&shown, QStringLiteral("txtFullName"), QStringLiteral("Somebody Else"));
            Click(&shown, QStringLiteral("chkOption(0)"));
            finish(shown);
        });
        frmNNMail dialog;
        dialog.Configuration(&nn_);
        // Each way counts as a rejection, and neither the name nor the check box value reaches
        // nn_.
        EXPECT_EQ(ui::RunDialog(dialog), QDialog::Rejected);
        EXPECT_TRUE(dialog.Cancelled());
        EXPECT_FALSE(dialog.Changed());
        EXPECT_FALSE(nn_.IsModified());
        EXPECT_EQ(nn_.EMailFullName(), "John Smith");
        EXPECT_TRUE(nn_.EMailLeaveMailOnServer());
    }
}

// No ScriptedDialogRunner exists here, and RunDialog returns Rejected. The text set straight on
// txtOrg must not count as a change or reach nn_.
TEST_F(NNMailDialogTest, WithoutADisplayTheDialogIsCancelled) {
    frmNNMail dialog;
    dialog.Configuration(&nn_);
    Find<QLineEdit>(&dialog, QStringLiteral("txtOrg"))->setText(QStringLiteral("Other"));
    EXPECT_EQ(ui::RunDialog(dialog), QDialog::Rejected);
    EXPECT_FALSE(dialog.Changed());
    EXPECT_FALSE(nn_.IsModified());
}

// The edits reach prefs.js when the part is applied; the check box writes both states.
TEST_F(NNMailDialogTest, OkThenApplyWritesTheAccountToPrefsJs) {
    // nn_ is not reloaded between rounds, so the second round opens on the first round's written
    // values. That is why the box is clicked only when its state differs from the wanted one.
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave);
        gui_testing::ScriptedDialogRunner runner;
        runner.Expect([&](QDialog& shown) {
            Type(&shown, QStringLiteral("txtFullName"), QStringLiteral("Jo Smith"));
            Type(&shown, QStringLiteral("txtSMTPServer"), QStringLiteral("relay.example.net"));
            auto* box = Find<QCheckBox>(&shown, QStringLiteral("chkOption(0)"));
            if (box->isChecked() != leave)
                Click(&shown, QStringLiteral("chkOption(0)"));
            Click(&shown, QStringLiteral("cmdButton(0)"));
        });
        frmNNMail dialog;
        dialog.Configuration(&nn_);
        ASSERT_EQ(ui::RunDialog(dialog), QDialog::Accepted);
        EXPECT_EQ(nn_.EMailLeaveMailOnServer(), leave);
        // ApplyConfiguration writes nn_ into prefs.js. Each line is matched whole, with its CR LF
        // ending, and the boolean appears as a bare true or false.
        ASSERT_TRUE(nn_.ApplyConfiguration().Succeeded());
        const std::string prefs = Prefs();
        EXPECT_NE(prefs.find("user_pref(\"mail.identity.username\", \"Jo Smith\");\r\n"),
                  std::string::npos)
            << prefs;
        EXPECT_NE(
            prefs.find("user_pref(\"network.hosts.smtp_server\", \"relay.example.net\");\r\n"),
            std::string::npos)
            << prefs;
        EXPECT_NE(prefs.find(std::string("user_pref(\"mail.leave_on_server\", ") +
                             (leave ? "true" : "false") + ");\r\n"),
                  std::string::npos)
            << prefs;
    }
}

TEST_F(NNMailDialogTest, CaptionsComeFromTheLanguageFile) {
    // Captions the language file supplies replace the built-in ones, and those it lacks keep
    // theirs (OK, the e-mail label). A label's caption gains a colon, so "Antwort an" shows as
    // "Antwort an:"; the check box caption does not.
    testing_support::WriteFile(m_.ProgramDir() / "en-US.wlf",
                               "[WindowTitles]\r\n5=Mail\r\n[Buttons]\r\n1=Abbrechen\r\n"
                               "[Labels]\r\nNNMail:3=Antwort an\r\n"
                               "[Checkboxes]\r\nNNMail:0=Mail behalten\r\n");
    frmNNMail dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mail"));
    EXPECT_EQ(Find<QAbstractButton>(&dialog, QStringLiteral("cmdButton(0)"))->text(),
              QStringLiteral("OK"));
    EXPECT_EQ(Find<QAbstractButton>(&dialog, QStringLiteral("cmdButton(1)"))->text(),
              QStringLiteral("Abbrechen"));
    EXPECT_EQ(Find<QLabel>(&dialog, QStringLiteral("lblLabel(3)"))->text(),
              QStringLiteral("Antwort an:"));
    EXPECT_EQ(Find<QLabel>(&dialog, QStringLiteral("lblLabel(2)"))->text(),
              QStringLiteral("&E-Mail Address:"));
    EXPECT_EQ(Find<QAbstractButton>(&dialog, QStringLiteral("chkOption(0)"))->text(),
              QStringLiteral("Mail behalten"));
}

}  // namespace
