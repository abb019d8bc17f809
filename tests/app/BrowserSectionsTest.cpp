// Which browser parts an opened profile leaves to apply, and the browser tabs on a machine
// without any of the three browsers.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <filesystem>

#include "app/clsWdoConfig.h"
#include "app/frmNNMail.h"
#include "browsers/InternetExplorerLib.h"
#include "browsers/NavigatorLib.h"
#include "browsers/OperaLib.h"
#include "platform/modLocalization.h"
#include "tests/app/BrowserTabTestSupport.h"
#include "ui/AnsiText.h"

namespace {

using app_testing::MainWindowHarness;
using namespace browser_tabs;

// Each browser section the profile enables is left to apply, even where every value equals
// the running browser's; a disabled section and a file that is no profile leave nothing.
TEST(BrowserSections, AnOpenedProfileMarksTheSectionsItLoaded) {
    struct Case {
        const char* name;
        const char* disabled;  // section switched off in [Enabled Sections], or null
        bool invalid;
        bool ie, nn, opera;
    };
    const Case cases[] = {{"all enabled", nullptr, false, true, true, true},
                          {"Opera switched off", "Opera", false, true, true, false},
                          {"Netscape switched off", "Netscape Navigator", false, true, false, true},
                          {"not a profile", nullptr, true, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowHarness harness("xp");
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        std::string path = SaveProfile(harness, "same.wdo");
        if (c.disabled != nullptr)
            SetProfileValue(path, "Enabled Sections", c.disabled, "0");
        if (c.invalid) {
            path = harness.HostFile("binary.wdo");
            testing_support::WriteFile(path, std::string("[Opera]\0\x01", 9));
            EXPECT_EQ(window.mobjConfig->LoadConfigurationFile(path, window.mcolAddIns),
                      app::clsWdoConfig::kLoadInvalid);
        } else {
            EXPECT_EQ(window.mobjConfig->LoadConfigurationFile(path, window.mcolAddIns),
                      app::clsWdoConfig::kLoadComplete);
        }
        EXPECT_EQ(window.mobjIE->IsModified(), c.ie);
        EXPECT_EQ(window.mobjNN->IsModified(), c.nn);
        EXPECT_EQ(window.mobjOpera->IsModified(), c.opera);
    }
}

// Windows 95 brings none of the three browsers: their tabs stay disabled and their fills
// do nothing, also when a profile with browser sections is opened.
TEST(BrowserSections, AMachineWithoutBrowsers) {
    MainWindowHarness other("xp");
    ASSERT_TRUE(other.Start());
    const std::string profile = SaveProfile(other, "xp.wdo");
    other.Destroy();

    MainWindowHarness harness("95");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    EXPECT_EQ(window.mobjIE, nullptr);
    EXPECT_EQ(window.mobjNN, nullptr);
    EXPECT_EQ(window.mobjOpera, nullptr);
    OpenProfile(window, profile);
    window.InitializeIEControls();
    window.InitializeNetscapeControls();
    window.LoadNNProfiles();
    window.InitializeOperaControls();
    for (int tab = 1; tab <= 3; ++tab)
        EXPECT_FALSE(window.SSTab()->isTabEnabled(tab)) << tab;
    EXPECT_EQ(List(window, 4)->count(), 0);
    EXPECT_EQ(List(window, 5)->count(), 0);
    EXPECT_EQ(Field(window, 26)->text(), QString());
    EXPECT_FALSE(window.HasUnsavedChanges());
    Apply(window);
}

}  // namespace

namespace {

// The bundled German file carries the browser tabs, the e-mail dialog and the question
// before another Netscape profile replaces unapplied changes.
TEST(BrowserSections, TheBundledGermanFileCoversTheBrowserTabs) {
    MainWindowHarness harness("98");
    std::filesystem::copy_file(app_testing::BundledLanguageFile(),
                               harness.Machine().ProgramDir() / "de-DE.wlf");
    harness.SaveSetting("UserInfo", "Language", "de-DE");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    EXPECT_EQ(Option(window, 0)->text(),
              QString::fromUtf8("Verbindung über ein &Modem herstellen"));
    EXPECT_EQ(Check(window, 19)->text(), QStringLiteral("Pro&xyserver aktivieren"));
    EXPECT_EQ(gui_testing::Find<QLabel>(&window, QStringLiteral("lblLabel(35)"))->text(),
              QStringLiteral("&Browserkennung:"));

    app::frmNNMail dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Netscape-E-Mail-Einstellungen"));
    EXPECT_EQ(gui_testing::Find<QLabel>(&dialog, QStringLiteral("lblLabel(1)"))->text(),
              QString::fromUtf8("&Vollständiger Name:"));
    EXPECT_EQ(gui_testing::Find<QAbstractButton>(&dialog, QStringLiteral("cmdButton(1)"))->text(),
              QStringLiteral("Abbrechen"));
    EXPECT_EQ(platform::modLocalization::GetMessageText(80, "a", "b"),
              ui::FromQString(QString::fromUtf8(
                  "Die Netscape-Einstellungen des Profils 'a' enthalten Änderungen, die nicht "
                  "angewendet wurden.  Verwerfen und Profil 'b' anzeigen?")));
}

}  // namespace
