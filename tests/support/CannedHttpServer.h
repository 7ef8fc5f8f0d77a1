#pragma once
// An HTTP server on 127.0.0.1 (or another loopback address) for servers that misbehave or
// follow a script: it answers every request with the same bytes (or not at all), or with what
// a function of the request gives, at once or a byte at a time, and keeps what it was asked. It
// runs on the test's thread: the client's own local event loop serves it while the client waits for
// its answer.

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <vector>

namespace ntx::test {

class CannedHttpServer {
  public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
        QByteArray headers;  // the header lines as they came

        // The value of header `name` (any case); empty when it did not come.
        [[nodiscard]] QByteArray header(const QByteArray& name) const {
            for (const QByteArray& line : headers.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                    return line.mid(colon + 1).trimmed();
            }
            return {};
        }
    };
    // The whole answer to a request; an empty one never answers.
    using Answer = std::function<QByteArray(const Request&)>;

    // `answer` is sent whole once a request has arrived whole; an empty one never answers.
    explicit CannedHttpServer(QByteArray answer)
        : CannedHttpServer([fixed = std::move(answer)](const Request&) { return fixed; }) {}
    explicit CannedHttpServer(Answer answer)
        : CannedHttpServer(std::move(answer), QHostAddress(QHostAddress::LocalHost)) {}
    // Listening on `address` (Linux answers on every address of 127.0.0.0/8: a second
    // listener on 127.0.0.2 is another host to the client).
    CannedHttpServer(Answer answer, const QHostAddress& address) : answer_(std::move(answer)) {
        if (!server_.listen(address, 0)) throw std::runtime_error("no port");
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    [[nodiscard]] QUrl root() const {
        return QUrl(QStringLiteral("http://%1:%2/")
                        .arg(server_.serverAddress().toString())
                        .arg(server_.serverPort()));
    }
    // From now on answers are written one byte every `every`, as a server that trickles.
    void trickle(std::chrono::milliseconds every) { trickle_ = every; }
    [[nodiscard]] int requests() const { return static_cast<int>(asked_.size()); }
    [[nodiscard]] const std::vector<Request>& asked() const { return asked_; }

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
        const QList<QByteArray> first = in.left(in.indexOf("\r\n")).split(' ');
        asked_.push_back({first.value(0), first.value(1), in.mid(end + 4, length), in.left(end)});
        pending_.remove(s);
        const QByteArray answer = answer_(asked_.back());
        if (answer.isEmpty()) return;
        if (trickle_.count() > 0) return writeSlowly(s, answer);
        s->write(answer);
        s->disconnectFromHost();
    }

    void writeSlowly(QTcpSocket* s, const QByteArray& answer) {
        auto* timer = new QTimer(s);  // ends with the connection
        QObject::connect(timer, &QTimer::timeout, s,
                         [s, timer, answer, at = qsizetype(0)]() mutable {
                             if (at < answer.size()) {
                                 s->write(answer.mid(at++, 1));
                             } else {
                                 timer->stop();
                                 s->disconnectFromHost();
                             }
                         });
        timer->start(trickle_);
    }

    Answer answer_;
    std::chrono::milliseconds trickle_{0};
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    std::vector<Request> asked_;
};

}  // namespace ntx::test
