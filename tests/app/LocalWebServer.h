#pragma once
// A web server of the test on a loopback port (127.0.0.1 only) that answers every request
// with one canned answer, stays silent, streams more than any version file, or asks for an
// account first; it records the requests it received.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace update_testing {

// Answers every request with one canned answer; records the requests.
class LocalWebServer : public QObject {
public:
    enum class Mode { Answer, Silent, Stream, AskAccount };

    explicit LocalWebServer(Mode mode, QByteArray answer = {})
        : mode_(mode), answer_(std::move(answer)) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            }
        });
    }
    int Port() const { return server_.serverPort(); }
    const QList<QByteArray>& Requests() const { return requests_; }

private:
    void Serve(QTcpSocket* socket) {
        QByteArray& pending = buffers_[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        requests_ << pending;
        const bool authorized = pending.toLower().contains("\r\nauthorization: basic ");
        pending.clear();
        switch (mode_) {
            case Mode::Silent:
                return;
            case Mode::Stream: {
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
                socket->write("Version=9.9.9\n" + QByteArray(64 * 1024, 'x'));
                socket->flush();
                return;
            }
            case Mode::AskAccount:
                if (!authorized) {
                    socket->write(
                        "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"updates\"\r\n"
                        "Content-Length: 0\r\n\r\n");
                    return;
                }
                [[fallthrough]];
            case Mode::Answer:
                socket->write(answer_);
                socket->flush();
                return;
        }
    }

    Mode mode_;
    QByteArray answer_;
    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QList<QByteArray> requests_;
};

inline QByteArray Ok(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

}  // namespace update_testing
