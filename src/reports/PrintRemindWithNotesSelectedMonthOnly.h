#pragma once
// The reminders of the month chosen in the month dialog, of every year, in date order, each
// followed by its notes.

#include "reports/ReminderListing.h"

namespace ntx {

class PrintRemindWithNotesSelectedMonthOnly : public ReminderListing {
  public:
    static constexpr const char* kProcedure = "PrintRemindWithNotesSelectedMonthOnly";
    PrintRemindWithNotesSelectedMonthOnly()
        : ReminderListing({kProcedure, true, true, {13, 2, 68, 6}, 9, 162}) {}
};

}  // namespace ntx
