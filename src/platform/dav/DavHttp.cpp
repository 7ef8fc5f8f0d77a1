/*
 * Sends each WebDAV request through one QNetworkAccessManager with every redirection left to the
 * caller, then waits in a local event loop until the reply finishes or is aborted by a cancel, an
 * oversized answer or the deadline. The Basic credentials are built once in the constructor and
 * attached only when sameSite() links the request's host to the account address, which the first
 * request fixes when no account was given. sendFollowing() repeats send() for each redirection,
 * and replyError() turns a status the caller did not expect into a DavError.
 */
#include "platform/dav/DavHttp.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "platform/dav/DavTrust.h"
#include "platform/dav/DavUrlPolicy.h"

namespace ntx {
namespace {

// sendFollowing() errors when the answer at hop 5 still redirects, so the first request plus five
// followed redirections are sent, and a sixth redirection is refused.
constexpr int kMaxRedirections = 5;
// cancel() only sets an atomic flag, so a timer inside the event loop looks at it this often and
// aborts the reply; a cancel takes effect within about this time.
constexpr std::chrono::milliseconds kCancelPoll{50};

// Messages drop user info, query and fragment, so no password or query parameter ends up in an
// error text.
QString shown(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Why no answer came, for a reply that ended without an HTTP status.
DavError transportError(const QNetworkReply& reply, const QUrl& url) {
    const QString where = shown(url);
    // OperationCanceledError counts as a timeout because send() has already reported its own
    // aborts (cancel, size, deadline) before it reaches here.
    switch (reply.error()) {
        case QNetworkReply::SslHandshakeFailedError:
            return {DavProblem::Certificate,
                    QStringLiteral("The certificate of %1 is not trusted by this system (%2).")
                        .arg(url.host(), reply.errorString())};
        case QNetworkReply::RemoteHostClosedError:
            return {DavProblem::BadAnswer,
                    QStringLiteral("%1 closed the connection without an HTTP answer.").arg(where)};
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::ProtocolUnknownError:
            return {DavProblem::BadAnswer,
                    QStringLiteral("%1 does not answer as a web server does.").arg(where)};
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return {DavProblem::TimedOut, QStringLiteral("%1 stopped answering.").arg(where)};
        default:
            return {DavProblem::Unreachable,
                    QStringLiteral("Cannot reach %1: %2.").arg(where, reply.errorString())};
    }
}

// The request for `r`; without an Authorization header when `authorization` is empty.
QNetworkRequest networkRequest(const DavRequest& r, const QByteArray& authorization,
                               std::chrono::milliseconds timeout) {
    QUrl url = r.url;
    url.setUserInfo({});  // the password goes in the header, and only where it is trusted
    QNetworkRequest q(url);
    // Redirections are not followed by Qt, so each new address goes back through send() and is
    // checked by the URL policy and sameSite() on its own.
    q.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Every request goes to the network, so no cached answer can report an old etag.
    q.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    q.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // The transfer timeout is the idle timeout of Options: it restarts whenever data arrives.
    q.setTransferTimeout(static_cast<int>(timeout.count()));
    // An empty header value marks a host that is not trusted with the password.
    if (!authorization.isEmpty()) q.setRawHeader("Authorization", authorization);
    q.setRawHeader("User-Agent", "Natalix");
    if (!r.contentType.isEmpty()) q.setRawHeader("Content-Type", r.contentType);
    if (!r.depth.isEmpty()) q.setRawHeader("Depth", r.depth);
    if (!r.ifMatch.isEmpty()) q.setRawHeader("If-Match", r.ifMatch);
    // With "*" the server refuses the write when anything already exists at the address.
    if (r.ifNoneMatchAny) q.setRawHeader("If-None-Match", "*");
    return q;
}

// Only these statuses are followed; 300 and 304 come back to the caller as replies.
bool isRedirection(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

DavHttp::DavHttp(const QUrl& account, const QString& user, const QString& password)
    : DavHttp(account, user, password, Options{}) {}

DavHttp::DavHttp(const QUrl& account, const QString& user, const QString& password, Options options)
    : DavHttp(user, password, options) {
    // The account is set after delegating; the two-argument constructors leave it empty, and
    // send() then adopts the first request's address.
    account_ = account;
}

DavHttp::DavHttp(const QString& user, const QString& password)
    : DavHttp(user, password, Options{}) {}

// The header is computed once: user "a" and password "b" give "a:b", encoded as "Basic YTpi".
DavHttp::DavHttp(const QString& user, const QString& password, Options options)
    : network_(std::make_unique<QNetworkAccessManager>()),
      authorization_("Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64()),
      options_(options) {
    network_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

DavHttp::~DavHttp() = default;

DavResult<DavReply> DavHttp::send(const DavRequest& request) {
    // The URL policy runs before anything else, so a refused address is never sent, even with no
    // cancel pending.
    if (DavStatus allowed = checkDavUrl(request.url); !allowed) return allowed.failure();
    if (cancelled_) return DavError{DavProblem::Cancelled, QStringLiteral("Cancelled.")};
    if (account_.isEmpty()) account_ = request.url;
    const bool trusted = sameSite(account_, request.url);
    // Counted before sending, so a request that fails or is cancelled still counts.
    ++sent_[request.method];
    // The reply is owned here and deleted when send() returns, on every path.
    std::unique_ptr<QNetworkReply> reply(network_->sendCustomRequest(
        networkRequest(request, trusted ? authorization_ : QByteArray(), options_.timeout),
        request.method, request.body));

    QEventLoop loop;
    bool tooLarge = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop,
                     [&](qint64 received, qint64) {
                         // `received` is the running total; the flag keeps abort() from being
                         // called twice while progress signals still arrive.
                         if (received > options_.maxReplyBytes && !tooLarge) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancelled_) reply->abort();
    });
    // The idle timeout restarts with every byte; a server trickling its answer meets this.
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        late = true;
        reply->abort();
    });
    poll.start(kCancelPoll);
    deadline.start(options_.deadline);
    // A reply that is already finished has emitted finished() before the connection existed, so
    // entering the loop would wait until the deadline.
    if (!reply->isFinished()) loop.exec();
    poll.stop();
    deadline.stop();

    // Cancel is checked first so that an abort it caused is reported as Cancelled, not as the
    // transport error the abort leaves behind.
    if (cancelled_) return DavError{DavProblem::Cancelled, QStringLiteral("Cancelled.")};
    if (tooLarge)
        return DavError{DavProblem::BadAnswer,
                        QStringLiteral("%1 sent a larger answer than a birthday book can take.")
                            .arg(shown(request.url))};
    if (late)
        return DavError{DavProblem::TimedOut,
                        QStringLiteral("%1 took longer than %2 seconds to answer.")
                            .arg(shown(request.url))
                            .arg(std::chrono::duration<double>(options_.deadline).count())};
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status attribute means no answer came at all.
    if (!status.isValid()) return transportError(*reply, request.url);
    // The password was not sent to this host, so a 401 here asks the user to trust the address
    // rather than blaming the password.
    if (!trusted && status.toInt() == 401)
        return DavError{DavProblem::Refused, untrustedHostMessage(request.url)};

    DavReply out;
    out.url = request.url;
    out.status = status.toInt();
    out.body = reply->readAll();
    out.etag = reply->rawHeader("ETag");
    out.contentType = reply->rawHeader("Content-Type");
    if (const QByteArray location = reply->rawHeader("Location"); !location.isEmpty())
        out.location = request.url.resolved(QUrl::fromEncoded(location));
    return out;
}

// The request is taken by value and only its url is replaced on each hop, so method, body and
// headers go along unchanged.
DavResult<DavReply> DavHttp::sendFollowing(DavRequest request) {
    for (int hop = 0;; ++hop) {
        DavResult<DavReply> reply = send(request);
        // A failure, a non-redirection, or a redirection without a usable Location is returned as
        // it stands.
        if (!reply || !isRedirection(reply->status) || !reply->location.isValid()) return reply;
        if (hop == kMaxRedirections)
            return DavError{DavProblem::BadAnswer,
                            QStringLiteral("%1 redirects too many times.").arg(shown(request.url))};
        request.url = reply->location;
    }
}

DavError replyError(const DavReply& reply, const QString& what) {
    const QString status = QString::number(reply.status);
    switch (reply.status) {
        case 401:
            return {DavProblem::Unauthorized,
                    QStringLiteral("%1: the server refused the user name or password (401).")
                        .arg(what)};
        case 403:
            return {DavProblem::Forbidden,
                    QStringLiteral("%1: the server does not allow it (403).").arg(what)};
        case 404:
        case 410:
            return {DavProblem::NotFound,
                    QStringLiteral("%1: the server has nothing at that address (%2).")
                        .arg(what, status)};
        case 412:
            return {
                DavProblem::PreconditionFailed,
                QStringLiteral("%1: it changed on the server since it was read (412).").arg(what)};
        // A 2xx here is one the caller did not expect, so BadAnswer; 3xx, 5xx and any other status
        // become ServerError.
        default:
            if (reply.status >= 200 && reply.status <= 299)
                return {DavProblem::BadAnswer,
                        QStringLiteral("%1: the server's answer (%2) is no WebDAV answer.")
                            .arg(what, status)};
            return {DavProblem::ServerError,
                    QStringLiteral("%1: the server answered %2.").arg(what, status)};
    }
}

}  // namespace ntx
