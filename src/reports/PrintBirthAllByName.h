#pragma once
// Everyone by name (last name, then first name), without notes.

#include "reports/BirthdayListing.h"

namespace ntx {

class PrintBirthAllByName : public BirthdayListing {
  public:
    PrintBirthAllByName();
};

}  // namespace ntx
