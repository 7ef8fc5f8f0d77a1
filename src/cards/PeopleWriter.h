#pragma once
// Adds many people to the Birthday file inside the transaction the caller holds open: tells
// whether someone with the same last name, first name and date of birth is already there
// (as the name key compares names: case aside), or whose kept card has a given UID, and adds
// or updates them with their cards, the record values with their sort keys as every write
// makes them. While it exists, the
// connection keeps a larger, fixed amount of the file's pages in memory, as every lookup
// and insert touches pages all over the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/BatchWrite.h"
#include "platform/store/FileAccessManager.h"
#include "platform/store/KeptCards.h"

namespace ntx {

class PeopleWriter {
  public:
    explicit PeopleWriter(FileAccessManager& people);
    PeopleWriter(const PeopleWriter&) = delete;
    PeopleWriter& operator=(const PeopleWriter&) = delete;

    // Ok while it can write; otherwise why the file cannot be written. Once failed, every
    // later add is refused.
    [[nodiscard]] const Status& status() const { return status_; }

    // Whether the person is in the file: as it was before this writer added anyone, or
    // among the people it added (a person named twice in what is imported).
    enum class Presence { Absent, InFile, Added };
    [[nodiscard]] Result<Presence> presence(const RecordValues& person);
    // The person whose kept card has `uid`; 0 when none.
    Result<std::int64_t> withUid(std::string_view uid);
    // Adds the person with their card (none when `card` is empty; one without a UID gets a
    // new one); fails when the store refused.
    Status add(const RecordValues& person, const KeptCard& card = {});
    // Writes the person and their card over the person `rowid` (who must be there); whether
    // anything differed from what is stored, or why the store refused.
    Result<bool> update(std::int64_t rowid, const RecordValues& person, const KeptCard& card);
    // Deletes the person `rowid` and their card; fails when the store refused.
    Status remove(std::int64_t rowid);

  private:
    Status keepCard(std::int64_t rowid, const KeptCard& card);

    PageCacheScope cache_;
    KeyLookup lookup_;
    RecordInserter inserter_;
    RecordReplacer replacer_;
    KeptCards cards_;
    std::int64_t lastBefore_ = 0;  // the highest rowid before the first add
    Status status_;
};

}  // namespace ntx
