#pragma once
// The page of the list reports and small pieces for building report designs: the header band
// (0, 0, 206, 36) with the title in navy Arial 18 at (21, 20), the date the frame opened at
// (145, 21) and the rule under the column headings from (21, 35); the detail area from
// y = 36, 225 high; the footer band (0, 262, 206, 30) with the page number at (180, 2).
// Header slot 0 holds the date; the footer takes no slot for the page number.

#include "platform/format/Dates.h"
#include "platform/format/LocaleConventions.h"
#include "reports/engine/ReportDesign.h"

namespace ntx {

[[nodiscard]] ReportFont reportFont(double points = 10, ReportFace face = ReportFace::Arial);

[[nodiscard]] ReportControl slotText(int slot, ReportRect at, ReportFont font = reportFont(),
                                     ReportAlign align = ReportAlign::Left);
[[nodiscard]] ReportControl fixedText(const QString& text, ReportRect at,
                                      ReportFont font = reportFont());
[[nodiscard]] ReportControl memoBox(int slot, ReportRect at, ReportFont font = reportFont());
[[nodiscard]] ReportControl ruleLine(double x, double y, double length);

// A list report's design: its header with `title` (width `titleWidth`) and the date, the
// footer with the page number, an empty detail band; the report adds its own controls.
[[nodiscard]] ReportDesign listPageDesign(const QString& title, double titleWidth);

// GLO:THISDAY as the header shows it ("D18B").
[[nodiscard]] QString headerDate(Date day, const LocaleConventions& locale);

}  // namespace ntx
