/*
 * Paints one page of a laid-out report with QPainter: the header band, each slice of the detail
 * band that the layout puts on the page, then the footer band. paintPage works out each band's
 * origin in device pixels and hands it, with the band's values, to a BandPainter. The BandPainter
 * scales design units by dpi over unitsPerInch and draws each control by kind. Memo notes boxes
 * may grow past their height, pushing down what lies below. The painter's state is saved and
 * restored around the page and around each clipped detail slice.
 */
#include "reports/engine/PagePainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <optional>

#include "platform/format/Picture.h"
#include "platform/format/PictureFormatter.h"
#include "platform/qt/images/ImageFile.h"
#include "reports/engine/ReportFonts.h"

namespace ntx {
namespace {

// Pen width for lines, boxes and check boxes, at least one pixel: 0.008 × 300 dpi gives 2.4 px,
// while at 96 dpi the 0.768 is raised to 1.
constexpr double kRuleInches = 0.008;  // thin lines and boxes, about 0.2 mm

// Converts design units at a band's origin to device coordinates.
class BandPainter {
  public:
    BandPainter(QPainter& painter, const ReportDesign& design, double dpi, QPointF origin)
        : p_(painter),
          design_(design),
          dpi_(dpi),
          origin_(origin),
          deviceDpi_(painter.device()->logicalDpiY()) {}

    void paint(const ReportBand& band, const BandValues& values, int page) {
        const auto [growth, below] = memoGrowth(band, values);
        // Each control is copied, so shifting its y for growth changes only this painting, not the
        // shared design.
        for (ReportControl c : band.controls) {
            // What lies under a growing notes box moves down with its bottom.
            if (growth > 0 && c.at.y >= below - 1e-6) c.at.y += growth;
            // Images are handled here because they also need their size slot; paintControl does
            // nothing for them.
            if (c.kind == ControlKind::Image) {
                paintImage(c, valueOf(c, values), sizeOf(c, values));
            } else {
                paintControl(c, valueOf(c, values), page);
            }
        }
    }

  private:
    // How far the band's tallest-growing notes box grows, and where that box ended before.
    [[nodiscard]] std::pair<double, double> memoGrowth(const ReportBand& band,
                                                       const BandValues& values) const {
        // Only Memo boxes grow; a FixedMemo keeps its height. Example: a box at y 4, 3 high, whose
        // lines need 10 units grows by 7 and gives below 7. A control at y 7 then moves to 14,
        // while one at y 5, and the box itself, stay.
        double growth = 0;
        double below = 0;
        for (const ReportControl& c : band.controls) {
            if (c.kind != ControlKind::Memo) continue;
            const auto lines =
                wrapText(valueOf(c, values), c.font, c.at.width / design_.unitsPerInch);
            const double needed = static_cast<double>(lines.size()) * lineHeightInches(c.font) *
                                      design_.unitsPerInch -
                                  c.at.height;
            // A box that fits gives a negative need, which never beats the starting 0, so a band
            // without overflowing notes does not move.
            if (needed > growth) {
                growth = needed;
                below = c.at.y + c.at.height;
            }
        }
        return {growth, below};
    }

    [[nodiscard]] double px(double units) const { return units / design_.unitsPerInch * dpi_; }
    [[nodiscard]] QRectF rectOf(const ReportRect& r) const {
        return {origin_.x() + px(r.x), origin_.y() + px(r.y), px(r.width), px(r.height)};
    }
    // A negative slot, or one past the end of the band's values, reads as an empty string.
    static QString slotValue(int slot, const BandValues& values) {
        if (slot < 0 || slot >= static_cast<int>(values.size())) return {};
        return values[static_cast<std::size_t>(slot)];
    }
    static QString valueOf(const ReportControl& c, const BandValues& values) {
        return slotValue(c.slot, values);
    }
    // The size the report gave the image, or nothing to fit it into the box.
    static std::optional<QSizeF> sizeOf(const ReportControl& c, const BandValues& values) {
        const QStringList parts =
            slotValue(c.sizeSlot, values).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() != 2) return std::nullopt;
        return QSizeF(parts[0].toDouble(), parts[1].toDouble());
    }
    [[nodiscard]] static int alignment(ReportAlign a) {
        switch (a) {
            case ReportAlign::Centre:
                return Qt::AlignHCenter;
            case ReportAlign::Right:
                return Qt::AlignRight;
            case ReportAlign::Left:
                break;
        }
        return Qt::AlignLeft;
    }

    void usePen(const ReportControl& c) {
        p_.setPen(QPen(c.font.colour, std::max(1.0, kRuleInches * dpi_)));
        p_.setBrush(Qt::NoBrush);
    }

    // A value is cut where its box ends: what does not fit is left out, not drawn and
    // hidden. A fixed text is the design's own and is shown whole.
    void paintText(const ReportControl& c, const QString& text, bool fixed = false) {
        p_.setFont(reportQFont(c.font, dpi_, deviceDpi_));
        p_.setPen(c.font.colour);
        const int flags = alignment(c.align) | Qt::AlignTop | Qt::TextSingleLine;
        if (fixed) {
            p_.drawText(rectOf(c.at), flags | Qt::TextDontClip, text);
        } else {
            p_.drawText(rectOf(c.at), flags,
                        fitToWidth(text, c.font, c.at.width / design_.unitsPerInch));
        }
    }

    void paintMemo(const ReportControl& c, const QStringList& lines) {
        // Lines are stacked at the font's line height in pixels, each in a one-line rect, starting
        // at the box's top. Nothing here limits their count; that is left to the caller's
        // wrapping.
        const double pitch = lineHeightInches(c.font) * dpi_;
        p_.setFont(reportQFont(c.font, dpi_, deviceDpi_));
        p_.setPen(c.font.colour);
        QRectF line = rectOf(c.at);
        line.setHeight(pitch);
        for (const QString& l : lines) {
            p_.drawText(line, alignment(c.align) | Qt::AlignTop | Qt::TextSingleLine, l);
            line.translate(0, pitch);
        }
    }

    void paintCheckBox(const ReportControl& c, const QString& value) {
        const QRectF at = rectOf(c.at);
        // The square is 80% of the smaller of the box height and the line height, centred
        // vertically; a non-empty value draws an X in it.
        const double side = std::min(at.height(), lineHeightInches(c.font) * dpi_) * 0.8;
        const QRectF box(at.left(), at.top() + (at.height() - side) / 2, side, side);
        usePen(c);
        p_.drawRect(box);
        if (!value.isEmpty()) {
            p_.drawLine(box.topLeft(), box.bottomRight());
            p_.drawLine(box.bottomLeft(), box.topRight());
        }
        ReportControl caption = c;
        // The caption moves right by 1.6 square sides, turned back from pixels into design units
        // because rectOf scales again.
        caption.at.x += (side * 1.6) / dpi_ * design_.unitsPerInch;
        paintText(caption, c.text, true);
    }

    void paintImage(const ReportControl& c, const QString& path, std::optional<QSizeF> units) {
        if (path.isEmpty()) return;
        const QImage image = loadImageFile(path);
        if (image.isNull()) return;  // an unreadable picture leaves its frame empty
        const QRectF at = rectOf(c.at);
        QSizeF size = image.size();
        // A given size is drawn as it is from the frame's top-left; otherwise the picture is
        // scaled to fit the frame, keeping its proportions.
        if (units) {
            size = QSizeF(px(units->width()), px(units->height()));
        } else {
            size.scale(at.size(), Qt::KeepAspectRatio);
        }
        p_.drawImage(QRectF(at.topLeft(), size), image);
    }

    void paintControl(const ReportControl& c, const QString& value, int page) {
        switch (c.kind) {
            case ControlKind::Text:
                paintText(c, value, c.whole);
                break;
            case ControlKind::FixedText:
                paintText(c, c.text, true);
                break;
            // Memo wraps all of its text, matching the growth memoGrowth gave the band; FixedMemo
            // wraps only what fits its height.
            case ControlKind::Memo:
                paintMemo(c, wrapText(value, c.font, c.at.width / design_.unitsPerInch));
                break;
            case ControlKind::FixedMemo:
                paintMemo(c, wrapTextInBox(value, c.font, c.at.width / design_.unitsPerInch,
                                           c.at.height / design_.unitsPerInch));
                break;
            case ControlKind::Line: {
                usePen(c);
                const QRectF at = rectOf(c.at);
                p_.drawLine(at.topLeft(), at.bottomRight());
                break;
            }
            case ControlKind::Box:
                usePen(c);
                p_.drawRect(rectOf(c.at));
                break;
            case ControlKind::CheckBox:
                paintCheckBox(c, value);
                break;
            case ControlKind::Image:
                break;  // drawn with its size (paint)
            // The page is zero-based here, so page 0 prints as 1; a picture that fails to parse
            // prints nothing.
            case ControlKind::PageNumber:
                if (const auto picture = parsePicture(c.text.toStdString()))
                    paintText(c, QString::fromStdString(formatPageNumber(*picture, page + 1)),
                              true);
                break;
        }
        // Any control but a Box, which already is its rectangle, can also get a frame drawn round
        // its place.
        if (c.framed && c.kind != ControlKind::Box) {
            usePen(c);
            p_.drawRect(rectOf(c.at));
        }
    }

    QPainter& p_;
    const ReportDesign& design_;
    double dpi_;
    QPointF origin_;
    double deviceDpi_;
};

}  // namespace

void paintPage(QPainter& painter, const ReportLayout& layout, int page, double dpi) {
    const ReportDesign& design = layout.design();
    const auto px = [&](double units) { return units / design.unitsPerInch * dpi; };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (design.header) {
        BandPainter(painter, design, dpi, {px(design.header->at.x), px(design.header->at.y)})
            .paint(*design.header, layout.headerValuesOf(page), page);
    }
    const ReportBand& detail = design.detail;
    for (const ReportLayout::Piece& piece : layout.piecesOf(page)) {
        QPointF origin;
        if (design.labels) {
            const LabelGrid& g = *design.labels;
            // On label pages piece.y holds the cell number, counted row by row: with 3 columns,
            // cell 4 is column 1, row 1.
            const int cell = static_cast<int>(piece.y);
            origin = {px(g.left + (cell % g.columns) * g.cellWidth + detail.at.x),
                      px(g.top + (cell / g.columns) * g.cellHeight + detail.at.y)};
        } else {
            // piece.top is where this page's slice starts inside the band, and piece.y is where it
            // lands in the detail area, so the band's origin is lifted by piece.top. For example,
            // top 5 and y 0 put band row 5 at detailTop.
            origin = {px(detail.at.x), px(design.detailTop + piece.y - piece.top)};
        }
        // The clip is pushed and popped per piece, so one slice's clip never limits the next slice
        // or the footer. On list pages it is 10 units wider than the detail band.
        painter.save();
        // Only the slice of the band that falls on this page is drawn.
        painter.setClipRect(QRectF(origin.x() - px(detail.at.x), origin.y() + px(piece.top),
                                   px(design.labels ? design.labels->cellWidth + detail.at.x
                                                    : detail.at.x + detail.at.width + 10),
                                   px(piece.height)));
        // bandValues is looked up by piece.band, so every slice of a band split over pages is
        // painted with the same values.
        BandPainter(painter, design, dpi, origin)
            .paint(detail, layout.bandValues(piece.band), page);
        painter.restore();
    }
    if (design.footer) {
        BandPainter(painter, design, dpi, {px(design.footer->at.x), px(design.footer->at.y)})
            .paint(*design.footer, layout.footerValuesOf(page), page);
    }
    painter.restore();
}

}  // namespace ntx
