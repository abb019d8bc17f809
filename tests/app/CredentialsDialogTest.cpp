// The domain account dialog and the two uses of it: editing the stored account and asking
// for it at apply time, with the marker "{Prompt}".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "app/DomainAccount.h"
#include "app/frmCredentials.h"
#include "netconfig/clsNetConfig2K.h"
#include "netconfig/clsNetConfig9x.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"

namespace {

using gui_testing::Click;
using gui_testing::Find;
using gui_testing::Type;

// Finds a text box by its array-style name, "txtField" with an index. The tests type the user name
// into index 0 and the password into index 1.
QLineEdit* Field(QDialog& dialog, int index) {
    return Find<QLineEdit>(&dialog, ui::ArrayName("txtField", index));
}

// machine_ is declared before config_, so the "xp" test machine exists when config_ is built and
// when SetUp loads it. runner_ answers each dialog that a test queued with Expect, in turn.
class CredentialsDialogTest : public ::testing::Test {
protected:
    void SetUp() override { config_.LoadConfiguration(); }

    testing_support::TestMachine machine_{"xp"};
    netconfig::clsNetConfig2K config_;
    gui_testing::ScriptedDialogRunner runner_;
};

// The marker spelled in capitals still counts. The box opens ticked and usable, both fields are
// empty and greyed, and OK stores the marker back in the spelling "{Prompt}" while the old
// password "old" becomes empty.
TEST_F(CredentialsDialogTest, MarkerInAnyCaseOpensEmptyAndGreyedAndOkKeepsTheMarker) {
    config_.NTDomainUserName("{PROMPT}");
    config_.NTDomainPassword("old");
    runner_.Expect([&](QDialog& dialog) {
        EXPECT_TRUE(Find<QCheckBox>(&dialog, "chkOption")->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(&dialog, "chkOption")->isEnabled());
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Field(dialog, i)->text(), "");
            EXPECT_FALSE(Field(dialog, i)->isEnabled());
        }
        Click(&dialog, "cmdButton(0)");
    });
    app::EditDomainAccount(config_, nullptr);
    EXPECT_EQ(config_.NTDomainUserName(), "{Prompt}");
    EXPECT_EQ(config_.NTDomainPassword(), "");
}

// Unticking enables both fields. The typed values, backslash and the blanks around " secret "
// included, replace the marker untrimmed.
TEST_F(CredentialsDialogTest, UncheckingThePromptStoresWhatWasTypedExactly) {
    config_.NTDomainUserName("{prompt}");
    runner_.Expect([&](QDialog& dialog) {
        Click(&dialog, "chkOption");
        EXPECT_TRUE(Field(dialog, 0)->isEnabled());
        EXPECT_TRUE(Field(dialog, 1)->isEnabled());
        Type(&dialog, "txtField(0)", "CORP\\joiner");
        Type(&dialog, "txtField(1)", " secret ");
        Click(&dialog, "cmdButton(0)");
    });
    app::EditDomainAccount(config_, nullptr);
    EXPECT_EQ(config_.NTDomainUserName(), "CORP\\joiner");
    EXPECT_EQ(config_.NTDomainPassword(), " secret ");
}

// The two characters of "pw" show as two asterisks. Ticking greys the user name without clearing
// it, yet OK stores only the marker and an empty password, so the greyed text is not kept.
TEST_F(CredentialsDialogTest, StoredAccountIsShownAndTickingThePromptKeepsTheTextGreyed) {
    config_.NTDomainUserName("admin");
    config_.NTDomainPassword("pw");
    runner_.Expect([&](QDialog& dialog) {
        EXPECT_EQ(Field(dialog, 0)->text(), "admin");
        EXPECT_EQ(Field(dialog, 1)->text(), "pw");
        EXPECT_EQ(Field(dialog, 1)->echoMode(), QLineEdit::Password);
        EXPECT_EQ(Field(dialog, 1)->displayText(), "**");
        Click(&dialog, "chkOption");
        EXPECT_FALSE(Field(dialog, 0)->isEnabled());
        EXPECT_EQ(Field(dialog, 0)->text(), "admin");
        Click(&dialog, "cmdButton(0)");
    });
    app::EditDomainAccount(config_, nullptr);
    EXPECT_EQ(config_.NTDomainUserName(), "{Prompt}");
    EXPECT_EQ(config_.NTDomainPassword(), "");
}

// Enter in a text box is OK, the dialog's default button.
TEST_F(CredentialsDialogTest, EnterTakesTheAccount) {
    runner_.Expect([&](QDialog& dialog) {
        Type(&dialog, "txtField(0)", "joiner");
        QTest::keyClick(Field(dialog, 0), Qt::Key_Return);
    });
    const auto account = app::AskDomainAccount(nullptr);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->userName, "joiner");
}

// Each way of leaving is tried with both entry points. The stored account is reset at the top of
// every pass, so each way is checked from the same starting values.
TEST_F(CredentialsDialogTest, CancelEscapeAndClosingChangeNothing) {
    const std::vector<std::function<void(QDialog&)>> ways = {
        [](QDialog& dialog) { Click(&dialog, "cmdButton(1)"); },
        [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
        [](QDialog& dialog) { dialog.close(); },
    };
    for (const auto& leave : ways) {
        config_.NTDomainUserName("admin");
        config_.NTDomainPassword("pw");
        runner_.Expect([&](QDialog& dialog) {
            Type(&dialog, "txtField(0)", "other");
            leave(dialog);
        });
        app::EditDomainAccount(config_, nullptr);
        EXPECT_EQ(config_.NTDomainUserName(), "admin");
        EXPECT_EQ(config_.NTDomainPassword(), "pw");

        runner_.Expect([&](QDialog& dialog) {
            Type(&dialog, "txtField(0)", "other");
            leave(dialog);
        });
        EXPECT_FALSE(app::AskDomainAccount(nullptr).has_value());
    }
}

// Here OK with nothing typed still returns an account, holding two empty strings; only leaving
// without OK returns no value.
TEST_F(CredentialsDialogTest, AskingAtApplyTimeOffersNoPromptBoxAndAcceptsEmptyFields) {
    runner_.Expect([&](QDialog& dialog) {
        auto* box = Find<QCheckBox>(&dialog, "chkOption");
        EXPECT_FALSE(box->isEnabled());
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(Field(dialog, 0)->text(), "");
        Click(&dialog, "cmdButton(0)");
    });
    const auto account = app::AskDomainAccount(nullptr);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->userName, "");
    EXPECT_EQ(account->password, "");
}

// The mended rule: a typed account serves one apply; the part holds the marker again
// afterwards, so a save keeps "{Prompt}" and no password.
TEST_F(CredentialsDialogTest, PromptedAccountIsLentForOneApplyOnly) {
    // While the lent object lives, the part holds the typed account. When its scope ends the
    // marker is back and the password is empty.
    config_.NTDomainUserName("{Prompt}");
    {
        app::PromptedAccount lent(config_, {"CORP\\joiner", "secret"});
        EXPECT_EQ(config_.NTDomainUserName(), "CORP\\joiner");
        EXPECT_EQ(config_.NTDomainPassword(), "secret");
    }
    EXPECT_EQ(config_.NTDomainUserName(), "{Prompt}");
    EXPECT_EQ(config_.NTDomainPassword(), "");
}

// On the "98" machine the 9x part is used. The typed name is accepted by OK, yet the stored user
// name stays empty.
TEST(CredentialsDialogFamilyTest, On95TheDialogOpensEmptyAndKeepsNothing) {
    testing_support::TestMachine machine("98");
    netconfig::clsNetConfig9x config;
    config.LoadConfiguration();
    gui_testing::ScriptedDialogRunner runner;
    runner.Expect([&](QDialog& dialog) {
        EXPECT_EQ(Field(dialog, 0)->text(), "");
        Type(&dialog, "txtField(0)", "someone");
        Click(&dialog, "cmdButton(0)");
    });
    app::EditDomainAccount(config, nullptr);
    EXPECT_EQ(config.NTDomainUserName(), "");
}

// Case is ignored, but a leading blank or missing braces make it no marker.
TEST(CredentialsDialogMarkerTest, MarkerIsRecognisedInAnyCaseOnly) {
    EXPECT_TRUE(app::IsPromptMarker("{Prompt}"));
    EXPECT_TRUE(app::IsPromptMarker("{PROMPT}"));
    EXPECT_FALSE(app::IsPromptMarker(" {Prompt}"));
    EXPECT_FALSE(app::IsPromptMarker("Prompt"));
}

}  // namespace
