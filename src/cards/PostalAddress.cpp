/*
 * Turns a PostalAddress into the record's address lines and reads those lines back into one. Every
 * path that writes collects its lines, each tagged with a kind, through addLines; putLines then
 * has fitLines merge neighbours until at most kLines remain and writes them from ADD2 onward.
 * letterLines and addressOfLetterLines map in opposite directions, and the latter keeps an address
 * only when letterLines gives back the very lines it started from. oneLine and empty split lines
 * the same way but never fit them, so every line there has kind 0.
 */
#include "cards/PostalAddress.h"

#include <utility>

#include "cards/ExchangeText.h"
#include "cards/PersonEntry.h"
#include "data/BirthdayFile.h"
#include "platform/format/Text.h"

namespace ntx {
namespace {

// The address lines the record has besides the addressee's name: 2 to 5.
constexpr std::size_t kLines = bir::ADD5 - bir::ADD1;

// A line of the address and the kind of line it is (street, town, country), so that lines
// are joined within their kind first.
using Line = std::pair<int, std::string>;

// Adds the lines of `text` (split at line breaks, blank ones left out) as lines of `kind`.
void addLines(std::vector<Line>& lines, int kind, std::string_view text) {
    std::size_t start = 0;
    // The test is `<=` so that the text after the last line break, or an empty text, is still read
    // once; find gives npos there, min clamps it to the size, and start becomes size + 1, ending
    // the loop. "a\n\nb" gives "a" and "b".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line = trimmed(text.substr(start, end - start));
        if (!line.empty()) lines.emplace_back(kind, std::move(line));
        start = end + 1;
    }
}

std::string joinedWith(std::initializer_list<const std::string*> parts, const char* between) {
    std::string out;
    for (const std::string* p : parts) {
        const std::string part = trimmed(*p);
        // The separator goes only between parts that are non-empty after trimming: locality
        // "Town", region "" and postcode "12345" give "Town 12345".
        if (!part.empty()) out += (out.empty() ? "" : between) + part;
    }
    return out;
}

// Joins neighbouring lines until the lines fit the record: two lines of the same kind
// first, the earliest such pair first; then the last two.
void fitLines(std::vector<Line>& lines, ReadOutcome& outcome) {
    if (lines.size() <= kLines) return;
    outcome.notices.push_back("the address has " + std::to_string(lines.size()) +
                              " lines, more than the four address lines; some are joined with "
                              "commas");
    while (lines.size() > kLines) {
        // With no neighbours of the same kind, the last two lines are joined. Lines all of kind 0
        // (putAddressLines) always have their first two lines joined first.
        std::size_t at = lines.size() - 2;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].first == lines[i + 1].first) {
                at = i;
                break;
            }
        }
        lines[at].second += ", " + lines[at + 1].second;
        // Each pass removes one line, so the loop ends after lines.size() - kLines joins.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    }
}

void putLines(RecordBuffer& person, std::vector<Line> lines, ReadOutcome& outcome) {
    fitLines(lines, outcome);
    // fitLines leaves at most kLines lines, so the field index stays below ADD2 + kLines.
    for (std::size_t i = 0; i < lines.size(); ++i)
        putText(person, bir::ADD2 + static_cast<int>(i), lines[i].second, outcome);
}

// Sets a short field only when the whole value fits it; the address lines hold it anyway.
void putWhenItFits(RecordBuffer& person, int field, const std::string& text) {
    const std::string value = trimmed(text);
    // A value with a line break, or with more characters than the field's capacity, leaves the
    // field as it was.
    if (value.find('\n') == std::string::npos &&
        characterCount(value) <= static_cast<std::size_t>(person.def().fields[field].capacity()))
        person.setText(field, value);
}

}  // namespace

bool PostalAddress::empty() const {
    return oneLine().empty();
}

std::string PostalAddress::oneLine() const {
    std::vector<Line> lines;
    // Joining these with "\n" lets addLines give each of them its own line.
    addLines(lines, 0, joinedWith({&street, &extended, &poBox}, "\n"));
    addLines(lines, 0, joinedWith({&locality, &region, &postcode}, " "));
    addLines(lines, 0, country);
    std::string out;
    for (const Line& line : lines) out += (out.empty() ? "" : ", ") + line.second;
    return out;
}

std::optional<std::vector<std::string>> letterLines(const PostalAddress& a) {
    std::vector<std::string> lines;
    for (const std::string& part :
         {a.street, a.extended, a.poBox, joinedWith({&a.locality, &a.region, &a.postcode}, " "),
          a.country}) {
        // A line break would make more lines than parts, so the lines could not map back one to
        // one.
        if (part.find('\n') != std::string::npos) return std::nullopt;
        if (!trimmed(part).empty()) lines.push_back(trimmed(part));
    }
    if (lines.size() > kLines) return std::nullopt;
    return lines;
}

std::optional<PostalAddress> addressOfLetterLines(std::vector<std::string> lines,
                                                  const std::string& region,
                                                  const std::string& postcode) {
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    const std::string suffix = joinedWith({&region, &postcode}, " ");
    // Without a region or postcode there is nothing to find the town line by.
    if (suffix.empty()) return std::nullopt;
    std::size_t town = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // A line matches when it is the suffix itself or ends with it after a space; the loop
        // keeps the last match.
        if (line == suffix ||
            (line.size() > suffix.size() &&
             line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0 &&
             line[line.size() - suffix.size() - 1] == ' '))
            town = i;
    }
    // At most two lines (street, extended) may come before the town and at most one (the country)
    // after it; no match also ends here.
    if (town == lines.size() || town > 2 || lines.size() - town > 2) return std::nullopt;
    PostalAddress a;
    if (town >= 1) a.street = lines[0];
    if (town >= 2) a.extended = lines[1];
    // The town is what precedes the suffix, trimmed: "Town ST 12345" with suffix "ST 12345" gives
    // "Town". A line equal to the suffix gives an empty town.
    a.locality =
        trimmed(std::string_view(lines[town])
                    .substr(0, lines[town].size() - std::min(lines[town].size(), suffix.size())));
    a.region = region;
    a.postcode = postcode;
    if (town + 1 < lines.size()) a.country = lines[town + 1];
    // Only an address that gives back exactly these lines.
    if (letterLines(a) != std::optional(lines)) return std::nullopt;
    return a;
}

PostalAddress addressFromParts(const std::vector<std::string>& parts) {
    PostalAddress a;
    std::string* const fields[] = {&a.poBox,  &a.extended, &a.street, &a.locality,
                                   &a.region, &a.postcode, &a.country};
    // Parts beyond the seven fields are ignored; missing ones stay empty.
    for (std::size_t i = 0; i < parts.size() && i < std::size(fields); ++i) *fields[i] = parts[i];
    return a;
}

void putPostalAddress(RecordBuffer& person, const PostalAddress& a, ReadOutcome& outcome) {
    enum Kind { Street, Town, Country };
    std::vector<Line> lines;
    // Giving street, town and country lines different kinds makes fitLines join street lines
    // before it touches the town or the country.
    for (const std::string* street : {&a.street, &a.extended, &a.poBox})
        addLines(lines, Street, *street);
    addLines(lines, Town, joinedWith({&a.locality, &a.region, &a.postcode}, " "));
    addLines(lines, Country, a.country);
    putLines(person, std::move(lines), outcome);
    putWhenItFits(person, bir::STATECODE, a.region);
    putWhenItFits(person, bir::POSTCODE, a.postcode);
}

void putAddressLines(RecordBuffer& person, std::string_view text, ReadOutcome& outcome) {
    std::vector<Line> lines;
    // All lines have one kind, so fitting joins the earliest pairs.
    addLines(lines, 0, text);
    putLines(person, std::move(lines), outcome);
}

}  // namespace ntx
