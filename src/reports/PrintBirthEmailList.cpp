/*
 * Configures the contact list for e-mail addresses: the style sets the filter, the title and
 * headings, one e-mail column beside the name, a 10-point font and the footer note.
 */
#include "reports/PrintBirthEmailList.h"

#include "data/BirthdayFile.h"

namespace ntx {
namespace {

ContactStyle style() {
    ContactStyle s;
    s.procedure = PrintBirthEmailList::kProcedure;
    // CLIP drops trailing spaces, so a blank address fails the test and the record is left out, as
    // the footer note says.
    s.filter = "CLIP(BIR:Email) > '' ";
    s.title = QStringLiteral("E-Mail List");
    s.headings = {{QStringLiteral("Name"), {7, 31, 22, 4}},
                  {QStringLiteral("E-Mail address"), {94, 31, 48, 4}}};
    s.ruleLength = 188;
    s.nameAt = {3, 0, 86, 5};
    s.columns = {{bir::EMAIL, {90, 0, 105, 6}, "s55"}};
    s.font = reportFont(10);
    s.footerNote = QStringLiteral("Excludes records with no e-mail address.");
    s.footerNoteAt = {94, 2, 66, 5};
    return s;
}

}  // namespace

PrintBirthEmailList::PrintBirthEmailList() : ContactList(style()) {}

}  // namespace ntx
