/*
 * Finds or makes the address books of an account. discoverAddressBooks first describes the start
 * address, and an address book there is returned alone with an empty home. Otherwise the shared
 * findHome locates the address book home, a depth-1 PROPFIND lists it, and every address book in
 * it is kept. When there is none, createBook makes one with an extended MKCOL and reads it back
 * through readAddressBook, which checks the resource type.
 */
#include "platform/dav/CardDavDiscovery.h"

#include <QUuid>

#include "platform/dav/DavBodies.h"
#include "platform/dav/DavLookup.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/dav/DavNames.h"

namespace ntx {
namespace {

// The address book side of the shared home lookup; its `what` is the progress text for an address.
const DavHomeKind kBooks{dav::kAddressBookHomeSet, QStringLiteral("/.well-known/carddav"),
                         QStringLiteral("address book"),
                         QStringLiteral("Looking for address books at %1")};

QString lookingAt(const QUrl& url) {
    return kBooks.what.arg(dav::shownUrl(url));
}

// Sync support is taken from either sign: sync-collection among the supported reports, or any sync
// token the server returned.
AddressBookInfo bookOf(const DavResource& r) {
    const DavProperty reports = r.properties.value(dav::kSupportedReportSet);
    return {withTrailingSlash(r.url), r.text(dav::kDisplayName).trimmed(),
            reports.elements.contains(dav::kSyncCollection) || r.has(dav::kSyncToken)};
}

bool isAddressBook(const DavResource& r) {
    return hasResourceType(r, dav::kAddressBook);
}

const QStringList kBookProperties{dav::kResourceType, dav::kDisplayName, dav::kSupportedReportSet,
                                  dav::kSyncToken};
// The start request also asks for the report set and the sync token, so an address book at the
// start address gives a full AddressBookInfo without a second request.
const QStringList kStartProperties =
    startProperties(kBooks, {dav::kSupportedReportSet, dav::kSyncToken});

DavResult<AddressBookInfo> createBook(DavHttp& http, const QUrl& home, const QString& name) {
    // A name of our own in the path, so that it cannot meet a collection another program made.
    const QUrl url = withTrailingSlash(home).resolved(QUrl(
        QStringLiteral("natalix-%1/").arg(QUuid::createUuid().toString(QUuid::WithoutBraces))));
    DavResult<DavReply> made =
        http.send({"MKCOL", url, dav::mkcolAddressBookBody(name), dav::kXmlType, {}, {}, false});
    if (!made) return made.failure();
    // Only 201 Created counts, and there is no fallback as there is for calendars.
    if (made->status != 201)
        return replyError(*made, QStringLiteral("Creating the address book \"%1\" in %2")
                                     .arg(name, dav::shownUrl(home)));
    // The new book is read back to learn its stored name and its sync support.
    return readAddressBook(http, url);
}

}  // namespace

DavResult<AddressBookInfo> readAddressBook(DavHttp& http, const QUrl& url) {
    DavResult<DavResource> r = describeAt(http, url, kBookProperties, lookingAt(url));
    if (!r) return r.failure();
    if (!isAddressBook(*r))
        return DavError{DavProblem::NotFound,
                        QStringLiteral("%1 is not an address book.").arg(dav::shownUrl(url))};
    return bookOf(*r);
}

DavResult<CardDavAccount> discoverAddressBooks(DavHttp& http, const QUrl& start,
                                               const QString& newBookName) {
    DavResult<DavResource> first = describeAt(http, start, kStartProperties, lookingAt(start));
    // A failed first description is not returned here; findHome gets it.
    if (first && isAddressBook(*first)) return CardDavAccount{{}, {bookOf(*first)}, false};
    DavResult<QUrl> home = findHome(http, start, first, kStartProperties, kBooks);
    if (!home) return home.failure();

    DavResult<DavMultistatus> members =
        propfindAt(http, *home, "1", kBookProperties, lookingAt(*home));
    if (!members) return members.failure();
    CardDavAccount account{withTrailingSlash(*home), {}, false};
    for (const DavResource& r : members->resources)
        if (isAddressBook(r)) account.books.push_back(bookOf(r));
    // The books keep the server's order; one is made only when the home holds none, and `created`
    // marks that case.
    if (!account.books.empty()) return account;
    DavResult<AddressBookInfo> made = createBook(http, account.home, newBookName);
    if (!made) return made.failure();
    account.books.push_back(*made);
    account.created = true;
    return account;
}

}  // namespace ntx
