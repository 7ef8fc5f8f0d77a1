/*
 * Keeps, in a SQLite database through RemoteState, the published path, etag and hash of each
 * birthday event by uid, plus the one calendar URL the events go to.
 */
#include "sync/CalendarState.h"

namespace ntx {

CalendarState::CalendarState(const SqliteDatabase& db)
    : state_(db, {"BIRTHDAYEVENT", {"PATH", "ETAG", "HASH"}, "BIRTHDAYCALENDAR", {"URL"}}) {}

Result<std::string> CalendarState::calendar() {
    return state_.placeValue(0);
}

Status CalendarState::useCalendar(const std::string& calendar) {
    return state_.usePlace(calendar);
}

Result<std::map<std::string, PublishedEvent>> CalendarState::all() {
    Result<std::map<std::string, RemoteState::Values>> rows = state_.all();
    if (!rows) return rows.failure();
    std::map<std::string, PublishedEvent> out;
    // The indexes of v follow the column list given in the constructor: 0 is the path, 1 the etag,
    // 2 the hash.
    for (auto& [uid, v] : *rows)
        out[uid] = PublishedEvent{std::move(v[0]), std::move(v[1]), std::move(v[2])};
    return out;
}

Status CalendarState::put(const std::string& uid, const PublishedEvent& event) {
    return state_.put(uid, {event.path, event.etag, event.hash});
}

Status CalendarState::forget(const std::string& uid) {
    return state_.forget(uid);
}

}  // namespace ntx
