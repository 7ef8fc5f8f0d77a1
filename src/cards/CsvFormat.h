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

// A text as a cell of the program's own CSV holds it. A spreadsheet takes a cell that
// begins with "=", "+", "-" or "@" (or a tab or carriage return before one) for a formula
// and computes it, so such a text gets an apostrophe in front, which spreadsheets show as
// it stands; a text that already begins with apostrophes before such a character gets one
// more, so that csvCellText() gives back exactly the text written.
[[nodiscard]] std::string formulaSafeText(std::string_view text);
// The text of a cell of the program's own CSV: one apostrophe less in front of apostrophes
// and a character that begins a formula; any other cell as it stands.
[[nodiscard]] std::string csvCellText(std::string_view cell);

// The header row and a person's row, each ended by CR LF.
[[nodiscard]] std::string csvHeader();
// The person's text goes out as writtenValues() gives it (UTF-8 without control characters,
// each field at most its width), made formula-safe.
[[nodiscard]] std::string csvRow(const RecordValues& person);

// A field's value as the row writes it.
[[nodiscard]] std::string csvValue(const FieldDef& field, const FieldValue& value);

}  // namespace ntx
