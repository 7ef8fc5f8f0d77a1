/*
 * Paints a laid-out report onto a PDF file or a printer, one page per call, behind the PageOutput
 * interface. PagedOutput keeps the page range, the next page and the painter. Each paintNext asks
 * its subclass for a page break before every page except the first, and for the resolution that
 * paintPage draws at. PdfOutput writes through a QSaveFile, so the file takes its name only when
 * committed. PrinterOutput paints on a QPrinter that the caller owns. Callers call begin, then
 * paintNext until it returns false, then end; end is also called after a failed begin, as
 * writeReportPdf does.
 */
#include "reports/engine/ReportOutput.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include "reports/engine/PagePainter.h"

namespace ntx {
namespace {

// The writer is set to this resolution and paintPage is given the same value, so painted
// coordinates match the PDF's device units.
constexpr int kPdfDpi = 1200;

// Paints a range of pages on a paint device that starts each page after the first with
// `newPage`.
class PagedOutput : public PageOutput {
  public:
    PagedOutput(const ReportLayout& layout, int first, int last)
        : layout_(layout), first_(first), last_(last), next_(first) {}

    // Returns whether pages remain after the one just painted. For the range 0..2, the first call
    // paints page 0 and returns true, and the third call paints page 2 and returns false. An empty
    // range, such as last = -1 for a layout with no pages, paints nothing.
    bool paintNext() override {
        if (next_ > last_) return false;
        // The painter's begin already opened the first page, so only the later pages need a break.
        if (next_ > first_) newPage();
        paintPage(painter_, layout_, next_, dpi());
        ++next_;
        return next_ <= last_;
    }
    [[nodiscard]] int pagesDone() const override { return next_ - first_; }
    // For example, a printer range of first 1 and last 3 gives 3.
    [[nodiscard]] int pageTotal() const override { return last_ - first_ + 1; }

  protected:
    virtual void newPage() = 0;
    [[nodiscard]] virtual double dpi() const = 0;

    // A reference, so the layout must outlive the output.
    const ReportLayout& layout_;
    // Started by each subclass's begin and ended in its end.
    QPainter painter_;

  private:
    int first_;
    int last_;
    int next_;
};

class PdfOutput : public PagedOutput {
  public:
    PdfOutput(const ReportLayout& layout, const QString& path, const QString& title)
        : PagedOutput(layout, 0, layout.pageCount() - 1), file_(path), title_(title) {}

    // The writer is created on the opened file. Its resolution and page layout are set before
    // painter_.begin, so the first page already has them.
    Status begin() override {
        if (!file_.open(QIODevice::WriteOnly)) return failure(file_.errorString().toStdString());
        writer_ = std::make_unique<QPdfWriter>(&file_);
        writer_->setTitle(title_);
        writer_->setCreator(QStringLiteral("Natalix"));
        writer_->setResolution(kPdfDpi);
        // Zero margins put the origin at the corner of the sheet. A4 is used when the design names
        // no paper.
        writer_->setPageLayout(
            QPageLayout(layout_.design().paper.value_or(QPageSize(QPageSize::A4)),
                        QPageLayout::Portrait, QMarginsF()));
        if (!painter_.begin(writer_.get())) return failure("The PDF could not be started.");
        return {};
    }
    Status end(bool keep) override {
        // The painter finishes the PDF into the writer and the writer is released before the file
        // is committed.
        if (painter_.isActive()) painter_.end();
        writer_.reset();
        if (!keep) {
            file_.cancelWriting();
            file_.commit();  // throws the temporary file away
            return {};
        }
        // The commit gives the temporary file its final name; on failure the reason comes from the
        // file.
        if (file_.commit()) return {};
        return failure(file_.errorString().toStdString());
    }

  private:
    void newPage() override { writer_->newPage(); }
    [[nodiscard]] double dpi() const override { return kPdfDpi; }

    QSaveFile file_;
    QString title_;
    std::unique_ptr<QPdfWriter> writer_;
};

class PrinterOutput : public PagedOutput {
  public:
    PrinterOutput(const ReportLayout& layout, QPrinter& printer, int first, int last)
        : PagedOutput(layout, first, last), printer_(printer) {}

    Status begin() override {
        // With no paper in the design, the printer keeps its own page size.
        if (const auto& paper = layout_.design().paper) printer_.setPageSize(*paper);
        if (!painter_.begin(&printer_))
            return failure("The report could not be sent to the printer.");
        return {};
    }
    Status end(bool keep) override {
        // Aborting comes before the painter ends. A painter that fails to end is reported only
        // when the pages were meant to be kept.
        if (!keep) printer_.abort();
        if (painter_.isActive() && !painter_.end() && keep)
            return failure("The printer did not take the whole report.");
        return {};
    }

  private:
    void newPage() override { printer_.newPage(); }
    // Painting at the printer's resolution makes layout inches come out at true size on the page.
    [[nodiscard]] double dpi() const override { return printer_.resolution(); }

    QPrinter& printer_;
};

}  // namespace

std::unique_ptr<PageOutput> pdfOutput(const ReportLayout& layout, const QString& path,
                                      const QString& title) {
    return std::make_unique<PdfOutput>(layout, path, title);
}

std::unique_ptr<PageOutput> printerOutput(const ReportLayout& layout, QPrinter& printer, int from,
                                          int to) {
    // Turns the 1-based, 0-for-open bounds into 0-based indexes. For example, from 2, to 5 with 4
    // pages gives first 1 and last 3, which prints pages 2 to 4.
    const int first = from > 0 ? from - 1 : 0;
    const int last = to > 0 ? std::min(to, layout.pageCount()) - 1 : layout.pageCount() - 1;
    return std::make_unique<PrinterOutput>(layout, printer, first, last);
}

// Writes synchronously. A failed begin is ended without keeping, so no temporary file is left, and
// the begin failure is returned.
Status writeReportPdf(const ReportLayout& layout, const QString& path, const QString& title) {
    const auto output = pdfOutput(layout, path, title);
    if (Status begun = output->begin(); !begun) {
        (void)output->end(false);
        return begun;
    }
    while (output->paintNext()) {
    }
    return output->end(true);
}

}  // namespace ntx
