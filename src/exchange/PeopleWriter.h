#pragma once
// Adds many people to the Birthday file inside the transaction the caller holds open: tells
// whether someone with the same last name, first name and date of birth is already there
// (as the name key compares names: case aside), and adds them with the store's inserter,
// the record values with their sort keys as every insert writes them. While it exists, the
// connection keeps a larger, fixed amount of the file's pages in memory, as every lookup
// and insert touches pages all over the file.

#include <cstdint>
#include <string>

#include "platform/store/BatchWrite.h"
#include "platform/store/FileAccessManager.h"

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
    // Adds the person; fails when the store refused.
    Status add(const RecordValues& person);

  private:
    PageCacheScope cache_;
    KeyLookup lookup_;
    RecordInserter inserter_;
    std::int64_t lastBefore_ = 0;  // the highest rowid before the first add
    Status status_;
};

}  // namespace ntx
