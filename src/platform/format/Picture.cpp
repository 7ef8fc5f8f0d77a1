/*
 * Turns a picture string into a Picture. parsePicture drops an optional "@" and takes the kind
 * from the first letter, upper-cased. A "p…p" picture goes to pageNumber. Every other kind reads
 * its size with takeNumber, then the flags that kind allows through takeFlag, and is refused if
 * any text is left over. trimEntry and digitsValue are small helpers for the entry readers.
 */
#include "platform/format/Picture.h"

#include <cctype>

namespace ntx {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the digits at the front of `s` into `n`; false when there are none or too many.
bool takeNumber(std::string_view& s, int& n, std::string* digits = nullptr) {
    std::size_t i = 0;
    n = 0;
    while (i < s.size() && isDigit(s[i]) && i < 6) n = n * 10 + (s[i++] - '0');
    if (i == 0 || (i < s.size() && isDigit(s[i]))) return false;
    // The digit text keeps the leading zeros that n loses; parsePicture uses it to tell "D017"
    // from "D17".
    if (digits) *digits = std::string(s.substr(0, i));
    s.remove_prefix(i);
    return true;
}

bool takeFlag(std::string_view& s, char flag) {
    // Compares against the upper-cased character, so a flag passed as 'B' also matches a typed
    // "b".
    if (s.empty() || std::toupper(static_cast<unsigned char>(s.front())) != flag) return false;
    s.remove_prefix(1);
    return true;
}

std::optional<Picture> pageNumber(std::string_view inner) {
    // Only the first run of '<' and '#' is the number. "Page <<<#" gives prefix "Page ", 4 places
    // and an empty suffix; any later '<' or '#' stays in the suffix.
    const auto first = inner.find_first_of("<#");
    if (first == std::string_view::npos) return std::nullopt;
    auto last = inner.find_first_not_of("<#", first);
    if (last == std::string_view::npos) last = inner.size();
    Picture p{PictureKind::PageNumber, static_cast<int>(last - first)};
    p.prefix = std::string(inner.substr(0, first));
    p.suffix = std::string(inner.substr(last));
    return p;
}

}  // namespace

std::string_view trimEntry(std::string_view typed) {
    const auto first = typed.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
}

int digitsValue(std::string_view digits) {
    int n = 0;
    for (char c : digits) n = n * 10 + (c - '0');
    return n;
}

std::optional<Picture> parsePicture(std::string_view s) {
    if (!s.empty() && s.front() == '@') s.remove_prefix(1);
    if (s.size() < 2) return std::nullopt;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(s.front())));
    // The first and last characters must match exactly, with at least one character between them.
    // Inner text with no '<' or '#' is refused.
    if (kind == 'P' && s.size() >= 3 && s.back() == s.front()) {
        return pageNumber(s.substr(1, s.size() - 2));
    }
    s.remove_prefix(1);
    Picture p;
    std::string digits;
    if (!takeNumber(s, p.size, &digits)) return std::nullopt;
    switch (kind) {
        case 'S':
            p.kind = PictureKind::Text;
            // A text picture takes no flags and needs a size above 0, so "S0" and "S30B" are
            // refused.
            return s.empty() && p.size > 0 ? std::optional(p) : std::nullopt;
        case 'N':
            p.kind = PictureKind::Number;
            break;
        case 'D':
            p.kind = PictureKind::DateValue;
            // Padding needs at least two digits with a leading '0': "D017" sets it, "D17" does
            // not.
            p.zeroPadded = digits.size() > 1 && digits.front() == '0';
            if (p.size != 4 && p.size != 17 && p.size != 18) return std::nullopt;
            break;
        case 'T':
            p.kind = PictureKind::TimeValue;
            if (p.size != 3 && p.size != 7) return std::nullopt;
            // The '-' is consumed whether present or not, and its result is ignored.
            takeFlag(s, '-');
            break;
        default:
            return std::nullopt;
    }
    // Every kind except text reaches here, so "N3B", "D4B" and "T7-B" all set the blank flag.
    p.blankWhenZero = takeFlag(s, 'B');
    return s.empty() ? std::optional(p) : std::nullopt;
}

}  // namespace ntx
