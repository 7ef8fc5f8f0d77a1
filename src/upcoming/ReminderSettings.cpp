/*
 * Reads and writes the reminder settings in one section of the settings file: days ahead, time of
 * day and the when-closed flag. The time is stored as "HH:MM" text.
 */
#include "upcoming/ReminderSettings.h"

#include <cstdio>
#include <string>

#include "platform/settings/SectionChanges.h"
#include "platform/settings/SettingsSection.h"
#include "upcoming/UpcomingBirthdays.h"

namespace ntx {
namespace {

constexpr const char* kDays = "NotifyDays";
constexpr const char* kTime = "NotifyTime";
constexpr const char* kWhenClosed = "RemindWhenClosed";

}  // namespace

std::string timeOfDayText(Time t) {
    const HoursMinutes hm = toHoursMinutes(t);
    char text[8];
    // For example, 9:05 gives "09:05"; the buffer holds the five characters and the terminator.
    std::snprintf(text, sizeof text, "%02d:%02d", hm.hours, hm.minutes);
    return text;
}

std::optional<Time> timeOfDayFrom(std::string_view text) {
    // Only exactly "HH:MM" is accepted. "9:05" has four characters and "24:00" fails the range
    // check, so both give nothing.
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    for (std::size_t i : {0U, 1U, 3U, 4U})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59) return std::nullopt;
    return composeTime(hours, minutes);
}

ReminderSettings ReminderSettings::read(const SettingsStore& settings) {
    const SettingsSection saved(settings, kSection);
    ReminderSettings r;
    r.days = saved.integer(kDays, kDefaultDays, 0, kMostDaysAhead);
    // A missing or malformed time keeps the default time of day.
    r.timeOfDay = timeOfDayFrom(saved.text(kTime)).value_or(r.timeOfDay);
    r.whenClosed = saved.flag(kWhenClosed, r.whenClosed);
    return r;
}

Status ReminderSettings::write(SettingsStore& settings) const {
    // The time is written in the same "HH:MM" form that timeOfDayFrom reads back.
    return SectionChanges(kSection)
        .integer(kDays, days)
        .text(kTime, timeOfDayText(timeOfDay))
        .flag(kWhenClosed, whenClosed, FlagSpelling::YesNo)
        .apply(settings);
}

}  // namespace ntx
