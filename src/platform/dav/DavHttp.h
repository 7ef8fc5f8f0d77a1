#pragma once
// HTTP for WebDAV, one request at a time and synchronously: send() runs a local event loop
// until the answer is in, the server stopped answering for the timeout, the request took
// longer than its deadline, or cancel() was called. It is meant for a worker thread (or a program
// without a window): the object, its network manager and every call belong to the thread that
// created it; only cancel() may be called from another thread.
//
// A request carries the user name and password (Basic authentication) only to the account's
// own server (sameSite(), DavTrust.h); one that a redirection or a server's answer sends
// elsewhere goes without them, and when that host asks for them (401) the request fails with
// a Refused error naming the address to enter to trust it. Every address is first checked by
// the URL policy (DavUrlPolicy.h): nothing goes out over plain http to another computer. An
// https server's certificate is checked against the system's.
//
// send() fails only when no HTTP answer came (unreachable, timed out, certificate, refused
// address, cancelled, an answer larger than allowed) or another host asked for the password;
// any other HTTP status is a reply, and
// replyError() turns a status the caller did not expect into an error.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <memory>

#include "platform/dav/DavResult.h"

class QNetworkAccessManager;

namespace ntx {

struct DavRequest {
    QByteArray method;  // "PROPFIND", "REPORT", "GET", "PUT", "DELETE", "MKCOL"
    QUrl url;
    QByteArray body;
    QByteArray contentType;       // of the body
    QByteArray depth;             // the Depth header ("0", "1"); none when empty
    QByteArray ifMatch;           // an etag: only that version of the resource is changed
    bool ifNoneMatchAny = false;  // only a resource that does not exist yet is created
};

struct DavReply {
    QUrl url;  // the address that answered (after redirections)
    int status = 0;
    QByteArray body;
    QByteArray etag;  // the ETag header, quotes and all; empty when none
    QUrl location;    // the Location header resolved against the request's address
    QByteArray contentType;
};

class DavHttp {
  public:
    struct Options {
        std::chrono::milliseconds timeout{30000};    // without a byte from the server
        std::chrono::milliseconds deadline{300000};  // for a whole request, however it trickles
        qint64 maxReplyBytes = 256LL * 1024 * 1024;  // a larger answer is refused
    };

    // For the account whose address the user entered as `account`: its origin (and the hosts
    // sameSite() trusts with it) receive the user name and password.
    DavHttp(const QUrl& account, const QString& user, const QString& password);
    DavHttp(const QUrl& account, const QString& user, const QString& password, Options options);
    // The same for the account at the first address asked (for tests and one-off requests).
    DavHttp(const QString& user, const QString& password);
    DavHttp(const QString& user, const QString& password, Options options);
    ~DavHttp();
    DavHttp(const DavHttp&) = delete;
    DavHttp& operator=(const DavHttp&) = delete;

    DavResult<DavReply> send(const DavRequest& request);
    // The same, following redirections (at most five; each new address passes the URL policy
    // too) with the same method and body.
    DavResult<DavReply> sendFollowing(DavRequest request);

    // Ends the request under way (and every later one) with a Cancelled error. Any thread.
    void cancel() { cancelled_ = true; }
    [[nodiscard]] bool cancelled() const { return cancelled_; }

    // How many requests went out with `method`, answered or not.
    [[nodiscard]] int sent(const QByteArray& method) const { return sent_.value(method); }

  private:
    std::unique_ptr<QNetworkAccessManager> network_;
    QUrl account_;
    QByteArray authorization_;
    Options options_;
    std::atomic<bool> cancelled_ = false;
    QHash<QByteArray, int> sent_;
};

// The error for an HTTP status the caller did not expect, its message naming `what` was asked
// ("Reading the address book"): 401 Unauthorized, 403 Forbidden, 404/410 NotFound, 412
// PreconditionFailed, a success other than the one expected BadAnswer, others ServerError.
[[nodiscard]] DavError replyError(const DavReply& reply, const QString& what);

}  // namespace ntx
