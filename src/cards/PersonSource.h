#pragma once
// A file of people being read for an import, one person at a time, so that a file of any
// length is read in the same small amount of memory.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cards/Utf16Decoder.h"
#include "platform/base/Result.h"
#include "platform/store/KeptCards.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

// How a person without a personal name is named.
enum class NamedBy { Person, Organisation, EmailAddress };

// What reading one card or row gave besides the person.
struct ReadOutcome {
    std::string place;                 // "card 3 (line 12)", "line 7"
    std::string problem;               // why the card or row could not be read; empty when it could
    std::vector<std::string> notices;  // kept, with something the user should know
    // What the card or row holds that no field of the record takes: "pager +1 555 0100",
    // "another e-mail address ann@example.org", "another address: 1 Mill Rd, Leeds".
    std::vector<std::string> extras;
    NamedBy namedBy = NamedBy::Person;
    bool partialBirthday = false;  // a birthday that is not a whole date, so no date of birth
    // The card to keep with the person; an empty card when there is none (a CSV row).
    KeptCard kept;
};

class PersonSource {
  public:
    virtual ~PersonSource() = default;
    // Reads the next card or row into `person` (cleared first). Returns false at the end of
    // the file; otherwise `outcome` tells whether a person was read.
    virtual bool next(RecordBuffer& person, ReadOutcome& outcome) = 0;
    // How much of the file has been read, 0 to 1.
    [[nodiscard]] virtual double fractionRead() const = 0;
    // From now on leaves ReadOutcome::kept empty (the benchmarks measure what keeping costs).
    void keepNoCards() { keepCards_ = false; }

  protected:
    [[nodiscard]] bool keepsCards() const { return keepCards_; }

  private:
    bool keepCards_ = true;
};

// The longest line of a file that is read, in bytes (a vCard's logical line with its
// continuation lines; a CSV record). It keeps one bad file from taking the machine's memory
// and is far above any line the program writes (an embedded photograph is the longest).
inline constexpr std::size_t kLongestLine = 16 * 1024 * 1024;
// The limit as the messages about a longer line name it: "16 MB".
[[nodiscard]] std::string longestLineText();

// Text already in memory, read as a file's would be (a card fetched from a server).
struct InMemory {
    std::string text;
};

// The physical lines of a file, without their line ends, counted; a file in UTF-16 is read
// as UTF-8. A line longer than
// kLongestLine is read to its end, but only its first kLongestLine + 1 bytes are kept, so
// that it still shows as too long.
class LineReader {
  public:
    explicit LineReader(const std::filesystem::path& path);
    explicit LineReader(InMemory text);
    [[nodiscard]] bool isOpen() const { return text_ != nullptr || file_.is_open(); }
    // False at the end of the file.
    bool read(std::string& line);
    // The line read next, without taking it; false at the end.
    bool peek(std::string& line);
    [[nodiscard]] int lineNumber() const { return number_; }
    // Whether the line read last ended in CR LF (the CR is not part of the line).
    [[nodiscard]] bool endedInCrLf() const { return crLf_; }
    [[nodiscard]] double fractionRead() const;

  private:
    // Reads the text of `source`, in UTF-16 when its first bytes say so.
    void readFrom(std::streambuf& source);
    bool readRaw(std::string& line);

    std::ifstream file_;
    std::unique_ptr<std::stringbuf> text_;  // the text, when it is in memory
    std::unique_ptr<Utf16Decoder> utf16_;   // when the file is written in UTF-16
    std::istream in_{nullptr};              // the file's text as UTF-8
    std::string piece_;                     // a line is read through this, one piece at a time
    std::uintmax_t size_ = 0;
    std::uintmax_t done_ = 0;
    int number_ = 0;
    bool crLf_ = false;
    bool peeked_ = false;
    bool peekedOk_ = false;
    std::string peekLine_;
};

// The source for a file: vCard when its first text is "BEGIN:VCARD", CSV otherwise; fails
// with why the file cannot be read at all.
[[nodiscard]] Result<std::unique_ptr<PersonSource>> openPersonSource(
    const std::filesystem::path& path);

}  // namespace ntx
