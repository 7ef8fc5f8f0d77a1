#pragma once
// The file access manager of one record file on one logical thread: its own SQLite
// connection, its record buffer, the open protocol and the record writes.
//
// Every failure is recorded as the thread's last error (ErrorManager::record) and returned
// with what its standard message names; nothing here shows a message. The caller decides
// whether to show it (ErrorManager::show). Not shared between logical threads.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "platform/base/Result.h"
#include "platform/store/ErrorManager.h"
#include "platform/store/RecordBuffer.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/Sqlite.h"
#include "platform/store/StoreFile.h"

namespace ntx {

class FileAccessManager {
  public:
    FileAccessManager(const FileDef& def, ErrorManager& errors, std::filesystem::path folder = ".");
    ~FileAccessManager();
    FileAccessManager(const FileAccessManager&) = delete;
    FileAccessManager& operator=(const FileAccessManager&) = delete;

    // Opens the file for the first user and counts further users; the file closes again
    // when the last user closes it. A missing file is created empty without a message; a
    // locked file is waited for up to the lock recovery time, then opened read-only with the
    // "Access Denied" notice (takeOpenNotice()). Fails when the file could not be opened.
    Status open();
    // The warning of the last open() that the user is to see before its outcome: "Access
    // Denied" when it fell back to reading only (even if that then failed too). Given once;
    // any later open() forgets it.
    [[nodiscard]] std::optional<Failure> takeOpenNotice() { return std::exchange(notice_, {}); }
    void close();

    [[nodiscard]] bool isOpen() const { return db_.isOpen(); }
    [[nodiscard]] bool isReadOnly() const { return readOnly_; }

    // How long an open waits for a lock another program holds before it gives up and
    // opens the file read-only, and how long a write waits for one.
    void setLockRecoveryTime(std::chrono::milliseconds t) { recovery_ = t; }

    [[nodiscard]] const FileDef& def() const { return def_; }
    [[nodiscard]] RecordBuffer& buffer() { return buffer_; }
    [[nodiscard]] ErrorManager& errors() { return errors_; }
    [[nodiscard]] std::filesystem::path path() const { return folder_ / def_.fileName; }
    [[nodiscard]] const SqliteDatabase& database() const { return db_; }

    // Validates the buffer and adds it as a new record; the buffer then stands for it.
    Status insert();
    // Validates the buffer and writes it over the record last read. Refused when that
    // record was changed or deleted by anyone else since it was read.
    Status update();
    // Deletes the record last read.
    Status remove();
    // Reads the first record (in key order) whose key fields equal those in the buffer:
    // whether there was one.
    Result<bool> fetch(int key);
    // Marks the file as written by a long pass of this manager (an import's one transaction,
    // held across many slices of the event loop) until called with false. Meanwhile every
    // other manager of this program refuses at once to open or write the file, with a
    // message, instead of waiting for a lock that cannot be freed while it waits.
    void holdForLongWrite(bool held);
    // Groups many writes into one transaction (one disk flush instead of one per write).
    // Inside it, insert, update and remove take part in the transaction; a failed write
    // leaves it to the caller to roll back.
    Status beginTransaction();
    Status commitTransaction();
    void rollbackTransaction();
    [[nodiscard]] bool inTransaction() const;

    // Number of records in the file.
    Result<std::int64_t> recordCount();

    // Records a failed read of this file (used by views) and gives it as a failure.
    [[nodiscard]] Failure readFailure(const std::string& why);

  private:
    // Opened for writing, or denied by another program's lock; or failed (reported).
    enum class Attempt { Opened, Denied };
    Result<Attempt> attemptOpen(std::chrono::milliseconds wait);
    Status openReadOnly();
    Status bringKeysUpToDate(const StoreState& state);
    int writeSortKeys();
    // Records the failure and gives it back.
    Failure fail(ErrorCode code, const std::string& why);
    Status validate();
    Status writable(ErrorCode code);
    Status unchangedSinceRead(ErrorCode code);
    Status finish(ErrorCode code, int rc);
    Status notHeldByAnother(ErrorCode code);

    const FileDef& def_;
    ErrorManager& errors_;
    std::filesystem::path folder_;
    RecordBuffer buffer_;
    SqliteDatabase db_;
    std::chrono::milliseconds recovery_{10000};
    int users_ = 0;
    bool readOnly_ = false;
    bool batch_ = false;  // inside beginTransaction() .. commitTransaction()
    std::optional<Failure> notice_;
};

// Opens a file for as long as it lives (one read, one pass) and closes it again.
class OpenFor {
  public:
    explicit OpenFor(FileAccessManager& file) : file_(file), opened_(file.open()) {}
    ~OpenFor() {
        if (opened_) file_.close();
    }
    OpenFor(const OpenFor&) = delete;
    OpenFor& operator=(const OpenFor&) = delete;
    [[nodiscard]] const Status& status() const { return opened_; }

  private:
    FileAccessManager& file_;
    Status opened_;
};

// For a window or procedure that shows what the user is to see of work that opened `file`:
// shows the notice of the open (takeOpenNotice()), then `failed` when given, through the
// file's error manager.
void showFileOutcome(FileAccessManager& file, const Failure* failed = nullptr);
template <class T>
Result<T> showFileOutcome(FileAccessManager& file, Result<T> result) {
    showFileOutcome(file, result.ok() ? nullptr : &result.failure());
    return result;
}

// Opens the file and shows what the user is to see of it (showFileOutcome()).
Status openShowing(FileAccessManager& file);

}  // namespace ntx
