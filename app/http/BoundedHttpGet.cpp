/*
 * Runs one bounded HTTP/1.1 GET over a Qt socket and is driven only by the socket's signals. Start
 * opens a plain or TLS connection, SendRequest writes the request once the connection is up,
 * OnReadyRead drains the socket through the phases (Header, then Body or ChunkSize, ChunkData and
 * ChunkDataEnd), and OnClosed decides whether the close completed the answer. Across reads,
 * pending_ holds unparsed header bytes or chunk framing, while phase_, contentLength_ and
 * chunkLeft_ keep the parse position. Every end passes through Finish, which silences the socket
 * and emits Finished at most once.
 */
#include "app/http/BoundedHttpGet.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <utility>

namespace app {

namespace {

// What the socket may hold unread: the reads below take little more than a bound at a time.
constexpr qint64 kSocketBuffer = 16 * 1024;
// A chunk-size line is a hexadecimal number with optional extensions.
constexpr qsizetype kMaxChunkLine = 1024;

int DefaultPort(const QUrl& url) {
    return url.scheme() == QLatin1String("https") ? 443 : 80;
}

// The end of the header block (the index of its blank line's first byte after the last
// field), or -1 while it has not arrived.
qsizetype HeaderEnd(const QByteArray& bytes, qsizetype* blankLineLength) {
    // Whichever terminator starts first wins: for "A\n\nB\r\n\r\n", lf is 1 and crlf is 5, so the
    // header ends at 1 with a blank line of 2 bytes.
    const qsizetype crlf = bytes.indexOf("\r\n\r\n");
    const qsizetype lf = bytes.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf + 1 <= lf)) {
        *blankLineLength = 4;
        return crlf;
    }
    if (lf >= 0) {
        *blankLineLength = 2;
        return lf;
    }
    return -1;
}

}  // namespace

BoundedHttpGet::BoundedHttpGet(QUrl url, QByteArray authorization, qsizetype maxBodyBytes,
                               QObject* parent)
    : QObject(parent),
      url_(std::move(url)),
      authorization_(std::move(authorization)),
      maxBodyBytes_(maxBodyBytes) {}

BoundedHttpGet::~BoundedHttpGet() {
    Abort();
}

void BoundedHttpGet::Start() {
    const QString host = url_.host();
    const quint16 port = static_cast<quint16>(url_.port(DefaultPort(url_)));
    if (url_.scheme() == QLatin1String("https")) {
        // Without a TLS backend, Finish runs inside Start before any socket exists, so the
        // caller's handler is called before Start returns; Abort copes with the null socket.
        if (!QSslSocket::supportsSsl())
            return Finish(Failure::Connection,
                          QStringLiteral("this computer offers no encrypted connections"));
        auto* tls = new QSslSocket(this);
        socket_ = tls;
        // Waiting for encrypted rather than connected keeps the request, with its Authorization
        // field, unsent until the handshake is done.
        connect(tls, &QSslSocket::encrypted, this, &BoundedHttpGet::SendRequest);
    } else {
        socket_ = new QTcpSocket(this);
        connect(socket_, &QTcpSocket::connected, this, &BoundedHttpGet::SendRequest);
    }
    socket_->setReadBufferSize(kSocketBuffer);
    connect(socket_, &QTcpSocket::readyRead, this, &BoundedHttpGet::OnReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &BoundedHttpGet::OnClosed);
    // A remote close is the normal end of a "Connection: close" answer, so it goes to OnClosed,
    // which first reads what is left; any other error ends the request with the socket's own text.
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            OnClosed();
        else
            Finish(Failure::Connection, socket_->errorString());
    });
    if (auto* tls = qobject_cast<QSslSocket*>(socket_))
        tls->connectToHostEncrypted(host, port);
    else
        socket_->connectToHost(host, port);
}

void BoundedHttpGet::Abort() {
    finished_ = true;
    if (socket_ != nullptr) {
        // Dropping every connection from the socket to this object before abort keeps the signals
        // abort may raise from re-entering OnClosed or Finish.
        socket_->disconnect(this);
        socket_->abort();
    }
}

void BoundedHttpGet::SendRequest() {
    QByteArray target = url_.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url_.hasQuery())
        target += '?' + url_.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url_.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url_.port(DefaultPort(url_)) != DefaultPort(url_))
        host += ':' + QByteArray::number(url_.port());
    // "Connection: close" lets the end of the connection mark the end of a body that has no
    // length, which OnClosed relies on.
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host +
                         "\r\nUser-Agent: Wendaro\r\nAccept: */*\r\nConnection: close\r\n";
    if (!authorization_.isEmpty())
        request += "Authorization: " + authorization_ + "\r\n";
    request += "\r\n";
    socket_->write(request);
}

void BoundedHttpGet::OnReadyRead() {
    bool interimTaken = false;  // an interim answer may leave the real header unread
    // After an interim answer one more pass runs even with the socket empty, since the next header
    // may already sit in pending_; std::exchange grants exactly one such pass per interim answer.
    while (!finished_ && (socket_->bytesAvailable() > 0 || std::exchange(interimTaken, false))) {
        if (phase_ != Phase::Header) {
            if (!TakeBody(socket_->read(kSocketBuffer)))
                return;
            continue;
        }
        // Never more than one byte past the bound, so a long header line ends the request
        // as soon as it passes the bound.
        pending_ += socket_->read(kMaxHeaderBytes + 4 - pending_.size());
        qsizetype blankLine = 0;
        const qsizetype end = HeaderEnd(pending_, &blankLine);
        // With no blank line yet, the loop goes back to read more until pending_ passes the bound;
        // when the socket is empty, the loop stops and the next readyRead resumes it.
        if (end < 0 || end > kMaxHeaderBytes) {
            if (pending_.size() > kMaxHeaderBytes)
                return Finish(Failure::HeaderTooLarge);
            continue;
        }
        const QByteArray rest = pending_.mid(end + blankLine);
        const QByteArray header = pending_.left(end);
        pending_.clear();
        if (!TakeHeader(header))
            return Finish(Failure::Malformed, QStringLiteral("the server's answer is no HTTP"));
        if (answer_.status < 200) {
            // An interim answer (100 Continue): the real one follows.
            pending_ = rest;
            // TakeHeader has already set the phase to Body and may have set a length, so all
            // header state is reset before the real header is parsed.
            answer_ = Answer();
            contentLength_ = -1;
            phase_ = Phase::Header;
            interimTaken = true;
            continue;
        }
        if (answer_.status >= 300)
            return Finish();  // only the header counts for a redirect or a refusal
        if (contentLength_ > maxBodyBytes_)
            return Finish(Failure::BodyTooLarge);
        if (contentLength_ == 0)
            return Finish();
        if (!TakeBody(rest))
            return;
    }
}

void BoundedHttpGet::OnClosed() {
    if (finished_)
        return;
    // Data can still be unread when the close is reported, so it is drained first; that may
    // complete the answer and finish the request.
    OnReadyRead();
    if (finished_)
        return;
    if (phase_ == Phase::Header)
        return Finish(Failure::Malformed,
                      QStringLiteral("the server closed the connection without an answer"));
    // Only a body with neither Content-Length nor chunking ends normally by close; an unreached
    // length, or any chunk phase, means the answer was cut short.
    if (phase_ != Phase::Body || contentLength_ >= 0)
        return Finish(Failure::Malformed, QStringLiteral("the server's answer was cut short"));
    Finish();
}

bool BoundedHttpGet::TakeHeader(const QByteArray& header) {
    const QList<QByteArray> lines = header.split('\n');
    const QByteArray statusLine = lines.first().trimmed();
    const QList<QByteArray> words = statusLine.split(' ');
    // "HTTP/1.1 200 OK" gives 200; "HTTP/1.1 2x0" fails the number check, "HTTP/1.1 99 x" fails
    // the three-character rule, and "099" fails the check below it.
    if (words.size() < 2 || !words[0].startsWith("HTTP/1.") || words[1].size() != 3)
        return false;
    bool ok = false;
    answer_.status = words[1].toInt(&ok);
    if (!ok || answer_.status < 100)
        return false;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            const qint64 length = value.toLongLong(&ok);
            // Repeated Content-Length fields must agree: "5" twice passes, while "5" then "6"
            // rejects the answer.
            if (!ok || length < 0 || (contentLength_ >= 0 && contentLength_ != length))
                return false;
            contentLength_ = length;
        } else if (name == "transfer-encoding") {
            // Only the last Transfer-Encoding field counts, and only its final coding: "gzip,
            // chunked" is chunked, "chunked, gzip" is not.
            chunked = value.toLower().endsWith("chunked");
        } else if (name == "location") {
            answer_.location = value;
        } else if (name == "www-authenticate") {
            answer_.challenges << value;
        }
    }
    if (chunked) {
        contentLength_ = -1;
        phase_ = Phase::ChunkSize;
    } else {
        phase_ = Phase::Body;
    }
    return true;
}

bool BoundedHttpGet::TakeBody(const QByteArray& bytes) {
    if (phase_ != Phase::Body)
        return TakeChunked(bytes);
    answer_.body += bytes;
    // With a known length, bytes past it are dropped: a length of 10 with 12 bytes held truncates
    // to 10 and finishes. That length already passed the bound check.
    if (contentLength_ >= 0 && answer_.body.size() >= contentLength_) {
        answer_.body.truncate(contentLength_);
        Finish();
        return false;
    }
    if (answer_.body.size() > maxBodyBytes_) {
        Finish(Failure::BodyTooLarge);
        return false;
    }
    return true;
}

bool BoundedHttpGet::TakeChunked(const QByteArray& bytes) {
    pending_ += bytes;
    while (!pending_.isEmpty()) {
        if (phase_ == Phase::ChunkData) {
            const qsizetype take = std::min<qint64>(chunkLeft_, pending_.size());
            answer_.body += pending_.left(take);
            pending_.remove(0, take);
            chunkLeft_ -= take;
            // Whatever the chunk's size line said, the body never grows past the bound.
            if (answer_.body.size() > maxBodyBytes_) {
                Finish(Failure::BodyTooLarge);
                return false;
            }
            if (chunkLeft_ == 0)
                phase_ = Phase::ChunkDataEnd;
            continue;
        }
        const qsizetype newline = pending_.indexOf('\n');
        if (newline < 0) {
            if (pending_.size() > kMaxChunkLine) {
                Finish(Failure::Malformed, QStringLiteral("the server's answer is no HTTP"));
                return false;
            }
            return true;
        }
        const QByteArray line = pending_.left(newline).trimmed();
        pending_.remove(0, newline + 1);
        if (phase_ == Phase::ChunkDataEnd) {
            // Chunk data longer than its declared size lands here and is rejected.
            if (!line.isEmpty()) {
                Finish(Failure::Malformed, QStringLiteral("the server's answer is no HTTP"));
                return false;
            }
            phase_ = Phase::ChunkSize;
            continue;
        }
        bool ok = false;
        const qsizetype extensions = line.indexOf(';');
        // Extensions after ";" are ignored, and the size is hexadecimal: "1a;name=x" means 26
        // bytes.
        const qint64 size =
            (extensions < 0 ? line : line.left(extensions)).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            Finish(Failure::Malformed, QStringLiteral("the server's answer is no HTTP"));
            return false;
        }
        if (size == 0) {
            Finish();  // the last chunk; trailer fields are of no interest
            return false;
        }
        // Compared as what is left under the bound: a size near the largest number would
        // overflow the sum of it and the body.
        if (size > maxBodyBytes_ - answer_.body.size()) {
            Finish(Failure::BodyTooLarge);
            return false;
        }
        chunkLeft_ = size;
        phase_ = Phase::ChunkData;
    }
    return true;
}

void BoundedHttpGet::Finish(Failure failure, const QString& why) {
    // A second Finish does nothing, so Finished comes at most once even when a read and an error
    // both end the request.
    if (finished_)
        return;
    Abort();
    answer_.failure = failure;
    answer_.why = why;
    // The body survives only a 2xx answer without failure; a redirect, a refusal or a failure
    // leaves it empty.
    if (failure != Failure::None || answer_.status < 200 || answer_.status >= 300)
        answer_.body.clear();
    emit Finished();
}

}  // namespace app

namespace app {

HttpGet* MakeBoundedHttpGet(const QUrl& url, const QByteArray& authorization,
                            qsizetype maxBodyBytes, std::function<void()> finished) {
    // The request has no parent, so the caller owns it; Start is not called here.
    auto* request = new BoundedHttpGet(url, authorization, maxBodyBytes);
    QObject::connect(request, &BoundedHttpGet::Finished, request, std::move(finished));
    return request;
}

}  // namespace app
