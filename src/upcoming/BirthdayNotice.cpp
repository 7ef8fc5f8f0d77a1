/*
 * Turns the upcoming birthdays and reminders into a notification's summary and body, naming each
 * day relative to today. It gives nothing when both lists are empty.
 */
#include "upcoming/BirthdayNotice.h"

#include "data/PersonCalculations.h"

namespace ntx {
namespace {

// "Today", "Tomorrow" or "Friday 18 December".
std::string dayText(Date d, Date today) {
    if (d == today) return "Today";
    if (d == today + 1) return "Tomorrow";
    return std::string(weekdayName(d)) + " " + std::to_string(dayOf(d)) + " " +
           std::string(monthName(monthOf(d)));
}

// The singular is used only for n == 1: "1 day", but "0 days" and "7 days".
std::string count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::optional<BirthdayNotice> birthdayNotice(const std::vector<UpcomingBirthday>& birthdays,
                                             const std::vector<UpcomingReminder>& reminders,
                                             Date today, int days) {
    if (birthdays.empty() && reminders.empty()) return std::nullopt;
    std::size_t todays = 0;
    for (const UpcomingBirthday& b : birthdays)
        if (b.day == today) ++todays;
    BirthdayNotice notice;
    // For example, three birthdays, one of them today, with days = 7 give "Birthdays: 1 today, 2
    // in the next 7 days".
    notice.summary = "Birthdays: " + std::to_string(todays) + " today, " +
                     std::to_string(birthdays.size() - todays) + " in the next " +
                     count(static_cast<std::size_t>(days), "day", "days");
    // With only reminders due, the birthday counts would say nothing useful, so the summary
    // becomes e.g. "2 reminders due".
    if (birthdays.empty())
        notice.summary = count(reminders.size(), "reminder", "reminders") + " due";
    for (const UpcomingBirthday& b : birthdays) {
        if (!notice.body.empty()) notice.body += '\n';
        notice.body += dayText(b.day, today) + ": " + b.name;
        // An age of 0 or less leaves out the "turns" part.
        if (b.age > 0) notice.body += " turns " + std::to_string(b.age);
    }
    for (const UpcomingReminder& r : reminders) {
        // Birthday lines come first, then reminder lines; a line break goes only between lines,
        // never at the end.
        if (!notice.body.empty()) notice.body += '\n';
        notice.body += "Reminder, " + dayText(r.day, today) + ": " + r.description;
    }
    return notice;
}

}  // namespace ntx
