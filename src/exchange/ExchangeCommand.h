#pragma once
// The command line of the exchange: run in the data folder, without a window and without
// the single-instance rule, it prints its summary and ends.
//
//   natalix --export vcard|vcard3|ical|csv FILE
//   natalix --import FILE [--dry-run]

#include <QStringList>
#include <filesystem>
#include <optional>

namespace ntx {

// Runs the exchange command in `arguments` (the program's arguments, its own name first)
// on the record files in `folder`. Returns the exit code (0 done, 1 failed, 2 wrong use),
// or nothing when the arguments are not an exchange command.
[[nodiscard]] std::optional<int> runExchangeCommand(const QStringList& arguments,
                                                    const std::filesystem::path& folder);

}  // namespace ntx
