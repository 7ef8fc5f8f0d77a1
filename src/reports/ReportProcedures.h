#pragma once
// The reports by procedure name.

#include <memory>
#include <string_view>
#include <vector>

#include "data/AppContext.h"
#include "reports/engine/Report.h"

class QWidget;

namespace ntx {

// A new report of that procedure name, carrying its title (Report::title); null for a name
// that is no report.
[[nodiscard]] std::unique_ptr<Report> makeReport(std::string_view procedure);

// The procedure names of the reports the Reports menu starts (each on a logical thread of its
// own), in menu order; the one-person page is not among them.
[[nodiscard]] std::vector<std::string_view> reportProcedures();

}  // namespace ntx
