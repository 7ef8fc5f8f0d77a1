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
    {"PrintBirthdaysByMonth", "Birthdays by Month (Notes excluded)", make<PrintBirthdaysByMonth>},
    {"PrintBirthdaysByMonthWithNotes", "Birthdays by Month (Notes included)",
     make<PrintBirthdaysByMonthWithNotes>},
    {"PrintBirthAllByName", "All Birthdays by Name (Notes excluded)", make<PrintBirthAllByName>},
    {"PrintBirthAllByNameWithNotes", "All Birthdays by Name (Notes included)",
     make<PrintBirthAllByNameWithNotes>},
    {"PrintBirthByNameSelectedMonthOnly", "Birthdays for a Selected Month Only (Notes excluded)",
     make<PrintBirthByNameSelectedMonthOnly>},
    {"PrintBirthByNameSelectedMonthOnlyWithNotes",
     "Birthdays for a Selected Month Only (Notes included)",
     make<PrintBirthByNameSelectedMonthOnlyWithNotes>},
    {"PrintA_BirthdayBook", "Birthday Book (Notes excluded)", make<PrintA_BirthdayBook>},
    {"PrintA_BirthdayBookWithNotes", "Birthday Book (Notes included)",
     make<PrintA_BirthdayBookWithNotes>},
    {"PrintBirthAgesToday", "Current age - Ages (in Years, Months) as at Today",
     make<PrintBirthAgesToday>},
    {"PrintDataIntegrityBirthdayRpt", "Data Integrity Birthday Report",
     make<PrintDataIntegrityBirthdayRpt>},
    {"Labels_Rpt", "Address Labels (Avery letter)", make<Labels_Rpt>},
    {"PrintBirthPhoneList", "Phone Number List", make<PrintBirthPhoneList>},
    {"PrintBirthEmailList", "E-Mail Address List", make<PrintBirthEmailList>},
    {"PrintRemindNoNotes", "All Reminders (Notes excluded)", make<PrintRemindNoNotes>},
    {"PrintRemindWithNotes", "All Reminders (Notes included)", make<PrintRemindWithNotes>},
    {"PrintRemindNoNotesSelectedMonthOnly", "Reminders for a Selected Month Only (Notes excluded)",
     make<PrintRemindNoNotesSelectedMonthOnly>},
    {"PrintRemindWithNotesSelectedMonthOnly",
     "Reminders for a Selected Month Only (Notes included)",
     make<PrintRemindWithNotesSelectedMonthOnly>},
};

// Called on the caller's logical thread for the person in its record buffer. It has no menu
// item; its title names what it prints.
constexpr ReportEntry kPersonPage = {"PrintA_SINGLEBirthdayBookWithNotes", "Birthday Book Page",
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

void registerReports(AppContext& app, QWidget* frame) {
    for (const ReportEntry& entry : kReports) {
        app.procedures.add(
            std::string(entry.name), ProcedureRun::NewThread,
            [&app, frame, &entry](const ProcedureCall&) {
                ThreadContext& thread = app.threads.start();
                ReportRun::start(app, makeEntry(entry), {&thread, true, frame, {}, {}});
            });
    }
    // The caller waits (its own choice, through `done`) until the preview has closed.
    app.procedures.add(std::string(kPersonPage.name), ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           ReportRun::start(app, makeEntry(kPersonPage),
                                            {call.callerThread, false, call.caller, call.done, {}});
                       });
    app.procedures.add("Win_SelectMonth", ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           Win_SelectMonth::run(app, *call.callerThread, call.caller, call.done);
                       });
}

}  // namespace ntx
