#pragma once
// Publishes each person's birthday to a calendar on a CalDAV server and keeps it in step, one
// way: this book is the source, the calendar follows it.
//
// Every person with a valid date of birth has one yearly event there (the event the
// iCalendar export writes, its UID made of the person's card UID); an event is written when
// the person's event changed here, or when it was changed or deleted on the server by someone
// else; the event of a person deleted here, or whose date of birth was cleared, is deleted.
// A sync with nothing new writes nothing. The state (CalendarState) is written in its own
// transaction after each write to the server, and a new event's name is made of its UID, so
// a sync killed at any moment is finished by the next one without a duplicate.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "platform/base/Result.h"
#include "platform/dav/DavHttp.h"
#include "platform/store/FileAccessManager.h"

namespace ntx {

struct BirthdaySyncSummary {
    int added = 0;    // events written new
    int changed = 0;  // events written over
    int deleted = 0;
    QUrl calendar;        // the calendar published to; empty when none was reached
    QStringList notices;  // a calendar made, an event that had to go elsewhere
    Status outcome;       // failed: why the sync stopped (what was done stays done)
};

// Publishes the people of `people` (the Birthday file's manager; opened and closed here) to
// the calendar "Natalix birthdays" of the account at `accountUrl` (the address given for the
// address book), made when the account has none. `progress` hears the percentage of the
// writes done (from the thread that called).
[[nodiscard]] BirthdaySyncSummary syncBirthdays(
    FileAccessManager& people, DavHttp& http, const QUrl& accountUrl,
    const std::function<void(int percent)>& progress = {});

// "calendar: 3 added, 1 changed, 0 deleted", as the command line prints it.
[[nodiscard]] QString birthdaySyncReport(const BirthdaySyncSummary& summary);

}  // namespace ntx
