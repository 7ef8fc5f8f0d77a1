#pragma once
// The reminders of the month chosen in the month dialog, of every year, in date order, without
// notes.

#include "reports/ReminderListing.h"

namespace ntx {

class PrintRemindNoNotesSelectedMonthOnly : public ReminderListing {
  public:
    static constexpr const char* kProcedure = "PrintRemindNoNotesSelectedMonthOnly";
    PrintRemindNoNotesSelectedMonthOnly()
        : ReminderListing({kProcedure, true, false, {13, 2, 45, 6}, 4, 161}) {}
};

}  // namespace ntx
