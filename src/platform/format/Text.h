#pragma once
// Text rules of the record files. Text is UTF-8; widths count characters (code points).

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace ntx {

// Appends the character `cp` (a code point of at most 0x10FFFF) to `out` in UTF-8. Inline:
// the help reader process uses it without the rest of the text rules.
inline void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Number of characters in a UTF-8 text (a malformed byte counts as one character).
[[nodiscard]] std::size_t characterCount(std::string_view utf8);

// The text cut to at most `maxChars` characters, never inside a character.
[[nodiscard]] std::string_view cutToCharacters(std::string_view utf8, std::size_t maxChars);

// The text without trailing blanks (spaces only, as a blank-padded field has them).
[[nodiscard]] std::string_view trimRight(std::string_view text);

// True when the text is empty or all blanks.
[[nodiscard]] bool isBlank(std::string_view text);

// Compares two texts without regard to case for every letter (not only A-Z), as if both
// were padded with blanks to the same width. Returns <0, 0 or >0.
[[nodiscard]] int compareNoCase(std::string_view a, std::string_view b);

// A text that holds at most N characters (not bytes, not UTF-16 units): longer text is cut
// when it is set, wherever it is set from.
template <std::size_t N>
class LimitedText {
  public:
    LimitedText() = default;
    LimitedText(std::string_view text) { assign(text); }  // NOLINT: set like a string
    LimitedText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    void clear() { text_.clear(); }
    [[nodiscard]] bool empty() const { return text_.empty(); }
    [[nodiscard]] const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }  // NOLINT: read like a string

    friend bool operator==(const LimitedText& a, std::string_view b) { return a.text_ == b; }
    friend std::ostream& operator<<(std::ostream& os, const LimitedText& t) {
        return os << t.text_;
    }

  private:
    void assign(std::string_view text) { text_ = std::string(cutToCharacters(text, N)); }
    std::string text_;
};

// The text in small letters, every letter (not only ASCII): "ÉLODIE@X.FR" -> "élodie@x.fr".
[[nodiscard]] std::string toLowerCase(std::string_view utf8);

}  // namespace ntx
