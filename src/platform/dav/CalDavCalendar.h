#pragma once
// The calendar birthdays are published to on a CalDAV server (RFC 4791), and its events.
//
// The calendar is looked for from the same address the user gave for the address book: the
// account's calendar home is found through its principal (current-user-principal), falling
// back on "/.well-known/caldav" of the same server, then calendar-home-set. In the home the
// calendar is the one used before when it is still there, else the first whose display name
// is the one asked for; when none has it, one is made (MKCALENDAR for events only, or an
// extended MKCOL, RFC 5689, on a server that refuses MKCALENDAR).

#include <QString>
#include <QUrl>

#include "platform/dav/DavCollection.h"
#include "platform/dav/DavHttp.h"

namespace ntx {

inline const QString kBirthdayCalendarName = QStringLiteral("Natalix birthdays");

struct CalendarInfo {
    QUrl url;  // with a trailing slash
    QString displayName;
    bool created = false;  // made by this call
};

// The calendar named `name` in the calendar home of the account at `account`, or `previous`
// when the home still holds it; made when the home holds neither. Fails with the first error
// that stops the search (a refused password ends it at once); an account without a calendar
// home is NotFound.
[[nodiscard]] DavResult<CalendarInfo> findCalendar(DavHttp& http, const QUrl& account,
                                                   const QUrl& previous = {},
                                                   const QString& name = kBirthdayCalendarName);

// The calendar at `url` itself: NotFound when it is none.
[[nodiscard]] DavResult<CalendarInfo> readCalendar(DavHttp& http, const QUrl& url);

// The events of the calendar at `url` (iCalendar objects, "text/calendar", named ".ics").
class CalDavCalendar : public DavCollection {
  public:
    // `http` outlives this object.
    CalDavCalendar(DavHttp& http, const QUrl& url);
};

}  // namespace ntx
