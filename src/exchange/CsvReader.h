#pragma once
// Reads people from a CSV file (RFC 4180; comma, semicolon or tab between fields, chosen by
// the header row): the program's own header names, and the common ones that mail programs
// and web address books write for names, birthday, e-mail addresses, telephones, address
// and notes. Columns with other names are left out. One row is held in memory at a time.

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/PersonSource.h"

namespace ntx {

class CsvReader : public PersonSource {
  public:
    explicit CsvReader(const std::filesystem::path& path);
    bool next(RecordBuffer& person, ReadOutcome& outcome) override;
    [[nodiscard]] double fractionRead() const override { return lines_.fractionRead(); }

    // What a column of the header stands for (public for the column table).
    enum class Use {
        Ignored,
        Field,
        Notes,
        Birthday,
        FullName,
        BirthYear,
        BirthMonth,
        BirthDay,
        PhoneType,
        PhoneValue,
    };
    struct Column {
        Use use = Use::Ignored;
        int field = -1;  // Use::Field: the Birthday field
        int pair = 0;    // Use::PhoneType/PhoneValue: the number of the pair
    };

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
    void putRow(const std::vector<std::string>& fields, RecordBuffer& person,
                ReadOutcome& outcome) const;

    LineReader lines_;
    char separator_ = ',';
    std::vector<Column> columns_;
    bool headerRead_ = false;
    std::string headerProblem_;  // why the header row cannot be read; then no row is read
    int headerLine_ = 0;
    bool ended_ = false;
};

// The use of a header name, ours ("BIR:LASTNAME", "LASTNAME") or a common one ("First Name",
// "E-mail 1 - Value").
[[nodiscard]] CsvReader::Column columnOf(const std::string& header);

}  // namespace ntx
