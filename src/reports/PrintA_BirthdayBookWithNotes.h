#pragma once
// The birthday book in name order, each block followed by the person's notes.

#include "reports/BirthdayBook.h"

namespace ntx {

class PrintA_BirthdayBookWithNotes : public BirthdayBook {
  public:
    static constexpr const char* kProcedure = "PrintA_BirthdayBookWithNotes";
    PrintA_BirthdayBookWithNotes() : BirthdayBook(kProcedure, true) {}
};

}  // namespace ntx
