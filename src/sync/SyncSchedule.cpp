/*
 * Decides, once at begin() and then on each minute's timer tick, whether the automatic sync is
 * due, and if it is, hands the saved account and its password to the shared runner. It is due when
 * the automatic sync is on, the runner is idle, and at least the set number of minutes have passed
 * since lastStart_; the first check after construction is always due on time. lastStart_ is set
 * before the account and password are looked up, so a missing account or password is reported once
 * per interval, not each minute.
 */
#include "sync/SyncSchedule.h"

#include "platform/format/Dates.h"
#include "platform/keyring/Keyring.h"
#include "platform/services/UiServices.h"
#include "sync/SyncAccount.h"
#include "sync/SyncRunner.h"

namespace ntx {
namespace {

constexpr int kLookEveryMs = 60 * 1000;

// The minutes since the clock's first day: the same count across midnight.
qint64 minuteOf(const Clock& clock) {
    const HoursMinutes time = toHoursMinutes(clock.now());
    return qint64(clock.today()) * 24 * 60 + time.hours * 60 + time.minutes;
}

}  // namespace

SyncSchedule::SyncSchedule(AppContext& app, SyncRunner& runner, KeyringReader passwords,
                           QObject* parent)
    : QObject(parent), app_(app), runner_(runner), passwords_(std::move(passwords)) {
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, &SyncSchedule::check);
}

void SyncSchedule::begin() {
    check();
    timer_.start();
}

bool SyncSchedule::check() {
    const SyncTiming timing = savedSyncTiming(app_.settings);
    if (!timing.automatic || runner_.busy()) return false;
    const qint64 now = minuteOf(app_.ui.clock);
    // With 30 minutes set and the last start at minute 1000, minute 1029 gives 29 and waits, and
    // minute 1030 starts a sync, so a sync begins within one timer tick of falling due.
    if (lastStart_ && now - *lastStart_ < timing.minutes) return false;
    lastStart_ = now;
    SyncAccount account = savedSyncAccount(app_.settings);
    if (account.url.isEmpty()) {
        emit notStarted(QStringLiteral("No sync account is saved."));
        return false;
    }
    const Result<QString> password = accountPassword(account, QString(), passwords_);
    if (!password) {
        emit notStarted(QString::fromStdString(password.error()));
        return false;
    }
    account.password = *password;
    return runner_.start(account);
}

}  // namespace ntx
