#include "cards/CsvReader.h"

#include <map>

#include "cards/ExchangeText.h"

namespace ntx {

CsvReader::CsvReader(const std::filesystem::path& path) : lines_(path) {}

bool CsvReader::record(CsvRecord& into) {
    std::vector<std::string>& fields = into.fields;
    into.problem.clear();
    fields.assign(1, std::string());
    std::string text;
    if (!lines_.read(text)) return false;
    into.line = lines_.lineNumber();
    bool quoted = false;
    std::size_t size = 0;
    for (;;) {
        size += text.size();
        if (size > kLongestLine) {
            // The line reader kept only the beginning of a longer line. Outside a quoted field
            // the next line begins the next record; inside one the rest of the file cannot be
            // told apart from the field, so reading ends.
            into.problem = quoted ? "a quoted field opened on this line is longer than " +
                                        longestLineText() +
                                        " or not closed; the rest of the file is not read"
                                  : "it is longer than " + longestLineText();
            ended_ = quoted;
            return true;
        }
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (quoted) {
                if (c != '"')
                    fields.back() += c;
                else if (i + 1 < text.size() && text[i + 1] == '"')
                    fields.back() += text[++i];
                else
                    quoted = false;
            } else if (c == '"' && fields.back().empty()) {
                quoted = true;
            } else if (c == separator_) {
                fields.emplace_back();
            } else {
                fields.back() += c;
            }
        }
        if (!quoted) return true;
        // A line break inside a quoted field is part of its text, as the file ends it.
        const char* lineEnd = lines_.endedInCrLf() ? "\r\n" : "\n";
        if (!lines_.read(text)) {
            into.problem = "a quoted field opened on this line is not closed";
            ended_ = true;
            return true;
        }
        fields.back() += lineEnd;
    }
}

void CsvReader::readHeader() {
    headerRead_ = true;
    std::string first;
    if (!lines_.peek(first)) return;
    // The separator the header row uses most, outside quotes.
    std::map<char, int> counts;
    bool quoted = false;
    for (char c : first) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ',' || c == ';' || c == '\t')) ++counts[c];
    }
    int best = 0;
    for (const auto& [c, n] : counts)
        if (n > best) best = n, separator_ = c;
    CsvRecord header;
    if (!record(header)) return;
    const std::vector<std::string>& names = header.fields;
    headerProblem_ = header.problem;
    headerLine_ = header.line;
    if (!headerProblem_.empty()) {
        // Without the whole header no column can be told; no row is read.
        headerProblem_ = "the header row cannot be read: " + headerProblem_;
        ended_ = true;
        return;
    }
    header_ = csvHeader(names);
}

bool CsvReader::next(RecordBuffer& person, ReadOutcome& outcome) {
    if (!headerRead_) {
        readHeader();
        if (!headerProblem_.empty()) {
            person.clear();
            outcome = {};
            outcome.place = "line " + std::to_string(headerLine_);
            outcome.problem = headerProblem_;
            return true;
        }
    }
    CsvRecord row;
    std::vector<std::string>& fields = row.fields;
    for (;;) {
        person.clear();
        outcome = {};
        if (ended_ || !record(row)) return false;
        outcome.place = "line " + std::to_string(row.line);
        outcome.problem = row.problem;
        if (!outcome.problem.empty()) return true;
        bool blank = true;
        for (const std::string& f : fields) blank = blank && trimmed(f).empty();
        if (blank) continue;
        const std::size_t columns = header_.columns.size();
        // Some programs end every row with a separator: one more field, empty.
        if (fields.size() == columns + 1 && trimmed(fields.back()).empty()) fields.pop_back();
        if (fields.size() > columns) {
            outcome.problem = "it has " + std::to_string(fields.size()) + " fields, the header " +
                              std::to_string(columns);
            return true;
        }
        personFromRow(header_, fields, person, outcome);
        return true;
    }
}

}  // namespace ntx
