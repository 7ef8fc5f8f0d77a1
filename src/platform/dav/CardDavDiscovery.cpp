#include "platform/dav/CardDavDiscovery.h"

#include <QUuid>

#include "platform/dav/DavBodies.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/dav/DavNames.h"

namespace ntx {
namespace {

const QByteArray kXml = "application/xml; charset=utf-8";

QUrl withSlash(QUrl url) {
    if (!url.path().endsWith(QLatin1Char('/'))) url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

QString shown(const QUrl& url) {
    return url.toString(QUrl::RemoveUserInfo);
}

// The resources a PROPFIND of `names` at `url` finds, at `depth`.
DavResult<DavMultistatus> propfind(DavHttp& http, const QUrl& url, const QByteArray& depth,
                                   const QStringList& names) {
    DavResult<DavReply> reply =
        http.sendFollowing({"PROPFIND", url, dav::propfindBody(names), kXml, depth, {}, false});
    if (!reply) return reply.error();
    if (reply->status != 207)
        return replyError(*reply,
                          QStringLiteral("Looking for address books at %1").arg(shown(url)));
    return readMultistatus(reply->body, reply->url);
}

// The one resource a depth-0 PROPFIND describes (the first answer when a server adds more).
DavResult<DavResource> describe(DavHttp& http, const QUrl& url, const QStringList& names) {
    DavResult<DavMultistatus> found = propfind(http, url, "0", names);
    if (!found) return found.error();
    if (found->resources.empty())
        return DavError{DavProblem::BadAnswer,
                        QStringLiteral("%1 did not describe itself.").arg(shown(url))};
    return found->resources.front();
}

AddressBookInfo bookOf(const DavResource& r) {
    const DavProperty reports = r.properties.value(dav::kSupportedReportSet);
    return {withSlash(r.url), r.text(dav::kDisplayName).trimmed(),
            reports.elements.contains(dav::kSyncCollection) || r.has(dav::kSyncToken)};
}

bool isAddressBook(const DavResource& r) {
    return r.properties.value(dav::kResourceType).elements.contains(dav::kAddressBook);
}

QUrl firstHref(const DavResource& r, const QString& property) {
    const QStringList hrefs = r.properties.value(property).hrefs;
    return hrefs.isEmpty() ? QUrl() : r.url.resolved(QUrl(hrefs.front()));
}

const QStringList kBookProperties{dav::kResourceType, dav::kDisplayName, dav::kSupportedReportSet,
                                  dav::kSyncToken};
const QStringList kStartProperties{dav::kResourceType,         dav::kDisplayName,
                                   dav::kSupportedReportSet,   dav::kSyncToken,
                                   dav::kCurrentUserPrincipal, dav::kAddressBookHomeSet};

// The address book home reached from `start`: its own home set, or its principal's.
DavResult<QUrl> homeFrom(DavHttp& http, const DavResource& start) {
    if (QUrl home = firstHref(start, dav::kAddressBookHomeSet); home.isValid()) return home;
    const QUrl principal = firstHref(start, dav::kCurrentUserPrincipal);
    if (!principal.isValid())
        return DavError{DavProblem::NotFound,
                        QStringLiteral("%1 shows no address book.").arg(shown(start.url))};
    DavResult<DavResource> p = describe(http, principal, {dav::kAddressBookHomeSet});
    if (!p) return p.error();
    if (QUrl home = firstHref(*p, dav::kAddressBookHomeSet); home.isValid()) return home;
    return DavError{DavProblem::NotFound,
                    QStringLiteral("%1 has no address book home.").arg(shown(principal))};
}

DavResult<AddressBookInfo> createBook(DavHttp& http, const QUrl& home, const QString& name) {
    // A name of our own in the path, so that it cannot meet a collection another program made.
    const QUrl url = withSlash(home).resolved(QUrl(
        QStringLiteral("natalix-%1/").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))));
    DavResult<DavReply> made =
        http.send({"MKCOL", url, dav::mkcolAddressBookBody(name), kXml, {}, {}, false});
    if (!made) return made.error();
    if (made->status != 201)
        return replyError(
            *made, QStringLiteral("Creating the address book \"%1\" in %2").arg(name, shown(home)));
    return readAddressBook(http, url);
}

}  // namespace

DavResult<AddressBookInfo> readAddressBook(DavHttp& http, const QUrl& url) {
    DavResult<DavResource> r = describe(http, url, kBookProperties);
    if (!r) return r.error();
    if (!isAddressBook(*r))
        return DavError{DavProblem::NotFound,
                        QStringLiteral("%1 is not an address book.").arg(shown(url))};
    return bookOf(*r);
}

DavResult<CardDavAccount> discoverAddressBooks(DavHttp& http, const QUrl& start,
                                               const QString& newBookName) {
    DavResult<DavResource> first = describe(http, start, kStartProperties);
    if (first && isAddressBook(*first)) return CardDavAccount{{}, {bookOf(*first)}, false};
    DavResult<QUrl> home = first ? homeFrom(http, *first) : DavResult<QUrl>(first.error());
    const bool stop =
        home.problem() == DavProblem::Unauthorized || home.problem() == DavProblem::Refused ||
        home.problem() == DavProblem::Unreachable || home.problem() == DavProblem::Certificate ||
        home.problem() == DavProblem::Cancelled;
    if (!home && !stop) {
        // The service's own entry point (RFC 6764) when the address leads nowhere itself.
        DavResult<DavResource> known = describe(
            http, start.resolved(QUrl(QStringLiteral("/.well-known/carddav"))), kStartProperties);
        if (known) home = homeFrom(http, *known);
    }
    if (!home) return home.error();

    DavResult<DavMultistatus> members = propfind(http, *home, "1", kBookProperties);
    if (!members) return members.error();
    CardDavAccount account{withSlash(*home), {}, false};
    for (const DavResource& r : members->resources)
        if (isAddressBook(r)) account.books.push_back(bookOf(r));
    if (!account.books.empty()) return account;
    DavResult<AddressBookInfo> made = createBook(http, account.home, newBookName);
    if (!made) return made.error();
    account.books.push_back(*made);
    account.created = true;
    return account;
}

}  // namespace ntx
