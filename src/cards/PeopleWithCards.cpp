/*
 * Reads every person of the Birthday file in the order of its first tab, a page of rows at a time,
 * fetches the kept cards of each page in one call and hands each person with their card to `each`.
 * A person without a kept card gets one made on the spot from their fields, used at once and
 * remembered in `made`. Those new cards are stored only after the last page, in one transaction,
 * so a failure while reading stores none of them. inTransaction joins a transaction that is open
 * already or opens its own.
 */
#include "cards/PeopleWithCards.h"

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cards/KeptCardText.h"
#include "cards/VCardWriter.h"
#include "data/PersonRecord.h"

namespace ntx {
namespace {

// A page shorter than this is taken as the last one.
constexpr std::size_t kRowsAtOnce = 500;

}  // namespace

Status inTransaction(FileAccessManager& people, const std::function<Status()>& work) {
    // The caller commits or rolls back its own transaction, so a failure here is only returned.
    if (people.inTransaction()) return work();  // a part of the caller's transaction
    if (Status s = people.beginTransaction(); !s) return s;
    Status done = work();
    if (done) done = people.commitTransaction();
    // A failed commit is rolled back too.
    if (!done) people.rollbackTransaction();
    return done;
}

Status readPeopleWithCards(FileAccessManager& people, KeptCards& cards,
                           const std::function<Status(const ViewRow&, const KeptCard&)>& each) {
    View view(people, birthdayTabPeople(0));
    std::optional<KeyPosition> after;
    std::vector<std::pair<std::int64_t, KeptCard>> made;
    for (;;) {
        // `after` is the key and rowid of the last row of the page before; none on the first pass
        // reads from the start.
        auto rows = view.readRows(after ? &*after : nullptr, false, kRowsAtOnce);
        if (!rows) return rows.failure();
        std::vector<std::int64_t> rowids;
        for (const ViewRow& row : *rows) rowids.push_back(row.rowid);
        Result<std::unordered_map<std::int64_t, KeptCard>> kept = cards.ofRecords(rowids);
        if (!kept) return kept.failure();
        for (const ViewRow& row : *rows) {
            auto card = kept->find(row.rowid);
            if (card == kept->end()) {
                KeptCard given{newCardUid(), {}, {}, revisionNow()};
                given.card = vcardText(row.values, VCardVersion::V4, &given);
                // Copied before the move below, since `kept` holds only this page and is gone on
                // the next pass.
                made.emplace_back(row.rowid, given);
                card = kept->emplace(row.rowid, std::move(given)).first;
            }
            if (Status s = each(row, card->second); !s) return s;
        }
        if (rows->size() < kRowsAtOnce) break;
        // The rows are not used after this, so their values are moved into the position.
        after = KeyPosition{std::move(rows->back().values), rows->back().rowid};
    }
    // Runs only after every page was read and `each` succeeded for all of them; an early return
    // above leaves the cards in `made` unstored.
    return inTransaction(people, [&]() -> Status {
        for (const auto& [rowid, card] : made)
            if (Status s = cards.keep(rowid, card); !s) return s;
        return {};
    });
}

}  // namespace ntx
