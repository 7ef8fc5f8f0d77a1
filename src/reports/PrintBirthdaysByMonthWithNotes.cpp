/*
 * The by-month listing with notes: the same key and filter as the plain version, plus a notes
 * caption and a notes box.
 */
#include "reports/PrintBirthdaysByMonthWithNotes.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

ListingStyle style() {
    ListingStyle s;
    s.settings.procedure = PrintBirthdaysByMonthWithNotes::kProcedure;
    s.settings.key = birkey::BirthdayMonthKey;
    s.settings.filter = "BIR:SkipPrintBirth = 0";
    s.settings.askYearAndAge = true;
    s.title = QStringLiteral("Birthdays ");
    s.titleWidth = 59;
    s.footerNote = {QStringLiteral("Grouped by Month"), {21, 2, 29, 5}};
    s.footnoteAt = {52, 2, 72, 5};
    // The band is 9 high to hold the 3-high notes box at y 4 below the main line.
    s.band = {4, 0, 210, 9};
    s.notesInclusive = PlacedText{QStringLiteral("Notes inclusive"), {135, 2, 25, 5}};
    s.notesBox = ReportRect{17, 4, 174, 3};
    return s;
}

}  // namespace

PrintBirthdaysByMonthWithNotes::PrintBirthdaysByMonthWithNotes() : BirthdayListing(style()) {}

}  // namespace ntx
