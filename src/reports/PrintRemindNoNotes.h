#pragma once
// Every reminder, month by month, without notes.

#include "reports/ReminderListing.h"

namespace ntx {

class PrintRemindNoNotes : public ReminderListing {
  public:
    static constexpr const char* kProcedure = "PrintRemindNoNotes";
    PrintRemindNoNotes() : ReminderListing({kProcedure, false, false, {13, 2, 31, 6}, 4, 161}) {}
};

}  // namespace ntx
