/*
 * Configures the birthday listing grouped by month. It uses the birthday-month key with the print
 * filter and no month choice, so every month appears.
 */
#include "reports/PrintBirthdaysByMonth.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

ListingStyle style() {
    ListingStyle s;
    s.settings.procedure = PrintBirthdaysByMonth::kProcedure;
    s.settings.key = birkey::BirthdayMonthKey;
    s.settings.filter = "BIR:SkipPrintBirth = 0";
    s.settings.askYearAndAge = true;
    s.title = QStringLiteral("Birthdays by Month");
    s.titleWidth = 101;
    s.footerNote = {QStringLiteral("Grouped by Month"), {21, 2, 30, 5}};
    s.footnoteAt = {53, 2, 80, 5};
    // The band is 5 high; unlike the by-name listings, this style sets no lineY.
    s.band = {4, 0, 201, 5};
    return s;
}

}  // namespace

PrintBirthdaysByMonth::PrintBirthdaysByMonth() : BirthdayListing(style()) {}

}  // namespace ntx
