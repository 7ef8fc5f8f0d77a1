/*
 * Takes vCard content lines apart into a name, an optional group, parameters and the raw value,
 * and writes such a property back as a content line. parseContentLine finds the first colon
 * outside double quotes and splits the part before it at semicolons outside quotes. It upper-cases
 * the name and parameter names and turns vCard 2.1 bare parameters into ENCODING or TYPE. It also
 * strips quotes and caret escapes from parameter values. contentLine goes the other way,
 * re-escaping parameter values with caretEscaped. The value helpers add and remove the encodings
 * and escapes that sit on top of the raw value.
 */
#include "cards/VCardProperty.h"

#include <cctype>

#include "cards/ExchangeText.h"
#include "platform/format/Text.h"

namespace ntx {
namespace {

bool sameAscii(std::string_view a, std::string_view b) {
    return upperAscii(a) == upperAscii(b);
}

// Splits at `sep` outside double quotes.
std::vector<std::string> splitOutsideQuotes(std::string_view text, char sep) {
    // Starts with one empty part, so empty text gives one empty string and a trailing separator
    // gives an empty last part. Quotes stay in the parts and cannot be escaped: `a;"b;c";d` gives
    // `a`, `"b;c"`, `d`.
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (char c : text) {
        if (c == '"') quoted = !quoted;
        if (c == sep && !quoted) {
            parts.emplace_back();
            continue;
        }
        parts.back() += c;
    }
    return parts;
}

std::string withoutQuotes(std::string_view v) {
    // Only a pair enclosing the whole value is removed; a lone `"` of size 1 stays.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// RFC 6868's escapes in a parameter value: "^n" a line break, "^'" a quote, "^^" a caret.
std::string withoutCarets(std::string_view v) {
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // A caret before any other character, or at the end, is kept as written: "^x" stays "^x".
        if (v[i] == '^' && i + 1 < v.size() &&
            (v[i + 1] == 'n' || v[i + 1] == '\'' || v[i + 1] == '^')) {
            ++i;
            out += v[i] == 'n' ? '\n' : v[i] == '\'' ? '"' : '^';
            continue;
        }
        out += v[i];
    }
    return out;
}

// Letters, digits and hyphens, with a group before a dot ("item1.TEL"): a "#" comment or
// the rest of a broken line is no property.
bool isPropertyName(std::string_view name) {
    // An empty name passes here, so parseContentLine checks for emptiness once the group is split
    // off.
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '.') return false;
    return true;
}

// A text as a message quotes it: at most 30 characters.
std::string shortened(const std::string& text) {
    const std::string_view cut = cutToCharacters(text, 30);
    // The ellipsis is added only when cutToCharacters dropped something.
    return cut.size() < text.size() ? std::string(cut) + "..." : text;
}

}  // namespace

std::optional<std::string> VCardProperty::param(std::string_view wanted) const {
    // The first parameter of that name wins; names are compared exactly, so `wanted` must be in
    // capitals as parsing stores them.
    for (const auto& [n, v] : params)
        if (n == wanted) return v;
    return std::nullopt;
}

bool VCardProperty::hasType(std::string_view type) const {
    for (const auto& [n, v] : params) {
        if (n != "TYPE") continue;
        // Quotes come off the whole value first, so TYPE="home,voice" matches "VOICE" after the
        // comma split.
        for (const std::string& t : splitOutsideQuotes(withoutQuotes(v), ','))
            if (sameAscii(trimmed(t), type)) return true;
    }
    return false;
}

Result<VCardProperty> parseContentLine(std::string_view line) {
    // The value starts at the first colon outside quotes.
    std::size_t colon = std::string_view::npos;
    bool quoted = false;
    // A colon inside a quoted parameter value, as in `ADR;LABEL="a:b":v`, does not end the head.
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string_view::npos) return failure("it has no \":\"");
    std::vector<std::string> head = splitOutsideQuotes(line.substr(0, colon), ';');
    VCardProperty p;
    p.name = upperAscii(trimmed(head.front()));
    if (!isPropertyName(p.name))
        return failure("\"" + shortened(asUtf8(trimmed(head.front()))) +
                       "\" is not a property name");
    // The offset found in the upper-cased name cuts the original-case text, so "item1.TEL" gives
    // group "item1" and name "TEL". With "a.b.TEL", the group is "a.b"; a name ending in a dot is
    // left empty and fails below.
    if (const auto dot = p.name.rfind('.'); dot != std::string::npos) {
        p.group = std::string(trimmed(head.front())).substr(0, dot);
        p.name.erase(0, dot + 1);
    }
    if (p.name.empty()) return failure("it has no property name");
    for (std::size_t i = 1; i < head.size(); ++i) {
        const auto eq = head[i].find('=');
        if (eq == std::string::npos) {
            // vCard 2.1: "TEL;HOME;VOICE:" and "NOTE;QUOTED-PRINTABLE:".
            const std::string bare = upperAscii(trimmed(head[i]));
            if (bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "8BIT")
                p.params.emplace_back("ENCODING", bare);
            else
                p.params.emplace_back("TYPE", bare);
            continue;
        }
        // Quotes are removed before carets are undone, so a "^'" that decodes to a quote at an end
        // is not taken for an enclosing quote.
        p.params.emplace_back(upperAscii(trimmed(head[i].substr(0, eq))),
                              withoutCarets(withoutQuotes(trimmed(head[i].substr(eq + 1)))));
    }
    // The value is kept raw and untrimmed, later colons included; decoding and unescaping are left
    // to the callers.
    p.value = std::string(line.substr(colon + 1));
    return p;
}

namespace {

// A parameter value as written: quoted when it holds what would end it, with RFC 6868's
// escapes for line breaks, quotes and carets.
std::string writtenParam(std::string_view v) {
    const std::string out = caretEscaped(v, false);
    // Quoting is decided on the unescaped text, so a value holding a quote is quoted although the
    // quote itself becomes "^'".
    return v.find_first_of(":;\"\n") != std::string_view::npos ? "\"" + out + "\"" : out;
}

}  // namespace

std::string caretEscaped(std::string_view v, bool doubleBackslashes) {
    std::string out;
    for (char c : v) {
        if (c == '\\' && doubleBackslashes)
            out += "\\\\";
        else if (c == '\n')
            out += "^n";
        else if (c == '"')
            out += "^'";
        else if (c == '^')
            out += "^^";
        else if (c != '\r')
            out += c;
    }
    return out;
}

std::string contentLine(const VCardProperty& p, std::string_view value) {
    std::string line = p.group.empty() ? p.name : p.group + "." + p.name;
    for (const auto& [name, v] : p.params) {
        // These are skipped because the value given is already decoded to UTF-8; other encodings,
        // such as BASE64, are written as they came.
        if (name == "CHARSET" || (name == "ENCODING" && sameAscii(v, "QUOTED-PRINTABLE")) ||
            (name == "ENCODING" && sameAscii(v, "8BIT")))
            continue;
        line += ";" + name + "=" + writtenParam(v);
    }
    // The value is appended as given, so the caller must already have escaped it.
    return line + ":" + std::string(value);
}

std::string withEscapedLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A CRLF pair yields a single "\n": the CR is skipped and the LF is escaped. "a\r\nb"
        // becomes `a\nb`, and a lone CR also becomes "\n".
        if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') continue;
        if (value[i] == '\n' || value[i] == '\r')
            out += "\\n";
        else
            out += value[i];
    }
    return out;
}

std::optional<std::string> decodedValue(const VCardProperty& p) {
    std::string bytes = p.value;
    const auto encoding = p.param("ENCODING");
    // Quoted-printable comes off first because the character set describes the decoded bytes.
    if (encoding && sameAscii(*encoding, "QUOTED-PRINTABLE")) bytes = decodeQuotedPrintable(bytes);
    if (const auto charset = p.param("CHARSET")) return toUtf8(bytes, *charset);
    return asUtf8(bytes);
}

std::string unescapeText(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end is kept as written.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        // Any other escaped character stands for itself: "\," gives "," and "\\" gives "\".
        out += next == 'n' || next == 'N' ? '\n' : next;
    }
    return out;
}

std::vector<std::string> structuredParts(std::string_view value) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop runs one past the end so that the last part is emitted; an empty value gives one
    // empty part.
    for (std::size_t i = 0; i <= value.size(); ++i) {
        // Stepping over an escaped character keeps "\;" from splitting: "Doe;John\;Jr;" gives
        // "Doe", "John;Jr" and "".
        if (i + 1 < value.size() && value[i] == '\\') {
            ++i;
            continue;
        }
        if (i == value.size() || value[i] == ';') {
            parts.push_back(unescapeText(value.substr(start, i - start)));
            start = i + 1;
        }
    }
    return parts;
}

std::string escapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                // Carriage returns are dropped, so a CRLF line break becomes a single "\n".
                break;
            case ',':
                out += "\\,";
                break;
            case ';':
                out += "\\;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace ntx
