#pragma once
// Everyone with a home, work, mobile or fax number, by name, with the four numbers.

#include "reports/ContactList.h"

namespace ntx {

class PrintBirthPhoneList : public ContactList {
  public:
    static constexpr const char* kProcedure = "PrintBirthPhoneList";
    PrintBirthPhoneList();
};

}  // namespace ntx
