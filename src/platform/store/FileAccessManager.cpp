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
    static std::map<std::string, const FileAccessManager*> held;
    return held;
}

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
    holdForLongWrite(false);
    db_.close();
}

void FileAccessManager::fail(ErrorCode code, const std::string& why) {
    errors_.report(code, {def_.fileName.data(), why, {}, {}});
}

bool FileAccessManager::open() {
    if (users_ > 0) {
        ++users_;
        return true;
    }
    if (heldByAnother(ErrorCode::FileAccessError)) return false;
    const std::filesystem::path file = path();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (auto why = createStoreFile(file, def_)) {
            fail(ErrorCode::FileCreationError, *why);
            return false;
        }
    }
    Attempt a = attemptOpen(std::chrono::milliseconds(0));
    if (a == Attempt::Denied) a = attemptOpen(recovery_);
    if (a == Attempt::Denied) {
        fail(ErrorCode::AccessDenied, {});
        if (!openReadOnly()) return false;
        a = Attempt::Opened;
    }
    if (a != Attempt::Opened) return false;
    users_ = 1;
    return true;
}

FileAccessManager::Attempt FileAccessManager::attemptOpen(std::chrono::milliseconds wait) {
    db_.close();
    readOnly_ = false;
    recoverInterruptedCommit(path(), static_cast<int>(wait.count()));
    if (auto why = checkStoreHeader(path())) {
        fail(ErrorCode::FileAccessError, *why);
        return Attempt::Failed;
    }
    if (const int rc = db_.open(path().string(), SQLITE_OPEN_READWRITE); rc != SQLITE_OK) {
        fail(ErrorCode::FileAccessError, sqlite3_errstr(rc));
        return Attempt::Failed;
    }
    db_.setBusyTimeout(static_cast<int>(wait.count()));
    std::string problem;
    StoreState state;
    const int rc = verifyStore(db_, def_, problem, &state);
    if (rc == SQLITE_BUSY || (rc == SQLITE_OK && problem.empty() && db_.isReadOnly())) {
        db_.close();
        return Attempt::Denied;
    }
    if (rc != SQLITE_OK || !problem.empty()) {
        fail(ErrorCode::FileAccessError, problem.empty() ? db_.errorMessage() : problem);
        db_.close();
        return Attempt::Failed;
    }
    // Write access: another program holding a write lock refuses it.
    const int w = db_.exec("BEGIN IMMEDIATE");
    if (w != SQLITE_OK) {
        db_.close();
        return (w & 0xFF) == SQLITE_BUSY || (w & 0xFF) == SQLITE_READONLY ? Attempt::Denied
                                                                          : Attempt::Failed;
    }
    // Holding the write lock: a journal still there is one SQLite is done with.
    removeFinishedJournal(path());
    db_.exec("ROLLBACK");
    db_.setBusyTimeout(static_cast<int>(recovery_.count()));
    return bringKeysUpToDate(state) ? Attempt::Opened : Attempt::Failed;
}

bool FileAccessManager::bringKeysUpToDate(const StoreState& state) {
    // Indexes and triggers dropped or changed by another tool are made again, as keys of an
    // older layout are rebuilt.
    if (state.needsKeyRebuild() || !keysSchemaIntact(db_, def_)) {
        if (auto why = rebuildKeys(db_, def_, path(), state)) {
            // Keys of other collation rules, or an index missing, still work, if in a slightly
            // other order or slower; files of an older layout lack columns the writes need.
            if (state.layoutVersion < kLayoutVersion) {
                fail(ErrorCode::FileAccessError, *why);
                db_.close();
                return false;
            }
        }
    }
    // Rows written or changed by other SQLite tools get their sort keys; if that fails they
    // stay out of place in name order until the next open.
    fillMissingSortKeys(db_, def_);
    return true;
}

bool FileAccessManager::openReadOnly() {
    if (const int rc = db_.open(path().string(), SQLITE_OPEN_READONLY); rc != SQLITE_OK) {
        fail(ErrorCode::FileAccessError, sqlite3_errstr(rc));
        return false;
    }
    db_.setBusyTimeout(static_cast<int>(recovery_.count()));
    std::string problem;
    StoreState state;
    const int rc = verifyStore(db_, def_, problem, &state);
    if (rc == SQLITE_OK && problem.empty() && state.layoutVersion < 2) {
        problem =
            "the file was written by an older version of the program and cannot be "
            "brought up to date while it is read-only";
    }
    if (rc != SQLITE_OK || !problem.empty()) {
        fail(ErrorCode::FileAccessError, problem.empty() ? db_.errorMessage() : problem);
        db_.close();
        return false;
    }
    readOnly_ = true;
    return true;
}

void FileAccessManager::close() {
    if (users_ == 0) return;
    if (--users_ == 0) {
        rollbackTransaction();
        db_.close();
        readOnly_ = false;
    }
}

bool FileAccessManager::validate() {
    if (def_.validate == nullptr) return true;
    if (auto failure = def_.validate(buffer_)) {
        errors_.report(ErrorCode::RangeError,
                       {def_.fileName.data(), {}, failure->field, failure->message});
        return false;
    }
    return true;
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

bool FileAccessManager::heldByAnother(ErrorCode code) {
    const auto& writes = longWrites();
    if (writes.empty()) return false;
    const auto it = writes.find(heldKey(path()));
    if (it == writes.end() || it->second == this) return false;
    fail(code, "an import is writing it; please try again when it has finished");
    return true;
}

bool FileAccessManager::writable(ErrorCode code) {
    if (!isOpen()) {
        fail(code, "the file is not open");
        return false;
    }
    if (heldByAnother(code)) return false;
    if (readOnly_) {
        fail(code, "the file is open for reading only");
        return false;
    }
    return true;
}

bool FileAccessManager::finish(ErrorCode code, int rc) {
    if (rc == SQLITE_OK) return true;
    const std::string why = db_.errorMessage();
    if (!batch_) db_.exec("ROLLBACK");
    fail(code, why);
    return false;
}

bool FileAccessManager::inTransaction() const {
    return batch_;
}

bool FileAccessManager::beginTransaction() {
    if (!writable(ErrorCode::RecordUpdateError)) return false;
    if (!finish(ErrorCode::RecordUpdateError, db_.exec("BEGIN IMMEDIATE"))) return false;
    batch_ = true;
    return true;
}

bool FileAccessManager::commitTransaction() {
    if (!batch_) return true;
    const int rc = db_.exec("COMMIT");
    if (rc != SQLITE_OK) return finish(ErrorCode::RecordUpdateError, rc);
    batch_ = false;
    return true;
}

void FileAccessManager::rollbackTransaction() {
    if (!batch_) return;
    db_.exec("ROLLBACK");
    batch_ = false;
}

bool FileAccessManager::insert() {
    if (!writable(ErrorCode::RecordInsertError) || !validate()) return false;
    const Result<std::int64_t> row = RecordInserter(db_, def_).insert(buffer_.values());
    if (!row) {
        if (!batch_) db_.exec("ROLLBACK");
        fail(ErrorCode::RecordInsertError, row.failure().text);
        return false;
    }
    buffer_.markStored(*row);
    return true;
}

// Inside a write transaction: true (and reported) when the record last read is no longer
// in the file as it was read.
bool FileAccessManager::changedSinceRead(ErrorCode code) {
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, "SELECT " + selectColumns(def_) + " FROM " +
                                   quoteIdentifier(def_.label) + " WHERE _rowid_ = ?");
    if (rc == SQLITE_OK) {
        stmt.bind(1, buffer_.position());
        rc = stmt.step();
    }
    if (rc == SQLITE_ROW) {
        RecordValues now;
        readRow(def_, stmt, now);
        if (now == buffer_.valuesAsRead()) return false;
        stmt = {};
        if (!batch_) db_.exec("ROLLBACK");
        fail(code, "the record was changed by another window or program since it was read");
        return true;
    }
    stmt = {};
    if (rc == SQLITE_DONE) {
        if (!batch_) db_.exec("ROLLBACK");
        fail(code, "the record was deleted by another window or program since it was read");
    } else {
        finish(code, rc);
    }
    return true;
}

bool FileAccessManager::update() {
    if (!writable(ErrorCode::RecordUpdateError) || !validate()) return false;
    if (buffer_.position() == 0) {
        fail(ErrorCode::RecordUpdateError, "no record has been read");
        return false;
    }
    if (!batch_) {
        if (const int rc = db_.exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
            return finish(ErrorCode::RecordUpdateError, rc);
        }
    }
    if (changedSinceRead(ErrorCode::RecordUpdateError)) return false;
    std::string sets;
    for (const FieldDef& f : def_.fields) sets += quoteIdentifier(f.name) + " = ?, ";
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, "UPDATE " + quoteIdentifier(def_.label) + " SET " + sets +
                                   quoteIdentifier(def_.memoName) + " = ? WHERE _rowid_ = ?");
    if (rc == SQLITE_OK) {
        bindRow(def_, stmt, buffer_.values(), 1);
        stmt.bind(static_cast<int>(def_.fields.size()) + 2, buffer_.position());
        rc = stmt.step();
    }
    stmt = {};
    if (rc == SQLITE_DONE) rc = writeSortKeys();
    if (rc != SQLITE_DONE) return finish(ErrorCode::RecordUpdateError, rc);
    if (!batch_ && !finish(ErrorCode::RecordUpdateError, db_.exec("COMMIT"))) return false;
    buffer_.markStored(buffer_.position());
    return true;
}

// The sort keys of the record just updated, written after the fields: a changed text has
// just had its sort key cleared by the file's trigger.
int FileAccessManager::writeSortKeys() {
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

bool FileAccessManager::remove() {
    if (!writable(ErrorCode::RecordDeleteError)) return false;
    if (buffer_.position() == 0) {
        fail(ErrorCode::RecordDeleteError, "no record has been read");
        return false;
    }
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, "DELETE FROM " + quoteIdentifier(def_.label) + " WHERE _rowid_ = ?");
    if (rc == SQLITE_OK) {
        stmt.bind(1, buffer_.position());
        rc = stmt.step();
    }
    if (rc != SQLITE_DONE) return finish(ErrorCode::RecordDeleteError, rc);
    if (sqlite3_changes(db_.handle()) == 0) {
        fail(ErrorCode::RecordDeleteError,
             "the record was deleted by another window or program since it was read");
        return false;
    }
    buffer_.forgetPosition();
    return true;
}

bool FileAccessManager::fetch(int key) {
    if (!isOpen()) {
        reportReadError("the file is not open");
        return false;
    }
    KeyQuery q(def_, key);
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, q.selectEqual());
    if (rc == SQLITE_OK) {
        q.bindKeyValues(stmt, 1, buffer_.values(), q.componentCount());
        rc = stmt.step();
    }
    if (rc == SQLITE_ROW) {
        RecordValues values;
        const auto position = readRow(def_, stmt, values);
        buffer_.loadStored(values, position);
        return true;
    }
    if (rc != SQLITE_DONE) reportReadError(db_.errorMessage());
    return false;
}

Result<std::int64_t> FileAccessManager::recordCount() {
    if (!isOpen()) return readFailure("the file is not open");
    SqliteStatement stmt;
    int rc = stmt.prepare(db_, "SELECT count(*) FROM " + quoteIdentifier(def_.label));
    if (rc == SQLITE_OK && (rc = stmt.step()) == SQLITE_ROW) return stmt.columnInt(0);
    return readFailure(db_.errorMessage());
}

Failure FileAccessManager::readFailure(const std::string& why) {
    reportReadError(why);
    return {ErrorCode::RecordReadError, why};
}

void FileAccessManager::reportReadError(const std::string& why) {
    fail(ErrorCode::RecordReadError, why);
}

}  // namespace ntx
