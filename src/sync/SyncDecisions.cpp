/*
 * Decides per person what a two-way sync does and merges two versions field by field. decideSync
 * splits on whether the person is still here. It then chooses from whether both sides last agreed
 * and which side changed since. mergeSynced compares each synced field and the notes against the
 * last agreed base. It takes the server's value only where just the server changed, and it records
 * a conflict where both changed differently.
 */
#include "sync/SyncDecisions.h"

#include "data/BirthdayFile.h"
#include "sync/SyncFields.h"

namespace ntx {
namespace {

SyncAction decideKnownHere(const PersonSides& s) {
    // With no agreed state, a person also on the server is merged; otherwise the person is sent as
    // new.
    if (!s.agreed) return s.there ? SyncAction::Merge : SyncAction::PutNew;
    // Agreed before but gone from the server: kept as new when changed here, else deleted here
    // too.
    if (!s.there) return s.changedHere ? SyncAction::KeepHereAsNew : SyncAction::DeleteHere;
    if (s.changedHere && s.changedThere) return SyncAction::Merge;
    if (s.changedHere) return SyncAction::PutChanged;
    if (s.changedThere) return SyncAction::TakeThere;
    return SyncAction::Nothing;
}

SyncAction decideGoneHere(const PersonSides& s) {
    // Gone on both sides: only a state agreed before is left to forget.
    if (!s.there) return s.agreed ? SyncAction::ForgetState : SyncAction::Nothing;
    // A person never agreed on, or changed on the server since, comes back here rather than being
    // deleted there.
    if (!s.agreed || s.changedThere) return SyncAction::AddHere;
    return SyncAction::DeleteThere;
}

// One field (or the notes) of the merge: `here`, `there` and `base` are that field's values.
template <typename Value>
void mergeOne(MergedPerson& m, int field, const Value* base, const Value& here, const Value& there,
              Value& merged) {
    // Equal values need nothing, even when both sides made the same change.
    if (here == there) return;
    // Without a base, both sides count as changed, so any difference becomes a conflict.
    const bool changedHere = base == nullptr || *base != here;
    const bool changedThere = base == nullptr || *base != there;
    if (changedThere && !changedHere) {
        merged = there;
        return;
    }
    // On a change here alone or on a conflict, here's value stays (the merge starts as a copy of
    // here), and the merged person is marked as changed here.
    if (changedThere) m.conflicts.push_back(field);
    m.changedHere = true;
}

}  // namespace

SyncAction decideSync(const PersonSides& sides) {
    return sides.here ? decideKnownHere(sides) : decideGoneHere(sides);
}

MergedPerson mergeSynced(const std::optional<RecordValues>& base, const RecordValues& here,
                         const RecordValues& there) {
    MergedPerson m{here, {}, false};
    for (const int f : syncedFields())
        mergeOne(m, f, base ? &base->fields[f] : nullptr, here.fields[f], there.fields[f],
                 m.person.fields[f]);
    mergeOne(m, kMemoField, base ? &base->memo : nullptr, here.memo, there.memo, m.person.memo);
    return m;
}

std::string syncPersonName(const RecordValues& person) {
    std::string name = person.fields[bir::LASTNAME].text;
    if (!person.fields[bir::FIRSTNAME].text.empty())
        name += (name.empty() ? "" : " ") + person.fields[bir::FIRSTNAME].text;
    // Last name, a space, then first name. A person with neither is called "person".
    return name.empty() ? "person" : name;
}

std::string conflictFileName(const RecordValues& person, const QDateTime& when) {
    std::string name = syncPersonName(person);
    // Slashes, backslashes, colons and control characters become '_', so the name can be used as a
    // file name.
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32) c = '_';
    // The time uses hyphens instead of colons, keeping the name usable as a file name.
    return name + " " + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")).toStdString();
}

}  // namespace ntx
