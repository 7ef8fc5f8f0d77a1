#pragma once
// An HTTP server on 127.0.0.1 that answers every request with the same bytes (or not at
// all), for servers that misbehave. It runs on the test's thread: the client's own local
// event loop serves it while the client waits for its answer.

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <stdexcept>

namespace ntx::test {

class CannedHttpServer {
  public:
    // `answer` is sent whole once a request has arrived whole; an empty one never answers.
    explicit CannedHttpServer(QByteArray answer) : answer_(std::move(answer)) {
        if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no port");
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    [[nodiscard]] QUrl root() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()));
    }
    [[nodiscard]] int requests() const { return requests_; }

    // A whole HTTP/1.1 answer with `status`, `contentType` and `body`.
    static QByteArray answer(int status, const QByteArray& contentType, const QByteArray& body) {
        return "HTTP/1.1 " + QByteArray::number(status) +
               " Whatever\r\nContent-Type: " + contentType +
               "\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

  private:
    void accept() {
        while (QTcpSocket* s = server_.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { read(s); });
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    }

    // Answers once the headers and the body they announce are in.
    void read(QTcpSocket* s) {
        QByteArray& in = pending_[s];
        in += s->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0) return;
        qsizetype length = 0;
        for (const QByteArray& line : in.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (in.size() < end + 4 + length) return;
        pending_.remove(s);
        ++requests_;
        if (answer_.isEmpty()) return;
        s->write(answer_);
        s->disconnectFromHost();
    }

    QByteArray answer_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    int requests_ = 0;
};

}  // namespace ntx::test
