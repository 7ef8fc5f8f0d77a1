#pragma once
// The command line of the exchange: run in the data folder, without a window and without
// the single-instance rule, it prints its summary and ends.
//
//   natalix --export vcard|vcard3|ical|csv FILE
//   natalix --import FILE [--dry-run]
// (read by the shell's command line).

#include <filesystem>
#include <string>

#include "exchange/ExchangeFormat.h"
#include "platform/services/MessageService.h"

namespace ntx {

// Writes everybody in the record files of `folder` to `file` in `format`, prints the summary
// (to standard output when done, to standard error when not) and shows progress on standard
// error while it is a terminal. Messages of the record store go to `messages`. Returns whether
// the file was written.
[[nodiscard]] bool runExport(const std::filesystem::path& folder, ExchangeFormat format,
                             const std::string& file, MessageService& messages);

// Adds the people of `file` to the Birthday file of `folder` (or, with `dryRun`, only tells
// what would be added, writing nothing) and prints the summary. Returns whether it could be
// read.
[[nodiscard]] bool runImport(const std::filesystem::path& folder, const std::string& file,
                             bool dryRun, MessageService& messages);

}  // namespace ntx
