#pragma once
// The birthdays to come on the command line: run in the data folder, without a window and
// without the single-instance rule.
//
//   natalix --upcoming [--days N]
//
// prints one line per person whose birthday falls from today to N days on (14 without
// --days), in date order: "YYYY-MM-DD<TAB>LAST, FIRST<TAB>AGE", the day of the coming
// birthday, the name as the birthday list shows it and the age they turn (empty when the
// year of birth is unknown).

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/services/MessageService.h"
#include "upcoming/UpcomingBirthdays.h"

namespace ntx {

inline constexpr int kDefaultUpcomingDays = 14;

// One printed line of `b`, without the line end.
[[nodiscard]] std::string upcomingLine(const UpcomingBirthday& b);

// Prints the people of the Birthday file in `folder` whose birthday falls from `today` to
// `days` days on, to `out`. Messages of the record store go to `messages`. Returns whether
// the file could be read.
[[nodiscard]] bool runUpcoming(const std::filesystem::path& folder, Date today, int days,
                               std::ostream& out, MessageService& messages);

}  // namespace ntx
