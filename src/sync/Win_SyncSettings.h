#pragma once
// The sync window of the File menu: the CardDAV account (address, user name, password),
// whether the birthdays go to a calendar too, the automatic sync and its interval, a test of
// the connection (the search for the account's address books, nothing more), "Sync now" and
// the time and result of the last sync. The account is kept in the settings file under
// "Sync", as the command line keeps it; the password only in the desktop's keyring. The
// network work runs on a thread of its own, so the windows stay in use; a sync shows the
// progress window, whose Cancel ends the request under way. A sync the window did not start
// (the automatic one) shows its progress here too when "Sync now" is pressed during it.

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "data/AppContext.h"
#include "platform/base/Result.h"
#include "platform/qt/CalledDialog.h"

class QCheckBox;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace ntx {

class DavWorker;
class ProgressWindow;
class SyncRunner;
struct SyncAccount;
struct SyncSummary;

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
    // Called on `thread` over `owner`; syncs through `runner`, the program's one; `done` when
    // the window has closed.
    static void run(AppContext& app, ThreadContext& thread, QWidget* owner,
                    SyncPasswordStore passwords, SyncRunner& runner, std::function<void()> done);
    ~Win_SyncSettings() override;
    Win_SyncSettings(const Win_SyncSettings&) = delete;
    Win_SyncSettings& operator=(const Win_SyncSettings&) = delete;

  private:
    Win_SyncSettings(AppContext& app, ThreadContext& thread, QWidget* owner,
                     SyncPasswordStore passwords, SyncRunner& runner, std::function<void()> done);
    void build();
    void buildAccount(QVBoxLayout* layout);
    void buildTiming(QVBoxLayout* layout);
    void buildButtons(QVBoxLayout* layout);
    QPushButton* button(const QString& text, const char* name);
    void saveAccount(const SyncAccount& entered);
    [[nodiscard]] Result<SyncAccount> enteredAccount() const;
    std::optional<SyncAccount> checkedAccount();
    void testConnection();
    void testThenSave();
    // What a test of the connection found: a line for the user, or why it failed.
    using TestAnswer = std::function<void(const Result<std::string>& answer)>;
    void startTest(const SyncAccount& account, TestAnswer then);
    void saveAndClose(const SyncAccount& account);
    [[nodiscard]] QString entered() const;
    void syncNow();
    void showProgress();
    void synced(const SyncSummary& summary);
    void setBusy(bool busy);
    void ending() override;

    AppContext& app_;
    SyncPasswordStore passwords_;
    SyncRunner& runner_;
    QLineEdit* url_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* calendar_ = nullptr;
    QCheckBox* automatic_ = nullptr;
    QSpinBox* minutes_ = nullptr;
    QLabel* lastSync_ = nullptr;
    std::unique_ptr<DavWorker> test_;
    QPointer<ProgressWindow> progress_;
    bool syncing_ = false;  // this window asked for the sync under way
    QString known_;         // the account as it was opened or last tested well (entered())
};

}  // namespace ntx
