#pragma once
// A record's fields as the reports print them: through their display pictures ("s30", "N2B",
// "D017B", "T3B", ...), in the user's locale.

#include <QString>
#include <span>
#include <string_view>
#include <vector>

#include "platform/format/LocaleConventions.h"
#include "platform/store/RecordBuffer.h"
#include "reports/engine/ListPage.h"

namespace ntx {

[[nodiscard]] QString fieldText(const RecordValues& record, int field);
[[nodiscard]] std::int64_t fieldNumber(const RecordValues& record, int field);

// The value through `picture`; a number through a text picture shows its digits.
[[nodiscard]] QString shown(std::string_view picture, const FieldValue& value,
                            const LocaleConventions& locale);
[[nodiscard]] QString shownField(std::string_view picture, const RecordValues& record, int field,
                                 const LocaleConventions& locale);

// The fields' values through their pictures, into the first slots of `values`.
void showFields(std::span<const PlacedField> fields, const RecordValues& record,
                const LocaleConventions& locale, std::vector<QString>& values);

}  // namespace ntx
