#include "reports/PrintBirthAllByNameWithNotes.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

// Same as the plain by-name listing, except that it sets notesInclusive and notesBox.
ListingStyle style() {
    ListingStyle s;
    s.settings.procedure = PrintBirthAllByNameWithNotes::kProcedure;
    s.settings.key = birkey::NameKey;
    s.settings.filter = "BIR:SkipPrintBirth = 0";
    s.settings.askYearAndAge = true;
    s.title = QStringLiteral("All Birthdays ");
    s.titleWidth = 91;
    s.footerNote = {QStringLiteral("Sorted by Name"), {21, 2, 27, 5}};
    s.footnoteAt = {49, 2, 71, 5};
    // The band is 9 high, compared with 6 in the listing without notes, which leaves room for the
    // 3-high notes box starting at y 4.
    s.band = {4, 0, 210, 9};
    s.notesInclusive = PlacedText{QStringLiteral("Notes inclusive"), {138, 2, 27, 5}};
    s.notesBox = ReportRect{17, 4, 175, 3};
    return s;
}

}  // namespace

PrintBirthAllByNameWithNotes::PrintBirthAllByNameWithNotes() : BirthdayListing(style()) {}

}  // namespace ntx
