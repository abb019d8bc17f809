// Help > Check for Program Updates: what the window hands to its version checker, in order,
// from the Updates settings; a Port that is no number ends the check before it starts.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTimer>

#include "LocalWebServer.h"
#include "MainWindowTestSupport.h"
#include "app/ctlTarnwick.h"
#include "tests/common/RegistrySupport.h"
#include "winsys/Application.h"

namespace {

using app::ctlTarnwick;
using update_testing::LocalWebServer;

// findChild returns null when the window has no control of that name.
ctlTarnwick* Checker(app::frmMain& window) {
    return window.findChild<ctlTarnwick*>(QStringLiteral("ctlTarnwick1"));
}

TEST(CheckForUpdatesTest, WithoutSettingsTheProductsOwnAddressesArePassed) {
    app_testing::MainWindowHarness harness;
    ASSERT_TRUE(harness.Start());
    ctlTarnwick* checker = Checker(harness.Window());
    ASSERT_NE(checker, nullptr);
    checker->SetTimeout(1);  // no server answers here
    harness.Dialogs().AllowUnexpected = true;
    harness.Window().show();
    // The unexpected dialogs allowed above cover the outcome that the check shows after its
    // timeout.
    gui_testing::TriggerAction(&harness.Window(), QStringLiteral("mnuHelp(5)"));
    EXPECT_EQ(checker->ServerHost(), QString::fromLatin1(ctlTarnwick::kDefaultHost));
    EXPECT_EQ(checker->ServerPort(), 80);
    EXPECT_EQ(checker->VersionFileURL(),
              QString::fromLatin1(ctlTarnwick::kDefaultRootURL) + "wdo_version.htm");
    EXPECT_EQ(checker->HomePageURL(), QString::fromLatin1(ctlTarnwick::kDefaultRootURL));
    EXPECT_EQ(checker->Caption(), QStringLiteral("Check for Program Updates"));
    // For example, version 2.5.3 gives 2 * 10000 + 5 * 100 + 3 = 20503.
    EXPECT_EQ(checker->CurrentVersion(),
              winsys::AppMajor() * 10000 + winsys::AppMinor() * 100 + winsys::AppRevision());
    // The outcome dialog is the only dialog that is shown.
    EXPECT_EQ(harness.Dialogs().Shown(), std::vector<std::string>{"frmTarnwick"});
}

TEST(CheckForUpdatesTest, TheFileNameIsAppendedToTheUpdateAddressAsItStands) {
    app_testing::MainWindowHarness harness;
    // The server answers with a version above any current one, so the outcome is NewerVersion.
    LocalWebServer server(LocalWebServer::Mode::Answer, update_testing::Ok("Version=99.0.0\n"));
    harness.SaveSetting("Updates", "Host", "127.0.0.1");
    harness.SaveSetting("Updates", "Port", std::to_string(server.Port()));
    // There is no slash at the end, so the request path becomes /updateswdo_version.htm, as
    // checked below.
    harness.SaveSetting("Updates", "UpdateURL", "http://127.0.0.1/updates");
    harness.SaveSetting("Updates", "UserName", "updater");
    harness.SaveSetting("Updates", "Password", "pw-Never-Logged");
    ASSERT_TRUE(harness.Start());
    QString shown;
    // The handler keeps the message of the next dialog, so the test can check that it names the
    // version offered.
    harness.Dialogs().Expect([&shown](QDialog& window) {
        shown = gui_testing::Find<QLabel>(&window, QStringLiteral("lblMessage"))->text();
    });
    harness.Window().CheckForUpdates();
    ASSERT_EQ(server.Requests().size(), 1);
    EXPECT_TRUE(server.Requests()[0].startsWith("GET /updateswdo_version.htm "));
    EXPECT_TRUE(shown.contains(QStringLiteral("99.0.0"))) << shown.toStdString();
    EXPECT_EQ(Checker(harness.Window())->LastOutcome(), ctlTarnwick::Outcome::NewerVersion);
    // The password must not appear in any line of the machine's log.
    for (const std::string& line : harness.Machine().LogLines())
        EXPECT_EQ(line.find("pw-Never-Logged"), std::string::npos) << line;
}

// "nan" reads as a number to the text reader, yet it is none; "inf" is one out of range.
TEST(CheckForUpdatesTest, APortThatIsNoNumberEndsTheCheckBeforeTheControlStarts) {
    const struct {
        const char* port;
        const char* error;
    } cases[] = {
        {"abc", "Type mismatch"}, {"nan", "Type mismatch"}, {" NaN ", "Type mismatch"},
        {"inf", "Overflow"},      {"-inf", "Overflow"},     {"2147483648", "Overflow"},
    };
    // Each case gets a new harness and server, so no setting or request carries over from the case
    // before.
    for (const auto& c : cases) {
        app_testing::MainWindowHarness harness;
        LocalWebServer server(LocalWebServer::Mode::Answer, update_testing::Ok("Version=99.0.0\n"));
        harness.SaveSetting("Updates", "Host", "127.0.0.1");
        // "2147483648" is one more than the largest 32-bit signed integer, so it overflows while
        // abc and the NaN spellings fail as a type mismatch.
        harness.SaveSetting("Updates", "Port", c.port);
        ASSERT_TRUE(harness.Start());
        harness.Window().CheckForUpdates();
        EXPECT_TRUE(harness.Dialogs().Shown().empty()) << c.port;
        EXPECT_TRUE(server.Requests().isEmpty()) << c.port;
        EXPECT_EQ(Checker(harness.Window())->LastOutcome(), ctlTarnwick::Outcome::NotChecked)
            << c.port;
        // Exactly one ERROR entry from frmMain:CheckForUpdates must be logged, and it must name
        // the error class of the case.
        const auto errors =
            testing_support::LogTexts(harness.Machine(), "ERROR", "frmMain:CheckForUpdates");
        ASSERT_EQ(errors.size(), 1u) << c.port;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.port << ": " << errors[0];
        EXPECT_TRUE(harness.Prompts().empty()) << c.port << ": nothing is shown";
    }
}

// Without a Port the scheme of the update address, read in any case, chooses the port.
TEST(CheckForUpdatesTest, WithoutAPortTheSchemesOwnPortIsUsed) {
    const struct {
        const char* url;
        const char* port;  // nullptr: no Port setting
        int expected;
    } cases[] = {
        {"https://127.0.0.1/", nullptr, 443}, {"HTTPS://127.0.0.1/", nullptr, 443},
        {"http://127.0.0.1/", nullptr, 80},   {"127.0.0.1/", nullptr, 80},
        {"https://127.0.0.1/", "8443", 8443},
    };
    for (const auto& c : cases) {
        app_testing::MainWindowHarness harness;
        harness.SaveSetting("Updates", "Host", "127.0.0.1");
        harness.SaveSetting("Updates", "UpdateURL", c.url);
        // A Port setting wins over the scheme: https with port 8443 is expected to give 8443, not
        // 443. An address without a scheme is expected to give 80.
        if (c.port != nullptr)
            harness.SaveSetting("Updates", "Port", c.port);
        ASSERT_TRUE(harness.Start());
        ctlTarnwick* checker = Checker(harness.Window());
        checker->SetTimeout(1);  // nothing answers at these ports
        harness.Dialogs().AllowUnexpected = true;
        harness.Window().CheckForUpdates();
        EXPECT_EQ(checker->ServerPort(), c.expected) << c.url;
    }
}

// The command waits while a check runs: no second check inside the first; a window that
// closes meanwhile ends the check, shows nothing and checks nothing any more.
TEST(CheckForUpdatesTest, OneCheckAtATimeAndNoneAfterTheWindowIsGone) {
    app_testing::MainWindowHarness harness;
    // In Hold mode the server keeps its answer until Release, so the check is still running when
    // the timer's lambda runs.
    LocalWebServer server(LocalWebServer::Mode::Hold, update_testing::Ok("Version=99.0.0\n"));
    harness.SaveSetting("Updates", "Host", "127.0.0.1");
    harness.SaveSetting("Updates", "Port", std::to_string(server.Port()));
    harness.SaveSetting("Updates", "UpdateURL", "http://127.0.0.1/");
    ASSERT_TRUE(harness.Start());
    harness.Window().show();
    QAction* command = gui_testing::Find<QAction>(&harness.Window(), QStringLiteral("mnuHelp(5)"));
    bool enabledDuringTheCheck = true;
    // This runs from the event loop while the first check waits. It records whether the command is
    // enabled, then asks for a second check, then releases the server. A single request on the
    // server shows that the inner call started none.
    QTimer::singleShot(0, [&] {
        enabledDuringTheCheck = command->isEnabled();
        harness.Window().CheckForUpdates();
        server.Release();
    });
    harness.Dialogs().Expect([](QDialog& window) { window.accept(); });
    ASSERT_TRUE(gui_testing::TriggerAction(&harness.Window(), QStringLiteral("mnuHelp(5)")));
    EXPECT_FALSE(enabledDuringTheCheck);
    EXPECT_TRUE(command->isEnabled()) << "enabled again after the check";
    EXPECT_EQ(harness.Dialogs().Shown(), std::vector<std::string>{"frmTarnwick"});
    EXPECT_EQ(server.Requests().size(), 1);

    // The second part uses a new held server and points the Port setting at it. The timer closes
    // the window in the middle of this check.
    LocalWebServer held(LocalWebServer::Mode::Hold, update_testing::Ok("Version=99.0.0\n"));
    harness.SaveSetting("Updates", "Port", std::to_string(held.Port()));
    QTimer::singleShot(0, [&] {
        EXPECT_TRUE(harness.Close());
        held.Release();
    });
    ASSERT_TRUE(gui_testing::TriggerAction(&harness.Window(), QStringLiteral("mnuHelp(5)")));
    EXPECT_EQ(harness.Dialogs().Shown().size(), 1u) << "no outcome after the window closed";
    EXPECT_EQ(Checker(harness.Window())->LastOutcome(), ctlTarnwick::Outcome::NotChecked);
    // Requests are counted before the direct call, so the comparison ignores whatever the
    // interrupted check sent.
    const qsizetype requests = held.Requests().size();
    harness.Window().CheckForUpdates();
    EXPECT_EQ(held.Requests().size(), requests) << "no check after the window is gone";
    EXPECT_EQ(harness.Dialogs().Shown().size(), 1u);
}

}  // namespace
