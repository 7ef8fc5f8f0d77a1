#pragma once
// The people born in the month chosen in the month dialog, by day of the month, without notes.

#include "reports/BirthdayListing.h"

namespace ntx {

class PrintBirthByNameSelectedMonthOnly : public BirthdayListing {
  public:
    static constexpr const char* kProcedure = "PrintBirthByNameSelectedMonthOnly";
    PrintBirthByNameSelectedMonthOnly();
};

}  // namespace ntx
