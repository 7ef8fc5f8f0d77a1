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

struct ReportEntry {
    std::string_view name;
    std::unique_ptr<Report> (*make)();
};

template <typename R>
std::unique_ptr<Report> make() {
    return std::make_unique<R>();
}

constexpr ReportEntry kReports[] = {
    {"PrintBirthdaysByMonth", make<PrintBirthdaysByMonth>},
    {"PrintBirthdaysByMonthWithNotes", make<PrintBirthdaysByMonthWithNotes>},
    {"PrintBirthAllByName", make<PrintBirthAllByName>},
    {"PrintBirthAllByNameWithNotes", make<PrintBirthAllByNameWithNotes>},
    {"PrintBirthByNameSelectedMonthOnly", make<PrintBirthByNameSelectedMonthOnly>},
    {"PrintBirthByNameSelectedMonthOnlyWithNotes",
     make<PrintBirthByNameSelectedMonthOnlyWithNotes>},
    {"PrintA_BirthdayBook", make<PrintA_BirthdayBook>},
    {"PrintA_BirthdayBookWithNotes", make<PrintA_BirthdayBookWithNotes>},
    {"PrintBirthAgesToday", make<PrintBirthAgesToday>},
    {"PrintDataIntegrityBirthdayRpt", make<PrintDataIntegrityBirthdayRpt>},
    {"Labels_Rpt", make<Labels_Rpt>},
    {"PrintBirthPhoneList", make<PrintBirthPhoneList>},
    {"PrintBirthEmailList", make<PrintBirthEmailList>},
    {"PrintRemindNoNotes", make<PrintRemindNoNotes>},
    {"PrintRemindWithNotes", make<PrintRemindWithNotes>},
    {"PrintRemindNoNotesSelectedMonthOnly", make<PrintRemindNoNotesSelectedMonthOnly>},
    {"PrintRemindWithNotesSelectedMonthOnly", make<PrintRemindWithNotesSelectedMonthOnly>},
};

// Called on the caller's logical thread for the person in its record buffer.
constexpr std::string_view kPersonPage = "PrintA_SINGLEBirthdayBookWithNotes";

}  // namespace

std::unique_ptr<Report> makeReport(std::string_view procedure) {
    for (const ReportEntry& entry : kReports)
        if (entry.name == procedure) return entry.make();
    if (procedure == kPersonPage) return std::make_unique<PrintA_SINGLEBirthdayBookWithNotes>();
    return nullptr;
}

void registerReports(AppContext& app, QWidget* frame) {
    for (const ReportEntry& entry : kReports) {
        app.procedures.add(std::string(entry.name), ProcedureRun::NewThread,
                           [&app, frame, make = entry.make](const ProcedureCall&) {
                               ThreadContext& thread = app.threads.start();
                               ReportRun::start(app, make(), {&thread, true, frame, {}, {}});
                           });
    }
    // The caller waits (its own choice, through `done`) until the preview has closed.
    app.procedures.add(
        std::string(kPersonPage), ProcedureRun::CallersThread, [&app](const ProcedureCall& call) {
            ReportRun::start(app, std::make_unique<PrintA_SINGLEBirthdayBookWithNotes>(),
                             {call.callerThread, false, call.caller, call.done, {}});
        });
    app.procedures.add("Win_SelectMonth", ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           Win_SelectMonth::run(app, *call.callerThread, call.caller, call.done);
                       });
}

}  // namespace ntx
