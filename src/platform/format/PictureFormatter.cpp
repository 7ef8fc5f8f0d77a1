/*
 * Shows a FieldValue through a Picture and reads typed entry back into one. formatValue and
 * readEntry switch on the picture's kind. Text, numbers and page numbers are handled here. Dates
 * and times go to formatDate/formatTime and parseDateEntry/parseTimeEntry. Readers return an
 * EntryResult that holds either the value or a refusal message.
 */
#include "platform/format/PictureFormatter.h"

#include <limits>

#include "platform/format/Text.h"

namespace ntx {

std::string formatText(const Picture& picture, std::string_view text) {
    // A size of 0 or less means no width limit, as in a default-constructed Picture.
    if (picture.size <= 0) return std::string(text);
    // The cut counts code points, not bytes: size 3 on "héllo" gives "hél", which is four bytes.
    return std::string(cutToCharacters(text, static_cast<std::size_t>(picture.size)));
}

std::string formatNumber(const Picture& picture, std::int64_t number) {
    if (number == 0 && picture.blankWhenZero) return {};
    return std::to_string(number);
}

std::string formatPageNumber(const Picture& picture, std::int64_t page) {
    std::string digits = std::to_string(page);
    const auto places = static_cast<std::size_t>(picture.size);
    // Pads on the left with blanks but never cuts. With 3 places, page 7 gives "  7" and page 1234
    // gives "1234".
    if (digits.size() < places) digits.insert(0, places - digits.size(), ' ');
    return picture.prefix + digits + picture.suffix;
}

std::string formatValue(const Picture& picture, const FieldValue& value,
                        const LocaleConventions& locale) {
    // Every kind but text reads the number; text reads value.text.
    const auto n = value.number;
    switch (picture.kind) {
        case PictureKind::Text:
            return formatText(picture, value.text);
        case PictureKind::Number:
            return formatNumber(picture, n);
        case PictureKind::PageNumber:
            return formatPageNumber(picture, n);
        case PictureKind::DateValue:
        case PictureKind::TimeValue:
            break;
    }
    // Values outside 32 bits are shown as empty text rather than narrowed by the casts below.
    if (n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max()) {
        return {};
    }
    if (picture.kind == PictureKind::DateValue)
        return formatDate(picture, static_cast<Date>(n), locale);
    return formatTime(picture, static_cast<Time>(n), locale);
}

EntryResult parseNumberEntry(const Picture& picture, std::string_view typed) {
    const std::string_view s = trimEntry(typed);
    // Blank entry is accepted as a default FieldValue, not refused.
    if (s.empty()) return FieldValue{};
    const bool digitsOnly = s.find_first_not_of("0123456789") == std::string_view::npos;
    const auto width = static_cast<std::size_t>(picture.size);
    // Signs, inner blanks and separators are refused. The 18-digit cap keeps n below 10^18, so the
    // sum below stays within int64 even when the picture sets no width. N3 refuses "1234".
    if (digitsOnly && (width == 0 || s.size() <= width) && s.size() <= 18) {
        std::int64_t n = 0;
        for (char c : s) n = n * 10 + (c - '0');
        return FieldValue{{}, n};
    }
    // Width 3 ends the message with "of at most 3 digits."; width 0 leaves the limit out. The
    // echoed entry is cut to 40 characters.
    const std::string most = width == 0 ? "" : " of at most " + std::to_string(width) + " digits";
    return failure("\"" + std::string(cutToCharacters(s, 40)) +
                   "\" is not a number this program can take. Please enter a whole number" + most +
                   ".");
}

EntryResult readEntry(const Picture& picture, std::string_view typed,
                      const LocaleConventions& locale) {
    switch (picture.kind) {
        case PictureKind::Text:
            // Text entry is never refused. It is not trimmed, only cut to the width, and carries
            // the number 0.
            return FieldValue{formatText(picture, typed), 0};
        case PictureKind::DateValue:
            return parseDateEntry(typed, locale);
        case PictureKind::TimeValue:
            return parseTimeEntry(typed, locale);
        case PictureKind::Number:
        // A page number entry is read as a number, with its places as the digit limit.
        case PictureKind::PageNumber:
            break;
    }
    return parseNumberEntry(picture, typed);
}

}  // namespace ntx
