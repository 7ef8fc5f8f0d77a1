#pragma once
// The program's sync while its frame is open: the one runner that "Sync now" and the automatic
// sync share, the automatic sync's schedule, and what they tell the frame: a line for its
// status bar and word that people changed here. The shell makes one beside the frame, opens
// the sync window through it, and starts the automatic sync once the frame shows.

#include <QObject>
#include <QString>
#include <functional>

#include "data/AppContext.h"
#include "sync/SyncPassword.h"

class QWidget;

namespace ntx {

class SyncRunner;
class SyncSchedule;
struct SyncPasswordStore;

class SyncService : public QObject {
    Q_OBJECT
  public:
    // `passwords` reads the account's password for the automatic sync; the runner and the
    // schedule are children of this object.
    SyncService(AppContext& app, KeyringReader passwords, QObject* parent = nullptr);

    [[nodiscard]] SyncRunner& runner() { return *runner_; }
    // Starts the automatic sync: a sync now when it is on, then a look each minute.
    void begin();
    // Opens the sync window on `thread` over `owner`, with the password kept in `passwords`;
    // `done` when the window has closed.
    void openWindow(ThreadContext& thread, QWidget* owner, SyncPasswordStore passwords,
                    std::function<void()> done);

  signals:
    // A line for the frame's status bar: a sync's result, or why the automatic one did not
    // start.
    void status(const QString& line);
    // A sync added, changed or deleted people here.
    void peopleChanged();

  private:
    AppContext& app_;
    SyncRunner* runner_;
    SyncSchedule* schedule_;
};

}  // namespace ntx
