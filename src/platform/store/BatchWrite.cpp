/*
 * Builds and prepares, once per object, the SQL statements for passes that write many records of
 * one file, then runs them repeatedly with bound values. Each class prepares its statements in its
 * constructor and keeps the outcome in ready_. Every method returns that failure before touching a
 * statement, and it resets its statement both before binding and after stepping. Parameter numbers
 * follow one layout shared by insertSql, RecordInserter::insert and RecordReplacer: fields from 1,
 * then the memo, then sort keys. PageCacheScope changes the connection's page cache for its own
 * lifetime and puts the earlier size back.
 */
#include "platform/store/BatchWrite.h"

#include <algorithm>

#include "platform/store/KeyQuery.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

// Field n is parameter n + 1, the memo follows the fields, the sort keys follow the memo and
// the check column is computed from those same parameters.
std::string insertSql(const FileDef& def) {
    std::string names;
    std::string marks;
    int param = 0;
    // Parameters are numbered in the order they are written: with three fields and sorted fields 0
    // and 2, the fields take ?1 to ?3, the memo ?4 and the sort keys ?5 and ?6.
    const auto next = [&param] { return "?" + std::to_string(++param); };
    for (const FieldDef& f : def.fields) {
        names += quoteIdentifier(f.name) + ", ";
        marks += next() + ", ";
    }
    names += quoteIdentifier(def.memoName);
    marks += next();
    const std::vector<int> sorted = sortedFields(def);
    for (int field : sorted) {
        names += ", " + sortColumn(def.fields[static_cast<std::size_t>(field)]);
        marks += ", " + next();
    }
    if (!sorted.empty()) {
        // A field's text is its own parameter, field + 1, so the check expression reuses the
        // values already bound rather than taking new parameters.
        const auto text = [](int field) { return "?" + std::to_string(field + 1); };
        const auto key = [&def, &sorted](int field) {
            const auto at = std::find(sorted.begin(), sorted.end(), field) - sorted.begin();
            // A sort key's parameter is fields + 2 plus its place in `sorted`: in the example,
            // field 2 is second in `sorted`, so 3 + 2 + 1 gives ?6.
            return "?" + std::to_string(static_cast<long>(def.fields.size()) + 2 + at);
        };
        names += ", " + quoteIdentifier(kSortCheckColumn);
        marks += ", " + sortCheckSql(def, text, key);
    }
    return "INSERT INTO " + quoteIdentifier(def.label) + " (" + names + ") VALUES (" + marks + ")";
}

std::string column(const FileDef& def, int field) {
    return quoteIdentifier(def.fields[static_cast<std::size_t>(field)].name);
}

Status prepared(SqliteStatement& stmt, const SqliteDatabase& db, const std::string& sql,
                ErrorCode code) {
    if (stmt.prepare(db, sql) == SQLITE_OK) return {};
    return Failure{code, db.errorMessage()};
}

}  // namespace

Failure storeFailure(const SqliteDatabase& db, int rc) {
    // A closed connection has no message of its own, so the text for the SQLite code is used
    // instead.
    return {ErrorCode::RecordUpdateError,
            db.isOpen() ? db.errorMessage() : SqliteDatabase::errorText(rc)};
}

Result<std::int64_t> highestRowid(const SqliteDatabase& db, const FileDef& def) {
    SqliteStatement last;
    if (last.prepare(db, "SELECT max(_rowid_) FROM " + quoteIdentifier(def.label)) != SQLITE_OK ||
        last.step() != SQLITE_ROW)
        return Failure{ErrorCode::RecordReadError, db.errorMessage()};
    return last.columnInt(0);
}

RecordInserter::RecordInserter(const SqliteDatabase& db, const FileDef& def)
    : db_(db),
      def_(def),
      ready_(prepared(insert_, db, insertSql(def), ErrorCode::RecordInsertError)) {}

Result<std::int64_t> RecordInserter::insert(const RecordValues& values) {
    if (!ready_) return ready_.failure();
    insert_.reset();
    bindRow(def_, insert_, values, 1);
    // Sort keys start at fields + 2, right after the memo at fields + 1, matching insertSql.
    bindSortKeys(def_, insert_, values, static_cast<int>(def_.fields.size()) + 2);
    const int rc = insert_.step();
    // The message is taken before the reset below.
    Failure failed{ErrorCode::RecordInsertError, rc == SQLITE_DONE ? "" : db_.errorMessage()};
    // Reset at once: a finished insert holds nothing, a failed one would keep its error.
    insert_.reset();
    if (rc != SQLITE_DONE) return failed;
    return db_.lastInsertRowid();
}

// The fields first, only where one of them differs (an unchanged record is not written, so
// its triggers do not run); the triggers clear the sort keys of changed texts, which are then
// written, as a single record's update writes them.
RecordReplacer::RecordReplacer(const SqliteDatabase& db, const FileDef& def) : db_(db), def_(def) {
    std::string sets;
    std::string same;
    // With three fields the SET takes ?1 to ?4 and the rowid is ?5.
    const std::size_t columns = def.fields.size() + 1;  // the fields and the memo
    for (std::size_t i = 0; i < columns; ++i) {
        const std::string column =
            quoteIdentifier(i < def.fields.size() ? def.fields[i].name : def.memoName);
        const std::string value = "?" + std::to_string(i + 1);
        sets += (i == 0 ? "" : ", ") + column + " = " + value;
        // IS rather than = so that NULL compares equal to NULL; otherwise a record with a NULL
        // field would always count as changed.
        same += (i == 0 ? "" : " AND ") + column + " IS " + value;
    }
    ready_ =
        prepared(fields_, db,
                 "UPDATE " + quoteIdentifier(def.label) + " SET " + sets + " WHERE _rowid_ = ?" +
                     std::to_string(columns + 1) + " AND NOT (" + same + ")",
                 ErrorCode::RecordUpdateError);
    // keys_ is prepared only when the file has sorted fields; replace tests isPrepared before
    // using it.
    if (ready_ && !sortedFields(def).empty())
        ready_ = prepared(keys_, db, setSortKeysSql(def), ErrorCode::RecordUpdateError);
    if (ready_)
        ready_ = prepared(remove_, db,
                          "DELETE FROM " + quoteIdentifier(def.label) + " WHERE _rowid_ = ?1",
                          ErrorCode::RecordDeleteError);
}

Result<bool> RecordReplacer::replace(std::int64_t rowid, const RecordValues& values) {
    if (!ready_) return ready_.failure();
    fields_.reset();
    bindRow(def_, fields_, values, 1);
    fields_.bind(static_cast<int>(def_.fields.size()) + 2, rowid);
    int rc = fields_.step();
    fields_.reset();
    // changes() is 0 both for a missing rowid and for a record equal to what is stored, and either
    // case skips the sort-key write.
    const bool written = rc == SQLITE_DONE && db_.changes() > 0;
    if (written && keys_.isPrepared()) {
        keys_.reset();
        // bindSortKeys returns the next free parameter number, which takes the rowid.
        keys_.bind(bindSortKeys(def_, keys_, values, 1), rowid);
        rc = keys_.step();
        keys_.reset();
    }
    // rc is the sort-key step's code when that ran, otherwise the field update's.
    if (rc != SQLITE_DONE) return Failure{ErrorCode::RecordUpdateError, db_.errorMessage()};
    return written;
}

Result<bool> RecordReplacer::remove(std::int64_t rowid) {
    if (!ready_) return ready_.failure();
    remove_.reset();
    remove_.bind(1, rowid);
    const int rc = remove_.step();
    remove_.reset();
    if (rc != SQLITE_DONE) return Failure{ErrorCode::RecordDeleteError, db_.errorMessage()};
    // False when no row had that rowid.
    return db_.changes() > 0;
}

KeyLookup::KeyLookup(const SqliteDatabase& db, const FileDef& def, int key, int components,
                     std::vector<int> numbers)
    : db_(db), query_(def, key), components_(components), numbers_(std::move(numbers)) {
    std::string sql = "SELECT _rowid_ FROM " + quoteIdentifier(def.label) + " WHERE " +
                      query_.presentTerm() + " AND " + query_.equalTerm(components);
    // Number fields are compared with = and bound after the key values, in the order of numbers_.
    for (int field : numbers_) sql += " AND " + column(def, field) + " = ?";
    // Any one match, found through the key's index.
    ready_ = prepared(select_, db, sql + " LIMIT 1", ErrorCode::RecordReadError);
}

Result<std::int64_t> KeyLookup::find(const RecordValues& values) {
    if (!ready_) return ready_.failure();
    select_.reset();
    // bindKeyValues returns the next free parameter number, which the number fields continue from.
    int next = query_.bindKeyValues(select_, 1, values, components_);
    for (int field : numbers_)
        select_.bind(next++, values.fields[static_cast<std::size_t>(field)].number);
    const int rc = select_.step();
    // 0 stands for no match, both on a finished step and on an error.
    const std::int64_t found = rc == SQLITE_ROW ? select_.columnInt(0) : 0;
    const std::string why = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : db_.errorMessage();
    // Reset at once: a statement left running holds its read cursor through later writes.
    select_.reset();
    if (!why.empty()) return Failure{ErrorCode::RecordReadError, why};
    return found;
}

FieldUpdate::FieldUpdate(const SqliteDatabase& db, const FileDef& def, std::vector<int> set,
                         std::vector<int> guard)
    : db_(db), def_(def), set_(std::move(set)), guard_(std::move(guard)) {
    std::string sets;
    // Parameter order is the set values, then the rowid, then the guards, which is the order apply
    // binds them. For example, set {4} and guard {2, 4} gives "SET f4 = ? WHERE _rowid_ = ? AND f2
    // IS ? AND f4 IS ?".
    for (int field : set_) sets += (sets.empty() ? "" : ", ") + column(def, field) + " = ?";
    std::string sql =
        "UPDATE " + quoteIdentifier(def.label) + " SET " + sets + " WHERE _rowid_ = ?";
    for (int field : guard_) sql += " AND " + column(def, field) + " IS ?";
    ready_ = prepared(update_, db, sql, ErrorCode::RecordUpdateError);
    // Read in record order, each field once.
    readFields_ = set_;
    readFields_.insert(readFields_.end(), guard_.begin(), guard_.end());
    std::sort(readFields_.begin(), readFields_.end());
    // In the example readFields_ becomes {2, 4}, and field 4 is read once.
    readFields_.erase(std::unique(readFields_.begin(), readFields_.end()), readFields_.end());
    if (ready_) {
        ready_ = prepared(select_, db,
                          "SELECT " + selectColumns(def, {readFields_, false}) + " FROM " +
                              quoteIdentifier(def.label) + " WHERE _rowid_ = ?",
                          ErrorCode::RecordReadError);
    }
}

Result<bool> FieldUpdate::apply(std::int64_t rowid, std::initializer_list<std::int64_t> values,
                                std::initializer_list<std::int64_t> guards) {
    if (!ready_) return Failure{ErrorCode::RecordUpdateError, ready_.error()};
    update_.reset();
    int next = 1;
    for (std::int64_t value : values) update_.bind(next++, value);
    update_.bind(next++, rowid);
    for (std::int64_t value : guards) update_.bind(next++, value);
    const int rc = update_.step();
    const std::string why = rc == SQLITE_DONE ? "" : db_.errorMessage();
    update_.reset();
    if (!why.empty()) return Failure{ErrorCode::RecordUpdateError, why};
    // False when the row is gone or a guard field no longer holds its value.
    return db_.changes() > 0;
}

Result<std::vector<std::int64_t>> FieldUpdate::read(std::int64_t rowid) {
    if (!ready_) return Failure{ErrorCode::RecordReadError, ready_.error()};
    select_.reset();
    select_.bind(1, rowid);
    const int rc = select_.step();
    std::vector<std::int64_t> stored;
    if (rc == SQLITE_ROW) {
        RecordValues row;
        readRow(def_, {readFields_, false}, select_, row);
        // Values follow set_ then guard_, with repeats kept: the example yields three numbers, f4,
        // f2 and f4, matching apply's argument order.
        for (const std::vector<int>* fields : {&set_, &guard_})
            for (int field : *fields)
                stored.push_back(row.fields[static_cast<std::size_t>(field)].number);
    }
    const std::string why = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : db_.errorMessage();
    select_.reset();
    if (!why.empty()) return Failure{ErrorCode::RecordReadError, why};
    return stored;
}

PageCacheScope::PageCacheScope(const SqliteDatabase& db, int kilobytes) : db_(db) {
    SqliteStatement size;
    // If the current size cannot be read, before_ keeps its default and the destructor restores
    // that.
    if (size.prepare(db, "PRAGMA cache_size") == SQLITE_OK && size.step() == SQLITE_ROW)
        before_ = static_cast<int>(size.columnInt(0));
    set(-kilobytes);
}

PageCacheScope::~PageCacheScope() {
    set(before_);
}

void PageCacheScope::set(int size) const {
    SqliteStatement pragma;
    // A failed prepare or step leaves the cache size unchanged, without any report.
    if (pragma.prepare(db_, "PRAGMA cache_size = " + std::to_string(size)) == SQLITE_OK)
        pragma.step();
}

}  // namespace ntx
