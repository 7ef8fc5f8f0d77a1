#pragma once
// The six birthday listings: one line per person (the name with its dotted leader, day,
// month and year of birth, the stored age with the date it was stated at, the star sign),
// optionally followed by the person's notes. The members differ in order, selection, titles,
// footer notes and band sizes, given by each member's ListingStyle; the per-record step and
// the page layout are shared here.

#include <optional>

#include "reports/engine/ListPage.h"
#include "reports/engine/Report.h"

namespace ntx {

struct ListingStyle {
    ReportSettings settings;
    QString title;  // printed as it stands, trailing blanks included
    double titleWidth = 59;
    PlacedText footerNote;  // at y = 2 in the footer
    ReportRect footnoteAt;  // where LOC:EXCLUSTRG goes
    std::optional<PlacedText> notesInclusive;
    ReportRect band;                     // x, width and height of the detail band
    double lineY = 0;                    // where the line's controls sit in the band
    std::optional<ReportRect> notesBox;  // the notes variants' growing box
};

// The values the step computes for one person.
struct ListingLine {
    QString mergeName;  // LOC:MERGENAME
    QString yearBorn;   // LOC:YEARBORN
    std::int64_t age = 0;
    Date asAt = kNoDate;
};

// The name line and year of birth of `person`; counts a person excluded from age updates in
// `excludedCount`. With `includeYearAndAge` false the year, age and as-at date are blank.
[[nodiscard]] ListingLine listingLine(const RecordValues& person, bool includeYearAndAge,
                                      std::int64_t& excludedCount);

// The step's running values over a run: the count of persons excluded from age updates and
// what the page header and footer show from it (LOC:EXCLUSTRG, LOC:AGESTRG).
class ListingStep {
  public:
    void reset(bool includeYearAndAge);
    // The step for the next person.
    [[nodiscard]] ListingLine next(const RecordValues& person);
    [[nodiscard]] const QString& footnote() const { return footnote_; }
    [[nodiscard]] const QString& ageHeading() const { return ageHeading_; }

  private:
    bool include_ = false;
    std::int64_t excludedCount_ = 0;  // ExcludedCount
    QString footnote_;
    QString ageHeading_;
};

class BirthdayListing : public Report {
  public:
    explicit BirthdayListing(ListingStyle style);

    [[nodiscard]] const ReportSettings& settings() const override { return style_.settings; }
    [[nodiscard]] ReportDesign design() const override;
    void begin(const ReportStart& start) override;
    [[nodiscard]] BandValues step(const ViewRow& row) override;
    [[nodiscard]] BandValues headerValues() const override;
    [[nodiscard]] BandValues footerValues() const override;

  private:
    ListingStyle style_;
    ReportStart start_;
    ListingStep listing_;
};

}  // namespace ntx
