#pragma once
// The outcome of a request to a WebDAV server: the value, or what went wrong, as a kind the
// sync can act on (a precondition that failed means "read it again", a card not found on
// delete means "already gone") and a message for the user.

#include <QString>
#include <optional>
#include <utility>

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

struct DavError {
    DavProblem problem = DavProblem::None;
    QString message;

    // The error as the layers above report failures: its message for the user.
    [[nodiscard]] Failure failure() const { return ntx::failure(message.toStdString()); }
};

template <class T>
class [[nodiscard]] DavResult {
  public:
    DavResult(T value) : value_(std::move(value)) {}         // NOLINT: a value is a success
    DavResult(DavError error) : error_(std::move(error)) {}  // NOLINT: and an error a failure

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const T& value() const& { return *value_; }
    [[nodiscard]] T& value() & { return *value_; }
    [[nodiscard]] const DavError& error() const { return error_; }
    [[nodiscard]] DavProblem problem() const { return error_.problem; }
    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }

  private:
    std::optional<T> value_;
    DavError error_;
};

template <>
class [[nodiscard]] DavResult<void> {
  public:
    DavResult() = default;                                   // success
    DavResult(DavError error) : error_(std::move(error)) {}  // NOLINT: a failure

    [[nodiscard]] bool ok() const { return error_.problem == DavProblem::None; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const DavError& error() const { return error_; }
    [[nodiscard]] DavProblem problem() const { return error_.problem; }

  private:
    DavError error_;
};

using DavStatus = DavResult<void>;

}  // namespace ntx
