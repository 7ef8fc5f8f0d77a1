/*
 * Lays a record file out as an SQLite database and moves records between its rows and
 * RecordValues. The SQL builders share a handful of terms: keyPresentTerm, staleSortKeyTerm and
 * monthSql appear both in the indexes that keysSchema() declares and in the queries over them, so
 * that SQLite can match them word for word. A new file is built under a temporary name in one
 * transaction and then linked into place. An existing file is judged first by its raw header and
 * then, through verifyStore(), by the label, layout and owner check that its NatalixFile row
 * holds. Reads go through storedText() and storedNumber(), which bring whatever another tool
 * stored back into each field's width and range.
 */
#include "platform/store/StoreFile.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <regex>

#include "platform/format/Text.h"
#include "platform/store/SortKey.h"

namespace ntx {
namespace {

// Follows how bindRow() writes the field: TEXT for text fields, REAL only for a decimal with
// decimals (bound as a double), INTEGER for every other number. The defaults let a row that
// another tool inserts with columns left out still satisfy NOT NULL.
std::string columnType(const FieldDef& f) {
    if (f.isText()) return "TEXT NOT NULL DEFAULT ''";
    if (f.type == FieldType::Decimal && f.scale > 0) return "REAL NOT NULL DEFAULT 0";
    return "INTEGER NOT NULL DEFAULT 0";
}

// A text component is indexed by its sort-key column rather than by the text itself, so the index
// follows collation-key byte order; DESC is added per component.
std::string keyColumn(const FileDef& def, const KeyComponent& c) {
    const FieldDef& f = def.fields[c.field];
    return (f.isText() ? sortColumn(f) : quoteIdentifier(f.name)) + (c.descending ? " DESC" : "");
}

// The check column exists only when some field is sorted, just as keysSchema() adds the stale-keys
// index and the triggers only then.
std::string tableSql(const FileDef& def) {
    std::string sql = "CREATE TABLE " + quoteIdentifier(def.label) + " (";
    for (const FieldDef& f : def.fields)
        sql += quoteIdentifier(f.name) + " " + columnType(f) + ", ";
    sql += quoteIdentifier(def.memoName) + " TEXT NOT NULL DEFAULT ''";
    for (int field : sortedFields(def)) sql += ", " + sortColumn(def.fields[field]) + " BLOB";
    if (!sortedFields(def).empty()) sql += ", " + quoteIdentifier(kSortCheckColumn) + " TEXT";
    return sql + ");\n";
}

// Both forms are partial indexes carrying the key-present condition; the month form differs only
// in its name and in the month expression that leads it.
std::string indexSql(const FileDef& def, const KeyDef& k, bool byMonth) {
    std::string sql = "CREATE INDEX " +
                      quoteIdentifier(std::string(k.name) + (byMonth ? "ByMonth" : "")) + " ON " +
                      quoteIdentifier(def.label) + " (";
    if (byMonth) sql += monthSql(quoteIdentifier(def.fields[k.monthField].name)) + ", ";
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        sql += (i ? ", " : "") + keyColumn(def, k.components[i]);
    }
    return sql + ") WHERE " + keyPresentTerm(def, k);
}

// The rows whose sort keys must be made: missing (rows written by other SQLite tools), or
// no longer those the store wrote for the texts they stand for (a text or a sort key changed
// by another tool, with or without the trigger). The stale-keys index and its queries say it
// word for word.
std::string staleSortKeyTerm(const FileDef& def) {
    // With LASTNAME and FIRSTNAME sorted: (LASTNAME_SORT IS NULL OR FIRSTNAME_SORT IS NULL OR
    // SORT_CHECK IS NOT (...)). Unlike <>, IS NOT is true when exactly one side is NULL, so a row
    // whose check was never written is stale too.
    std::string term = "(";
    for (int field : sortedFields(def))
        term += (term.size() > 1 ? " OR " : "") + sortColumn(def.fields[field]) + " IS NULL";
    term += " OR " + quoteIdentifier(kSortCheckColumn) + " IS NOT " +
            sortCheckSql(
                def, [&def](int field) { return quoteIdentifier(def.fields[field].name); },
                [&def](int field) { return sortColumn(def.fields[field]); });
    return term + ")";
}

// A text changed by anyone but the store itself loses its sort key, to be made again.
std::string staleSortKeyTrigger(const FileDef& def, const FieldDef& f) {
    // The WHEN clause uses IS NOT, so a change from or to NULL fires it while writing the same
    // text back does not; the row is found by _rowid_, which a user column named rowid cannot
    // hide.
    const std::string table = quoteIdentifier(def.label);
    const std::string col = quoteIdentifier(f.name);
    return "CREATE TRIGGER " + quoteIdentifier(std::string(f.name) + "_SORT_STALE") +
           " AFTER UPDATE OF " + col + " ON " + table + " WHEN NEW." + col + " IS NOT OLD." + col +
           " BEGIN UPDATE " + table + " SET " + sortColumn(f) +
           " = NULL WHERE _rowid_ = NEW._rowid_; END";
}

}  // namespace

std::string sortCheckSql(const FileDef& def, const std::function<std::string(int)>& text,
                         const std::function<std::string(int)>& key) {
    // Each text is cut with substr to its field's capacity in characters, as storedText() cuts
    // what it reads. The length prefix keeps the value unambiguous when a text holds ':' or '|'.
    // For one field holding "Emma" the value is 4:Emma:<hex of its key>, and fields are joined by
    // '|'.
    std::string sql = "(";
    for (int field : sortedFields(def)) {
        const std::string t =
            "substr(" + text(field) + ", 1, " + std::to_string(def.fields[field].capacity()) + ")";
        sql += (sql.size() > 1 ? " || '|' || " : "") + ("length(" + t + ") || ':' || " + t) +
               " || ':' || hex(" + key(field) + ")";
    }
    return sql + ")";
}

namespace {

// A record's card goes with it; a card follows its record's check fields as they change
// (whoever changes them), so that only a card whose check no longer meets its record has
// lost it.
std::vector<SchemaObject> cardTriggers(const FileDef& def) {
    // GONE deletes the card of a deleted record. FOLLOWS fires only when a check field is updated,
    // and rewrites RECORD_CHECK only where it still equals the old record's check, so a card that
    // had already lost its record stays lost rather than being matched again.
    const std::string table = quoteIdentifier(def.label);
    const std::string cards = quoteIdentifier(def.cards.table);
    std::string columns;
    for (int field : def.cards.checkFields)
        columns += (columns.empty() ? "" : ", ") +
                   quoteIdentifier(def.fields[static_cast<std::size_t>(field)].name);
    const std::string gone = std::string(def.cards.table) + "_GONE";
    const std::string follows = std::string(def.cards.table) + "_FOLLOWS";
    return {
        {"trigger", gone,
         "CREATE TRIGGER " + quoteIdentifier(gone) + " AFTER DELETE ON " + table +
             " BEGIN DELETE FROM " + cards + " WHERE RECORD = old._rowid_; END"},
        {"trigger", follows,
         "CREATE TRIGGER " + quoteIdentifier(follows) + " AFTER UPDATE OF " + columns + " ON " +
             table + " BEGIN UPDATE " + cards + " SET RECORD_CHECK = " + cardCheckSql(def, "new") +
             " WHERE RECORD = new._rowid_ AND RECORD_CHECK = " + cardCheckSql(def, "old") +
             "; END"}};
}

}  // namespace

std::vector<SchemaObject> keysSchema(const FileDef& def) {
    // In order: each key's index followed by its month index when it has one, then the stale-keys
    // index, one trigger per sorted field and the card triggers. The stale-keys index is built on
    // the first sorted field's sort column; its WHERE term decides which rows it holds, so it
    // holds only the rows that need keys.
    std::vector<SchemaObject> objects;
    for (const KeyDef& k : def.keys) {
        objects.push_back({"index", std::string(k.name), indexSql(def, k, false)});
        if (k.monthField >= 0)
            objects.push_back({"index", std::string(k.name) + "ByMonth", indexSql(def, k, true)});
    }
    const std::vector<int> sorted = sortedFields(def);
    if (!sorted.empty()) {
        objects.push_back({"index", std::string(kStaleSortKeysIndex),
                           "CREATE INDEX " + quoteIdentifier(kStaleSortKeysIndex) + " ON " +
                               quoteIdentifier(def.label) + " (" +
                               sortColumn(def.fields[sorted.front()]) + ") WHERE " +
                               staleSortKeyTerm(def)});
    }
    for (int field : sorted) {
        const FieldDef& f = def.fields[field];
        objects.push_back(
            {"trigger", std::string(f.name) + "_SORT_STALE", staleSortKeyTrigger(def, f)});
    }
    if (!def.cards.table.empty()) {
        for (SchemaObject& o : cardTriggers(def)) objects.push_back(std::move(o));
    }
    return objects;
}

// quote() writes each value as an SQL literal, so the text '5' and the number 5 give different
// checks. Check fields LASTNAME and BDAY over row new give quote(new."LASTNAME") || ',' ||
// quote(new."BDAY"); with no check fields the result is empty.
std::string cardCheckSql(const FileDef& def, std::string_view row) {
    std::string sql;
    for (int field : def.cards.checkFields) {
        sql += (sql.empty() ? "" : " || ',' || ") + ("quote(" + std::string(row) + ".") +
               quoteIdentifier(def.fields[static_cast<std::size_t>(field)].name) + ")";
    }
    return sql;
}

// The whole card comes last: it is long, and reading the columns before it never walks the
// pages it overflows into.
std::string cardTableSql(const FileDef& def) {
    return "CREATE TABLE IF NOT EXISTS " + quoteIdentifier(def.cards.table) +
           " (RECORD INTEGER PRIMARY KEY, UID TEXT NOT NULL UNIQUE, REST TEXT NOT NULL DEFAULT "
           "'', REV TEXT NOT NULL DEFAULT '', RECORD_CHECK TEXT NOT NULL, CARD TEXT NOT NULL)";
}

// Each statement is closed with ";\n", so the whole result runs through exec() as one script.
std::string keysSchemaSql(const FileDef& def) {
    std::string sql;
    for (const SchemaObject& o : keysSchema(def)) sql += o.sql + ";\n";
    return sql;
}

// With fromRow the caller binds the last rowid it handled and asks again; rows come back in rowid
// order, 500 at a time, so the scan only moves forward. Without it, LIMIT 1 just asks whether any
// row is stale.
std::string staleSortKeysQuery(const FileDef& def, bool fromRow) {
    std::string cols;
    for (int field : sortedFields(def)) cols += ", " + quoteIdentifier(def.fields[field].name);
    return "SELECT _rowid_" + cols + " FROM " + quoteIdentifier(def.label) + " WHERE " +
           staleSortKeyTerm(def) +
           (fromRow ? " AND _rowid_ > ? ORDER BY _rowid_ LIMIT 500" : " LIMIT 1");
}

namespace {

// In order: the record table, the card table when the file keeps cards, the key indexes and
// triggers, the NatalixFile table, and the application id that checkStoreHeader() reads back.
std::string schemaSql(const FileDef& def) {
    std::string sql = tableSql(def);
    if (!def.cards.table.empty()) sql += cardTableSql(def) + ";\n";
    sql += keysSchemaSql(def);
    sql +=
        "CREATE TABLE NatalixFile (label TEXT NOT NULL, layoutVersion INTEGER NOT NULL, "
        "ownerCheck TEXT NOT NULL, sortKeyVersion TEXT NOT NULL DEFAULT '');\n";
    sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";\n";
    return sql;
}

// A check value of the owner password; the password itself is never stored.
std::string ownerCheck(const FileDef& def) {
    // Empty when there is no owner password; mismatch() compares this value with the one the file
    // holds.
    if (def.ownerPassword.empty()) return {};
    // Folds each byte into a 64-bit value by xor and then multiply; salting with the label makes
    // the same password give different checks in different record files.
    std::uint64_t h = 1469598103934665603ULL;
    const std::string salted =
        "natalix owner " + std::string(def.label) + ":" + std::string(def.ownerPassword);
    for (unsigned char c : salted) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char hex[17];
    // Always 16 lowercase hex digits, with leading zeros.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// Reads `bytes` bytes most significant first, as the SQLite header stores its integers: 0x10 0x00
// gives 4096.
std::uint32_t bigEndian(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// 10 to the power of the scale as an exact integer: scale 2 gives 100, scale 0 gives 1.
std::int64_t scaleOf(const FieldDef& f) {
    std::int64_t s = 1;
    for (int i = 0; i < f.scale; ++i) s *= 10;
    return s;
}

}  // namespace

// For a key on LASTNAME and AGE: ("LASTNAME" <> '' OR "AGE" <> 0), so a record counts once any
// component is set. With tableScan each column gets a unary +, which keeps its value but stops
// SQLite from matching the term to the partial index.
std::string keyPresentTerm(const FileDef& def, const KeyDef& key, bool tableScan) {
    std::string term = "(";
    for (std::size_t i = 0; i < key.components.size(); ++i) {
        const FieldDef& f = def.fields[key.components[i].field];
        term += (i ? " OR " : "") + std::string(tableScan ? "+" : "") + quoteIdentifier(f.name) +
                (f.isText() ? " <> ''" : " <> 0");
    }
    return term + ")";
}

std::filesystem::path temporaryNameFor(const std::filesystem::path& path) {
    // The process id in the name keeps two processes making the same file from sharing a
    // temporary, and lets removeStaleTemporaries() tell whose file it is.
    return path.string() + ".new-" + std::to_string(static_cast<long>(::getpid()));
}

Status createPrivateFile(const std::filesystem::path& path) {
    std::error_code ec;
    // A leftover of the same name is removed first, because O_EXCL refuses to open a file that
    // exists.
    std::filesystem::remove(path, ec);
    // Mode 0600 from the first byte: the program's files are the user's alone.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return failure(std::strerror(errno));
    ::close(fd);
    return {};
}

void removeTemporaryStore(const std::filesystem::path& temp) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    // Errors are ignored: either file may well not exist.
    std::filesystem::remove(journalPath(temp), ec);
}

int removeStaleTemporaries(const std::filesystem::path& folder) {
    // "<record file>.new-<process>" and its journal; the record file a ".tps" or its copy
    // made before a key rebuild.
    static const std::regex temporary(R"((.+\.tps(\.bak)?)\.new-([0-9]{1,9})(-journal)?)");
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::smatch m;
        const std::string name = it->path().filename().string();
        std::error_code kind;
        if (!std::regex_match(name, m, temporary) || !it->is_regular_file(kind)) continue;
        // A file goes only when kill() fails with ESRCH, that is, when no such process exists.
        // Files of this process are kept, and so are non-positive ids, for which kill() would
        // address process groups.
        const auto process = static_cast<pid_t>(std::stol(m[3].str()));
        // Signal 0 only asks whether the process exists; EPERM means it runs as someone else.
        if (process == ::getpid() || process <= 0 || ::kill(process, 0) == 0 || errno != ESRCH)
            continue;
        std::error_code gone;
        if (std::filesystem::remove(it->path(), gone)) ++removed;
    }
    return removed;
}

Status createStoreFile(const std::filesystem::path& path, const FileDef& def) {
    const std::filesystem::path temp = temporaryNameFor(path);
    // The file exists with mode 0600 before SQLite sees it; opening without SQLITE_OPEN_CREATE
    // makes SQLite use this empty file as it is.
    if (Status made = createPrivateFile(temp); !made) return made;
    std::error_code ec;
    {
        // The connection lives only in this block, so it is closed before the file is linked into
        // place.
        SqliteDatabase db;
        if (const int rc = db.open(temp.string(), SQLITE_OPEN_READWRITE); rc != SQLITE_OK) {
            db.close();
            removeTemporaryStore(temp);
            return failure(sqlite3_errstr(rc));
        }
        // The schema, the NatalixFile row and user_version all lie between BEGIN and COMMIT, so a
        // failure part way commits nothing, and the temporary is removed in any case.
        const std::string sql = "BEGIN;\n" + schemaSql(def) + "INSERT INTO NatalixFile VALUES ('" +
                                std::string(def.label) + "', " + std::to_string(kLayoutVersion) +
                                ", '" + ownerCheck(def) + "', '" + sortKeyVersion() +
                                "');\nPRAGMA user_version = " + std::to_string(kLayoutVersion) +
                                ";\nCOMMIT;";
        if (db.exec(sql) != SQLITE_OK) {
            Failure why = failure(db.errorMessage());
            db.close();
            removeTemporaryStore(temp);
            return why;
        }
    }
    // link() never replaces a file that appeared meanwhile; such a file is then opened.
    const int rc = ::link(temp.c_str(), path.c_str());
    // errno is saved at once because the remove below may change it. EEXIST counts as success, and
    // the file already there is opened instead; the temporary name goes either way.
    const int linkErrno = errno;
    std::filesystem::remove(temp, ec);
    if (rc != 0 && linkErrno != EEXIST) return failure(std::strerror(linkErrno));
    return {};
}

Status checkStoreHeader(const std::filesystem::path& path) {
    // Reads the 100-byte SQLite header directly, without opening a connection.
    std::ifstream in(path, std::ios::binary);
    if (!in) return failure("the file cannot be read");
    std::array<unsigned char, 100> h{};
    in.read(reinterpret_cast<char*>(h.data()), h.size());
    // The 16 bytes compared include the literal's terminating zero, which the format stores after
    // its text; the application id sits at offset 68.
    if (in.gcount() < static_cast<std::streamsize>(h.size()) ||
        std::memcmp(h.data(), "SQLite format 3", 16) != 0 ||
        static_cast<std::int32_t>(bigEndian(&h[68], 4)) != kApplicationId) {
        return failure("not a Natalix record file");
    }
    // Offset 16 holds the page size, where 1 stands for 65536, and offset 28 the page count. That
    // count is valid only when the change counter at 24 equals the number at 92. For example, 10
    // pages of 4096 bytes need at least 40960 bytes.
    std::uint64_t pageSize = bigEndian(&h[16], 2);
    if (pageSize == 1) pageSize = 65536;
    const std::uint64_t pages = bigEndian(&h[28], 4);
    const bool pageCountValid = bigEndian(&h[24], 4) == bigEndian(&h[92], 4);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The length check is skipped when the file size cannot be read, when the page count is not
    // valid, or while a journal lies beside the file.
    if (!ec && pageCountValid && size < pages * pageSize && !hasJournal(path)) {
        return failure(
            "the file is shorter than its contents; it is damaged or an incomplete copy");
    }
    return {};
}

bool StoreState::needsKeyRebuild() const {
    // A layout-1 file reads an empty version, but its layout alone already asks for a rebuild.
    return layoutVersion < kLayoutVersion || sortKeyVersion != ntx::sortKeyVersion();
}

namespace {

// A read of the store that failed: AccessDenied when another connection's lock kept it out.
Failure storeReadFailure(const SqliteDatabase& db, int rc) {
    // Only the plain SQLITE_BUSY code maps to AccessDenied; every other code is reported as a
    // FileAccessError with the connection's message.
    return Failure{rc == SQLITE_BUSY ? ErrorCode::AccessDenied : ErrorCode::FileAccessError,
                   db.errorMessage()};
}

// Why an open store is not the record file `def`, or nothing when it is; `layout` is read.
Result<std::string> mismatch(const SqliteDatabase& db, const FileDef& def, int& layout) {
    // Three outcomes: a Failure when the store could not be read, a non-empty reason when it is
    // some other file, and an empty string when it matches. An empty NatalixFile table counts as
    // not ours. The checks run in order: label, then a newer layout, then the owner check.
    SqliteStatement stmt;
    int rc = stmt.prepare(db, "SELECT label, layoutVersion, ownerCheck FROM NatalixFile");
    if (rc == SQLITE_OK) rc = stmt.step();
    if (rc == SQLITE_DONE) return std::string("not a Natalix record file");
    if (rc != SQLITE_ROW) return storeReadFailure(db, rc);
    // `layout` is set before the label is compared, so the caller has it even when the file does
    // not match.
    layout = static_cast<int>(stmt.columnInt(1));
    if (stmt.columnText(0) != def.label) {
        return "the file holds " + std::string(stmt.columnText(0)) + " records, not " +
               std::string(def.label);
    }
    if (layout > kLayoutVersion)
        return std::string("the file was written by a newer version of the program");
    if (stmt.columnText(2) != ownerCheck(def))
        return std::string("the owner password does not match");
    // Rows are addressed by "_rowid_"; a column of that name would hide them.
    stmt = {};
    // The assignment just above finalizes the first statement before this one is prepared.
    // lower(name) catches _ROWID_ in any case, since SQLite compares identifiers without regard to
    // case.
    rc = stmt.prepare(db, "SELECT count(*) FROM pragma_table_info(" + quoteIdentifier(def.label) +
                              ") WHERE lower(name) = '_rowid_'");
    if (rc == SQLITE_OK) rc = stmt.step();
    if (rc != SQLITE_ROW) return storeReadFailure(db, rc);
    if (stmt.columnInt(0) != 0) {
        return "the table " + std::string(def.label) +
               " has a column named _rowid_ that hides the numbers of its rows";
    }
    return std::string();
}

}  // namespace

Result<StoreState> verifyStore(const SqliteDatabase& db, const FileDef& def) {
    StoreState state;
    const Result<std::string> problem = mismatch(db, def, state.layoutVersion);
    if (!problem) return problem.failure();
    if (!problem->empty()) return Failure{ErrorCode::FileAccessError, *problem};
    if (state.layoutVersion < 2) return state;  // written before sort keys were stored
    SqliteStatement stmt;
    int rc = stmt.prepare(db, "SELECT sortKeyVersion FROM NatalixFile");
    if (rc == SQLITE_OK) rc = stmt.step();
    if (rc != SQLITE_ROW) return storeReadFailure(db, rc);
    state.sortKeyVersion = stmt.columnText(0);
    return state;
}

std::string_view storedText(const FieldDef& f, std::string_view text) {
    // A UTF-8 text of no more bytes than the field holds characters fits as it is.
    const auto capacity = static_cast<std::size_t>(f.capacity());
    return text.size() <= capacity ? text : cutToCharacters(text, capacity);
}

// Examples: a scale-0 field given an integer above its maximum reads as the maximum. A scale-2
// decimal given 12.345 reads as llround(1234.5) = 1235, and given the integer 7 it falls through
// and reads 700. A scale-0 field given 3.9 truncates to 3, and NaN reads as 0.
std::int64_t storedNumber(const FieldDef& f, sqlite3_value* value) {
    const std::int64_t low = minimumOf(f);
    const std::int64_t high = maximumOf(f);
    const auto scale = static_cast<double>(scaleOf(f));
    std::int64_t n = 0;
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            if (f.scale == 0) {
                n = std::clamp<std::int64_t>(sqlite3_value_int64(value), low, high);
                break;
            }
            [[fallthrough]];
        case SQLITE_FLOAT: {
            // Clamped while still a double: converting one outside the range is undefined.
            const double d = sqlite3_value_double(value) * scale;
            if (std::isnan(d)) break;
            const double kept = std::clamp(d, static_cast<double>(low), static_cast<double>(high));
            n = f.scale > 0 ? std::llround(kept) : static_cast<std::int64_t>(kept);
            break;
        }
        default:
            break;  // text, a blob or NULL in a number column reads as 0
    }
    // Dates and times are judged after clamping, so a number within the field's range but outside
    // the valid dates still reads as kNoDate.
    if (f.type == FieldType::DateValue && (n < kFirstDate || n > kLastDate)) return kNoDate;
    if (f.type == FieldType::TimeValue && (n < 1 || n > kLastTime)) return kNoTime;
    return n;
}

std::string numberSql(const FieldDef& f, const std::string& operand) {
    // Arguments go in the order storedNumberFunction reads them: the operand, the field type's
    // number, the digits and the scale.
    return "ntx_number(" + operand + ", " + std::to_string(static_cast<int>(f.type)) + ", " +
           std::to_string(f.digits) + ", " + std::to_string(f.scale) + ")";
}

std::string selectColumns(const FileDef& def) {
    // Column 0 is the rowid, columns 1 to n the fields in record order and column n + 1 the memo;
    // readRow() depends on these positions.
    std::string cols = "_rowid_";
    for (const FieldDef& f : def.fields) cols += ", " + quoteIdentifier(f.name);
    return cols + ", " + quoteIdentifier(def.memoName);
}

namespace {

void readField(const FieldDef& f, const SqliteStatement& stmt, int col, FieldValue& v) {
    // A text field's number is set to zero, while a number field's text is left untouched.
    if (f.isText()) {
        v.text.assign(storedText(f, stmt.columnText(col)));
        v.number = 0;
    } else {
        v.number = storedNumber(f, sqlite3_column_value(stmt.handle(), col));
    }
}

// The memo is cut to kMemoCapacity characters, just as storedText() cuts a field.
std::string_view storedMemo(std::string_view memo) {
    return memo.size() <= static_cast<std::size_t>(kMemoCapacity)
               ? memo
               : cutToCharacters(memo, kMemoCapacity);
}

}  // namespace

std::int64_t readRow(const FileDef& def, const SqliteStatement& stmt, RecordValues& values) {
    // Field i is read from column i + 1 and the memo from column fields + 1: with 3 fields the
    // memo is column 4.
    values.fields.resize(def.fields.size());
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        readField(def.fields[i], stmt, static_cast<int>(i) + 1, values.fields[i]);
    values.memo.assign(storedMemo(stmt.columnText(static_cast<int>(def.fields.size()) + 1)));
    return stmt.columnInt(0);
}

std::string selectColumns(const FileDef& def, const FieldSelection& selection) {
    std::string cols = "_rowid_";
    for (const int field : selection.fields)
        cols += ", " + quoteIdentifier(def.fields[static_cast<std::size_t>(field)].name);
    if (selection.memo) cols += ", " + quoteIdentifier(def.memoName);
    return cols;
}

std::int64_t readRow(const FileDef& def, const FieldSelection& selection,
                     const SqliteStatement& stmt, RecordValues& values) {
    // Every slot is reset to a default FieldValue, so unselected fields read blank or zero. `col`
    // counts only the selected columns, so the selection must be the one passed to
    // selectColumns().
    values.fields.assign(def.fields.size(), FieldValue{});
    int col = 1;
    for (const int field : selection.fields) {
        const auto i = static_cast<std::size_t>(field);
        readField(def.fields[i], stmt, col++, values.fields[i]);
    }
    values.memo.clear();
    if (selection.memo) values.memo.assign(storedMemo(stmt.columnText(col)));
    return stmt.columnInt(0);
}

// Fields take parameters first to first + fields - 1 and the memo takes first + fields. A scaled
// decimal is bound as a double for its REAL column: 1235 at scale 2 binds 12.35, which
// storedNumber() turns back into 1235.
void bindRow(const FileDef& def, SqliteStatement& stmt, const RecordValues& values, int first) {
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        const int p = first + static_cast<int>(i);
        if (f.isText()) {
            stmt.bind(p, std::string_view(values.fields[i].text));
        } else if (f.type == FieldType::Decimal && f.scale > 0) {
            stmt.bind(
                p, static_cast<double>(values.fields[i].number) / static_cast<double>(scaleOf(f)));
        } else {
            stmt.bind(p, values.fields[i].number);
        }
    }
    stmt.bind(first + static_cast<int>(def.fields.size()), std::string_view(values.memo));
}

}  // namespace ntx
