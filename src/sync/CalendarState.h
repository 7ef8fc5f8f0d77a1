#pragma once
// What the publishing of birthdays knows of the calendar, kept in the Birthday file beside the
// people: per person (by their card's UID) their event's path on the server, its etag there
// and a hash of the event as last written (without its time stamp, so that an unchanged
// person sends nothing); and the calendar's address. A state of another calendar than the one
// published to now is dropped. The tables are plain SQLite tables (BIRTHDAYEVENT,
// BIRTHDAYCALENDAR), made when first used; every call runs inside whatever transaction the
// caller holds.

#include <map>
#include <string>

#include "platform/base/Result.h"
#include "platform/store/RemoteState.h"

namespace ntx {

struct PublishedEvent {
    std::string path;  // the event's path on the server
    std::string etag;
    std::string hash;  // of the event's text without DTSTAMP
};

class CalendarState {
  public:
    // Makes the tables when missing; see ready().
    explicit CalendarState(const SqliteDatabase& db);
    [[nodiscard]] const Status& ready() const { return state_.ready(); }

    // The calendar the state is about; empty when none yet.
    Result<std::string> calendar();
    // Takes up `calendar`: when the state was about another, its events are dropped.
    Status useCalendar(const std::string& calendar);

    // Every person's event, by the person's UID.
    Result<std::map<std::string, PublishedEvent>> all();
    Status put(const std::string& uid, const PublishedEvent& event);
    Status forget(const std::string& uid);

  private:
    RemoteState state_;
};

}  // namespace ntx
