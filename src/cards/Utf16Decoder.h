#pragma once
// Text files written in UTF-16 (as some address books and spreadsheets on Windows save them),
// read as UTF-8 a piece at a time, so that the readers see the same lines as in a UTF-8 file.

#include <array>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

namespace ntx {

enum class TextEncoding { Utf8, Utf16LE, Utf16BE };

// The encoding the first bytes of a file show: UTF-16 by its byte-order mark, or without one
// by the zero bytes of its first two characters when they are ASCII ("B\0E\0" of
// "BEGIN:VCARD"); UTF-8 (or a single-byte character set) otherwise.
[[nodiscard]] TextEncoding encodingOf(std::string_view firstBytes);

// A stream buffer that gives the UTF-16 text of `source` as UTF-8. A byte-order mark becomes
// UTF-8's, which the line reader drops; an unpaired surrogate or a last odd byte becomes
// U+FFFD.
class Utf16Decoder : public std::streambuf {
  public:
    Utf16Decoder(std::streambuf& source, bool bigEndian);
    // The bytes of the source read so far.
    [[nodiscard]] std::uintmax_t consumed() const { return consumed_; }

  protected:
    int_type underflow() override;

  private:
    void unit(std::uint32_t u);
    void put(std::uint32_t codePoint);

    std::streambuf& source_;
    bool bigEndian_;
    std::array<char, 16 * 1024> in_{};
    std::size_t carry_ = 0;  // an odd byte left at the end of the last piece read
    std::string out_;
    std::uint32_t high_ = 0;  // a high surrogate waiting for its low half
    std::uintmax_t consumed_ = 0;
};

}  // namespace ntx
