#include "reports/ReportProcedures.h"

#include <functional>

#include "data/ThreadContext.h"
#include "reports/Labels_Rpt.h"
#include "reports/PrintA_SINGLEBirthdayBookWithNotes.h"
#include "reports/PrintBirthAgesToday.h"
#include "reports/PrintDataIntegrityBirthdayRpt.h"
#include "reports/StyledReports.h"
#include "reports/Win_SelectMonth.h"
#include "reports/engine/ReportRun.h"

namespace ntx {
namespace {

// A report's procedure name, the words of the menu item that starts it (its title), and how
// it is made from its name: the reports that differ only in style are rows of one table
// (StyledReports.h), the others classes of their own.
struct ReportEntry {
    std::string_view name;
    const char* title;
    std::unique_ptr<Report> (*make)(std::string_view name);
};

template <typename R>
std::unique_ptr<Report> make(std::string_view /*name*/) {
    return std::make_unique<R>();
}

constexpr ReportEntry kReports[] = {
    {kPrintBirthdaysByMonth, "Birthdays by Month (Notes excluded)", makeStyledReport},
    {kPrintBirthdaysByMonthWithNotes, "Birthdays by Month (Notes included)", makeStyledReport},
    {kPrintBirthAllByName, "All Birthdays by Name (Notes excluded)", makeStyledReport},
    {kPrintBirthAllByNameWithNotes, "All Birthdays by Name (Notes included)", makeStyledReport},
    {kPrintBirthByNameSelectedMonthOnly, "Birthdays for a Selected Month Only (Notes excluded)",
     makeStyledReport},
    {kPrintBirthByNameSelectedMonthOnlyWithNotes,
     "Birthdays for a Selected Month Only (Notes included)", makeStyledReport},
    {kPrintA_BirthdayBook, "Birthday Book (Notes excluded)", makeStyledReport},
    {kPrintA_BirthdayBookWithNotes, "Birthday Book (Notes included)", makeStyledReport},
    {PrintBirthAgesToday::kProcedure, "Current age - Ages (in Years, Months) as at Today",
     make<PrintBirthAgesToday>},
    {PrintDataIntegrityBirthdayRpt::kProcedure, "Data Integrity Birthday Report",
     make<PrintDataIntegrityBirthdayRpt>},
    {Labels_Rpt::kProcedure, "Address Labels (Avery letter)", make<Labels_Rpt>},
    {kPrintBirthPhoneList, "Phone Number List", makeStyledReport},
    {kPrintBirthEmailList, "E-Mail Address List", makeStyledReport},
    {kPrintRemindNoNotes, "All Reminders (Notes excluded)", makeStyledReport},
    {kPrintRemindWithNotes, "All Reminders (Notes included)", makeStyledReport},
    {kPrintRemindNoNotesSelectedMonthOnly, "Reminders for a Selected Month Only (Notes excluded)",
     makeStyledReport},
    {kPrintRemindWithNotesSelectedMonthOnly, "Reminders for a Selected Month Only (Notes included)",
     makeStyledReport},
};

// Called on the caller's logical thread for the person in its record buffer. It has no menu
// item; its title names what it prints.
constexpr ReportEntry kPersonPage = {kPersonPageProcedure, "Birthday Book Page",
                                     make<PrintA_SINGLEBirthdayBookWithNotes>};

std::unique_ptr<Report> makeEntry(const ReportEntry& entry) {
    std::unique_ptr<Report> report = entry.make(entry.name);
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
