/*
 * Counts this month's birthdays in the thread's Birthday file, through countThisMonth keyed on
 * BIR:DOB.
 */
#include "shell/CountCurrentBirthdays.h"

#include "data/BirthdayFile.h"

namespace ntx {

MonthCountResult CountCurrentBirthdays::run(ThreadContext& thread, Date today) {
    return countThisMonth(
        thread, thread.files().birthdays(),
        {"CountCurrentBirthdays", birkey::MonthKey, "BIR:DOB", "  Birthdays for "}, today);
}

}  // namespace ntx
