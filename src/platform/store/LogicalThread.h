#pragma once
// A logical thread of the program. All windows live on the user-interface thread, so a
// "thread" is a context: its number, the request, response and scroll codes that a list and
// its form pass between them, its error manager and its forms' field history. The program's own
// threads add their file access set (data/ThreadContext.h).

#include <cstdint>
#include <map>
#include <optional>

#include "platform/store/ErrorManager.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

enum RequestCode : std::uint8_t {
    NoRequest = 0,
    InsertRecord = 1,
    ChangeRecord = 2,
    DeleteRecord = 3,
    ViewRecord = 4,
};

enum ResponseCode : std::uint8_t {
    NoResponse = 0,
    RequestCompleted = 1,
    RequestCancelled = 2,
};

class LogicalThread {
  public:
    LogicalThread(std::int32_t number, MessageService* messages)
        : number_(number), errors_(messages) {}
    virtual ~LogicalThread() = default;
    LogicalThread(const LogicalThread&) = delete;
    LogicalThread& operator=(const LogicalThread&) = delete;

    [[nodiscard]] std::int32_t number() const { return number_; }
    [[nodiscard]] ErrorManager& errors() { return errors_; }

    std::uint8_t requestCode = NoRequest;
    std::uint8_t responseCode = NoResponse;
    std::optional<std::int32_t> scrollRequest;
    // Field history: the last record the thread's forms saved, per file; it ends with the
    // thread.
    std::map<const FileDef*, RecordValues> fieldHistory;

    // What every procedure does when it opens: take the request code, clear both codes.
    std::uint8_t takeRequest() {
        const std::uint8_t request = requestCode;
        requestCode = NoRequest;
        responseCode = NoResponse;
        return request;
    }

  private:
    std::int32_t number_;

  protected:
    ErrorManager errors_;
};

}  // namespace ntx
