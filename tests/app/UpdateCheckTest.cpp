// The version checker against a web server of the test on a loopback port: newer, same and
// older versions, a missing or oversized or unreadable file, a silent server, the account.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "LocalWebServer.h"
#include "app/HttpGet.h"
#include "app/ctlTarnwick.h"
#include "app/http/BoundedHttpGet.h"
#include "tests/common/TestMachine.h"
#include "tests/gui_common/GuiTestSupport.h"
#include "winsys/Journal.h"

namespace {

using app::ctlTarnwick;
using update_testing::LocalWebServer;
using update_testing::Ok;

// Each test gets its own machine, dialog runner and control; the control keeps whatever was set on
// it from one case of a loop to the next, so each case sets again what it relies on.
class UpdateCheckTest : public ::testing::Test {
protected:
    // Runs the check against the server; the control's window is answered with OK.
    void Check(const LocalWebServer& server,
               const QString& url = QStringLiteral("http://127.0.0.1/"),
               const QString& host = QStringLiteral("127.0.0.1")) {
        // The connection goes to host and port, while the file's address built from url is what
        // the control judges the request by: tests below pass the built-in root or
        // updates.corp.example and still reach the loopback server.
        control.SetServerHost(host);
        control.SetServerPort(server.Port());
        control.SetVersionFileURL(url + QString::fromLatin1(ctlTarnwick::kVersionFileName));
        // 30000 is 3.0.0 in the numbering major times 10000 plus minor times 100 plus patch, so a
        // file saying 3.1.0 (30100) is newer and one saying 3.0.0 is up to date.
        control.SetCurrentVersion(30000);
        // Two seconds, the figure the timeout tests look for in the "did not answer within 2
        // seconds" message.
        control.SetTimeout(2);
        // Registered before the check starts, because the control shows its window from inside
        // CheckForUpdate; the handler copies the message and whether the home-page link is
        // visible, then accepts.
        dialogs->Expect([this](QDialog& window) {
            shownText = gui_testing::Find<QLabel>(&window, QStringLiteral("lblMessage"))->text();
            auto* link = window.findChild<QLabel*>(QStringLiteral("lblHomePage"));
            linkShown = link != nullptr && link->isVisible();
            window.accept();
        });
        control.CheckForUpdate();
        // Exactly one window per check, the control's own: a failure shows its message in this
        // same window and adds no second one.
        EXPECT_EQ(dialogs->Shown(), std::vector<std::string>{"frmTarnwick"});
    }

    // A runner with no dialog shown yet, for the next case.
    void FreshDialogs() {
        // The old runner is destroyed before the new one is built, so two never exist at once.
        dialogs.reset();
        dialogs = std::make_unique<gui_testing::ScriptedDialogRunner>();
    }

    // Declared first, so it is built before the runner and the control and destroyed after them.
    testing_support::TestMachine machine;
    std::unique_ptr<gui_testing::ScriptedDialogRunner> dialogs =
        std::make_unique<gui_testing::ScriptedDialogRunner>();
    ctlTarnwick control;
    // Filled by the dialog handler in Check; a case that shows no window leaves it as the previous
    // window set it.
    QString shownText;
    bool linkShown = false;
};

// Each case serves the file from a fresh server. 2.9.9 encodes as 20909, below 30000, so it is
// still UpToDate, and LatestVersion reports what the file said rather than the current version.
TEST_F(UpdateCheckTest, TheNewestVersionDecidesTheOutcome) {
    const struct {
        const char* file;
        ctlTarnwick::Outcome outcome;
        int latest;
    } cases[] = {
        {"Version=3.1.0\n", ctlTarnwick::Outcome::NewerVersion, 30100},
        {"<html>\r\nversion = 3.0.1\r\n</html>", ctlTarnwick::Outcome::NewerVersion, 30001},
        {"Version=3.0.0", ctlTarnwick::Outcome::UpToDate, 30000},
        {"Version=2.9.9\n", ctlTarnwick::Outcome::UpToDate, 20909},
    };
    for (const auto& c : cases) {
        LocalWebServer server(LocalWebServer::Mode::Answer, Ok(c.file));
        // Set so that a newer version has a link to show; linkShown then tells the outcomes apart.
        control.SetHomePageURL(QStringLiteral("http://home.example/"));
        Check(server);
        EXPECT_EQ(control.LastOutcome(), c.outcome) << c.file;
        EXPECT_EQ(control.LatestVersion(), c.latest) << c.file;
        EXPECT_EQ(linkShown, c.outcome == ctlTarnwick::Outcome::NewerVersion) << c.file;
        // One request per check: no retry and no second fetch.
        ASSERT_EQ(server.Requests().size(), 1);
        // The URL's path reaches the server as the request target, with the version file's name
        // that Check appended.
        EXPECT_TRUE(server.Requests()[0].startsWith("GET /wdo_version.htm HTTP/1.1")) << c.file;
        FreshDialogs();
    }
}

// The ways a server may frame its answer: in chunks, after an interim answer, until it closes.
TEST_F(UpdateCheckTest, EveryFramingOfTheAnswerIsRead) {
    // Chunked: 5 and 9 are hex byte counts, "Versi" and "on=3.1.0\n" (9 bytes), and the ";x=y"
    // extension and the trailer after the 0 chunk must be passed over. The 100 Continue must be
    // skipped for the 200 after it, and the HTTP/1.0 answer uses bare line feeds and no length.
    const struct {
        QByteArray answer;
        const char* why;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
         "5\r\nVersi\r\n9;x=y\r\non=3.1.0\n\r\n0\r\nX-Trailer: 1\r\n\r\n",
         "chunked"},
        {"HTTP/1.1 100 Continue\r\n\r\n" + Ok("Version=3.1.0\n"), "interim answer first"},
        {"HTTP/1.0 200 OK\nContent-Type: text/plain\n\nVersion=3.1.0\n", "bare line feeds"},
    };
    for (const auto& c : cases) {
        LocalWebServer server(LocalWebServer::Mode::Answer, c.answer);
        Check(server);
        // The shown message is printed on a mismatch, so the reason the control gave can be read.
        EXPECT_EQ(control.LatestVersion(), 30100) << c.why << ": " << shownText.toStdString();
        FreshDialogs();
    }
}

// A file that cannot be read is an error, never a newer version.
TEST_F(UpdateCheckTest, AnUnreadableFileIsAnErrorShownByTheControl) {
    // Bounds in numbers: 5000 spaces pass 4096 before the version line; chunk 0x1000 is 4096 bytes
    // and 0x10 adds 16 more, 4112 in all; Content-Length 400 against the 14 bytes sent is cut
    // short; the 17-digit hex size and the 20-digit length exceed any 64-bit number.
    const struct {
        QByteArray answer;
        const char* why;
    } cases[] = {
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", "missing file"},
        {Ok("<html>no number here</html>"), "no version line"},
        {Ok("Version=3.1\n"), "two parts"},
        {Ok("Version=3.x.0\n"), "not a number"},
        {Ok("Version=3.100.0\n"), "minor out of range"},
        {Ok(QByteArray(5000, ' ') + "Version=9.0.0"), "larger than the bound"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1000\r\n" + QByteArray(4096, ' ') +
             "\r\n10\r\nVersion=9.0.0   \r\n0\r\n\r\n",
         "chunks larger than the bound"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\nVersion=9.0.0\n", "cut short"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nV\r\n"
         "10000000000000000\r\nersion=9.0.0\n",
         "chunk size beyond any number"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nVersion=9.0.0\n",
         "length beyond any number"},
        {"SSH-2.0-OpenSSH\r\n\r\n", "no HTTP"},
        {"HTTP/1.1 301 Moved\r\nLocation: ftp://127.0.0.1/x\r\n\r\n", "redirect to no web address"},
    };
    for (const auto& c : cases) {
        LocalWebServer server(LocalWebServer::Mode::Answer, c.answer);
        Check(server);
        // Every case, whatever its cause, ends as Failed with the common message prefix and never
        // shows the download link.
        EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed) << c.why;
        EXPECT_FALSE(linkShown) << c.why;
        EXPECT_TRUE(shownText.startsWith(QStringLiteral("The check for program updates failed")))
            << c.why;
        FreshDialogs();
    }
}

// A size the server announces, however large, never lets the body past the bound: the answer
// is refused as too large, not cut short after every byte sent has been kept.
TEST_F(UpdateCheckTest, AnAnnouncedSizePastTheBoundIsRefusedAsTooLarge) {
    const QByteArray chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    // 64 KiB after each announcement, sixteen times the 4096-byte bound, so there are always more
    // bytes to read whatever size was announced.
    const QByteArray flood(64 * 1024, 'x');
    // In the third case the first chunk of 0xfff = 4095 bytes still fits under 4096 and only the
    // next announced size passes it; 7fffffffffffffff and 9223372036854775807 are the largest
    // signed 64-bit value in hex and in decimal.
    const struct {
        QByteArray answer;
        const char* why;
    } cases[] = {
        {chunked + "1\r\nV\r\n7fffffffffffffff\r\n" + flood, "largest chunk after one byte"},
        {chunked + "1\r\nV\r\n7ffffffffffffffe;x=y\r\n" + flood, "with an extension"},
        {chunked + "fff\r\n" + QByteArray(0xfff, 'x') + "\r\n7fffffffffffffff\r\n" + flood,
         "largest chunk near the bound"},
        {chunked + "7fffffffffffffff\r\n" + flood, "largest chunk first"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9223372036854775807\r\n\r\n" + flood,
         "largest length"},
    };
    for (const auto& c : cases) {
        LocalWebServer server(LocalWebServer::Mode::Answer, c.answer);
        Check(server);
        EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed) << c.why;
        // This wording tells the refusal apart from the "cut short" failure of a body that ends
        // before its announced size.
        EXPECT_TRUE(shownText.contains(QStringLiteral("larger than 4096 bytes")))
            << c.why << ": " << shownText.toStdString();
        FreshDialogs();
    }
}

TEST_F(UpdateCheckTest, AFileWithoutLengthIsCutAtTheBound) {
    // Stream mode announces no length, so only the 4096-byte bound stops the read, and the refusal
    // uses the same wording as an announced size past it.
    LocalWebServer server(LocalWebServer::Mode::Stream);
    Check(server);
    EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed);
    EXPECT_TRUE(shownText.contains(QStringLiteral("larger than 4096 bytes")))
        << shownText.toStdString();
}

TEST_F(UpdateCheckTest, ASilentServerEndsWithTheTimeout) {
    LocalWebServer server(LocalWebServer::Mode::Silent);
    // Measured around the whole check: 6 s gives the 2-second timeout three times its length
    // before the wait counts as too long.
    QElapsedTimer clock;
    clock.start();
    Check(server);
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed);
    EXPECT_TRUE(shownText.contains(QStringLiteral("did not answer within 2 seconds")))
        << shownText.toStdString();
}

TEST_F(UpdateCheckTest, ANoServerAtThePortIsAnError) {
    // The server is destroyed at the end of the block, so its port is known but nothing listens
    // there when the check runs.
    int port = 0;
    {
        LocalWebServer closed(LocalWebServer::Mode::Silent);
        port = closed.Port();
    }
    control.SetServerHost(QStringLiteral("127.0.0.1"));
    control.SetServerPort(port);
    control.SetVersionFileURL(QStringLiteral("http://127.0.0.1/wdo_version.htm"));
    // No handler is set up here, so the runner is told to let the failure's window show without
    // one.
    dialogs->AllowUnexpected = true;
    control.CheckForUpdate();
    EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed);
}

// The account answers the challenge over plain HTTP only for an address the user set; it
// never reaches the log.
TEST_F(UpdateCheckTest, TheAccountGoesOverPlainHttpOnlyForTheUsersOwnAddress) {
    // The same name and password serve both blocks, and the loop at the end checks that neither
    // reached the machine's log through either check.
    control.SetUserName(QStringLiteral("updater"));
    control.SetPassword(QStringLiteral("s3cret-Pw"));
    {
        LocalWebServer server(LocalWebServer::Mode::AskAccount, Ok("Version=3.0.0\n"));
        // The built-in address of the product's server, reached here on the loopback port.
        Check(server, QString::fromLatin1(ctlTarnwick::kDefaultRootURL));
        // The server asks for the account and the control will not send it to the built-in
        // address, so the check fails instead of being up to date.
        EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed);
        for (const QByteArray& request : server.Requests())
            EXPECT_FALSE(request.toLower().contains("authorization")) << request.toStdString();
        EXPECT_TRUE(shownText.contains(QStringLiteral("unencrypted")));
    }
    FreshDialogs();
    {
        LocalWebServer server(LocalWebServer::Mode::AskAccount, Ok("Version=3.0.0\n"));
        Check(server, QStringLiteral("http://updates.corp.example/"));
        EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::UpToDate);
        ASSERT_FALSE(server.Requests().isEmpty());
        // The last request, the one made after the challenge, carries the Basic credentials.
        EXPECT_TRUE(server.Requests().last().contains("Authorization: Basic "));
    }
    // The password is write-only: reading it back gives an empty string even after a check that
    // used it.
    EXPECT_TRUE(control.Password().isEmpty()) << "the credential cannot be read back";
    for (const std::string& line : machine.LogLines()) {
        EXPECT_EQ(line.find("s3cret-Pw"), std::string::npos) << line;
        EXPECT_EQ(line.find("updater"), std::string::npos) << line;
    }
}

// The account answers a challenge only from the configured server: never from another
// scheme, host or port that a redirect leads to, and not even from the configured server
// once a redirect has led elsewhere.
TEST_F(UpdateCheckTest, TheAccountGoesOnlyToTheConfiguredServer) {
    control.SetUserName(QStringLiteral("updater"));
    control.SetPassword(QStringLiteral("s3cret-Pw"));
    const QString userAddress = QStringLiteral("http://updates.corp.example/");
    const struct {
        const char* address;  // where the other server listens
        const char* why;
    } elsewhere[] = {
        {"127.0.0.2", "another host"},
        {"127.0.0.1", "another port of the same host"},
    };
    // Each other server sits elsewhere than the configured origin, by host or by port, and the
    // configured server answers with a redirect to it.
    for (const auto& c : elsewhere) {
        LocalWebServer other(LocalWebServer::Mode::AskAccount, Ok("Version=3.0.0\n"),
                             QHostAddress(QString::fromLatin1(c.address)));
        LocalWebServer server(LocalWebServer::Mode::Answer,
                              update_testing::RedirectTo(other.Origin() + "/wdo_version.htm"));
        Check(server, userAddress);
        EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed) << c.why;
        // The redirect itself is followed, so the failure comes from the challenge at the other
        // server going unanswered, not from a refused redirect.
        ASSERT_FALSE(other.Requests().isEmpty()) << c.why << ": the redirect was followed";
        // Both servers' requests are searched, so the account appears neither at the start nor at
        // the redirect's target.
        for (const QByteArray& request : server.Requests() + other.Requests())
            EXPECT_FALSE(request.toLower().contains("authorization")) << c.why;
        EXPECT_TRUE(shownText.contains(QStringLiteral("asks for the account")))
            << shownText.toStdString();
        FreshDialogs();
    }
    {
        // Away and back again: the configured server's challenge is not answered either.
        LocalWebServer server(LocalWebServer::Mode::AskAccount, Ok("Version=3.0.0\n"));
        LocalWebServer other(LocalWebServer::Mode::Answer,
                             update_testing::RedirectTo(server.Origin() + "/again.htm"),
                             QHostAddress(QStringLiteral("127.0.0.2")));
        // The path asked for first redirects away; the other server sends the control back to
        // /again.htm, the one path here that asks for the account.
        server.AnswerPath("/wdo_version.htm",
                          update_testing::RedirectTo(other.Origin() + "/wdo_version.htm"));
        server.AskAccountFor("/again.htm");
        Check(server, userAddress);
        EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed);
        // Two requests at the configured server, the first and the return to /again.htm, and the
        // return is not answered with the account because a redirect had led away.
        ASSERT_EQ(server.Requests().size(), 2);
        EXPECT_TRUE(server.Requests()[1].startsWith("GET /again.htm "));
        for (const QByteArray& request : server.Requests() + other.Requests())
            EXPECT_FALSE(request.toLower().contains("authorization"));
        FreshDialogs();
    }
    {
        // A redirect within the server keeps the account.
        LocalWebServer server(LocalWebServer::Mode::AskAccount,
                              update_testing::RedirectTo("/v2/wdo_version.htm"));
        server.AnswerPath("/v2/wdo_version.htm", Ok("Version=3.0.0\n"));
        Check(server, userAddress);
        EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::UpToDate) << shownText.toStdString();
        // Three requests reach the server; the third, to the new path, still carries the account,
        // so a redirect within the same origin keeps it.
        ASSERT_EQ(server.Requests().size(), 3);
        EXPECT_TRUE(server.Requests()[2].startsWith("GET /v2/wdo_version.htm "));
        EXPECT_TRUE(server.Requests()[2].contains("Authorization: Basic "));
    }
}

// Whether an address is the built-in one is decided on the parsed address, whatever its case.
TEST_F(UpdateCheckTest, TheBuiltInAddressIsRecognisedInAnyCase) {
    control.SetUserName(QStringLiteral("updater"));
    control.SetPassword(QStringLiteral("s3cret-Pw"));
    const struct {
        const char* root;
        bool accountSent;
    } cases[] = {
        {"HTTP://www.wendaro.example/", false},  {"http://WWW.Wendaro.EXAMPLE/", false},
        {"Http://www.wendaro.example./", false}, {"  hTTp://www.wendaro.example:80/", false},
        {"HTTP://updates.corp.example/", true},
    };
    // Each of the first four forms names the built-in address: upper-case scheme or host, a
    // trailing dot, leading spaces, the default port 80; only the last, another host, gets the
    // account and so ends UpToDate.
    for (const auto& c : cases) {
        LocalWebServer server(LocalWebServer::Mode::AskAccount, Ok("Version=3.0.0\n"));
        Check(server, QString::fromLatin1(c.root));
        bool sent = false;
        for (const QByteArray& request : server.Requests())
            sent = sent || request.toLower().contains("authorization");
        EXPECT_EQ(sent, c.accountSent) << c.root;
        EXPECT_EQ(control.LastOutcome(),
                  c.accountSent ? ctlTarnwick::Outcome::UpToDate : ctlTarnwick::Outcome::Failed)
            << c.root;
        FreshDialogs();
    }
}

// The requests' hosts, and the built-in server's name leading to the test's loopback server
// as an entry of the hosts file would.
QStringList requestedHosts;

// Trailing dots are removed before a case-insensitive comparison with the built-in host, so a name
// with a final dot or in capitals still matches.
bool NamesBuiltInServer(QString host) {
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host.compare(QString::fromLatin1(ctlTarnwick::kDefaultHost), Qt::CaseInsensitive) == 0;
}

app::HttpGet* MakeWithBuiltInServerOnLoopback(const QUrl& url, const QByteArray& authorization,
                                              qsizetype maxBodyBytes,
                                              std::function<void()> finished) {
    // A plain function can capture nothing, so the hosts go into the file's global list.
    requestedHosts << url.host();
    QUrl local = url;
    if (NamesBuiltInServer(url.host()))
        local.setHost(QStringLiteral("127.0.0.1"));
    return app::MakeBoundedHttpGet(local, authorization, maxBodyBytes, std::move(finished));
}

class UpdateCheckBuiltInServerTest : public UpdateCheckTest {
protected:
    // The list is cleared for each test and this maker installed for every test of the fixture;
    // the destructor puts the real bounded maker back so later tests are not sent to loopback.
    UpdateCheckBuiltInServerTest() {
        requestedHosts.clear();
        app::UseHttpGetMaker(&MakeWithBuiltInServerOnLoopback);
    }
    ~UpdateCheckBuiltInServerTest() override { app::UseHttpGetMaker(&app::MakeBoundedHttpGet); }
};

// A server host left at its default sends even a user's own address to the built-in server,
// which never gets the account over plain HTTP.
TEST_F(UpdateCheckBuiltInServerTest, TheBuiltInServerNeverGetsTheAccountOverPlainHttp) {
    control.SetUserName(QStringLiteral("updater"));
    control.SetPassword(QStringLiteral("s3cret-Pw"));
    // A user's own address with a port, used where the host setting alone decides whether the
    // built-in server is reached.
    const QString userAddress = QStringLiteral("http://updates.mycorp.example:8080/");
    const struct {
        QString host;
        QString root;
        bool accountSent;
    } cases[] = {
        {QString::fromLatin1(ctlTarnwick::kDefaultHost), userAddress, false},
        {QStringLiteral(" WWW.Wendaro.EXAMPLE. "), userAddress, false},
        {QString::fromLatin1(ctlTarnwick::kDefaultHost),
         QString::fromLatin1(ctlTarnwick::kDefaultRootURL), false},
        {QStringLiteral("127.0.0.1"), userAddress, true},
    };
    for (const auto& c : cases) {
        const std::string why = (c.host + QStringLiteral(" for ") + c.root).toStdString();
        // Cleared per case, so first() is the first request of this case's check.
        requestedHosts.clear();
        LocalWebServer server(LocalWebServer::Mode::AskAccount, Ok("Version=3.0.0\n"));
        Check(server, c.root, c.host);
        ASSERT_FALSE(server.Requests().isEmpty()) << why;
        ASSERT_FALSE(requestedHosts.isEmpty()) << why;
        // The first request's host names the built-in server exactly when the account stays
        // unsent: the host setting, not the file's address, decides where the request goes.
        EXPECT_EQ(NamesBuiltInServer(requestedHosts.first()), !c.accountSent)
            << why << ": " << requestedHosts.first().toStdString();
        bool sent = false;
        for (const QByteArray& request : server.Requests())
            sent = sent || request.toLower().contains("authorization");
        EXPECT_EQ(sent, c.accountSent) << why;
        EXPECT_EQ(control.LastOutcome(),
                  c.accountSent ? ctlTarnwick::Outcome::UpToDate : ctlTarnwick::Outcome::Failed)
            << why << ": " << shownText.toStdString();
        // A refusal of the account is explained as the account going unencrypted.
        if (!c.accountSent) {
            EXPECT_TRUE(shownText.contains(QStringLiteral("unencrypted")))
                << why << ": " << shownText.toStdString();
        }
        FreshDialogs();
    }
}

// A header that never ends is cut at the bound, not read to its end; the window's events go on
// during the check.
TEST_F(UpdateCheckTest, AnEndlessHeaderLineIsCutAtTheBoundWhileTheWindowGoesOn) {
    LocalWebServer server(LocalWebServer::Mode::HugeHeader);
    bool eventsRan = false;
    // A zero-time timer fires only when the event loop runs, so eventsRan shows the check kept the
    // loop turning.
    QTimer::singleShot(0, [&eventsRan] { eventsRan = true; });
    // 60 s, so the header bound and not the timeout must end this check.
    control.SetTimeout(60);
    control.SetServerHost(QStringLiteral("127.0.0.1"));
    control.SetServerPort(server.Port());
    control.SetVersionFileURL(QStringLiteral("http://127.0.0.1/wdo_version.htm"));
    bool ranBeforeTheOutcome = false;
    dialogs->Expect([&](QDialog& window) {
        // Taken when the window appears, so it shows whether the timer had fired by the time the
        // outcome was shown.
        ranBeforeTheOutcome = eventsRan;
        shownText = gui_testing::Find<QLabel>(&window, QStringLiteral("lblMessage"))->text();
    });
    control.CheckForUpdate();
    EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed);
    EXPECT_TRUE(shownText.contains(QStringLiteral("header larger than 65536 bytes")))
        << shownText.toStdString();
    EXPECT_TRUE(ranBeforeTheOutcome) << "the window's events ran during the check";
    // The server stops at kMaxStreamed; having streamed less shows the client stopped taking bytes
    // once past the 65536-byte header bound.
    EXPECT_LT(server.Streamed(), LocalWebServer::kMaxStreamed) << "the client stopped reading";
}

// The limit holds for the whole check, however slowly the bytes keep coming.
TEST_F(UpdateCheckTest, AServerThatTricklesEndsWithTheTimeout) {
    LocalWebServer server(LocalWebServer::Mode::Trickle);
    // Trickle keeps bytes coming, so a timeout that counted only silence would not fire; the
    // 2-second limit covers the whole check.
    Check(server);
    EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed);
    EXPECT_TRUE(shownText.contains(QStringLiteral("did not answer within 2 seconds")))
        << shownText.toStdString();
}

// A check started during a check does nothing; a cancelled check shows nothing.
TEST_F(UpdateCheckTest, OneCheckAtATimeAndACancelledOneShowsNothing) {
    {
        // Hold keeps the answer back until Release, so the check is still running when the timer
        // fires inside it.
        LocalWebServer server(LocalWebServer::Mode::Hold, Ok("Version=3.0.0\n"));
        // Runs inside the first check's event loop: the nested CheckForUpdate must return without
        // a second request, and only then is the held answer released.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(control.IsChecking());
            control.CheckForUpdate();
            server.Release();
        });
        Check(server);
        EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::UpToDate);
        // One request in all shows the nested call did nothing.
        EXPECT_EQ(server.Requests().size(), 1);
        EXPECT_FALSE(control.IsChecking());
    }
    FreshDialogs();
    // The control keeps host and file address from the first check, so only the port needs the new
    // server's.
    LocalWebServer server(LocalWebServer::Mode::Hold, Ok("Version=3.0.0\n"));
    control.SetServerPort(server.Port());
    // Cancel comes while the request is held; releasing afterwards shows the late answer brings no
    // window and leaves the outcome NotChecked.
    QTimer::singleShot(0, [&] {
        control.Cancel();
        server.Release();
    });
    control.CheckForUpdate();
    EXPECT_TRUE(dialogs->Shown().empty());
    EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::NotChecked);
    EXPECT_FALSE(control.IsChecking());
}

// The home-page link of a newer version opens the page through the machine's shell.
TEST_F(UpdateCheckTest, TheHomePageLinkOpensThePage) {
    // 9.0.0 encodes as 90000, above the 30000 set below, so the window shows the link.
    LocalWebServer server(LocalWebServer::Mode::Answer, Ok("Version=9.0.0\n"));
    control.SetHomePageURL(QStringLiteral("http://home.example/download/"));
    control.SetServerHost(QStringLiteral("127.0.0.1"));
    control.SetServerPort(server.Port());
    control.SetVersionFileURL(QStringLiteral("http://127.0.0.1/wdo_version.htm"));
    control.SetCurrentVersion(30000);
    dialogs->Expect([](QDialog& window) {
        auto* link = gui_testing::Find<QLabel>(&window, QStringLiteral("lblHomePage"));
        ASSERT_TRUE(link->text().contains(QStringLiteral("http://home.example/download/")));
        // Emitting the signal does what a click would; the journal then shows whether the control
        // handed the address to the shell.
        emit link->linkActivated(QStringLiteral("http://home.example/download/"));
    });
    control.CheckForUpdate();
    // Read after the check, by which time the dialog handler has activated the link.
    const auto journal = winsys::ReadJournal(machine.Get());
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [](const winsys::JournalEntry& entry) {
        return entry.event == "ShellExecute" &&
               entry.Get("target") == "http://home.example/download/";
    }));
}

// Results are major times 10000 plus minor times 100 plus patch, or -1 on failure: 4.1.1 gives
// 40101, 1.02.3 gives 10203; 21473.99.99 is accepted while 21474.0.0 and a minor of 100 are
// refused.
TEST(UpdateCheckParseTest, VersionNumbersOfTheFile) {
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=4.1.1"), 40101);
    // The key's case and the spaces around the line do not matter, and the first matching line
    // wins over the later 9.9.9.
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("x\n  VERSION=0.0.7  \r\nVersion=9.9.9"), 7);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=-1.0.0"), -1);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=1.2.3.4"), -1);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile(""), -1);
    // Tab, vertical tab and form feed count as space around the key and the equals sign.
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("\tversion \v=\f 1.02.3\r"), 10203);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=21473.99.99"), 214739999);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=21474.0.0"), -1);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=1.100.0"), -1);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=1.2."), -1);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=000001.0.0"), -1);
    // "Versions" is not the key, so the second line decides.
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Versions=1.0.0\nVersion=2.0.0"), 20000);
    // The first line of the form decides; one with the key and another value does not.
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version=1.0.0 beta\nVersion=2.0.0"), 20000);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("Version: see below\nversion=2\nVersion = 9.1.0"),
              90100);
    // "version=2" is passed over, but "Version=1.2.x" is taken as the deciding line and its bad
    // number gives -1.
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("version=2\nVersion=1.2.x\n"), -1);
    // Saved with a byte order mark, or with CR alone as the line end.
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("\xEF\xBB\xBFVersion=9.1.0\r\n"), 90100);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("\xEF\xBB\xBF\r\nVersion=9.1.1"), 90101);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("<html>\rVersion=9.1.0\r</html>"), 90100);
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("version=2\rVersion=1.0.0 beta\rVersion=3.2.1\r"),
              30201);
    // The mark counts only at the very start; after another byte the line no longer matches.
    EXPECT_EQ(ctlTarnwick::ParseVersionFile("x\xEF\xBB\xBFVersion=9.1.0"), -1);
    EXPECT_EQ(ctlTarnwick::VersionText(40101), QStringLiteral("4.1.1"));
}

}  // namespace

// The program itself does not link the HTTP client: it loads the module beside it.
class UpdateCheckModuleTest : public UpdateCheckTest {
protected:
    // A test of this fixture may replace the maker; the destructor puts the linked-in bounded
    // maker back for the tests after it.
    ~UpdateCheckModuleTest() override { app::UseHttpGetMaker(&app::MakeBoundedHttpGet); }
};

TEST_F(UpdateCheckModuleTest, TheModuleBesideTheProgramMakesTheRequests) {
    QString why;
    // WENDARO_HTTP_MODULE_DIR is a build-time macro naming the module's folder; why receives the
    // reason when loading fails.
    const app::HttpGetMaker maker =
        app::LoadHttpGetMaker(QStringLiteral(WENDARO_HTTP_MODULE_DIR), &why);
    ASSERT_NE(maker, nullptr) << why.toStdString();
    // A different address shows the function came from the loaded module, not from the code linked
    // into the tests.
    EXPECT_NE(maker, &app::MakeBoundedHttpGet);
    app::UseHttpGetMaker(maker);
    LocalWebServer server(LocalWebServer::Mode::AskAccount, Ok("Version=3.1.0\n"));
    control.SetUserName(QStringLiteral("tester"));
    control.SetPassword(QStringLiteral("secret"));
    Check(server);
    EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::NewerVersion) << shownText.toStdString();
    // Two requests: the first is challenged for the account, the second carries it and gets the
    // 3.1.0 file.
    EXPECT_EQ(server.Requests().size(), 2);
}

TEST_F(UpdateCheckModuleTest, WithoutTheModuleTheCheckFailsAsWithoutANetwork) {
    // The tests' own folder holds no module.
    app::UseHttpGetMaker(nullptr);
    // The server answers normally, so an empty request list shows that without a maker the control
    // reached no server at all.
    LocalWebServer server(LocalWebServer::Mode::Answer, Ok("Version=3.1.0\n"));
    Check(server);
    EXPECT_EQ(control.LastOutcome(), ctlTarnwick::Outcome::Failed);
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("The check for program updates failed: ")));
    EXPECT_TRUE(shownText.contains(QStringLiteral("could not be fetched")));
    EXPECT_TRUE(shownText.contains(QStringLiteral("network module")));
    EXPECT_TRUE(shownText.contains(QString::fromLatin1(app::kHttpModuleFileName) +
                                   QStringLiteral(" is missing")))
        << shownText.toStdString();
    EXPECT_FALSE(linkShown);
    EXPECT_TRUE(server.Requests().isEmpty());
}

TEST_F(UpdateCheckModuleTest, AModuleThatIsNoLibraryIsRefused) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A file with the module's name but holding text, so the load must fail on its content rather
    // than on its absence.
    QFile junk(folder.filePath(QString::fromLatin1(app::kHttpModuleFileName)));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("no shared object");
    junk.close();
    QString why;
    EXPECT_EQ(app::LoadHttpGetMaker(folder.path(), &why), nullptr);
    EXPECT_TRUE(why.contains(QStringLiteral("could not be loaded"))) << why.toStdString();
}
