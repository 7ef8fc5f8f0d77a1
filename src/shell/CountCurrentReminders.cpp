/*
 * Counts this month's reminders in the thread's Reminder file, through countThisMonth keyed on
 * REM:DATE.
 */
#include "shell/CountCurrentReminders.h"

#include "data/ReminderFile.h"

namespace ntx {

MonthCountResult CountCurrentReminders::run(ThreadContext& thread, Date today) {
    return countThisMonth(
        thread, thread.files().reminders(),
        {"CountCurrentReminders", remkey::MonthKey, "REM:DATE", "  Reminders for "}, today);
}

}  // namespace ntx
