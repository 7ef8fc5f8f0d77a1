#pragma once
// A laid-out report written to a PDF file or sent to a printer, page by page through the one
// paint routine, so long reports can be written in slices with progress shown between them.

#include <QString>
#include <memory>

#include "platform/base/Result.h"
#include "reports/engine/ReportLayout.h"

class QPrinter;

namespace ntx {

class PageOutput {
  public:
    virtual ~PageOutput() = default;
    // Opens the output; fails with the reason when it cannot be opened.
    virtual Status begin() = 0;
    // Paints the next page of the range; false when all have been painted.
    virtual bool paintNext() = 0;
    [[nodiscard]] virtual int pagesDone() const = 0;
    [[nodiscard]] virtual int pageTotal() const = 0;
    // Ends the output: kept when `keep`, else thrown away (a PDF leaves no file behind).
    // Fails with the reason when it could not be completed.
    virtual Status end(bool keep) = 0;
};

// Every page into `path` at the design's paper (A4 where the design names none), with no
// margins, so positions are measured from the corner of the sheet. The file is written under
// a temporary name and takes its name only when whole; an earlier file of that name is left
// as it was until then.
[[nodiscard]] std::unique_ptr<PageOutput> pdfOutput(const ReportLayout& layout, const QString& path,
                                                    const QString& title);

// Pages `from` to `to` (1-based, inclusive; 0 for all) on `printer`, positions measured from
// the corner of its printable page.
[[nodiscard]] std::unique_ptr<PageOutput> printerOutput(const ReportLayout& layout,
                                                        QPrinter& printer, int from = 0,
                                                        int to = 0);

// The whole PDF at once.
Status writeReportPdf(const ReportLayout& layout, const QString& path, const QString& title);

}  // namespace ntx
