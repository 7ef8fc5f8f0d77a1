#pragma once
// Everyone by name (last name, then first name), each person followed by the notes.

#include "reports/BirthdayListing.h"

namespace ntx {

class PrintBirthAllByNameWithNotes : public BirthdayListing {
  public:
    static constexpr const char* kProcedure = "PrintBirthAllByNameWithNotes";
    PrintBirthAllByNameWithNotes();
};

}  // namespace ntx
