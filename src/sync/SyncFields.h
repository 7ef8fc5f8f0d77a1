#pragma once
// The fields of a person that a card carries both ways, as the sync compares and merges
// them: a hash to see whether a person changed here since the last sync (whoever changed
// the file: this program or any SQLite tool), the values as they were then (the base), and
// the merge of a person changed on both sides, field by field.

#include <optional>
#include <string>
#include <vector>

#include "platform/store/RecordBuffer.h"

namespace ntx {

// The Birthday fields a card carries (the derived ones are made anew on each side).
[[nodiscard]] const std::vector<int>& syncedFields();

// The synced fields and the long notes written out (the base kept with the sync state), and
// their hash.
[[nodiscard]] std::string syncedText(const RecordValues& person);
[[nodiscard]] std::string syncedHash(const RecordValues& person);
// The hash of a text syncedText() wrote.
[[nodiscard]] std::string syncedHashOf(const std::string& text);
// The base read back: a person with only the synced fields; nothing when unreadable.
[[nodiscard]] std::optional<RecordValues> syncedFromText(const std::string& text,
                                                         const FileDef& def);

// `person` with the synced fields (and long notes) of `from`.
[[nodiscard]] RecordValues withSyncedFieldsOf(RecordValues person, const RecordValues& from);

struct MergedPerson {
    RecordValues person;
    bool conflict = false;     // a field changed on both sides to different values
    bool changedHere = false;  // the merge differs from the server's card
};

// Merges a person changed on both sides: per field, a side that changed it since `base`
// gives it; where both changed it differently `here` wins. Without a base every field that
// differs is a conflict that `here` wins.
[[nodiscard]] MergedPerson mergeSynced(const std::optional<RecordValues>& base,
                                       const RecordValues& here, const RecordValues& there);

}  // namespace ntx
