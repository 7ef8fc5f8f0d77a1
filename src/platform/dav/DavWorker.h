#pragma once
// A piece of network work on a thread of its own, so that the windows stay in use while it
// waits on a server: the job runs with a request object made on that thread for the account's
// address, user name and password (DavHttp gives the password only to that server); cancel() ends
// the request under way (and every later one); finished() follows on the thread that owns the
// worker once the job has returned. Destroying the worker cancels the job and waits for its thread.

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <mutex>

namespace ntx {

class DavHttp;

class DavWorker : public QObject {
    Q_OBJECT
  public:
    using Job = std::function<void(DavHttp&)>;

    DavWorker(QUrl account, QString user, QString password, Job job, QObject* parent = nullptr);
    ~DavWorker() override;
    DavWorker(const DavWorker&) = delete;
    DavWorker& operator=(const DavWorker&) = delete;

    void start();
    // Any time, also before start() or after the job ended.
    void cancel();

  signals:
    void finished();

  private:
    void work();

    QUrl account_;
    QString user_;
    QString password_;
    Job job_;
    QThread* thread_ = nullptr;
    std::mutex lock_;  // keeps the request object alive while it is cancelled
    DavHttp* http_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace ntx
