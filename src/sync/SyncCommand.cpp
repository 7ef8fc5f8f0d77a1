/*
 * Runs one sync from the command line. It picks the account from the request or the settings,
 * checks the address, finds the password, and syncs the Birthday file through a thread context
 * started and ended around the sync. The last sync is recorded in every case, and the summary is
 * printed. An account given on the command line is saved only after a successful sync.
 */
#include "sync/SyncCommand.h"

#include <cstdio>

#include "data/ThreadContext.h"
#include "platform/dav/DavUrlPolicy.h"
#include "platform/keyring/Keyring.h"
#include "platform/services/UiServices.h"
#include "platform/settings/SettingsStore.h"
#include "sync/SyncAccount.h"
#include "sync/SyncPassword.h"
#include "sync/SyncPeople.h"

namespace ntx {
namespace {

// Every message of a failure or warning goes to standard error, one per line.
void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
}

// The account asked for (with what else is saved), or the one saved.
bool account(const SettingsStore& settings, const SyncRequest& request, SyncAccount& account) {
    // The saved account is read first, so its calendar flag still applies when a URL is given.
    // With a URL, the user is taken from the request even when it is empty.
    account = savedSyncAccount(settings);
    if (!request.url.isEmpty()) {
        // fromUserInput turns a loosely typed address into a full URL.
        account.url = QUrl::fromUserInput(request.url);
        account.user = request.user;
        return true;
    }
    if (account.url.isEmpty()) {
        fail("No sync account is saved here: run natalix --sync URL --user NAME first.");
        return false;
    }
    return true;
}

}  // namespace

bool runSync(const std::filesystem::path& folder, const SyncRequest& request,
             MessageService& messages) {
    SettingsStore settings;
    settings.open(folder / kSettingsFileName);
    SyncAccount chosen;
    if (!account(settings, request, chosen)) return false;
    const QUrl& url = chosen.url;
    // The address is checked before any password is looked for.
    if (DavStatus allowed = checkDavUrl(url); !allowed) {
        fail(allowed.error());
        return false;
    }
    // A warning about the password file is printed, but the sync goes on.
    if (const QString warning = passwordFileWarning(request.passwordFile); !warning.isEmpty())
        fail(warning.toStdString());
    const Result<QString> password =
        accountPassword(chosen, request.passwordFile, readKeyringPassword);
    if (!password) {
        fail(password.error());
        return false;
    }

    DavHttp http(url, chosen.user, *password);
    ThreadRegistry threads(&messages, folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    // The Birthday file's errors are set to be collected for the run.
    thread.files().birthdays().errors().setCollecting(true);
    const SyncSummary summary =
        syncAccount(thread.files().birthdays(), http, chosen, SystemClock().today());
    threads.end(thread.number());

    // The time and the result are kept even for a failed sync, so lastSyncText then shows
    // "stopped: " and the reason.
    keepLastSync(settings, SystemClock(), summary);
    for (const QString& line : syncReport(summary))
        std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
    // A failure returns before the requested account is saved.
    if (!summary.outcome) {
        fail("The sync stopped: " + summary.outcome.error());
        return false;
    }
    // The account given on the command line is the one a plain "--sync" uses next time.
    if (!request.url.isEmpty()) (void)saveSyncAccount(settings, chosen);
    (void)settings.close();
    return true;
}

}  // namespace ntx
