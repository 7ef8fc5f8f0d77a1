#pragma once
// The vCards kept beside the records of a file that keeps them (the Birthday file): per
// record its card's UID, the whole card as it was read or last written, the part of it that
// no field of the record takes (REST, which goes out again with the record), and its REV.
// A card is deleted with its record; a card whose record check (the record's last name,
// first name and date of birth, followed by a trigger as they change) no longer meets the
// record it names was left behind by another tool that renumbered the rows, and is not
// given for that record. The statements are prepared once; every call runs inside whatever
// transaction the caller holds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/Result.h"
#include "platform/store/RecordLayout.h"
#include "platform/store/Sqlite.h"

namespace ntx {

struct KeptCard {
    std::string uid;   // "urn:uuid:..." or the UID another program gave the card
    std::string card;  // the whole card, folded lines ending in CR LF
    std::string rest;  // the properties no field takes, one unfolded content line each
    std::string rev;   // the card's REV, "20261213T120000Z"
};

class KeptCards {
  public:
    // Fails (see ready()) when the file keeps no cards or its table cannot be read (a file
    // of an older layout open read-only).
    KeptCards(const SqliteDatabase& db, const FileDef& def);
    [[nodiscard]] const Status& ready() const { return ready_; }

    // The card kept with the record `rowid` (its UID, REST and REV, not the whole text, which
    // is long and seldom needed); nothing when it has none.
    Result<std::optional<KeptCard>> of(std::int64_t rowid);
    // The same for many records in one query, by record; a record without a card is not there.
    Result<std::unordered_map<std::int64_t, KeptCard>> ofRecords(
        const std::vector<std::int64_t>& rowids);
    // The record whose card has `uid`; 0 when none does.
    Result<std::int64_t> recordWithUid(std::string_view uid);
    // Keeps `card` with the record `rowid` as the record is stored now, in place of the card
    // it had. Fails when another record's card has the same UID (a card no longer meeting
    // its record gives its UID up).
    Status keep(std::int64_t rowid, const KeptCard& card);

  private:
    const SqliteDatabase& db_;
    SqliteStatement of_;
    SqliteStatement ofMany_;
    SqliteStatement withUid_;
    SqliteStatement keep_;
    SqliteStatement dropStale_;
    Status ready_;
};

// A new UID for a card: "urn:uuid:" and a random (version 4) UUID.
[[nodiscard]] std::string newCardUid();

}  // namespace ntx
