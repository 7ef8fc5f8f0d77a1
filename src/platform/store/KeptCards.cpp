/*
 * Prepares five statements once over a file's card table joined to its record table; each call
 * then resets, binds, steps and resets its statement. Every read requires the stored RECORD_CHECK
 * to equal the check recomputed from the record now, so cards no longer meeting their record are
 * never returned. keep deletes such stale cards holding the same UID before inserting or replacing
 * the record's card. A preparation failure is kept in ready_ and returned by every call.
 * newCardUid builds a random UUID text.
 */
#include "platform/store/KeptCards.h"

#include <array>
#include <cstdio>
#include <random>

#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

Failure cardFailure(const SqliteDatabase& db, ErrorCode code) {
    return Failure{code, db.errorMessage()};
}

}  // namespace

// ready_ stays a success only when the file keeps cards and all five statements prepare; the first
// failure stops the rest from being prepared.
KeptCards::KeptCards(const SqliteDatabase& db, const FileDef& def) : db_(db) {
    if (def.cards.table.empty()) {
        ready_ = Failure{ErrorCode::FileAccessError, "the file keeps no cards"};
        return;
    }
    const std::string cards = quoteIdentifier(def.cards.table);
    const std::string table = quoteIdentifier(def.label);
    // The same check text goes into every statement, over the record alias "b", so stored and
    // recomputed checks are always compared the same way.
    const std::string check = cardCheckSql(def, "b");
    const std::pair<SqliteStatement*, std::string> statements[] = {
        {&of_, "SELECT c.UID, c.REST, c.REV FROM " + cards + " c JOIN " + table +
                   " b ON b._rowid_ = c.RECORD WHERE c.RECORD = ?1 AND c.RECORD_CHECK = " + check},
        // The records come as a JSON array of numbers: one statement for any number of them.
        {&ofMany_, "SELECT c.RECORD, c.UID, c.REST, c.REV FROM json_each(?1) j JOIN " + cards +
                       " c ON c.RECORD = j.value JOIN " + table +
                       " b ON b._rowid_ = c.RECORD WHERE c.RECORD_CHECK = " + check},
        {&withUid_,
         "SELECT c.RECORD FROM " + cards + " c JOIN " + table +
             " b ON b._rowid_ = c.RECORD WHERE c.UID = ?1 AND c.RECORD_CHECK = " + check},
        {&keep_, "INSERT INTO " + cards +
                     " (RECORD, UID, CARD, REST, REV, RECORD_CHECK) SELECT b._rowid_, ?2, ?3, ?4, "
                     "?5, " +
                     check + " FROM " + table +
                     " b WHERE b._rowid_ = ?1 ON CONFLICT (RECORD) DO UPDATE SET UID = "
                     "excluded.UID, CARD = excluded.CARD, REST = excluded.REST, REV = "
                     "excluded.REV, RECORD_CHECK = excluded.RECORD_CHECK"},
        // A card left behind by a tool that renumbered the records gives its UID up.
        {&dropStale_, "DELETE FROM " + cards +
                          " AS c WHERE c.UID = ?1 AND NOT EXISTS (SELECT 1 FROM " + table +
                          " b WHERE b._rowid_ = c.RECORD AND c.RECORD_CHECK = " + check + ")"}};
    for (const auto& [stmt, sql] : statements) {
        if (stmt->prepare(db, sql) != SQLITE_OK) {
            ready_ = cardFailure(db, ErrorCode::FileAccessError);
            return;
        }
    }
}

Result<std::optional<KeptCard>> KeptCards::of(std::int64_t rowid) {
    if (!ready_) return ready_.failure();
    of_.reset();
    of_.bind(1, rowid);
    const int rc = of_.step();
    std::optional<KeptCard> found;
    // Only the first row is read; a missing card, or one whose check no longer matches, gives an
    // empty optional rather than a failure.
    if (rc == SQLITE_ROW) {
        found = KeptCard{std::string(of_.columnText(0)),
                         {},
                         std::string(of_.columnText(1)),
                         std::string(of_.columnText(2))};
    }
    // Reset at once: a statement left running holds its read cursor through later writes.
    of_.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return cardFailure(db_, ErrorCode::RecordReadError);
    return found;
}

Result<std::unordered_map<std::int64_t, KeptCard>> KeptCards::ofRecords(
    const std::vector<std::int64_t>& rowids) {
    if (!ready_) return ready_.failure();
    std::string list = "[";
    // The comma goes before every id but the first: {5, 12} gives "[5,12]", and an empty vector
    // gives "[]", which selects nothing and returns an empty map.
    for (const std::int64_t r : rowids) list += (list.size() > 1 ? "," : "") + std::to_string(r);
    list += ']';
    ofMany_.reset();
    ofMany_.bind(1, std::string_view(list));
    std::unordered_map<std::int64_t, KeptCard> found;
    int rc = SQLITE_ROW;
    // A rowid listed twice yields its row twice; the map keeps one entry.
    while ((rc = ofMany_.step()) == SQLITE_ROW)
        found[ofMany_.columnInt(0)] = KeptCard{std::string(ofMany_.columnText(1)),
                                               {},
                                               std::string(ofMany_.columnText(2)),
                                               std::string(ofMany_.columnText(3))};
    ofMany_.reset();
    if (rc != SQLITE_DONE) return cardFailure(db_, ErrorCode::RecordReadError);
    return found;
}

Result<std::int64_t> KeptCards::recordWithUid(std::string_view uid) {
    if (!ready_) return ready_.failure();
    withUid_.reset();
    withUid_.bind(1, uid);
    const int rc = withUid_.step();
    // 0 means no live record's card has the UID.
    const std::int64_t found = rc == SQLITE_ROW ? withUid_.columnInt(0) : 0;
    withUid_.reset();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return cardFailure(db_, ErrorCode::RecordReadError);
    return found;
}

Status KeptCards::keep(std::int64_t rowid, const KeptCard& card) {
    if (!ready_) return ready_;
    // Only cards with this UID whose check no longer meets their record are deleted, so a live
    // card on another record still makes the insert below fail.
    dropStale_.reset();
    dropStale_.bind(1, card.uid);
    const int dropped = dropStale_.step();
    dropStale_.reset();
    if (dropped != SQLITE_DONE) return cardFailure(db_, ErrorCode::RecordUpdateError);
    keep_.reset();
    keep_.bind(1, rowid);
    keep_.bind(2, card.uid);
    keep_.bind(3, card.card);
    keep_.bind(4, card.rest);
    keep_.bind(5, card.rev);
    // The INSERT takes its row from the record table, so a rowid with no record inserts nothing
    // and still ends in SQLITE_DONE.
    const int rc = keep_.step();
    const Status done =
        rc == SQLITE_DONE ? Status{} : cardFailure(db_, ErrorCode::RecordUpdateError);
    keep_.reset();
    return done;
}

std::string newCardUid() {
    // Straight from the system's source of randomness: a generator seeded once would make
    // two books' UIDs meet far sooner than 122 random bits do.
    static thread_local std::random_device random;
    const auto word = [] {
        // Two draws of the device, each taken as 32 bits, make one 64-bit word.
        return (static_cast<std::uint64_t>(random()) << 32) | static_cast<std::uint32_t>(random());
    };
    std::array<std::uint64_t, 2> bits{word(), word()};
    // Bits 12..15 of the first word open the third group, so that group always begins with 4; the
    // second line makes the fourth group begin with 8, 9, a or b.
    bits[0] = (bits[0] & ~0xF000ULL) | 0x4000ULL;        // version 4
    bits[1] = (bits[1] & ~(3ULL << 62)) | (2ULL << 62);  // RFC 4122 variant
    char text[64];
    // 9 prefix characters and 36 UUID characters fit well inside the 64-byte buffer.
    std::snprintf(text, sizeof text, "urn:uuid:%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(bits[0] >> 32),
                  static_cast<unsigned long long>((bits[0] >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(bits[0] & 0xFFFF),
                  static_cast<unsigned long long>(bits[1] >> 48),
                  static_cast<unsigned long long>(bits[1] & 0xFFFFFFFFFFFFULL));
    return text;
}

}  // namespace ntx
