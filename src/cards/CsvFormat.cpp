/*
 * Writes the Birthday file as the program's own CSV. csvHeader() gives the qualified field names
 * and then the memo name, in record order. csvRow() gives a person's values in the same order:
 * each is cleaned by writtenValues(), turned to text by csvValue(), made formula-safe when it is
 * text, and quoted by csvField(). csvCellText() undoes formulaSafeText() exactly, so a reader gets
 * back the text that was written.
 */
#include "cards/CsvFormat.h"

#include <cstdio>

#include "cards/ExchangeText.h"
#include "data/BirthdayFile.h"

namespace ntx {

std::string csvField(std::string_view text) {
    // A semicolon is quoted as well, since the reader may take a semicolon as the separator. An
    // empty text gets no quotes.
    const bool quote = text.find_first_of(",\"\r\n;") != std::string_view::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        // Each quote is doubled, so a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {

// Whether `text` is some apostrophes (`quotes` of them at least) and then a character with
// which a spreadsheet cell begins a formula.
bool formulaAfterQuotes(std::string_view text, std::size_t quotes) {
    const std::size_t at = text.find_first_not_of('\'');
    // Only apostrophes, or fewer than `quotes` of them, is no match. With quotes 1, "=x" is not
    // matched but "'=x" is.
    if (at == std::string_view::npos || at < quotes) return false;
    return std::string_view("=+-@\t\r").find(text[at]) != std::string_view::npos;
}

// formulaSafeText() in place, for the rows: most text is left as it is, without a copy.
void makeFormulaSafe(std::string& text) {
    // One apostrophe goes in front, so "=1+2" becomes "'=1+2" and "'=1+2" becomes "''=1+2".
    if (formulaAfterQuotes(text, 0)) text.insert(0, 1, '\'');
}

}  // namespace

std::string formulaSafeText(std::string_view text) {
    std::string out(text);
    makeFormulaSafe(out);
    return out;
}

std::string csvCellText(std::string_view cell) {
    // Exactly one apostrophe is removed, and only when it stands before a formula character:
    // "''=1+2" gives "'=1+2", while "'abc" stays as it is.
    if (!formulaAfterQuotes(cell, 1)) return std::string(cell);
    return std::string(cell.substr(1));
}

std::string csvValue(const FieldDef& field, const FieldValue& value) {
    switch (field.type) {
        case FieldType::String:
        case FieldType::CString:
            return value.text;
        case FieldType::DateValue:
            return isValidDate(static_cast<Date>(value.number))
                       ? isoDate(static_cast<Date>(value.number))
                       : "";
        case FieldType::TimeValue: {
            const auto t = static_cast<Time>(value.number);
            if (t == kNoTime) return {};
            const int hundredths = toHoursMinutes(t).hundredths;
            std::string text = isoTime(t);
            // Hundredths are added only when not zero: 25 of them give "14:30:00.25", which
            // readTime() reads back.
            if (hundredths != 0) {
                char buf[8];
                std::snprintf(buf, sizeof buf, ".%02d", hundredths);
                text += buf;
            }
            return text;
        }
        case FieldType::Decimal: {
            if (field.scale == 0) return std::to_string(value.number);
            // The number is held scaled. With scale 2, -150 gives whole -1 and fraction "50", so
            // "-1.50". With -5 the whole part is 0 and carries no sign, so "-" is put in front:
            // "-0.05".
            std::int64_t scale = 1;
            for (int i = 0; i < field.scale; ++i) scale *= 10;
            const std::int64_t whole = value.number / scale;
            std::string fraction =
                std::to_string((value.number < 0 ? -value.number : value.number) % scale);
            fraction.insert(0, static_cast<std::size_t>(field.scale) - fraction.size(), '0');
            return (value.number < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." +
                   fraction;
        }
        default:
            return std::to_string(value.number);
    }
}

std::string csvHeader() {
    const FileDef& def = birthdayFile();
    std::string row;
    for (std::size_t i = 0; i < def.fields.size(); ++i)
        row += def.qualifiedName(static_cast<int>(i)) + ",";
    return row + std::string(def.prefix) + ":" + std::string(def.memoName) + "\r\n";
}

std::string csvRow(const RecordValues& given) {
    const FileDef& def = birthdayFile();
    RecordValues person = writtenValues(def, given);
    std::string row;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        std::string value = csvValue(def.fields[i], person.fields[i]);
        // Only text fields are made formula-safe, so a negative number keeps its leading minus.
        if (def.fields[i].isText()) makeFormulaSafe(value);
        row += csvField(value) + ",";
    }
    makeFormulaSafe(person.memo);
    return row + csvField(person.memo) + "\r\n";
}

}  // namespace ntx
