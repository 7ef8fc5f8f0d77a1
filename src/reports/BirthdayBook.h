#pragma once
// The birthday book: every person's whole entry as a block of lines (name, birthday, age,
// star sign, address, other names, e-mail, place and time of birth, comment, telephone
// numbers) in name order, closed by a rule, optionally with the person's notes. The step is
// that of the birthday listings (the year and age blanked with "&No", the footnote on persons
// excluded from age updates), but the book prints the name as the entry form composed it, so
// it carries no asterisk.

#include "reports/BirthdayListing.h"
#include "reports/engine/Report.h"

namespace ntx {

class BirthdayBook : public Report {
  public:
    explicit BirthdayBook(std::string procedure, bool withNotes);

    [[nodiscard]] const ReportSettings& settings() const override { return settings_; }
    [[nodiscard]] ReportDesign design() const override;
    void begin(const ReportStart& start) override;
    [[nodiscard]] BandValues step(const ViewRow& row) override;
    [[nodiscard]] BandValues headerValues() const override;
    [[nodiscard]] BandValues footerValues() const override;

  private:
    ReportSettings settings_;
    bool withNotes_;
    ReportStart start_;
    ListingStep listing_;
};

}  // namespace ntx
