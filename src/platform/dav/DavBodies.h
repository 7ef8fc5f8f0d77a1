#pragma once
// The XML bodies of the WebDAV requests the sync sends: PROPFIND (RFC 4918), extended MKCOL
// (RFC 5689), MKCALENDAR (RFC 4791), the sync-collection report (RFC 6578) and the address
// book multiget report (RFC 6352). Names are given in the "{namespace}local" form of DavNames.h.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace ntx::dav {

// A path without its trailing slashes.
[[nodiscard]] inline QString noSlash(QString path) {
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

// The content type of every body below.
inline const QByteArray kXmlType = "application/xml; charset=utf-8";

// An address as messages show it: without a user name or password.
[[nodiscard]] inline QString shownUrl(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo);
}

// Asks for the properties `names`.
[[nodiscard]] QByteArray propfindBody(const QStringList& names);

// Creates an address book collection named `displayName`.
[[nodiscard]] QByteArray mkcolAddressBookBody(const QString& displayName);

// Creates a calendar named `displayName` for events only: the body of a MKCALENDAR, or
// (`asMkcol`) of an extended MKCOL for a server that makes calendars that way.
[[nodiscard]] QByteArray mkcalendarBody(const QString& displayName, bool asMkcol = false);

// The changes since `token` (everything when empty), with each member's etag.
[[nodiscard]] QByteArray syncCollectionBody(const QString& token);

// The etag and card of each resource at `paths` (decoded paths on the server).
[[nodiscard]] QByteArray multigetBody(const QStringList& paths);

}  // namespace ntx::dav
