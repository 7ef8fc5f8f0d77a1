/*
 * UTF-8 helpers that count in code points. nextCodePoint is the one decoder that counting, cutting
 * and compareNoCase walk with. It cannot fail: a malformed byte counts as one character.
 * Case-insensitive comparison folds each code point with ICU's u_foldCase. toLowerCase converts
 * the text to UTF-16, lowers it with u_strToLower and converts it back.
 */
#include "platform/format/Text.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

namespace ntx {
namespace {

// Length of the UTF-8 sequence that starts with byte `b`; 1 for a stray byte.
std::size_t sequenceLength(unsigned char b) {
    // Bytes below 0xC0 are ASCII or stray continuation bytes and count as one. 0xC0–0xDF start
    // two-byte sequences, 0xE0–0xEF three, and the rest four.
    if (b < 0xC0) return 1;
    if (b < 0xE0) return 2;
    if (b < 0xF0) return 3;
    return 4;
}

// Decodes the character at `i` and moves `i` past it. Malformed input yields the byte.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    const std::size_t len = sequenceLength(b0);
    if (len == 1 || i + len > s.size()) {
        ++i;
        return b0;
    }
    // 0x7F >> len keeps the lead byte's payload bits: mask 0x1F for len 2, 0x0F for 3, 0x07 for 4.
    // For "é" (C3 A9): 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 = 0xE9.
    char32_t cp = b0 & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // On a bad continuation byte only the lead byte is consumed, so the next byte is decoded
        // afresh.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

char32_t foldAscii(char32_t c) {
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

char32_t fold(char32_t c) {
    // ASCII is folded without calling ICU.
    if (c < 0x80) return foldAscii(c);
    return static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

}  // namespace

std::size_t characterCount(std::string_view utf8) {
    std::size_t n = 0;
    // n rises once for each decoded character; i moves past it.
    for (std::size_t i = 0; i < utf8.size(); ++n) nextCodePoint(utf8, i);
    return n;
}

std::string_view cutToCharacters(std::string_view utf8, std::size_t maxChars) {
    std::size_t i = 0;
    // Stops after maxChars characters or at the end; maxChars 0 gives an empty view.
    for (std::size_t n = 0; n < maxChars && i < utf8.size(); ++n) nextCodePoint(utf8, i);
    return utf8.substr(0, i);
}

std::string_view trimRight(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    // Only spaces are trimmed; tabs stay.
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

bool isBlank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

int compareNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        // A text that has ended compares as blanks.
        const char32_t ca = i < a.size() ? fold(nextCodePoint(a, i)) : U' ';
        const char32_t cb = j < b.size() ? fold(nextCodePoint(b, j)) : U' ';
        // Code point values are compared after folding, without locale collation. "abc" equals
        // "ABC  ", and "ab" sorts before "ab!" because ' ' (0x20) is below '!' (0x21).
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

std::string toLowerCase(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    // UTF-16 needs no more units than UTF-8 has bytes, so utf8.size() units are enough. Malformed
    // input becomes U+FFFD.
    std::u16string wide(utf8.size(), u'\0');
    int32_t length = 0;
    u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    // On any ICU failure here or below, the input is returned unchanged.
    if (U_FAILURE(status)) return std::string(utf8);
    // Lowering can lengthen text, hence the extra room. If it is still too small, ICU reports a
    // failure and the input is returned.
    std::u16string lower(static_cast<std::size_t>(length) * 2 + 4, u'\0');
    const int32_t lowered = u_strToLower(lower.data(), static_cast<int32_t>(lower.size()),
                                         wide.data(), length, "", &status);
    if (U_FAILURE(status)) return std::string(utf8);
    // A UTF-16 unit gives at most three UTF-8 bytes (a surrogate pair gives four for two units),
    // so lowered * 3 is enough.
    std::string out(static_cast<std::size_t>(lowered) * 3 + 4, '\0');
    int32_t bytes = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &bytes, lower.data(), lowered,
                &status);
    if (U_FAILURE(status)) return std::string(utf8);
    out.resize(static_cast<std::size_t>(bytes));
    return out;
}

}  // namespace ntx
