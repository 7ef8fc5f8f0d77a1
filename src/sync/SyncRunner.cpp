#include "sync/SyncRunner.h"

#include <QMetaObject>

#include "platform/dav/DavWorker.h"

namespace ntx {

SyncRunner::SyncRunner(AppContext& app, QObject* parent) : QObject(parent), app_(app) {}

SyncRunner::~SyncRunner() {
    if (!worker_) return;
    disconnect(worker_.get(), nullptr, this, nullptr);
    worker_.reset();  // cancels and waits
    app_.threads.end(files_->number());
}

bool SyncRunner::start(const SyncAccount& account) {
    if (worker_) return false;
    files_ = &app_.threads.start();
    files_->files().birthdays().errors().setCollecting(true);
    percent_ = 0;
    summary_ = {};
    const Date today = app_.ui.clock.today();
    FileAccessManager& people = files_->files().birthdays();
    // The sync's thread tells of its progress through this object's own thread.
    const SyncProgress tell = [this](int percent) {
        QMetaObject::invokeMethod(
            this,
            [this, percent] {
                percent_ = percent;
                emit progressed(percent);
            },
            Qt::QueuedConnection);
    };
    worker_ = std::make_unique<DavWorker>(
        account.url, account.user, account.password,
        [this, &people, account, today, tell, work = work_](DavHttp& http) {
            summary_ = work(people, http, account, today, tell);
        });
    connect(worker_.get(), &DavWorker::finished, this, &SyncRunner::ended);
    worker_->start();
    return true;
}

void SyncRunner::cancel() {
    if (worker_) worker_->cancel();
}

void SyncRunner::ended() {
    // The worker is the sender of the signal that brought us here: it goes once that is over.
    worker_.release()->deleteLater();
    app_.threads.end(files_->number());
    files_ = nullptr;
    keepLastSync(app_.settings, app_.ui.clock, summary_);
    const SyncCounts& here = summary_.here;
    if (here.added + here.changed + here.deleted > 0) emit peopleChanged();
    emit finished(summary_);
}

}  // namespace ntx
