#pragma once
// Reads people from a vCard file, version 2.1, 3.0 or 4.0: folded lines, quoted-printable
// values with their soft line breaks, character sets, groups, and the usual birthday forms.
// A line that is no content line (a "#" comment, the rest of a line broken by another
// program) and a card inside a card (AGENT) are left out and noted; the card is read. One
// card is held in memory at a time.

#include <filesystem>
#include <string>
#include <vector>

#include "cards/PersonSource.h"
#include "cards/VCardProperty.h"

namespace ntx {

class VCardReader : public PersonSource {
  public:
    explicit VCardReader(const std::filesystem::path& path);
    explicit VCardReader(InMemory text);
    bool next(RecordBuffer& person, ReadOutcome& outcome) override;
    [[nodiscard]] double fractionRead() const override { return lines_.fractionRead(); }

  private:
    // The next logical line (folds and soft line breaks joined) and the number of its first
    // physical line; false at the end. `tooLong` when it is longer than kLongestLine: then
    // it has been read past and `line` is empty.
    bool logicalLine(std::string& line, int& number, bool& tooLong);
    bool readCard(std::vector<VCardProperty>& card, ReadOutcome& outcome);
    // Reads past a card inside the card (vCard 2.1's AGENT) that began on line `begin`, up to
    // its END:VCARD, and notes it; false when the file ends first.
    bool skipInnerCard(int begin, ReadOutcome& outcome);

    LineReader lines_;
    int cards_ = 0;
    bool pendingBegin_ = false;  // a BEGIN:VCARD already read inside an unended card
    int pendingLine_ = 0;
};

// Puts the properties of one card into `person`; a problem goes into `outcome`. With
// `taken`, marks there (one entry per property) the properties whose values the record's
// fields hold, or that the record gives anew when it is written as a card (FN).
void personFromCard(const std::vector<VCardProperty>& card, RecordBuffer& person,
                    ReadOutcome& outcome, std::vector<char>* taken = nullptr);

}  // namespace ntx
