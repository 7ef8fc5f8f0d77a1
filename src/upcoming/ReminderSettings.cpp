#include "upcoming/ReminderSettings.h"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace ntx {
namespace {

constexpr const char* kDays = "NotifyDays";
constexpr const char* kTime = "NotifyTime";
constexpr const char* kWhenClosed = "RemindWhenClosed";

}  // namespace

std::string timeOfDayText(Time t) {
    const HoursMinutes hm = toHoursMinutes(t);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hm.hours, hm.minutes);
    return text;
}

std::optional<Time> timeOfDayFrom(std::string_view text) {
    if (text.size() != 5 || text[2] != ':') return std::nullopt;
    for (std::size_t i : {0U, 1U, 3U, 4U})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours > 23 || minutes > 59) return std::nullopt;
    return composeTime(hours, minutes);
}

ReminderSettings ReminderSettings::read(const SettingsStore& settings) {
    ReminderSettings r;
    if (const auto days = settings.fetchValue(kSection, kDays)) {
        try {
            std::size_t used = 0;
            const int n = std::stoi(*days, &used);
            if (used == days->size() && n >= 0 && n <= 366) r.days = n;
        } catch (const std::exception&) {
            // Not a number: the default stays.
        }
    }
    if (const auto time = settings.fetchValue(kSection, kTime))
        r.timeOfDay = timeOfDayFrom(*time).value_or(r.timeOfDay);
    if (const auto closed = settings.fetchValue(kSection, kWhenClosed))
        r.whenClosed = *closed == "Yes";
    return r;
}

Status ReminderSettings::write(SettingsStore& settings) const {
    const std::string daysText = std::to_string(days);
    const std::string timeText = timeOfDayText(timeOfDay);
    const std::vector<SettingChange> changes = {
        {kSection, kDays, daysText},
        {kSection, kTime, timeText},
        {kSection, kWhenClosed, whenClosed ? "Yes" : "No"},
    };
    return settings.apply(changes);
}

}  // namespace ntx
