#pragma once
// The outcome of a request to a WebDAV server: the value, or what went wrong, as a kind the
// sync can act on (a precondition that failed means "read it again", a card not found on
// delete means "already gone") and a message for the user.

#include <QString>

#include "platform/base/Result.h"

namespace ntx {

enum class DavProblem {
    None,
    Refused,             // the address is not one we send a password to (plain http, ...)
    Unreachable,         // no connection: host unknown, refused, network down
    TimedOut,            // the server stopped answering
    Certificate,         // the server's certificate is not trusted
    Unauthorized,        // 401: user name or password refused
    Forbidden,           // 403
    NotFound,            // 404 (and 410)
    PreconditionFailed,  // 412: the resource changed (or appeared) since it was read
    TokenInvalid,        // the server no longer knows the sync token
    BadAnswer,           // an answer that is no WebDAV answer
    ServerError,         // any other refusal (5xx, 4xx)
    Cancelled,
};

// A failure of a request: its kind and, as every failure, its message for the user.
struct DavError : Failure {
    DavError() = default;
    DavError(DavProblem kind, const QString& message)
        : Failure{ErrorCode::None, message.toStdString()}, problem(kind) {}

    DavProblem problem = DavProblem::None;

    [[nodiscard]] QString message() const { return QString::fromStdString(text); }
};

// The outcome of a request: the value, or the DavError.
template <class T>
using DavResult = Result<T, DavError>;
using DavStatus = Result<void, DavError>;

}  // namespace ntx
