/*
 * Maps each report face to a Liberation family and measures all report text on one 1200-dpi image
 * device without hinting, so heights, widths and line breaks do not depend on the screen or
 * printer. Every measuring function builds its font through measuringFont and divides device
 * pixels by the measuring resolution to give inches. wrapTextInBox combines wrapText,
 * lineHeightInches, fitToWidth and textWidthInches.
 */
#include "reports/engine/ReportFonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <cmath>
#include <mutex>

namespace ntx {
namespace {

constexpr double kMeasuringDpi = 1200.0;

// Loads the installed Liberation faces once, so their family names resolve to these files.
void loadFaces() {
    // call_once makes the folder scan run once, even when several threads ask for fonts; a missing
    // folder only yields no files to add.
    static std::once_flag once;
    std::call_once(once, [] {
        const QDir folder(QStringLiteral("/usr/share/fonts/truetype/liberation"));
        const QStringList files =
            folder.entryList({QStringLiteral("Liberation*.ttf")}, QDir::Files);
        for (const QString& file : files) QFontDatabase::addApplicationFont(folder.filePath(file));
    });
}

// A 1 x 1 image at the measuring resolution: its metrics are those of every report.
const QImage& measuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        // 1200 / 0.0254 is about 47244.09, rounded to 47244 dots per metre, which reads back as a
        // logical resolution of 1200.
        const int dotsPerMetre = static_cast<int>(kMeasuringDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return device;
}

QFont measuringFont(const ReportFont& font) {
    return reportQFont(font, kMeasuringDpi, measuringDevice().logicalDpiY());
}

void wrapParagraph(const QString& paragraph, const QFont& font, double widthPx,
                   QStringList& lines) {
    // An empty paragraph still yields one blank line, so blank lines between paragraphs keep their
    // height.
    if (paragraph.isEmpty()) {
        lines.append(QString());
        return;
    }
    QTextLayout layout(paragraph, font, &measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(widthPx);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        // The blank a line breaks at is not printed; indentation at its start is.
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        lines.append(text);
    }
    layout.endLayout();
}

}  // namespace

QString familyFor(ReportFace face) {
    switch (face) {
        case ReportFace::ArialNarrow:
            return QStringLiteral("Liberation Sans Narrow");
        case ReportFace::TimesNewRoman:
            return QStringLiteral("Liberation Serif");
        case ReportFace::Arial:
        case ReportFace::MsSansSerif:
            break;
    }
    return QStringLiteral("Liberation Sans");
}

// Scales the point size by targetDpi / deviceDpi: a 10-point font for a 48-dpi preview painted on
// a 96-dpi screen is set at 5 points. For measuring, both resolutions are 1200, so the size stays
// as designed.
QFont reportQFont(const ReportFont& font, double targetDpi, double deviceDpi) {
    loadFaces();
    QFont result(familyFor(font.face));
    result.setPointSizeF(font.points * targetDpi / deviceDpi);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}

double lineHeightInches(const ReportFont& font) {
    return QFontMetricsF(measuringFont(font), &measuringDevice()).lineSpacing() / kMeasuringDpi;
}

double textWidthInches(const QString& text, const ReportFont& font) {
    return QFontMetricsF(measuringFont(font), &measuringDevice()).horizontalAdvance(text) /
           kMeasuringDpi;
}

QString fitToWidth(const QString& text, const ReportFont& font, double widthInches) {
    const QFontMetricsF metrics(measuringFont(font), &measuringDevice());
    const double widthPx = widthInches * kMeasuringDpi;
    // Text that fits, the empty text included, comes back unchanged.
    if (metrics.horizontalAdvance(text) <= widthPx) return text;
    // The longest beginning that fits, found by halving.
    qsizetype fits = 0;
    qsizetype tooLong = text.size();
    // Invariant: the first `fits` characters fit and the first `tooLong` do not. For 10 characters
    // of which 6 fit: 5 fits, 7 does not, 6 fits, so 6 are kept.
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (metrics.horizontalAdvance(text.left(middle)) <= widthPx) {
            fits = middle;
        } else {
            tooLong = middle;
        }
    }
    return text.left(fits);
}

QStringList wrapText(const QString& text, const ReportFont& font, double widthInches) {
    QString plain = text;
    // \r\n becomes \n before any lone \r does, so a Windows line break counts once and not as two
    // breaks with an empty line between them.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QFont measuring = measuringFont(font);
    const double widthPx = widthInches * kMeasuringDpi;
    QStringList lines;
    for (const QString& paragraph : plain.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, measuring, widthPx, lines);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList wrapTextInBox(const QString& text, const ReportFont& font, double widthInches,
                          double heightInches) {
    QStringList lines = wrapText(text, font, widthInches);
    const double pitch = lineHeightInches(font);
    // Whole lines that fit, with a small allowance for rounding: 0.5 inch at a 0.2-inch pitch
    // holds 2. A pitch of zero or less holds none.
    const auto room =
        pitch > 0 ? static_cast<qsizetype>(std::floor(heightInches / pitch + 1e-6)) : 0;
    if (lines.size() <= room) return lines;
    // A box too low for a single line shows nothing, not even the dots.
    lines.resize(std::max<qsizetype>(room, 0));
    if (lines.isEmpty()) return lines;
    // wrapText drops blank lines at the end, so what was left out holds text: say so.
    const QString more = QStringLiteral("...");
    // The kept last line is shortened to leave room for the dots, and its trailing blanks are
    // dropped so the dots follow the last word.
    QString last =
        fitToWidth(lines.last(), font, std::max(0.0, widthInches - textWidthInches(more, font)));
    while (!last.isEmpty() && last.back().isSpace()) last.chop(1);
    lines.last() = last + more;
    return lines;
}

}  // namespace ntx
