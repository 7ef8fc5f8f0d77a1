#include "reports/ReportProcedures.h"

#include <functional>

#include "data/ThreadContext.h"
#include "reports/PrintBirthAllByName.h"
#include "reports/PrintBirthAllByNameWithNotes.h"
#include "reports/PrintBirthByNameSelectedMonthOnly.h"
#include "reports/PrintBirthByNameSelectedMonthOnlyWithNotes.h"
#include "reports/PrintBirthdaysByMonth.h"
#include "reports/PrintBirthdaysByMonthWithNotes.h"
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
};

}  // namespace

std::unique_ptr<Report> makeReport(std::string_view procedure) {
    for (const ReportEntry& entry : kReports)
        if (entry.name == procedure) return entry.make();
    return nullptr;
}

std::vector<std::string_view> reportNames() {
    std::vector<std::string_view> names;
    for (const ReportEntry& entry : kReports) names.push_back(entry.name);
    return names;
}

void registerReports(AppContext& app, QWidget* frame) {
    for (const ReportEntry& entry : kReports) {
        app.procedures.add(std::string(entry.name), ProcedureRun::NewThread,
                           [&app, frame, make = entry.make](const ProcedureCall&) {
                               ThreadContext& thread = app.threads.start();
                               ReportRun::start(app, make(), {&thread, true, frame, {}, {}});
                           });
    }
    app.procedures.add("Win_SelectMonth", ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           Win_SelectMonth::run(app, *call.callerThread, call.caller, call.done);
                       });
}

}  // namespace ntx
