#pragma once
// A postal address read from another program's file, put into the address lines as a person
// writes it on a letter: the street lines, then "City Region Postcode", then the country, in
// address lines 2 to 5 (line 1 is the addressee's name, which an address never replaces).
// The region and post code also go into the state code and post code when they fit them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cards/PersonSource.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

struct PostalAddress {
    std::string poBox;
    std::string extended;  // flat, suite, building
    std::string street;
    std::string locality;  // town or city
    std::string region;    // state, county, province
    std::string postcode;
    std::string country;

    [[nodiscard]] bool empty() const;
    // The address on one line, its lines separated by commas (for the import's summary).
    [[nodiscard]] std::string oneLine() const;
};

// The parts of a vCard address in their order: post office box, extended address, street,
// locality, region, postal code, country (missing ones empty).
[[nodiscard]] PostalAddress addressFromParts(const std::vector<std::string>& parts);

// Puts `address` into address lines 2 to 5 and the state code and post code of `person`.
// A line break inside a part begins the next line. When there are more lines than four,
// neighbouring lines of the same kind (street lines first) are joined with a comma, and
// `outcome` notes it; nothing is left out.
void putPostalAddress(RecordBuffer& person, const PostalAddress& address, ReadOutcome& outcome);

// The address lines (2 to 5) that putPostalAddress() makes of `a` when they need no fitting:
// the street, the extended address, then "town region postcode", then the country, blank
// ones left out. Nothing when a part holds a line break or there would be more than four.
[[nodiscard]] std::optional<std::vector<std::string>> letterLines(const PostalAddress& a);

// The address whose letter lines are `lines` (address lines 2 to 5 in order, as
// letterLines() makes them), with the region and postcode the record's state code and post
// code hold: the last line that ends with them is the town's. Nothing when the lines are not
// of that shape, so that they go out one to one.
[[nodiscard]] std::optional<PostalAddress> addressOfLetterLines(std::vector<std::string> lines,
                                                                const std::string& region,
                                                                const std::string& postcode);

// Puts the lines of an address written out as lines (a label) into address lines 2 to 5,
// fitted in the same way.
void putAddressLines(RecordBuffer& person, std::string_view lines, ReadOutcome& outcome);

}  // namespace ntx
