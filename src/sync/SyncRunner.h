#pragma once
// The program's one sync at a time, whether "Sync now" or the automatic sync started it: the
// people (and, when the account asks for it, the birthday calendar) synced on a thread of
// their own with files of their own, so the windows stay in use; how far it has come; Cancel;
// and at the end the time and result kept as the last sync, and word to the windows that
// show people when people changed here. Closing the program during a sync cancels it and
// waits for it to stop.

#include <QObject>
#include <functional>
#include <memory>

#include "data/AppContext.h"
#include "sync/SyncAccount.h"
#include "sync/SyncPeople.h"

namespace ntx {

class DavHttp;
class DavWorker;

class SyncRunner : public QObject {
    Q_OBJECT
  public:
    explicit SyncRunner(AppContext& app, QObject* parent = nullptr);
    ~SyncRunner() override;
    SyncRunner(const SyncRunner&) = delete;
    SyncRunner& operator=(const SyncRunner&) = delete;

    // What a sync does on its thread: syncAccount(); tests give a stand-in that needs no
    // server, to try the windows that start syncs and show their results.
    using Work = std::function<SyncSummary(FileAccessManager& people, DavHttp& http,
                                           const SyncAccount& account, Date today,
                                           const SyncProgress& progress)>;
    void useWork(Work work) { work_ = std::move(work); }

    [[nodiscard]] bool busy() const { return worker_ != nullptr; }
    // Starts a sync with `account` (its password included); false when one is under way.
    bool start(const SyncAccount& account);
    void cancel();
    // How far the sync under way has come (0 to 100).
    [[nodiscard]] int percent() const { return percent_; }

  signals:
    void progressed(int percent);
    // The sync ended (done, failed or cancelled); the last sync is kept in the settings.
    void finished(const ntx::SyncSummary& summary);
    // A sync added, changed or deleted people here.
    void peopleChanged();

  private:
    void ended();

    AppContext& app_;
    Work work_ = syncAccount;
    std::unique_ptr<DavWorker> worker_;
    ThreadContext* files_ = nullptr;  // the sync's own thread of files
    SyncSummary summary_;
    int percent_ = 0;
};

}  // namespace ntx
