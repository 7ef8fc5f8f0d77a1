/*
 * Puts values read from another program's file into a Birthday record and completes it as the
 * entry form would. Text fields and the long notes add a notice to the outcome when the text is
 * longer than the field. A birthday that cannot be a whole date of birth goes into the notes with
 * a notice, and text that is no date becomes the outcome's problem unless the file says it is
 * text. nameWithoutPersonalName has to run before completePerson, which refuses a person with
 * neither a first nor a last name; completePerson does nothing once the outcome has a problem.
 */
#include "cards/PersonEntry.h"

#include <string>

#include "cards/ExchangeText.h"
#include "data/BirthdayFile.h"
#include "data/PersonCalculations.h"
#include "platform/format/Text.h"

namespace ntx {
namespace {

std::string count(std::size_t n) {
    return std::to_string(n);
}

// "0/0/00", "00.00.0000": the way some mail programs write that there is no birthday.
bool isZeroDate(std::string_view text) {
    // Needs at least one '0': "0/0/00" and "00.00.0000" pass, while "//" gives false, and "0/1/00"
    // returns false at the '1'.
    bool digit = false;
    for (char c : text) {
        if (c == '0')
            digit = true;
        else if (c != '/' && c != '-' && c != '.')
            return false;
    }
    return digit;
}

// What a partial date gives and what it leaves out: {"15 March", "year"}, {"1980", "month
// or day"}.
std::pair<std::string, std::string> partialParts(const ReadDate& d) {
    const std::string month = d.month > 0 ? std::string(monthName(d.month)) : "";
    const std::string year = d.year > 0 ? std::to_string(d.year) : "";
    // The cases are tried in this order: day and month without a year give {"15 March", "year"};
    // month and year without a day give {"March 1980", "day"}; any other date with a year keeps
    // only the year, so 15th of an unknown month in 1980 gives {"1980", "month or day"}.
    if (d.year == 0 && d.month > 0 && d.day > 0)
        return {std::to_string(d.day) + " " + month, "year"};
    if (d.month > 0 && d.day == 0 && d.year > 0) return {month + " " + year, "day"};
    if (d.year > 0) return {year, "month or day"};
    if (d.month > 0) return {month, "day or year"};
    // Only a day is left here: day 15 gives {"day 15", "month or year"}.
    return {"day " + std::to_string(d.day), "month or year"};
}

// A birthday the record cannot hold as its date of birth: the person is kept without one,
// the birthday goes into the notes and the summary says so.
void keepBirthdayInNotes(RecordBuffer& person, const std::string& inNotes,
                         const std::string& notice, ReadOutcome& outcome) {
    addNotes(person, "Birthday: " + inNotes, outcome);
    outcome.notices.push_back(notice + "; it is kept in the notes");
    outcome.partialBirthday = true;
}

}  // namespace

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
    // Relies on ADD1 to ADD5 being consecutive numbers, so that field - ADD1 runs from 0 to 4.
    if (field >= bir::ADD1 && field <= bir::ADD5) {
        static const std::string kLines[] = {"address name", "address line 2", "address line 3",
                                             "address line 4", "address line 5"};
        return kLines[field - bir::ADD1];
    }
    // Any other field is named as the file's own field definition names it.
    return birthdayFile().fields[static_cast<std::size_t>(field)].name;
}

void putText(RecordBuffer& person, int field, std::string_view text, ReadOutcome& outcome) {
    putOwnText(person, field, trimmed(text), outcome);
}

void putOwnText(RecordBuffer& person, int field, std::string_view text, ReadOutcome& outcome) {
    const std::string value(text);
    // The count is compared with the field's capacity only to word the notice; the text goes to
    // setText as given.
    const std::size_t given = characterCount(value);
    const auto width = static_cast<std::size_t>(person.def().fields[field].capacity());
    if (given > width) {
        outcome.notices.push_back("the " + std::string(fieldLabel(field)) + " is cut to " +
                                  count(width) + " characters (" + count(given) + " given)");
    }
    person.setText(field, value);
}

void addNotes(RecordBuffer& person, std::string_view text, ReadOutcome& outcome) {
    if (trimmed(text).empty()) return;
    // Both tests below also work when the notes are empty: text.find("") is 0, so the notes become
    // `text` alone, without a leading blank line.
    std::string notes = person.memo();
    // Text the notes hold already is not added twice (a birthday kept in the notes comes back
    // in the notes of a card this program wrote); notes that the text holds give way to it.
    if (notes.find(text) != std::string::npos) return;
    if (text.find(notes) != std::string::npos)
        notes = text;
    else
        notes += "\n\n" + std::string(text);
    const std::size_t given = characterCount(notes);
    // As above, only the notice is made here; the whole text goes to setMemo.
    if (given > static_cast<std::size_t>(kMemoCapacity)) {
        outcome.notices.push_back("the notes are cut to " + count(kMemoCapacity) + " characters (" +
                                  count(given) + " given)");
    }
    person.setMemo(notes);
}

void putBirthday(RecordBuffer& person, std::string_view text, ReadOutcome& outcome, bool asText) {
    const std::string given = trimmed(text);
    // An empty or all-zero birthday leaves the person as they are, with no notice.
    if (given.empty() || isZeroDate(given)) return;
    const auto read = readDate(given);
    // With `asText` a text that is no date is kept in the notes; without it, the same text makes
    // the card or row unreadable.
    if (!read && asText) {
        keepBirthdayInNotes(person, given, "the birthday \"" + given + "\" is not a date", outcome);
        return;
    }
    if (!read) {
        outcome.problem = "the birthday \"" + given + "\" is not a date from 1801 to 9999";
        return;
    }
    // "--0315" reads as day 15 of March with no year and goes to the notes as "Birthday: 15 March
    // (no year given)".
    if (read->partial()) {
        const auto [part, missing] = partialParts(*read);
        keepBirthdayInNotes(person, part + " (no " + missing + " given)",
                            "the birthday " + part + " has no " + missing, outcome);
        return;
    }
    person.setDate(bir::DOB, read->date);
    // The time of birth is set only when the birthday carried one.
    if (read->time != kNoTime) person.setNumber(bir::TIMEBORN, read->time);
}

void nameWithoutPersonalName(RecordBuffer& person, std::string_view organisation,
                             ReadOutcome& outcome) {
    // Runs only when both the last and the first name are empty.
    if (!person.text(bir::LASTNAME).empty() || !person.text(bir::FIRSTNAME).empty()) return;
    const std::string company = trimmed(organisation);
    if (!company.empty()) {
        putText(person, bir::LASTNAME, company, outcome);
        outcome.namedBy = NamedBy::Organisation;
        return;
    }
    // The first e-mail address is tried before the second; the address becomes the last name.
    for (const int field : {bir::EMAIL, bir::EMAIL2}) {
        if (person.text(field).empty()) continue;
        putText(person, bir::LASTNAME, person.text(field), outcome);
        outcome.namedBy = NamedBy::EmailAddress;
        return;
    }
}

void completePerson(RecordBuffer& person, Date today, ReadOutcome& outcome) {
    if (!outcome.problem.empty()) return;
    if (person.text(bir::LASTNAME).empty() && person.text(bir::FIRSTNAME).empty()) {
        outcome.problem = "it has no first or last name";
        return;
    }
    const Date dob = person.date(bir::DOB);
    // A person with no date of birth gets past this test, since dob > kNoDate is the test for
    // having one (used just below).
    if (dob > today) {
        outcome.problem = "the date of birth " + isoDate(dob) + " lies in the future";
        return;
    }
    // The date for the age is today when there is a date of birth, and kNoDate when there is none.
    person.setDate(bir::ASAT, dob > kNoDate ? today : kNoDate);
    person.setText(bir::EMAIL, emailAddressForm(person.text(bir::EMAIL)));
    // Runs after the names and e-mail are final, so the address name, the name forms and the
    // birthday fields are made from the finished values.
    defaultAddressName(person);
    composeClipNames(person);
    deriveBirthdayFields(person);
}

}  // namespace ntx
