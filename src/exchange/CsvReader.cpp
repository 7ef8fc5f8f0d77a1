/*
 * Reads people from CSV rows. On the first next(), readHeader picks the separator from the first
 * line, reads the header with record() and maps each name to a Column through columnOf. Each later
 * next() reads one record, skips blank ones and rejects broken ones or ones wider than the header,
 * and putRow moves field i of the row into the person as columns_[i] says. ended_ is the shared
 * stop flag: once an unclosed quoted field or a bad header sets it, no later call reads anything.
 */
#include "exchange/CsvReader.h"

#include <map>

#include "data/BirthdayFile.h"
#include "exchange/ExchangeText.h"
#include "exchange/PersonEntry.h"

namespace ntx {
namespace {

using Use = CsvReader::Use;

// Capitals and digits only: "E-mail 1 - Value" -> "EMAIL1VALUE".
std::string normalName(const std::string& header) {
    std::string out;
    for (char c : header)
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The header names other programs write, by their normal form.
const std::map<std::string, CsvReader::Column>& commonNames() {
    // The table is built once, on the first call, and shared by every later lookup.
    static const std::map<std::string, CsvReader::Column> names = [] {
        std::map<std::string, CsvReader::Column> m;
        auto field = [&m](int f, std::initializer_list<const char*> headers) {
            for (const char* h : headers) m[h] = {Use::Field, f, 0};
        };
        field(bir::FIRSTNAME, {"FIRSTNAME", "GIVENNAME", "FORENAME"});
        field(bir::LASTNAME, {"LASTNAME", "FAMILYNAME", "SURNAME"});
        field(bir::SECONDNAME, {"MIDDLENAME", "ADDITIONALNAME", "SECONDNAME"});
        field(bir::NICKNAME, {"NICKNAME", "NICKNAME1"});
        field(bir::MAIDENNAME, {"MAIDENNAME"});
        field(bir::EMAIL, {"EMAIL", "EMAILADDRESS", "EMAIL1VALUE", "PRIMARYEMAIL", "EMAIL1"});
        field(bir::EMAIL2, {"EMAIL2ADDRESS", "EMAIL2VALUE", "SECONDARYEMAIL", "EMAIL2"});
        field(bir::HOMEPHONE, {"HOMEPHONE", "PHONE", "TELEPHONE", "HOMEPHONE1"});
        field(bir::WORKPHONE, {"BUSINESSPHONE", "WORKPHONE", "COMPANYMAINPHONE"});
        field(bir::MOBILEPHONE, {"MOBILEPHONE", "MOBILENUMBER", "CELLPHONE", "MOBILE"});
        field(bir::FAX, {"HOMEFAX", "BUSINESSFAX", "FAX", "FAXNUMBER"});
        field(bir::ADD2, {"HOMESTREET", "HOMEADDRESS", "ADDRESS1STREET", "STREET"});
        field(bir::ADD3, {"HOMESTREET2", "HOMEADDRESS2", "ADDRESS1EXTENDEDADDRESS"});
        field(bir::ADD4, {"HOMECITY", "ADDRESS1CITY", "CITY"});
        field(bir::STATECODE, {"HOMESTATE", "ADDRESS1REGION", "STATE"});
        field(bir::POSTCODE,
              {"HOMEPOSTALCODE", "HOMEZIPCODE", "ADDRESS1POSTALCODE", "POSTCODE", "ZIPCODE"});
        field(bir::ADD5, {"HOMECOUNTRY", "HOMECOUNTRYREGION", "ADDRESS1COUNTRY", "COUNTRY"});
        field(bir::PLACEBORN, {"BIRTHPLACE", "PLACEOFBIRTH"});
        for (const char* h : {"NOTES", "NOTE", "COMMENTS"}) m[h] = {Use::Notes};
        for (const char* h : {"BIRTHDAY", "DATEOFBIRTH", "BIRTHDATE"}) m[h] = {Use::Birthday};
        for (const char* h : {"NAME", "DISPLAYNAME", "FULLNAME"}) m[h] = {Use::FullName};
        m["BIRTHYEAR"] = {Use::BirthYear};
        m["BIRTHMONTH"] = {Use::BirthMonth};
        return m;
    }();
    return names;
}

// Thunderbird names the day of birth "Birth Day", which reads as "Birthday" once the blank
// is gone; the header as written tells them apart.
bool isBirthDayColumn(const std::string& header) {
    return upperAscii(trimmed(header)) == "BIRTH DAY";
}

// "Phone 2 - Type", "Phone 2 - Label", "Phone 2 - Value" (web address books).
std::optional<CsvReader::Column> phonePair(const std::string& normal) {
    // A bare "Phone" has no digits after the prefix, so it gets nothing here and reaches the
    // common table as a home phone.
    if (normal.rfind("PHONE", 0) != 0) return std::nullopt;
    // The number is read only while it can still be a pair's number (at most 99), so that
    // no number of digits overflows it; a longer one is no pair and its column is left out.
    std::size_t i = 5;
    int n = 0;
    bool tooLarge = false;
    // The sum stops growing once it passes 99, so it holds at most 999. "PHONE100TYPE" adds up to
    // 100 and is turned down below; "PHONE1000TYPE" sets tooLarge on its fourth digit.
    for (; i < normal.size() && std::isdigit(static_cast<unsigned char>(normal[i])) != 0; ++i) {
        if (n > 99) tooLarge = true;
        if (!tooLarge) n = n * 10 + (normal[i] - '0');
    }
    if (i == 5 || tooLarge || n > 99) return std::nullopt;
    const std::string rest = normal.substr(i);
    // "Type" and "Label" both give the kind of pair n; a pair column carries no field of its own,
    // so field is -1.
    if (rest == "TYPE" || rest == "LABEL") return CsvReader::Column{Use::PhoneType, -1, n};
    if (rest == "VALUE") return CsvReader::Column{Use::PhoneValue, -1, n};
    return std::nullopt;
}

// The fields a user enters; the derived and reserved ones are worked out or left clear.
bool isEnteredField(int f) {
    // Derived fields, fields numbered above bir::PHOTOIMAGEPATH, and bir::PHOTOIMAGEPATH2 give an
    // ignored column even under the program's own header name.
    switch (f) {
        case bir::CLIPNAME:
        case bir::CLIPNAME2:
        case bir::STAR:
        case bir::AGE:
        case bir::ASAT:
        case bir::MONTHTAG:
        case bir::DAYBORN:
        case bir::MONTHBORN:
        case bir::DAYANDMONTHBORN:
            return false;
        default:
            return f <= bir::PHOTOIMAGEPATH && f != bir::PHOTOIMAGEPATH2;
    }
}

// The order of the tests decides mixed kinds: "Work Fax" is a fax and "Work Mobile" a mobile. An
// empty or unknown kind is a home phone.
int phoneFieldOfType(const std::string& type) {
    const std::string t = upperAscii(type);
    if (t.find("FAX") != std::string::npos) return bir::FAX;
    if (t.find("MOBILE") != std::string::npos || t.find("CELL") != std::string::npos)
        return bir::MOBILEPHONE;
    if (t.find("WORK") != std::string::npos || t.find("BUSINESS") != std::string::npos)
        return bir::WORKPHONE;
    return bir::HOMEPHONE;
}

}  // namespace

CsvReader::Column columnOf(const std::string& header) {
    const FileDef& def = birthdayFile();
    const std::string name = trimmed(header);
    if (def.isMemoName(name) && name.size() > def.memoName.size()) return {Use::Notes};
    // The program's own names carry the file's prefix; bare names such as "Notes" are the
    // common ones of other programs.
    const std::string prefix = std::string(def.prefix) + ":";
    // The prefix is compared with the upper-cased name. A bare "LASTNAME" is not ours and goes
    // through the common table instead, which gives it the same field.
    const bool ours = upperAscii(name).rfind(prefix, 0) == 0;
    if (const int f = ours ? def.fieldIndex(name) : -1; f >= 0) {
        // The date of birth is parsed as a birthday and is never stored as plain text.
        if (f == bir::DOB) return {Use::Birthday};
        return isEnteredField(f) ? CsvReader::Column{Use::Field, f, 0} : CsvReader::Column{};
    }
    // This test must come before the table lookup. "Birth Day" normalizes to "BIRTHDAY", which the
    // table would take as a whole date.
    if (isBirthDayColumn(name)) return {Use::BirthDay};
    const std::string normal = normalName(name);
    if (const auto pair = phonePair(normal)) return *pair;
    const auto it = commonNames().find(normal);
    // Any name found nowhere gives a default Column, which is Use::Ignored.
    return it == commonNames().end() ? CsvReader::Column{} : it->second;
}

CsvReader::CsvReader(const std::filesystem::path& path) : lines_(path) {}

bool CsvReader::record(CsvRecord& into) {
    std::vector<std::string>& fields = into.fields;
    into.problem.clear();
    // A record always starts with one empty field, so an empty line gives [""], which next() skips
    // as blank.
    fields.assign(1, std::string());
    std::string text;
    if (!lines_.read(text)) return false;
    // The line number is taken before any continuation lines are read, so it names the line where
    // the record starts.
    into.line = lines_.lineNumber();
    bool quoted = false;
    std::size_t size = 0;
    for (;;) {
        // The limit applies to the whole record summed over its lines, not to each line on its
        // own.
        size += text.size();
        if (size > kLongestLine) {
            // The line reader kept only the beginning of a longer line. Outside a quoted field
            // the next line begins the next record; inside one the rest of the file cannot be
            // told apart from the field, so reading ends.
            into.problem = quoted ? "a quoted field opened on this line is longer than " +
                                        longestLineText() +
                                        " or not closed; the rest of the file is not read"
                                  : "it is longer than " + longestLineText();
            // Outside quotes the next call goes on with the next line; inside quotes reading stops
            // for good.
            ended_ = quoted;
            return true;
        }
        // A quote opens a field only at its start and a doubled quote inside it stands for one
        // quote. For example, `a,"b,""c""",d` gives a, b,"c" and d. A quote in the middle of an
        // unquoted field is kept as it is.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c != '"')
                    fields.back() += c;
                else if (i + 1 < text.size() && text[i + 1] == '"')
                    fields.back() += text[++i];
                else
                    quoted = false;
            } else if (c == '"' && fields.back().empty()) {
                quoted = true;
            } else if (c == separator_) {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        if (!quoted) return true;
        if (!lines_.read(text)) {
            into.problem = "a quoted field opened on this line is not closed";
            ended_ = true;
            return true;
        }
        // A line break inside a quoted field is kept in the value as a single '\n'.
        fields.back() += '\n';
    }
}

void CsvReader::readHeader() {
    // The flag is set first, so the header is tried only once, even when it ends early.
    headerRead_ = true;
    std::string first;
    // peek leaves the first line unread, so record() below still reads it as the header. An empty
    // file leaves no columns, and next() then finds no rows.
    if (!lines_.peek(first)) return;
    // The separator the header row uses most, outside quotes.
    std::map<char, int> counts;
    bool quoted = false;
    for (char c : first) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ',' || c == ';' || c == '\t')) ++counts[c];
    }
    int best = 0;
    // Only a strictly larger count replaces the best, and the map goes in character order. So a
    // tie goes to tab, then comma, then semicolon. For example, "a;b,c" counts one of each and
    // picks ','. A line with none of them keeps ','.
    for (const auto& [c, n] : counts)
        if (n > best) best = n, separator_ = c;
    CsvRecord header;
    if (!record(header)) return;
    const std::vector<std::string>& names = header.fields;
    headerProblem_ = header.problem;
    headerLine_ = header.line;
    if (!headerProblem_.empty()) {
        // Without the whole header no column can be told; no row is read.
        headerProblem_ = "the header row cannot be read: " + headerProblem_;
        ended_ = true;
        return;
    }
    // There is one Column per header field, in order, so field i of every row goes to columns_[i].
    for (const std::string& n : names) columns_.push_back(columnOf(n));
}

void CsvReader::putRow(const std::vector<std::string>& fields, RecordBuffer& person,
                       ReadOutcome& outcome) const {
    std::string fullName, year, month, day;
    std::map<int, std::string> phoneTypes;
    // Rows shorter than the header leave their last columns unused. next() has already turned down
    // rows that are longer.
    for (std::size_t i = 0; i < fields.size() && i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        const std::string value = asUtf8(fields[i]);
        switch (c.use) {
            case Use::Field:
                // A blank time is no problem. A bad one sets the problem but the row is still
                // read, and a later problem in the same row replaces it.
                if (c.field == bir::TIMEBORN) {
                    if (const auto t = readTime(value))
                        person.setNumber(bir::TIMEBORN, *t);
                    else if (!trimmed(value).empty())
                        outcome.problem = "the time of birth \"" + value + "\" is not a time";
                } else if (c.field == bir::UPDATEAGE || c.field == bir::SKIPPRINTBIRTH) {
                    const std::string v = upperAscii(trimmed(value));
                    // Case and blanks are ignored. "1", "yes" and "true" give 1, and anything
                    // else, including an empty value, gives 0.
                    person.setNumber(c.field, v == "1" || v == "YES" || v == "TRUE" ? 1 : 0);
                } else if (person.text(c.field).empty()) {
                    putText(person, c.field, value, outcome);
                }
                break;
            case Use::Notes:
                addNotes(person, value, outcome);
                break;
            case Use::Birthday:
                putBirthday(person, value, outcome);
                break;
            case Use::FullName:
                fullName = value;
                break;
            case Use::BirthYear:
                year = trimmed(value);
                break;
            case Use::BirthMonth:
                month = trimmed(value);
                break;
            case Use::BirthDay:
                day = trimmed(value);
                break;
            case Use::PhoneType:
                // A type takes effect only for a Value column that comes after it in the row.
                phoneTypes[c.pair] = value;
                break;
            case Use::PhoneValue: {
                // A missing or later Type makes phoneTypes[c.pair] an empty string, so the number
                // goes to the home phone.
                const int f = phoneFieldOfType(phoneTypes[c.pair]);
                if (person.text(f).empty()) putText(person, f, value, outcome);
                break;
            }
            case Use::Ignored:
                break;
        }
    }
    // The date is built only when both month and day are present; a year alone is dropped. For
    // example, month "3" and day "7" with no year give "--03-07"; with year "1980" they give
    // "7.3.1980".
    if (!month.empty() && !day.empty())
        putBirthday(person,
                    year.empty() ? "--" + std::string(month.size() < 2 ? "0" : "") + month + "-" +
                                       std::string(day.size() < 2 ? "0" : "") + day
                                 : day + "." + month + "." + year,
                    outcome);
    // The full name is used only when no column gave a first or last name. It is split at the last
    // blank: "Anna Maria Weber" gives last name "Weber" and first name "Anna Maria". A single word
    // becomes the last name.
    if (person.text(bir::LASTNAME).empty() && person.text(bir::FIRSTNAME).empty()) {
        const std::string fn = trimmed(fullName);
        const auto space = fn.rfind(' ');
        putText(person, bir::LASTNAME, space == std::string::npos ? fn : fn.substr(space + 1),
                outcome);
        if (space != std::string::npos)
            putText(person, bir::FIRSTNAME, fn.substr(0, space), outcome);
    }
}

bool CsvReader::next(RecordBuffer& person, ReadOutcome& outcome) {
    if (!headerRead_) {
        readHeader();
        if (!headerProblem_.empty()) {
            person.clear();
            outcome = {};
            // The header problem is given once, at the header's line. Because readHeader set
            // ended_, the next call returns false.
            outcome.place = "line " + std::to_string(headerLine_);
            outcome.problem = headerProblem_;
            return true;
        }
    }
    CsvRecord row;
    // The reference stays valid because `row` and its vector are reused across the loop.
    const std::vector<std::string>& fields = row.fields;
    for (;;) {
        person.clear();
        outcome = {};
        // ended_ is tested before reading, so nothing is read after an unclosed quoted field.
        if (ended_ || !record(row)) return false;
        outcome.place = "line " + std::to_string(row.line);
        outcome.problem = row.problem;
        // A broken record is returned with its problem and an empty person.
        if (!outcome.problem.empty()) return true;
        bool blank = true;
        for (const std::string& f : fields) blank = blank && trimmed(f).empty();
        // Rows whose fields are all empty or blanks are skipped without being reported.
        if (blank) continue;
        // Fields beyond the header could not be placed, so such a row is refused. Rows with fewer
        // fields are accepted.
        if (fields.size() > columns_.size()) {
            outcome.problem = "it has " + std::to_string(fields.size()) + " fields, the header " +
                              std::to_string(columns_.size());
            return true;
        }
        putRow(fields, person, outcome);
        return true;
    }
}

}  // namespace ntx
