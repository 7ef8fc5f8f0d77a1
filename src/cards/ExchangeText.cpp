/*
 * Text and value helpers used by the CSV reading and writing code: UTF-8 checking and repair,
 * conversion from other charsets through ICU, quoted-printable decoding, Base64, line-end
 * conversion, and the parsing and ISO formatting of dates and times. The UTF-8 routines rest on
 * characterAt(), which checks one character against the well-formed byte ranges and measures a
 * malformed run. readDate() tries its forms in a fixed order; each helper returns nullopt when the
 * text is not in its form. A result is either a full date or a partial one with 0 for missing
 * parts.
 */
#include "cards/ExchangeText.h"

#include <unicode/ucnv.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "data/PersonCalculations.h"
#include "platform/format/Text.h"

namespace ntx {
namespace {

// The length of the well-formed UTF-8 character at `i`, or 0 when there is none there; then
// `bad` is the length of the malformed part that one U+FFFD stands for (the longest start
// of a character found there, at least one byte).
std::size_t characterAt(std::string_view t, std::size_t i, std::size_t& bad) {
    const auto byte = [&t](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t more = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
    unsigned char high = 0xBF;
    // Lead bytes C2–DF take one continuation byte, E0–EF two and F0–F4 three. C0, C1, F5–FF and a
    // lone continuation byte 80–BF are each one bad byte.
    if (c >= 0xC2 && c <= 0xDF) {
        more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
        more = 2;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        more = 3;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        bad = 1;
        return 0;
    }
    // Only the second byte has a narrowed range; later bytes must be 80–BF. A byte missing at the
    // end of the text counts as a misfit.
    for (std::size_t k = 1; k <= more; ++k) {
        const bool fits = i + k < t.size() && byte(i + k) >= (k == 1 ? low : 0x80) &&
                          byte(i + k) <= (k == 1 ? high : 0xBF);
        if (!fits) {
            // The lead and the k-1 bytes that fitted form one malformed part. E2 82 followed by
            // "A" gives bad 2, so one U+FFFD replaces E2 82 and "A" is read next.
            bad = k;
            return 0;
        }
    }
    return more + 1;
}

// A control character (C0, DEL or C1) other than tab and the line breaks: the well-formed
// character of `n` bytes at `i`.
bool isControl(std::string_view t, std::size_t i, std::size_t n) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (n == 1) return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
    // The two-byte forms C2 80 to C2 9F encode U+0080 to U+009F, the C1 controls.
    return n == 2 && c == 0xC2 && static_cast<unsigned char>(t[i + 1]) <= 0x9F;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Whole unsigned numbers of `text` in order, and the characters between them.
struct NumberRun {
    std::vector<std::string> numbers;
    std::string separators;
};

NumberRun numberRun(std::string_view text) {
    NumberRun run;
    std::string current;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            current += c;
            continue;
        }
        // Each non-digit ends a number and is added to the separators, so "3/15/1980" gives
        // numbers 3, 15 and 1980 with separators "//".
        if (!current.empty()) run.numbers.push_back(std::exchange(current, {}));
        run.separators += c;
    }
    if (!current.empty()) run.numbers.push_back(current);
    return run;
}

int toInt(std::string_view digits) {
    int v = 0;
    for (char c : digits) {
        // This keeps the int from overflowing. Once the value passes 100000 before another digit,
        // -1 is returned, so "1234567" gives -1.
        if (v > 100000) return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

std::optional<ReadDate> fullDate(int year, int month, int day, Time time = kNoTime) {
    if (!isRealDay(year, month, day)) return std::nullopt;
    return ReadDate{composeDate(month, day, year), 0, 0, 0, time};
}

bool allDigits(std::string_view text) {
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    // Empty text is not all digits, so a missing part fails.
    return !text.empty();
}

// The parts of a partial date; a part of 0 is not given.
std::optional<ReadDate> partialDate(int year, int month, int day) {
    // 2000 is a leap year, so 29 February counts as a day of the year.
    const bool fits = year >= 0 && year <= 9999 && month >= 0 && month <= 12 && day >= 0 &&
                      day <= 31 && (month == 0 || day == 0 || isRealDay(2000, month, day));
    // A part of 0 means not given, so all three 0 is no date. 30 February fails even without a
    // year; 29 February passes.
    if (!fits || year + month + day == 0) return std::nullopt;
    return ReadDate{kNoDate, year, month, day, kNoTime};
}

// "--0315", "--03-15", "--03", "---15"
std::optional<ReadDate> yearless(std::string_view text) {
    // A day alone: "---15" gives day 15, while "---5" and "---00" fail.
    if (text.compare(0, 3, "---") == 0) {
        const std::string_view day = text.substr(3);
        if (day.size() != 2 || !allDigits(day) || toInt(day) == 0) return std::nullopt;
        return partialDate(0, 0, toInt(day));
    }
    std::string digits(text.substr(2));
    // The dash is removed, so "--03-15" and "--0315" both give month 3, day 15, and "--03" gives
    // month 3 alone.
    if (digits.size() == 5 && digits[2] == '-') digits.erase(2, 1);
    if ((digits.size() != 4 && digits.size() != 2) || !allDigits(digits)) return std::nullopt;
    const int month = toInt(digits.substr(0, 2));
    const int day = digits.size() == 4 ? toInt(digits.substr(2)) : 0;
    if (month == 0 || (digits.size() == 4 && day == 0)) return std::nullopt;
    return partialDate(0, month, day);
}

// "1980", "1980-03"
std::optional<ReadDate> yearAndMonth(std::string_view text) {
    // Year 0 is refused, since 0 would mean the year is missing.
    if (text.size() == 4 && allDigits(text) && toInt(text) > 0)
        return partialDate(toInt(text), 0, 0);
    if (text.size() != 7 || text[4] != '-' || !allDigits(text.substr(0, 4)) ||
        !allDigits(text.substr(5)) || toInt(text.substr(0, 4)) == 0 || toInt(text.substr(5)) == 0)
        return std::nullopt;
    return partialDate(toInt(text.substr(0, 4)), toInt(text.substr(5)), 0);
}

// A zone that is UTC: "Z", "+00", "+0000", "+00:00", "-00:00".
bool isUtc(std::string_view zone) {
    if (zone == "Z" || zone == "z") return true;
    if (zone.empty() || (zone[0] != '+' && zone[0] != '-')) return false;
    for (char c : zone.substr(1))
        if (c != '0' && c != ':') return false;
    // At least a sign and two characters are needed: "+0" is refused, "+00" is taken.
    return zone.size() >= 3;
}

// "1980-03-15", "19800315", with an optional "T" time and zone.
std::optional<ReadDate> isoForm(std::string_view text) {
    const auto t = text.find_first_of("Tt");
    const std::string_view datePart = text.substr(0, t);
    std::string digits;
    // Dashes are skipped wherever they stand, so only the eight digits count. Any other character,
    // such as the dots in "15.03.1980", rules this form out.
    for (char c : datePart) {
        if (c == '-') continue;
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) return std::nullopt;
        digits += c;
    }
    if (digits.size() != 8) return std::nullopt;
    Time time = kNoTime;
    if (t != std::string_view::npos) {
        const std::string_view rest = text.substr(t + 1);
        const auto zoneAt = rest.find_first_of("Zz+-");
        // The zone (Z, +01:00) says where the time was read; the birth time is kept as read.
        const auto read = readTime(rest.substr(0, zoneAt));
        if (!read) return std::nullopt;
        // Exactly midnight in UTC is dropped, so "1980-03-15T00:00:00Z" gives the date with no
        // time. "T14:30+01:00" keeps 14:30 and ignores the zone.
        const bool midnightUtc = zoneAt != std::string_view::npos && isUtc(rest.substr(zoneAt)) &&
                                 *read == composeTime(0, 0);
        time = midnightUtc ? kNoTime : *read;
    }
    return fullDate(toInt(digits.substr(0, 4)), toInt(digits.substr(4, 2)),
                    toInt(digits.substr(6, 2)), time);
}

int monthNamed(std::string_view word) {
    const std::string w = upperAscii(word);
    for (int m = 1; m <= 12; ++m) {
        const std::string name = upperAscii(monthName(m));
        // A word of three or more letters matches the first month whose name it begins, ignoring
        // case; shorter words match none.
        if (w.size() >= 3 && name.compare(0, w.size(), w) == 0) return m;
    }
    return 0;
}

// "15 March 1980", "March 15, 1980"
std::optional<ReadDate> wordForm(std::string_view text, const NumberRun& run) {
    std::string word;
    // All letters of the text are joined into one word, so the month name must be the only letters
    // there.
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)) != 0) word += c;
    const int month = monthNamed(word);
    if (month == 0 || run.numbers.size() != 2) return std::nullopt;
    // The day comes first in both orders of words; the year is the last number.
    if (run.numbers[0].size() > 2 || run.numbers[1].size() != 4) return std::nullopt;
    return fullDate(toInt(run.numbers[1]), month, toInt(run.numbers[0]));
}

}  // namespace

std::optional<std::string> toUtf8(std::string_view bytes, std::string_view charset) {
    const std::string name(charset);
    UErrorCode status = U_ZERO_ERROR;
    // The converter is opened only to check that ICU knows the charset; an unknown name gives
    // nullopt.
    UConverter* from = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status) || from == nullptr) return std::nullopt;
    ucnv_close(from);
    // The buffer has four bytes per input byte plus a little more. If the output still does not
    // fit, ucnv_convert reports failure and nullopt is returned. Otherwise the result is cut to
    // the length it reports.
    std::string out(bytes.size() * 4 + 4, '\0');
    status = U_ZERO_ERROR;
    const int32_t n =
        ucnv_convert("UTF-8", name.c_str(), out.data(), static_cast<int32_t>(out.size()),
                     bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool isValidUtf8(std::string_view text) {
    std::size_t bad = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = characterAt(text, i, bad);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string writableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t bad = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = characterAt(text, i, bad);
        if (n == 0) {
            // One U+FFFD is written for each malformed part that characterAt() measured, and
            // reading goes on after it.
            out += "\xEF\xBF\xBD";  // U+FFFD
            i += bad;
            continue;
        }
        // Control characters are dropped with no replacement; tab, CR and LF stay.
        if (!isControl(text, i, n)) out.append(text, i, n);
        i += n;
    }
    return out;
}

namespace {

// A field's value as the exchange files write it.
void makeWritten(const FieldDef& def, FieldValue& value) {
    if (!def.isText()) return;
    // The text is cleaned before it is cut, so the cut counts whole UTF-8 characters up to the
    // field's capacity. The right end is trimmed afterwards.
    const std::string text = writableText(value.text);
    value.text =
        std::string(trimRight(cutToCharacters(text, static_cast<std::size_t>(def.capacity()))));
}

}  // namespace

RecordValues writtenValues(const FileDef& def, const RecordValues& values) {
    // Fields past the file definition are copied unchanged. The memo is cleaned and cut to
    // kMemoCapacity characters but not trimmed.
    RecordValues out = values;
    for (std::size_t i = 0; i < out.fields.size() && i < def.fields.size(); ++i)
        makeWritten(def.fields[i], out.fields[i]);
    out.memo = std::string(cutToCharacters(writableText(out.memo), kMemoCapacity));
    return out;
}

RecordValues writtenFields(const FileDef& def, const RecordValues& values,
                           std::initializer_list<int> fields) {
    // Only the listed fields are copied and cleaned; every other field keeps its default value. An
    // index out of range is skipped, and a negative one becomes very large through the cast, so it
    // is skipped too.
    RecordValues out;
    out.fields.resize(values.fields.size());
    for (const int f : fields) {
        const auto i = static_cast<std::size_t>(f);
        if (i >= out.fields.size() || i >= def.fields.size()) continue;
        out.fields[i] = values.fields[i];
        makeWritten(def.fields[i], out.fields[i]);
    }
    return out;
}

std::string asUtf8(std::string_view bytes) {
    if (isValidUtf8(bytes)) return std::string(bytes);
    // If reading the text as Windows-1252 fails, the result is an empty string.
    return toUtf8(bytes, "windows-1252").value_or(std::string());
}

std::string decodeQuotedPrintable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "=41" gives "A", with hex digits in either case. An "=" not followed by two hex digits,
        // as in "=\r\n", stays as it is.
        if (text[i] == '=' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string base64Encode(std::string_view bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    // Three bytes make four characters, and a short last group is padded with "=": the single byte
    // 0x4D gives "TQ==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::string isoDate(Date d, bool withDashes) {
    const YearMonthDay ymd = toYearMonthDay(d);
    std::array<char, 16> buf{};
    // With dashes "1980-03-15", without them "19800315".
    std::snprintf(buf.data(), buf.size(), withDashes ? "%04d-%02d-%02d" : "%04d%02d%02d", ymd.year,
                  ymd.month, ymd.day);
    return buf.data();
}

std::string isoTime(Time t, bool withColons) {
    const HoursMinutes hm = toHoursMinutes(t);
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), withColons ? "%02d:%02d:%02d" : "%02d%02d%02d", hm.hours,
                  hm.minutes, hm.seconds);
    return buf.data();
}

std::optional<ReadDate> readDate(std::string_view raw) {
    const std::string text = trimmed(raw);
    // Text shorter than four characters fails. Otherwise the forms are tried in order: "--" for no
    // year, then ISO, then a year or year and month, then three numbers, then a month word.
    if (text.size() < 4) return std::nullopt;
    if (text.compare(0, 2, "--") == 0) return yearless(text);
    if (const auto iso = isoForm(text)) return iso;
    if (const auto partial = yearAndMonth(text)) return partial;
    const NumberRun run = numberRun(text);
    if (run.numbers.size() == 3 && run.numbers[0].size() <= 2 && run.numbers[1].size() <= 2 &&
        run.numbers[2].size() == 4) {
        const int a = toInt(run.numbers[0]);
        const int b = toInt(run.numbers[1]);
        const int year = toInt(run.numbers[2]);
        // "15.03.1980" and "15/03/1980" with a day that cannot be a month are day first;
        // "3/15/1980" is month first, as the address books that write slashes write it.
        const bool dayFirst = text.find('.') != std::string::npos || a > 12;
        // "15.03.1980" and "15/03/1980" give day 15 of month 3, "05/03/1980" gives month 5, day 3,
        // and "05.03.1980" gives day 5, month 3.
        return dayFirst ? fullDate(year, b, a) : fullDate(year, a, b);
    }
    return wordForm(text, run);
}

std::optional<Time> readTime(std::string_view raw) {
    const std::string text = trimmed(raw);
    int parts[4] = {0, 0, 0, 0};
    // Without colons, "1430" is 14:30 and "143000" is 14:30:00; any other length fails.
    if (text.find(':') == std::string::npos) {
        if (text.size() != 4 && text.size() != 6) return std::nullopt;
        for (std::size_t i = 0; i < text.size(); i += 2) {
            if (std::isdigit(static_cast<unsigned char>(text[i])) == 0 ||
                std::isdigit(static_cast<unsigned char>(text[i + 1])) == 0)
                return std::nullopt;
            parts[i / 2] = toInt(text.substr(i, 2));
        }
    } else {
        const NumberRun run = numberRun(text);
        // With colons, only ':' and '.' may separate, and there must be two to four numbers of at
        // most two digits each.
        for (char c : run.separators)
            if (c != ':' && c != '.') return std::nullopt;
        if (run.numbers.size() < 2 || run.numbers.size() > 4) return std::nullopt;
        for (std::size_t i = 0; i < run.numbers.size(); ++i) {
            if (run.numbers[i].size() > 2) return std::nullopt;
            parts[i] = toInt(run.numbers[i]);
        }
        // A single-digit fourth number is tenths, so "14:30:00.5" gives 50 hundredths.
        if (run.numbers.size() == 4 && run.numbers[3].size() == 1) parts[3] *= 10;
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
    const Time t = composeTime(parts[0], parts[1], parts[2], parts[3]);
    // composeTime() may still return no time, which becomes nullopt.
    if (t == kNoTime) return std::nullopt;
    return t;
}

bool endsLinesInCrLf(std::string_view text) {
    bool any = false;
    for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', i + 1)) {
        // The result is true only when there is at least one LF and every LF follows a CR; text
        // with no LF gives false.
        if (i == 0 || text[i - 1] != '\r') return false;
        any = true;
    }
    return any;
}

std::string withBareLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR right before an LF is dropped; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

std::string withCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An LF that already follows a CR is left alone, so CR LF text does not get a second CR.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string trimmed(std::string_view text) {
    // Only space, tab, CR and LF are trimmed; all-blank text gives an empty string.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    // Byte by byte through std::toupper; the cast keeps bytes above 0x7F from being passed as
    // negative values.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace ntx
