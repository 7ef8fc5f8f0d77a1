#pragma once
// The automatic sync: when the sync window's "Sync at start-up and every N minutes" is on, a
// sync starts as the program starts and again each time N minutes have passed since the last
// one began (by the program's clock), while the program runs. It works quietly: no window opens,
// the result is kept as the last sync and told in the frame's status bar, and the lists show what
// arrived. The settings are read again each time, so a change in the sync window counts from then
// on. A sync already under way (a "Sync now") is not disturbed.

#include <QObject>
#include <QTimer>
#include <optional>

#include "data/AppContext.h"
#include "sync/SyncPassword.h"

namespace ntx {

class SyncRunner;

class SyncSchedule : public QObject {
    Q_OBJECT
  public:
    // `passwords` reads the account's password from the keyring (NATALIX_SYNC_PASSWORD goes
    // first when set).
    SyncSchedule(AppContext& app, SyncRunner& runner, KeyringReader passwords,
                 QObject* parent = nullptr);

    // The program has started: a sync now when the automatic sync is on, then a look each
    // minute.
    void begin();
    // Starts a sync when one is due; true when it started one.
    bool check();

  signals:
    // A sync was due but could not start (no account, no password): why.
    void notStarted(const QString& why);

  private:
    AppContext& app_;
    SyncRunner& runner_;
    KeyringReader passwords_;
    QTimer timer_;
    std::optional<qint64> lastStart_;  // the minute, by the program's clock, of the last start
};

}  // namespace ntx
