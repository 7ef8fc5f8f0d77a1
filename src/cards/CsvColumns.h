#pragma once
// What each column of a CSV file's header stands for: the program's own header names
// ("BIR:LASTNAME", ..., "BIR:NOTESBIG"), and the common ones that mail programs and web
// address books write for names, organisation, birthday, e-mail addresses, telephones,
// addresses and notes. Columns with other names are left out.

#include <string>

namespace ntx {

enum class CsvUse {
    Ignored,
    Field,  // one field of the record as it stands
    Notes,
    Birthday,
    FullName,
    BirthYear,
    BirthMonth,
    BirthDay,
    Organisation,
    PhoneType,     // "Phone 2 - Type": the type of the number of the same pair
    PhoneValue,    // "Phone 2 - Value"
    Phone,         // "Home Phone", "Pager": a number of the kind the name gives
    EmailType,     // "E-mail 1 - Type"
    EmailValue,    // "E-mail 1 - Value"
    Email,         // "E-mail Address", "E-mail 3 Address"
    AddressType,   // "Address 1 - Type"
    AddressPart,   // "Home Street", "Address 1 - City"
    AddressLines,  // "Address 1 - Formatted": the whole address as lines
};

// The parts of an address a column holds (CsvUse::AddressPart), in the order of a vCard
// address; MoreStreet is a second or third street line.
enum class AddressPart { PoBox, Extended, Street, Locality, Region, Postcode, Country, MoreStreet };

// The addresses of a row: those of the numbered columns of web address books ("Address 2 -
// City") by their number, 1 to 99; the others by the kind their names give.
inline constexpr int kAnyAddress = 100;  // "Street", "City"
inline constexpr int kHomeAddress = 101;
inline constexpr int kWorkAddress = 102;
inline constexpr int kOtherAddress = 103;

struct CsvColumn {
    CsvUse use = CsvUse::Ignored;
    int field = -1;    // Field: the Birthday field; AddressPart: the AddressPart
    int pair = 0;      // the number of a type and value pair (1 to 99), or the address
    bool own = false;  // one of the program's own columns
};

// The use of a header name.
[[nodiscard]] CsvColumn columnOf(const std::string& header);

}  // namespace ntx
