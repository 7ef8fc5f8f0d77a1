#pragma once
// The sync window of the File menu: the CardDAV account (address, user name, password), a
// test of the connection (the search for the account's address books, nothing more), "Sync
// Now" and the time and result of the last sync. The address and user name are kept in the
// settings file under "Sync", as the command line keeps them; the password only in the
// desktop's keyring. The network work runs on a thread of its own, so the windows stay in
// use; a sync shows the progress window, whose Cancel ends the request under way.

#include <QPointer>
#include <functional>
#include <memory>

#include "data/AppContext.h"
#include "platform/base/Result.h"
#include "platform/qt/CalledDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

namespace ntx {

class DavHttp;
class ProgressWindow;

// Where the window keeps and finds the password (the desktop's keyring, a stand-in in tests).
struct SyncPasswordStore {
    std::function<Result<QString>(const QString& key)> read;
    std::function<Status(const QString& key, const QString& password)> save;
};
[[nodiscard]] SyncPasswordStore keyringPasswordStore();

class Win_SyncSettings : public CalledDialog {
    Q_OBJECT
  public:
    // The procedure's name: its settings section, its help and error-manager name.
    static constexpr const char* kProcedure = "Win_SyncSettings";
    // Called on `thread` over `owner`; `changed` after a sync changed people here, `done` when
    // the window has closed.
    static void run(AppContext& app, ThreadContext& thread, QWidget* owner,
                    SyncPasswordStore passwords, std::function<void()> changed,
                    std::function<void()> done);
    ~Win_SyncSettings() override;
    Win_SyncSettings(const Win_SyncSettings&) = delete;
    Win_SyncSettings& operator=(const Win_SyncSettings&) = delete;

  private:
    struct Work;

    Win_SyncSettings(AppContext& app, ThreadContext& thread, QWidget* owner,
                     SyncPasswordStore passwords, std::function<void()> changed,
                     std::function<void()> done);
    void build();
    QPushButton* button(const QString& text, const char* name);
    bool saveAccount();
    bool account(QUrl& url, QString& user, QString& password);
    void testConnection();
    void syncNow();
    void startWork(std::function<void(DavHttp&)> job, std::function<void()> finished);
    void synced();
    void showLastSync();
    void setBusy(bool busy);
    void ending() override;

    AppContext& app_;
    SyncPasswordStore passwords_;
    std::function<void()> changed_;
    QLineEdit* url_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLabel* lastSync_ = nullptr;
    std::unique_ptr<Work> work_;
    QPointer<ProgressWindow> progress_;
};

}  // namespace ntx
