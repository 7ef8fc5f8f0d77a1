/*
 * Fills the application's procedure registry, mapping each procedure name to a runner and to
 * whether it gets a new thread or runs on the caller's. New-thread runners open their own window
 * in the frame's window area. Caller's-thread runners take the caller's thread, owner window and
 * done callback from the ProcedureCall and pass them on. Several runners also tie the frame in:
 * they refresh open birthday lists after saves, imports and syncs, and recount reminders when a
 * reminder list closes. Every lambda keeps app and frame by reference, so both must outlive the
 * registry.
 */
#include "shell/Procedures.h"

#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>

#include "birthdays/BrowseBirthdays.h"
#include "birthdays/UpdateBirthdays.h"
#include "data/AppContext.h"
#include "data/ThreadContext.h"
#include "exchange/ExportPeople.h"
#include "exchange/ImportPeople.h"
#include "find/Win_FindPeople.h"
#include "maintenance/UpdateAges.h"
#include "maintenance/Win_BackupData.h"
#include "reminders/BrowseReminders.h"
#include "reports/ReportProcedures.h"
#include "reports/Win_SelectMonth.h"
#include "reports/engine/ReportRun.h"
#include "shell/AboutProgram.h"
#include "shell/Main.h"
#include "sync/SyncService.h"
#include "sync/Win_SyncSettings.h"
#include "upcoming/BrowseUpcomingBirthdays.h"
#include "upcoming/Win_ReminderSettings.h"

namespace ntx {
namespace {

// The tab the open birthday list shows, for the export of its people.
std::optional<ListTab> birthdayListTab(QMdiArea* area) {
    // Takes the first birthday list child that has a tab bar named CURRENTTAB. A list without one
    // is passed over, and with no list open the export gets no tab.
    for (QMdiSubWindow* child : area->subWindowList()) {
        if (qobject_cast<BrowseBirthdays*>(child->widget()) == nullptr) continue;
        if (const auto* tabs = child->widget()->findChild<QTabBar*>(QStringLiteral("CURRENTTAB")))
            return ListTab{tabs->currentIndex(), tabs->tabText(tabs->currentIndex())};
    }
    return std::nullopt;
}

void registerLists(AppContext& app, Main& frame) {
    // New-thread runners take nothing from the call; everything they need comes from app and the
    // frame's window area.
    app.procedures.add(
        BrowseBirthdays::kProcedure, ProcedureRun::NewThread,
        [&app, &frame](const ProcedureCall&) { BrowseBirthdays::start(app, frame.mdiArea()); });
    app.procedures.add(BrowseReminders::kProcedure, ProcedureRun::NewThread,
                       [&app, &frame](const ProcedureCall&) {
                           // start can return no list. When it returns one, UniqueConnection keeps
                           // a repeated connect of the same list from recounting twice when it
                           // closes.
                           if (auto* list = BrowseReminders::start(app, frame.mdiArea()))
                               QObject::connect(list, &BrowseReminders::closing, &frame,
                                                &Main::recountReminders, Qt::UniqueConnection);
                       });
}

// The upcoming birthdays and the search for people, and the person form they open on their
// own threads (they know it only by its name).
void registerReminding(AppContext& app, Main& frame) {
    app.procedures.add(BrowseUpcomingBirthdays::kProcedure, ProcedureRun::NewThread,
                       [&app, &frame](const ProcedureCall&) {
                           BrowseUpcomingBirthdays::start(app, frame.mdiArea());
                       });
    app.procedures.add(
        Win_FindPeople::kProcedure, ProcedureRun::NewThread,
        [&app, &frame](const ProcedureCall&) { Win_FindPeople::start(app, frame.mdiArea()); });
    // Caller's-thread runners dereference call.callerThread, so every call of these names needs a
    // caller thread.
    app.procedures.add(Win_ReminderSettings::kProcedure, ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           Win_ReminderSettings::run(app, *call.callerThread, call.caller,
                                                     call.done);
                       });
    // An open birthday list shows what the form saved.
    app.procedures.add(UpdateBirthdays::kProcedure, ProcedureRun::CallersThread,
                       [&app, &frame](const ProcedureCall& call) {
                           UpdateBirthdays::run(app, *call.callerThread, call.caller,
                                                [&frame, done = call.done](std::uint8_t) {
                                                    frame.showPeopleChanges();
                                                    if (done) done();
                                                });
                       });
}

void registerReports(AppContext& app, Main& frame) {
    // Each report name gets its own runner, which starts a fresh thread for the run with the frame
    // as owner. name is captured as a view, so the strings reportProcedures() lists must last as
    // long as the registry.
    for (const std::string_view name : reportProcedures()) {
        app.procedures.add(
            std::string(name), ProcedureRun::NewThread, [&app, &frame, name](const ProcedureCall&) {
                ThreadContext& thread = app.threads.start();
                ReportRun::start(app, makeReport(name), {&thread, true, &frame, {}, {}});
            });
    }
    // The caller waits (its own choice, through `done`) until the preview has closed.
    app.procedures.add(kPersonPageProcedure, ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           // Unlike the listed reports, this one reuses the caller's thread and
                           // owner window and hands on call.done.
                           ReportRun::start(app, makeReport(kPersonPageProcedure),
                                            {call.callerThread, false, call.caller, call.done, {}});
                       });
    app.procedures.add(Win_SelectMonth::kProcedure, ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           Win_SelectMonth::run(app, *call.callerThread, call.caller, call.done);
                       });
}

void registerMaintenance(AppContext& app, Main& frame) {
    app.procedures.add(UpdateAges::kProcedure, ProcedureRun::NewThread,
                       [&app, &frame](const ProcedureCall&) { UpdateAges::start(app, &frame); });
    app.procedures.add(Win_BackupData::kProcedure, ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           Win_BackupData::run(app, *call.callerThread, call.caller, call.done);
                       });
}

void registerExchange(AppContext& app, Main& frame) {
    app.procedures.add(ImportPeople::kProcedure, ProcedureRun::CallersThread,
                       [&app, &frame](const ProcedureCall& call) {
                           // Every open birthday list shows the people an import added.
                           ImportPeople::run(app, call.caller,
                                             [&frame] { frame.showPeopleChanges(); });
                       });
    app.procedures.add(ExportPeople::kProcedure, ProcedureRun::CallersThread,
                       [&app, &frame](const ProcedureCall& call) {
                           // The tab is read when the command runs, so the export follows whatever
                           // the open birthday list shows at that moment.
                           ExportPeople::run(app, *call.callerThread, call.caller,
                                             birthdayListTab(frame.mdiArea()), call.done);
                       });
}

// The sync window opens through the frame's one sync, whose results the status bar tells and
// whose people every open birthday list shows.
void registerSync(AppContext& app, Main& frame) {
    SyncService& sync = frame.sync();
    // These connections are made once, at registration, not per opening. Every opening of the sync
    // window goes through this same sync object.
    QObject::connect(&sync, &SyncService::peopleChanged, &frame, &Main::showPeopleChanges);
    QObject::connect(&sync, &SyncService::status, &frame,
                     [&frame](const QString& line) { frame.statusBar()->showMessage(line); });
    app.procedures.add(Win_SyncSettings::kProcedure, ProcedureRun::CallersThread,
                       [&sync](const ProcedureCall& call) {
                           // The password store is fetched at each opening and passed along with
                           // the caller's thread, owner window and done.
                           sync.openWindow(*call.callerThread, call.caller, keyringPasswordStore(),
                                           call.done);
                       });
}

}  // namespace

// About is the only procedure registered here directly; the rest come from the grouped helpers
// above.
void registerProcedures(AppContext& app, Main& frame) {
    registerLists(app, frame);
    registerReminding(app, frame);
    app.procedures.add(AboutProgram::kProcedure, ProcedureRun::NewThread,
                       [&app, &frame](const ProcedureCall&) { AboutProgram::start(app, &frame); });
    registerReports(app, frame);
    registerMaintenance(app, frame);
    registerExchange(app, frame);
    registerSync(app, frame);
}

}  // namespace ntx
