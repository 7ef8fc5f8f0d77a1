/*
 * Puts values read from an import file into a Birthday record the way the entry form fills one.
 * Text is trimmed and given a notice when it is longer than its field; notes are appended to the
 * memo with a blank line between; a birthday becomes the date of birth, or a line in the notes
 * when it has no year. completePerson() then rejects a person without a name or born in the
 * future, and otherwise derives the remaining fields. Every helper reports into the same
 * ReadOutcome: one problem string, which marks the person as rejected, and a list of notices.
 */
#include "exchange/PersonEntry.h"

#include <string>

#include "data/BirthdayFile.h"
#include "data/PersonCalculations.h"
#include "exchange/ExchangeText.h"
#include "platform/format/Text.h"

namespace ntx {
namespace {

std::string count(std::size_t n) {
    return std::to_string(n);
}

}  // namespace

// Labels used in notices. The address fields are taken as five consecutive field numbers from
// ADD1, and any other field falls back to its name in the Birthday file definition.
std::string_view fieldLabel(int field) {
    switch (field) {
        case bir::LASTNAME:
            return "last name";
        case bir::SECONDNAME:
            return "second name";
        case bir::FIRSTNAME:
            return "first name";
        case bir::NICKNAME:
            return "nickname";
        case bir::MAIDENNAME:
            return "maiden name";
        case bir::PLACEBORN:
            return "place of birth";
        case bir::NOTES:
            return "one-line note";
        case bir::STATECODE:
            return "state code";
        case bir::POSTCODE:
            return "post code";
        case bir::HOMEPHONE:
            return "home telephone";
        case bir::WORKPHONE:
            return "work telephone";
        case bir::MOBILEPHONE:
            return "mobile telephone";
        case bir::FAX:
            return "fax number";
        case bir::EMAIL:
            return "e-mail address";
        case bir::EMAIL2:
            return "second e-mail address";
        case bir::PHOTOIMAGEPATH:
            return "photograph path";
        default:
            break;
    }
    if (field >= bir::ADD1 && field <= bir::ADD5) {
        static const std::string kLines[] = {"address name", "address line 2", "address line 3",
                                             "address line 4", "address line 5"};
        return kLines[field - bir::ADD1];
    }
    return birthdayFile().fields[static_cast<std::size_t>(field)].name;
}

// Length is counted in characters, not bytes, against the field's capacity: with a capacity of 20
// and 25 characters given, the notice reads "the last name is cut to 20 characters (25 given)".
// The whole trimmed value is still handed to setText.
void putText(RecordBuffer& person, int field, std::string_view text, ReadOutcome& outcome) {
    const std::string value = trimmed(text);
    const std::size_t given = characterCount(value);
    const auto width = static_cast<std::size_t>(person.def().fields[field].capacity());
    if (given > width) {
        outcome.notices.push_back("the " + std::string(fieldLabel(field)) + " is cut to " +
                                  count(width) + " characters (" + count(given) + " given)");
    }
    person.setText(field, value);
}

// Blank text adds nothing. The limit is checked on the whole memo after the new text is appended,
// so existing notes count toward it too.
void addNotes(RecordBuffer& person, std::string_view text, ReadOutcome& outcome) {
    if (trimmed(text).empty()) return;
    std::string notes = person.memo();
    if (!notes.empty()) notes += "\n\n";
    notes += text;
    const std::size_t given = characterCount(notes);
    if (given > static_cast<std::size_t>(kMemoCapacity)) {
        outcome.notices.push_back("the notes are cut to " + count(kMemoCapacity) + " characters (" +
                                  count(given) + " given)");
    }
    person.setMemo(notes);
}

// An empty birthday leaves the date of birth unset with no message; an unreadable one sets the
// problem.
void putBirthday(RecordBuffer& person, std::string_view text, ReadOutcome& outcome) {
    const std::string given = trimmed(text);
    if (given.empty()) return;
    const auto read = readDate(given);
    if (!read) {
        outcome.problem = "the birthday \"" + given + "\" is not a date from 1801 to 9999";
        return;
    }
    // A day without a year leaves the date of birth unset, so the person gets no age; "Birthday:
    // 15 March (no year given)" goes into the notes instead.
    if (read->withoutYear()) {
        const std::string day =
            std::to_string(read->day) + " " + std::string(monthName(read->month));
        addNotes(person, "Birthday: " + day + " (no year given)", outcome);
        outcome.notices.push_back("the birthday " + day + " has no year; it is kept in the notes");
        return;
    }
    person.setDate(bir::DOB, read->date);
    // The time of birth is set only when the date read carried one.
    if (read->time != kNoTime) person.setNumber(bir::TIMEBORN, read->time);
}

// A person that already has a problem is left as it is, so nothing is derived for someone who will
// not be added.
void completePerson(RecordBuffer& person, Date today, ReadOutcome& outcome) {
    if (!outcome.problem.empty()) return;
    if (person.text(bir::LASTNAME).empty() && person.text(bir::FIRSTNAME).empty()) {
        outcome.problem = "it has no first or last name";
        return;
    }
    // A person without a date of birth holds kNoDate, which passes this check; only a real date
    // after today is refused.
    const Date dob = person.date(bir::DOB);
    if (dob > today) {
        outcome.problem = "the date of birth " + isoDate(dob) + " lies in the future";
        return;
    }
    // The as-at date is today only for someone with a date of birth; without one it stays empty.
    person.setDate(bir::ASAT, dob > kNoDate ? today : kNoDate);
    person.setText(bir::EMAIL, emailAddressForm(person.text(bir::EMAIL)));
    defaultAddressName(person);
    composeClipNames(person);
    deriveBirthdayFields(person);
}

}  // namespace ntx
