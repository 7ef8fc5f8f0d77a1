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

    // Empty when ready; otherwise why the file cannot be written.
    [[nodiscard]] const std::string& error() const { return error_; }

    // Whether the person is in the file: as it was before this writer added anyone, or
    // among the people it added (a person named twice in what is imported). A failed look-up
    // sets error() and refuses every later add.
    enum class Presence { Absent, InFile, Added };
    [[nodiscard]] Presence presence(const RecordValues& person);
    // Adds the person; false (with error()) when the store refused.
    bool add(const RecordValues& person);

  private:
    PageCacheScope cache_;
    KeyLookup lookup_;
    RecordInserter inserter_;
    std::int64_t lastBefore_ = 0;  // the highest rowid before the first add
    std::string error_;
};

}  // namespace ntx
