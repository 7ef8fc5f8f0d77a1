#pragma once
// The page of the list reports and small pieces for building report designs: the header band
// (0, 0, 206, 36) with the title in navy Arial 18 at (21, 20), the date the frame opened at
// (145, 21) and the rule under the column headings from (21, 35); the detail area from
// y = 36, 225 high; the footer band (0, 262, 206, 30) with the page number at (180, 2).
// Header slot 0 holds the date; the footer takes no slot for the page number.

#include <span>

#include "platform/format/Dates.h"
#include "platform/format/LocaleConventions.h"
#include "reports/engine/ReportDesign.h"

namespace ntx {

// A fixed text and its place.
struct PlacedText {
    QString text;
    ReportRect at;
};

// A record field printed through its picture at its place in a band, and a fixed label: the
// rows of the reports' layout tables.
struct PlacedField {
    int field;
    ReportRect at;
    const char* picture;
};
struct PlacedLabel {
    const char* text;
    ReportRect at;
};

[[nodiscard]] ReportFont reportFont(double points = 10, ReportFace face = ReportFace::Arial);

[[nodiscard]] ReportControl slotText(int slot, ReportRect at, ReportFont font = reportFont(),
                                     ReportAlign align = ReportAlign::Left);
[[nodiscard]] ReportControl fixedText(const QString& text, ReportRect at,
                                      ReportFont font = reportFont());
[[nodiscard]] ReportControl memoBox(int slot, ReportRect at, ReportFont font = reportFont());
// A notes box that keeps its height and cuts what it cannot hold (ControlKind::FixedMemo).
[[nodiscard]] ReportControl fixedMemoBox(int slot, ReportRect at, ReportFont font = reportFont());
[[nodiscard]] ReportControl ruleLine(double x, double y, double length);

// The fields' text controls, on the band's first slots in the order given; and the labels.
void addFields(ReportBand& band, std::span<const PlacedField> fields, ReportFont font);
void addLabels(ReportBand& band, std::span<const PlacedLabel> labels, ReportFont font);

// A navy title, in Arial 18 unless the report says otherwise.
[[nodiscard]] ReportControl titleText(const QString& text, ReportRect at, double points = 18);
// The date the frame opened, from the band's `slot`, shown whole ("D18B").
[[nodiscard]] ReportControl dateText(int slot, ReportRect at, double points = 10);
// "Page" and the number in four places, Arial 8.
[[nodiscard]] ReportControl pageNumber(ReportRect at);

// A page with a header and a footer band at these places and the detail area between; the
// report adds the controls.
[[nodiscard]] ReportDesign pageDesign(ReportRect header, ReportRect footer, double detailTop,
                                      double detailHeight);

// A list report's design: its header with `title` (width `titleWidth`) and the date, the
// footer with the page number, an empty detail band; the report adds its own controls.
[[nodiscard]] ReportDesign listPageDesign(const QString& title, double titleWidth);

// GLO:THISDAY as the header shows it ("D18B").
[[nodiscard]] QString headerDate(Date day, const LocaleConventions& locale);

}  // namespace ntx
