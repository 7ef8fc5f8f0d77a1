/*
 * Registers the two maintenance procedures by name, each as a lambda that holds `app` by
 * reference, so `app` must outlive the procedure table.
 */
#include "maintenance/Maintenance.h"

#include "data/AppContext.h"
#include "maintenance/UpdateAges.h"
#include "maintenance/Win_BackupData.h"

namespace ntx {

void registerMaintenanceProcedures(AppContext& app, QWidget* frame) {
    app.procedures.add("UpdateAges", ProcedureRun::NewThread,
                       [&app, frame](const ProcedureCall&) { UpdateAges::start(app, frame); });
    app.procedures.add("Win_BackupData", ProcedureRun::CallersThread,
                       [&app](const ProcedureCall& call) {
                           // The caller's thread, widget and done callback pass straight on to the
                           // window; callerThread is dereferenced, so it must not be null here.
                           Win_BackupData::run(app, *call.callerThread, call.caller, call.done);
                       });
}

}  // namespace ntx
