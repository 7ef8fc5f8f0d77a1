#include "maintenance/AgeUpdate.h"

#include <algorithm>

#include "data/BirthdayFile.h"
#include "data/PersonCalculations.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

std::string column(int field) {
    return quoteIdentifier(birthdayFile().fields[static_cast<std::size_t>(field)].name);
}

std::string table() {
    return quoteIdentifier(birthdayFile().label);
}

std::string setAgeSql(bool guarded) {
    std::string sql = "UPDATE " + table() + " SET " + column(bir::AGE) + " = ?1, " +
                      column(bir::ASAT) + " = ?2 WHERE _rowid_ = ?3";
    // Still as the view read it: the same dates and still taking part.
    if (guarded)
        sql += " AND " + column(bir::DOB) + " IS ?4 AND " + column(bir::ASAT) + " IS ?5 AND " +
               column(bir::UPDATEAGE) + " IS 0";
    return sql;
}

std::string currentSql() {
    return "SELECT " + column(bir::DOB) + ", " + column(bir::ASAT) + ", " + column(bir::UPDATEAGE) +
           " FROM " + table() + " WHERE _rowid_ = ?1";
}

}  // namespace

ViewOptions ageUpdateView() {
    ViewOptions options;
    options.key = -1;
    options.filter = kAgeUpdateFilter;
    return options;
}

std::optional<AgeAsAt> updatedAge(Date dob, Date asAt, Date today) {
    if (dob <= 0 || asAt <= 0) return std::nullopt;
    // Within what the age field holds, as every write through a record buffer is.
    const FieldDef& age = birthdayFile().fields[bir::AGE];
    const auto years =
        std::clamp<std::int64_t>(completedYears(dob, today), minimumOf(age), maximumOf(age));
    return AgeAsAt{years, today};
}

AgeWriter::AgeWriter(FileAccessManager& file, Date today) : file_(file), today_(today) {}

bool AgeWriter::write(std::int64_t rowid, const RecordValues& asRead) {
    const auto number = [&asRead](int field) {
        return asRead.fields[static_cast<std::size_t>(field)].number;
    };
    const auto dob = static_cast<Date>(number(bir::DOB));
    const auto asAt = static_cast<Date>(number(bir::ASAT));
    const std::optional<AgeAsAt> next = updatedAge(dob, asAt, today_);
    // A person without dates keeps both fields; nothing needs writing.
    if (!next) return true;
    if (!guarded_.isPrepared()) {
        for (auto [statement, sql] : {std::pair{&guarded_, setAgeSql(true)},
                                      {&plain_, setAgeSql(false)},
                                      {&current_, currentSql()}}) {
            if (const int rc = statement->prepare(file_.database(), sql); rc != SQLITE_OK)
                return fail(rc);
        }
    }
    guarded_.reset();
    guarded_.bind(1, std::int64_t{next->age});
    guarded_.bind(2, std::int64_t{next->asAt});
    guarded_.bind(3, rowid);
    guarded_.bind(4, std::int64_t{dob});
    guarded_.bind(5, std::int64_t{asAt});
    if (const int rc = guarded_.step(); rc != SQLITE_DONE) return fail(rc);
    if (sqlite3_changes(file_.database().handle()) == 1) {
        ++pending_;
        return true;
    }
    return reread(rowid);
}

// Someone saved the person after the view read it: work from the stored values.
bool AgeWriter::reread(std::int64_t rowid) {
    current_.reset();
    current_.bind(1, rowid);
    const int rc = current_.step();
    if (rc == SQLITE_DONE) return true;  // deleted meanwhile
    if (rc != SQLITE_ROW) return fail(rc);
    // Read as a record reads them, whatever another tool stored.
    const auto stored = [this](int column, int field) {
        return storedNumber(birthdayFile().fields[static_cast<std::size_t>(field)],
                            sqlite3_column_value(current_.handle(), column));
    };
    const auto dob = static_cast<Date>(stored(0, bir::DOB));
    const auto asAt = static_cast<Date>(stored(1, bir::ASAT));
    const std::int64_t excluded = stored(2, bir::UPDATEAGE);
    current_.reset();
    return writeAge(rowid, dob, asAt, excluded);
}

bool AgeWriter::writeAge(std::int64_t rowid, Date dob, Date asAt, std::int64_t excluded) {
    const std::optional<AgeAsAt> next = updatedAge(dob, asAt, today_);
    if (!next || excluded != 0) return true;
    plain_.reset();
    plain_.bind(1, std::int64_t{next->age});
    plain_.bind(2, std::int64_t{next->asAt});
    plain_.bind(3, rowid);
    if (const int rc = plain_.step(); rc != SQLITE_DONE) return fail(rc);
    ++pending_;
    return true;
}

bool AgeWriter::fail(int rc) {
    const std::string why = file_.database().isOpen() ? file_.database().errorMessage()
                                                      : std::string(sqlite3_errstr(rc));
    guarded_.reset();
    plain_.reset();
    current_.reset();
    file_.errors().report(ErrorCode::RecordUpdateError,
                          {std::string(birthdayFile().fileName), why, {}, {}});
    return false;
}

bool AgeWriter::commit() {
    if (!file_.commitTransaction()) {
        rollback();
        return false;
    }
    updated_ += pending_;
    pending_ = 0;
    return true;
}

void AgeWriter::rollback() {
    file_.rollbackTransaction();
    pending_ = 0;
}

bool runAgeUpdate(FileAccessManager& file, Date today, int perTransaction, std::int64_t* updated) {
    View view(file, ageUpdateView());
    AgeWriter writer(file, today);
    file.errors().clearError();
    bool ok = view.isValid();
    bool more = ok;
    while (more) {
        if (!file.beginTransaction()) {
            ok = false;
            break;
        }
        for (int i = 0; i < perTransaction && more; ++i) {
            more = view.next();
            if (more && !writer.write(file.buffer().position(), file.buffer().values())) {
                ok = more = false;
            }
        }
        // What was written before a failure stays.
        if (!writer.commit()) ok = more = false;
    }
    if (file.errors().lastError() == ErrorCode::RecordReadError) ok = false;
    if (updated != nullptr) *updated = writer.updated();
    return ok;
}

std::optional<std::string> copyStoreFile(const std::filesystem::path& from,
                                         const std::filesystem::path& to) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(from, ec)) return std::string("no such file");
    SqliteDatabase db;
    // Read-write without creating: a journal left by a writer that died is rolled back first.
    int rc = db.open(from.string(), SQLITE_OPEN_READWRITE);
    if (rc != SQLITE_OK) rc = db.open(from.string(), SQLITE_OPEN_READONLY);
    if (rc != SQLITE_OK) return std::string(sqlite3_errstr(rc));
    // A writer's commit holds the file for a moment; the copy waits for it.
    db.setBusyTimeout(10000);
    return copyStore(db, to);
}

}  // namespace ntx
