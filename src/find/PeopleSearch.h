#pragma once
// Finding people by any part of their names (last, first, second, nick, maiden), their
// e-mail addresses or their phone numbers. Case and accents are ignored as in the name keys
// (platform/store/SearchKey.h); in a phone number the digits count whatever the spacing, so
// "555 12" finds "(555) 123-4567".
//
// The index holds those fields of every person, folded once, in name order, so that a search
// as the user types scans memory instead of the file. Built by a read of the Birthday file
// (at once, or a part at a time with PeopleReading); build it again when the file has changed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/store/FileAccessManager.h"

namespace ntx {

class PeopleIndex {
  public:
    struct Person {
        std::string last;
        std::string first;
        std::string email;  // the first e-mail address given
        std::string phone;  // the first phone number given
        std::int64_t rowid = 0;
    };

    // Reads every person of the Birthday file (opened for the read) in name order.
    [[nodiscard]] static Result<PeopleIndex> read(FileAccessManager& people);

    // The fields add() needs of a person (the others may be left blank).
    [[nodiscard]] static FieldSelection searchedFields();

    // Adds a person after the others (a reading in name order keeps the index in it).
    void add(const RecordValues& values, std::int64_t rowid);

    // The people whose fields contain `typed`, in name order, at most `limit` of them; blank
    // text finds nobody.
    [[nodiscard]] std::vector<std::size_t> find(std::string_view typed, std::size_t limit) const;
    // How many people `typed` finds in all.
    [[nodiscard]] std::size_t count(std::string_view typed) const;

    [[nodiscard]] std::size_t size() const { return people_.size(); }
    [[nodiscard]] const Person& person(std::size_t i) const { return people_[i]; }
    // The key values of person `i` in name order, for loading the whole record.
    [[nodiscard]] RecordValues keyValues(std::size_t i) const;

  private:
    // Calls `found` with each person whose text holds `typed`; stops when it returns false.
    template <class Found>
    void scan(std::string_view typed, Found found) const;

    std::u16string text_;                // each person's folded fields, each ended by a 0
    std::vector<std::uint32_t> starts_;  // where each person's text begins in text_
    std::vector<Person> people_;
};

}  // namespace ntx
