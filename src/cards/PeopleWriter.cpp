#include "cards/PeopleWriter.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

// The page cache of an import, in kilobytes: the same for any number of people. Looking each
// person up in the name key before adding them reads pages all over the file; with the
// store's usual small cache those pages are read from the disk again and again (an import of
// 100,000 people takes four times as long).
constexpr int kImportCacheKilobytes = 32 * 1024;

}  // namespace

PeopleWriter::PeopleWriter(FileAccessManager& people)
    : cache_(people.database(), kImportCacheKilobytes),
      // Last and first name as the name key compares them, and the same date of birth.
      lookup_(people.database(), people.def(), birkey::NameKey, 2, {bir::DOB}),
      inserter_(people.database(), people.def()),
      replacer_(people.database(), people.def()),
      cards_(people.database(), people.def()) {
    // New rows get rowids above every existing one: that tells the people added apart.
    const Result<std::int64_t> last = highestRowid(people.database(), people.def());
    if (last) lastBefore_ = *last;
    for (const Status* ready :
         {&lookup_.ready(), &inserter_.ready(), &replacer_.ready(), &cards_.ready()})
        if (status_ && !*ready) status_ = *ready;
    if (status_ && !last) status_ = last.failure();
}

Result<PeopleWriter::Presence> PeopleWriter::presence(const RecordValues& person) {
    const Result<std::int64_t> found = lookup_.find(person);
    if (!found) {
        if (status_) status_ = found.failure();
        return found.failure();
    }
    if (*found == 0) return Presence::Absent;
    // A person already in the file is never added again, so a match is one or the other.
    return *found > lastBefore_ ? Presence::Added : Presence::InFile;
}

Result<std::int64_t> PeopleWriter::withUid(std::string_view uid) {
    if (!status_) return status_.failure();
    const Result<std::int64_t> found = cards_.recordWithUid(uid);
    if (!found) status_ = found.failure();
    return found;
}

Status PeopleWriter::add(const RecordValues& person, const KeptCard& card) {
    if (!status_) return status_;
    const Result<std::int64_t> added = inserter_.insert(person);
    if (!added) status_ = added.failure();
    if (status_ && !card.card.empty()) status_ = keepCard(*added, card);
    return status_;
}

Status PeopleWriter::remove(std::int64_t rowid) {
    if (!status_) return status_.failure();
    if (Result<bool> removed = replacer_.remove(rowid); !removed.ok()) status_ = removed.failure();
    return status_;
}

Result<bool> PeopleWriter::update(std::int64_t rowid, const RecordValues& person,
                                  const KeptCard& card) {
    if (!status_) return status_.failure();
    const Result<bool> written = replacer_.replace(rowid, person);
    const Result<std::optional<KeptCard>> kept = cards_.of(rowid);
    if (!written.ok())
        status_ = written.failure();
    else if (!kept.ok())
        status_ = kept.failure();
    if (!status_) return status_.failure();
    // The card counts as the same when no property outside the fields differs.
    const bool sameCard = *kept && (*kept)->uid == card.uid && (*kept)->rest == card.rest;
    if (*written || !sameCard) status_ = keepCard(rowid, card);
    if (!status_) return status_.failure();
    return *written || !sameCard;
}

Status PeopleWriter::keepCard(std::int64_t rowid, const KeptCard& card) {
    if (!card.uid.empty()) return cards_.keep(rowid, card);
    KeptCard withUid = card;
    withUid.uid = newCardUid();
    return cards_.keep(rowid, withUid);
}

}  // namespace ntx
