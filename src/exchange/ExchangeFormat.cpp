/*
 * Maps exchange formats to their command-line names, file-dialog filters and file endings. Both
 * vCard versions share one filter and the ".vcf" ending.
 */
#include "exchange/ExchangeFormat.h"

namespace ntx {

// Names must match exactly and in lower case: "VCard" or " csv" gives nothing.
std::optional<ExchangeFormat> formatNamed(std::string_view name) {
    if (name == "vcard") return ExchangeFormat::VCard4;
    if (name == "vcard3") return ExchangeFormat::VCard3;
    if (name == "ical") return ExchangeFormat::ICalendar;
    if (name == "csv") return ExchangeFormat::Csv;
    return std::nullopt;
}

std::string formatFilter(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::VCard4:
        case ExchangeFormat::VCard3:
            return "vCard files (*.vcf *.vcard)";
        case ExchangeFormat::ICalendar:
            return "iCalendar files (*.ics)";
        case ExchangeFormat::Csv:
            return "CSV files (*.csv)";
    }
    // Reached only for a value outside the enum, which gives an empty string.
    return {};
}

std::string formatExtension(ExchangeFormat format) {
    switch (format) {
        case ExchangeFormat::VCard4:
        case ExchangeFormat::VCard3:
            return ".vcf";
        case ExchangeFormat::ICalendar:
            return ".ics";
        case ExchangeFormat::Csv:
            return ".csv";
    }
    return {};
}

}  // namespace ntx
