#include "reports/ReportProcedures.h"

#include <functional>

#include "data/ThreadContext.h"
#include "reports/Labels_Rpt.h"
#include "reports/PrintA_BirthdayBook.h"
#include "reports/PrintA_BirthdayBookWithNotes.h"
#include "reports/PrintA_SINGLEBirthdayBookWithNotes.h"
#include "reports/PrintBirthAgesToday.h"
#include "reports/PrintBirthAllByName.h"
#include "reports/PrintBirthAllByNameWithNotes.h"
#include "reports/PrintBirthByNameSelectedMonthOnly.h"
#include "reports/PrintBirthByNameSelectedMonthOnlyWithNotes.h"
#include "reports/PrintBirthEmailList.h"
#include "reports/PrintBirthPhoneList.h"
#include "reports/PrintBirthdaysByMonth.h"
#include "reports/PrintBirthdaysByMonthWithNotes.h"
#include "reports/PrintDataIntegrityBirthdayRpt.h"
#include "reports/PrintRemindNoNotes.h"
#include "reports/PrintRemindNoNotesSelectedMonthOnly.h"
#include "reports/PrintRemindWithNotes.h"
#include "reports/PrintRemindWithNotesSelectedMonthOnly.h"
#include "reports/Win_SelectMonth.h"
#include "reports/engine/ReportRun.h"

namespace ntx {
namespace {

// A report's procedure name, the words of the menu item that starts it (its title), and how
// it is made.
struct ReportEntry {
    std::string_view name;
    const char* title;
    std::unique_ptr<Report> (*make)();
};

template <typename R>
std::unique_ptr<Report> make() {
    return std::make_unique<R>();
}

constexpr ReportEntry kReports[] = {
    {PrintBirthdaysByMonth::kProcedure, "Birthdays by Month (Notes excluded)",
     make<PrintBirthdaysByMonth>},
    {PrintBirthdaysByMonthWithNotes::kProcedure, "Birthdays by Month (Notes included)",
     make<PrintBirthdaysByMonthWithNotes>},
    {PrintBirthAllByName::kProcedure, "All Birthdays by Name (Notes excluded)",
     make<PrintBirthAllByName>},
    {PrintBirthAllByNameWithNotes::kProcedure, "All Birthdays by Name (Notes included)",
     make<PrintBirthAllByNameWithNotes>},
    {PrintBirthByNameSelectedMonthOnly::kProcedure,
     "Birthdays for a Selected Month Only (Notes excluded)",
     make<PrintBirthByNameSelectedMonthOnly>},
    {PrintBirthByNameSelectedMonthOnlyWithNotes::kProcedure,
     "Birthdays for a Selected Month Only (Notes included)",
     make<PrintBirthByNameSelectedMonthOnlyWithNotes>},
    {PrintA_BirthdayBook::kProcedure, "Birthday Book (Notes excluded)", make<PrintA_BirthdayBook>},
    {PrintA_BirthdayBookWithNotes::kProcedure, "Birthday Book (Notes included)",
     make<PrintA_BirthdayBookWithNotes>},
    {PrintBirthAgesToday::kProcedure, "Current age - Ages (in Years, Months) as at Today",
     make<PrintBirthAgesToday>},
    {PrintDataIntegrityBirthdayRpt::kProcedure, "Data Integrity Birthday Report",
     make<PrintDataIntegrityBirthdayRpt>},
    {Labels_Rpt::kProcedure, "Address Labels (Avery letter)", make<Labels_Rpt>},
    {PrintBirthPhoneList::kProcedure, "Phone Number List", make<PrintBirthPhoneList>},
    {PrintBirthEmailList::kProcedure, "E-Mail Address List", make<PrintBirthEmailList>},
    {PrintRemindNoNotes::kProcedure, "All Reminders (Notes excluded)", make<PrintRemindNoNotes>},
    {PrintRemindWithNotes::kProcedure, "All Reminders (Notes included)",
     make<PrintRemindWithNotes>},
    {PrintRemindNoNotesSelectedMonthOnly::kProcedure,
     "Reminders for a Selected Month Only (Notes excluded)",
     make<PrintRemindNoNotesSelectedMonthOnly>},
    {PrintRemindWithNotesSelectedMonthOnly::kProcedure,
     "Reminders for a Selected Month Only (Notes included)",
     make<PrintRemindWithNotesSelectedMonthOnly>},
};

// Called on the caller's logical thread for the person in its record buffer. It has no menu
// item; its title names what it prints.
constexpr ReportEntry kPersonPage = {kPersonPageProcedure, "Birthday Book Page",
                                     make<PrintA_SINGLEBirthdayBookWithNotes>};

std::unique_ptr<Report> makeEntry(const ReportEntry& entry) {
    std::unique_ptr<Report> report = entry.make();
    report->setTitle(QString::fromUtf8(entry.title));
    return report;
}

}  // namespace

std::unique_ptr<Report> makeReport(std::string_view procedure) {
    for (const ReportEntry& entry : kReports)
        if (entry.name == procedure) return makeEntry(entry);
    if (procedure == kPersonPage.name) return makeEntry(kPersonPage);
    return nullptr;
}

std::vector<std::string_view> reportProcedures() {
    std::vector<std::string_view> names;
    for (const ReportEntry& entry : kReports) names.push_back(entry.name);
    return names;
}

}  // namespace ntx
