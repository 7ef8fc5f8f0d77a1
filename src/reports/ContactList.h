#pragma once
// The phone and e-mail lists: the name with its long leader and the person's numbers or
// address, by name, for everyone the list's filter takes.

#include <vector>

#include "reports/engine/DatedReport.h"

namespace ntx {

struct ContactColumn {
    int field;
    ReportRect at;
    const char* picture;
};

struct ContactStyle {
    std::string procedure;
    std::string filter;
    QString title;
    std::vector<PlacedText> headings;
    double ruleLength = 191;
    ReportRect nameAt;
    std::vector<ContactColumn> columns;
    ReportFont font;
    QString footerNote;
    ReportRect footerNoteAt;
};

class ContactList : public DatedReport {
  public:
    explicit ContactList(ContactStyle style);
    [[nodiscard]] ReportDesign design() const override;
    [[nodiscard]] BandValues step(const ViewRow& row) override;

  private:
    ContactStyle style_;
};

}  // namespace ntx
