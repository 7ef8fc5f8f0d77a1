#pragma once
// The people born in the month chosen in the month dialog, by day of the month, each followed by
// the notes.

#include "reports/BirthdayListing.h"

namespace ntx {

class PrintBirthByNameSelectedMonthOnlyWithNotes : public BirthdayListing {
  public:
    static constexpr const char* kProcedure = "PrintBirthByNameSelectedMonthOnlyWithNotes";
    PrintBirthByNameSelectedMonthOnlyWithNotes();
};

}  // namespace ntx
