#include "app/ctlTarnwick.h"

#include <QAuthenticator>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/VersionFile.h"
#include "platform/modLogging.h"
#include "ui/AnsiText.h"
#include "ui/DialogRunner.h"
#include "ui/FormSupport.h"
#include "winsys/Shell.h"

namespace app {

ctlTarnwick::ctlTarnwick(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctlTarnwick1"));
    hide();
}

QString ctlTarnwick::VersionText(int version) {
    return QStringLiteral("%1.%2.%3")
        .arg(version / 10000)
        .arg(version / 100 % 100)
        .arg(version % 100);
}

int ctlTarnwick::ParseVersionFile(const QByteArray& contents) {
    return ParseVersionText(std::string_view(contents.constData(), contents.size()));
}

void ctlTarnwick::CheckForUpdate() {
    outcome_ = Outcome::NotChecked;
    latestVersion_ = -1;
    message_.clear();
    {
        const ui::HourglassGuard hourglass;
        Fetch();
    }
    ShowOutcome();
}

void ctlTarnwick::Fetch() {
    const QString appName = QStringLiteral("Wendaro");
    auto fail = [this](const QString& why) {
        outcome_ = Outcome::Failed;
        message_ = QStringLiteral("The check for program updates failed: %1").arg(why);
        platform::modLogging::LogMessage("ctlTarnwick - " + ui::FromQString(message_),
                                         platform::modLogging::LOG_WARNING);
    };

    QUrl url(url_.trimmed());
    if (url.isRelative() && !url_.trimmed().startsWith(QLatin1Char('/')))
        url = QUrl(QStringLiteral("http://") + url_.trimmed());
    if (url.scheme().isEmpty())
        url.setScheme(QStringLiteral("http"));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return fail(QStringLiteral("the address of the version file is no web address."));
    if (!host_.trimmed().isEmpty())
        url.setHost(host_.trimmed());
    if (port_ <= 0 || port_ > 65535)
        return fail(QStringLiteral("the port %1 is no port of a server.").arg(port_));
    url.setPort(port_);
    if (!url.isValid() || url.host().isEmpty())
        return fail(QStringLiteral("the address of the version file is not valid."));
    const QString shownUrl = url.toString(QUrl::RemoveUserInfo);

    // The built-in address never gets the account over plain HTTP; an address the user set
    // to plain HTTP is the user's choice.
    const QString builtIn =
        QString::fromLatin1(kDefaultRootURL) + QString::fromLatin1(kVersionFileName);
    const bool accountAllowed = scheme == QLatin1String("https") || url_.trimmed() != builtIn;

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(3);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutSeconds_ * 1000);

    bool accountOffered = false;
    bool accountRefused = false;
    connect(&manager, &QNetworkAccessManager::authenticationRequired, this,
            [&](QNetworkReply*, QAuthenticator* authenticator) {
                if (userName_.isEmpty() || accountOffered || !accountAllowed) {
                    accountRefused = !userName_.isEmpty() && !accountAllowed;
                    return;
                }
                accountOffered = true;
                authenticator->setUser(userName_);
                authenticator->setPassword(password_);
            });

    QNetworkReply* reply = manager.get(request);
    QByteArray contents;
    bool tooLarge = false;
    bool timedOut = false;
    auto readSome = [&] {
        contents += reply->read(kMaxVersionFileSize + 1 - contents.size());
        if (contents.size() > kMaxVersionFileSize ||
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() >
                kMaxVersionFileSize) {
            tooLarge = true;
            reply->abort();
        }
    };
    QEventLoop loop;
    connect(reply, &QNetworkReply::readyRead, &loop, readSome);
    connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() >
            kMaxVersionFileSize) {
            tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeoutSeconds_ * 1000);
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    if (!tooLarge && !timedOut && reply->error() == QNetworkReply::NoError)
        readSome();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    reply->deleteLater();

    if (tooLarge)
        return fail(QStringLiteral("the version file at %1 is larger than %2 bytes.")
                        .arg(shownUrl)
                        .arg(kMaxVersionFileSize));
    if (timedOut || error == QNetworkReply::OperationCanceledError ||
        error == QNetworkReply::TimeoutError)
        return fail(
            QStringLiteral("the server did not answer within %1 seconds.").arg(timeoutSeconds_));
    if (accountRefused)
        return fail(QStringLiteral(
            "the server asks for the account, which is not sent over an unencrypted connection."));
    if (status >= 400 || error != QNetworkReply::NoError) {
        if (status >= 400)
            return fail(QStringLiteral("the server answered %1 for %2.").arg(status).arg(shownUrl));
        return fail(QStringLiteral("%1 could not be fetched (%2).").arg(shownUrl, errorText));
    }
    latestVersion_ = ParseVersionFile(contents);
    if (latestVersion_ < 0)
        return fail(
            QStringLiteral("the version file at %1 holds no version number.").arg(shownUrl));
    if (latestVersion_ > currentVersion_) {
        outcome_ = Outcome::NewerVersion;
        message_ = QStringLiteral("A newer version of %1 is available: %2 (you have %3).")
                       .arg(appName, VersionText(latestVersion_), VersionText(currentVersion_));
    } else {
        outcome_ = Outcome::UpToDate;
        message_ = QStringLiteral("You have the newest version of %1 (%2).")
                       .arg(appName, VersionText(currentVersion_));
    }
}

void ctlTarnwick::ShowOutcome() {
    QDialog window(parentWidget());
    window.setObjectName(QStringLiteral("frmTarnwick"));
    window.setWindowTitle(caption_);
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QLabel(message_, &window);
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
    ui::RunDialog(window);
}

}  // namespace app
