/*
 * Gathers the telephone numbers and e-mail addresses of a card or row, then puts them into the
 * record's four telephone fields and two e-mail fields. Preferred items go first, and typed
 * numbers are placed before untyped ones. A value already held in a field of its group, case
 * aside, is skipped but still counts as taken. What finds no field is described in the outcome's
 * extras. When `taken` is given, it is indexed by each item's source and marks the source
 * properties whose value the record holds (see keptCard).
 */
#include "cards/PhonesAndEmails.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "cards/ExchangeText.h"
#include "cards/PersonEntry.h"
#include "data/BirthdayFile.h"

namespace ntx {
namespace {

// The kinds of telephone the record has no field for, by a word of their type.
const std::map<std::string, std::string>& otherKinds() {
    // Keys are the upper-case words typeWords gives; several words share one label ("TTY", "TDD"
    // and "TEXTPHONE" are all "textphone").
    static const std::map<std::string, std::string> kinds = {
        {"PAGER", "pager"},
        {"CAR", "car telephone"},
        {"ISDN", "ISDN telephone"},
        {"MODEM", "modem"},
        {"BBS", "BBS"},
        {"VIDEO", "video telephone"},
        {"TEXTPHONE", "textphone"},
        {"TTY", "textphone"},
        {"TDD", "textphone"},
        {"ASSISTANT", "assistant's telephone"},
        {"CALLBACK", "callback telephone"},
        {"RADIO", "radio telephone"},
        {"TELEX", "telex"},
    };
    return kinds;
}

int fieldOf(PhoneKind kind) {
    switch (kind) {
        case PhoneKind::Home:
            return bir::HOMEPHONE;
        case PhoneKind::Work:
            return bir::WORKPHONE;
        case PhoneKind::Mobile:
            return bir::MOBILEPHONE;
        case PhoneKind::Fax:
            return bir::FAX;
        default:
            // Other and Untyped have no field of their own.
            return -1;
    }
}

// Whether `value` is in one of `fields` already (the same number or address given twice).
bool heldIn(const RecordBuffer& person, std::initializer_list<int> fields,
            const std::string& value) {
    for (const int f : fields)
        if (upperAscii(person.text(f)) == upperAscii(value)) return true;
    return false;
}

void markTaken(std::vector<char>* taken, int source) {
    // A null `taken` or a source outside it is ignored.
    if (taken != nullptr && source >= 0 && static_cast<std::size_t>(source) < taken->size())
        (*taken)[static_cast<std::size_t>(source)] = 1;
}

template <class T>
std::vector<T> preferredFirst(std::vector<T> items) {
    // Stable, so the order of the input stays within the preferred items and within the rest.
    std::stable_partition(items.begin(), items.end(), [](const T& t) { return t.preferred; });
    return items;
}

}  // namespace

// Splits on every character that is not a letter or digit and upper-cases the words: "x-work,
// voice" gives {"X", "WORK", "VOICE"}; empty text gives no words.
std::vector<std::string> typeWords(std::string_view text) {
    std::vector<std::string> words(1);
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            words.back() += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

PhoneType phoneType(const std::vector<std::string>& words) {
    const auto has = [&words](std::initializer_list<const char*> any) {
        for (const char* w : any)
            if (std::find(words.begin(), words.end(), w) != words.end()) return true;
        return false;
    };
    // Tried in this order: {"WORK", "FAX"} is a fax, {"CELL", "PAGER"} a pager, and {"HOME",
    // "CELL"} a mobile.
    if (has({"FAX"})) return {PhoneKind::Fax, {}};
    for (const std::string& w : words) {
        const auto it = otherKinds().find(w);
        if (it != otherKinds().end()) return {PhoneKind::Other, it->second};
    }
    if (has({"CELL", "MOBILE", "IPHONE"})) return {PhoneKind::Mobile, {}};
    if (has({"WORK", "BUSINESS", "COMPANY", "OFFICE"})) return {PhoneKind::Work, {}};
    if (has({"HOME"})) return {PhoneKind::Home, {}};
    return {PhoneKind::Untyped, {}};
}

void PhonesAndEmails::addPhone(const PhoneType& type, std::string_view number, bool preferred,
                               int source) {
    std::string n = trimmed(number);
    if (!n.empty()) phones_.push_back({type, std::move(n), preferred, source});
}

void PhonesAndEmails::addEmail(std::string_view address, bool preferred, int source) {
    std::string a = trimmed(address);
    if (!a.empty()) emails_.push_back({std::move(a), preferred, source});
}

void PhonesAndEmails::putInto(RecordBuffer& person, ReadOutcome& outcome,
                              std::vector<char>* taken) const {
    putPhones(person, outcome, taken);
    putEmails(person, outcome, taken);
}

void PhonesAndEmails::putPhones(RecordBuffer& person, ReadOutcome& outcome,
                                std::vector<char>* taken) const {
    const std::initializer_list<int> all = {bir::HOMEPHONE, bir::WORKPHONE, bir::MOBILEPHONE,
                                            bir::FAX};
    const std::vector<Phone> phones = preferredFirst(phones_);
    // The typed numbers first, so that a number without a kind takes only what is left.
    for (const bool typed : {true, false}) {
        for (const Phone& p : phones) {
            const int own = fieldOf(p.type.kind);
            // The first pass takes Home, Work, Mobile and Fax, the second only Untyped; Other is
            // skipped in both and handled after the loop.
            if ((own >= 0) != typed || p.type.kind == PhoneKind::Other) continue;
            if (heldIn(person, all, p.number)) {
                markTaken(taken, p.source);
                continue;
            }
            int field = own;
            if (!typed) {
                // An untyped number takes the first empty one of home, work and mobile, never fax;
                // when all three are full, `field` stays -1 and the number becomes an extra.
                for (const int f : {bir::HOMEPHONE, bir::WORKPHONE, bir::MOBILEPHONE}) {
                    if (person.text(f).empty()) {
                        field = f;
                        break;
                    }
                }
            }
            // A typed number whose own field is full becomes an extra such as "another work
            // telephone +1 555 0100".
            if (field >= 0 && person.text(field).empty()) {
                putText(person, field, p.number, outcome);
                markTaken(taken, p.source);
            } else
                outcome.extras.push_back("another " +
                                         std::string(typed ? fieldLabel(own) : "telephone") + " " +
                                         p.number);
        }
    }
    // Kinds the record has no field for always go to extras as "pager +1 555 0100" and are never
    // marked taken.
    for (const Phone& p : phones)
        if (p.type.kind == PhoneKind::Other) outcome.extras.push_back(p.type.name + " " + p.number);
}

void PhonesAndEmails::putEmails(RecordBuffer& person, ReadOutcome& outcome,
                                std::vector<char>* taken) const {
    for (const Email& e : preferredFirst(emails_)) {
        if (heldIn(person, {bir::EMAIL, bir::EMAIL2}, e.address)) {
            markTaken(taken, e.source);
            continue;
        }
        // The first empty one of the two e-mail fields; a third address finds none.
        const int field = person.text(bir::EMAIL).empty()    ? bir::EMAIL
                          : person.text(bir::EMAIL2).empty() ? bir::EMAIL2
                                                             : -1;
        if (field < 0) {
            // Not marked taken.
            outcome.extras.push_back("another e-mail address " + e.address);
            continue;
        }
        putText(person, field, e.address, outcome);
        markTaken(taken, e.source);
    }
}

}  // namespace ntx
