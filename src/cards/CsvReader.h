#pragma once
// Reads people from a CSV file (RFC 4180; comma, semicolon or tab between fields, chosen by
// the header row), its columns named as CsvColumns.h knows them. A row may end in one more
// field than the header when that field is empty, as some programs write every row. One row
// is held in memory at a time.

#include <filesystem>
#include <string>
#include <vector>

#include "cards/CsvPerson.h"
#include "cards/PersonSource.h"

namespace ntx {

class CsvReader : public PersonSource {
  public:
    explicit CsvReader(const std::filesystem::path& path);
    bool next(RecordBuffer& person, ReadOutcome& outcome) override;
    [[nodiscard]] double fractionRead() const override { return lines_.fractionRead(); }

    // What a column of the header stands for (see CsvColumns.h).
    using Use = CsvUse;
    using Column = CsvColumn;

  private:
    // A record as read: its fields, the line it starts on, and why it is broken (empty when
    // it is not).
    struct CsvRecord {
        std::vector<std::string> fields;
        int line = 0;
        std::string problem;
    };
    // Reads the next record into `into`, reusing its storage; false at the end.
    bool record(CsvRecord& into);
    void readHeader();

    LineReader lines_;
    char separator_ = ',';
    CsvHeader header_;
    bool headerRead_ = false;
    std::string headerProblem_;  // why the header row cannot be read; then no row is read
    int headerLine_ = 0;
    bool ended_ = false;
};

}  // namespace ntx
