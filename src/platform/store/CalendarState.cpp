/*
 * Keeps, in two tables of the same database, the single calendar URL that events are published to
 * and, for each event UID, the path, etag and hash recorded for it. The constructor creates both
 * tables when missing and keeps any failure in ready_. calendar and all check ready_, and
 * useCalendar checks it through calendar. Changing the calendar deletes every event row first, so
 * the stored events always belong to the stored calendar. Each method prepares its statement anew
 * and reports failures through storeFailure.
 */
#include "platform/store/CalendarState.h"

#include "platform/store/BatchWrite.h"

namespace ntx {
namespace {

// Runs one statement without results.
int execute(const SqliteDatabase& db, const std::string& sql) {
    SqliteStatement s;
    if (const int rc = s.prepare(db, sql); rc != SQLITE_OK) return rc;
    const int rc = s.step();
    // A statement that returns a row still counts as success, because execute ignores any results.
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

}  // namespace

CalendarState::CalendarState(const SqliteDatabase& db) : db_(db) {
    int rc = execute(db_,
                     "CREATE TABLE IF NOT EXISTS BIRTHDAYEVENT (UID TEXT PRIMARY KEY, PATH TEXT "
                     "NOT NULL, ETAG TEXT NOT NULL, HASH TEXT NOT NULL)");
    if (rc == SQLITE_OK)
        rc = execute(db_,
                     "CREATE TABLE IF NOT EXISTS BIRTHDAYCALENDAR (ID INTEGER PRIMARY KEY CHECK "
                     "(ID = 1), URL TEXT NOT NULL)");
    if (rc != SQLITE_OK) ready_ = storeFailure(db_, rc);
}

Status CalendarState::run(SqliteStatement& s) {
    const int rc = s.step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return storeFailure(db_, rc);
    return {};
}

Result<std::string> CalendarState::calendar() {
    if (!ready_) return ready_.failure();
    SqliteStatement s;
    if (const int rc = s.prepare(db_, "SELECT URL FROM BIRTHDAYCALENDAR WHERE ID = 1");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    const int rc = s.step();
    if (rc == SQLITE_ROW) return std::string(s.columnText(0));
    if (rc != SQLITE_DONE) return storeFailure(db_, rc);
    // With no calendar stored the result is empty, so useCalendar with an empty string writes
    // nothing.
    return std::string();
}

Status CalendarState::useCalendar(const std::string& calendar) {
    Result<std::string> was = this->calendar();
    if (!was) return was.failure();
    if (*was == calendar) return {};
    // Events are cleared before the new URL is stored, and only when the URL actually changes.
    if (const int rc = execute(db_, "DELETE FROM BIRTHDAYEVENT"); rc != SQLITE_OK)
        return storeFailure(db_, rc);
    SqliteStatement s;
    if (const int rc = s.prepare(db_,
                                 "INSERT INTO BIRTHDAYCALENDAR (ID, URL) VALUES (1, ?1) "
                                 "ON CONFLICT (ID) DO UPDATE SET URL = ?1");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    s.bind(1, std::string_view(calendar));
    return run(s);
}

Result<std::map<std::string, PublishedEvent>> CalendarState::all() {
    if (!ready_) return ready_.failure();
    SqliteStatement s;
    if (const int rc = s.prepare(db_, "SELECT UID, PATH, ETAG, HASH FROM BIRTHDAYEVENT");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    std::map<std::string, PublishedEvent> out;
    int rc = SQLITE_ROW;
    // UID is the primary key, so each map entry comes from exactly one row.
    while ((rc = s.step()) == SQLITE_ROW)
        out[std::string(s.columnText(0))] =
            PublishedEvent{std::string(s.columnText(1)), std::string(s.columnText(2)),
                           std::string(s.columnText(3))};
    if (rc != SQLITE_DONE) return storeFailure(db_, rc);
    return out;
}

Status CalendarState::put(const std::string& uid, const PublishedEvent& event) {
    SqliteStatement s;
    // An existing row with the same UID is replaced as a whole.
    if (const int rc = s.prepare(db_,
                                 "INSERT OR REPLACE INTO BIRTHDAYEVENT (UID, PATH, ETAG, HASH) "
                                 "VALUES (?1, ?2, ?3, ?4)");
        rc != SQLITE_OK)
        return storeFailure(db_, rc);
    s.bind(1, std::string_view(uid));
    s.bind(2, std::string_view(event.path));
    s.bind(3, std::string_view(event.etag));
    s.bind(4, std::string_view(event.hash));
    return run(s);
}

Status CalendarState::forget(const std::string& uid) {
    SqliteStatement s;
    // Deleting a UID that is not stored still succeeds.
    if (const int rc = s.prepare(db_, "DELETE FROM BIRTHDAYEVENT WHERE UID = ?1"); rc != SQLITE_OK)
        return storeFailure(db_, rc);
    s.bind(1, std::string_view(uid));
    return run(s);
}

}  // namespace ntx
