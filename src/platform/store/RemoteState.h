#pragma once
// What a sync knows of a collection on a server, in two plain SQLite tables of a record file,
// made when first used: one row per item (by the UID of the person it is about) of text
// values such as its path and etag there; and one row about the collection itself, its
// address first, then values such as its sync token. Items of another collection than the
// one taken up are dropped. Every call runs inside whatever transaction the caller holds.

#include <map>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "platform/store/Sqlite.h"

namespace ntx {

struct RemoteTables {
    std::string items;                      // its rows: UID, then `itemColumns`
    std::vector<std::string> itemColumns;   // all TEXT NOT NULL
    std::string place;                      // its one row: `placeColumns`
    std::vector<std::string> placeColumns;  // the collection's address first
};

class RemoteState {
  public:
    using Values = std::vector<std::string>;

    // Makes the tables when missing; see ready().
    RemoteState(const SqliteDatabase& db, RemoteTables tables);
    [[nodiscard]] const Status& ready() const { return ready_; }

    // A value of the collection's row (0: its address); empty when there is none yet.
    Result<std::string> placeValue(std::size_t column);
    // Takes up the collection at `address`: when the state was about another, its items are
    // dropped and the row's other values emptied.
    Status usePlace(const std::string& address);
    Status setPlaceValue(std::size_t column, const std::string& value);

    // Every item's values, by UID.
    Result<std::map<std::string, Values>> all();
    Status put(const std::string& uid, const Values& values);
    Status forget(const std::string& uid);

  private:
    // Runs `sql` with `values` bound in order.
    Status run(const std::string& sql, const Values& values = {});
    // The statement of `sql`, prepared once and reset for this use; null when it cannot be.
    SqliteStatement* statement(const std::string& sql, int& rc);

    const SqliteDatabase& db_;
    RemoteTables tables_;
    std::map<std::string, SqliteStatement> prepared_;
    Status ready_;
};

}  // namespace ntx
