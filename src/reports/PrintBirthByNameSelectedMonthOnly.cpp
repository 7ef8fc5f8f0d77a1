/*
 * Configures the birthday listing for one chosen month. The filter compares the birth month with
 * GLO:RptMonth, selectMonth asks for that month, and the birthday-month key orders the people by
 * day.
 */
#include "reports/PrintBirthByNameSelectedMonthOnly.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

ListingStyle style() {
    ListingStyle s;
    s.settings.procedure = PrintBirthByNameSelectedMonthOnly::kProcedure;
    s.settings.key = birkey::BirthdayMonthKey;
    s.settings.filter = "MONTH(BIR:DOB) = GLO:RptMonth AND BIR:SkipPrintBirth = 0";
    s.settings.askYearAndAge = true;
    s.title = QStringLiteral("Birthdays");
    s.titleWidth = 59;
    s.footerNote = {QStringLiteral("For a selected Month only (sorted by day)."), {21, 2, 69, 5}};
    s.footnoteAt = {92, 2, 68, 5};
    s.band = {4, 0, 201, 6};
    s.lineY = 1;
    s.settings.selectMonth = true;
    return s;
}

}  // namespace

PrintBirthByNameSelectedMonthOnly::PrintBirthByNameSelectedMonthOnly() : BirthdayListing(style()) {}

}  // namespace ntx
