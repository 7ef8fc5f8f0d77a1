#pragma once
// Every reminder, month by month, each followed by its notes.

#include "reports/ReminderListing.h"

namespace ntx {

class PrintRemindWithNotes : public ReminderListing {
  public:
    static constexpr const char* kProcedure = "PrintRemindWithNotes";
    PrintRemindWithNotes() : ReminderListing({kProcedure, false, true, {13, 2, 31, 6}, 8, 161}) {}
};

}  // namespace ntx
