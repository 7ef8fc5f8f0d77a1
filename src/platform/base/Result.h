#pragma once
// The outcome of everything that can fail below the windows: the value, or the failure with
// its text for the user. Result<void> (Status) is the outcome of work that gives no value.
// A layer whose callers act on the kind of failure gives a failure type of its own derived
// from Failure (the WebDAV client's DavError): its results are Result<T, ThatFailure>, and
// their failure passes on as a plain Failure wherever only its text matters.
// Nothing below the windows shows a failure: store operations record it as their thread's
// last error and return it with what its standard message names; the window or procedure
// that called decides whether to show it (ErrorManager::show) or to say it its own way.

#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/base/ErrorCode.h"

namespace ntx {

// What a standard message names: its %File, %ErrorText, %Field and %Message.
struct ErrorDetails {
    std::string file;
    std::string errorText;
    std::string field;
    std::string message;

    friend bool operator==(const ErrorDetails&, const ErrorDetails&) = default;
};

struct Failure {
    ErrorCode code = ErrorCode::None;
    std::string text;
    // Filled in by the store for its failures; a failure with a code but no details shows
    // its text as the message's %ErrorText.
    ErrorDetails details = {};
};

// A failure that has no standard message of its own, only its text.
[[nodiscard]] inline Failure failure(std::string text) {
    return Failure{ErrorCode::None, std::move(text)};
}

template <class T, class E = Failure>
class [[nodiscard]] Result {
    static_assert(std::is_base_of_v<Failure, E>, "a failure type derives from Failure");

  public:
    Result(T value) : value_(std::move(value)) {}        // NOLINT: a value is a success
    Result(E failure) : failure_(std::move(failure)) {}  // NOLINT: and a failure one

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    // Not for Result<bool>, where it could be read as the value: ask ok() or the value.
    explicit operator bool() const requires(!std::is_same_v<T, bool>) { return ok(); }
    [[nodiscard]] const T& value() const& { return *value_; }
    [[nodiscard]] T& value() & { return *value_; }
    [[nodiscard]] T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    [[nodiscard]] const E& failure() const { return failure_; }
    [[nodiscard]] const std::string& error() const { return failure_.text; }
    // The kind of failure, for failure types that tell one (DavError::problem).
    [[nodiscard]] auto problem() const requires requires(const E& e) { e.problem; }
    { return failure_.problem; }

    const T& operator*() const& { return *value_; }
    T& operator*() & { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }

    friend bool operator==(const Result& r, const T& v) { return r.ok() && *r.value_ == v; }
    friend void PrintTo(const Result& r, std::ostream* os) {
        if (r.ok()) {
            *os << *r.value_;
        } else {
            *os << "failure: " << r.failure_.text;
        }
    }

  private:
    std::optional<T> value_;
    E failure_;
};

// Success, or the failure with its text.
template <class E>
class [[nodiscard]] Result<void, E> {
  public:
    Result() = default;                                                 // success
    Result(E failure) : failure_(std::move(failure)), failed_(true) {}  // NOLINT

    [[nodiscard]] bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const E& failure() const { return failure_; }
    [[nodiscard]] const std::string& error() const { return failure_.text; }
    [[nodiscard]] auto problem() const requires requires(const E& e) { e.problem; }
    { return failure_.problem; }

    friend void PrintTo(const Result& r, std::ostream* os) {
        *os << (r.ok() ? std::string("ok") : "failure: " + r.failure_.text);
    }

  private:
    E failure_;
    bool failed_ = false;
};

using Status = Result<void>;

}  // namespace ntx
