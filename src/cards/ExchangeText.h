#pragma once
// Text pieces shared by the exchange formats: character sets, quoted-printable, base64, the
// dates and times as the formats write them, and the one rule for text cut to a field.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/format/Dates.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

// `bytes` in the character set `charset` ("ISO-8859-1", "windows-1252", "UTF-8", ...) as
// UTF-8; nothing when the character set is unknown.
[[nodiscard]] std::optional<std::string> toUtf8(std::string_view bytes, std::string_view charset);

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
[[nodiscard]] bool isValidUtf8(std::string_view text);

// Text as the exchange files write it: well-formed UTF-8, in which each malformed part of
// `text` becomes one U+FFFD, and without control characters other than tab and the line
// breaks (the others, NUL among them, are dropped).
[[nodiscard]] std::string writableText(std::string_view text);

// A record's values as the exchange files write them: every text and the memo made
// writable and cut to what its field holds (as the record buffer cuts text); numbers as
// they are.
[[nodiscard]] RecordValues writtenValues(const FileDef& def, const RecordValues& values);
// The same for only `fields` of the record (the others and the memo left empty), for a
// writer that uses a few of them.
[[nodiscard]] RecordValues writtenFields(const FileDef& def, const RecordValues& values,
                                         std::initializer_list<int> fields);

// UTF-8 as it stands, or text that is not UTF-8 read as Windows-1252 (what older address
// books and spreadsheets write).
[[nodiscard]] std::string asUtf8(std::string_view bytes);

// "=C3=A9" -> the bytes C3 A9; a malformed escape is kept as it stands.
[[nodiscard]] std::string decodeQuotedPrintable(std::string_view text);

[[nodiscard]] std::string base64Encode(std::string_view bytes);

// Year, month and day parts of a date as the formats write it: "1980-03-15" or "19800315".
[[nodiscard]] std::string isoDate(Date d, bool withDashes = true);
// "14:30:00" or "143000"; the hundredths of a second are not written.
[[nodiscard]] std::string isoTime(Time t, bool withColons = true);

// A date read from text: the whole date, or the parts of a date that gives only some.
struct ReadDate {
    Date date = kNoDate;
    // Without a whole date, the parts the text gives (the others 0): "--0315" a month and
    // day, "1980-03" a year and month, "1980" a year, "--03" a month, "---15" a day.
    int year = 0;
    int month = 0;
    int day = 0;
    Time time = kNoTime;
    [[nodiscard]] bool partial() const { return date == kNoDate; }
};

// Reads the usual birthday forms: "1980-03-15", "19800315", either with a time
// ("T143000", "T14:30:00Z", "T14:30:00+01:00"), "15.03.1980", "3/15/1980" (month first
// unless the first number cannot be a month) and "15 March 1980"; and the partial dates
// "--0315", "--03-15", "1980-03", "1980", "--03" and "---15". A time of exactly midnight
// UTC is no time of birth: some address books write every birthday as that moment. Nothing
// when the text is none of these, or a whole date that is not a real day from 1801 on.
[[nodiscard]] std::optional<ReadDate> readDate(std::string_view text);

// A time "14:30", "14:30:15", "143015" or "14:30:15.25"; nothing when it is not a time.
[[nodiscard]] std::optional<Time> readTime(std::string_view text);

[[nodiscard]] std::string trimmed(std::string_view text);
// Whether `text` has line breaks and every one of them is CR LF.
[[nodiscard]] bool endsLinesInCrLf(std::string_view text);
// `text` with every CR LF made a bare line feed.
[[nodiscard]] std::string withBareLineFeeds(std::string_view text);
// `text` with every bare line feed made CR LF.
[[nodiscard]] std::string withCrLf(std::string_view text);
[[nodiscard]] std::string upperAscii(std::string_view text);

}  // namespace ntx
