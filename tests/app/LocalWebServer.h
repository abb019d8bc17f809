#pragma once
// A web server of the test on a loopback address (127.0.0.1 unless another 127.x address is
// given) that answers every request with one canned answer (or the answer set for its path),
// stays silent, streams more than any version file, asks for an account first, sends an
// endless header line, trickles its answer byte by byte, or holds its answer until released;
// it records the requests it received. An answer ends with the end of the connection. Whatever it
// streams is bounded, so it stops by itself.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

namespace update_testing {

class LocalWebServer : public QObject {
public:
    enum class Mode { Answer, Silent, Stream, AskAccount, HugeHeader, Trickle, Hold };

    // The most a streaming answer sends before it gives up on the client.
    static constexpr qint64 kMaxStreamed = 64LL * 1024 * 1024;

    explicit LocalWebServer(Mode mode, QByteArray answer = {},
                            const QHostAddress& address = QHostAddress::LocalHost)
        : mode_(mode), answer_(std::move(answer)) {
        EXPECT_TRUE(server_.listen(address, 0)) << address.toString().toStdString();
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            }
        });
    }
    int Port() const { return server_.serverPort(); }
    // "http://<address>:<port>"
    QByteArray Origin() const {
        return "http://" + server_.serverAddress().toString().toLatin1() + ':' +
               QByteArray::number(Port());
    }
    const QList<QByteArray>& Requests() const { return requests_; }
    // The answer for requests of this path (the canned answer serves all others).
    void AnswerPath(const QByteArray& path, const QByteArray& answer) { byPath_[path] = answer; }
    // AskAccount: only requests of these paths are asked (all when none is named).
    void AskAccountFor(const QByteArray& path) { askPaths_ << path; }
    // Hold: the held requests (and every later one) are answered now.
    void Release() {
        released_ = true;
        for (const QPointer<QTcpSocket>& socket : held_)
            if (socket != nullptr)
                Answer(socket, true);
        held_.clear();
    }
    // What a streaming answer has sent so far.
    qint64 Streamed() const { return streamed_; }

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        requests_ << pending;
        const bool authorized = pending.toLower().contains("\r\nauthorization: basic ");
        const QByteArray path = pending.mid(4, pending.indexOf(' ', 4) - 4);
        pending.clear();
        switch (mode_) {
            case Mode::Silent:
                return;
            case Mode::Stream:
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
                socket->write("Version=9.9.9\n" + QByteArray(64 * 1024, 'x'));
                socket->flush();
                return;
            case Mode::HugeHeader:
                socket->write("HTTP/1.1 200 OK\r\nX-Filler: ");
                connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { Feed(socket); });
                Feed(socket);
                return;
            case Mode::Trickle: {
                auto* timer = new QTimer(socket);
                connect(timer, &QTimer::timeout, socket, [this, socket, timer] {
                    static const QByteArray answer =
                        "HTTP/1.1 200 OK\r\nX-Slow: " + QByteArray(1000, 's') + "\r\n\r\n";
                    if (streamed_ >= answer.size()) {
                        timer->stop();
                        return;
                    }
                    socket->write(answer.mid(streamed_++, 1));
                });
                timer->start(100);
                return;
            }
            case Mode::Hold:
                if (!released_) {
                    held_ << QPointer<QTcpSocket>(socket);
                    return;
                }
                break;
            case Mode::AskAccount:
            case Mode::Answer:
                break;
        }
        Answer(socket, authorized, path);
    }

    void Answer(QTcpSocket* socket, bool authorized, const QByteArray& path = {}) {
        const bool ask = askPaths_.isEmpty() || askPaths_.contains(path);
        if (mode_ == Mode::AskAccount && ask && !authorized) {
            socket->write(
                "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"updates\"\r\n"
                "Content-Length: 0\r\n\r\n");
            return;
        }
        socket->write(byPath_.value(path, answer_));
        socket->disconnectFromHost();  // after the answer is written, as HTTP/1.0 does
    }

    // Keeps a header line growing while the client reads, up to kMaxStreamed.
    void Feed(QTcpSocket* socket) {
        static const QByteArray piece(64 * 1024, 'a');
        while (socket->state() == QAbstractSocket::ConnectedState &&
               socket->bytesToWrite() < 4 * piece.size() && streamed_ < kMaxStreamed) {
            socket->write(piece);
            streamed_ += piece.size();
        }
    }

    Mode mode_;
    QByteArray answer_;
    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QMap<QByteArray, QByteArray> byPath_;
    QList<QByteArray> requests_;
    QList<QByteArray> askPaths_;
    QList<QPointer<QTcpSocket>> held_;
    bool released_ = false;
    qint64 streamed_ = 0;
};

inline QByteArray Ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

inline QByteArray RedirectTo(const QByteArray& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n";
}

}  // namespace update_testing
