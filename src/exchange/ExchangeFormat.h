#pragma once
// The file formats the program exchanges people in, and their names on the command line.

#include <chrono>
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

// Runs a pass made of steps (step(deadline), fraction(), finish(stopped), as the import and
// the export are) to its end in one call. With someone to tell, each step does one round of
// work and `progress` hears after it; without, the steps take as long as they need.
template <class Pass>
auto runWholePass(Pass& pass, const ExchangeProgress& progress) {
    using Steady = std::chrono::steady_clock;
    const auto deadline = [&progress] {
        return progress ? Steady::now() : Steady::time_point::max();
    };
    while (pass.step(deadline())) {
        if (progress && !progress(pass.fraction())) return pass.finish(true);
    }
    auto summary = pass.finish();
    if (progress && summary.outcome) progress(1.0);
    return summary;
}

}  // namespace ntx
