#pragma once
// The program's own CSV form of the Birthday file (RFC 4180, UTF-8): a header row with the
// file's field names ("BIR:LASTNAME", ..., "BIR:NOTESBIG") and one row per person with every
// field; dates as "1980-03-15", times as "14:30:00" (with ".25" when there are hundredths).

#include <string>
#include <string_view>

#include "platform/store/RecordBuffer.h"

namespace ntx {

// A field as CSV writes it: quoted (quotes doubled) when it holds a comma, quote or line
// break or begins or ends with a blank.
[[nodiscard]] std::string csvField(std::string_view text);

// The header row and a person's row, each ended by CR LF.
[[nodiscard]] std::string csvHeader();
// The person's text goes out as writtenValues() gives it: UTF-8 without control characters,
// each field at most its width.
[[nodiscard]] std::string csvRow(const RecordValues& person);

// A field's value as the row writes it.
[[nodiscard]] std::string csvValue(const FieldDef& field, const FieldValue& value);

}  // namespace ntx
