#pragma once
// A laid-out report written to a PDF file or sent to a printer, through the one paint routine.

#include <QString>

#include "reports/engine/ReportLayout.h"

class QPrinter;

namespace ntx {

// Writes every page to `path` at the design's paper (A4 where the design names none), with no
// margins, so positions are measured from the corner of the sheet. The file is written under
// a temporary name and takes its name only when whole; on failure the reason is returned and
// an earlier file of that name is left as it was.
[[nodiscard]] QString writeReportPdf(const ReportLayout& layout, const QString& path,
                                     const QString& title);

// Prints pages `from` to `to` (1-based, inclusive; 0 for all) on `printer`, positions measured
// from the corner of its printable page. Returns false when the printer could not be started.
bool printReport(const ReportLayout& layout, QPrinter& printer, int from = 0, int to = 0);

}  // namespace ntx
