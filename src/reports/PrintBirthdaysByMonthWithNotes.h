#pragma once
// Birthdays by Month, through the year from 1 January, each person followed by the notes.

#include "reports/BirthdayListing.h"

namespace ntx {

class PrintBirthdaysByMonthWithNotes : public BirthdayListing {
  public:
    static constexpr const char* kProcedure = "PrintBirthdaysByMonthWithNotes";
    PrintBirthdaysByMonthWithNotes();
};

}  // namespace ntx
