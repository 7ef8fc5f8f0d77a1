/*
 * Runs one job on its own QThread, with a DavHttp built on that thread, and lets any thread cancel
 * it. The mutex guards the pointer to that request object; a cancel that comes before the pointer
 * is set is applied when it is set.
 */
#include "platform/dav/DavWorker.h"

#include <QThread>

#include "platform/dav/DavHttp.h"

namespace ntx {

DavWorker::DavWorker(QUrl account, QString user, QString password, Job job, QObject* parent)
    : QObject(parent),
      account_(std::move(account)),
      user_(std::move(user)),
      password_(std::move(password)),
      job_(std::move(job)) {
    thread_ = QThread::create([this] { work(); });
    // Queued: the thread ends on its own; the owner hears of it on its own thread.
    connect(thread_, &QThread::finished, this, &DavWorker::finished, Qt::QueuedConnection);
}

DavWorker::~DavWorker() {
    cancel();
    thread_->wait();
    delete thread_;
}

void DavWorker::start() {
    thread_->start();
}

void DavWorker::cancel() {
    const std::lock_guard<std::mutex> hold(lock_);
    cancelled_ = true;
    if (http_ != nullptr) http_->cancel();
}

void DavWorker::work() {
    DavHttp http(account_, user_, password_);
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (cancelled_) http.cancel();
        http_ = &http;
    }
    job_(http);
    const std::lock_guard<std::mutex> hold(lock_);
    // Cleared under the lock before the stack object is destroyed, so a later cancel() never
    // touches it.
    http_ = nullptr;
}

}  // namespace ntx
