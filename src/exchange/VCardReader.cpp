/*
 * Reads a vCard file one card at a time and turns each card into a person record. logicalLine
 * joins folded lines and quoted-printable soft line breaks into one logical line. readCard
 * collects the parsed properties between BEGIN:VCARD and END:VCARD and records any problem in the
 * outcome. A BEGIN:VCARD found inside an unfinished card is remembered in pendingBegin_ and
 * pendingLine_, so the next call starts that card without reading the line again.
 */
#include "exchange/VCardReader.h"

#include "exchange/ExchangeText.h"

namespace ntx {
namespace {

// A card's logical line longer than this is not read: it keeps one bad file from taking
// the machine's memory.
constexpr std::size_t kLongestLine = 16 * 1024 * 1024;

// Only the part before the first colon (the name and parameters) is searched; with no colon, find
// gives npos and substr keeps the whole line.
bool isQuotedPrintable(const std::string& line) {
    const auto colon = line.find(':');
    return upperAscii(line.substr(0, colon)).find("QUOTED-PRINTABLE") != std::string::npos;
}

bool isLine(const std::string& line, const char* what) {
    return upperAscii(trimmed(line)) == what;
}

}  // namespace

VCardReader::VCardReader(const std::filesystem::path& path) : lines_(path) {}

// number is the physical line where the logical line began. The loop stops once the line is longer
// than kLongestLine, and readCard reports that size.
bool VCardReader::logicalLine(std::string& line, int& number) {
    if (!lines_.read(line)) return false;
    number = lines_.lineNumber();
    std::string more;
    while (line.size() <= kLongestLine) {
        if (isQuotedPrintable(line) && !line.empty() && line.back() == '=') {
            // A quoted-printable soft line break: the value goes on on the next line.
            line.pop_back();
            if (!lines_.read(more)) break;
            // A following line that is only white space adds nothing to the value.
            line += trimmed(more).empty() ? std::string() : more;
            continue;
        }
        // A next line that starts with a space or tab continues this one, and only that first
        // character is dropped.
        if (!lines_.peek(more) || more.empty() || (more[0] != ' ' && more[0] != '\t')) break;
        lines_.read(more);
        line.append(more, 1, std::string::npos);
    }
    return true;
}

bool VCardReader::readCard(std::vector<VCardProperty>& card, ReadOutcome& outcome) {
    std::string line;
    int number = 0;
    // Holds the number of the BEGIN:VCARD line; when pendingBegin_ is set, the previous call
    // already read that line.
    int begin = pendingLine_;
    if (!pendingBegin_) {
        do {
            if (!logicalLine(line, number)) return false;
            // A non-blank line outside any card is returned as an outcome of its own with an empty
            // card, and the next call goes on after it.
            if (!trimmed(line).empty() && !isLine(line, "BEGIN:VCARD")) {
                outcome.place = "line " + std::to_string(number);
                outcome.problem = "it lies outside any card";
                return true;
            }
        } while (!isLine(line, "BEGIN:VCARD"));
        begin = number;
    }
    pendingBegin_ = false;
    outcome.place = "card " + std::to_string(++cards_) + " (line " + std::to_string(begin) + ")";
    while (logicalLine(line, number)) {
        if (isLine(line, "END:VCARD")) return true;
        if (isLine(line, "BEGIN:VCARD")) {
            pendingBegin_ = true;
            pendingLine_ = number;
            outcome.problem = "it has no END:VCARD before the next card";
            return true;
        }
        if (trimmed(line).empty()) continue;
        if (line.size() > kLongestLine) {
            outcome.problem = "line " + std::to_string(number) + " is longer than 16 MB";
            continue;
        }
        ParsedLine parsed = parseContentLine(line);
        if (!parsed.property) {
            // Only the first unreadable line is reported, while the card's other properties are
            // still collected.
            if (outcome.problem.empty())
                outcome.problem =
                    "line " + std::to_string(number) + " cannot be read: " + parsed.error;
            continue;
        }
        card.push_back(std::move(*parsed.property));
    }
    outcome.problem = "it has no END:VCARD before the end of the file";
    return true;
}

bool VCardReader::next(RecordBuffer& person, ReadOutcome& outcome) {
    person.clear();
    // Returns false only at the end of the file; a card with a problem leaves person cleared.
    outcome = {};
    std::vector<VCardProperty> card;
    if (!readCard(card, outcome)) return false;
    if (outcome.problem.empty()) personFromCard(card, person, outcome);
    return true;
}

}  // namespace ntx
