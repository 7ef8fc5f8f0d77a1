#pragma once
// The one paint routine of the reports: draws a laid-out page on any painter (the preview,
// the printer, a PDF) at a given resolution, so what is previewed is what prints.

#include "reports/engine/ReportLayout.h"

class QPainter;

namespace ntx {

// Paints page `page` (0-based) of `layout` with its top-left corner at the painter's origin,
// at `dpi` dots per inch of the painter's device coordinates (the device's own resolution
// when printing; the zoom when previewing).
void paintPage(QPainter& painter, const ReportLayout& layout, int page, double dpi);

}  // namespace ntx
