#pragma once
// The name lines of the lists (LOC:MERGENAME): the name followed by a dotted leader of
// alternating blanks and full stops, cut to 80 characters, so the dots run on to the next
// column whatever the name's length.

#include <QString>

namespace ntx {

// "Last, First" and a leader of 50 " ."; `excluded` (from age updates) puts three blanks and
// an asterisk before 48 of them.
[[nodiscard]] QString nameWithLeader(const QString& last, const QString& first, bool excluded);

// "Last,   First" and a leader of 63 " ." (the integrity, phone and e-mail lists).
[[nodiscard]] QString nameWithLongLeader(const QString& last, const QString& first);

}  // namespace ntx
