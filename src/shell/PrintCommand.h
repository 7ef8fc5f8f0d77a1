#pragma once
// Printing a report without a window, for scripts and scheduled jobs:
//
//   natalix --print PROCEDURE --pdf FILE [--month N] [--answer yes|no] [--person "LAST, FIRST"]
//
// run in the data folder. Writes the pages the preview would show to FILE. `--month` stands
// for the month dialog (without it today's), `--answer` for the year-and-age question (without
// it "No"), `--person` for the person selected in the birthday list (the one-person page).
// Messages, "No Records" among them, go to standard error; the exit status is 0 only when the PDF
// was written.

#include <filesystem>

#include "shell/CommandLine.h"

namespace ntx {

// Runs the print run `line` asks for (its action is Print), in an application already
// created; returns the exit code.
[[nodiscard]] int runPrintCommand(const CommandLine& line, const std::filesystem::path& folder);

}  // namespace ntx
