/*
 * Checks for a newer program version from a hidden widget, without showing itself. CheckForUpdate
 * resets the result, then runs Fetch under an hourglass. Fetch builds the address, sends a GET,
 * and waits in a nested event loop until the request finishes, a deadline fires or Cancel quits
 * the loop through waiting_. Along the way it follows up to three redirects and answers one Basic
 * challenge with the account. The result lands in outcome_, latestVersion_ and message_, and
 * ShowOutcome then shows it in a modal dialog.
 */
#include "app/ctlTarnwick.h"

#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/HttpGet.h"
#include "app/VersionFile.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"
#include "winsys/Shell.h"

namespace app {

namespace {

// The fourth redirect fails the check, because the count is raised before it is compared.
constexpr int kMaxRedirects = 3;

int DefaultPort(const QUrl& url) {
    return url.scheme() == QLatin1String("https") ? 443 : 80;
}

// The same scheme, host and port.
bool SameServer(const QUrl& one, const QUrl& other) {
    return one.scheme() == other.scheme() &&
           one.host().compare(other.host(), Qt::CaseInsensitive) == 0 &&
           one.port(DefaultPort(one)) == other.port(DefaultPort(other));
}

bool IsBuiltInHost(QString host) {
    // Trailing dots are stripped, so "host." and "host.." still match the built-in host, compared
    // case-insensitively.
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    return host.compare(QString::fromLatin1(ctlTarnwick::kDefaultHost), Qt::CaseInsensitive) == 0;
}

bool IsRedirect(int status) {
    // Only these five are followed; any other 3xx status ends as a failure at the status check
    // further down.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The challenges of the WWW-Authenticate fields, each "scheme params".
QList<QByteArray> Challenges(const QList<QByteArray>& fields) {
    QList<QByteArray> challenges;
    for (const QByteArray& field : fields) {
        // With the fields "Basic realm=x, Digest realm=y, nonce=z", the pieces give two
        // challenges: "Basic realm=x" and "Digest realm=y, nonce=z". The lone "nonce=z" joins the
        // challenge before it. Pieces that come before any challenge are dropped.
        for (const QByteArray& piece : field.split(',')) {
            const QByteArray trimmed = piece.trimmed();
            const qsizetype blank = trimmed.indexOf(' ');
            // A piece without "=" before its first blank starts a challenge.
            if (!trimmed.isEmpty() &&
                !trimmed.left(blank < 0 ? trimmed.size() : blank).contains('='))
                challenges << trimmed;
            else if (!challenges.isEmpty())
                challenges.last() += ", " + trimmed;
        }
    }
    return challenges;
}

QByteArray BasicChallenge(const QList<QByteArray>& fields) {
    for (const QByteArray& challenge : Challenges(fields)) {
        // The challenge is lowercased, which lets the charset test in BasicAuthorization match
        // lowercase text only.
        const QByteArray lower = challenge.toLower();
        if (lower == "basic" || lower.startsWith("basic "))
            return lower;
    }
    return {};
}

// "Basic" and the account: in Latin-1 where it fits, else (and when the server asks for it)
// in UTF-8.
QByteArray BasicAuthorization(const QString& user, const QString& password,
                              const QByteArray& challenge) {
    const QString pair = user + QLatin1Char(':') + password;
    // "é" (0xE9) is still sent in Latin-1, but "€" (0x20AC) switches the whole pair to UTF-8.
    bool latin1 = !challenge.contains("charset=\"utf-8\"") && !challenge.contains("charset=utf-8");
    for (const QChar c : pair)
        latin1 = latin1 && c.unicode() <= 0xFF;
    return "Basic " + (latin1 ? pair.toLatin1() : pair.toUtf8()).toBase64();
}

}  // namespace

ctlTarnwick::ctlTarnwick(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctlTarnwick1"));
    hide();
}

QString ctlTarnwick::VersionText(int version) {
    // A version is major*10000 + minor*100 + revision; for example 20315 becomes "2.3.15".
    return QStringLiteral("%1.%2.%3")
        .arg(version / 10000)
        .arg(version / 100 % 100)
        .arg(version % 100);
}

int ctlTarnwick::ParseVersionFile(const QByteArray& contents) {
    return ParseVersionText(std::string_view(contents.constData(), contents.size()));
}

void ctlTarnwick::CheckForUpdate() {
    // The nested event loop in Fetch can deliver a second call while a check is running; that call
    // is ignored.
    if (checking_)
        return;  // one check at a time
    checking_ = true;
    cancelled_ = false;
    outcome_ = Outcome::NotChecked;
    latestVersion_ = -1;
    message_.clear();
    // The widget can be destroyed while Fetch's loop runs. Once that happens, no member may be
    // touched.
    const QPointer<ctlTarnwick> alive(this);
    bool completed = false;
    {
        const ui::HourglassGuard hourglass;
        completed = Fetch();
    }
    if (alive == nullptr)
        return;
    checking_ = false;
    // Not completed means cancelled or the program is ending. The result is reset so that no
    // partial outcome remains.
    if (!completed) {
        outcome_ = Outcome::NotChecked;
        latestVersion_ = -1;
        message_.clear();
        platform::modLogging::LogMessage("ctlTarnwick - the check was cancelled",
                                         platform::modLogging::LOG_INFORMATION);
        return;
    }
    ShowOutcome();
}

void ctlTarnwick::Cancel() {
    if (!checking_)
        return;
    // The flag is set before quitting, so that Fetch reads it once loop.exec returns.
    cancelled_ = true;
    if (waiting_ != nullptr)
        waiting_->quit();
}

ctlTarnwick::~ctlTarnwick() {
    // Quits a wait that is still running. Fetch then finds alive empty and returns without
    // touching members.
    Cancel();
}

bool ctlTarnwick::Fetch() {
    const QString appName = QStringLiteral("Wendaro");
    // A failure still completes the check and its message is shown; false is kept for cancellation
    // only.
    auto fail = [this](const QString& why) {
        outcome_ = Outcome::Failed;
        message_ = QStringLiteral("The check for program updates failed: %1").arg(why);
        platform::modLogging::LogMessage("ctlTarnwick - " + ui::FromQString(message_),
                                         platform::modLogging::LOG_WARNING);
        return true;
    };

    QUrl url(url_.trimmed());
    if (url.isRelative() && !url_.trimmed().startsWith(QLatin1Char('/')))
        url = QUrl(QStringLiteral("http://") + url_.trimmed());
    if (url.scheme().isEmpty())
        url.setScheme(QStringLiteral("http"));
    url.setScheme(url.scheme().toLower());
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return fail(QStringLiteral("the address of the version file is no web address."));
    // The built-in server is recognised both in the address as written and in the server
    // the request really goes to, which the server's host replaces: a Host left at its
    // default sends a user's own address to the built-in server.
    const bool writtenBuiltIn = IsBuiltInHost(url.host());
    if (!host_.trimmed().isEmpty())
        url.setHost(host_.trimmed());
    const bool builtInAddress = writtenBuiltIn || IsBuiltInHost(url.host());
    if (port_ <= 0 || port_ > 65535)
        return fail(QStringLiteral("the port %1 is no port of a server.").arg(port_));
    // The configured port always replaces any port written in the address.
    url.setPort(port_);
    if (!url.isValid() || url.host().isEmpty())
        return fail(QStringLiteral("the address of the version file is not valid."));
    // User info is stripped, so messages and the log never show an account written into the
    // address.
    const QString shownUrl = url.toString(QUrl::RemoveUserInfo);

    // The built-in server never gets the account over plain HTTP; a server of the user's own
    // over plain HTTP is the user's choice.
    const bool accountAllowed = scheme == QLatin1String("https") || !builtInAddress;

    QEventLoop loop;
    waiting_ = &loop;
    const QPointer<ctlTarnwick> alive(this);
    // Clearing waiting_ on every return keeps Cancel from quitting a loop that no longer exists.
    const auto stopWaiting = qScopeGuard([this, &alive] {
        if (alive != nullptr)
            waiting_ = nullptr;
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // One deadline covers the whole check, including redirects and the retry with the account.
    deadline.start(timeoutSeconds_ * 1000);

    QUrl target = url;
    QByteArray authorization;
    bool leftServer = false;  // a redirect led away from the server: no account any more
    int redirects = 0;
    QByteArray contents;
    for (;;) {
        // The account goes only to the original server. Once a redirect leaves it, leftServer
        // stays set, even if a later redirect comes back.
        const bool toServer = !leftServer && SameServer(target, url);
        const QString shownTarget = target.toString(QUrl::RemoveUserInfo);
        QString noClient;
        const std::unique_ptr<HttpGet> request = MakeHttpGet(
            target, toServer ? authorization : QByteArray(), kMaxVersionFileSize,
            [&loop] { loop.quit(); }, &noClient);
        if (request == nullptr)
            return fail(QStringLiteral("%1 could not be fetched (%2).").arg(shownTarget, noClient));
        request->Start();
        // A request that finished during Start has already called its callback, so waiting would
        // never end.
        if (!request->IsFinished())
            loop.exec();
        if (alive == nullptr)
            return false;
        // The loop returned with no finish, no timeout and no cancel, so it was quit from
        // elsewhere.
        if (cancelled_ || (!request->IsFinished() && !timedOut))
            return false;  // cancelled, or the program is ending and every wait returns
        if (timedOut)
            return fail(QStringLiteral("the server did not answer within %1 seconds.")
                            .arg(timeoutSeconds_));
        const HttpGet::Answer& answer = request->Result();
        switch (answer.failure) {
            case HttpGet::Failure::None:
                break;
            case HttpGet::Failure::HeaderTooLarge:
                return fail(QStringLiteral("the answer for %1 has a header larger than %2 bytes.")
                                .arg(shownTarget)
                                .arg(HttpGet::kMaxHeaderBytes));
            case HttpGet::Failure::BodyTooLarge:
                return fail(QStringLiteral("the version file at %1 is larger than %2 bytes.")
                                .arg(shownTarget)
                                .arg(kMaxVersionFileSize));
            case HttpGet::Failure::Connection:
            case HttpGet::Failure::Malformed:
                return fail(
                    QStringLiteral("%1 could not be fetched (%2).").arg(shownTarget, answer.why));
        }
        // Without a user name, a 401 falls through to the status check and fails there.
        if (answer.status == 401 && !userName_.isEmpty()) {
            if (!toServer)
                return fail(QStringLiteral("%1 asks for the account, which is sent to %2 only.")
                                .arg(shownTarget, shownUrl));
            if (!accountAllowed)
                return fail(
                    QStringLiteral("the server asks for the account, which is not sent "
                                   "over an unencrypted connection."));
            // The account was already sent once and refused, so it is not tried again.
            if (!authorization.isEmpty())
                return fail(QStringLiteral("the server refused the account."));
            const QByteArray basic = BasicChallenge(answer.challenges);
            if (basic.isEmpty())
                return fail(
                    QStringLiteral("the server asks for the account in a way this check "
                                   "does not support."));
            authorization = BasicAuthorization(userName_, password_, basic);
            // Retries the same target with the account; this does not count as a redirect.
            continue;
        }
        if (IsRedirect(answer.status)) {
            // A relative Location is resolved against the current target, not the first address.
            QUrl next = target.resolved(QUrl::fromEncoded(answer.location));
            next.setScheme(next.scheme().toLower());
            const bool web =
                next.scheme() == QLatin1String("http") || next.scheme() == QLatin1String("https");
            if (answer.location.isEmpty() || !next.isValid() || !web || next.host().isEmpty()) {
                return fail(QStringLiteral("%1 leads to no web address.").arg(shownTarget));
            }
            // A step from https down to http is refused even when the server stays the same.
            if (target.scheme() == QLatin1String("https") &&
                next.scheme() == QLatin1String("http")) {
                return fail(QStringLiteral("%1 leads to an unencrypted address.").arg(shownTarget));
            }
            if (++redirects > kMaxRedirects) {
                return fail(QStringLiteral("%1 leads on too often.").arg(shownUrl));
            }
            leftServer = leftServer || !SameServer(next, url);
            target = next;
            continue;
        }
        // Any status below 300 that reaches here, 2xx included, counts as success and its body is
        // taken.
        if (answer.status >= 300)
            return fail(QStringLiteral("the server answered %1 for %2.")
                            .arg(answer.status)
                            .arg(shownTarget));
        contents = answer.body;
        break;
    }

    latestVersion_ = ParseVersionFile(contents);
    if (latestVersion_ < 0)
        return fail(
            QStringLiteral("the version file at %1 holds no version number.").arg(shownUrl));
    // An equal or older published version counts as up to date.
    if (latestVersion_ > currentVersion_) {
        outcome_ = Outcome::NewerVersion;
        message_ = QStringLiteral("A newer version of %1 is available: %2 (you have %3).")
                       .arg(appName, VersionText(latestVersion_), VersionText(currentVersion_));
    } else {
        outcome_ = Outcome::UpToDate;
        message_ = QStringLiteral("You have the newest version of %1 (%2).")
                       .arg(appName, VersionText(currentVersion_));
    }
    return true;
}

void ctlTarnwick::ShowOutcome() {
    QDialog window(parentWidget());
    window.setObjectName(QStringLiteral("frmTarnwick"));
    window.setWindowTitle(caption_);
    auto* layout = new QVBoxLayout(&window);
    auto* text = ui::NewLabel(message_, &window);
    text->setObjectName(QStringLiteral("lblMessage"));
    text->setWordWrap(true);
    layout->addWidget(text);
    if (outcome_ == Outcome::NewerVersion) {
        auto* link = new QLabel(
            QStringLiteral("<a href=\"%1\">%1</a>").arg(homePage_.toHtmlEscaped()), &window);
        link->setObjectName(QStringLiteral("lblHomePage"));
        link->setTextFormat(Qt::RichText);
        connect(link, &QLabel::linkActivated, &window, [](const QString& address) {
            winsys::ShellExecuteA(0, "open", ui::FromQString(address).c_str(), nullptr, nullptr, 1);
        });
        layout->addWidget(link);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &window, &QDialog::accept);
    layout->addWidget(ok);
    // Blocks until the dialog is closed; all widgets are children of the dialog and go with it.
    ui::RunDialog(window);
}

}  // namespace app
