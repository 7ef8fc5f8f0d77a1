#pragma once
// One content line of a vCard ("TEL;TYPE=home:+44 1234") taken apart: the property name,
// its parameters and its value, the value already decoded (quoted-printable, character set)
// to UTF-8 but not yet unescaped.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Result.h"

namespace ntx {

struct VCardProperty {
    std::string name;   // in capitals, without a group ("item1.TEL" -> "TEL")
    std::string group;  // as written ("item1"); empty when none
    // Parameter names in capitals; a vCard 2.1 bare parameter ("HOME") has the name "TYPE".
    std::vector<std::pair<std::string, std::string>> params;
    std::string value;

    // The parameter's value, or nothing.
    [[nodiscard]] std::optional<std::string> param(std::string_view wanted) const;
    // True when one of the TYPE values (comma lists included) is `type`, in any case.
    [[nodiscard]] bool hasType(std::string_view type) const;
};

// Takes a content line apart; fails with why a line is not one.
[[nodiscard]] Result<VCardProperty> parseContentLine(std::string_view line);

// The property as a vCard 4.0 content line, unfolded, with `value` (decoded and escaped) as
// its value: its group, name and parameters, less the encoding and character set that were
// undone ("item1.TEL;TYPE=CELL:+44 1234").
[[nodiscard]]  // A parameter value with RFC 6868's escapes for line breaks, quotes and carets
               // (carriage
               // returns left out); with `doubleBackslashes`, a backslash is doubled too.
[[nodiscard]] std::string
caretEscaped(std::string_view v, bool doubleBackslashes);

std::string contentLine(const VCardProperty& p, std::string_view value);

// A decoded value as a content line of vCard 3.0 or 4.0 holds it: the bare line breaks of a
// vCard 2.1 quoted-printable value become "\n".
[[nodiscard]] std::string withEscapedLineBreaks(std::string_view value);

// The value decoded to UTF-8: quoted-printable undone and the CHARSET applied. Nothing when
// the character set is unknown.
[[nodiscard]] std::optional<std::string> decodedValue(const VCardProperty& p);

// The text of a value with the escapes undone ("\n" a line break, "\," a comma).
[[nodiscard]] std::string unescapeText(std::string_view value);
// The parts of a structured value split at unescaped ";", each unescaped.
[[nodiscard]] std::vector<std::string> structuredParts(std::string_view value);

// Text escaped for a value: "\\", "\n", "\,", "\;".
[[nodiscard]] std::string escapeText(std::string_view text);

}  // namespace ntx
