/*
 * Owns the one SyncRunner and the SyncSchedule as Qt children and turns their signals into a
 * status line and a peopleChanged relay for the frame. "Sync now" reaches the same runner through
 * the sync window, so a sync from either source is reported here.
 */
#include "sync/SyncService.h"

#include "sync/SyncRunner.h"
#include "sync/SyncSchedule.h"
#include "sync/Win_SyncSettings.h"

namespace ntx {

SyncService::SyncService(AppContext& app, KeyringReader passwords, QObject* parent)
    : QObject(parent),
      app_(app),
      runner_(new SyncRunner(app, this)),
      schedule_(new SyncSchedule(app, *runner_, std::move(passwords), this)) {
    connect(runner_, &SyncRunner::peopleChanged, this, &SyncService::peopleChanged);
    connect(runner_, &SyncRunner::finished, this, [this](const SyncSummary& summary) {
        // A successful outcome gives the report lines joined by "; "; a failed one gives only the
        // reason, without the counts of what was done before it stopped.
        emit status(summary.outcome
                        ? QStringLiteral("Sync: ") + syncReport(summary).join(QStringLiteral("; "))
                        : QStringLiteral("The sync stopped: ") +
                              QString::fromStdString(summary.outcome.error()));
    });
    connect(schedule_, &SyncSchedule::notStarted, this, [this](const QString& why) {
        emit status(QStringLiteral("The automatic sync did not start: ") + why);
    });
}

void SyncService::begin() {
    schedule_->begin();
}

void SyncService::openWindow(ThreadContext& thread, QWidget* owner, SyncPasswordStore passwords,
                             std::function<void()> done) {
    Win_SyncSettings::run(app_, thread, owner, std::move(passwords), *runner_, std::move(done));
}

}  // namespace ntx
