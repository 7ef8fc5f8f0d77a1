#pragma once
// A record's fields as the reports print them: through their display pictures ("s30", "N2B",
// "D017B", "T3B", ...), in the user's locale.

#include <QString>
#include <string_view>

#include "platform/format/LocaleConventions.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

[[nodiscard]] QString fieldText(const RecordValues& record, int field);
[[nodiscard]] std::int64_t fieldNumber(const RecordValues& record, int field);

// The value through `picture`; a number through a text picture shows its digits.
[[nodiscard]] QString shown(std::string_view picture, const FieldValue& value,
                            const LocaleConventions& locale);
[[nodiscard]] QString shownField(std::string_view picture, const RecordValues& record, int field,
                                 const LocaleConventions& locale);

}  // namespace ntx
