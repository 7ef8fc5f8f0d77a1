/*
 * Configures the shared birthday listing for everyone in name order. style() fills a ListingStyle
 * with the name key, the print filter, the title and the footer layout, and the constructor hands
 * it to BirthdayListing.
 */
#include "reports/PrintBirthAllByName.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

ListingStyle style() {
    ListingStyle s;
    s.settings.procedure = PrintBirthAllByName::kProcedure;
    s.settings.key = birkey::NameKey;
    s.settings.filter = "BIR:SkipPrintBirth = 0";
    s.settings.askYearAndAge = true;
    s.title = QStringLiteral("All Birthdays ");
    s.titleWidth = 59;
    s.footerNote = {QStringLiteral("Sorted by name."), {21, 2, 26, 5}};
    s.footnoteAt = {48, 2, 71, 5};
    s.band = {4, 0, 201, 6};
    s.lineY = 1;
    return s;
}

}  // namespace

PrintBirthAllByName::PrintBirthAllByName() : BirthdayListing(style()) {}

}  // namespace ntx
