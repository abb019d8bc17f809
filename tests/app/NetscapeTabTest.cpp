// The Netscape tab on the machines whose templates bring Netscape Communicator 4.79 or
// Netscape 7.1: fill, connection modes by version, edits reaching prefs.js, the e-mail
// button, and the profile list with its question before unapplied changes are replaced.

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <filesystem>

#include "app/clsWdoConfig.h"
#include "browsers/NavigatorLib.h"
#include "platform/Collection.h"
#include "platform/MessageBox.h"
#include "tests/app/BrowserTabTestSupport.h"
#include "tests/gui_common/GuiTestSupport.h"

namespace {

using app_testing::MainWindowHarness;
using browsers::NavigatorLib;
using namespace browser_tabs;

// Paths are in the test machine's own drive notation; each test turns them into host files with
// HostPath before reading or writing them.
constexpr const char* kPrefs4x = "C:\\Program Files\\Netscape\\Users\\jsmith\\prefs.js";
// This is the second 4.x profile's preferences file, which the NetscapeProfiles fixture creates
// before the window starts.
constexpr const char* kGuestPrefs = "C:\\Program Files\\Netscape\\Users\\guest\\prefs.js";
// These are the later version's preferences on the "xp" template, which the edit and case tests
// read back after an apply.
constexpr const char* kPrefsMozilla =
    "C:\\Documents and Settings\\jsmith\\Application "
    "Data\\Mozilla\\Profiles\\default\\k2m4x1yz.slt\\prefs.js";

// Each entry pairs a text-box index with the getter whose value that box must show.
// EveryTextBoxStoresIntoItsProperty walks the entries in this order: 27 and 28 come first, so the
// mode switches made there leave every later box editable.
const std::pair<int, std::string (NavigatorLib::*)() const> kTextBoxes[] = {
    {27, &NavigatorLib::AutoConfigURL},   {28, &NavigatorLib::HTTPAddress},
    {29, &NavigatorLib::HTTPPort},        {30, &NavigatorLib::SecureAddress},
    {31, &NavigatorLib::SecurePort},      {32, &NavigatorLib::FTPAddress},
    {33, &NavigatorLib::FTPPort},         {34, &NavigatorLib::GopherAddress},
    {35, &NavigatorLib::GopherPort},      {36, &NavigatorLib::SocksAddress},
    {37, &NavigatorLib::SocksPort},       {38, &NavigatorLib::WAISAddress},
    {39, &NavigatorLib::WAISPort},        {40, &NavigatorLib::ProxyExceptions},
    {41, &NavigatorLib::DefaultHomePage},
};

// The template name picks the machine, and the flag picks the expectations that differ between the
// two browser versions.
struct VersionCase {
    const char* templateName;
    bool mozilla;  // 7.1 rather than 4.79
};

class NetscapeFill : public ::testing::TestWithParam<VersionCase> {};

// After a start, every box and the profile list mirror the part, and neither the part nor the
// window counts anything as changed.
TEST_P(NetscapeFill, ShowsThePartAndLeavesNothingToApply) {
    MainWindowHarness harness(GetParam().templateName);
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    // Asserting stops the test here instead of dereferencing a null part on the next line.
    ASSERT_NE(window.mobjNN, nullptr);
    const NavigatorLib& nn = *window.mobjNN;
    EXPECT_FALSE(nn.IsModified());
    EXPECT_FALSE(window.HasUnsavedChanges());

    // The index is streamed into each failure message, so a mismatch names the box that failed.
    for (const auto& [index, get] : kTextBoxes)
        EXPECT_EQ(Field(window, index)->text().toStdString(), (nn.*get)()) << index;
    QStringList profiles;
    // The profile collection is walked from 1 to Count inclusive, so its items are one-based.
    for (long i = 1; i <= nn.ProfileList()->Count(); ++i)
        profiles << QString::fromStdString(nn.ProfileList()->Item(i));
    // The list must hold the part's profiles in the part's own order, and its selection must be
    // the part's current profile.
    EXPECT_EQ(Entries(List(window, 4)), profiles);
    EXPECT_EQ(List(window, 4)->currentText().toStdString(), nn.CurrentProfile());

    // The templates' profiles use manual proxies; 7.1 reads SOCKS v5, 4.79 no version.
    ASSERT_TRUE(nn.ProxyEnabled());
    // Option 3, the manual-proxy mode, must be checked because the assertion above found the proxy
    // enabled.
    EXPECT_TRUE(Option(window, 3)->isChecked());
    EXPECT_EQ(Option(window, 6)->isChecked(), GetParam().mozilla);
    EXPECT_EQ(Option(window, 5)->isChecked(), !GetParam().mozilla);  // as designed

    // The editability checks below are made with the tab shown.
    ShowTab(window, 2);
    // The proxy address and port boxes 28 to 37 stay editable for both versions. The WAIS boxes 38
    // and 39 are editable only for 4.x, and the SOCKS version options only for the later version.
    for (int index = 28; index <= 37; ++index)
        EXPECT_TRUE(LooksEditable(Field(window, index))) << index;
    EXPECT_TRUE(LooksEditable(Field(window, 40)));
    EXPECT_EQ(LooksEditable(Field(window, 38)), !GetParam().mozilla);
    EXPECT_EQ(LooksEditable(Field(window, 39)), !GetParam().mozilla);
    EXPECT_EQ(Option(window, 5)->isEnabled(), GetParam().mozilla);
    EXPECT_EQ(Option(window, 6)->isEnabled(), GetParam().mozilla);
    // In manual mode the location box 27 is read-only, while the home page box 41 is always
    // editable.
    EXPECT_FALSE(LooksEditable(Field(window, 27)));
    EXPECT_TRUE(LooksEditable(Field(window, 41)));
}

// Three templates bring 4.79 and two bring 7.1. Each test is named after its template through the
// generator lambda.
INSTANTIATE_TEST_SUITE_P(Templates, NetscapeFill,
                         ::testing::Values(VersionCase{"98", false}, VersionCase{"nt4", false},
                                           VersionCase{"2003", false}, VersionCase{"2000", true},
                                           VersionCase{"xp", true}),
                         [](const auto& info) { return std::string(info.param.templateName); });

class NetscapeModes : public ::testing::TestWithParam<VersionCase> {};

// Each connection mode sets the part's two flags and switches the boxes; WAIS only below
// 6.0, the SOCKS version only from 6.0 on.
TEST_P(NetscapeModes, EachModeSwitchesItsBoxes) {
    MainWindowHarness harness(GetParam().templateName);
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 2);
    const bool mozilla = GetParam().mozilla;
    // Each mode gives its option index and the expected proxy flag, LAN flag and location-box
    // editability.
    struct Mode {
        int option;
        bool proxy, lan, location;
    };
    // The modes run direct, then automatic, then manual, and the templates start in manual mode.
    // The final click therefore returns to the starting mode and checks that the window still
    // reports unsaved changes.
    for (const Mode mode :
         {Mode{2, false, true, false}, Mode{4, false, false, true}, Mode{3, true, false, false}}) {
        SCOPED_TRACE(mode.option);
        ClickOption(window, mode.option);
        EXPECT_EQ(window.mobjNN->ProxyEnabled(), mode.proxy);
        EXPECT_EQ(window.mobjNN->ConnectViaLAN(), mode.lan);
        EXPECT_EQ(LooksEditable(Field(window, 27)), mode.location);
        EXPECT_EQ(LooksEditable(Field(window, 28)), mode.proxy);
        EXPECT_EQ(LooksEditable(Field(window, 40)), mode.proxy);
        EXPECT_EQ(LooksEditable(Field(window, 38)), mode.proxy && !mozilla);
        // The SOCKS v5 option is enabled only in manual mode, and only for the later version.
        EXPECT_EQ(Option(window, 6)->isEnabled(), mode.proxy && mozilla);
        EXPECT_TRUE(window.HasUnsavedChanges());
    }
    // After passing through every mode the location box holds a non-null string. Empty text still
    // passes this check.
    EXPECT_FALSE(Field(window, 27)->text().isNull());
}

INSTANTIATE_TEST_SUITE_P(Versions, NetscapeModes,
                         ::testing::Values(VersionCase{"98", false}, VersionCase{"xp", true}),
                         [](const auto& info) { return std::string(info.param.templateName); });

// Edits reach prefs.js: exactly the edited preferences change.
TEST(NetscapeTab, EditsReachPrefsJs) {
    // Each case gives a template, the preferences file its current profile uses, and the version
    // flag.
    struct Case {
        const char* templateName;
        const char* prefs;
        bool mozilla;
    };
    for (const Case c : {Case{"98", kPrefs4x, false}, Case{"xp", kPrefsMozilla, true}}) {
        SCOPED_TRACE(c.templateName);
        MainWindowHarness harness(c.templateName);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        const auto file = harness.Machine().HostPath(c.prefs);
        // An apply writes every setting; the file after an apply without edits is what
        // the edits must change, line for line.
        window.mobjNN->IsModified(true);
        Apply(window);
        // This baseline is taken after the forced apply, so only the edits below may differ from
        // it.
        const std::vector<std::string> before = Lines(file);
        ShowTab(window, 2);
        // Box 29 is the HTTP port. The getter check after the typing shows that the part took the
        // value before any apply.
        TypeInto(window, 29, QStringLiteral("3128"));
        TypeInto(window, 40, QStringLiteral("localhost, .example.org"));
        TypeInto(window, 41, QStringLiteral("http://start.example.org/"));
        if (c.mozilla)
            ClickOption(window, 5);  // SOCKS v4
        EXPECT_EQ(window.mobjNN->HTTPPort(), "3128");
        Apply(window);
        // The apply clears the part's modified flag.
        EXPECT_FALSE(window.mobjNN->IsModified());

        std::vector<std::string> expected = before;
        // The expected file is the baseline with only these preference lines swapped. For example,
        // typing "3128" must give user_pref("network.proxy.http_port", 3128); with the port
        // written unquoted and the strings in quotes.
        expected = Replaced(expected, "user_pref(\"network.proxy.http_port\"",
                            "user_pref(\"network.proxy.http_port\", 3128);");
        expected = Replaced(expected, "user_pref(\"network.proxy.no_proxies_on\"",
                            "user_pref(\"network.proxy.no_proxies_on\", \"localhost, "
                            ".example.org\");");
        expected = Replaced(expected, "user_pref(\"browser.startup.homepage\"",
                            "user_pref(\"browser.startup.homepage\", "
                            "\"http://start.example.org/\");");
        // The socks_version line changes only for the later version, because only that case
        // clicked option 5.
        if (c.mozilla) {
            expected = Replaced(expected, "user_pref(\"network.proxy.socks_version\"",
                                "user_pref(\"network.proxy.socks_version\", 4);");
        }
        // Comparing the whole file fails on any line that changed besides the expected ones.
        EXPECT_EQ(Lines(file), expected);
    }
}

// The e-mail button: the dialog for 4.x, whose change shows as unsaved and is applied;
// message 24 from 6.0 on.
TEST(NetscapeTab, TheEMailButtonByVersion) {
    {
        MainWindowHarness harness("98");
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        ShowTab(window, 2);
        // The handler is registered before the click that opens the dialog. It types an
        // organisation and presses cmdButton(0), which this case treats as confirming; the cancel
        // case below presses cmdButton(1).
        harness.Dialogs().Expect([](QDialog& dialog) {
            EXPECT_EQ(dialog.objectName(), QStringLiteral("frmNNMail"));
            gui_testing::Type(&dialog, QStringLiteral("txtOrg"), QStringLiteral("Other Ltd"));
            gui_testing::Click(&dialog, QStringLiteral("cmdButton(0)"));
        });
        gui_testing::Click(&window, QStringLiteral("cmdButton(1)"));
        // Exactly one dialog was shown by the button.
        EXPECT_EQ(harness.Dialogs().Shown().size(), 1u);
        EXPECT_TRUE(window.HasUnsavedChanges());
        Apply(window);
        // Only after the apply does the typed organisation appear in prefs.js as
        // mail.identity.organization.
        const auto lines = Lines(harness.Machine().HostPath(kPrefs4x));
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "user_pref(\"mail.identity.organization\", \"Other Ltd\");"),
                  lines.end());
    }
    {
        // Cancelled: nothing changes.
        MainWindowHarness harness("98");
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        ShowTab(window, 2);
        harness.Dialogs().Expect([](QDialog& dialog) {
            gui_testing::Type(&dialog, QStringLiteral("txtOrg"), QStringLiteral("Other Ltd"));
            gui_testing::Click(&dialog, QStringLiteral("cmdButton(1)"));
        });
        gui_testing::Click(&window, QStringLiteral("cmdButton(1)"));
        // Although text was typed in the dialog, cancelling leaves both the window's flag and the
        // part's flag clear.
        EXPECT_FALSE(window.HasUnsavedChanges());
        EXPECT_FALSE(window.mobjNN->IsModified());
    }
    {
        MainWindowHarness harness("xp");
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        ShowTab(window, 2);
        // For the later version the button opens no dialog. It shows only the version message and
        // marks nothing as unsaved.
        gui_testing::Click(&window, QStringLiteral("cmdButton(1)"));
        EXPECT_TRUE(harness.Dialogs().Shown().empty());
        EXPECT_EQ(harness.Prompts(),
                  std::vector<std::string>{"Netscape E-mail settings are currently available "
                                           "only for Netscape version 4.8 or less."});
        EXPECT_FALSE(window.HasUnsavedChanges());
    }
}

// A profile that differs from the running browser only in an e-mail field is applied.
TEST(NetscapeTab, AProfileDifferingOnlyInAnEMailFieldIsApplied) {
    MainWindowHarness harness("98");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    // The profile is saved from the current settings, and then exactly one e-mail key is changed
    // in it.
    const std::string profile = SaveProfile(harness, "mail.wdo");
    SetProfileValue(profile, "Netscape Navigator", "EMailReplyToAddr", "office@example.com");
    OpenProfile(window, profile);
    // Opening the profile leaves the window with no unsaved changes. The apply that follows still
    // writes the differing reply-to address.
    EXPECT_FALSE(window.HasUnsavedChanges());
    Apply(window);
    const auto lines = Lines(harness.Machine().HostPath(kPrefs4x));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "user_pref(\"mail.identity.reply_to\", \"office@example.com\");"),
              lines.end());
}

// Two Netscape 4.x users of the Windows user: "jsmith" (current) and "guest", whose
// profile uses another HTTP proxy.
class NetscapeProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The leading minus deletes the machine-wide Users key, as in a .reg file. The user's own
        // registration then lists two profiles, with "jsmith" as the current one.
        ImportReg(
            "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Netscape\\Netscape Navigator\\Users]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\biff]\n"
            "\"CurrentUser\"=\"jsmith\"\n\n"
            "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\biff\\users\\"
            "jsmith]\n\"defaultServer\"=\"mail.example.com\"\n\n"
            "[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\biff\\users\\"
            "guest]\n\"defaultServer\"=\"mail.example.com\"\n");
        // The guest's preferences are written before Start, so the start's read of the machine
        // finds both profiles.
        const auto guest = harness_.Machine().HostPath(kGuestPrefs);
        std::filesystem::create_directories(guest.parent_path());
        testing_support::WriteFile(
            guest,
            "user_pref(\"network.proxy.http\", \"guest-proxy.example.com\");\r\n"
            "user_pref(\"network.proxy.http_port\", 3128);\r\n"
            "user_pref(\"network.proxy.type\", 1);\r\n");
        // A fatal failure in SetUp keeps gtest from running the test body.
        ASSERT_TRUE(harness_.Start());
        // The list shows "guest" first although the registry names it second, so the list is not
        // in the order the entries were written.
        ASSERT_EQ(Entries(List(Window(), 4)),
                  (QStringList{QStringLiteral("guest"), QStringLiteral("jsmith")}));
        ShowTab(Window(), 2);
    }
    app::frmMain& Window() { return harness_.Window(); }

    // The harness is built on the "98" template when the fixture is constructed, before SetUp
    // runs.
    MainWindowHarness harness_{"98"};
};

TEST_F(NetscapeProfiles, ChoosingAProfileReadsItsPreferences) {
    EXPECT_EQ(List(Window(), 4)->currentText(), QStringLiteral("jsmith"));
    // There are no edits yet, so choosing the other profile asks nothing. Its values replace the
    // shown ones, and the home page is empty because the guest's file has no such preference.
    Choose(Window(), 4, QStringLiteral("guest"));
    EXPECT_TRUE(harness_.Prompts().empty());
    EXPECT_EQ(Window().mobjNN->CurrentProfile(), "guest");
    EXPECT_EQ(Field(Window(), 28)->text(), QStringLiteral("guest-proxy.example.com"));
    EXPECT_EQ(Field(Window(), 29)->text(), QStringLiteral("3128"));
    EXPECT_EQ(Field(Window(), 41)->text(), QString());
    // The values differing from what was shown count as changes to apply.
    EXPECT_TRUE(Window().mobjNN->IsModified());
    EXPECT_TRUE(Window().HasUnsavedChanges());
}

TEST_F(NetscapeProfiles, UnappliedEditsAreReplacedOnlyWhenTheUserSaysSo) {
    const std::string question =
        "The Netscape settings of profile 'jsmith' have changes that have not been applied.  "
        "Discard them and show profile 'guest'?";
    TypeInto(Window(), 41, QStringLiteral("http://mine.example.org/"));

    // The scripted answer applies to the next message box, and the typed home page makes the
    // profile change ask.
    harness_.Boxes().Answer(platform::vbNo);
    Choose(Window(), 4, QStringLiteral("guest"));
    ASSERT_EQ(harness_.Prompts(), std::vector<std::string>{question});
    // The box offers Yes and No with a question icon, and No is its default button.
    EXPECT_EQ(harness_.Boxes().ShownBoxes()[0].buttons,
              platform::vbYesNo + platform::vbQuestion + platform::vbDefaultButton2);
    // Answering No keeps the list selection, the part's profile and the typed home page.
    EXPECT_EQ(List(Window(), 4)->currentText(), QStringLiteral("jsmith"));
    EXPECT_EQ(Window().mobjNN->CurrentProfile(), "jsmith");
    EXPECT_EQ(Window().mobjNN->DefaultHomePage(), "http://mine.example.org/");
    EXPECT_EQ(Field(Window(), 41)->text(), QStringLiteral("http://mine.example.org/"));
    EXPECT_EQ(harness_.Prompts().size(), 1u);  // going back asked nothing

    // Answering Yes asks a second time, loads the guest's values and drops the typed home page.
    harness_.Boxes().Answer(platform::vbYes);
    Choose(Window(), 4, QStringLiteral("guest"));
    EXPECT_EQ(harness_.Prompts().size(), 2u);
    EXPECT_EQ(Window().mobjNN->CurrentProfile(), "guest");
    EXPECT_EQ(Field(Window(), 41)->text(), QString());
    EXPECT_EQ(Field(Window(), 28)->text(), QStringLiteral("guest-proxy.example.com"));
}

// Values just read from a profile's own preferences are no changes to lose; values loaded
// from a profile file are.
TEST_F(NetscapeProfiles, OnlyValuesFromElsewhereAreAskedAbout) {
    // Choosing the guest marks the part modified, yet switching back asks nothing, because values
    // just read from a profile's own preferences count as nothing to lose.
    Choose(Window(), 4, QStringLiteral("guest"));
    Choose(Window(), 4, QStringLiteral("jsmith"));
    EXPECT_TRUE(harness_.Prompts().empty());
    EXPECT_EQ(Window().mobjNN->CurrentProfile(), "jsmith");

    // The port loaded from a profile file does count as a change, so the next profile switch asks.
    const std::string path = SaveProfile(harness_, "jsmith.wdo");
    SetProfileValue(path, "Netscape Navigator", "NNHTTPPORT", "9090");
    OpenProfile(Window(), path);
    Choose(Window(), 4, QStringLiteral("guest"));
    EXPECT_EQ(harness_.Prompts().size(), 1u);
    EXPECT_EQ(Window().mobjNN->HTTPPort(), "9090");  // kept: the default answer is No
}

// View > Refresh rebuilds the tab from the running system without asking.
TEST_F(NetscapeProfiles, ARefreshAsksNothing) {
    // A refresh discards the typed home page and shows the template's own value without a prompt.
    TypeInto(Window(), 41, QStringLiteral("http://mine.example.org/"));
    Window().RefreshDisplay();
    EXPECT_TRUE(harness_.Prompts().empty());
    EXPECT_EQ(Window().mobjNN->CurrentProfile(), "jsmith");
    EXPECT_EQ(Field(Window(), 41)->text(), QStringLiteral("http://intranet.example.com/"));
    EXPECT_FALSE(Window().mobjNN->IsModified());
    EXPECT_FALSE(Window().HasUnsavedChanges());
}

// The question comes in the user's language.
TEST_F(NetscapeProfiles, TheQuestionIsLocalizable) {
    // SetUp has already started the window, so the setting and language file written here still
    // take effect for the message looked up during the later choice.
    harness_.SaveSetting("UserInfo", "Language", "de-DE");
    testing_support::WriteFile(harness_.Machine().ProgramDir() / "de-DE.wlf",
                               "[Messages]\r\n80=Profil {%0} verwerfen, {%1} zeigen?\r\n");
    TypeInto(Window(), 41, QStringLiteral("http://mine.example.org/"));
    Choose(Window(), 4, QStringLiteral("guest"));
    // Message 80 fills {%0} with the profile being left and {%1} with the one chosen. Here that
    // gives "Profil jsmith verwerfen, guest zeigen?".
    EXPECT_EQ(harness_.Prompts(),
              std::vector<std::string>{"Profil jsmith verwerfen, guest zeigen?"});
    // Without an answer the default button keeps the edits.
    EXPECT_EQ(Window().mobjNN->CurrentProfile(), "jsmith");
}

// A profile file naming a Netscape profile of this computer selects it without reading
// its preferences; one naming an unknown profile leaves the list as it is.
TEST_F(NetscapeProfiles, AnOpenedProfileSelectsItsNetscapeProfile) {
    const std::string path = SaveProfile(harness_, "guest.wdo");
    SetProfileValue(path, "Netscape Navigator", "NNPROFILE", "guest");
    // Opening the file switches the list and the part to the named profile without a prompt.
    OpenProfile(Window(), path);
    EXPECT_TRUE(harness_.Prompts().empty());
    EXPECT_EQ(List(Window(), 4)->currentText(), QStringLiteral("guest"));
    EXPECT_EQ(Window().mobjNN->CurrentProfile(), "guest");
    // The values of the file stay: jsmith's proxy, not the guest's prefs.js.
    EXPECT_EQ(Field(Window(), 28)->text(), QStringLiteral("proxy.example.com"));

    // An unknown profile name leaves the list on "guest", while the part's current profile becomes
    // "nobody", so the list and the part then differ.
    SetProfileValue(path, "Netscape Navigator", "NNPROFILE", "nobody");
    OpenProfile(Window(), path);
    EXPECT_EQ(List(Window(), 4)->currentText(), QStringLiteral("guest"));
    EXPECT_EQ(Window().mobjNN->CurrentProfile(), "nobody");
}

// A profile file may spell a listed profile in another case. The part takes the name for
// that profile, so the list shows it, and the apply writes its preferences, no other's.
TEST_F(NetscapeProfiles, AProfileNamedInAnotherCaseShowsTheProfileWritten) {
    // The first profile's file is captured before the open, so the apply can be shown to leave it
    // untouched.
    const auto jsmith = harness_.Machine().HostPath(kPrefs4x);
    const auto guest = harness_.Machine().HostPath(kGuestPrefs);
    const std::vector<std::string> jsmithBefore = Lines(jsmith);
    const std::string path = SaveProfile(harness_, "guest.wdo");
    // "GUEST" differs from the listed "guest" only in case, and the file also sets a new HTTP
    // proxy address.
    SetProfileValue(path, "Netscape Navigator", "NNPROFILE", "GUEST");
    SetProfileValue(path, "Netscape Navigator", "NNHTTPADDRESS", "new.example.com");
    OpenProfile(Window(), path);
    EXPECT_TRUE(harness_.Prompts().empty());
    EXPECT_EQ(List(Window(), 4)->currentText(), QStringLiteral("guest"));
    EXPECT_EQ(Field(Window(), 28)->text(), QStringLiteral("new.example.com"));

    Apply(Window());
    // The apply rewrites only the guest's preferences, and the first profile's file keeps every
    // line.
    EXPECT_EQ(Lines(jsmith), jsmithBefore);
    const auto lines = Lines(guest);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "user_pref(\"network.proxy.http\", \"new.example.com\");"),
              lines.end());
}

}  // namespace

namespace {

// The current user of the Windows user's Netscape 4.x registration, spelled otherwise than
// the Mozilla profile found after it, is that profile: the list shows it at the start, and an
// edit reaches its preferences.
TEST(NetscapeTab, TheCurrentProfileIsListedWhateverItsCase) {
    app_testing::MainWindowHarness harness("xp");
    // The registration is imported before Start, so the start's read finds the current user
    // spelled in capitals.
    ASSERT_TRUE(
        ImportReg("[HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\biff]\n"
                  "\"CurrentUser\"=\"DEFAULT\"\n"));
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    EXPECT_TRUE(harness.Prompts().empty());
    // The list shows the lower-case name of the profile found on disk, the proxy box shows that
    // profile's value, and nothing is marked unsaved.
    EXPECT_EQ(List(window, 4)->currentText(), QStringLiteral("default"));
    EXPECT_EQ(Field(window, 28)->text(), QStringLiteral("proxy.example.com"));
    EXPECT_FALSE(window.HasUnsavedChanges());

    ShowTab(window, 2);
    TypeInto(window, 28, QStringLiteral("new.example.com"));
    Apply(window);
    // The typed proxy must reach the later version's preferences file, which confirms that the
    // capitalised name resolved to that profile.
    const auto lines = Lines(harness.Machine().HostPath(kPrefsMozilla));
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "user_pref(\"network.proxy.http\", \"new.example.com\");"),
              lines.end());
}

// A fill that finds every box already showing the part's value runs no handler.
TEST(NetscapeTab, ASecondFillWithTheSameValuesMarksNothing) {
    for (const char* machine : {"98", "xp"}) {
        SCOPED_TRACE(machine);
        app_testing::MainWindowHarness harness(machine);
        ASSERT_TRUE(harness.Start());
        app::frmMain& window = harness.Window();
        // A second fill on an already filled tab must leave both the part's flag and the window's
        // mblnChanged flag clear.
        window.InitializeNetscapeControls();
        EXPECT_FALSE(window.mobjNN->IsModified());
        EXPECT_FALSE(window.mblnChanged);
    }
}

// The tab's captions come from the language file; the ":" between address and port stays.
TEST(NetscapeTab, CaptionsComeFromTheLanguageFile) {
    app_testing::MainWindowHarness harness("98");
    harness.SaveSetting("UserInfo", "Language", "de-DE");
    // The language file numbers the e-mail button 4, while the control is cmdButton(1). The label
    // text "Web" is shown with a colon appended.
    testing_support::WriteFile(harness.Machine().ProgramDir() / "de-DE.wlf",
                               "[Labels]\r\nMain:22=Web\r\n[RadioButtons]\r\nMain:2=Direkt\r\n"
                               "[Frames]\r\nMain:8=Proxys\r\n[Buttons]\r\n4=&Post...\r\n");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    EXPECT_EQ(gui_testing::Find<QLabel>(&window, QStringLiteral("lblLabel(22)"))->text(),
              QStringLiteral("Web:"));
    EXPECT_EQ(browser_tabs::Option(window, 2)->text(), QStringLiteral("Direkt"));
    EXPECT_EQ(window.fraFrame(8)->title(), QStringLiteral("Proxys"));
    EXPECT_EQ(gui_testing::Find<QAbstractButton>(&window, QStringLiteral("cmdButton(1)"))->text(),
              QStringLiteral("&Post..."));
    // The separator label is absent from the file and keeps its colon.
    EXPECT_EQ(gui_testing::Find<QLabel>(&window, QStringLiteral("lblLabelSep(5)"))->text(),
              QStringLiteral(":"));
}

}  // namespace

namespace {

// Every text box stores what is typed into the property it shows, WAIS included.
TEST(NetscapeTab, EveryTextBoxStoresIntoItsProperty) {
    // The "98" template is used because the WAIS boxes are editable only for 4.x.
    MainWindowHarness harness("98");
    ASSERT_TRUE(harness.Start());
    app::frmMain& window = harness.Window();
    ShowTab(window, 2);
    const NavigatorLib& nn = *window.mobjNN;
    for (const auto& [index, get] : kTextBoxes) {
        if (index == 27)
            ClickOption(window, 4);  // the location box takes typing in automatic mode
        else if (index == 28)
            ClickOption(window, 3);
        // Each box gets a distinct text, such as "value 36" for the SOCKS address.
        const std::string typed = "value " + std::to_string(index);
        TypeInto(window, index, QString::fromStdString(typed));
        EXPECT_EQ((nn.*get)(), typed) << index;
    }
    // These checks after the loop show that later typing did not overwrite the SOCKS and WAIS
    // values.
    EXPECT_EQ(nn.SocksAddress(), "value 36");
    EXPECT_EQ(nn.WAISAddress(), "value 38");
}

}  // namespace
