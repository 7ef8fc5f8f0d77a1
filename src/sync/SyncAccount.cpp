#include "sync/SyncAccount.h"

#include <algorithm>
#include <cstdio>

#include "platform/format/Dates.h"
#include "platform/keyring/Keyring.h"
#include "platform/services/UiServices.h"
#include "platform/settings/SettingsStore.h"
#include "sync/SyncBirthdays.h"
#include "sync/SyncPeople.h"

namespace ntx {
namespace {

constexpr std::string_view kSection = "Sync";
constexpr std::string_view kUrlKey = "URL";
constexpr std::string_view kUserKey = "User";
constexpr std::string_view kCalendarKey = "Calendar";
constexpr std::string_view kAutomaticKey = "Automatic";
constexpr std::string_view kMinutesKey = "EveryMinutes";
constexpr std::string_view kLastTimeKey = "LastSync";
constexpr std::string_view kLastResultKey = "LastResult";

std::string fetched(const SettingsStore& settings, std::string_view key) {
    return settings.fetchValue(kSection, key).value_or("");
}

// "2026-12-13 17:20" from the program's clock.
std::string stamp(const Clock& clock) {
    const YearMonthDay day = toYearMonthDay(clock.today());
    const HoursMinutes time = toHoursMinutes(clock.now());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", day.year, day.month, day.day,
                  time.hours, time.minutes);
    return text;
}

// The share of the whole sync from `from` to `to` percent.
SyncProgress part(const SyncProgress& whole, int from, int to) {
    if (!whole) return {};
    return [whole, from, to](int percent) { whole(from + (to - from) * percent / 100); };
}

constexpr int kPeopleShare = 80;  // of a sync that publishes the birthdays too

}  // namespace

SyncSummary syncAccount(FileAccessManager& people, DavHttp& http, const SyncAccount& account,
                        Date today, const SyncProgress& progress) {
    if (!account.calendar) return syncPeople(people, http, account.url, today, progress);
    SyncSummary summary =
        syncPeople(people, http, account.url, today, part(progress, 0, kPeopleShare));
    if (!summary.outcome) return summary;
    const BirthdaySyncSummary birthdays =
        syncBirthdays(people, http, account.url, part(progress, kPeopleShare, 100));
    summary.calendar = birthdaySyncReport(birthdays);
    summary.notices += birthdays.notices;
    if (!birthdays.outcome)
        summary.outcome = failure("The birthday calendar: " + birthdays.outcome.error());
    return summary;
}

Result<QString> accountPassword(const SyncAccount& account, const QString& passwordFile,
                                const KeyringReader& keyring) {
    return findSyncPassword(passwordFile, syncPasswordKey(account.url, account.user), keyring);
}

SyncAccount savedSyncAccount(const SettingsStore& settings) {
    SyncAccount account;
    const std::string url = fetched(settings, kUrlKey);
    if (!url.empty()) account.url = QUrl(QString::fromStdString(url));
    account.user = QString::fromStdString(fetched(settings, kUserKey));
    account.calendar = fetched(settings, kCalendarKey) == "1";
    return account;
}

Status saveSyncAccount(SettingsStore& settings, const SyncAccount& account) {
    const std::string url = account.url.toString(QUrl::RemoveUserInfo).toStdString();
    if (Status s = settings.updateValue(kSection, kUrlKey, url); !s) return s;
    if (Status s = settings.updateValue(kSection, kUserKey, account.user.toStdString()); !s)
        return s;
    return settings.updateValue(kSection, kCalendarKey, account.calendar ? "1" : "0");
}

SyncTiming savedSyncTiming(const SettingsStore& settings) {
    SyncTiming timing;
    timing.automatic = fetched(settings, kAutomaticKey) == "1";
    bool number = false;
    const int minutes = QString::fromStdString(fetched(settings, kMinutesKey)).toInt(&number);
    if (number) timing.minutes = std::clamp(minutes, kSyncMinutesLeast, kSyncMinutesMost);
    return timing;
}

Status saveSyncTiming(SettingsStore& settings, const SyncTiming& timing) {
    if (Status s = settings.updateValue(kSection, kAutomaticKey, timing.automatic ? "1" : "0"); !s)
        return s;
    return settings.updateValue(kSection, kMinutesKey, std::to_string(timing.minutes));
}

QString lastSyncText(const SettingsStore& settings) {
    const std::string when = fetched(settings, kLastTimeKey);
    if (when.empty()) return QStringLiteral("Last sync: never");
    return QStringLiteral("Last sync: %1 - %2")
        .arg(QString::fromStdString(when),
             QString::fromStdString(fetched(settings, kLastResultKey)));
}

void keepLastSync(SettingsStore& settings, const Clock& clock, const SyncSummary& summary) {
    const std::string result = summary.outcome
                                   ? syncReport(summary).join(QStringLiteral("; ")).toStdString()
                                   : "stopped: " + summary.outcome.error();
    // A settings file that cannot be written loses only this record of the sync.
    (void)settings.updateValue(kSection, kLastTimeKey, stamp(clock));
    (void)settings.updateValue(kSection, kLastResultKey, result);
}

}  // namespace ntx
