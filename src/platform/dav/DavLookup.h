#pragma once
// What CardDAV and CalDAV discovery share: asking a resource for properties (PROPFIND), and
// finding an account's home of address books or calendars from the address the user gave
// (RFC 6764, 6): the home set the address names itself, or its principal's
// (current-user-principal), falling back on the server's "/.well-known/" entry point.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "platform/dav/DavHttp.h"
#include "platform/dav/DavMultistatus.h"

namespace ntx {

// `url` ending in a slash, as a collection's address does.
[[nodiscard]] QUrl withTrailingSlash(QUrl url);

// The resources a PROPFIND of `names` at `url` finds at `depth`, following redirections. A
// status other than 207 is an error whose message begins with `what`.
[[nodiscard]] DavResult<DavMultistatus> propfindAt(DavHttp& http, const QUrl& url,
                                                   const QByteArray& depth,
                                                   const QStringList& names, const QString& what);

// The one resource a depth-0 PROPFIND describes (the first answer when a server adds more).
[[nodiscard]] DavResult<DavResource> describeAt(DavHttp& http, const QUrl& url,
                                                const QStringList& names, const QString& what);

// The first address inside `property` of `r`, resolved against it; invalid when none.
[[nodiscard]] QUrl firstHref(const DavResource& r, const QString& property);

// Whether `r`'s resource type names `type` (dav::kAddressBook, dav::kCalendar, ...).
[[nodiscard]] bool hasResourceType(const DavResource& r, const QString& type);

// A problem after which asking elsewhere on the same server cannot help: the password was
// refused, the address is not one we send it to, the server is unreachable or untrusted, or
// the user cancelled.
[[nodiscard]] bool endsDiscovery(DavProblem problem);

// Which home is looked for.
struct DavHomeKind {
    QString homeSet;    // the principal's property naming it (dav::kCalendarHomeSet)
    QString wellKnown;  // the server's entry point ("/.well-known/caldav")
    QString noun;       // for messages: "address book", "calendar"
    QString what;       // for messages: "Looking for calendars at %1"
};

// The properties to ask the address the user gave for: its resource type, display name,
// principal and home set, with `more`.
[[nodiscard]] QStringList startProperties(const DavHomeKind& kind, const QStringList& more = {});

// The home reached from `start` (described with startProperties()), or, when that leads
// nowhere and the problem does not end the search, from the server's well-known entry point.
// NotFound when neither shows one.
[[nodiscard]] DavResult<QUrl> findHome(DavHttp& http, const QUrl& startUrl,
                                       const DavResult<DavResource>& start,
                                       const QStringList& properties, const DavHomeKind& kind);

}  // namespace ntx
