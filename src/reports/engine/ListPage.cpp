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

ReportControl memoBox(int slot, ReportRect at, ReportFont font) {
    ReportControl c = slotText(slot, at, font);
    c.kind = ControlKind::Memo;
    return c;
}

ReportControl ruleLine(double x, double y, double length) {
    ReportControl c;
    c.kind = ControlKind::Line;
    c.at = {x, y, length, 0};
    return c;
}

ReportDesign listPageDesign(const QString& title, double titleWidth) {
    ReportDesign d;
    d.font = reportFont();
    ReportBand header;
    header.at = {0, 0, 206, 36};
    header.slotCount = 1;
    ReportFont titleFont = reportFont(18);
    titleFont.colour = QColor(0, 0, 128);
    header.controls.push_back(fixedText(title, {21, 20, titleWidth, 8}, titleFont));
    // The long date of some languages is wider than its place; it is shown whole.
    header.controls.push_back(slotText(0, {145, 21, 42, 4}));
    header.controls.back().whole = true;
    header.controls.push_back(ruleLine(21, 35, 174));
    d.header = header;

    ReportBand footer;
    footer.at = {0, 262, 206, 30};
    ReportControl page;
    page.kind = ControlKind::PageNumber;
    page.text = QStringLiteral("pPage <<<#p");
    page.at = {180, 2, 16, 5};
    page.font = reportFont(8);
    footer.controls.push_back(page);
    d.footer = footer;
    d.detailTop = 36;
    d.detailHeight = 225;
    return d;
}

QString headerDate(Date day, const LocaleConventions& locale) {
    static const Picture picture = *parsePicture("D18B");
    return QString::fromStdString(formatDate(picture, day, locale));
}

}  // namespace ntx
