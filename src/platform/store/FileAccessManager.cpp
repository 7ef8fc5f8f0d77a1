/*
 * Manages one record file's SQLite connection for one user of it. It opens the file as a counted
 * resource, creating a missing file and falling back to read-only when another program's write
 * lock persists. It runs validated inserts and updates, deletes, and keyed reads against the
 * record buffer. Every failure goes through fail(), which records it in the ErrorManager and
 * returns it. A process-wide map of paths held by a long write makes other managers refuse that
 * file at once. batch_ decides whether each write commits or rolls back by itself, or leaves that
 * to the caller's transaction.
 */
#include "platform/store/FileAccessManager.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/store/BatchWrite.h"
#include "platform/store/KeyQuery.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

// The files a long pass of this program is writing, by path, with the manager writing each.
// All logical threads run on the user-interface thread, so a plain map serves.
std::map<std::string, const FileAccessManager*>& longWrites() {
    // Function-local static, so the map is built on first use and is shared by every manager in
    // the process.
    static std::map<std::string, const FileAccessManager*> held;
    return held;
}

// Different spellings of one file (relative, with "..", and so on) map to the same key. If
// canonicalisation fails, the path is used as given.
std::string heldKey(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return (ec ? path : canonical).string();
}

}  // namespace

FileAccessManager::FileAccessManager(const FileDef& def, ErrorManager& errors,
                                     std::filesystem::path folder)
    : def_(def), errors_(errors), folder_(std::move(folder)), buffer_(def) {}

FileAccessManager::~FileAccessManager() {
    // Drops any long-write hold first, so other managers can use the file again, then closes the
    // connection whether or not users remain.
    holdForLongWrite(false);
    db_.close();
}

Failure FileAccessManager::fail(ErrorCode code, const std::string& why) {
    // The details name this file and use `why` as the error text, filling %File and %ErrorText of
    // the standard message.
    Failure failed{code, why, {def_.fileName.data(), why, {}, {}}};
    errors_.record(failed);
    return failed;
}

Status FileAccessManager::open() {
    // Any notice from an earlier open is discarded, including when this call only counts another
    // user.
    notice_.reset();
    if (users_ > 0) {
        ++users_;
        return {};
    }
    // Checked before creating or opening, so a file under another manager's long write fails at
    // once instead of waiting on its lock.
    if (Status free = notHeldByAnother(ErrorCode::FileAccessError); !free) return free;
    const std::filesystem::path file = path();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (Status made = createStoreFile(file, def_); !made) {
            return fail(ErrorCode::FileCreationError, made.error());
        }
    }
    // The first attempt does not wait. A Denied result is retried once with the full lock recovery
    // time; if still denied, the file is opened read-only.
    Result<Attempt> a = attemptOpen(std::chrono::milliseconds(0));
    if (a == Attempt::Denied) a = attemptOpen(recovery_);
    if (!a) return a.failure();
    if (*a == Attempt::Denied) {
        // Recorded but not returned: the notice is kept for takeOpenNotice(), even when the
        // read-only open after it fails.
        notice_ = fail(ErrorCode::AccessDenied, {});
        if (Status read = openReadOnly(); !read) return read;
    }
    users_ = 1;
    return {};
}

Result<FileAccessManager::Attempt> FileAccessManager::attemptOpen(std::chrono::milliseconds wait) {
    // Each attempt starts from a fresh connection with write access assumed.
    db_.close();
    readOnly_ = false;
    recoverInterruptedCommit(path(), static_cast<int>(wait.count()));
    if (Status header = checkStoreHeader(path()); !header) {
        return fail(ErrorCode::FileAccessError, header.error());
    }
    if (const int rc = db_.open(path().string(), SQLITE_OPEN_READWRITE); rc != SQLITE_OK) {
        return fail(ErrorCode::FileAccessError, sqlite3_errstr(rc));
    }
    db_.setBusyTimeout(static_cast<int>(wait.count()));
    const Result<StoreState> state = verifyStore(db_, def_);
    // Verification that reports AccessDenied, or a connection that SQLite opened read-only, counts
    // as denied so the caller can retry or fall back.
    if (state.failure().code == ErrorCode::AccessDenied || (state.ok() && db_.isReadOnly())) {
        db_.close();
        return Attempt::Denied;
    }
    if (!state) {
        Failure failed = fail(ErrorCode::FileAccessError, state.error());
        db_.close();
        return failed;
    }
    // Write access: another program holding a write lock refuses it.
    const int w = db_.exec("BEGIN IMMEDIATE");
    if (w != SQLITE_OK) {
        if ((w & 0xFF) == SQLITE_BUSY || (w & 0xFF) == SQLITE_READONLY) {
            db_.close();
            return Attempt::Denied;
        }
        Failure failed = failure(db_.errorMessage());
        db_.close();
        return failed;
    }
    // Holding the write lock: a journal still there is one SQLite is done with.
    removeFinishedJournal(path());
    // The probe transaction is released right away. Later statements wait up to the recovery time
    // instead of the wait passed in.
    db_.exec("ROLLBACK");
    db_.setBusyTimeout(static_cast<int>(recovery_.count()));
    if (Status keys = bringKeysUpToDate(*state); !keys) return keys.failure();
    return Attempt::Opened;
}

Status FileAccessManager::bringKeysUpToDate(const StoreState& state) {
    // Indexes and triggers dropped or changed by another tool are made again, as keys of an
    // older layout are rebuilt.
    if (state.needsKeyRebuild() || !keysSchemaIntact(db_, def_)) {
        // A failed rebuild is fatal only for files of an older layout; otherwise the file opens
        // with its current keys.
        if (Status rebuilt = rebuildKeys(db_, def_, path(), state); !rebuilt) {
            // Keys of other collation rules, or an index missing, still work, if in a slightly
            // other order or slower; files of an older layout lack columns the writes need.
            if (state.layoutVersion < kLayoutVersion) {
                Failure failed = fail(ErrorCode::FileAccessError, rebuilt.error());
                db_.close();
                return failed;
            }
        }
    }
    // Rows written or changed by other SQLite tools get their sort keys; if that fails they
    // stay out of place in name order until the next open.
    fillMissingSortKeys(db_, def_);
    return {};
}

// Used only after write access was denied. Nothing can be upgraded here, so layouts before 2 are
// refused.
Status FileAccessManager::openReadOnly() {
    if (const int rc = db_.open(path().string(), SQLITE_OPEN_READONLY); rc != SQLITE_OK) {
        return fail(ErrorCode::FileAccessError, sqlite3_errstr(rc));
    }
    db_.setBusyTimeout(static_cast<int>(recovery_.count()));
    const Result<StoreState> state = verifyStore(db_, def_);
    std::string problem = state ? std::string() : state.error();
    if (state && state->layoutVersion < 2) {
        problem =
            "the file was written by an older version of the program and cannot be "
            "brought up to date while it is read-only";
    }
    if (!problem.empty()) {
        Failure failed = fail(ErrorCode::FileAccessError, problem);
        db_.close();
        return failed;
    }
    readOnly_ = true;
    return {};
}

void FileAccessManager::close() {
    // A close without a matching open is ignored.
    if (users_ == 0) return;
    if (--users_ == 0) {
        // The last user's close rolls back a batch transaction still open, so no half-finished
        // batch is committed.
        rollbackTransaction();
        db_.close();
        readOnly_ = false;
    }
}

Status FileAccessManager::validate() {
    if (def_.validate == nullptr) return {};
    // The validator is optional. It returns nothing when the buffer is valid. Otherwise its field
    // and message fill %Field and %Message of the range-error text.
    if (auto invalid = def_.validate(buffer_)) {
        Failure failed{ErrorCode::RangeError,
                       invalid->field + ": " + invalid->message,
                       {def_.fileName.data(), {}, invalid->field, invalid->message}};
        errors_.record(failed);
        return failed;
    }
    return {};
}

void FileAccessManager::holdForLongWrite(bool held) {
    auto& writes = longWrites();
    // Every manager lets go as it ends: with nothing held, that costs nothing.
    if (!held && writes.empty()) return;
    const std::string key = heldKey(path());
    if (held) {
        writes[key] = this;
    } else if (auto it = writes.find(key); it != writes.end() && it->second == this) {
        writes.erase(it);
    }
}

Status FileAccessManager::notHeldByAnother(ErrorCode code) {
    const auto& writes = longWrites();
    // Fast path: with no long writes, the path is not canonicalised.
    if (writes.empty()) return {};
    const auto it = writes.find(heldKey(path()));
    if (it == writes.end() || it->second == this) return {};
    return fail(code, "an import is writing it; please try again when it has finished");
}

Status FileAccessManager::writable(ErrorCode code) {
    // Order of checks: not open, then held by another manager's long write, then read-only. The
    // first one that applies gives the reason.
    if (!isOpen()) return fail(code, "the file is not open");
    if (Status free = notHeldByAnother(code); !free) return free;
    if (readOnly_) return fail(code, "the file is open for reading only");
    return {};
}

Status FileAccessManager::finish(ErrorCode code, int rc) {
    if (rc == SQLITE_OK) return {};
    // The message is read before the ROLLBACK, which could replace it. Inside a batch the
    // transaction stays open for the caller to roll back.
    const std::string why = db_.errorMessage();
    if (!batch_) db_.exec("ROLLBACK");
    return fail(code, why);
}

bool FileAccessManager::inTransaction() const {
    return batch_;
}

Status FileAccessManager::beginTransaction() {
    if (Status w = writable(ErrorCode::RecordUpdateError); !w) return w;
    if (Status begun = finish(ErrorCode::RecordUpdateError, db_.exec("BEGIN IMMEDIATE")); !begun) {
        return begun;
    }
    batch_ = true;
    return {};
}

Status FileAccessManager::commitTransaction() {
    if (!batch_) return {};
    const int rc = db_.exec("COMMIT");
    // When COMMIT fails, batch_ stays true and the transaction is left to rollbackTransaction() or
    // close().
    if (rc != SQLITE_OK) return finish(ErrorCode::RecordUpdateError, rc);
    batch_ = false;
    return {};
}

void FileAccessManager::rollbackTransaction() {
    if (!batch_) return;
    db_.exec("ROLLBACK");
    batch_ = false;
}

Status FileAccessManager::insert() {
    if (Status w = writable(ErrorCode::RecordInsertError); !w) return w;
    if (Status valid = validate(); !valid) return valid;
    // On success the inserter returns the new row id, which the buffer takes as its stored
    // position.
    const Result<std::int64_t> row = RecordInserter(db_, def_).insert(buffer_.values());
    if (!row) {
        if (!batch_) db_.exec("ROLLBACK");
        return fail(ErrorCode::RecordInsertError, row.error());
    }
    buffer_.markStored(*row);
    return {};
}

// Inside a write transaction: fails (reported) when the record last read is no longer in
// the file as it was read.
Status FileAccessManager::unchangedSinceRead(ErrorCode code) {
    SqliteStatement stmt;
    // Re-reads the row by rowid inside the write transaction the caller has begun, so no other
    // writer can change it between this check and the write.
    int rc = stmt.prepare(db_, "SELECT " + selectColumns(def_) + " FROM " +
                                   quoteIdentifier(def_.label) + " WHERE _rowid_ = ?");
    if (rc == SQLITE_OK) {
        stmt.bind(1, buffer_.position());
        rc = stmt.step();
    }
    if (rc == SQLITE_ROW) {
        RecordValues now;
        readRow(def_, stmt, now);
        // Compared with the values as they were read, not the edited ones, so only changes made by
        // others cause a refusal.
        if (now == buffer_.valuesAsRead()) return {};
        // The statement is released before the ROLLBACK.
        stmt = {};
        if (!batch_) db_.exec("ROLLBACK");
        return fail(code, "the record was changed by another window or program since it was read");
    }
    stmt = {};
    // SQLITE_DONE means no row has that rowid, so the record was deleted; any other code is a read
    // error.
    if (rc != SQLITE_DONE) return finish(code, rc);
    if (!batch_) db_.exec("ROLLBACK");
    return fail(code, "the record was deleted by another window or program since it was read");
}

Status FileAccessManager::update() {
    if (Status w = writable(ErrorCode::RecordUpdateError); !w) return w;
    if (Status valid = validate(); !valid) return valid;
    // Position 0 means the buffer holds no stored record.
    if (buffer_.position() == 0)
        return fail(ErrorCode::RecordUpdateError, "no record has been read");
    // Outside a batch, the update runs in its own immediate transaction so that the check and the
    // write are atomic.
    if (!batch_) {
        if (const int rc = db_.exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
            return finish(ErrorCode::RecordUpdateError, rc);
        }
    }
    if (Status same = unchangedSinceRead(ErrorCode::RecordUpdateError); !same) return same;
    std::string sets;
    for (const FieldDef& f : def_.fields) sets += quoteIdentifier(f.name) + " = ?, ";
    SqliteStatement stmt;
    // Parameters run in this order: the fields as 1..n, the memo as n+1, the rowid as n+2. With
    // three fields, for example, the rowid is parameter 5.
    int rc = stmt.prepare(db_, "UPDATE " + quoteIdentifier(def_.label) + " SET " + sets +
                                   quoteIdentifier(def_.memoName) + " = ? WHERE _rowid_ = ?");
    if (rc == SQLITE_OK) {
        bindRow(def_, stmt, buffer_.values(), 1);
        stmt.bind(static_cast<int>(def_.fields.size()) + 2, buffer_.position());
        rc = stmt.step();
    }
    stmt = {};
    // Sort keys are written only after the row update succeeded. Either failure goes to finish(),
    // which rolls back outside a batch.
    if (rc == SQLITE_DONE) rc = writeSortKeys();
    if (rc != SQLITE_DONE) return finish(ErrorCode::RecordUpdateError, rc);
    if (!batch_) {
        if (Status done = finish(ErrorCode::RecordUpdateError, db_.exec("COMMIT")); !done) {
            return done;
        }
    }
    // The written values become the values as read, so a later update compares against them.
    buffer_.markStored(buffer_.position());
    return {};
}

// The sort keys of the record just updated, written after the fields: a changed text has
// just had its sort key cleared by the file's trigger.
int FileAccessManager::writeSortKeys() {
    // Returns SQLITE_DONE when there are no sorted fields, which the caller reads as success.
    if (sortedFields(def_).empty()) return SQLITE_DONE;
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, setSortKeysSql(def_));
    if (rc == SQLITE_OK) {
        const int next = bindSortKeys(def_, stmt, buffer_.values(), 1);
        stmt.bind(next, buffer_.position());
        rc = stmt.step();
    }
    return rc;
}

Status FileAccessManager::remove() {
    if (Status w = writable(ErrorCode::RecordDeleteError); !w) return w;
    if (buffer_.position() == 0)
        return fail(ErrorCode::RecordDeleteError, "no record has been read");
    // Unlike update(), this does not check that the record is unchanged since it was read.
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, "DELETE FROM " + quoteIdentifier(def_.label) + " WHERE _rowid_ = ?");
    if (rc == SQLITE_OK) {
        stmt.bind(1, buffer_.position());
        rc = stmt.step();
    }
    if (rc != SQLITE_DONE) return finish(ErrorCode::RecordDeleteError, rc);
    // The DELETE itself succeeds when the row is already gone, so a change count of zero is what
    // shows the row was missing.
    if (db_.changes() == 0) {
        return fail(ErrorCode::RecordDeleteError,
                    "the record was deleted by another window or program since it was read");
    }
    // After a delete the buffer no longer stands for a stored record, so update() and remove()
    // refuse until another read.
    buffer_.forgetPosition();
    return {};
}

Result<bool> FileAccessManager::fetch(int key) {
    if (!isOpen()) return readFailure("the file is not open");
    KeyQuery q(def_, key);
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, q.selectEqual());
    if (rc == SQLITE_OK) {
        // The key components are bound from the buffer's current values, starting at parameter 1.
        q.bindKeyValues(stmt, 1, buffer_.values(), q.componentCount());
        rc = stmt.step();
    }
    if (rc == SQLITE_ROW) {
        RecordValues values;
        const auto position = readRow(def_, stmt, values);
        // The buffer's values and position are replaced only when a row was found. With no match
        // the buffer is left as it was and the result is false.
        buffer_.loadStored(values, position);
        return true;
    }
    if (rc != SQLITE_DONE) return readFailure(db_.errorMessage());
    return false;
}

Result<std::int64_t> FileAccessManager::recordCount() {
    if (!isOpen()) return readFailure("the file is not open");
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, "SELECT count(*) FROM " + quoteIdentifier(def_.label));
    // The assignment inside the condition runs only after a successful prepare. Any other outcome
    // becomes a recorded read failure.
    if (rc == SQLITE_OK && (rc = stmt.step()) == SQLITE_ROW) return stmt.columnInt(0);
    return readFailure(db_.errorMessage());
}

Failure FileAccessManager::readFailure(const std::string& why) {
    return fail(ErrorCode::RecordReadError, why);
}

void showFileOutcome(FileAccessManager& file, const Failure* failed) {
    // The "Access Denied" notice comes first, so the user sees the read-only fallback before any
    // failure that followed it. takeOpenNotice() empties it, so it is shown once.
    if (const std::optional<Failure> notice = file.takeOpenNotice()) file.errors().show(*notice);
    if (failed != nullptr) file.errors().show(*failed);
}

Status openShowing(FileAccessManager& file) {
    return showFileOutcome(file, file.open());
}

}  // namespace ntx
