#pragma once
// The sync account as the settings file keeps it, under "Sync": the server's address and the
// user name (never the password, which lives in the desktop's keyring), whether the birthdays
// go to a calendar too, the automatic sync and its interval, and the last sync's time and
// result. The window, the command line and the automatic sync all read and write it here.

#include <QString>
#include <QUrl>
#include <string>

#include "platform/base/Result.h"
#include "sync/SyncPassword.h"
#include "sync/SyncPeople.h"

namespace ntx {

class Clock;
class SettingsStore;

struct SyncAccount {
    QUrl url;
    QString user;
    QString password;
    bool calendar = false;  // the birthdays go to a calendar of the account too
};

struct SyncTiming {
    bool automatic = false;  // at start-up and every `minutes` while the program runs
    int minutes = 30;
};

inline constexpr int kSyncMinutesLeast = 5;
inline constexpr int kSyncMinutesMost = 24 * 60;

// Syncs the people of `account` and then, when it asks for it, publishes their birthdays to
// the account's calendar; the progress runs over both. A failed sync of the people leaves the
// calendar alone.
[[nodiscard]] SyncSummary syncAccount(FileAccessManager& people, DavHttp& http,
                                      const SyncAccount& account, Date today,
                                      const SyncProgress& progress = {});

// The account's password: from `passwordFile` when given, else from NATALIX_SYNC_PASSWORD,
// else from the keyring entry of its address and user name (read by `keyring`).
[[nodiscard]] Result<QString> accountPassword(const SyncAccount& account,
                                              const QString& passwordFile,
                                              const KeyringReader& keyring);

// The saved account without its password; the address is empty when none is saved.
[[nodiscard]] SyncAccount savedSyncAccount(const SettingsStore& settings);
// Writes the account (not its password) in one write of the settings file.
Status saveSyncAccount(SettingsStore& settings, const SyncAccount& account);

// The saved timing; an interval out of range is brought into it, one that is no number
// gives the default.
[[nodiscard]] SyncTiming savedSyncTiming(const SettingsStore& settings);
// Writes the account and the timing together, in one write of the settings file.
Status saveSyncSettings(SettingsStore& settings, const SyncAccount& account,
                        const SyncTiming& timing);

// "Last sync: never", or "Last sync: 2026-12-13 17:20 - server: ...".
[[nodiscard]] QString lastSyncText(const SettingsStore& settings);
// Keeps the time (from the program's clock) and the result of a sync just ended.
void keepLastSync(SettingsStore& settings, const Clock& clock, const SyncSummary& summary);

}  // namespace ntx
