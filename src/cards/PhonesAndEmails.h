#pragma once
// The telephone numbers and e-mail addresses of one card or row, gathered with their kinds
// and then put into the record's four telephones and two e-mail addresses. A number goes to
// the telephone of its kind (home, work, mobile, fax); a number without a kind (or "voice",
// "main") takes the first free of home, work and mobile once the typed numbers have their
// places, so a typed number is never pushed out. Preferred numbers and addresses come first.
// What finds no place (a pager, a second home number, a third e-mail address) is listed in
// the outcome's extras.

#include <string>
#include <string_view>
#include <vector>

#include "cards/PersonSource.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

enum class PhoneKind { Home, Work, Mobile, Fax, Untyped, Other };

struct PhoneType {
    PhoneKind kind = PhoneKind::Untyped;
    std::string name;  // PhoneKind::Other: what it is, "pager"
};

// The kind of a telephone from the words of its type in capitals: a vCard's TYPE values
// ("HOME", "CELL", "FAX", "PAGER") or the words of a CSV column's name or type ("HOME",
// "FAX" of "Home Fax").
[[nodiscard]] PhoneType phoneType(const std::vector<std::string>& words);

// The words of a text in capitals, split at everything but letters and digits:
// "Assistant's Phone" -> {"ASSISTANT", "S", "PHONE"}.
[[nodiscard]] std::vector<std::string> typeWords(std::string_view text);

class PhonesAndEmails {
  public:
    // `source` numbers what the value came from (a card's property), for putInto().
    void addPhone(const PhoneType& type, std::string_view number, bool preferred = false,
                  int source = -1);
    void addEmail(std::string_view address, bool preferred = false, int source = -1);
    // Puts what was gathered into the person's telephones and e-mail addresses. With
    // `taken`, marks there the sources whose value a field holds (placed, or the same value
    // as one placed).
    void putInto(RecordBuffer& person, ReadOutcome& outcome,
                 std::vector<char>* taken = nullptr) const;

  private:
    struct Phone {
        PhoneType type;
        std::string number;
        bool preferred = false;
        int source = -1;
    };
    struct Email {
        std::string address;
        bool preferred = false;
        int source = -1;
    };
    void putPhones(RecordBuffer& person, ReadOutcome& outcome, std::vector<char>* taken) const;
    void putEmails(RecordBuffer& person, ReadOutcome& outcome, std::vector<char>* taken) const;

    std::vector<Phone> phones_;
    std::vector<Email> emails_;
};

}  // namespace ntx
