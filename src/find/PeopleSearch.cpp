/*
 * Searches people by typed text within one UTF-16 string that holds the search keys of every
 * person. Each key ends with a 0, and starts_ holds the offset of each person's first key. scan
 * finds matches of the typed key and maps each hit to its person with a binary search on starts_.
 * people_ keeps the names, email and phone shown for each person, indexed the same way.
 */
#include "find/PeopleSearch.h"

#include <algorithm>

#include "data/BirthdayFile.h"
#include "find/PeopleReading.h"
#include "platform/format/Text.h"
#include "platform/store/SearchKey.h"

namespace ntx {
namespace {

constexpr int kNameFields[] = {bir::LASTNAME, bir::FIRSTNAME, bir::SECONDNAME, bir::NICKNAME,
                               bir::MAIDENNAME};
constexpr int kEmailFields[] = {bir::EMAIL, bir::EMAIL2};
constexpr int kPhoneFields[] = {bir::HOMEPHONE, bir::WORKPHONE, bir::MOBILEPHONE, bir::FAX};

// For example, "+44 (20) 7" gives "44207".
std::string digitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

// Typed text that reads as a phone number: digits with the signs numbers are written with.
bool looksLikePhoneNumber(std::string_view typed) {
    // At least one digit is needed: "(+)" is refused, "12-34" is accepted and "Ann 1" is refused.
    bool digit = false;
    for (const char c : typed) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (std::string_view(" +-()./").find(c) == std::string_view::npos) {
            return false;
        }
    }
    return digit;
}

std::u16string queryKey(std::string_view typed) {
    std::string_view t = trimRight(typed);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    if (t.empty()) return {};
    // Text that looks like a phone number is searched by its digits alone, matching the digit-only
    // keys that add stores for phone fields. Empty or all-space text gives an empty key, which
    // scan treats as no match.
    return searchKey(looksLikePhoneNumber(t) ? std::string_view(digitsOf(t)) : t);
}

// Returns the first non-blank field in the order given, trimmed on the right, or an empty string.
std::string firstGiven(const RecordValues& v, std::initializer_list<int> fields) {
    for (int f : fields)
        if (!isBlank(v.fields[static_cast<std::size_t>(f)].text))
            return std::string(trimRight(v.fields[static_cast<std::size_t>(f)].text));
    return {};
}

}  // namespace

Result<PeopleIndex> PeopleIndex::read(FileAccessManager& people) {
    PeopleReading reading(people);
    for (;;) {
        // With no deadline, one call reads every part; the loop still follows the result until it
        // says nothing remains.
        const Result<bool> more = reading.readUntil(std::chrono::steady_clock::time_point::max());
        if (!more.ok()) return more.failure();
        if (!*more) return reading.take();
    }
}

FieldSelection PeopleIndex::searchedFields() {
    FieldSelection s{{}, false};
    for (int f : kNameFields) s.fields.push_back(f);
    for (int f : kEmailFields) s.fields.push_back(f);
    for (int f : kPhoneFields) s.fields.push_back(f);
    // The field numbers are sorted in ascending order.
    std::sort(s.fields.begin(), s.fields.end());
    return s;
}

void PeopleIndex::add(const RecordValues& values, std::int64_t rowid) {
    const auto text = [&values](int f) {
        return std::string_view(values.fields[static_cast<std::size_t>(f)].text);
    };
    // The start is pushed before any key. A person with only blank fields therefore shares the
    // next person's start, and upper_bound in scan then gives the hit to the later person, who
    // owns the text.
    starts_.push_back(static_cast<std::uint32_t>(text_.size()));
    const auto keep = [this](std::string_view t) {
        // Blank values add no key, so they cannot be matched.
        if (isBlank(t)) return;
        text_ += searchKey(t);
        text_ += char16_t{0};
    };
    for (int f : kNameFields) keep(text(f));
    // "Ann Smith" finds Ann Smith as well as "Smith".
    keep(std::string(trimRight(text(bir::FIRSTNAME))) + " " +
         std::string(trimRight(text(bir::LASTNAME))));
    for (int f : kEmailFields) keep(text(f));
    for (int f : kPhoneFields) {
        // Each phone number is kept both as written and as its digits alone.
        keep(text(f));
        keep(digitsOf(text(f)));
    }
    people_.push_back(
        {std::string(trimRight(text(bir::LASTNAME))), std::string(trimRight(text(bir::FIRSTNAME))),
         firstGiven(values, {bir::EMAIL, bir::EMAIL2}),
         firstGiven(values, {bir::MOBILEPHONE, bir::HOMEPHONE, bir::WORKPHONE, bir::FAX}), rowid});
}

template <class Found>
void PeopleIndex::scan(std::string_view typed, Found found) const {
    const std::u16string key = queryKey(typed);
    if (key.empty()) return;
    std::size_t from = 0;
    for (;;) {
        const std::size_t hit = text_.find(key, from);
        if (hit == std::u16string::npos) return;
        // Keys hold no 0, so a hit lies within one person's text.
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), hit);
        const auto person = static_cast<std::size_t>(next - starts_.begin()) - 1;
        if (!found(person)) return;
        if (next == starts_.end()) return;
        // The search goes on from the next person's start, so each person is reported at most once
        // per scan.
        from = *next;
    }
}

std::vector<std::size_t> PeopleIndex::find(std::string_view typed, std::size_t limit) const {
    std::vector<std::size_t> out;
    // A limit of 0 returns no people without scanning; otherwise the scan stops as soon as limit
    // people are found.
    if (limit == 0) return out;
    scan(typed, [&](std::size_t person) {
        out.push_back(person);
        return out.size() < limit;
    });
    return out;
}

std::size_t PeopleIndex::count(std::string_view typed) const {
    std::size_t n = 0;
    scan(typed, [&n](std::size_t) {
        ++n;
        return true;
    });
    return n;
}

RecordValues PeopleIndex::keyValues(std::size_t i) const {
    RecordValues v;
    // Every field is blank except the last and first names, which are the trimmed values kept by
    // add.
    v.fields.resize(birthdayFile().fields.size());
    v.fields[bir::LASTNAME].text = people_[i].last;
    v.fields[bir::FIRSTNAME].text = people_[i].first;
    return v;
}

}  // namespace ntx
