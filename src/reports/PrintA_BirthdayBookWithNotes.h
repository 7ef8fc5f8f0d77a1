#pragma once
// The birthday book in name order, each block followed by the person's notes.

#include "reports/BirthdayBook.h"

namespace ntx {

class PrintA_BirthdayBookWithNotes : public BirthdayBook {
  public:
    PrintA_BirthdayBookWithNotes() : BirthdayBook("PrintA_BirthdayBookWithNotes", true) {}
};

}  // namespace ntx
