#pragma once
// Export of people (and, to a calendar, the reminders) to a vCard, iCalendar or CSV file.
// The people are read one at a time through a view, so memory stays the same for any
// number; the file is written under a temporary name and put in place only when whole, so
// a failed or stopped export leaves no half-written file (and an older file as it was).

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

#include "exchange/ExchangeFormat.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/View.h"

namespace ntx {

struct ExportRequest {
    ExchangeFormat format = ExchangeFormat::VCard4;
    std::filesystem::path file;
    ViewOptions people;         // which people, in which order (key -1: the file's order)
    bool withReminders = true;  // iCalendar only
    int alarmDaysBefore = -1;   // iCalendar only; -1: no alarm
    std::time_t stamp = 0;      // when the file is written, for iCalendar's DTSTAMP
};

struct ExportSummary {
    bool ok = false;
    std::int64_t people = 0;
    std::int64_t reminders = 0;
    std::int64_t withoutBirthday = 0;  // people left out of a calendar: no date of birth
    std::string error;                 // why the export failed or stopped
};

// `people` and `reminders` are the thread's file access managers; they are opened and
// closed here. Read failures are reported by their error manager.
[[nodiscard]] ExportSummary exportPeople(FileAccessManager& people, FileAccessManager& reminders,
                                         const ExportRequest& request,
                                         const ExchangeProgress& progress = {});

// "123 people written to FILE." and what was left out, "|" between lines.
[[nodiscard]] std::string exportReport(const ExportSummary& summary, const ExportRequest& request);

// The people of a birthday list tab: 0 by name, 1 by age, 2 to 13 born in January to
// December; the order and selection the list shows.
[[nodiscard]] ViewOptions birthdayTabPeople(int tab);

}  // namespace ntx
