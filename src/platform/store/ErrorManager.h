#pragma once
// The error manager: the table of standard messages, the name of the procedure that is
// running, the last error of its thread and the "No Records" notice switch.
//
// Each logical thread has its own ErrorManager; all of them show their messages through
// one MessageService. Store operations only record their failure here (the thread's status)
// and return it; they never show anything. The window or procedure that called decides:
// it shows the failure's standard message with show(), or says it its own way.

#include <string>
#include <utility>
#include <vector>

#include "platform/base/ErrorCode.h"
#include "platform/base/Result.h"
#include "platform/services/MessageService.h"

namespace ntx {

// An error kept instead of shown, while the error manager collects.
struct ErrorRecord {
    ErrorCode code = ErrorCode::None;
    ErrorDetails details;

    friend bool operator==(const ErrorRecord&, const ErrorRecord&) = default;
};

class ErrorManager {
  public:
    explicit ErrorManager(MessageService* messages = nullptr) : messages_(messages) {}

    void setMessageService(MessageService* messages) { messages_ = messages; }

    // Procedures register their name when they open and unregister when they close.
    void registerProcedure(const std::string& name) { procedures_.push_back(name); }
    void unregisterProcedure();
    [[nodiscard]] std::string procedure() const;

    // Records the failure as this thread's status (what store operations do when they fail);
    // while the manager collects, it is also kept. Shows nothing.
    void record(const Failure& failure);
    // Records the failure and shows its standard message, once: while the manager collects it
    // is kept instead (a failure the store has just recorded and kept is not kept twice). A
    // failure without a standard message (ErrorCode::None) is left to the caller; the "No
    // Records" notice is shown only while the notice switch is on.
    void show(const Failure& failure);
    // show() for a failed result; nothing for a success. Gives the result back.
    template <class T>
    Result<T> shown(Result<T> result) {
        if (!result.ok()) show(result.failure());
        return result;
    }

    // Batch work that sums up its errors at the end collects them instead of showing each:
    // the failures recorded or shown meanwhile are kept for it.
    void setCollecting(bool on) { collecting_ = on; }
    [[nodiscard]] bool collecting() const { return collecting_; }
    // The errors kept since the last call, oldest first.
    [[nodiscard]] std::vector<ErrorRecord> takeCollected() {
        lastKeptByRecord_ = false;
        return std::exchange(collected_, {});
    }

    [[nodiscard]] ErrorCode lastError() const { return lastError_; }
    [[nodiscard]] const std::string& lastErrorText() const { return lastErrorText_; }
    void clearError();

    void setNoRecordsNotice(bool on) { noRecordsNotice_ = on; }
    [[nodiscard]] bool noRecordsNotice() const { return noRecordsNotice_; }

    // The caption and text of a message with the details filled in.
    [[nodiscard]] static MessageRequest compose(ErrorCode code, const ErrorDetails& details);
    // The details a failure's message names: its own, or its text as the error text.
    [[nodiscard]] static ErrorDetails detailsOf(const Failure& failure);

  private:
    void setLastError(const Failure& failure);

    MessageService* messages_;
    std::vector<std::string> procedures_;
    ErrorCode lastError_ = ErrorCode::None;
    std::string lastErrorText_;
    bool noRecordsNotice_ = true;
    bool collecting_ = false;
    std::vector<ErrorRecord> collected_;
    // The last kept record was recorded by the store and not shown yet: showing the same
    // failure next does not keep it a second time.
    bool lastKeptByRecord_ = false;
};

}  // namespace ntx
