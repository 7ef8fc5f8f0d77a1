#pragma once
// One row of a CSV file put into a Birthday record, by what the columns of its header stand
// for. The telephones and e-mail addresses go by their kinds (PhonesAndEmails); of several
// addresses the home one is taken, else the preferred one, else the first, and written as
// on a letter (PostalAddress); the others are listed in the outcome's extras. A value of a
// web address book may hold several numbers or addresses, separated by ":::".

#include <string>
#include <vector>

#include "cards/CsvColumns.h"
#include "cards/PersonSource.h"
#include "cards/PhonesAndEmails.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

struct CsvHeader {
    std::vector<CsvColumn> columns;
    std::vector<PhoneType> phoneTypes;  // for each CsvUse::Phone column, the kind its name gives
};

// The header of the column names `names`.
[[nodiscard]] CsvHeader csvHeader(const std::vector<std::string>& names);

// Puts the fields of a row into `person` (cleared by the caller); a problem goes into
// `outcome`. Fields past the header's columns are not read.
void personFromRow(const CsvHeader& header, const std::vector<std::string>& fields,
                   RecordBuffer& person, ReadOutcome& outcome);

}  // namespace ntx
