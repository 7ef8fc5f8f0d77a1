/*
 * Reads and writes the "Sync" section of the settings file and runs one account sync. syncAccount
 * syncs the people first and, only when the account's calendar flag is set and that sync
 * succeeded, publishes the birthdays, splitting one progress callback over both. Both save
 * functions build on accountChanges, so the account keys and any timing keys are written by a
 * single apply. keepLastSync records the time and result that lastSyncText later reads back.
 */
#include "sync/SyncAccount.h"

#include <algorithm>
#include <cstdio>

#include "platform/format/Dates.h"
#include "platform/keyring/Keyring.h"
#include "platform/services/UiServices.h"
#include "platform/settings/SectionChanges.h"
#include "platform/settings/SettingsSection.h"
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

// "2026-12-13 17:20" from the program's clock.
std::string stamp(const Clock& clock) {
    // The date and the time come from two separate clock calls, today() and now().
    const YearMonthDay day = toYearMonthDay(clock.today());
    const HoursMinutes time = toHoursMinutes(clock.now());
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", day.year, day.month, day.day,
                  time.hours, time.minutes);
    return text;
}

// The account's keys, to be written with whatever else changes.
SectionChanges accountChanges(const SyncAccount& account) {
    SectionChanges changes(kSection);
    // RemoveUserInfo keeps any user name or password embedded in the address out of the settings
    // file; the user name has its own key.
    changes.text(kUrlKey, account.url.toString(QUrl::RemoveUserInfo).toStdString())
        .text(kUserKey, account.user.toStdString())
        .flag(kCalendarKey, account.calendar, FlagSpelling::OneZero);
    return changes;
}

// The share of the whole sync from `from` to `to` percent.
SyncProgress part(const SyncProgress& whole, int from, int to) {
    // Without a callback the part is empty too, so callers can still test it. Percents map
    // linearly with integer division: for the 80 to 100 part, 50 gives 80 + 20 * 50 / 100 = 90.
    if (!whole) return {};
    return [whole, from, to](int percent) { whole(from + (to - from) * percent / 100); };
}

constexpr int kPeopleShare = 80;  // of a sync that publishes the birthdays too

}  // namespace

SyncSummary syncAccount(FileAccessManager& people, DavHttp& http, const SyncAccount& account,
                        Date today, const SyncProgress& progress) {
    // Without the calendar, the people sync gets the whole 0 to 100 range.
    if (!account.calendar) return syncPeople(people, http, account.url, today, progress);
    SyncSummary summary =
        syncPeople(people, http, account.url, today, part(progress, 0, kPeopleShare));
    // A failed people sync returns here, so the calendar is not touched and summary.calendar stays
    // unset.
    if (!summary.outcome) return summary;
    const BirthdaySyncSummary birthdays =
        syncBirthdays(people, http, account.url, part(progress, kPeopleShare, 100));
    // A calendar failure keeps the people's counts and notices but makes the whole outcome a
    // failure with a prefixed reason.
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
    const SettingsSection saved(settings, kSection);
    SyncAccount account;
    const std::string url = saved.text(kUrlKey);
    // An empty text leaves the URL empty, which the command line takes to mean no saved account.
    if (!url.empty()) account.url = QUrl(QString::fromStdString(url));
    account.user = QString::fromStdString(saved.text(kUserKey));
    // A missing flag reads as false, so the birthdays are published only when the flag was saved
    // as set.
    account.calendar = saved.flag(kCalendarKey, false);
    return account;
}

Status saveSyncAccount(SettingsStore& settings, const SyncAccount& account) {
    return accountChanges(account).apply(settings);
}

SyncTiming savedSyncTiming(const SettingsStore& settings) {
    const SettingsSection saved(settings, kSection);
    SyncTiming timing;
    // Each key falls back to SyncTiming's own default. For the interval, a saved 2 becomes 5 and
    // 2000 becomes 1440.
    timing.automatic = saved.flag(kAutomaticKey, timing.automatic);
    // A number out of range is brought into it; only a value that is no number is ignored.
    timing.minutes =
        std::clamp(saved.integer(kMinutesKey, timing.minutes), kSyncMinutesLeast, kSyncMinutesMost);
    return timing;
}

Status saveSyncSettings(SettingsStore& settings, const SyncAccount& account,
                        const SyncTiming& timing) {
    // The account keys and the timing keys share one SectionChanges, so a single apply writes them
    // all.
    return accountChanges(account)
        .flag(kAutomaticKey, timing.automatic, FlagSpelling::OneZero)
        .integer(kMinutesKey, timing.minutes)
        .apply(settings);
}

QString lastSyncText(const SettingsStore& settings) {
    const SettingsSection saved(settings, kSection);
    const std::string when = saved.text(kLastTimeKey);
    // An empty time means no sync has been kept yet.
    if (when.empty()) return QStringLiteral("Last sync: never");
    return QStringLiteral("Last sync: %1 - %2")
        .arg(QString::fromStdString(when), QString::fromStdString(saved.text(kLastResultKey)));
}

void keepLastSync(SettingsStore& settings, const Clock& clock, const SyncSummary& summary) {
    // A success keeps the report lines joined by "; ". A failure keeps only its reason, prefixed
    // with "stopped: ".
    const std::string result = summary.outcome
                                   ? syncReport(summary).join(QStringLiteral("; ")).toStdString()
                                   : "stopped: " + summary.outcome.error();
    // A settings file that cannot be written loses only this record of the sync.
    (void)SectionChanges(kSection)
        .text(kLastTimeKey, stamp(clock))
        .text(kLastResultKey, result)
        .apply(settings);
}

}  // namespace ntx
