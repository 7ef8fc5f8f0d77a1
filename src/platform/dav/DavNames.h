/*
 * Holds the namespace strings and the property and element names that the WebDAV code compares
 * against. Each name is built once from its namespace and local part, so a key in a parsed answer
 * matches a constant here only when both parts match exactly.
 */
#pragma once
// The XML names of WebDAV (RFC 4918), CardDAV (RFC 6352), CalDAV (RFC 4791) and collection
// sync (RFC 6578), in the "{namespace}local" form the multistatus reader keys properties by.

#include <QString>

namespace ntx::dav {

inline const QString kDavNs = QStringLiteral("DAV:");
inline const QString kCardDavNs = QStringLiteral("urn:ietf:params:xml:ns:carddav");
inline const QString kCalDavNs = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// "{DAV:}getetag" for (kDavNs, "getetag").
[[nodiscard]] inline QString clark(const QString& ns, const QString& local) {
    // Joins the parts with no escaping or checks, so an empty namespace still gives "{}local" and
    // the braces are always there.
    return QLatin1Char('{') + ns + QLatin1Char('}') + local;
}

// Built from the namespace constants above, which come earlier in this header and so are
// initialised first.
inline const QString kResourceType = clark(kDavNs, QStringLiteral("resourcetype"));
inline const QString kCollection = clark(kDavNs, QStringLiteral("collection"));
inline const QString kDisplayName = clark(kDavNs, QStringLiteral("displayname"));
inline const QString kGetEtag = clark(kDavNs, QStringLiteral("getetag"));
inline const QString kGetContentType = clark(kDavNs, QStringLiteral("getcontenttype"));
inline const QString kCurrentUserPrincipal =
    clark(kDavNs, QStringLiteral("current-user-principal"));
inline const QString kSupportedReportSet = clark(kDavNs, QStringLiteral("supported-report-set"));
inline const QString kSyncCollection = clark(kDavNs, QStringLiteral("sync-collection"));
inline const QString kSyncToken = clark(kDavNs, QStringLiteral("sync-token"));
// CardDAV names carry their own namespace in the braces, so "{DAV:}addressbook" would not match
// this one.
inline const QString kAddressBook = clark(kCardDavNs, QStringLiteral("addressbook"));
inline const QString kAddressBookHomeSet =
    clark(kCardDavNs, QStringLiteral("addressbook-home-set"));
inline const QString kAddressData = clark(kCardDavNs, QStringLiteral("address-data"));
// CalDAV names work the same way, with the CalDAV namespace in the braces.
inline const QString kCalendar = clark(kCalDavNs, QStringLiteral("calendar"));
inline const QString kCalendarHomeSet = clark(kCalDavNs, QStringLiteral("calendar-home-set"));
inline const QString kSupportedCalendarComponentSet =
    clark(kCalDavNs, QStringLiteral("supported-calendar-component-set"));

}  // namespace ntx::dav
