// The dialogs take their captions from the language file and keep their design texts for
// keys the file leaves out.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include "app/frmCredentials.h"
#include "app/frmNICWarning.h"
#include "app/frmRestart.h"
#include "tests/app/DialogTestSupport.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"

namespace {

using gui_testing::Find;

TEST(DialogLocalizationTest, CaptionsComeFromTheLanguageFile) {
    testing_support::TestMachine machine("xp");
    // Keys are looked up per section, some by a plain index and some by the dialog's prefix and
    // index, such as "Restart:0". The [Buttons] keys are shared, so "0=Gut" names OK in both the
    // restart and the warning dialog.
    app_testing::UseLanguageFile(machine,
                                 "[WindowTitles]\n2=Anmeldung\n4=Warnung\n9=Neustart\n"
                                 "[Buttons]\n0=Gut\n1=Abbrechen\n2=Hilfe\n"
                                 "[Frames]\nRestart:0=Optionen\n"
                                 "[RadioButtons]\nRestart:1=Neu starten\n"
                                 "[Checkboxes]\nRestart:0=Merken\nNICWarn:0=Nicht mehr\n"
                                 "LogonCred:0=Fragen\n"
                                 "[Labels]\nLogonCred:0=Benutzer:\nNICWarn:1=- IP-Adresse\n");
    app::frmRestart restart;
    EXPECT_EQ(restart.windowTitle(), "Neustart");
    EXPECT_EQ(Find<QGroupBox>(&restart, "fraFrame(0)")->title(), "Optionen");
    EXPECT_EQ(Find<QAbstractButton>(&restart, "optOption(1)")->text(), "Neu starten");
    // [RadioButtons] holds no "Restart:0", so this option keeps its design text.
    EXPECT_EQ(Find<QAbstractButton>(&restart, "optOption(0)")->text(),
              "&Manual - restart your system at a later time.");
    EXPECT_EQ(Find<QAbstractButton>(&restart, "chkOption(0)")->text(), "Merken");
    EXPECT_EQ(Find<QAbstractButton>(&restart, "cmdButton(0)")->text(), "Gut");
    // The second button of the restart dialog reads key 2, "Hilfe", while the second button of the
    // credentials dialog reads key 1, "Abbrechen". A button's key is therefore not its position in
    // the dialog.
    EXPECT_EQ(Find<QAbstractButton>(&restart, "cmdButton(1)")->text(), "Hilfe");

    app::frmCredentials credentials;
    EXPECT_EQ(credentials.windowTitle(), "Anmeldung");
    EXPECT_EQ(Find<QLabel>(&credentials, "lblLabel(0)")->text(), "Benutzer:");
    // [Labels] holds no "LogonCred:1", so the password label keeps its design text with its access
    // key.
    EXPECT_EQ(Find<QLabel>(&credentials, "lblLabel(1)")->text(), "&Password:");
    EXPECT_EQ(Find<QAbstractButton>(&credentials, "cmdButton(1)")->text(), "Abbrechen");
    EXPECT_EQ(Find<QAbstractButton>(&credentials, "chkOption")->text(), "Fragen");

    app::frmNICWarning warning;
    EXPECT_EQ(warning.windowTitle(), "Warnung");
    EXPECT_EQ(Find<QLabel>(&warning, "lblLabel(1)")->text(), "- IP-Adresse");
    // Only "NICWarn:1" is given, so the next label keeps its English text.
    EXPECT_EQ(Find<QLabel>(&warning, "lblLabel(2)")->text(), "- IP Mask");
    EXPECT_EQ(Find<QAbstractButton>(&warning, "chkOption(0)")->text(), "Nicht mehr");
    EXPECT_EQ(Find<QAbstractButton>(&warning, "cmdButton(0)")->text(), "Gut");
}

}  // namespace
