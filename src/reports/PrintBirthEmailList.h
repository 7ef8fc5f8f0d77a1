#pragma once
// Everyone with an e-mail address (the first; the second plays no part), by name.

#include "reports/ContactList.h"

namespace ntx {

class PrintBirthEmailList : public ContactList {
  public:
    static constexpr const char* kProcedure = "PrintBirthEmailList";
    PrintBirthEmailList();
};

}  // namespace ntx
