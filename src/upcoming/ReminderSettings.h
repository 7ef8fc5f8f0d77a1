#pragma once
// The settings of the birthday notifications, in the settings file's section "Reminders":
//
//   [Reminders]
//   NotifyDays=7          how many days ahead a notification looks (0 to 366)
//   NotifyTime=09:00      the time of day of the daily notification while the program runs
//   RemindWhenClosed=Yes  whether a notification comes at log-in too (the autostart entry)
//
// A missing or unreadable value counts as its default.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/format/Dates.h"
#include "platform/settings/SettingsStore.h"

namespace ntx {

struct ReminderSettings {
    static constexpr const char* kSection = "Reminders";
    static constexpr int kDefaultDays = 7;

    int days = kDefaultDays;
    Time timeOfDay = composeTime(9, 0);
    bool whenClosed = false;

    [[nodiscard]] static ReminderSettings read(const SettingsStore& settings);
    // Writes all three values.
    [[nodiscard]] Status write(SettingsStore& settings) const;
};

// "HH:MM" of a time of day, and back; nothing for text that is not such a time.
[[nodiscard]] std::string timeOfDayText(Time t);
[[nodiscard]] std::optional<Time> timeOfDayFrom(std::string_view text);

}  // namespace ntx
