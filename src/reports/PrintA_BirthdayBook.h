#pragma once
// The birthday book in name order, a 27 mm block per person, without notes.

#include "reports/BirthdayBook.h"

namespace ntx {

class PrintA_BirthdayBook : public BirthdayBook {
  public:
    static constexpr const char* kProcedure = "PrintA_BirthdayBook";
    PrintA_BirthdayBook() : BirthdayBook(kProcedure, false) {}
};

}  // namespace ntx
