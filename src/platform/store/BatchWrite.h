#pragma once
// Writing many records of one file inside a transaction the caller holds, with statements
// prepared once: adding whole records (with their sort keys and check, as every insert
// writes them), finding a record by key values, reading and updating some number fields of
// one row by its rowid (the update only while other fields still hold what was read), and a
// larger page cache for the length of a pass. Every SQL text of such passes is made here.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/base/Result.h"
#include "platform/store/KeyQuery.h"
#include "platform/store/RecordBuffer.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/Sqlite.h"

namespace ntx {

// The outcome of a statement that failed: its SQLite code and the connection's message.
[[nodiscard]] Failure storeFailure(const SqliteDatabase& db, int rc);

// The highest rowid in the file, 0 when it is empty: records added later have higher ones.
Result<std::int64_t> highestRowid(const SqliteDatabase& db, const FileDef& def);

// Adds whole records: "INSERT INTO <file> (fields, memo, sort keys, check) VALUES (...)".
class RecordInserter {
  public:
    RecordInserter(const SqliteDatabase& db, const FileDef& def);
    // Ok when ready, else why the statement cannot be made.
    [[nodiscard]] const Status& ready() const { return ready_; }
    // The rowid of the new record, or why the store refused it.
    Result<std::int64_t> insert(const RecordValues& values);

  private:
    const SqliteDatabase& db_;
    const FileDef& def_;
    SqliteStatement insert_;
    Status ready_;
};

// Writes whole records over the records of given rowids, with their sort keys, where they
// differ from what is stored; deletes records by rowid.
class RecordReplacer {
  public:
    RecordReplacer(const SqliteDatabase& db, const FileDef& def);
    [[nodiscard]] const Status& ready() const { return ready_; }
    // Whether the record was written: false when it equals what is stored, or is not there.
    Result<bool> replace(std::int64_t rowid, const RecordValues& values);
    // Deletes the record (what the file keeps beside it goes with it); whether it was there.
    Result<bool> remove(std::int64_t rowid);

  private:
    const SqliteDatabase& db_;
    const FileDef& def_;
    SqliteStatement fields_;
    SqliteStatement keys_;
    SqliteStatement remove_;
    Status ready_;
};

// Finds a record whose first `components` key values and whose number fields `numbers`
// equal those of given values.
class KeyLookup {
  public:
    KeyLookup(const SqliteDatabase& db, const FileDef& def, int key, int components,
              std::vector<int> numbers);
    [[nodiscard]] const Status& ready() const { return ready_; }
    // The rowid found, 0 for none, or the failure.
    Result<std::int64_t> find(const RecordValues& values);

  private:
    const SqliteDatabase& db_;
    KeyQuery query_;
    int components_;
    std::vector<int> numbers_;
    SqliteStatement select_;
    Status ready_;
};

// Reads some number fields of one row as a record reads them, and writes some by rowid:
// "UPDATE <file> SET <set> = ? ... WHERE _rowid_ = ? AND <guard> IS ? ...". The fields are
// number fields that are no part of a key, so no sort key changes.
class FieldUpdate {
  public:
    FieldUpdate(const SqliteDatabase& db, const FileDef& def, std::vector<int> set,
                std::vector<int> guard);
    [[nodiscard]] const Status& ready() const { return ready_; }
    // Writes `values` (one per set field) if the row exists and its guard fields hold
    // `guards` (one per guard field): whether a row was changed, or the failure.
    Result<bool> apply(std::int64_t rowid, std::initializer_list<std::int64_t> values,
                       std::initializer_list<std::int64_t> guards);
    // The set and guard fields of the row as stored, read as a record reads them (set fields
    // first); an empty list when the row is gone.
    Result<std::vector<std::int64_t>> read(std::int64_t rowid);

  private:
    const SqliteDatabase& db_;
    const FileDef& def_;
    std::vector<int> set_;
    std::vector<int> guard_;
    std::vector<int> readFields_;
    SqliteStatement update_;
    SqliteStatement select_;
    Status ready_;
};

// Keeps a fixed amount of the file's pages in memory while it exists, then the amount the
// connection had before.
class PageCacheScope {
  public:
    PageCacheScope(const SqliteDatabase& db, int kilobytes);
    ~PageCacheScope();
    PageCacheScope(const PageCacheScope&) = delete;
    PageCacheScope& operator=(const PageCacheScope&) = delete;

  private:
    void set(int size) const;

    const SqliteDatabase& db_;
    int before_ = -2000;
};

}  // namespace ntx
