/*
 * Wraps SQLite connections and prepared statements in move-only owners that release their handles
 * when destroyed or replaced. Every connection opened through SqliteDatabase::open() also gets one
 * collation and four SQL functions. The functions carry the record store's own rules into SQL:
 * ntx_month and ntx_num reuse the evaluator's month and text-to-number conversions, ntx_number
 * reads a number column through storedNumber(), and ntx_truth tests a text for blankness, so a
 * filter run by SQLite agrees with one run in memory. A statement is prepared against an open
 * SqliteDatabase, then bound, stepped and reset, and its text columns are read as views into
 * SQLite's own buffers.
 */
#include "platform/store/Sqlite.h"

#include <cmath>
#include <utility>

#include "platform/format/Text.h"
#include "platform/store/FilterValue.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

// Hands both byte ranges to compareNoCase and returns its result, whose sign SQLite takes as the
// order; the lengths are passed because SQLite's buffers are not zero-terminated.
int noCaseCollation(void*, int lenA, const void* a, int lenB, const void* b) {
    return compareNoCase({static_cast<const char*>(a), static_cast<std::size_t>(lenA)},
                         {static_cast<const char*>(b), static_cast<std::size_t>(lenB)});
}

// MONTH(date): the month 1..12 of a day number; 0 for "no date" and any number outside the
// day numbers, exactly as the evaluator has it.
void monthFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The argument is read as a double whatever its storage type, so SQLite first converts a text,
    // blob or NULL to a number by its own rules.
    sqlite3_result_int(ctx, monthOfNumber(sqlite3_value_double(argv[0])));
}

// The number a value stands for in a comparison with a number (see FilterValue).
void numberFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    // Only a text is converted, through the same textToNumber the evaluator uses; an integer,
    // real, blob or NULL is returned unchanged, so its own type still decides SQLite's comparison.
    // The text is fetched before its byte count, the order in which the count describes that text.
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
        sqlite3_result_double(ctx,
                              textToNumber({t, static_cast<std::size_t>(sqlite3_value_bytes(v))}));
    } else {
        sqlite3_result_value(ctx, v);
    }
}

// A number field's stored value as the record reads it (see storedNumber()): arguments are
// the value, the field type, digits and scale.
void storedNumberFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Builds a throwaway field from the arguments alone, so storedNumber() applies the same range
    // and rounding as when a record is read into memory.
    FieldDef f{"",
               static_cast<FieldType>(sqlite3_value_int(argv[1])),
               0,
               0,
               sqlite3_value_int(argv[2]),
               sqlite3_value_int(argv[3])};
    const std::int64_t n = storedNumber(f, argv[0]);
    // A scaled decimal comes back from storedNumber() as an integer count of its smallest unit,
    // and dividing gives the value a query compares: scale 2 and 1235 give 12.35.
    if (f.scale > 0) {
        sqlite3_result_double(ctx, static_cast<double>(n) / std::pow(10.0, f.scale));
    } else {
        sqlite3_result_int64(ctx, n);
    }
}

// Truth of a text in a condition: true when not blank.
void textTruthFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const auto n = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
    // sqlite3_value_text gives a null pointer for a NULL argument, which counts as false just like
    // a blank text.
    sqlite3_result_int(ctx, t != nullptr && !isBlank({t, n}) ? 1 : 0);
}

void registerExtensions(sqlite3* db) {
    // Every function is declared deterministic (the same arguments always give the same result)
    // and innocuous (it reads nothing but its arguments).
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_collation(db, kNoCaseCollation.data(), SQLITE_UTF8, nullptr, noCaseCollation);
    sqlite3_create_function(db, "ntx_month", 1, flags, nullptr, monthFunction, nullptr, nullptr);
    sqlite3_create_function(db, "ntx_num", 1, flags, nullptr, numberFunction, nullptr, nullptr);
    sqlite3_create_function(db, "ntx_number", 4, flags, nullptr, storedNumberFunction, nullptr,
                            nullptr);
    sqlite3_create_function(db, "ntx_truth", 1, flags, nullptr, textTruthFunction, nullptr,
                            nullptr);
}

}  // namespace

// Doubles every embedded quote so a name may hold any character: a"b becomes "a""b".
std::string quoteIdentifier(std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    q += '"';
    return q;
}

SqliteDatabase::~SqliteDatabase() {
    close();
}

// std::exchange leaves the source null, so its destructor and close() then do nothing.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

// An earlier connection is closed first, so one object never holds two handles.
int SqliteDatabase::open(const std::string& path, int flags) {
    close();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 may hand back a handle even when it fails; closing it frees that handle,
        // and db_ stays null.
        sqlite3_close_v2(db);
        return rc;
    }
    // Switched on before anything else, so every later call on this connection reports extended
    // result codes.
    sqlite3_extended_result_codes(db, 1);
    registerExtensions(db);
    db_ = db;
    return SQLITE_OK;
}

void SqliteDatabase::close() {
    // sqlite3_close_v2 lets the connection linger until its last statement is finalized, so a
    // SqliteStatement may outlive the SqliteDatabase it was prepared on.
    if (db_ != nullptr) sqlite3_close_v2(std::exchange(db_, nullptr));
}

std::string SqliteDatabase::errorMessage() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "not open";
}

bool SqliteDatabase::isReadOnly() const {
    return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1;
}

std::int64_t SqliteDatabase::changes() const {
    return db_ != nullptr ? sqlite3_changes64(db_) : 0;
}

std::int64_t SqliteDatabase::lastInsertRowid() const {
    return db_ != nullptr ? sqlite3_last_insert_rowid(db_) : 0;
}

std::string SqliteDatabase::errorText(int rc) {
    return sqlite3_errstr(rc);
}

int SqliteDatabase::exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

void SqliteDatabase::setBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(db_, milliseconds);
}

SqliteStatement::~SqliteStatement() {
    // sqlite3_finalize does nothing for a null statement, so an unprepared or moved-from object is
    // destroyed without effect.
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

int SqliteStatement::prepare(const SqliteDatabase& db, const std::string& sql) {
    // A statement prepared before is finalized first; when the new prepare fails, stmt_ is null
    // and isPrepared() is false.
    sqlite3_finalize(std::exchange(stmt_, nullptr));
    return sqlite3_prepare_v2(db.handle(), sql.c_str(), static_cast<int>(sql.size()), &stmt_,
                              nullptr);
}

void SqliteStatement::bind(int index, std::int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
}
void SqliteStatement::bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
}
// SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view may go out of scope right
// after the call.
void SqliteStatement::bind(int index, std::string_view value) {
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(stmt_, index, value.empty() ? "" : value.data(),
                      static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bindBlob(int index, std::string_view bytes) {
    // A null data pointer would bind NULL; an empty key is an empty blob.
    sqlite3_bind_blob(stmt_, index, bytes.empty() ? "" : bytes.data(),
                      static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

int SqliteStatement::step() {
    return sqlite3_step(stmt_);
}
void SqliteStatement::reset() {
    // A reset alone keeps the old bindings; clearing them sets every parameter back to NULL, so a
    // parameter that the next use forgets to bind is NULL rather than the previous row's value.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}
double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}
// A NULL column gives an empty view. The view points into SQLite's buffer and is valid only until
// the statement is stepped, reset or finalized.
std::string_view SqliteStatement::columnText(int column) const {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (t == nullptr) return {};
    return {t, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

}  // namespace ntx
