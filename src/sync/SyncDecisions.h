#pragma once
// The sync's decisions, apart from the reading and writing around them: what to do about one
// person from what each side did since the two last agreed, the field-by-field merge of a
// person changed on both sides (which side gives each field, where this computer wins), and
// the name under which the server's card of a conflict is kept in "Sync conflicts". Nothing
// here reads or writes anything.

#include <QDateTime>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/RecordBuffer.h"

namespace ntx {

// What is known of one person (by their card's UID) at one step of a sync.
struct PersonSides {
    bool here = false;          // the person is in the file here
    bool there = false;         // the server holds their card
    bool agreed = false;        // the state of the two sides' last agreement is kept
    bool changedHere = false;   // their synced fields differ from the agreed ones
    bool changedThere = false;  // the server's card is not the version last agreed on
};

enum class SyncAction {
    Nothing,        // in step, or gone from both sides with nothing kept
    AddHere,        // a card new on the server (or changed there after a deletion here)
    TakeThere,      // changed on the server only: its card's fields are taken
    Merge,          // changed on both sides, or met without a kept agreement: field by field
    DeleteHere,     // deleted on the server, unchanged here
    KeepHereAsNew,  // deleted on the server but changed here: kept, and written there anew
    ForgetState,    // gone from both sides: only the kept state goes
    PutNew,         // new here: written to the server
    PutChanged,     // changed here only: written over the server's card
    DeleteThere,    // deleted here, unchanged on the server: its card goes
};

// The action for a person. A change beats a deletion on the other side, so no edit is lost;
// a person met on both sides without a kept agreement is merged (the state of a sync stopped
// before it kept it).
[[nodiscard]] SyncAction decideSync(const PersonSides& sides);

// A field of the merge, by its number in the Birthday record; kMemoField for the long notes.
inline constexpr int kMemoField = -1;

struct MergedPerson {
    RecordValues person;
    // The fields changed on both sides to different values: this computer's value stands, and
    // the server's card is kept in "Sync conflicts".
    std::vector<int> conflicts;
    bool changedHere = false;  // the merge differs from the server's card
    [[nodiscard]] bool conflict() const { return !conflicts.empty(); }
};

// Merges a person changed on both sides: per synced field, a side that changed it since
// `base` gives it; where both changed it differently `here` wins. Without a base every field
// that differs is a conflict that `here` wins.
[[nodiscard]] MergedPerson mergeSynced(const std::optional<RecordValues>& base,
                                       const RecordValues& here, const RecordValues& there);

// "Last First", for messages; "person" when both are blank.
[[nodiscard]] std::string syncPersonName(const RecordValues& person);

// The file name (without ".vcf") of the server's card of a conflict about `person` kept at
// `when`: their names and the time, with what a file name cannot hold made "_".
[[nodiscard]] std::string conflictFileName(const RecordValues& person, const QDateTime& when);

}  // namespace ntx
