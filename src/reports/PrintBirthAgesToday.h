#pragma once
// Every person not excluded from printed reports, by name, with the age in years and months
// as at the day of printing (not the stored age): "No Date of Birth entered" without a date of
// birth, "Excluded from aging updates" for a person excluded from age updates, who also gets
// the asterisk and the footnote.

#include "reports/engine/DatedReport.h"

namespace ntx {

class PrintBirthAgesToday : public DatedReport {
  public:
    static constexpr const char* kProcedure = "PrintBirthAgesToday";
    PrintBirthAgesToday();
    [[nodiscard]] ReportDesign design() const override;
    void begin(const ReportStart& start) override;
    [[nodiscard]] BandValues step(const ViewRow& row) override;
    [[nodiscard]] BandValues footerValues() const override;

  private:
    std::int64_t excludedCount_ = 0;
};

// LOC:AGESTRING of a person on `today`.
[[nodiscard]] QString ageTodayText(const RecordValues& person, Date today);

}  // namespace ntx
