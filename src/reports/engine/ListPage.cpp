/*
 * Small factories that fill in ReportControl and ReportDesign values for the report designs, plus
 * the standard list page and its header date.
 */
#include "reports/engine/ListPage.h"

#include "platform/format/DatePicture.h"
#include "platform/format/Picture.h"

namespace ntx {

ReportFont reportFont(double points, ReportFace face) {
    ReportFont font;
    font.face = face;
    font.points = points;
    return font;
}

ReportControl slotText(int slot, ReportRect at, ReportFont font, ReportAlign align) {
    ReportControl c;
    c.kind = ControlKind::Text;
    c.slot = slot;
    c.at = at;
    c.font = font;
    c.align = align;
    return c;
}

ReportControl fixedText(const QString& text, ReportRect at, ReportFont font) {
    ReportControl c;
    c.kind = ControlKind::FixedText;
    c.text = text;
    c.at = at;
    c.font = font;
    return c;
}

// Both notes boxes start as slot text and only change kind. The painter lets a Memo grow the band,
// while a FixedMemo is wrapped within its own height.
ReportControl memoBox(int slot, ReportRect at, ReportFont font) {
    ReportControl c = slotText(slot, at, font);
    c.kind = ControlKind::Memo;
    return c;
}

ReportControl fixedMemoBox(int slot, ReportRect at, ReportFont font) {
    ReportControl c = slotText(slot, at, font);
    c.kind = ControlKind::FixedMemo;
    return c;
}

// The height is 0, so the painter's line from top-left to bottom-right is horizontal and length
// units long.
ReportControl ruleLine(double x, double y, double length) {
    ReportControl c;
    c.kind = ControlKind::Line;
    c.at = {x, y, length, 0};
    return c;
}

// Slot i is the field's index in the span, so the report's BandValues must list the values in the
// table's order.
void addFields(ReportBand& band, std::span<const PlacedField> fields, ReportFont font) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        band.controls.push_back(slotText(static_cast<int>(i), fields[i].at, font));
}

void addLabels(ReportBand& band, std::span<const PlacedLabel> labels, ReportFont font) {
    for (const PlacedLabel& l : labels)
        band.controls.push_back(fixedText(QString::fromLatin1(l.text), l.at, font));
}

ReportControl titleText(const QString& text, ReportRect at, double points) {
    ReportFont font = reportFont(points);
    font.colour = QColor(0, 0, 128);
    return fixedText(text, at, font);
}

// Setting whole sends this Text control down the painter's unclipped path instead of through
// fitToWidth.
ReportControl dateText(int slot, ReportRect at, double points) {
    // The long date of some languages is wider than its place; it is shown whole.
    ReportControl c = slotText(slot, at, reportFont(points));
    c.whole = true;
    return c;
}

// The picture is parsed at paint time; the painter passes a zero-based page and prints one more.
ReportControl pageNumber(ReportRect at) {
    ReportControl c;
    c.kind = ControlKind::PageNumber;
    c.text = QStringLiteral("pPage <<<#p");
    c.at = at;
    c.font = reportFont(8);
    return c;
}

ReportDesign pageDesign(ReportRect header, ReportRect footer, double detailTop,
                        double detailHeight) {
    ReportDesign d;
    d.font = reportFont();
    d.header = ReportBand{header, {}};
    d.footer = ReportBand{footer, {}};
    d.detailTop = detailTop;
    d.detailHeight = detailHeight;
    return d;
}

ReportDesign listPageDesign(const QString& title, double titleWidth) {
    // The detail area runs from 36 to 261, ending one unit above the footer band at 262.
    ReportDesign d = pageDesign({0, 0, 206, 36}, {0, 262, 206, 30}, 36, 225);
    d.header->controls = {titleText(title, {21, 20, titleWidth, 8}), dateText(0, {145, 21, 42, 4}),
                          ruleLine(21, 35, 174)};
    d.footer->controls = {pageNumber({180, 2, 16, 5})};
    return d;
}

QString headerDate(Date day, const LocaleConventions& locale) {
    // Parsed once, on the first call, and reused for every header.
    static const Picture picture = *parsePicture("D18B");
    return QString::fromStdString(formatDate(picture, day, locale));
}

}  // namespace ntx
