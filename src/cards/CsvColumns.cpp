#include "cards/CsvColumns.h"

#include <cctype>
#include <map>
#include <optional>

#include "cards/ExchangeText.h"
#include "data/BirthdayFile.h"

namespace ntx {
namespace {

// Capitals and digits only: "E-mail 1 - Value" -> "EMAIL1VALUE".
std::string normalName(const std::string& header) {
    std::string out;
    for (char c : header)
        if (std::isalnum(static_cast<unsigned char>(c)) != 0)
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The header names other programs write, by their normal form.
const std::map<std::string, CsvColumn>& commonNames() {
    static const std::map<std::string, CsvColumn> names = [] {
        std::map<std::string, CsvColumn> m;
        auto field = [&m](int f, std::initializer_list<const char*> headers) {
            for (const char* h : headers) m[h] = {CsvUse::Field, f};
        };
        auto use = [&m](CsvUse u, std::initializer_list<const char*> headers) {
            for (const char* h : headers) m[h] = {u};
        };
        field(bir::FIRSTNAME, {"FIRSTNAME", "GIVENNAME", "FORENAME"});
        field(bir::LASTNAME, {"LASTNAME", "FAMILYNAME", "SURNAME"});
        field(bir::SECONDNAME, {"MIDDLENAME", "ADDITIONALNAME", "SECONDNAME"});
        field(bir::NICKNAME, {"NICKNAME", "NICKNAME1"});
        field(bir::MAIDENNAME, {"MAIDENNAME"});
        field(bir::PLACEBORN, {"BIRTHPLACE", "PLACEOFBIRTH"});
        use(CsvUse::Email, {"EMAIL", "EMAILADDRESS", "PRIMARYEMAIL", "EMAIL1", "EMAIL2ADDRESS",
                            "SECONDARYEMAIL", "EMAIL2", "EMAIL3ADDRESS", "EMAIL3"});
        use(CsvUse::Phone, {"PHONE",          "TELEPHONE",    "HOMEPHONE",
                            "HOMEPHONE1",     "HOMEPHONE2",   "BUSINESSPHONE",
                            "BUSINESSPHONE2", "WORKPHONE",    "COMPANYMAINPHONE",
                            "MOBILEPHONE",    "MOBILENUMBER", "CELLPHONE",
                            "MOBILE",         "HOMEFAX",      "BUSINESSFAX",
                            "OTHERFAX",       "FAX",          "FAXNUMBER",
                            "PAGER",          "PAGERNUMBER",  "ASSISTANTSPHONE",
                            "CALLBACK",       "CARPHONE",     "ISDN",
                            "OTHERPHONE",     "PRIMARYPHONE", "RADIOPHONE",
                            "TTYTDDPHONE",    "TELEX"});
        use(CsvUse::Organisation, {"COMPANY", "COMPANYNAME", "ORGANIZATION", "ORGANISATION",
                                   "ORGANIZATIONNAME", "ORGANIZATION1NAME"});
        use(CsvUse::Notes, {"NOTES", "NOTE", "COMMENTS"});
        use(CsvUse::Birthday, {"BIRTHDAY", "DATEOFBIRTH", "BIRTHDATE"});
        use(CsvUse::FullName, {"NAME", "DISPLAYNAME", "FULLNAME"});
        use(CsvUse::BirthYear, {"BIRTHYEAR"});
        use(CsvUse::BirthMonth, {"BIRTHMONTH"});
        return m;
    }();
    return names;
}

// The address parts by the rest of a header name after its address ("Home", "Address 1 -").
const std::map<std::string, AddressPart>& addressParts() {
    static const std::map<std::string, AddressPart> parts = {
        {"STREET", AddressPart::Street},
        {"ADDRESS", AddressPart::Street},
        {"STREET1", AddressPart::Street},
        {"STREET2", AddressPart::MoreStreet},
        {"STREET3", AddressPart::MoreStreet},
        {"ADDRESS2", AddressPart::MoreStreet},
        {"EXTENDEDADDRESS", AddressPart::Extended},
        {"POBOX", AddressPart::PoBox},
        {"ADDRESSPOBOX", AddressPart::PoBox},
        {"CITY", AddressPart::Locality},
        {"STATE", AddressPart::Region},
        {"REGION", AddressPart::Region},
        {"POSTALCODE", AddressPart::Postcode},
        {"POSTCODE", AddressPart::Postcode},
        {"ZIPCODE", AddressPart::Postcode},
        {"ZIP", AddressPart::Postcode},
        {"COUNTRY", AddressPart::Country},
        {"COUNTRYREGION", AddressPart::Country},
    };
    return parts;
}

// Thunderbird names the day of birth "Birth Day", which reads as "Birthday" once the blank
// is gone; the header as written tells them apart.
bool isBirthDayColumn(const std::string& header) {
    return upperAscii(trimmed(header)) == "BIRTH DAY";
}

// "PHONE2TYPE" with the prefix "PHONE" -> {2, "TYPE"}. The number is read only while it
// can still be a pair's number (at most 99), so that no number of digits overflows it; a
// longer one is no pair.
std::optional<std::pair<int, std::string>> numbered(const std::string& normal,
                                                    std::string_view prefix) {
    if (normal.rfind(prefix, 0) != 0) return std::nullopt;
    std::size_t i = prefix.size();
    int n = 0;
    bool tooLarge = false;
    for (; i < normal.size() && std::isdigit(static_cast<unsigned char>(normal[i])) != 0; ++i) {
        if (n > 99) tooLarge = true;
        if (!tooLarge) n = n * 10 + (normal[i] - '0');
    }
    if (i == prefix.size() || tooLarge || n > 99) return std::nullopt;
    return std::make_pair(n, normal.substr(i));
}

// "Phone 2 - Type", "E-mail 1 - Value", "Address 1 - Label" (web address books).
std::optional<CsvColumn> typedPair(const std::string& normal) {
    const struct {
        const char* prefix;
        CsvUse type;
        CsvUse value;
    } kinds[] = {{"PHONE", CsvUse::PhoneType, CsvUse::PhoneValue},
                 {"EMAIL", CsvUse::EmailType, CsvUse::EmailValue},
                 {"ADDRESS", CsvUse::AddressType, CsvUse::AddressLines}};
    for (const auto& k : kinds) {
        const auto pair = numbered(normal, k.prefix);
        if (!pair) continue;
        const std::string& rest = pair->second;
        if (rest == "TYPE" || rest == "LABEL") return CsvColumn{k.type, -1, pair->first};
        // An address's value is its parts; "Formatted" is the whole address as lines.
        if (rest == (k.type == CsvUse::AddressType ? "FORMATTED" : "VALUE"))
            return CsvColumn{k.value, -1, pair->first};
    }
    return std::nullopt;
}

// "Home Street", "Business City", "Address 1 - Postal Code", "Zip Code".
std::optional<CsvColumn> addressColumn(const std::string& normal) {
    int address = kAnyAddress;
    std::string rest = normal;
    if (const auto pair = numbered(normal, "ADDRESS"); pair && !pair->second.empty()) {
        address = pair->first;
        rest = pair->second;
    } else {
        for (const auto& [prefix, kind] : {std::pair{"HOME", kHomeAddress},
                                           {"BUSINESS", kWorkAddress},
                                           {"WORK", kWorkAddress},
                                           {"OTHER", kOtherAddress}}) {
            if (normal.rfind(prefix, 0) == 0) {
                address = kind;
                rest = normal.substr(std::string_view(prefix).size());
                break;
            }
        }
    }
    const auto it = addressParts().find(rest);
    if (it == addressParts().end()) return std::nullopt;
    return CsvColumn{CsvUse::AddressPart, static_cast<int>(it->second), address};
}

// The fields a user enters; the derived and reserved ones are worked out or left clear.
bool isEnteredField(int f) {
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

}  // namespace

CsvColumn columnOf(const std::string& header) {
    const FileDef& def = birthdayFile();
    const std::string name = trimmed(header);
    if (def.isMemoName(name) && name.size() > def.memoName.size())
        return {CsvUse::Notes, -1, 0, true};
    // The program's own names carry the file's prefix; bare names such as "Notes" are the
    // common ones of other programs.
    const std::string prefix = std::string(def.prefix) + ":";
    const bool ours = upperAscii(name).rfind(prefix, 0) == 0;
    if (const int f = ours ? def.fieldIndex(name) : -1; f >= 0) {
        if (f == bir::DOB) return {CsvUse::Birthday, -1, 0, true};
        return isEnteredField(f) ? CsvColumn{CsvUse::Field, f, 0, true} : CsvColumn{};
    }
    if (isBirthDayColumn(name)) return {CsvUse::BirthDay};
    const std::string normal = normalName(name);
    if (const auto pair = typedPair(normal)) return *pair;
    const auto it = commonNames().find(normal);
    if (it != commonNames().end()) return it->second;
    return addressColumn(normal).value_or(CsvColumn{});
}

}  // namespace ntx
