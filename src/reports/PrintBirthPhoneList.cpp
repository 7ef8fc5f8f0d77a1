/*
 * Configures the contact list for phone numbers. The style sets the filter, the title, five
 * headings and four 34-wide number columns beside a 61-wide name.
 */
#include "reports/PrintBirthPhoneList.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

ContactStyle style() {
    ContactStyle s;
    s.procedure = PrintBirthPhoneList::kProcedure;
    // A record is kept when any one of the four numbers is not blank after clipping. Only a record
    // with all four empty is dropped.
    s.filter =
        "CLIP(BIR:HomePhone) > '' OR CLIP(BIR:WorkPhone) > ''  OR CLIP(BIR:MobilePhone) > '' OR "
        "CLIP(BIR:Fax)>''";
    s.title = QStringLiteral("Phone List");
    s.headings = {{QStringLiteral("Name"), {7, 31, 22, 4}},
                  {QStringLiteral("Home"), {68, 31, 11, 4}},
                  {QStringLiteral("Work"), {103, 31, 11, 4}},
                  {QStringLiteral("Mobile"), {138, 31, 11, 4}},
                  {QStringLiteral("Fax"), {173, 30, 11, 4}}};
    s.ruleLength = 191;
    s.nameAt = {3, 0, 61, 5};
    s.columns = {{bir::HOMEPHONE, {65, 0, 34, 5}, "s25"},
                 {bir::WORKPHONE, {99, 0, 34, 5}, "s25"},
                 {bir::MOBILEPHONE, {134, 0, 34, 5}, "s25"},
                 {bir::FAX, {169, 0, 34, 5}, "s25"}};
    // A narrow 10-point face, so that four number columns fit side by side across the page.
    s.font = reportFont(10, ReportFace::ArialNarrow);
    s.footerNote = QStringLiteral("Excludes records with no phone numbers.");
    s.footerNoteAt = {71, 2, 69, 6};
    return s;
}

}  // namespace

PrintBirthPhoneList::PrintBirthPhoneList() : ContactList(style()) {}

}  // namespace ntx
