// The CSV reader with its header mapping: every header row names columns the reader can use
// or leaves them out, it ends, and every person it reads keeps the promises of
// readsSoundly(). Each line of the input is also taken as one header name.
#include <algorithm>
#include <cstdint>

#include "cards/CsvReader.h"
#include "fuzz/ReadPeople.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const ntx::CsvReader::Column c =
            ntx::columnOf(std::string(text.substr(start, end - start)));
        if (c.use == ntx::CsvReader::Use::Field)
            ntx::fuzz::check(c.field >= 0 &&
                             c.field < static_cast<int>(ntx::birthdayFile().fields.size()));
        if (c.use == ntx::CsvReader::Use::PhoneType || c.use == ntx::CsvReader::Use::PhoneValue)
            ntx::fuzz::check(c.pair >= 0 && c.pair <= 99);
        start = end + 1;
    }
    ntx::CsvReader reader(ntx::fuzz::inputFile(text, "input.csv"));
    ntx::fuzz::readsSoundly(reader);
    return 0;
}
