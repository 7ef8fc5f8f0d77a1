#pragma once
// The file formats the program exchanges people in, and their names on the command line.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ntx {

enum class ExchangeFormat { VCard4, VCard3, ICalendar, Csv };

// "vcard", "vcard3", "ical", "csv"; nothing for any other name.
[[nodiscard]] std::optional<ExchangeFormat> formatNamed(std::string_view name);
// The file dialog's filter and the usual file name ending (".vcf", ".ics", ".csv").
[[nodiscard]] std::string formatFilter(ExchangeFormat format);
[[nodiscard]] std::string formatExtension(ExchangeFormat format);

// Told how far a long pass has come (0 to 1); returns false to stop it.
using ExchangeProgress = std::function<bool(double)>;

}  // namespace ntx
