#pragma once
// One address label per person, by name: the five address lines as stored, 30 labels of
// 2.75 x 1 inch to a US Letter sheet, filled row by row.

#include "reports/engine/Report.h"

namespace ntx {

class Labels_Rpt : public Report {
  public:
    static constexpr const char* kProcedure = "Labels_Rpt";
    Labels_Rpt();
    [[nodiscard]] const ReportSettings& settings() const override { return settings_; }
    [[nodiscard]] ReportDesign design() const override;
    void begin(const ReportStart& start) override { start_ = start; }
    [[nodiscard]] BandValues step(const ViewRow& row) override;

  private:
    ReportSettings settings_;
    ReportStart start_;
};

}  // namespace ntx
