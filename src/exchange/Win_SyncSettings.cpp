/*
 * Runs the window for the CardDAV sync account: address, user name and password fields, a
 * connection test, Sync Now, and the last sync's time and result. The address and user name are
 * read from and written to the "Sync" section of the settings, and the password goes through the
 * SyncPasswordStore functions. Test and sync both go through startWork, which runs the network job
 * on a new QThread with a DavHttp of its own. The Work object is shared by both threads, with its
 * request pointer and cancel flag guarded by a mutex. The finished callback, synced and ending run
 * on the window's thread, and ending cancels and waits for any work still running.
 */
#include "exchange/Win_SyncSettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <cstdio>
#include <mutex>

#include "exchange/SyncPeople.h"
#include "platform/dav/CardDavDiscovery.h"
#include "platform/dav/DavUrlPolicy.h"
#include "platform/keyring/Keyring.h"
#include "platform/keyring/SyncPassword.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/ProgressWindow.h"

namespace ntx {
namespace {

constexpr std::string_view kSection = "Sync";
constexpr std::string_view kUrlKey = "URL";
constexpr std::string_view kUserKey = "User";
constexpr std::string_view kLastTimeKey = "LastSync";
constexpr std::string_view kLastResultKey = "LastResult";
constexpr const char* kCaption = "Synchronise";

QString fetched(const SettingsStore& settings, std::string_view key) {
    return QString::fromStdString(settings.fetchValue(kSection, key).value_or(""));
}

std::string joined(const QStringList& lines, const char* between) {
    return lines.join(QString::fromLatin1(between)).toStdString();
}

// "2026-12-13 17:20" from the UI clock.
std::string stamp(const Clock& clock) {
    const YearMonthDay day = toYearMonthDay(clock.today());
    const HoursMinutes time = toHoursMinutes(clock.now());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", day.year, day.month, day.day,
                  time.hours, time.minutes);
    return text;
}

}  // namespace

// Pairs the keyring's read and save functions as the window's password store.
SyncPasswordStore keyringPasswordStore() {
    return {readKeyringPassword, saveKeyringPassword};
}

// The network work under way on its own thread. Cancel reaches the request from the window's
// thread; the lock keeps the request alive while it is cancelled.
struct Win_SyncSettings::Work {
    std::mutex lock;
    // Points to the DavHttp on the worker thread's stack; it is set and cleared under lock, so
    // cancel never reaches a request that has gone.
    DavHttp* http = nullptr;
    // Lets a Cancel that comes before the request exists still take effect, because the worker
    // checks this flag when it publishes the request.
    bool cancelled = false;
    QThread* thread = nullptr;
    // Set only by syncNow, after startWork; null for a connection test.
    ThreadContext* files = nullptr;  // the sync's logical thread
    // Written by the worker and read on the window's thread only after the thread has finished.
    SyncSummary summary;
    std::string answer;  // a test's result
    bool ok = false;

    void cancel() {
        const std::lock_guard<std::mutex> hold(lock);
        cancelled = true;
        if (http != nullptr) http->cancel();
    }
};

void Win_SyncSettings::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                           SyncPasswordStore passwords, std::function<void()> changed,
                           std::function<void()> done) {
    showCalledWindow(new Win_SyncSettings(app, thread, owner, std::move(passwords),
                                          std::move(changed), std::move(done)));
}

Win_SyncSettings::Win_SyncSettings(AppContext& app, ThreadContext& thread, QWidget* owner,
                                   SyncPasswordStore passwords, std::function<void()> changed,
                                   std::function<void()> done)
    : CalledDialog(app, thread, kProcedure, owner, std::move(done)),
      app_(app),
      passwords_(std::move(passwords)),
      changed_(std::move(changed)) {
    setWindowTitle(QString::fromLatin1(kCaption));
    build();
    openCalled("Sync");
}

// Waits for a running job before the window goes, because the job writes through work_ and this.
Win_SyncSettings::~Win_SyncSettings() {
    ending();
}

QPushButton* Win_SyncSettings::button(const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Without auto-default, a focused button does not take Enter, so Enter in a field presses only
    // OK, the default button.
    b->setAutoDefault(false);
    return b;
}

void Win_SyncSettings::build() {
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    url_ = new QLineEdit(fetched(app_.settings, kUrlKey), this);
    url_->setObjectName(QStringLiteral("LOC:SYNCURL"));
    url_->setMinimumWidth(320);
    form->addRow(QStringLiteral("&Address (CardDAV):"), url_);
    user_ = new QLineEdit(fetched(app_.settings, kUserKey), this);
    user_->setObjectName(QStringLiteral("LOC:SYNCUSER"));
    form->addRow(QStringLiteral("&User name:"), user_);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("LOC:SYNCPASSWORD"));
    password_->setEchoMode(QLineEdit::Password);
    // The stored password is looked up only when an address is known, under the key made from the
    // address and user name; if the lookup fails, the field stays empty.
    if (!url_->text().isEmpty() && passwords_.read) {
        const Result<QString> kept =
            passwords_.read(syncPasswordKey(QUrl(url_->text()), user_->text()));
        if (kept) password_->setText(*kept);
    }
    form->addRow(QStringLiteral("&Password:"), password_);
    layout->addLayout(form);
    lastSync_ = new QLabel(this);
    lastSync_->setObjectName(QStringLiteral("LOC:LASTSYNC"));
    lastSync_->setWordWrap(true);
    layout->addWidget(lastSync_);
    showLastSync();

    auto* buttons = new QHBoxLayout;
    auto* help = button(QStringLiteral("&Help"), "HELP");
    auto* test = button(QStringLiteral("&Test Connection"), "TESTCONNECTION");
    auto* sync = button(QStringLiteral("&Sync Now"), "SYNCNOW");
    auto* ok = button(QStringLiteral("OK"), "OK");
    ok->setDefault(true);
    auto* cancel = button(QStringLiteral("Cancel"), "CANCEL");
    buttons->addWidget(help);
    buttons->addWidget(test);
    buttons->addWidget(sync);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [this] { app_.ui.help.showTopic("Sync"); });
    connect(test, &QPushButton::clicked, this, &Win_SyncSettings::testConnection);
    connect(sync, &QPushButton::clicked, this, &Win_SyncSettings::syncNow);
    connect(ok, &QPushButton::clicked, this, [this] {
        // When the account is refused, the window stays open with the message shown.
        if (saveAccount()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Win_SyncSettings::showLastSync() {
    const QString when = fetched(app_.settings, kLastTimeKey);
    // With no stored time, the line reads "never" and the stored result is not shown.
    lastSync_->setText(when.isEmpty() ? QStringLiteral("Last sync: never")
                                      : QStringLiteral("Last sync: %1 - %2")
                                            .arg(when, fetched(app_.settings, kLastResultKey)));
}

// The account as the fields give it; a message says what is wrong with it.
bool Win_SyncSettings::account(QUrl& url, QString& user, QString& password) {
    url = QUrl::fromUserInput(url_->text().trimmed());
    user = user_->text().trimmed();
    password = password_->text();
    std::string wrong;
    if (url_->text().trimmed().isEmpty() || !url.isValid()) {
        wrong = "Please enter the address of the CardDAV server.";
    } else if (DavStatus allowed = checkDavUrl(url); !allowed) {
        wrong = allowed.error().message.toStdString();
    } else if (password.isEmpty()) {
        const Result<QString> found =
            findSyncPassword(QString(), syncPasswordKey(url, user), passwords_.read);
        if (found)
            password = *found;
        else
            wrong = "Please enter the password. (" + found.error() + ")";
    }
    if (wrong.empty()) return true;
    app_.ui.messages.show({kCaption, wrong, MessageIcon::Exclamation});
    return false;
}

// The address and user name in the settings file, the password in the keyring.
bool Win_SyncSettings::saveAccount() {
    QUrl url;
    QString user;
    QString password;
    if (!account(url, user, password)) return false;
    (void)app_.settings.updateValue(kSection, kUrlKey,
                                    url.toString(QUrl::RemoveUserInfo).toStdString());
    (void)app_.settings.updateValue(kSection, kUserKey, user.toStdString());
    // Only a password typed into the field is saved; one found in the store is not written again.
    if (password_->text().isEmpty() || !passwords_.save) return true;
    // A keyring failure is reported but does not keep the window from closing.
    if (Status kept = passwords_.save(syncPasswordKey(url, user), password); !kept)
        app_.ui.messages.show({kCaption,
                               "The password could not be kept in the keyring: " + kept.error(),
                               MessageIcon::Exclamation});
    return true;
}

void Win_SyncSettings::setBusy(bool busy) {
    // Disables every button, including OK and Cancel, so no second job can start and replace work_
    // while one is running.
    for (auto* b : findChildren<QPushButton*>()) b->setEnabled(!busy);
}

// Runs `job` with a request object of its own on a new thread; `finished` follows on this
// window's thread once the job has returned.
void Win_SyncSettings::startWork(std::function<void(DavHttp&)> job,
                                 std::function<void()> finished) {
    QUrl url;
    QString user;
    QString password;
    if (!account(url, user, password)) return;
    work_ = std::make_unique<Work>();
    Work* work = work_.get();
    // The thread captures the raw Work pointer, user and password by value, and builds its DavHttp
    // on the worker thread.
    work->thread = QThread::create([work, user, password, run = std::move(job)] {
        DavHttp http(user, password);
        {
            const std::lock_guard<std::mutex> hold(work->lock);
            // Applies a Cancel that came in before the request existed.
            if (work->cancelled) http.cancel();
            work->http = &http;
        }
        run(http);
        // Clearing the pointer under lock before the job returns keeps cancel from reaching a
        // destroyed request.
        const std::lock_guard<std::mutex> hold(work->lock);
        work->http = nullptr;
    });
    // With this window as context, the lambda runs queued on the window's thread. then() runs
    // before work_ is reset because it reads the job's results from work_.
    connect(work->thread, &QThread::finished, this, [this, then = std::move(finished)] {
        then();
        work_->thread->deleteLater();
        work_.reset();
        setBusy(false);
    });
    setBusy(true);
    work->thread->start();
}

void Win_SyncSettings::testConnection() {
    // The address is read again from the field; startWork checks it before the job runs.
    const QUrl url = QUrl::fromUserInput(url_->text().trimmed());
    startWork(
        [this, url](DavHttp& http) {
            const DavResult<CardDavAccount> found = discoverAddressBooks(http, url);
            work_->ok = found.ok();
            if (!found) {
                work_->answer = "The connection failed: " + found.error().message.toStdString();
                return;
            }
            QStringList books;
            for (const AddressBookInfo& book : found->books)
                books << (book.displayName.isEmpty() ? book.url.toString() : book.displayName);
            work_->answer = "The connection works. Address books: " + joined(books, ", ") + ".";
        },
        [this] {
            app_.ui.messages.show(
                {kCaption, work_->answer,
                 work_->ok ? MessageIcon::Information : MessageIcon::Exclamation});
        });
}

void Win_SyncSettings::syncNow() {
    // Saving first also checks the account; the password found or typed is saved before the sync
    // starts.
    if (!saveAccount()) return;
    const QUrl url = QUrl::fromUserInput(url_->text().trimmed());
    // The sync reads and writes the Birthday file on a logical thread of its own, with its errors
    // collected instead of shown one by one. The thread is ended in the finished callback or in
    // ending.
    ThreadContext& files = app_.threads.start();
    files.files().birthdays().errors().setCollecting(true);
    // Today's date is taken here on the window's thread and passed into the job.
    const Date today = app_.ui.clock.today();
    progress_ = new ProgressWindow(app_, kProcedure, QString::fromLatin1(kCaption), this);
    progress_->setUserString(QStringLiteral("Synchronising with %1").arg(url.host()));
    progress_->setPercent(0);
    startWork(
        [this, url, today, &files](DavHttp& http) {
            work_->summary = syncPeople(files.files().birthdays(), http, url, today);
        },
        [this] {
            app_.threads.end(work_->files->number());
            synced();
        });
    // The progress window already exists, so it is finished here along with the logical thread.
    if (!work_) {  // the account was refused
        app_.threads.end(files.number());
        progress_->finish();
        progress_->deleteLater();
        return;
    }
    // Set after startWork returns; the finished callback that reads it is queued to this thread,
    // so it cannot run before this line.
    work_->files = &files;
    connect(progress_, &ProgressWindow::cancelRequested, this, [this] {
        // Cancel may come after the work has ended and work_ is empty.
        if (work_) work_->cancel();
    });
    progress_->show();
}

// The summary of the sync just ended: kept as the last sync, told to the user, and the
// windows that show people reload when people changed here.
void Win_SyncSettings::synced() {
    if (progress_) {
        progress_->setPercent(100);
        progress_->finish();
        progress_->deleteLater();
    }
    const SyncSummary& summary = work_->summary;
    const QStringList lines = syncReport(summary);
    const std::string result =
        summary.outcome ? joined(lines, "; ") : "stopped: " + summary.outcome.error();
    (void)app_.settings.updateValue(kSection, kLastTimeKey, stamp(app_.ui.clock));
    (void)app_.settings.updateValue(kSection, kLastResultKey, result);
    showLastSync();
    const SyncCounts& here = summary.here;
    // For example, 2 added, 0 changed and 1 deleted gives 3, so changed_ is called; when all three
    // are 0, no window is told to reload.
    if (here.added + here.changed + here.deleted > 0 && changed_) changed_();
    std::string text = joined(lines, "|");
    if (!summary.outcome) text += "||The sync stopped: " + summary.outcome.error();
    app_.ui.messages.show({summary.outcome ? "Sync complete..." : kCaption, text,
                           summary.outcome ? MessageIcon::Information : MessageIcon::Exclamation});
}

// A window closed during a sync ends it: the request under way is cancelled and waited for.
void Win_SyncSettings::ending() {
    if (!work_) return;
    work_->cancel();
    work_->thread->wait();
    // Disconnecting drops the queued finished callback, so it never runs on a window that is
    // closing.
    disconnect(work_->thread, nullptr, this, nullptr);
    if (work_->files != nullptr) app_.threads.end(work_->files->number());
    // The thread has been waited for, so it is deleted at once instead of later.
    delete work_->thread;
    work_.reset();
    if (progress_) {
        progress_->finish();
        progress_->deleteLater();
    }
}

}  // namespace ntx
