#pragma once
// The version checker: a small control that the main window carries (invisible) and sets by
// property name before it calls CheckForUpdate. The check fetches the version file over
// HTTP or HTTPS, reads the newest version number from it (format: README, "Update check"),
// compares it with CurrentVersion and shows the outcome in a window of its own: up to date,
// a newer version with the home-page link, or the error.
//
// The request goes to ServerHost:ServerPort with the scheme and path of VersionFileURL
// (redirects followed up to three times, never from https to http). The account (UserName,
// Password) answers a challenge only from that server (same scheme, host and port) and
// never after a redirect led elsewhere; over HTTPS, and over plain HTTP only when both the
// address and the server the request goes to (their parsed hosts, in any case) are the
// user's own, not the built-in one. Neither is ever logged or shown. The answer's header
// may hold at most HttpGet::kMaxHeaderBytes, the file at most kMaxVersionFileSize bytes,
// and the whole check takes at most Timeout seconds, during which the window stays usable;
// a file that cannot be read is an error, never a newer version.
//
// One check runs at a time: a second call during a check does nothing. Cancel() (the
// window's unload) ends a running check, and then nothing is shown.

#include <QString>
#include <QWidget>

class QEventLoop;

namespace app {

class ctlTarnwick : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString ServerHost READ ServerHost WRITE SetServerHost)
    Q_PROPERTY(int ServerPort READ ServerPort WRITE SetServerPort)
    Q_PROPERTY(QString VersionFileURL READ VersionFileURL WRITE SetVersionFileURL)
    Q_PROPERTY(QString HomePageURL READ HomePageURL WRITE SetHomePageURL)
    Q_PROPERTY(QString UserName READ UserName WRITE SetUserName)
    Q_PROPERTY(QString Password READ Password WRITE SetPassword)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int CurrentVersion READ CurrentVersion WRITE SetCurrentVersion)
    Q_PROPERTY(int Timeout READ Timeout WRITE SetTimeout)

public:
    // The product's own web server.
    static constexpr const char* kDefaultHost = "www.wendaro.example";
    static constexpr const char* kDefaultRootURL = "http://www.wendaro.example/";
    static constexpr const char* kVersionFileName = "wdo_version.htm";
    static constexpr int kMaxVersionFileSize = 4096;

    enum class Outcome { NotChecked, UpToDate, NewerVersion, Failed };

    explicit ctlTarnwick(QWidget* parent = nullptr);
    ~ctlTarnwick() override;

    QString ServerHost() const { return host_; }
    void SetServerHost(const QString& host) { host_ = host; }
    int ServerPort() const { return port_; }
    void SetServerPort(int port) { port_ = port; }
    QString VersionFileURL() const { return url_; }
    void SetVersionFileURL(const QString& url) { url_ = url; }
    QString HomePageURL() const { return homePage_; }
    void SetHomePageURL(const QString& url) { homePage_ = url; }
    QString UserName() const { return userName_; }
    void SetUserName(const QString& name) { userName_ = name; }
    // Write only: reads give nothing, so the credential never leaves the control.
    QString Password() const { return {}; }
    void SetPassword(const QString& password) { password_ = password; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    int CurrentVersion() const { return currentVersion_; }
    void SetCurrentVersion(int version) { currentVersion_ = version; }
    // Seconds the whole check may take.
    int Timeout() const { return timeoutSeconds_; }
    void SetTimeout(int seconds) { timeoutSeconds_ = seconds; }

    // Fetches, compares and shows the outcome.
    Q_INVOKABLE void CheckForUpdate();
    bool IsChecking() const { return checking_; }
    // Ends a running check; its outcome is not shown.
    void Cancel();

    Outcome LastOutcome() const { return outcome_; }
    int LatestVersion() const { return latestVersion_; }
    // The text the window showed last.
    QString LastMessage() const { return message_; }

    // The version number of the file's text ("Version=3.1.0" gives 30100); -1 when it has
    // no valid version line.
    static int ParseVersionFile(const QByteArray& contents);
    static QString VersionText(int version);

private:
    // False when the check was cancelled.
    bool Fetch();
    void ShowOutcome();

    QString host_ = QString::fromLatin1(kDefaultHost);
    int port_ = 80;
    QString url_ = QString::fromLatin1(kDefaultRootURL) + QString::fromLatin1(kVersionFileName);
    QString homePage_ = QString::fromLatin1(kDefaultRootURL);
    QString userName_;
    QString password_;
    QString caption_ = QStringLiteral("Check for Program Updates");
    int currentVersion_ = 0;
    int timeoutSeconds_ = 15;

    Outcome outcome_ = Outcome::NotChecked;
    int latestVersion_ = -1;
    QString message_;
    bool checking_ = false;
    bool cancelled_ = false;
    QEventLoop* waiting_ = nullptr;  // the running check's wait
};

}  // namespace app
