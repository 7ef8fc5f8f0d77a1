/*
 * Runs Radicale or Xandikos as a child process on a loopback port and hands tests its address and
 * login. For Radicale it first writes a plain htpasswd file and a config file into the temporary
 * folder; Xandikos gets everything through arguments. start() picks a port, launches the program
 * and polls with connection attempts until one succeeds, the process exits, or 30 seconds pass.
 * The constructor makes up to three attempts and throws with the last attempt's log, and stop() is
 * called again by the destructor.
 */
#pragma once
// A real CardDAV server for a test: Radicale (with a user and password in a plain htpasswd
// file) or Xandikos (no authentication), started on 127.0.0.1 at a free port over a fresh
// temporary folder, waited for until it accepts connections, and stopped when the test
// ends. Needs a Qt event loop's thread (QProcess).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <stdexcept>
#include <string>

#include "support/TempFolder.h"

namespace ntx::test {

enum class DavServerKind { Radicale, Xandikos };

inline const char* serverName(DavServerKind kind) {
    return kind == DavServerKind::Radicale ? "Radicale" : "Xandikos";
}

class DavServer {
  public:
    explicit DavServer(DavServerKind kind) : kind_(kind) {
        // The free port is found by binding to port 0; another program may take it before
        // the server does, so a server that ends at once is started again on another.
        for (int attempt = 0; attempt < 3; ++attempt)
            if (start()) return;
        // log_ holds the last attempt's reason: the launch error, the merged output of a server
        // that exited, or the timeout message with its output.
        throw std::runtime_error(std::string(serverName(kind_)) +
                                 " did not start: " + log_.toStdString());
    }
    ~DavServer() { stop(); }
    DavServer(const DavServer&) = delete;
    DavServer& operator=(const DavServer&) = delete;

    [[nodiscard]] DavServerKind kind() const { return kind_; }
    // Only Radicale is given a password file, so a test expecting a refused login must check this
    // first.
    [[nodiscard]] bool checksPasswords() const { return kind_ == DavServerKind::Radicale; }
    [[nodiscard]] QUrl root() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port_));
    }
    [[nodiscard]] QString user() const { return QStringLiteral("anna"); }
    [[nodiscard]] QString password() const { return QStringLiteral("s3cret pass"); }
    [[nodiscard]] std::filesystem::path folder() const { return folder_.path(); }

    // Returns at once when nothing runs, so the destructor may follow an explicit stop or a failed
    // start; otherwise terminate gets 5 s before kill gets another 5 s.
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

  private:
    // The probe closes its port on return, before the server binds it; another program may take it
    // in that gap.
    static int freePort() {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free port");
        return probe.serverPort();
    }

    QString path(const char* name) const {
        return QString::fromStdString((folder_.path() / name).string());
    }

    void write(const char* name, const QString& text) const {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write test file");
        f.write(text.toUtf8());
    }

    // Relies on port_ already being set by start(); owner_only rights let the user reach only
    // their own collections.
    QStringList radicaleArguments() {
        write("users", user() + QLatin1Char(':') + password() + QLatin1Char('\n'));
        write("config", QStringLiteral("[server]\nhosts = 127.0.0.1:%1\nssl = False\n"
                                       "[auth]\ntype = htpasswd\nhtpasswd_filename = %2\n"
                                       "htpasswd_encryption = plain\ndelay = 0\n"
                                       "[rights]\ntype = owner_only\n"
                                       "[storage]\nfilesystem_folder = %3\n"
                                       "[web]\ntype = none\n[logging]\nlevel = warning\n")
                            .arg(port_)
                            .arg(path("users"), path("collections")));
        return {QStringLiteral("--config"), path("config")};
    }

    QStringList xandikosArguments() const {
        return {QStringLiteral("-d"),          path("data"),         QStringLiteral("-l"),
                QStringLiteral("127.0.0.1"),   QStringLiteral("-p"), QString::number(port_),
                QStringLiteral("--autocreate")};
    }

    bool start() {
        port_ = freePort();
        const bool radicale = kind_ == DavServerKind::Radicale;
        // Merges stderr into stdout, so that readAll() also collects the error messages for log_.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(radicale ? QStringLiteral("radicale") : QStringLiteral("xandikos"),
                       radicale ? radicaleArguments() : xandikosArguments());
        if (!process_.waitForStarted(10000)) {
            log_ = process_.errorString();
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            // A server that exited, for example over a taken port, ends this attempt at once, and
            // the constructor tries another port.
            if (process_.state() == QProcess::NotRunning) {
                log_ = QString::fromUtf8(process_.readAll());
                return false;
            }
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port_));
            // Each round waits up to 200 ms for a connection, then pauses 50 ms.
            if (probe.waitForConnected(200)) return true;
            QThread::msleep(50);
        }
        log_ =
            QStringLiteral("no answer within 30 seconds: ") + QString::fromUtf8(process_.readAll());
        // Stops the still-running server so the next attempt starts a fresh process.
        stop();
        return false;
    }

    DavServerKind kind_;
    // Declared before process_, so the folder is destroyed after the process object.
    TempFolder folder_;
    QProcess process_;
    int port_ = 0;
    QString log_;
};

}  // namespace ntx::test
