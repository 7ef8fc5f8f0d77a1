#pragma once
// The fields of a person that a card carries both ways, as the sync compares them: a hash to
// see whether a person changed here since the last sync (whoever changed the file: this
// program or any SQLite tool) and the values as they were then (the base).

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

}  // namespace ntx
