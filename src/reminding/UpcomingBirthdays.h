#pragma once
// Who has a birthday from today to some days on, and which reminders fall on those days:
// what the upcoming window shows, what the desktop notification tells and what
// `natalix --upcoming` prints. Reads the record files and never writes them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/format/Dates.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

// The most days ahead anyone may ask for: a whole year, so nobody comes twice.
inline constexpr int kMostDaysAhead = 366;

// The day on or after `from` on which someone born on `dob` has a birthday. Someone born on
// 29 February has it on 28 February in common years. 0 without a valid date of birth, or
// when that day would lie outside the valid dates.
[[nodiscard]] Date nextBirthday(Date dob, Date from);

// The name of a person as the birthday list shows it: "Last, First", or the one of the two
// that is given.
[[nodiscard]] std::string listName(std::string_view last, std::string_view first);

// "Monday" .. "Sunday" for a valid date; empty otherwise.
[[nodiscard]] std::string_view weekdayName(Date d);

struct UpcomingBirthday {
    Date day = kNoDate;  // the coming birthday
    std::string name;    // listName()
    int age = 0;         // the age they turn on `day`; 0 when the year of birth is unknown
    // The person as read (names, date of birth), with the place of the record, to open them.
    RecordValues person;
    std::int64_t rowid = 0;
};

struct UpcomingReminder {
    Date day = kNoDate;
    Time time = kNoTime;
    std::string description;
    std::int64_t rowid = 0;
};

// Everyone whose birthday falls from `today` to `days` days on (both ends included), in
// date order and by name within a day. People born after their coming birthday would be
// (dates of birth in the future) are left out. Opens the Birthday file for the read.
[[nodiscard]] Result<std::vector<UpcomingBirthday>> readUpcomingBirthdays(FileAccessManager& people,
                                                                          Date today, int days);

// The reminders dated from `today` to `days` days on, in date and time order.
[[nodiscard]] Result<std::vector<UpcomingReminder>> readUpcomingReminders(
    FileAccessManager& reminders, Date today, int days);

// Puts the whole record of `found` into the Birthday file's record buffer, as a list does
// for its highlighted person before it calls the form. False when the person is gone or the
// file could not be read; `failed`, when given, then receives the failure (none when gone).
[[nodiscard]] bool loadPerson(FileAccessManager& people, const RecordValues& found,
                              std::int64_t rowid, Failure* failed = nullptr);

}  // namespace ntx
