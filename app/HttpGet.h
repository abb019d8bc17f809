#pragma once
// One bounded HTTP GET of a small file, as the update check makes it (the client is
// app/http/BoundedHttpGet). The client needs Qt's network library, which brings Kerberos,
// GSSAPI and proxy libraries with it; loading those would cost every start of the program,
// so the client is built as a module beside the program and loaded the first time a request
// is made.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

namespace app {

class HttpGet {
public:
    static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;

    enum class Failure { None, Connection, HeaderTooLarge, BodyTooLarge, Malformed };

    struct Answer {
        Failure failure = Failure::None;
        QString why;  // what went wrong, for Connection and Malformed
        int status = 0;
        QByteArray location;
        QList<QByteArray> challenges;  // the WWW-Authenticate fields
        QByteArray body;
    };

    HttpGet() = default;
    virtual ~HttpGet() = default;
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    // Connects and sends; a failure before any connection reports at once.
    virtual void Start() = 0;
    // Ends the request; it does not report any more.
    virtual void Abort() = 0;
    virtual bool IsFinished() const = 0;
    virtual const Answer& Result() const = 0;
};

// Makes a request of `url` (http or https with a host) that sends `authorization` (may be
// empty) as the Authorization field, takes at most `maxBodyBytes` of body and calls
// `finished` once when it has finished, in the caller's event loop.
using HttpGetMaker = HttpGet* (*)(const QUrl& url, const QByteArray& authorization,
                                  qsizetype maxBodyBytes, std::function<void()> finished);

// The module's file name (in the program's folder) and the name of its maker.
extern const char* const kHttpModuleFileName;
inline constexpr char kHttpMakerSymbol[] = "WendaroMakeHttpGet";

// The maker of the module in `folder`, loaded once and kept; null with `why` set when the
// module is missing or unusable.
HttpGetMaker LoadHttpGetMaker(const QString& folder, QString* why);

// A request through the maker given to UseHttpGetMaker, else through the module in the
// program's folder; null with `why` set when the module cannot be loaded.
std::unique_ptr<HttpGet> MakeHttpGet(const QUrl& url, const QByteArray& authorization,
                                     qsizetype maxBodyBytes, std::function<void()> finished,
                                     QString* why);

// Makes MakeHttpGet use `maker` (a program that links the client itself); null goes back
// to the module.
void UseHttpGetMaker(HttpGetMaker maker);

}  // namespace app
