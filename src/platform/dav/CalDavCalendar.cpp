/*
 * Finds, reads and makes the CalDAV calendar that birthdays go to, and sets up the collection of
 * its events. findCalendar goes from the account address to the calendar home through the shared
 * lookup (describeAt, then findHome) and lists the home at depth 1. It then picks the calendar
 * used before, else the first one with the asked display name, else makes one with createCalendar,
 * which reads the new calendar back through readCalendar. Every path checks the resource type
 * before it gives a CalendarInfo. CalDavCalendar only hands DavCollection the calendar's member
 * kind.
 */
#include "platform/dav/CalDavCalendar.h"

#include <QUuid>
#include <optional>

#include "platform/dav/DavBodies.h"
#include "platform/dav/DavLookup.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/dav/DavNames.h"

namespace ntx {
namespace {

// The calendar side of the shared home lookup; its `what` is the progress text, whose %1 takes the
// shown address.
const DavHomeKind kCalendars{dav::kCalendarHomeSet, QStringLiteral("/.well-known/caldav"),
                             QStringLiteral("calendar"),
                             QStringLiteral("Looking for calendars at %1")};

// The type decides whether a member is a calendar, and the name is matched against the asked one;
// nothing else is requested.
const QStringList kCalendarProperties{dav::kResourceType, dav::kDisplayName};

QString lookingAt(const QUrl& url) {
    return kCalendars.what.arg(dav::shownUrl(url));
}

// The trailing slash gives every CalendarInfo one form of its address; created starts false and
// only createCalendar sets it.
CalendarInfo calendarOf(const DavResource& r) {
    return {withTrailingSlash(r.url), r.text(dav::kDisplayName).trimmed(), false};
}

bool sameCollection(const QUrl& a, const QUrl& b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port() &&
           davPath(withTrailingSlash(a)) == davPath(withTrailingSlash(b));
}

// Makes the calendar: MKCALENDAR, or an extended MKCOL where the server refuses that.
DavResult<CalendarInfo> createCalendar(DavHttp& http, const QUrl& home, const QString& name) {
    // A name of our own in the path, so that it cannot meet a collection another program made.
    const QUrl url = withTrailingSlash(home).resolved(
        QUrl(QStringLiteral("natalix-birthdays-%1/")
                 .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))));
    // This text labels the failure of either request.
    const QString what =
        QStringLiteral("Creating the calendar \"%1\" in %2").arg(name, dav::shownUrl(home));
    DavResult<DavReply> made =
        http.send({"MKCALENDAR", url, dav::mkcalendarBody(name), dav::kXmlType, {}, {}, false});
    // A transport failure ends it at once. 201 is the only success; any other status tries the
    // extended MKCOL, except 401, where the same password would only be refused again.
    if (!made) return made.failure();
    if (made->status != 201) {
        if (made->status == 401) return replyError(*made, what);
        DavResult<DavReply> mkcol = http.send(
            {"MKCOL", url, dav::mkcalendarBody(name, true), dav::kXmlType, {}, {}, false});
        if (!mkcol) return mkcol.failure();
        if (mkcol->status != 201) return replyError(*made, what);
    }
    // The reply to the create carries no display name, so the calendar is read back; created is
    // set only when that read succeeds.
    DavResult<CalendarInfo> calendar = readCalendar(http, url);
    if (calendar) calendar->created = true;
    return calendar;
}

}  // namespace

DavResult<CalendarInfo> readCalendar(DavHttp& http, const QUrl& url) {
    DavResult<DavResource> r = describeAt(http, url, kCalendarProperties, lookingAt(url));
    if (!r) return r.failure();
    // A collection that is not typed as a calendar, such as an address book, is refused as
    // NotFound rather than used.
    if (!hasResourceType(*r, dav::kCalendar))
        return DavError{DavProblem::NotFound,
                        QStringLiteral("%1 is not a calendar.").arg(dav::shownUrl(url))};
    return calendarOf(*r);
}

DavResult<CalendarInfo> findCalendar(DavHttp& http, const QUrl& account, const QUrl& previous,
                                     const QString& name) {
    const QStringList properties = startProperties(kCalendars);
    // This description is not checked here: findHome takes it, failure included, and gives the
    // home or the error that ends the search.
    DavResult<DavResource> first = describeAt(http, account, properties, lookingAt(account));
    DavResult<QUrl> home = findHome(http, account, first, properties, kCalendars);
    if (!home) return home.failure();

    DavResult<DavMultistatus> members =
        propfindAt(http, *home, "1", kCalendarProperties, lookingAt(*home));
    if (!members) return members.failure();
    std::optional<CalendarInfo> named;
    // A match with `previous` returns at once, even after a member with the asked name. For
    // example, with A named "Natalix birthdays" and then B equal to previous, the result is B.
    // Otherwise the first member with that name is kept.
    for (const DavResource& r : members->resources) {
        if (!hasResourceType(r, dav::kCalendar)) continue;
        const CalendarInfo c = calendarOf(r);
        if (previous.isValid() && sameCollection(c.url, previous)) return c;
        if (!named && c.displayName == name) named = c;
    }
    if (named) return *named;
    // Nothing matched, so a new calendar is made in the home.
    return createCalendar(http, *home, name);
}

// The member kind, in order: the content type sent with each PUT, the extension of new paths, and
// the words used in messages, the last one being the name for an empty UID.
CalDavCalendar::CalDavCalendar(DavHttp& http, const QUrl& url)
    : DavCollection(
          http, url,
          {"text/calendar; charset=utf-8", QStringLiteral(".ics"), QStringLiteral("the calendar"),
           QStringLiteral("an event"), QStringLiteral("event")}) {}

}  // namespace ntx
