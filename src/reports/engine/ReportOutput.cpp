#include "reports/engine/ReportOutput.h"

#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include "reports/engine/PagePainter.h"

namespace ntx {
namespace {

constexpr int kPdfDpi = 1200;

QPageSize paperOf(const ReportLayout& layout) {
    return layout.design().paper.value_or(QPageSize(QPageSize::A4));
}

}  // namespace

QString writeReportPdf(const ReportLayout& layout, const QString& path, const QString& title) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Natalix"));
        writer.setResolution(kPdfDpi);
        writer.setPageLayout(QPageLayout(paperOf(layout), QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer)) return QStringLiteral("The PDF could not be started.");
        for (int page = 0; page < layout.pageCount(); ++page) {
            if (page > 0) writer.newPage();
            paintPage(painter, layout, page, kPdfDpi);
        }
        painter.end();
    }
    if (!file.commit()) return file.errorString();
    return {};
}

bool printReport(const ReportLayout& layout, QPrinter& printer, int from, int to) {
    if (const auto& paper = layout.design().paper) printer.setPageSize(*paper);
    const int first = from > 0 ? from - 1 : 0;
    const int last = to > 0 ? std::min(to, layout.pageCount()) - 1 : layout.pageCount() - 1;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double dpi = printer.resolution();
    for (int page = first; page <= last; ++page) {
        if (page > first) printer.newPage();
        paintPage(painter, layout, page, dpi);
    }
    return painter.end();
}

}  // namespace ntx
