/*
 * Keeps sync bookkeeping in two SQLite tables of the store's database: SYNCSTATE, one row per UID
 * holding its path, etag, hash and base, and SYNCBOOK, a single row holding the current book and
 * its token. The constructor creates both tables if needed and keeps any failure in ready_.
 * useBook() must run before setToken() can change anything, because the token lives on the only
 * SYNCBOOK row, which useBook() inserts. Switching to a different book empties SYNCSTATE and
 * blanks the token. put(), forget() and all() then maintain the per-UID rows, and removePerson()
 * deletes a record from the people file's own table.
 */
#include "platform/store/SyncState.h"

#include "platform/store/BatchWrite.h"

namespace ntx {
namespace {

// Runs one statement without results.
int execute(const SqliteDatabase& db, const std::string& sql) {
    SqliteStatement s;
    if (const int rc = s.prepare(db, sql); rc != SQLITE_OK) return rc;
    const int rc = s.step();
    // SQLITE_ROW counts as success, so a statement that happens to return a row is still treated
    // as done; its rows are discarded.
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

}  // namespace

// people_ keeps the people file's label already quoted, so removePerson() can splice it into SQL
// as a table name.
SyncState::SyncState(const SqliteDatabase& db, const FileDef& people)
    : db_(db), people_(quoteIdentifier(people.label)) {
    int rc = execute(db_,
                     "CREATE TABLE IF NOT EXISTS SYNCSTATE (UID TEXT PRIMARY KEY, PATH TEXT NOT "
                     "NULL, ETAG TEXT NOT NULL, HASH TEXT NOT NULL, BASE TEXT NOT NULL)");
    // The second table is created only if the first succeeded, so rc holds the first failure. The
    // CHECK on ID keeps SYNCBOOK to at most one row.
    if (rc == SQLITE_OK)
        rc = execute(db_,
                     "CREATE TABLE IF NOT EXISTS SYNCBOOK (ID INTEGER PRIMARY KEY CHECK (ID = 1), "
                     "BOOK TEXT NOT NULL, TOKEN TEXT NOT NULL)");
    // A failed setup is kept rather than thrown; bookValue() and all() report it instead of
    // querying.
    if (rc != SQLITE_OK) ready_ = storeFailure(db_, rc);
}

// Steps once and turns anything but DONE or ROW into a store failure carrying the database's
// message.
Status SyncState::run(SqliteStatement& s) {
    const int rc = s.step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return storeFailure(db_, rc);
    return {};
}

// Column 0 is BOOK and 1 is TOKEN. With no SYNCBOOK row yet, both book() and token() give an empty
// string, not a failure.
Result<std::string> SyncState::bookValue(int column) {
    if (!ready_) return ready_.failure();
    SqliteStatement s;
    if (const int rc = s.prepare(db_, "SELECT BOOK, TOKEN FROM SYNCBOOK WHERE ID = 1");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    const int rc = s.step();
    if (rc == SQLITE_ROW) return std::string(s.columnText(column));
    if (rc != SQLITE_DONE) return storeFailure(db_, rc);
    return std::string();
}

Result<std::string> SyncState::book() {
    return bookValue(0);
}

Result<std::string> SyncState::token() {
    return bookValue(1);
}

// Re-selecting the same book keeps the state and token. For a new book (say "a" to "b"), every
// SYNCSTATE row is deleted first, and the book is upserted with an empty token only if the delete
// worked.
Status SyncState::useBook(const std::string& book) {
    Result<std::string> was = this->book();
    if (!was) return was.failure();
    if (*was == book) return {};
    SqliteStatement s;
    if (const int rc = execute(db_, "DELETE FROM SYNCSTATE"); rc != SQLITE_OK)
        return storeFailure(db_, rc);
    if (const int prc = s.prepare(db_,
                                  "INSERT INTO SYNCBOOK (ID, BOOK, TOKEN) VALUES (1, ?1, '') "
                                  "ON CONFLICT (ID) DO UPDATE SET BOOK = ?1, TOKEN = ''");
        prc != SQLITE_OK)
        return storeFailure(db_, prc);
    s.bind(1, std::string_view(book));
    return run(s);
}

// Updates only the existing row. Before any useBook() there is none, and the UPDATE changes
// nothing yet still returns success.
Status SyncState::setToken(const std::string& token) {
    SqliteStatement s;
    if (const int rc = s.prepare(db_, "UPDATE SYNCBOOK SET TOKEN = ?1 WHERE ID = 1");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    s.bind(1, std::string_view(token));
    return run(s);
}

// Keyed by UID; UID is the primary key, so no row overwrites another in the map.
Result<std::map<std::string, SyncedPerson>> SyncState::all() {
    if (!ready_) return ready_.failure();
    SqliteStatement s;
    if (const int rc = s.prepare(db_, "SELECT UID, PATH, ETAG, HASH, BASE FROM SYNCSTATE");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    std::map<std::string, SyncedPerson> out;
    int rc = SQLITE_ROW;
    while ((rc = s.step()) == SQLITE_ROW)
        out[std::string(s.columnText(0))] =
            SyncedPerson{std::string(s.columnText(1)), std::string(s.columnText(2)),
                         std::string(s.columnText(3)), std::string(s.columnText(4))};
    if (rc != SQLITE_DONE) return storeFailure(db_, rc);
    return out;
}

// INSERT OR REPLACE replaces all five columns of an existing row with the same UID.
Status SyncState::put(const std::string& uid, const SyncedPerson& state) {
    SqliteStatement s;
    if (const int rc = s.prepare(db_,
                                 "INSERT OR REPLACE INTO SYNCSTATE (UID, PATH, ETAG, HASH, BASE) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5)");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    s.bind(1, std::string_view(uid));
    s.bind(2, std::string_view(state.path));
    s.bind(3, std::string_view(state.etag));
    s.bind(4, std::string_view(state.hash));
    s.bind(5, std::string_view(state.base));
    return run(s);
}

// A UID with no row deletes nothing and still succeeds.
Status SyncState::forget(const std::string& uid) {
    SqliteStatement s;
    if (const int rc = s.prepare(db_, "DELETE FROM SYNCSTATE WHERE UID = ?1"); rc != SQLITE_OK)
        return storeFailure(db_, rc);
    s.bind(1, std::string_view(uid));
    return run(s);
}

// Deletes from the people file's table, not SYNCSTATE, by SQLite's _rowid_.
Status SyncState::removePerson(std::int64_t rowid) {
    SqliteStatement s;
    if (const int rc = s.prepare(db_, "DELETE FROM " + people_ + " WHERE _rowid_ = ?1");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    s.bind(1, rowid);
    return run(s);
}

}  // namespace ntx
