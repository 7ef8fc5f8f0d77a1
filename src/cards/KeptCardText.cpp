/*
 * Builds a version 4.0 text copy of an imported vCard, along with a list of the properties not
 * taken into a record, and reads honorifics back from that list. keptCard writes every property
 * but VERSION, folded, between fresh BEGIN and END lines and records the first UID and REV. It
 * also puts the unfolded content lines of untaken properties into rest, one per line feed;
 * restLines, isPropertyLine and honorificsIn then read rest. revisionNow gives a UTC timestamp for
 * REV.
 */
#include "cards/KeptCardText.h"

#include <ctime>

#include "cards/ExchangeText.h"
#include "cards/VCardWriter.h"

namespace ntx {
namespace {

// Properties that describe the card, not the person: the card kept and written anew has its
// own.
bool describesCard(const VCardProperty& p) {
    return p.name == "VERSION" || p.name == "UID" || p.name == "REV" || p.name == "PRODID";
}

std::string valueOf(const VCardProperty& p) {
    // The decoded value when decodedValue gives one; otherwise the raw bytes as UTF-8, or read as
    // Windows-1252 when they are not UTF-8.
    return withEscapedLineBreaks(decodedValue(p).value_or(asUtf8(p.value)));
}

bool hasHonorifics(const std::string& nameValue) {
    const std::vector<std::string> parts = structuredParts(nameValue);
    // Indexes 3 and 4 of the structured N value are the prefix and the suffix.
    return (parts.size() > 3 && !trimmed(parts[3]).empty()) ||
           (parts.size() > 4 && !trimmed(parts[4]).empty());
}

}  // namespace

KeptCard keptCard(const std::vector<VCardProperty>& card, const std::vector<char>& taken) {
    KeptCard kept;
    kept.card = "BEGIN:VCARD\r\nVERSION:4.0\r\n";
    for (std::size_t i = 0; i < card.size(); ++i) {
        const VCardProperty& p = card[i];
        if (p.name == "VERSION") continue;
        const std::string value = valueOf(p);
        const std::string line = contentLine(p, value);
        kept.card += foldedLine(line);
        if (p.name == "UID" && kept.uid.empty()) kept.uid = trimmed(unescapeText(value));
        if (p.name == "REV" && kept.rev.empty()) kept.rev = trimmed(value);
        if (describesCard(p)) continue;
        // taken needs an entry for each property of card. An N with a prefix or suffix stays in
        // rest even when taken, so that honorificsIn can find it; properties that describe the
        // card never reach rest.
        if (taken[i] == 0 || (p.name == "N" && hasHonorifics(value))) kept.rest += line + "\n";
    }
    kept.card += "END:VCARD\r\n";
    return kept;
}

std::vector<std::string_view> restLines(std::string_view rest) {
    std::vector<std::string_view> lines;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        lines.push_back(rest.substr(0, end));
        // A trailing line feed adds no empty last line: a, LF, b, LF gives just a and b.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return lines;
}

bool isPropertyLine(std::string_view line, std::string_view name) {
    const auto end = line.find_first_of(";:");
    std::string_view head = line.substr(0, end);
    // A group prefix is dropped, so item1.n;TYPE=x gives N; the name passed in must be upper case.
    if (const auto dot = head.rfind('.'); dot != std::string_view::npos)
        head.remove_prefix(dot + 1);
    return upperAscii(head) == name;
}

Honorifics honorificsIn(std::string_view rest) {
    for (std::string_view line : restLines(rest)) {
        if (!isPropertyLine(line, "N")) continue;
        const Result<VCardProperty> n = parseContentLine(line);
        // Only the first N line counts; if it fails to parse, the result has no honorifics.
        if (!n) break;
        const std::vector<std::string> parts = structuredParts(n->value);
        Honorifics h;
        if (parts.size() > 3) h.prefix = parts[3];
        if (parts.size() > 4) h.suffix = parts[4];
        return h;
    }
    return {};
}

std::string revisionNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace ntx
