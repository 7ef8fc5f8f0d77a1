#pragma once
// The four reminder lists: one line per reminder (date, time, description, comment) in the
// order of the calendar month, then the full date, optionally with the reminder's notes under
// the line. Reminders excluded from printed reports are left out. The members differ in
// selection (all, or one chosen month), notes, title, footer note and band height.

#include "reports/engine/Report.h"

namespace ntx {

struct ReminderStyle {
    std::string procedure;
    bool selectedMonth = false;
    bool withNotes = false;
    ReportRect footerNoteAt;
    double bandHeight = 4;
    double notesWidth = 161;
};

class ReminderListing : public Report {
  public:
    explicit ReminderListing(ReminderStyle style);

    [[nodiscard]] const ReportSettings& settings() const override { return settings_; }
    [[nodiscard]] ReportDesign design() const override;
    void begin(const ReportStart& start) override { start_ = start; }
    [[nodiscard]] BandValues step(const ViewRow& row) override;
    [[nodiscard]] BandValues headerValues() const override;

  private:
    ReminderStyle style_;
    ReportSettings settings_;
    ReportStart start_;
};

}  // namespace ntx
