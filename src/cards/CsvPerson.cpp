/*
 * Turns one CSV row into a Birthday record in two passes. First putCell() sends each cell by its
 * column's use either straight into the record (fields, notes, a birthday) or into a Row. The Row
 * collects what needs the whole row: full name, birth parts, organisation, phone and e-mail pairs,
 * and numbered addresses. Then personFromRow() writes the collected parts in a fixed order. The
 * type columns of phone and e-mail pairs are kept in maps by pair number, and addresses in a list
 * by number.
 */
#include "cards/CsvPerson.h"

#include <algorithm>
#include <map>

#include "cards/CsvFormat.h"
#include "cards/ExchangeText.h"
#include "cards/PersonEntry.h"
#include "cards/PostalAddress.h"
#include "data/BirthdayFile.h"

namespace ntx {
namespace {

// One address of a row as its columns give it.
struct RowAddress {
    int number = 0;
    std::string type;  // "Home", "* Work"
    PostalAddress parts;
    std::string lines;  // the whole address as lines
    // An address with no parts and only blank lines counts as absent, and putAddresses() skips it.
    [[nodiscard]] bool empty() const { return parts.empty() && trimmed(lines).empty(); }
};

// What a row gives besides the fields it sets directly.
struct Row {
    std::string fullName, year, month, day, organisation;
    std::map<int, std::string> phoneTypes, emailTypes;
    PhonesAndEmails contacts;
    std::vector<RowAddress> addresses;  // in the order of their first columns

    // Finds the address by number or appends a new one, so the list keeps the order in which each
    // number first appears. A returned reference holds only until the next append.
    RowAddress& address(int number) {
        for (RowAddress& a : addresses)
            if (a.number == number) return a;
        addresses.push_back({number});
        return addresses.back();
    }
};

// The values of a cell that holds several, separated by ":::".
std::vector<std::string> values(const std::string& cell) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        // When no ":::" remains, end is npos and substr takes the rest. Blank values are dropped,
        // so "a ::: ::: b" gives "a" and "b", and an empty cell gives none.
        const std::size_t end = cell.find(":::", start);
        std::string v = trimmed(cell.substr(start, end - start));
        if (!v.empty()) out.push_back(std::move(v));
        if (end == std::string::npos) return out;
        start = end + 3;
    }
}

// A web address book marks the preferred value's type with a star: "* Home".
bool isPreferred(const std::string& type) {
    return trimmed(type).rfind('*', 0) == 0;
}

void putPart(RowAddress& a, AddressPart part, const std::string& value) {
    // The array follows the AddressPart order from PoBox to Country, so a part indexes it
    // directly. MoreStreet comes after Country and is handled before any indexing.
    std::string* const parts[] = {&a.parts.poBox,    &a.parts.extended, &a.parts.street,
                                  &a.parts.locality, &a.parts.region,   &a.parts.postcode,
                                  &a.parts.country};
    if (part == AddressPart::MoreStreet) {
        // A further street line is added on a new line, and only when it is not blank; it never
        // replaces the street.
        if (!trimmed(value).empty()) a.parts.street += "\n" + value;
        return;
    }
    *parts[static_cast<int>(part)] = value;
}

void putField(const CsvColumn& c, const std::string& value, RecordBuffer& person,
              ReadOutcome& outcome) {
    // A blank time of birth is left unset with no problem; only non-blank text that readTime()
    // rejects is reported.
    if (c.field == bir::TIMEBORN) {
        if (const auto t = readTime(value))
            person.setNumber(bir::TIMEBORN, *t);
        else if (!trimmed(value).empty())
            outcome.problem = "the time of birth \"" + value + "\" is not a time";
    } else if (c.field == bir::UPDATEAGE || c.field == bir::SKIPPRINTBIRTH) {
        // After trimming and upper-casing, "1", "YES" and "TRUE" give 1; anything else, a blank
        // cell included, gives 0.
        const std::string v = upperAscii(trimmed(value));
        person.setNumber(c.field, v == "1" || v == "YES" || v == "TRUE" ? 1 : 0);
    } else if (person.text(c.field).empty()) {
        if (c.own)
            putOwnText(person, c.field, value, outcome);
        else
            putText(person, c.field, value, outcome);
    }
}

void putCell(const CsvColumn& c, const PhoneType& fixed, const std::string& value, Row& row,
             RecordBuffer& person, ReadOutcome& outcome) {
    switch (c.use) {
        case CsvUse::Field:
            putField(c, value, person, outcome);
            break;
        case CsvUse::Notes:
            addNotes(person, value, outcome);
            break;
        case CsvUse::Birthday:
            putBirthday(person, value, outcome);
            break;
        case CsvUse::FullName:
            row.fullName = value;
            break;
        case CsvUse::BirthYear:
            row.year = trimmed(value);
            break;
        case CsvUse::BirthMonth:
            row.month = trimmed(value);
            break;
        case CsvUse::BirthDay:
            row.day = trimmed(value);
            break;
        case CsvUse::Organisation:
            // A later organisation column counts only while the organisation is still empty.
            if (row.organisation.empty()) row.organisation = trimmed(value);
            break;
        case CsvUse::PhoneType:
            row.phoneTypes[c.pair] = value;
            break;
        case CsvUse::PhoneValue: {
            // The type is looked up when the value is read, so a type column that comes after its
            // value column is not seen. operator[] then gives an empty type.
            const std::string& type = row.phoneTypes[c.pair];
            for (const std::string& v : values(value))
                row.contacts.addPhone(phoneType(typeWords(type)), v, isPreferred(type));
            break;
        }
        case CsvUse::Phone:
            // A fixed-kind column such as "Home Phone" uses the kind that csvHeader() took from
            // its name.
            for (const std::string& v : values(value)) row.contacts.addPhone(fixed, v);
            break;
        case CsvUse::EmailType:
            row.emailTypes[c.pair] = value;
            break;
        case CsvUse::EmailValue:
            // The same holds for e-mail: only a type column read earlier can mark a value as
            // preferred.
            for (const std::string& v : values(value))
                row.contacts.addEmail(v, isPreferred(row.emailTypes[c.pair]));
            break;
        case CsvUse::Email:
            for (const std::string& v : values(value)) row.contacts.addEmail(v);
            break;
        case CsvUse::AddressType:
            // The type, parts and lines of one address may come in any column order, since each
            // goes to the RowAddress of its number.
            row.address(c.pair).type = value;
            break;
        case CsvUse::AddressPart:
            putPart(row.address(c.pair), static_cast<AddressPart>(c.field), value);
            break;
        case CsvUse::AddressLines:
            row.address(c.pair).lines = value;
            break;
        case CsvUse::Ignored:
            break;
    }
}

bool isHome(const RowAddress& a) {
    if (a.number == kHomeAddress) return true;
    const auto words = typeWords(a.type);
    return std::find(words.begin(), words.end(), "HOME") != words.end();
}

// The address shown: the home one, else the preferred one, else the first; the others are
// listed as extras.
void putAddresses(const Row& row, RecordBuffer& person, ReadOutcome& outcome) {
    // A lower rank wins: home 0, preferred 1, other 2. The strict < keeps the first of equal rank,
    // so of two home addresses the earlier one is chosen.
    const auto rank = [](const RowAddress& a) {
        return isHome(a) ? 0 : isPreferred(a.type) ? 1 : 2;
    };
    const RowAddress* chosen = nullptr;
    for (const RowAddress& a : row.addresses)
        if (!a.empty() && (chosen == nullptr || rank(a) < rank(*chosen))) chosen = &a;
    for (const RowAddress& a : row.addresses) {
        if (a.empty()) continue;
        if (&a != chosen) {
            const PostalAddress shown =
                a.parts.empty() ? PostalAddress{.street = a.lines} : a.parts;
            outcome.extras.push_back("another address: " + shown.oneLine());
        } else if (!a.parts.empty()) {
            putPostalAddress(person, a.parts, outcome);
        } else {
            putAddressLines(person, a.lines, outcome);
        }
    }
}

// A day and month in columns of their own, with or without the year.
void putBirthParts(const Row& row, RecordBuffer& person, ReadOutcome& outcome) {
    const auto twoDigits = [](const std::string& n) { return (n.size() < 2 ? "0" : "") + n; };
    // Month and day without a year give "--MM-DD": month "3" and day "5" make "--03-05". With a
    // year they give "15.3.1980" as written. A year alone gives "1980", and with a month
    // "1980-03". A day with no month is dropped.
    if (!row.month.empty() && !row.day.empty())
        putBirthday(person,
                    row.year.empty() ? "--" + twoDigits(row.month) + "-" + twoDigits(row.day)
                                     : row.day + "." + row.month + "." + row.year,
                    outcome);
    else if (!row.year.empty())
        putBirthday(person, row.year + (row.month.empty() ? "" : "-" + twoDigits(row.month)),
                    outcome);
}

// Only a full name: its last word is taken as the last name.
void putFullName(const Row& row, RecordBuffer& person, ReadOutcome& outcome) {
    // A name set by its own columns is kept; the full name only fills a record whose name is
    // empty.
    if (!person.text(bir::LASTNAME).empty() || !person.text(bir::FIRSTNAME).empty()) return;
    const std::string fn = trimmed(row.fullName);
    // A full name equal to the organisation, ignoring letter case, is not taken as a person's
    // name.
    if (fn.empty() || (!row.organisation.empty() && upperAscii(fn) == upperAscii(row.organisation)))
        return;
    // The split is at the last blank: "X Y Z" gives last name "Z" and first name "X Y". A single
    // word becomes the last name only.
    const auto space = fn.rfind(' ');
    putText(person, bir::LASTNAME, space == std::string::npos ? fn : fn.substr(space + 1), outcome);
    if (space != std::string::npos) putText(person, bir::FIRSTNAME, fn.substr(0, space), outcome);
}

}  // namespace

CsvHeader csvHeader(const std::vector<std::string>& names) {
    CsvHeader header;
    for (const std::string& n : names) {
        // phoneTypes stays parallel to columns, one entry per name, with a default kind for
        // columns that are not fixed-kind phones, so both can be indexed by column.
        header.columns.push_back(columnOf(n));
        header.phoneTypes.push_back(
            header.columns.back().use == CsvUse::Phone ? phoneType(typeWords(n)) : PhoneType{});
    }
    return header;
}

void personFromRow(const CsvHeader& header, const std::vector<std::string>& fields,
                   RecordBuffer& person, ReadOutcome& outcome) {
    Row row;
    for (std::size_t i = 0; i < fields.size() && i < header.columns.size(); ++i) {
        const CsvColumn& c = header.columns[i];
        if (c.use == CsvUse::Ignored) continue;
        // Each cell is made UTF-8 first: valid UTF-8 stays as it is, and anything else is read as
        // Windows-1252.
        const std::string text = asUtf8(fields[i]);
        // Our own cells are taken as written, line ends too; in other programs' files a line
        // break is a line break, whichever system wrote it.
        putCell(c, header.phoneTypes[i], c.own ? csvCellText(text) : withBareLineFeeds(text), row,
                person, outcome);
    }
    // These steps run only after every cell is in, so the full name can see whether any name
    // column set a name. Addresses and contacts follow, and nameWithoutPersonalName() runs last
    // with the organisation.
    putBirthParts(row, person, outcome);
    putFullName(row, person, outcome);
    putAddresses(row, person, outcome);
    row.contacts.putInto(person, outcome);
    nameWithoutPersonalName(person, row.organisation, outcome);
}

}  // namespace ntx
