#pragma once
// One HTTP/1.1 GET of a small file, bounded so that a hostile or broken server cannot stretch
// it: the status line and header fields together take at most kMaxHeaderBytes, the body at
// most the size the caller gives, and the socket buffers little more than that. Plain TCP
// for http, TLS with the system's certificates for https (a certificate error ends the
// request).
//
// The request runs in the caller's event loop and reports once, through Finished(), so the
// windows stay usable meanwhile; Abort() ends it without a report. One request per
// connection ("Connection: close"). Redirects and accounts are the caller's: the answer
// carries the status, the Location field and the WWW-Authenticate fields, and the body only
// for a 2xx status.

#include <QByteArray>
#include <QObject>
#include <QUrl>
#include <functional>

#include "app/HttpGet.h"

class QTcpSocket;

namespace app {

class BoundedHttpGet : public QObject, public HttpGet {
    Q_OBJECT

public:
    // `url` is http or https with a host; `authorization` (may be empty) is sent as the
    // Authorization field.
    BoundedHttpGet(QUrl url, QByteArray authorization, qsizetype maxBodyBytes,
                   QObject* parent = nullptr);
    ~BoundedHttpGet() override;

    // Connects and sends; a failure before any connection reports at once.
    void Start() override;
    // Ends the request; Finished() does not come any more.
    void Abort() override;
    bool IsFinished() const override { return finished_; }
    const Answer& Result() const override { return answer_; }

signals:
    void Finished();

private:
    enum class Phase { Header, Body, ChunkSize, ChunkData, ChunkDataEnd };

    void SendRequest();
    void OnReadyRead();
    void OnClosed();
    // Takes the header block (without the blank line); false when it is no HTTP answer.
    bool TakeHeader(const QByteArray& header);
    // Takes bytes of the body; false once the request has finished.
    bool TakeBody(const QByteArray& bytes);
    bool TakeChunked(const QByteArray& bytes);
    void Finish(Failure failure = Failure::None, const QString& why = {});

    QUrl url_;
    QByteArray authorization_;
    qsizetype maxBodyBytes_;
    QTcpSocket* socket_ = nullptr;
    Phase phase_ = Phase::Header;
    QByteArray pending_;  // header bytes, or chunk framing, not taken yet
    qint64 contentLength_ = -1;
    qint64 chunkLeft_ = 0;
    bool finished_ = false;
    Answer answer_;
};

// The maker the module hands out (HttpGetMaker): `finished` follows Finished().
HttpGet* MakeBoundedHttpGet(const QUrl& url, const QByteArray& authorization,
                            qsizetype maxBodyBytes, std::function<void()> finished);

}  // namespace app
