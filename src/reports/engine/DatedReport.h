#pragma once
// The common ground of most reports: their settings, what the run told them at the start, and
// a page header whose only value is the date the frame opened.

#include "reports/engine/ListPage.h"
#include "reports/engine/Report.h"

namespace ntx {

class DatedReport : public Report {
  public:
    [[nodiscard]] const ReportSettings& settings() const override { return settings_; }
    void begin(const ReportStart& start) override { start_ = start; }
    [[nodiscard]] BandValues headerValues() const override {
        return {headerDate(start_.thisDay, *start_.locale)};
    }

  protected:
    ReportSettings settings_;
    ReportStart start_;
};

}  // namespace ntx
