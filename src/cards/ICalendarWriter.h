#pragma once
// iCalendar (RFC 5545) events of the people and reminders, written one event at a time, so a
// file of any length is written in the same small amount of memory. libical writes the
// reminders and the parts of a birthday event that are the same for everybody; the few lines
// that change from person to person are written directly (escaped and folded as libical
// writes them), which is most of the time a long calendar takes.
//
// A person with a date of birth becomes a yearly all-day event on the birthday, with a UID
// made of the person's own, so that a calendar reading the file again updates the event
// instead of adding another, and two books' events never meet. A 29 February birthday falls on the
// last day of February: the 29th in leap years, the 28th in other years. A reminder becomes a
// one-off event at its date and time (all day when it has no time).
// Text goes out as writtenValues() gives it: UTF-8 without control characters, each field
// at most its width.

#include <ctime>
#include <memory>
#include <string>

#include "platform/store/RecordBuffer.h"

namespace ntx {

// "BEGIN:VCALENDAR" with the version and the writing program; and the closing line.
[[nodiscard]] std::string calendarBegin();
[[nodiscard]] std::string calendarEnd();

// The UID of a person's birthday event: the person's UID without "urn:uuid:", then
// "-birthday".
[[nodiscard]] std::string birthdayEventUid(std::string_view personUid);

struct BirthdayEventOptions {
    int alarmDaysBefore = -1;  // -1: no alarm
    std::time_t stamp = 0;     // when the file is written (DTSTAMP)
};

// Writes the events of people one after another, reusing one event whose values change, so
// that a long calendar costs no more than it must.
class BirthdayEvents {
  public:
    explicit BirthdayEvents(const BirthdayEventOptions& options);
    ~BirthdayEvents();
    BirthdayEvents(const BirthdayEvents&) = delete;
    BirthdayEvents& operator=(const BirthdayEvents&) = delete;

    // The event of a person whose UID is `personUid` (see birthdayEventUid()); empty for a
    // person without a valid date of birth.
    [[nodiscard]] std::string event(const RecordValues& person, std::string_view personUid);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

[[nodiscard]] std::string reminderEvent(const RecordValues& reminder, std::int64_t position,
                                        std::time_t stamp);

}  // namespace ntx
