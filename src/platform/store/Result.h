#pragma once
// The outcome of a store operation that gives a value: the value, or the failure that the
// thread's error manager recorded for it (and showed, unless it collects; see ErrorManager).
// Operations that only succeed or fail return a success flag, as the error manager has
// already dealt with the failure when they return.

#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/store/ErrorManager.h"

namespace ntx {

struct Failure {
    ErrorCode code = ErrorCode::None;
    std::string text;
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}              // NOLINT: a value is a success
    Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: and a failure one

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    [[nodiscard]] const T& value() const& { return *value_; }
    [[nodiscard]] T& value() & { return *value_; }
    [[nodiscard]] T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    [[nodiscard]] const Failure& failure() const { return failure_; }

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
    Failure failure_;
};

}  // namespace ntx
