#pragma once
// Counts the reminders that fall in the current month (of any year) and gives the toolbar text
// that the frame keeps in GLO:ANYREMINDERS. Runs on the caller's thread and returns when done.

#include "data/ThreadContext.h"
#include "shell/MonthCount.h"

namespace ntx {

class CountCurrentReminders {
  public:
    // `today` gives the month; the thread's own files are used.
    // The text is blank when nothing is counted or the file cannot be read.
    [[nodiscard]] static MonthCountResult run(ThreadContext& thread, Date today);
};

}  // namespace ntx
