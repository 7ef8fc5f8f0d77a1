#pragma once
// Everyone by name (last name, then first name), without notes.

#include "reports/BirthdayListing.h"

namespace ntx {

class PrintBirthAllByName : public BirthdayListing {
  public:
    static constexpr const char* kProcedure = "PrintBirthAllByName";
    PrintBirthAllByName();
};

}  // namespace ntx
