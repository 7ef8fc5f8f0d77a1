#pragma once
// How a record file lies in its SQLite database: the table named by the label with one
// column per field (named without prefix, in record order), the memo, and a sort-key column
// for every text field that is part of a key ("LASTNAME_SORT"); one index per key over those
// sort keys and the other components, and for keys whose views select a month, one more led
// by that month ("BirthdayMonthKeyByMonth"); and the small "NatalixFile" table with the
// label, the layout version, the owner password check and the version of the sort-key rules.
// PRAGMA application_id marks the file as ours.
//
// The schema uses SQLite's own functions and order only, so any SQLite tool can check and
// change a file. A row written by such a tool gets its sort keys when the file is next
// opened here: triggers clear the sort key of a changed text, and a small index finds the
// rows whose sort keys are missing or no longer those the store wrote for their texts (the
// check column "SORT_CHECK" holds the texts and keys as the store last wrote them). Rows are
// addressed by "_rowid_": a column that another tool adds under the name "rowid" hides only
// that name.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/store/RecordBuffer.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/Sqlite.h"

namespace ntx {

inline constexpr std::int32_t kApplicationId = 0x4E54584E;  // "NTXN"
// 1: keys in a collation of the program's own; 2: stored sort keys and month indexes; 3: the
// check column of the sort keys, and rows addressed by "_rowid_" in the triggers; 4: the
// table of kept cards with its triggers.
inline constexpr int kLayoutVersion = 4;
inline constexpr std::string_view kSortCheckColumn = "SORT_CHECK";
inline constexpr std::string_view kStaleSortKeysIndex = "SortKeysStale";

// Creates an empty record file at `path` (which must not exist) with mode 0600. The file
// appears whole or not at all.
Status createStoreFile(const std::filesystem::path& path, const FileDef& def);

// "BDAY.tps.new-<process>": where a file is made before it is put in place whole.
[[nodiscard]] std::filesystem::path temporaryNameFor(const std::filesystem::path& path);
// Creates the empty file `path` with mode 0600, replacing a leftover one.
Status createPrivateFile(const std::filesystem::path& path);
// Removes a temporary store of this process that was not put in place, with the journal
// SQLite may have left beside it (a write that failed for lack of space, for instance).
void removeTemporaryStore(const std::filesystem::path& temp);
// Removes from `folder` the temporary record files ("BDAY.tps.new-<process>",
// "BDAYCopy.tps.new-<process>", "BDAY.tps.bak.new-<process>") and their journals that a
// process killed at work left behind. Only those of a process that no longer runs go; a
// running one (this one included) may still be writing its own. Returns how many went.
int removeStaleTemporaries(const std::filesystem::path& folder);

// Checks, without letting SQLite touch the file, that it is one of our stores and not cut
// short; fails with the reason when it is not. While a journal lies beside the file, a commit
// is under way or was interrupted and the file's length says nothing; it is not judged then.
Status checkStoreHeader(const std::filesystem::path& path);

// What verifyStore() found out about the keys of a readable store.
struct StoreState {
    int layoutVersion = 0;
    std::string sortKeyVersion;
    // The keys were built by an older layout or under other sort-key rules.
    [[nodiscard]] bool needsKeyRebuild() const;
};

// Checks the label, layout version and owner password recorded in an open store and reads
// the state of its keys. Fails with AccessDenied when another connection's lock kept it from
// reading, else with FileAccessError and the reason (unreadable, or not the record file
// `def`).
Result<StoreState> verifyStore(const SqliteDatabase& db, const FileDef& def);

// Whether every index and trigger of keysSchema() is in the open store as the store makes it
// (another tool may have dropped or changed one). False also when the schema cannot be read.
[[nodiscard]] bool keysSchemaIntact(const SqliteDatabase& db, const FileDef& def);

// Rebuilds the keys of an open, writable store whose keys need it (see StoreState) or whose
// indexes and triggers are not those of keysSchema(): first a copy of the whole file beside
// it (keyRebuildCopyPath()), then the missing columns, the indexes and triggers made anew and
// the sort keys that need it, in one transaction. On failure the file is as it was.
Status rebuildKeys(SqliteDatabase& db, const FileDef& def, const std::filesystem::path& path,
                   const StoreState& state);
[[nodiscard]] std::filesystem::path keyRebuildCopyPath(const std::filesystem::path& path);

// Makes the sort keys that are missing or stale (rows written or changed by other SQLite
// tools). Every row is visited at most once; a row that cannot be written ends the work with
// an error. Returns the SQLite result code.
int fillMissingSortKeys(SqliteDatabase& db, const FileDef& def);

// A writer that died in the middle of a commit leaves a journal beside the file and the file
// itself partly written; SQLite puts the file back as it was after the last whole commit the
// first time a connection reads it. This lets that happen before the file is judged, for a
// file that starts like one of ours. Waits up to `wait` for a writer still at work.
void recoverInterruptedCommit(const std::filesystem::path& path, int waitMilliseconds);
// "BDAY.tps-journal"; whether it holds anything (a commit under way or interrupted).
[[nodiscard]] std::filesystem::path journalPath(const std::filesystem::path& path);
[[nodiscard]] bool hasJournal(const std::filesystem::path& path);
// Removes the journal beside `path` that SQLite is done with: empty, or with a zeroed header
// (a writer killed before its first change reached the file leaves one; SQLite ignores it and
// never removes it). A journal that still starts like one is left alone. Call only on a
// connection that holds the file's write lock (after "BEGIN IMMEDIATE"): SQLite has then
// rolled back a journal that needed it, and no other writer can be making a new one.
// Returns whether one was removed.
bool removeFinishedJournal(const std::filesystem::path& path);

// A copy of a store made through SQLite's backup, a bounded number of bytes at a time, so
// that a window can copy between the events it answers. The copy is written under
// temporaryNameFor(`to`) and renamed over `to` after its last page, once it is whole and on
// the disk; a copy that fails, or is destroyed before its end, removes the temporary file
// and its journal and leaves `to` as it was.
//
// Each step copies under one read lock of the source. When a connection other than the
// source's writes the source between steps, SQLite starts the copy over at its next step,
// so the finished copy is still one consistent picture; after a few such restarts the rest
// is copied in one step, so that a source written all the time cannot keep the copy from
// ending. Writes through the source's own connection go into the copy as they are made.
//
// Neither copyable nor movable; a source connection given to it must outlive it.
class StoreCopy {
  public:
    // All that remains, in one step under one read lock.
    static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

    // Copies the open database `from`.
    StoreCopy(const SqliteDatabase& from, std::filesystem::path to);
    // Copies the store file `from` through a connection of its own, which waits for a
    // writer's commit; a journal left by a writer that died is rolled back first.
    StoreCopy(const std::filesystem::path& from, std::filesystem::path to);
    ~StoreCopy();
    StoreCopy(const StoreCopy&) = delete;
    StoreCopy& operator=(const StoreCopy&) = delete;

    // Copies about `bytes` more (whole pages, at least one), flushed to the disk before it
    // returns; after the last page puts the copy in place. Returns whether pages remain:
    // false once the copy is in place or has failed (see status()).
    bool step(std::size_t bytes);
    // Failed, with the reason, once the copy has failed; else ok.
    [[nodiscard]] const Status& status() const { return status_; }
    // The part copied, 0 to 1; 1 once in place. Falls back when SQLite starts over.
    [[nodiscard]] double fractionDone() const;

  private:
    void begin();
    void fail(std::string why);
    void abandon();

    SqliteDatabase ownSource_;
    const SqliteDatabase* source_ = nullptr;
    std::filesystem::path to_;
    std::filesystem::path temp_;
    bool tempMade_ = false;
    SqliteDatabase dest_;
    sqlite3_backup* backup_ = nullptr;
    Status status_;
    bool done_ = false;
    int pageSize_ = 4096;
    int copied_ = 0;
    int total_ = 0;
    int restarts_ = 0;
};

// Copies the open database `from` into `to` as one consistent picture, in one step (see
// StoreCopy).
Status copyStore(const SqliteDatabase& from, const std::filesystem::path& to);
// Makes the copy `to` of the store file `from` as one consistent picture, also while
// another connection writes it, in one step (see StoreCopy).
Status copyStoreFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Text fields that are components of a key: their sort keys are stored.
[[nodiscard]] std::vector<int> sortedFields(const FileDef& def);
// The quoted name of a field's sort-key column: "LASTNAME_SORT".
[[nodiscard]] std::string sortColumn(const FieldDef& f);
// "UPDATE <table> SET <sort column> = ?1, ..., SORT_CHECK = ... WHERE _rowid_ = ?n", sort
// keys in field order, the row last.
[[nodiscard]] std::string setSortKeysSql(const FileDef& def);
// Binds the sort keys of the sorted fields of `values` to parameters first, first + 1, ...;
// returns the next parameter index.
int bindSortKeys(const FileDef& def, SqliteStatement& stmt, const RecordValues& values, int first);

// An index or trigger of the store: its type and name in sqlite_master and the statement
// that makes it, as sqlite_master keeps it.
struct SchemaObject {
    std::string type;
    std::string name;
    std::string sql;
};
// The pieces of the schema that stand on the keys: key and month indexes, the index of
// stale sort keys and the triggers that clear the sort key of a changed text.
[[nodiscard]] std::vector<SchemaObject> keysSchema(const FileDef& def);
[[nodiscard]] std::string keysSchemaSql(const FileDef& def);
// "CREATE TABLE IF NOT EXISTS <cards> (...)" for a file that keeps cards: per record
// (RECORD, its rowid) the card's UID, the card, the part of it no field takes (REST), its
// REV and the check of the record it was kept with (RECORD_CHECK, see cardCheckSql()).
[[nodiscard]] std::string cardTableSql(const FileDef& def);
// The check of a record as SQL over the row named `row` ("new", "b"): its check fields
// quoted and joined.
[[nodiscard]] std::string cardCheckSql(const FileDef& def, std::string_view row);
// "SELECT _rowid_, <sorted fields> ..." of the rows whose sort keys are missing or stale:
// the first one found, or with `fromRow` up to 500 after the row bound to its parameter, in
// row order.
[[nodiscard]] std::string staleSortKeysQuery(const FileDef& def, bool fromRow);
// The value the check column holds for the texts and sort keys given as SQL by `text` and
// `key` (field number to an operand): each text cut to its field's width, with its length
// and its sort key in hex. Built-in functions only, so that the stale-keys index stays
// readable and writable by any SQLite tool.
[[nodiscard]] std::string sortCheckSql(const FileDef& def,
                                       const std::function<std::string(int)>& text,
                                       const std::function<std::string(int)>& key);

// The month (1 to 12) of the day number `operand` as SQL, 0 when it is not a valid date; the
// same expression leads the month indexes, so a query that writes it uses them.
[[nodiscard]] std::string monthSql(const std::string& operand);

// "_rowid_, "LASTNAME", ..., "NOTESBIG"": the columns every record read selects.
[[nodiscard]] std::string selectColumns(const FileDef& def);
// Fills `values` from a row selected with selectColumns(); returns the row's rowid. Every
// value is read as the field holds it, whatever another tool stored: texts and the memo cut
// to their width, numbers as storedNumber() reads them.
std::int64_t readRow(const FileDef& def, const SqliteStatement& stmt, RecordValues& values);

// Some fields of a record, for passes that need only those: field numbers in record order,
// and whether the memo is wanted.
struct FieldSelection {
    std::vector<int> fields;
    bool memo = false;
};
// "_rowid_" and the selected columns.
[[nodiscard]] std::string selectColumns(const FileDef& def, const FieldSelection& selection);
// Fills the selected fields of `values` (the others are blank or zero) from a row selected
// with the same selection; returns the row's rowid.
std::int64_t readRow(const FileDef& def, const FieldSelection& selection,
                     const SqliteStatement& stmt, RecordValues& values);
// A stored text as a text field holds it: at most its width in characters.
[[nodiscard]] std::string_view storedText(const FieldDef& f, std::string_view text);
// A stored value of any type as a number field holds it: an integer or real within the
// field's range (clamped; a scaled decimal rounded to its decimals), 0 for a text, a blob or
// NULL, and 0 ("no date", "no time") for a date or time outside the valid ones. The filter
// function ntx_number() reads with the same rule, so SQL and memory agree.
[[nodiscard]] std::int64_t storedNumber(const FieldDef& f, sqlite3_value* value);
// "ntx_number(<operand>, ...)": the number a filter compares for a number field's column.
[[nodiscard]] std::string numberSql(const FieldDef& f, const std::string& operand);

// Binds the fields and the memo to parameters first .. first + fields.
void bindRow(const FileDef& def, SqliteStatement& stmt, const RecordValues& values, int first);

// The condition that leaves out records whose key fields are all blank or zero. The index
// is declared with it and every query on the key repeats it word for word, so that SQLite
// uses the index. With `tableScan` the same condition is written so that SQLite does not
// use the index (for counts whose filter needs other fields of every record anyway).
[[nodiscard]] std::string keyPresentTerm(const FileDef& def, const KeyDef& key,
                                         bool tableScan = false);

}  // namespace ntx
