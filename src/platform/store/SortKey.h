#pragma once
// The order of key text. Text components of a key are stored beside their field as a sort
// key: the bytes of the text's collation key under the Unicode root collation at secondary
// strength, so that case is ignored ("élodie" equals "Élodie") and accented letters sort
// beside their base letters ("Élodie" between "Elodie" and "Emma"). The store indexes these
// bytes in SQLite's own order, so any SQLite tool can check and write the files.

#include <string>
#include <string_view>

namespace ntx {

// The sort key of `text` (UTF-8; trailing blanks do not count). Compare two keys as bytes.
[[nodiscard]] std::string sortKey(std::string_view text);

// Names the collation rules that sortKey() follows; a file whose keys were built under other
// rules has them rebuilt when it is opened.
[[nodiscard]] std::string sortKeyVersion();

}  // namespace ntx
