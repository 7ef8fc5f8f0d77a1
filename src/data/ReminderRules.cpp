/*
 * Fills a reminder's month fields from its date and decides how its list row is marked.
 */
#include "data/ReminderRules.h"

#include "data/ReminderFile.h"

namespace ntx {

bool deriveReminderMonth(RecordBuffer& reminder) {
    const int month = monthOf(reminder.date(rem::DATE));
    // A month outside 1..12 leaves both fields unchanged and returns false; a July date sets
    // MONTHIS to "July" and MONTHTAG2 to 7.
    if (month < 1 || month > 12) return false;
    reminder.setText(rem::MONTHIS, std::string(monthName(month)));
    reminder.setNumber(rem::MONTHTAG2, month);
    return true;
}

RowMark reminderRowMark(const RecordValues& reminder, Date today) {
    // Any non-zero exclusion flag counts here, whereas the person mark tests for 1 only.
    if (reminder.fields[rem::EXCLUDEFROMPRINT].number != 0) return RowMark::Excluded;
    const auto date = static_cast<Date>(reminder.fields[rem::DATE].number);
    return date > 0 && monthOf(date) == monthOf(today) ? RowMark::ThisMonth : RowMark::Plain;
}

}  // namespace ntx
