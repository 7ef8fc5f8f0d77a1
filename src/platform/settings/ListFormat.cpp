/*
 * Reads a browse-list format string column by column and writes it back with new widths.
 * ColumnReader walks the string with one cursor: each read() consumes exactly one column and
 * leaves the cursor on the next width. Whatever follows the width is also kept as written in
 * `rest`, so the writer needs only the width and `rest`.
 */
#include "platform/settings/ListFormat.h"

#include <algorithm>
#include <cctype>

namespace ntx {
namespace {

class ColumnReader {
  public:
    explicit ColumnReader(std::string_view s) : s_(s) {}

    bool atEnd() const { return pos_ >= s_.size(); }

    std::optional<ListColumnFormat> read() {
        ListColumnFormat c;
        if (!number(c.width, kLargestColumnWidth)) return std::nullopt;
        // `rest` starts after the width, so a changed width can be put in front of the untouched
        // remainder.
        const std::size_t restStart = pos_;
        if (!alignment(c.dataAlignment, c.dataIndent)) return std::nullopt;
        c.headingAlignment = c.dataAlignment;
        c.headingIndent = c.dataIndent;
        // Characters other than "|", "M" and "*" here are passed over, but they stay in `rest`.
        for (; pos_ < s_.size() && s_[pos_] != '~' && s_[pos_] != '@'; ++pos_) {
            if (s_[pos_] == '|') c.rightBorder = true;
            if (s_[pos_] == 'M') c.resizable = true;
            if (s_[pos_] == '*') c.rowColours = true;
        }
        if (pos_ < s_.size() && s_[pos_] == '~') {
            const auto end = s_.find('~', pos_ + 1);
            if (end == std::string_view::npos) return std::nullopt;
            c.heading = std::string(s_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            // Without an alignment after the heading, the heading keeps the data's alignment and
            // indent, copied above.
            if (pos_ < s_.size() && s_[pos_] != '@' &&
                !alignment(c.headingAlignment, c.headingIndent)) {
                return std::nullopt;
            }
        }
        if (pos_ >= s_.size() || s_[pos_] != '@') return std::nullopt;
        const auto end = s_.find('@', pos_ + 1);
        if (end == std::string_view::npos) return std::nullopt;
        c.picture = std::string(s_.substr(pos_, end - pos_ + 1));
        pos_ = end + 1;
        // For "50L(2)|M*~Last name~L(1)@s22@" this is all but "50", and the picture is "@s22@"
        // with both marks.
        c.rest = std::string(s_.substr(restStart, pos_ - restStart));
        return c;
    }

  private:
    // Reads digits; the value stops growing at `largest`, so no run of digits overflows.
    bool number(int& value, int largest) {
        const std::size_t start = pos_;
        value = 0;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            // No value exceeds `largest` before the multiply, so with 2000 the largest step is
            // 20009: "99999" reads 9, 99, 999, 2000, 2000.
            value = std::min(largest, value * 10 + (s_[pos_++] - '0'));
        }
        return pos_ > start;
    }

    bool alignment(ColumnAlignment& a, int& indent) {
        if (pos_ >= s_.size()) return false;
        switch (s_[pos_]) {
            case 'L':
                a = ColumnAlignment::Left;
                break;
            case 'C':
                a = ColumnAlignment::Centre;
                break;
            case 'R':
                a = ColumnAlignment::Right;
                break;
            default:
                return false;
        }
        ++pos_;
        indent = 0;
        if (pos_ < s_.size() && s_[pos_] == '(') {
            ++pos_;
            // "(-5)" gives -5, while "(-)" and "()" are malformed; the magnitude is clamped before
            // the sign is applied.
            const bool negative = pos_ < s_.size() && s_[pos_] == '-';
            if (negative) ++pos_;
            if (!number(indent, kLargestIndent) || pos_ >= s_.size() || s_[pos_] != ')')
                return false;
            ++pos_;
            if (negative) indent = -indent;
        }
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<std::vector<ListColumnFormat>> parseListFormat(std::string_view format) {
    std::vector<ListColumnFormat> columns;
    ColumnReader reader(format);
    while (!reader.atEnd()) {
        auto column = reader.read();
        if (!column) return std::nullopt;
        columns.push_back(std::move(*column));
    }
    // An empty string counts as malformed, just as any single bad column does.
    if (columns.empty()) return std::nullopt;
    return columns;
}

std::string writeListFormat(const std::vector<ListColumnFormat>& columns) {
    std::string out;
    for (const auto& c : columns) {
        // A negative width would write a "-" that number() rejects, so 0 is written instead.
        out += std::to_string(std::clamp(c.width, 0, kLargestColumnWidth)) + c.rest;
    }
    return out;
}

}  // namespace ntx
