// Every form in German: each caption a form shows (window titles, menus and their shortcuts,
// tool tips of the toolbar, tabs, frames, labels, buttons, check boxes and option buttons)
// comes from the language file. A caption that reads the same in German as in English is
// a gap, unless it is a name that both languages share.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/frmAddIns.h"
#include "app/frmCredentials.h"
#include "app/frmNICWarning.h"
#include "app/frmNNMail.h"
#include "app/frmOptions.h"
#include "app/frmPrinter.h"
#include "app/frmRestart.h"
#include "browsers/frmNetscape.h"
#include "platform/modUtilities.h"
#include "tests/app/MainWindowTestSupport.h"
#include "ui/AnsiText.h"
#include "ui/NetscapeWarningDialog.h"
#include "ui/PrinterSetupDialog.h"
#include "ui/frmAbout.h"
#include "ui/frmLanguage.h"

namespace {

namespace fs = std::filesystem;
using app_testing::CaptionsOf;
using app_testing::MainWindowHarness;

// The bundled German file, chosen as the language dialog stores it.
void UseGerman(const testing_support::TestMachine& machine) {
    fs::copy_file(app_testing::BundledLanguageFile(), machine.ProgramDir() / "de-DE.wlf");
    platform::modUtilities::SaveRegSetting("Wendaro", "UserInfo", "Language", "de-DE");
}

// A form made on a fresh machine in English or in German, with what it needs to show its
// captions.
struct Form {
    const char* name;
    std::function<app_testing::Captions(bool german)> captions;
};

// The captions of the dialog that `make` shows on a fresh machine in the language.
app_testing::Captions OnFreshMachine(bool german,
                                     const std::function<app_testing::Captions()>& make) {
    testing_support::TestMachine machine("xp");
    if (german)
        UseGerman(machine);
    return make();
}

template <typename Dialog>
app_testing::Captions OfDialog(bool german) {
    return OnFreshMachine(german, [] {
        Dialog dialog;
        return CaptionsOf(&dialog);
    });
}

app_testing::Captions OfPrintDialog(bool german, int flags) {
    return OnFreshMachine(german, [flags] {
        ui::PrinterSetupDialog dialog(nullptr, flags);
        return CaptionsOf(&dialog);
    });
}

std::vector<Form> EveryForm() {
    return {
        {"frmMain",
         [](bool german) {
             MainWindowHarness harness("xp");
             if (german)
                 UseGerman(harness.Machine());
             EXPECT_TRUE(harness.Start());
             return CaptionsOf(&harness.Window());
         }},
        {"frmAbout", OfDialog<ui::frmAbout>},
        {"frmLanguage", OfDialog<ui::frmLanguage>},
        {"frmOptions", OfDialog<app::frmOptions>},
        {"frmRestart", OfDialog<app::frmRestart>},
        {"frmCredentials", OfDialog<app::frmCredentials>},
        {"frmNICWarning", OfDialog<app::frmNICWarning>},
        {"frmPrinter", OfDialog<app::frmPrinter>},
        {"frmNNMail", OfDialog<app::frmNNMail>},
        {"frmAddIns", OfDialog<app::frmAddIns>},
        {"frmNetscape",
         [](bool german) {
             return OnFreshMachine(german, [] {
                 browsers::frmNetscape form;
                 form.Form_Load();
                 ui::NetscapeWarningDialog dialog(form);
                 return CaptionsOf(&dialog);
             });
         }},
        {"frmPrintSetup", [](bool german) { return OfPrintDialog(german, ui::PD_PRINTSETUP); }},
        {"frmPrint", [](bool german) { return OfPrintDialog(german, 0); }},
    };
}

// Names and words that read the same in German: products, protocols, the program and its
// addresses and version, a key's name, and what is punctuation only.
bool SharedByBothLanguages(const std::string& caption) {
    QString text = QString::fromStdString(caption).remove(QLatin1Char('&')).trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QLatin1Char('.')))
        text.chop(1);
    static const std::set<QString> shared = {QString(),
                                             QStringLiteral("OK"),
                                             QStringLiteral("Internet Explorer"),
                                             QStringLiteral("Netscape"),
                                             QStringLiteral("Opera"),
                                             QStringLiteral("Wendaro"),
                                             QStringLiteral("Host"),
                                             QStringLiteral("IP"),
                                             QStringLiteral("Gateway"),
                                             QStringLiteral("HTTP"),
                                             QStringLiteral("HTTPS"),
                                             QStringLiteral("FTP"),
                                             QStringLiteral("Gopher"),
                                             QStringLiteral("SOCKS"),
                                             QStringLiteral("WAIS"),
                                             QStringLiteral("SOCKS v4"),
                                             QStringLiteral("SOCKS v5"),
                                             QStringLiteral("E-Mail"),
                                             QStringLiteral("F5"),
                                             QStringLiteral("Add-Ins"),
                                             QStringLiteral("Version"),
                                             QStringLiteral("Name")};
    return shared.count(text) > 0 || text.startsWith(QLatin1String("http://")) ||
           text.startsWith(QLatin1String("Version "));
}

TEST(LanguageWalk, EveryFormShowsNoEnglishCaptionInGerman) {
    for (const Form& form : EveryForm()) {
        SCOPED_TRACE(form.name);
        const app_testing::Captions english = form.captions(false);
        const app_testing::Captions german = form.captions(true);
        EXPECT_EQ(german.size(), english.size());
        for (const auto& [where, text] : german) {
            // The status bar's panels show the state of the profile, not captions.
            if (where.find("/sbStatus/") != std::string::npos)
                continue;
            const auto found = english.find(where);
            if (found != english.end() && found->second == text && !SharedByBothLanguages(text))
                ADD_FAILURE() << where << " reads \"" << text << "\" in both languages";
        }
    }
}

// What the walk cannot compare by place: the two-sided choices of the print dialogs, and the
// German texts of the About box that the bundled file now holds.
TEST(LanguageWalk, PrintSetupChoicesAndTheAboutBoxInGerman) {
    testing_support::TestMachine machine("xp");
    UseGerman(machine);
    ui::PrinterSetupDialog setup(nullptr, ui::PD_PRINTSETUP);
    auto* duplex = gui_testing::Find<QComboBox>(&setup, QStringLiteral("cboDuplex"));
    ASSERT_EQ(duplex->count(), 3);
    EXPECT_EQ(duplex->itemText(0), QStringLiteral("Keine"));
    EXPECT_EQ(duplex->itemText(2), QStringLiteral("Kurze Seite"));
    EXPECT_EQ(setup.windowTitle(), QStringLiteral("Druckereinrichtung"));
    EXPECT_EQ(gui_testing::Find<QLabel>(&setup, QStringLiteral("lblLabel(1)"))->text(),
              QStringLiteral("Ausrichtung:"));
    EXPECT_EQ(gui_testing::Find<QAbstractButton>(&setup, QStringLiteral("cmdCancel"))->text(),
              QStringLiteral("Abbrechen"));

    ui::frmAbout about;
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("Info über Wendaro"));
    EXPECT_EQ(about.lblLabel(1)->text(), QStringLiteral("Alle Rechte vorbehalten."));
}

}  // namespace
