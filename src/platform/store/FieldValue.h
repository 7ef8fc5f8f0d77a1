#pragma once
// The value of one field of a record and the values of a whole record, as the record buffers
// hold them and the pictures format them: text fields as text, numbers, dates and times as
// whole numbers.

#include <cstdint>
#include <string>
#include <vector>

namespace ntx {

struct FieldValue {
    std::string text;
    std::int64_t number = 0;
    friend bool operator==(const FieldValue&, const FieldValue&) = default;
};

struct RecordValues {
    std::vector<FieldValue> fields;
    std::string memo;
    friend bool operator==(const RecordValues&, const RecordValues&) = default;
};

}  // namespace ntx
