#pragma once
// What a birthday notification says: who has a birthday today and who within the next days,
// each with the day and the age they turn, and the reminders due on those days. Nothing is
// said when nobody and nothing is due.

#include <optional>
#include <string>
#include <vector>

#include "upcoming/UpcomingBirthdays.h"

namespace ntx {

struct BirthdayNotice {
    std::string summary;  // "Birthdays: 1 today, 2 in the next 7 days"
    std::string body;     // one line per person and reminder
};

[[nodiscard]] std::optional<BirthdayNotice> birthdayNotice(
    const std::vector<UpcomingBirthday>& birthdays, const std::vector<UpcomingReminder>& reminders,
    Date today, int days);

}  // namespace ntx
