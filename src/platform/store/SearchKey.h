#pragma once
// Text folded for finding people by any part of a name: the name keys' collation (the Unicode
// root collation, SortKey.h) one level coarser, at primary strength, so that case and accents
// are both ignored ("elo" finds "Élodie", "MULLER" finds "Müller", "ss" finds "ß"). A text
// contains another when its search key contains the other's as a run of characters.

#include <string>
#include <string_view>

namespace ntx {

// The search key of `text` (UTF-8; bytes that are not UTF-8 count as U+FFFD): one 16-bit
// unit per primary collation weight of its characters, taken character by character; none
// is 0, so 0 can separate keys joined into one string. Characters without a primary
// weight (combining accents, controls) leave nothing.
[[nodiscard]] std::u16string searchKey(std::string_view text);

}  // namespace ntx
