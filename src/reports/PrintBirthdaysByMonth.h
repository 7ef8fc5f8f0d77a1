#pragma once
// Birthdays by Month, through the year from 1 January, without notes.

#include "reports/BirthdayListing.h"

namespace ntx {

class PrintBirthdaysByMonth : public BirthdayListing {
  public:
    static constexpr const char* kProcedure = "PrintBirthdaysByMonth";
    PrintBirthdaysByMonth();
};

}  // namespace ntx
