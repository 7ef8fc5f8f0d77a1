/*
 * A dialog that edits the CardDAV address, user name, password, calendar choice and automatic
 * timing, tests a connection by finding address books on a DavWorker thread, and saves the
 * settings to the settings file and the password through the SyncPasswordStore. "Sync now" starts
 * a sync on the shared SyncRunner, or follows the one under way, with a progress window. known_
 * holds the entered account text that needs no test: as the window opened, or after a test that
 * worked. While its own test or sync runs, the window's buttons are disabled; ending() stops a
 * test and closes the progress window when the dialog goes.
 */
#include "sync/Win_SyncSettings.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/dav/CardDavDiscovery.h"
#include "platform/dav/DavUrlPolicy.h"
#include "platform/dav/DavWorker.h"
#include "platform/keyring/Keyring.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/ProgressWindow.h"
#include "sync/SyncAccount.h"
#include "sync/SyncPassword.h"
#include "sync/SyncPeople.h"
#include "sync/SyncRunner.h"

namespace ntx {
namespace {

constexpr const char* kCaption = "Synchronise";

std::string joined(const QStringList& lines, const char* between) {
    return lines.join(QString::fromLatin1(between)).toStdString();
}

}  // namespace

SyncPasswordStore keyringPasswordStore() {
    return {readKeyringPassword, saveKeyringPassword};
}

void Win_SyncSettings::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                           SyncPasswordStore passwords, SyncRunner& runner,
                           std::function<void()> done) {
    showCalledWindow(
        new Win_SyncSettings(app, thread, owner, std::move(passwords), runner, std::move(done)));
}

Win_SyncSettings::Win_SyncSettings(AppContext& app, ThreadContext& thread, QWidget* owner,
                                   SyncPasswordStore passwords, SyncRunner& runner,
                                   std::function<void()> done)
    : CalledDialog(app, thread, kProcedure, owner, std::move(done)),
      app_(app),
      passwords_(std::move(passwords)),
      runner_(runner) {
    setWindowTitle(QString::fromLatin1(kCaption));
    build();
    // Connected for the dialog's whole life, so a sync started elsewhere, such as the automatic
    // one, still refreshes the last-sync line; synced() reports in a message only the syncs this
    // window asked for.
    connect(&runner_, &SyncRunner::finished, this, &Win_SyncSettings::synced);
    openCalled("Sync");
}

Win_SyncSettings::~Win_SyncSettings() {
    ending();
}

QPushButton* Win_SyncSettings::button(const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, a focused button could become the default and take Enter; only OK is made the
    // default below.
    b->setAutoDefault(false);
    return b;
}

void Win_SyncSettings::build() {
    auto* layout = new QVBoxLayout(this);
    buildAccount(layout);
    buildTiming(layout);
    lastSync_ = new QLabel(lastSyncText(app_.settings), this);
    lastSync_->setObjectName(QStringLiteral("LOC:LASTSYNC"));
    lastSync_->setWordWrap(true);
    layout->addWidget(lastSync_);
    buildButtons(layout);
    // The account as it was opened counts as known, so OK without edits saves without a test.
    known_ = entered();
}

// The account's fields as one text, to tell whether they changed.
QString Win_SyncSettings::entered() const {
    // The address and user name are trimmed as enteredAccount() trims them, so adding only spaces
    // around them is not a change; the password is compared exactly as typed.
    return url_->text().trimmed() + QLatin1Char('\n') + user_->text().trimmed() +
           QLatin1Char('\n') + password_->text();
}

void Win_SyncSettings::buildAccount(QVBoxLayout* layout) {
    const SyncAccount saved = savedSyncAccount(app_.settings);
    auto* form = new QFormLayout;
    url_ = new QLineEdit(saved.url.toString(), this);
    url_->setObjectName(QStringLiteral("LOC:SYNCURL"));
    url_->setMinimumWidth(320);
    form->addRow(QStringLiteral("&Address (CardDAV):"), url_);
    user_ = new QLineEdit(saved.user, this);
    user_->setObjectName(QStringLiteral("LOC:SYNCUSER"));
    form->addRow(QStringLiteral("&User name:"), user_);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("LOC:SYNCPASSWORD"));
    password_->setEchoMode(QLineEdit::Password);
    // The kept password is read only when an address was saved, under the key of the saved address
    // and user name; a failed read leaves the field empty.
    if (!url_->text().isEmpty() && passwords_.read) {
        const Result<QString> kept = passwords_.read(syncPasswordKey(saved.url, saved.user));
        if (kept) password_->setText(*kept);
    }
    form->addRow(QStringLiteral("&Password:"), password_);
    layout->addLayout(form);
    calendar_ =
        new QCheckBox(QStringLiteral("Publish the &birthdays to a calendar (CalDAV)"), this);
    calendar_->setObjectName(QStringLiteral("LOC:SYNCCALENDAR"));
    calendar_->setChecked(saved.calendar);
    layout->addWidget(calendar_);
}

void Win_SyncSettings::buildTiming(QVBoxLayout* layout) {
    const SyncTiming timing = savedSyncTiming(app_.settings);
    auto* row = new QHBoxLayout;
    automatic_ = new QCheckBox(QStringLiteral("Sync at start-up and &every"), this);
    automatic_->setObjectName(QStringLiteral("LOC:SYNCAUTOMATIC"));
    automatic_->setChecked(timing.automatic);
    minutes_ = new QSpinBox(this);
    minutes_->setObjectName(QStringLiteral("LOC:SYNCMINUTES"));
    minutes_->setRange(kSyncMinutesLeast, kSyncMinutesMost);
    minutes_->setSuffix(QStringLiteral(" minutes"));
    minutes_->setValue(timing.minutes);
    // The minutes box is usable only while the automatic sync is ticked, from the start and then
    // through the toggled connection below.
    minutes_->setEnabled(timing.automatic);
    minutes_->setAccessibleName(QStringLiteral("Minutes between automatic syncs"));
    connect(automatic_, &QCheckBox::toggled, minutes_, &QSpinBox::setEnabled);
    row->addWidget(automatic_);
    row->addWidget(minutes_);
    row->addStretch(1);
    layout->addLayout(row);
}

void Win_SyncSettings::buildButtons(QVBoxLayout* layout) {
    auto* buttons = new QHBoxLayout;
    auto* help = button(QStringLiteral("&Help"), "HELP");
    auto* test = button(QStringLiteral("&Test Connection"), "TESTCONNECTION");
    auto* sync = button(QStringLiteral("&Sync now"), "SYNCNOW");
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
    connect(ok, &QPushButton::clicked, this, &Win_SyncSettings::testThenSave);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The account as the fields give it, or what is wrong with it.
Result<SyncAccount> Win_SyncSettings::enteredAccount() const {
    SyncAccount account;
    account.url = QUrl::fromUserInput(url_->text().trimmed());
    account.user = user_->text().trimmed();
    account.password = password_->text();
    account.calendar = calendar_->isChecked();
    // The checks run in order (address, then the address policy, then the password), so the
    // message shown is for the first problem found.
    if (url_->text().trimmed().isEmpty() || !account.url.isValid())
        return failure("Please enter the address of the CardDAV server.");
    if (DavStatus allowed = checkDavUrl(account.url); !allowed) return allowed.failure();
    // An empty password field falls back on accountPassword with the store's reader, so a saved
    // account can be tested or synced without typing the password again; the reason it failed is
    // added in parentheses.
    if (account.password.isEmpty()) {
        const Result<QString> found = accountPassword(account, QString(), passwords_.read);
        if (!found) return failure("Please enter the password. (" + found.error() + ")");
        account.password = *found;
    }
    return account;
}

// The account the fields give; when something is wrong with it, a message says what.
std::optional<SyncAccount> Win_SyncSettings::checkedAccount() {
    Result<SyncAccount> account = enteredAccount();
    if (account) return *account;
    app_.ui.messages.show({kCaption, account.error(), MessageIcon::Exclamation});
    return std::nullopt;
}

// The account (as checkedAccount() gave it) and the timing in the settings file, the password in
// the keyring.
void Win_SyncSettings::saveAccount(const SyncAccount& entered) {
    // A settings file that cannot be written was told of when the program opened it.
    (void)saveSyncSettings(app_.settings, entered, {automatic_->isChecked(), minutes_->value()});
    // The settings are written whatever happens here; the keyring is written only when a password
    // was typed and the store can save, and a keyring failure is shown without stopping the save
    // or the sync.
    if (password_->text().isEmpty() || !passwords_.save) return;
    if (Status kept = passwords_.save(syncPasswordKey(entered.url, entered.user), entered.password);
        !kept)
        app_.ui.messages.show({kCaption,
                               "The password could not be kept in the keyring: " + kept.error(),
                               MessageIcon::Exclamation});
}

// The window's own buttons, not the progress window's Cancel.
void Win_SyncSettings::setBusy(bool busy) {
    // Only direct children are touched: the progress window's Cancel belongs to that window, so it
    // stays usable while these are disabled.
    for (auto* b : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        b->setEnabled(!busy);
}

// The search for the account's address books, on a thread of its own; `then` hears what it
// found (or why it failed) on this window's thread.
void Win_SyncSettings::startTest(const SyncAccount& account, TestAnswer then) {
    // It starts as a failure, so a worker that finishes without the work storing an answer reports
    // that the test did not end; it is shared because the work on the worker's thread writes it
    // and the finished handler here reads it.
    auto answer = std::make_shared<Result<std::string>>(failure("The test did not end."));
    test_ = std::make_unique<DavWorker>(
        account.url, account.user, account.password, [answer, url = account.url](DavHttp& http) {
            const DavResult<CardDavAccount> found = discoverAddressBooks(http, url);
            if (!found) {
                *answer = failure("The connection failed: " + found.error());
                return;
            }
            QStringList books;
            for (const AddressBookInfo& book : found->books)
                books << (book.displayName.isEmpty() ? book.url.toString() : book.displayName);
            *answer = "The connection works. Address books: " + joined(books, ", ") + ".";
        });
    connect(test_.get(), &DavWorker::finished, this, [this, answer, then = std::move(then)] {
        // The worker sent the signal being handled, so it is deleted only after this handler
        // returns; emptying test_ also keeps ending() from cancelling a worker that has already
        // finished.
        test_.release()->deleteLater();
        setBusy(false);
        then(*answer);
    });
    setBusy(true);
    test_->start();
}

void Win_SyncSettings::testConnection() {
    const std::optional<SyncAccount> account = checkedAccount();
    if (!account) return;
    // The text is taken before the test, so an edit made while the test runs is not marked as
    // known by its result.
    const QString tried = entered();
    startTest(*account, [this, tried](const Result<std::string>& answer) {
        // Only a test that worked updates known_, so OK straight afterwards saves without a second
        // test.
        if (answer) known_ = tried;
        app_.ui.messages.show({kCaption, answer ? *answer : answer.error(),
                               answer ? MessageIcon::Information : MessageIcon::Exclamation});
    });
}

// OK: an account that changed since the window opened (and was not tested since) is tested
// before it is saved; when the test fails the user chooses whether to save it all the same.
void Win_SyncSettings::testThenSave() {
    const std::optional<SyncAccount> account = checkedAccount();
    if (!account) return;
    // Unchanged fields (or fields just tested successfully) are saved at once, without a test.
    if (entered() == known_) return saveAndClose(*account);
    startTest(*account, [this, account = *account](const Result<std::string>& answer) {
        if (answer) return saveAndClose(account);
        const int choice =
            app_.ui.messages.show({kCaption, answer.error() + "||Save the account all the same?",
                                   MessageIcon::Question, "&Yes|&No", 2});
        // Only the first button, Yes, saves and closes; any other answer leaves the dialog open so
        // the account can be corrected.
        if (choice == 1) saveAndClose(account);
    });
}

void Win_SyncSettings::saveAndClose(const SyncAccount& account) {
    saveAccount(account);
    accept();
}

// Saves the account and syncs with it; a sync under way already (the automatic one) is
// followed instead of started again.
void Win_SyncSettings::syncNow() {
    const std::optional<SyncAccount> account = checkedAccount();
    if (!account) return;
    saveAccount(*account);
    // The account is saved before the sync starts; a sync already under way goes on with the
    // account it began with, not the one just saved.
    if (!runner_.busy() && !runner_.start(*account)) return;
    // This flag makes synced() close the progress window and show the result here.
    syncing_ = true;
    showProgress();
}

void Win_SyncSettings::showProgress() {
    progress_ = new ProgressWindow(app_, kProcedure, QString::fromLatin1(kCaption), this);
    progress_->setUserString(QStringLiteral("Synchronising with %1")
                                 .arg(QUrl::fromUserInput(url_->text().trimmed()).host()));
    // It starts at the runner's present percent, so a sync that is being followed shows how far it
    // has already come, and then it follows the progressed signal.
    progress_->setPercent(runner_.percent());
    connect(&runner_, &SyncRunner::progressed, progress_, &ProgressWindow::setPercent);
    // Cancel stops the runner's sync, whichever started it, the automatic one included.
    connect(progress_, &ProgressWindow::cancelRequested, &runner_, &SyncRunner::cancel);
    setBusy(true);
    progress_->show();
}

// The sync just ended: its result shown here and, when this window asked for it, told.
void Win_SyncSettings::synced(const SyncSummary& summary) {
    // This line is refreshed for every sync that ends, since the runner keeps the last sync in the
    // settings before it emits finished.
    lastSync_->setText(lastSyncText(app_.settings));
    if (!syncing_) return;
    syncing_ = false;
    setBusy(false);
    if (progress_) {
        // Set to 100 before finishing, so a sync that failed at 40 percent still ends with a full
        // bar.
        progress_->setPercent(100);
        progress_->finish();
        progress_->deleteLater();
    }
    const QStringList lines = syncReport(summary);
    std::string text = joined(lines, "|");
    if (!summary.outcome) text += "||The sync stopped: " + summary.outcome.error();
    // A failed sync gets the window's caption and a warning icon, with its reason after the report
    // lines, instead of "Sync complete...".
    app_.ui.messages.show({summary.outcome ? "Sync complete..." : kCaption, text,
                           summary.outcome ? MessageIcon::Information : MessageIcon::Exclamation});
}

// A window closed during a test ends it. A sync goes on without the window (its result is
// kept as the last sync, and the lists show what it changed); its progress window goes.
void Win_SyncSettings::ending() {
    if (test_) {
        // Disconnecting first keeps the finished handler, which touches this window, from running
        // while the window is being destroyed.
        disconnect(test_.get(), nullptr, this, nullptr);
        test_.reset();  // cancels and waits
    }
    if (progress_) {
        // Only the progress window goes; once it is deleted, Qt drops its connections to the
        // runner, and the sync runs on.
        progress_->finish();
        progress_->deleteLater();
    }
}

}  // namespace ntx
