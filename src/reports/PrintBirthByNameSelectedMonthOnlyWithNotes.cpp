/*
 * The month-only listing with notes: the same month filter and key as the plain month listing,
 * plus a notes caption and a notes box.
 */
#include "reports/PrintBirthByNameSelectedMonthOnlyWithNotes.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

ListingStyle style() {
    ListingStyle s;
    s.settings.procedure = PrintBirthByNameSelectedMonthOnlyWithNotes::kProcedure;
    s.settings.key = birkey::BirthdayMonthKey;
    s.settings.filter = "MONTH(BIR:DOB) = GLO:RptMonth AND BIR:SkipPrintBirth = 0";
    s.settings.askYearAndAge = true;
    s.title = QStringLiteral("Birthdays");
    s.titleWidth = 59;
    s.footerNote = {QStringLiteral("For a selected Month only (sorted by day)."), {21, 2, 67, 5}};
    s.footnoteAt = {93, 2, 59, 5};
    // The band grows to 9 high so that the 3-high notes box at y 4 fits below the main line.
    s.band = {4, 0, 208, 9};
    s.notesInclusive = PlacedText{QStringLiteral("Notes inclusive"), {154, 2, 24, 5}};
    s.notesBox = ReportRect{17, 4, 174, 3};
    s.settings.selectMonth = true;
    return s;
}

}  // namespace

PrintBirthByNameSelectedMonthOnlyWithNotes::PrintBirthByNameSelectedMonthOnlyWithNotes()
    : BirthdayListing(style()) {}

}  // namespace ntx
