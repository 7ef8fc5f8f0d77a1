/*
 * Keeps a sync's view of a server collection in two tables that the constructor creates, and
 * ready() reports whether that worked. Writes go through run, which reuses one prepared statement
 * per distinct SQL text. Reads of the collection row and of all items prepare a fresh statement
 * each time. usePlace ties the items to one collection: a new address deletes every item before
 * the single row is rewritten.
 */
#include "platform/store/RemoteState.h"

#include "platform/store/BatchWrite.h"

namespace ntx {
namespace {

// Joins names with ", " and appends `each` to every one: {"PATH", "ETAG"} with " TEXT NOT NULL"
// gives "PATH TEXT NOT NULL, ETAG TEXT NOT NULL".
std::string joined(const std::vector<std::string>& names, const std::string& each) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n + each;
    return out;
}

// Numbered parameters: marks(1, 3) gives "?1, ?2, ?3", matching the one-based binding in run.
std::string marks(std::size_t first, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += (i == 0 ? "?" : ", ?") + std::to_string(first + i);
    return out;
}

}  // namespace

RemoteState::RemoteState(const SqliteDatabase& db, RemoteTables tables)
    : db_(db), tables_(std::move(tables)) {
    ready_ = run("CREATE TABLE IF NOT EXISTS " + tables_.items + " (UID TEXT PRIMARY KEY, " +
                 joined(tables_.itemColumns, " TEXT NOT NULL") + ")");
    // The second table is made only when the first was, so ready_ holds the first failure.
    if (ready_)
        ready_ = run("CREATE TABLE IF NOT EXISTS " + tables_.place +
                     " (ID INTEGER PRIMARY KEY CHECK (ID = 1), " +
                     joined(tables_.placeColumns, " TEXT NOT NULL") + ")");
}

SqliteStatement* RemoteState::statement(const std::string& sql, int& rc) {
    rc = SQLITE_OK;
    // The cache key is the exact SQL text, so a put with a different number of values prepares and
    // keeps a statement of its own.
    auto at = prepared_.find(sql);
    if (at == prepared_.end()) {
        SqliteStatement s;
        if (rc = s.prepare(db_, sql); rc != SQLITE_OK) return nullptr;
        at = prepared_.emplace(sql, std::move(s)).first;
    }
    at->second.reset();
    return &at->second;
}

Status RemoteState::run(const std::string& sql, const Values& values) {
    int rc = SQLITE_OK;
    SqliteStatement* s = statement(sql, rc);
    if (s == nullptr) return storeFailure(db_, rc);
    for (std::size_t i = 0; i < values.size(); ++i)
        s->bind(static_cast<int>(i + 1), std::string_view(values[i]));
    rc = s->step();
    // Reset at once: a statement left running holds its read cursor through later writes.
    s->reset();
    // Only one step runs, so a statement that yields rows counts as done after its first row.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return storeFailure(db_, rc);
    return {};
}

Result<std::string> RemoteState::placeValue(std::size_t column) {
    if (!ready_) return ready_.failure();
    SqliteStatement s;
    if (const int rc = s.prepare(db_, "SELECT " + tables_.placeColumns.at(column) + " FROM " +
                                          tables_.place + " WHERE ID = 1");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    const int rc = s.step();
    if (rc == SQLITE_ROW) return std::string(s.columnText(0));
    if (rc != SQLITE_DONE) return storeFailure(db_, rc);
    // When there is no collection row yet, as before the first usePlace, the value reads as empty.
    return std::string();
}

Status RemoteState::usePlace(const std::string& address) {
    Result<std::string> was = placeValue(0);
    if (!was) return was.failure();
    if (*was == address) return {};
    if (Status s = run("DELETE FROM " + tables_.items); !s) return s;
    // Values after the address start as empty strings, so a newly taken-up collection starts with
    // no sync token or other saved value.
    Values row(tables_.placeColumns.size());
    row[0] = address;
    return run("INSERT OR REPLACE INTO " + tables_.place + " (ID, " +
                   joined(tables_.placeColumns, "") + ") VALUES (1, " + marks(1, row.size()) + ")",
               row);
}

Status RemoteState::setPlaceValue(std::size_t column, const std::string& value) {
    // When the row does not exist yet, the UPDATE matches nothing and still succeeds, and the
    // value is not stored.
    return run("UPDATE " + tables_.place + " SET " + tables_.placeColumns.at(column) +
                   " = ?1 WHERE ID = 1",
               {value});
}

Result<std::map<std::string, RemoteState::Values>> RemoteState::all() {
    if (!ready_) return ready_.failure();
    SqliteStatement s;
    if (const int rc = s.prepare(
            db_, "SELECT UID, " + joined(tables_.itemColumns, "") + " FROM " + tables_.items);
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    std::map<std::string, Values> out;
    int rc = SQLITE_ROW;
    while ((rc = s.step()) == SQLITE_ROW) {
        // UID is the items table's primary key, so each UID fills one entry, with its values in
        // itemColumns order.
        Values& values = out[std::string(s.columnText(0))];
        for (std::size_t i = 0; i < tables_.itemColumns.size(); ++i)
            values.emplace_back(s.columnText(static_cast<int>(i + 1)));
    }
    if (rc != SQLITE_DONE) return storeFailure(db_, rc);
    return out;
}

Status RemoteState::put(const std::string& uid, const Values& values) {
    Values row{uid};
    row.insert(row.end(), values.begin(), values.end());
    return run("INSERT OR REPLACE INTO " + tables_.items + " (UID, " +
                   joined(tables_.itemColumns, "") + ") VALUES (" + marks(1, row.size()) + ")",
               row);
}

Status RemoteState::forget(const std::string& uid) {
    // An unknown UID deletes nothing and succeeds.
    return run("DELETE FROM " + tables_.items + " WHERE UID = ?1", {uid});
}

}  // namespace ntx
