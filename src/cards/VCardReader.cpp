#include "cards/VCardReader.h"

#include "cards/ExchangeText.h"
#include "cards/KeptCardText.h"

namespace ntx {
namespace {

bool isLine(const std::string& line, const char* what) {
    return upperAscii(trimmed(line)) == what;
}

// Whether the value of a content line is quoted-printable, from the line up to and with the
// colon before its value: as decodedValue() decides it.
bool isQuotedPrintable(std::string_view head) {
    const Result<VCardProperty> parsed = parseContentLine(head);
    if (!parsed) return false;
    const auto encoding = parsed->param("ENCODING");
    return encoding && upperAscii(*encoding) == "QUOTED-PRINTABLE";
}

// Finds the colon that ends a content line's name and parameters (the first one outside
// quotes) while the line grows, looking at each byte once.
class HeadScan {
  public:
    // Looks at what was added to `line` since the last call.
    void scan(std::string_view line) {
        for (; !found_ && scanned_ < line.size(); ++scanned_) {
            if (line[scanned_] == '"') quoted_ = !quoted_;
            if (line[scanned_] == ':' && !quoted_) {
                found_ = true;
                quotedPrintable_ = isQuotedPrintable(line.substr(0, scanned_ + 1));
            }
        }
    }
    // Known once the colon has been seen; false before.
    [[nodiscard]] bool quotedPrintable() const { return quotedPrintable_; }

  private:
    std::size_t scanned_ = 0;
    bool quoted_ = false;
    bool found_ = false;
    bool quotedPrintable_ = false;
};

// The lines of a card that cannot be read, noted by their numbers: the first few each on
// its own, the rest counted in one notice, so that a card of many such lines gives a short
// summary.
class SkippedLines {
  public:
    explicit SkippedLines(ReadOutcome& outcome) : outcome_(outcome) {}

    void add(int line, const std::string& why) {
        if (noted_ < kNoted) {
            ++noted_;
            outcome_.notices.push_back("line " + std::to_string(line) +
                                       " cannot be read and is left out: " + why);
            return;
        }
        ++more_;
        std::string text = "and " + std::to_string(more_) + " more line" + (more_ == 1 ? "" : "s") +
                           " that cannot be read are left out";
        if (more_ == 1) {
            moreAt_ = outcome_.notices.size();
            outcome_.notices.push_back(std::move(text));
        } else {
            outcome_.notices[moreAt_] = std::move(text);
        }
    }

  private:
    static constexpr int kNoted = 10;
    ReadOutcome& outcome_;
    int noted_ = 0;
    int more_ = 0;
    std::size_t moreAt_ = 0;  // the notice that counts the rest
};

}  // namespace

VCardReader::VCardReader(const std::filesystem::path& path) : lines_(path) {}

VCardReader::VCardReader(InMemory text) : lines_(std::move(text)) {}

bool VCardReader::logicalLine(std::string& line, int& number, bool& tooLong) {
    tooLong = false;
    if (!lines_.read(line)) return false;
    number = lines_.lineNumber();
    // Each physical line is appended once and looked at once, so a line folded many times
    // is read in time linear in its size. Past kLongestLine the rest of the line is read to
    // its end but not kept.
    HeadScan head;
    bool softBreak = false;  // the value goes on after a quoted-printable soft line break
    auto keep = [&](std::string_view piece) {
        if (!tooLong) {
            line.append(piece);
            if (line.size() > kLongestLine) {
                tooLong = true;
                std::string().swap(line);
            }
        }
        if (!tooLong) head.scan(line);
        // Without the line, the piece itself tells whether it ends in a soft line break.
        softBreak = head.quotedPrintable() && (tooLong ? !piece.empty() && piece.back() == '='
                                                       : !line.empty() && line.back() == '=');
    };
    std::string first = std::move(line);
    line.clear();
    keep(first);
    std::string more;
    for (;;) {
        if (softBreak) {
            if (!tooLong) line.pop_back();
            if (!lines_.read(more)) break;
            keep(trimmed(more).empty() ? std::string_view() : std::string_view(more));
            continue;
        }
        if (!lines_.peek(more) || more.empty() || (more[0] != ' ' && more[0] != '\t')) break;
        lines_.read(more);
        keep(std::string_view(more).substr(1));
    }
    return true;
}

bool VCardReader::readCard(std::vector<VCardProperty>& card, ReadOutcome& outcome) {
    std::string line;
    int number = 0;
    bool tooLong = false;
    int begin = pendingLine_;
    if (!pendingBegin_) {
        do {
            if (!logicalLine(line, number, tooLong)) return false;
            if (tooLong) {
                outcome.place = "line " + std::to_string(number);
                outcome.problem =
                    "it lies outside any card and is longer than " + longestLineText();
                return true;
            }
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
    SkippedLines skipped(outcome);
    bool agent = false;  // the line before was "AGENT:", whose card follows on its own lines
    while (logicalLine(line, number, tooLong)) {
        if (tooLong) {
            outcome.problem = "line " + std::to_string(number) + " is longer than " +
                              longestLineText() + "; the card is not read";
            continue;
        }
        if (isLine(line, "END:VCARD")) return true;
        if (isLine(line, "BEGIN:VCARD") && agent) {
            if (!skipInnerCard(number, outcome)) break;
            agent = false;
            continue;
        }
        if (isLine(line, "BEGIN:VCARD")) {
            pendingBegin_ = true;
            pendingLine_ = number;
            outcome.problem = "it has no END:VCARD before the next card";
            return true;
        }
        if (trimmed(line).empty()) continue;
        Result<VCardProperty> parsed = parseContentLine(line);
        if (!parsed) {
            // Other programs read past such a line too; the rest of the card is kept.
            skipped.add(number, parsed.error());
            continue;
        }
        agent = parsed->name == "AGENT" && trimmed(parsed->value).empty();
        card.push_back(std::move(*parsed));
    }
    outcome.problem = "it has no END:VCARD before the end of the file";
    return true;
}

bool VCardReader::skipInnerCard(int begin, ReadOutcome& outcome) {
    std::string line;
    int number = 0;
    bool tooLong = false;
    int depth = 1;
    while (logicalLine(line, number, tooLong)) {
        if (!tooLong && isLine(line, "BEGIN:VCARD")) ++depth;
        if (!tooLong && isLine(line, "END:VCARD") && --depth == 0) {
            outcome.notices.push_back("lines " + std::to_string(begin) + " to " +
                                      std::to_string(number) +
                                      " hold a card inside the card (AGENT); it is left out");
            return true;
        }
    }
    return false;
}

bool VCardReader::next(RecordBuffer& person, ReadOutcome& outcome) {
    person.clear();
    outcome = {};
    std::vector<VCardProperty> card;
    if (!readCard(card, outcome)) return false;
    if (!outcome.problem.empty()) return true;
    if (!keepsCards()) {
        personFromCard(card, person, outcome, nullptr);
        return true;
    }
    std::vector<char> taken;
    personFromCard(card, person, outcome, &taken);
    if (outcome.problem.empty()) outcome.kept = keptCard(card, taken);
    return true;
}

}  // namespace ntx
