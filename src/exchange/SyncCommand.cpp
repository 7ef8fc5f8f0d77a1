/*
 * Runs a sync from the command line. It takes the account from the request or else from the
 * settings file in the folder, checks the URL against the DAV policy and finds the password in a
 * password file or the keyring. It then syncs the Birthday file of a fresh logical thread, prints
 * the report to standard output and any failure to standard error. The account given on the
 * command line is saved only after a sync that did not fail, and any failure returns false.
 */
#include "exchange/SyncCommand.h"

#include <cstdio>

#include "data/ThreadContext.h"
#include "exchange/SyncPeople.h"
#include "platform/dav/DavUrlPolicy.h"
#include "platform/keyring/Keyring.h"
#include "platform/keyring/SyncPassword.h"
#include "platform/services/UiServices.h"
#include "platform/settings/SettingsStore.h"

namespace ntx {
namespace {

constexpr std::string_view kSection = "Sync";
constexpr std::string_view kUrlKey = "URL";
constexpr std::string_view kUserKey = "User";

void fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
}

// The account asked for, or the one saved.
bool account(const SettingsStore& settings, const SyncRequest& request, QUrl& url, QString& user) {
    if (!request.url.isEmpty()) {
        url = QUrl::fromUserInput(request.url);
        user = request.user;
        return true;
    }
    const auto savedUrl = settings.fetchValue(kSection, kUrlKey);
    const auto savedUser = settings.fetchValue(kSection, kUserKey);
    if (!savedUrl || savedUrl->empty()) {
        fail("No sync account is saved here: run natalix --sync URL --user NAME first.");
        return false;
    }
    // The saved URL was stored by this command, so it is read back as it stands.
    url = QUrl(QString::fromStdString(*savedUrl));
    user = QString::fromStdString(savedUser.value_or(""));
    return true;
}

}  // namespace

bool runSync(const std::filesystem::path& folder, const SyncRequest& request,
             MessageService& messages) {
    SettingsStore settings;
    settings.open(folder / kSettingsFileName);
    QUrl url;
    QString user;
    if (!account(settings, request, url, user)) return false;
    if (DavStatus allowed = checkDavUrl(url); !allowed) {
        fail(allowed.error().message.toStdString());
        return false;
    }
    // The password is looked up by a key made from both URL and user, so a different user on the
    // same server needs its own password.
    const Result<QString> password =
        findSyncPassword(request.passwordFile, syncPasswordKey(url, user), readKeyringPassword);
    if (!password) {
        fail(password.error());
        return false;
    }

    DavHttp http(user, *password);
    // The registry lives only for this sync, and the thread is ended before the report is printed.
    ThreadRegistry threads(&messages, folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    thread.files().birthdays().errors().setCollecting(true);
    const SyncSummary summary =
        syncPeople(thread.files().birthdays(), http, url, SystemClock().today());
    threads.end(thread.number());

    // The report is printed even when the sync failed, so the counts of what was done so far are
    // shown.
    for (const QString& line : syncReport(summary))
        std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
    if (!summary.outcome) {
        fail("The sync stopped: " + summary.outcome.error());
        return false;
    }
    // Saved only for an account given on the command line whose sync succeeded; RemoveUserInfo
    // keeps any user name and password written into the URL out of the settings.
    if (!request.url.isEmpty()) {
        (void)settings.updateValue(kSection, kUrlKey,
                                   url.toString(QUrl::RemoveUserInfo).toStdString());
        (void)settings.updateValue(kSection, kUserKey, user.toStdString());
    }
    (void)settings.close();
    return true;
}

}  // namespace ntx
