#pragma once
// Adds many people to the Birthday file inside the transaction the caller holds open: tells
// whether someone with the same last name, first name and date of birth is already there
// (as the name key compares names: case aside), and inserts with one statement prepared
// once, the record values and their sort keys as the file access manager writes them.
// While it exists, the connection keeps a larger, fixed amount of the file's pages in
// memory, as every lookup and insert touches pages all over the file.

#include <cstdint>
#include <string>

#include "platform/store/FileAccessManager.h"
#include "platform/store/KeyQuery.h"

namespace ntx {

class PeopleWriter {
  public:
    explicit PeopleWriter(FileAccessManager& people);
    ~PeopleWriter();
    PeopleWriter(const PeopleWriter&) = delete;
    PeopleWriter& operator=(const PeopleWriter&) = delete;

    // Empty when ready; otherwise why the file cannot be written.
    [[nodiscard]] const std::string& error() const { return error_; }

    // Whether the person is in the file: as it was before this writer added anyone, or
    // among the people it added (a person named twice in what is imported).
    enum class Presence { Absent, InFile, Added };
    [[nodiscard]] Presence presence(const RecordValues& person);
    // Adds the person; false (with error()) when the store refused.
    bool add(const RecordValues& person);

  private:
    void setCacheSize(int size);

    FileAccessManager& people_;
    KeyQuery nameKey_;
    SqliteStatement check_;
    SqliteStatement insert_;
    int cacheBefore_ = -2000;
    std::int64_t lastBefore_ = 0;  // the highest rowid before the first add
    std::string error_;
};

}  // namespace ntx
