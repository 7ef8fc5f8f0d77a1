#pragma once
// The reports by procedure name, and their registration with the program's procedures: each
// report runs on a logical thread of its own; the month dialog is called on the report's.

#include <memory>
#include <string_view>

#include "data/AppContext.h"
#include "reports/engine/Report.h"

class QWidget;

namespace ntx {

// A new report of that procedure name, carrying its title (Report::title); null for a name
// that is no report.
[[nodiscard]] std::unique_ptr<Report> makeReport(std::string_view procedure);

// Registers every report and "Win_SelectMonth". Reports open their windows above `frame`.
void registerReports(AppContext& app, QWidget* frame);

}  // namespace ntx
