/*
 * Every write to the buffer goes through setters that cut text to the field's character capacity
 * and drop trailing blanks, clamp numbers into the range that minimumOf and maximumOf give for the
 * field's type, and cut the memo to kMemoCapacity characters. The position and the as-read copy
 * are set together, by markStored or loadStored, and dropped together by forgetPosition, which
 * clear also calls.
 */
#include "platform/store/RecordBuffer.h"

#include <algorithm>
#include <limits>

#include "platform/format/Text.h"

namespace ntx {

namespace {

// Returns 10^n by repeated multiplication; an n of 0 or less gives 1.
std::int64_t powerOfTen(int n) {
    std::int64_t v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

}  // namespace

std::int64_t maximumOf(const FieldDef& f) {
    switch (f.type) {
        case FieldType::Byte:
            return 1;  // every BYTE field of the record files is a flag
        case FieldType::Short:
            return std::numeric_limits<std::int16_t>::max();
        case FieldType::Long:
        case FieldType::DateValue:
        case FieldType::TimeValue:
            return std::numeric_limits<std::int32_t>::max();
        case FieldType::Decimal:
            // DECIMAL(5, 2) holds scaled values up to 10^5 - 1 = 99999, which is 999.99.
            return powerOfTen(f.digits) - 1;
        // Text types get the range 0 to 0, so setNumber on a text field stores 0.
        default:
            return 0;
    }
}

std::int64_t minimumOf(const FieldDef& f) {
    switch (f.type) {
        case FieldType::Byte:
            return 0;
        case FieldType::Short:
            return std::numeric_limits<std::int16_t>::min();
        case FieldType::Long:
        case FieldType::DateValue:
        case FieldType::TimeValue:
            return std::numeric_limits<std::int32_t>::min();
        case FieldType::Decimal:
            return -(powerOfTen(f.digits) - 1);
        default:
            return 0;
    }
}

RecordBuffer::RecordBuffer(const FileDef& def) : def_(&def) {
    values_.fields.resize(def.fields.size());
}

void RecordBuffer::clear() {
    for (auto& v : values_.fields) v = {};
    values_.memo.clear();
    forgetPosition();
}

void RecordBuffer::setText(int field, std::string_view value) {
    const FieldDef& f = def_->fields[field];
    // A CSTRING(21) keeps at most 20 characters: the text is cut first, then stripped of trailing
    // blanks.
    values_.fields[field].text =
        std::string(trimRight(cutToCharacters(value, static_cast<std::size_t>(f.capacity()))));
}

void RecordBuffer::setNumber(int field, std::int64_t value) {
    const FieldDef& f = def_->fields[field];
    // A SHORT given 40000 stores 32767.
    values_.fields[field].number = std::clamp(value, minimumOf(f), maximumOf(f));
}

void RecordBuffer::setMemo(std::string_view value) {
    values_.memo = std::string(cutToCharacters(value, kMemoCapacity));
}

void RecordBuffer::setValues(const RecordValues& values) {
    // Only fields present in both are copied: source fields beyond the layout are ignored, and
    // buffer fields beyond the source keep their values.
    for (std::size_t i = 0; i < values_.fields.size() && i < values.fields.size(); ++i) {
        const int field = static_cast<int>(i);
        if (def_->fields[i].isText()) {
            setText(field, values.fields[i].text);
        } else {
            setNumber(field, values.fields[i].number);
        }
    }
    setMemo(values.memo);
}

void RecordBuffer::markStored(std::int64_t position) {
    position_ = position;
    asRead_ = values_;
}

void RecordBuffer::loadStored(const RecordValues& stored, std::int64_t position) {
    setValues(stored);
    position_ = position;
    // Keeps the values as the file holds them, before the field rules are applied to the buffer's
    // copy, so that a later update is compared against what was actually stored.
    asRead_ = stored;
}

void RecordBuffer::forgetPosition() {
    position_ = 0;
    asRead_ = {};
}

}  // namespace ntx
