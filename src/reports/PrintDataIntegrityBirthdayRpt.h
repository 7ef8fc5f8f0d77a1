#pragma once
// The persons whose entry needs attention, by name: excluded from printed reports, excluded
// from age updates, or without a date of birth, a box ticked for each that holds, and the
// running count in the footer. An empty file is said to be empty before anything opens; when
// nobody needs attention, a message says so instead of the "No Records" notice, which this
// report switches off for its own run (on its own logical thread only).

#include "reports/engine/DatedReport.h"

namespace ntx {

class PrintDataIntegrityBirthdayRpt : public DatedReport {
  public:
    static constexpr const char* kProcedure = "PrintDataIntegrityBirthdayRpt";
    PrintDataIntegrityBirthdayRpt();
    [[nodiscard]] ReportDesign design() const override;
    bool mayStart(FileAccessManager& file, MessageService& messages) override;
    void begin(const ReportStart& start) override;
    [[nodiscard]] BandValues step(const ViewRow& row) override;
    [[nodiscard]] BandValues headerValues() const override { return {}; }
    [[nodiscard]] BandValues footerValues() const override;
    void nothingSelected(MessageService& messages) override;

  private:
    std::int64_t countProcessed_ = 0;  // LOC:COUNTPROCESSED
};

}  // namespace ntx
