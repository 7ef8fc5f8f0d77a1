/*
 * Turns birthday-list choices into store queries. It gives the name a row shows, the key and
 * filter of each tab, and a re-read of one person's full record into the Birthday buffer. The
 * re-read goes by key position and row id.
 */
#include "data/PersonRecord.h"

#include "data/BirthdayFile.h"
#include "platform/format/Text.h"
#include "platform/store/View.h"

namespace ntx {

std::string listName(std::string_view last, std::string_view first) {
    const std::string_view l = trimRight(last);
    const std::string_view f = trimRight(first);
    // With one name part missing, the other is returned alone, without the comma.
    if (l.empty() || f.empty()) return std::string(l.empty() ? f : l);
    return std::string(l) + ", " + std::string(f);
}

// Tab 3 gives BirthdayMonthKey filtered by MONTH(BIR:DOB) = 2, February. Tab 0 and any number
// outside 1..13 fall back to NameKey.
ViewOptions birthdayTabPeople(int tab) {
    if (tab == 1) return {birkey::ByAgeKey, "", 0, {}};
    if (tab >= 2 && tab <= 13)
        return {birkey::BirthdayMonthKey, "MONTH(BIR:DOB) = " + std::to_string(tab - 1), 0, {}};
    return {birkey::NameKey, "", 0, {}};
}

bool loadPerson(FileAccessManager& people, const RecordValues& found, std::int64_t rowid,
                Failure* failed) {
    const OpenFor open(people);
    // When the file cannot be opened, its failure is passed out and nothing is read.
    if (!open.status()) {
        if (failed != nullptr) *failed = open.status().failure();
        return false;
    }
    // The row just before the person's own place in name order, so the next row read is theirs.
    View byName(people, ViewOptions{birkey::NameKey});
    const KeyPosition before{found, rowid - 1};
    auto rows = byName.readRows(&before, false, 1);
    if (!rows && failed != nullptr) *failed = rows.failure();
    // A different row id means the person was deleted or moved in name order; false is then
    // returned with no failure set.
    if (!rows || rows->empty() || rows->front().rowid != rowid) return false;
    people.buffer().loadStored(rows->front().values, rowid);
    return true;
}

}  // namespace ntx
