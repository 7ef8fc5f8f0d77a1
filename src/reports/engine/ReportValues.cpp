/*
 * Turns stored record fields into the text a report prints, either raw or through a display
 * picture in the user's locale; showFields fills a row of placed fields in one pass. Parsed
 * pictures are kept by their text for the life of the process.
 */
#include "reports/engine/ReportValues.h"

#include <map>
#include <string>

#include "platform/format/Picture.h"
#include "platform/format/PictureFormatter.h"

namespace ntx {
namespace {

// Pictures are read once; the reports use a handful of them for every record.
const Picture& pictureOf(std::string_view text) {
    // The transparent std::less<> lets find take the string_view directly, so only a picture's
    // first use builds a string.
    static std::map<std::string, Picture, std::less<>> read;
    auto it = read.find(text);
    if (it == read.end())
        it = read.emplace(std::string(text), parsePicture(text).value_or(Picture{})).first;
    return it->second;
}

}  // namespace

QString fieldText(const RecordValues& record, int field) {
    return QString::fromStdString(record.fields[static_cast<std::size_t>(field)].text);
}

std::int64_t fieldNumber(const RecordValues& record, int field) {
    return record.fields[static_cast<std::size_t>(field)].number;
}

QString shown(std::string_view picture, const FieldValue& value, const LocaleConventions& locale) {
    const Picture& p = pictureOf(picture);
    // A text picture given a nonzero number and no text shows the digits cut to the picture's
    // size: 12345 through a size-3 text picture gives "123".
    if (p.kind == PictureKind::Text && value.text.empty() && value.number != 0)
        return QString::number(value.number).left(p.size);
    return QString::fromStdString(formatValue(p, value, locale));
}

QString shownField(std::string_view picture, const RecordValues& record, int field,
                   const LocaleConventions& locale) {
    return shown(picture, record.fields[static_cast<std::size_t>(field)], locale);
}

void showFields(std::span<const PlacedField> fields, const RecordValues& record,
                const LocaleConventions& locale, std::vector<QString>& values) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        values[i] = shownField(fields[i].picture, record, fields[i].field, locale);
}

}  // namespace ntx
