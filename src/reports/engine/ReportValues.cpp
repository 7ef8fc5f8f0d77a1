#include "reports/engine/ReportValues.h"

#include <map>
#include <string>

#include "platform/format/Picture.h"
#include "platform/format/PictureFormatter.h"

namespace ntx {
namespace {

// Pictures are read once; the reports use a handful of them for every record.
const Picture& pictureOf(std::string_view text) {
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
    if (p.kind == PictureKind::Text && value.text.empty() && value.number != 0)
        return QString::number(value.number).left(p.size);
    return QString::fromStdString(formatValue(p, value, locale));
}

QString shownField(std::string_view picture, const RecordValues& record, int field,
                   const LocaleConventions& locale) {
    return shown(picture, record.fields[static_cast<std::size_t>(field)], locale);
}

}  // namespace ntx
