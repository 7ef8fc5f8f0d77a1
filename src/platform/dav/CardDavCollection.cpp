/*
 * Serves one CardDAV address book. Listing, writing, deleting and the paths of new cards go
 * through the DavCollection cards_. The sync token, the sync-collection report and the multiget
 * are sent here, and the addresses in their answers are filtered with cards_.admits, so an outside
 * address is both skipped and recorded for outside(). changesSince repeats changesPart until the
 * server stops marking its answer as cut, and collects every part into one CollectionChanges.
 * fetch asks for the paths in batches of kCardsPerFetch.
 */
#include "platform/dav/CardDavCollection.h"

#include "platform/dav/DavBodies.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/dav/DavNames.h"
#include "platform/dav/DavTrust.h"

namespace ntx {
namespace {

// Cards are vCards named ".vcf"; "card" is the name of a new card whose UID gives no character to
// keep.
const DavMemberKind kCards{"text/vcard; charset=utf-8", QStringLiteral(".vcf"),
                           QStringLiteral("the address book"), QStringLiteral("a card"),
                           QStringLiteral("card")};

}  // namespace

CardDavCollection::CardDavCollection(DavHttp& http, const QUrl& url)
    : http_(http), url_(url), cards_(http, url, kCards) {
    // url_ takes the address the collection keeps, so requests sent here and the self-comparisons
    // below use the form cards_ checks against.
    url_ = cards_.url();
}

QUrl CardDavCollection::at(const QString& path) const {
    return cards_.at(path);
}

QString CardDavCollection::pathForNew(const QString& uid) const {
    return cards_.pathForNew(uid);
}

// The filtering (the book's own entry, sub-collections, entries without an etag, outside
// addresses) happens in DavCollection::list; here path and etag are only moved over.
DavResult<std::vector<CardVersion>> CardDavCollection::list() {
    DavResult<std::vector<DavMember>> members = cards_.list();
    if (!members) return members.failure();
    std::vector<CardVersion> cards;
    cards.reserve(members->size());
    for (DavMember& m : *members) cards.push_back({std::move(m.path), std::move(m.etag)});
    return cards;
}

// Depth-0 PROPFIND on the book, and only a 207 is read. An answer with no resource gives an empty
// token, the same as a server that keeps none.
DavResult<QString> CardDavCollection::syncToken() {
    DavResult<DavReply> reply = http_.send(
        {"PROPFIND", url_, dav::propfindBody({dav::kSyncToken}), dav::kXmlType, "0", {}, false});
    if (!reply) return reply.failure();
    if (reply->status != 207) return replyError(*reply, QStringLiteral("Reading the address book"));
    DavResult<DavMultistatus> found = readMultistatus(reply->body, url_);
    if (!found) return found.failure();
    return found->resources.empty() ? QString()
                                    : found->resources.front().text(dav::kSyncToken).trimmed();
}

// One round of the report: it appends to `changes`, sets `more`, and returns the token the server
// ended this part with.
DavResult<QString> CardDavCollection::changesPart(const QString& token, CollectionChanges& changes,
                                                  bool& more) {
    DavResult<DavReply> reply =
        http_.send({"REPORT", url_, dav::syncCollectionBody(token), dav::kXmlType, "0", {}, false});
    if (!reply) return reply.failure();
    if (reply->status != 207) {
        // A non-207 whose body names valid-sync-token becomes TokenInvalid, so the caller can
        // start over from list(); any other status is an ordinary error.
        if (reply->body.contains("valid-sync-token"))
            return DavError{DavProblem::TokenInvalid,
                            QStringLiteral("The server no longer knows the last sync.")};
        return replyError(*reply, QStringLiteral("Asking the address book for its changes"));
    }
    DavResult<DavMultistatus> found = readMultistatus(reply->body, url_);
    if (!found) return found.failure();
    const QString self = dav::noSlash(davPath(url_));
    // `more` is reset for each part and set only by a 507 on the book's own entry.
    more = false;
    // Outside addresses are checked before the status, so a removal outside the book is recorded
    // and not reported. Other members count as changed only when they carry an etag and are not
    // collections.
    for (const DavResource& r : found->resources) {
        if (dav::noSlash(davPath(r.url)) == self) {
            more = more || r.status == 507;  // the answer was cut: ask again from its token
        } else if (!cards_.admits(r.url)) {
            continue;
        } else if (isGoneStatus(r.status)) {
            changes.removed << davPath(r.url);
        } else if (r.has(dav::kGetEtag) && !r.isCollection()) {
            changes.changed.push_back({davPath(r.url), r.text(dav::kGetEtag).trimmed().toUtf8()});
        }
    }
    // A part without a token can neither be continued nor saved, so it fails even though changes
    // were read.
    if (found->syncToken.isEmpty())
        return DavError{DavProblem::BadAnswer,
                        QStringLiteral("The server's list of changes has no sync token.")};
    return found->syncToken;
}

DavResult<CollectionChanges> CardDavCollection::changesSince(const QString& token) {
    CollectionChanges changes;
    QString from = token;
    // For example, T0 answers T1 with a 507, so the next part asks with T1; that answers T2 with
    // no 507, so the loop ends and changes.token is T2. A cut answer that repeats its token would
    // loop forever, so it fails instead.
    for (bool more = true; more;) {
        DavResult<QString> next = changesPart(from, changes, more);
        if (!next) return next.failure();
        if (more && *next == from)
            return DavError{DavProblem::BadAnswer,
                            QStringLiteral("The server's list of changes does not move on.")};
        from = *next;
    }
    changes.token = from;
    return changes;
}

DavResult<std::vector<CardText>> CardDavCollection::fetch(const QStringList& asked) {
    QStringList paths;  // a card is never read from outside the book
    for (const QString& p : asked)
        if (insideCollection(url_, at(p))) paths << p;
    std::vector<CardText> cards;
    // 250 paths go out as mid(0,100), mid(100,100) and mid(200,100), the last of which holds 50. A
    // failed batch returns its failure and drops the cards already read.
    for (qsizetype i = 0; i < paths.size(); i += kCardsPerFetch) {
        DavResult<DavReply> reply = http_.send({"REPORT",
                                                url_,
                                                dav::multigetBody(paths.mid(i, kCardsPerFetch)),
                                                dav::kXmlType,
                                                "1",
                                                {},
                                                false});
        if (!reply) return reply.failure();
        if (reply->status != 207) return replyError(*reply, QStringLiteral("Reading cards"));
        DavResult<DavMultistatus> found = readMultistatus(reply->body, url_);
        if (!found) return found.failure();
        // A card that went meanwhile, one without address-data, or one outside the book is left
        // out; its etag is empty when the server sent none.
        for (const DavResource& r : found->resources)
            if (!isGoneStatus(r.status) && r.has(dav::kAddressData) && cards_.admits(r.url))
                cards.push_back({davPath(r.url), r.text(dav::kGetEtag).trimmed().toUtf8(),
                                 r.text(dav::kAddressData).toUtf8()});
    }
    return cards;
}

// The inside check and the conditional request are DavCollection's.
DavResult<QByteArray> CardDavCollection::put(const QString& path, const QByteArray& card,
                                             const QByteArray& etag) {
    return cards_.put(path, card, etag);
}

DavStatus CardDavCollection::remove(const QString& path, const QByteArray& etag) {
    return cards_.remove(path, etag);
}

}  // namespace ntx
