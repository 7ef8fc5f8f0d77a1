#include "platform/dav/CardDavCollection.h"

#include "platform/dav/DavBodies.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/dav/DavNames.h"

namespace ntx {
namespace {

const QByteArray kXml = "application/xml; charset=utf-8";
const QByteArray kVCard = "text/vcard; charset=utf-8";

bool isCollection(const DavResource& r) {
    return r.properties.value(dav::kResourceType).elements.contains(dav::kCollection);
}

// A status inside a multistatus that says the resource is not there (any more).
bool isGone(int status) {
    return status == 404 || status == 410;
}

QString noSlash(QString path) {
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    return path;
}

}  // namespace

CardDavCollection::CardDavCollection(DavHttp& http, const QUrl& url) : http_(http), url_(url) {
    if (!url_.path().endsWith(QLatin1Char('/'))) url_.setPath(url_.path() + QLatin1Char('/'));
}

QUrl CardDavCollection::at(const QString& path) const {
    QUrl u = url_;
    u.setPath(path, QUrl::DecodedMode);
    return u;
}

QString CardDavCollection::pathForNew(const QString& uid) const {
    QString name;
    for (const QChar c : uid)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ||
                        c == QLatin1Char('_')
                    ? c
                    : QLatin1Char('_');
    if (name.isEmpty()) name = QStringLiteral("card");
    return davPath(url_) + name + QStringLiteral(".vcf");
}

DavResult<std::vector<CardVersion>> CardDavCollection::list() {
    DavResult<DavReply> reply = http_.send({"PROPFIND",
                                            url_,
                                            dav::propfindBody({dav::kResourceType, dav::kGetEtag}),
                                            kXml,
                                            "1",
                                            {},
                                            false});
    if (!reply) return reply.error();
    if (reply->status != 207) return replyError(*reply, QStringLiteral("Reading the address book"));
    DavResult<DavMultistatus> found = readMultistatus(reply->body, url_);
    if (!found) return found.error();
    std::vector<CardVersion> cards;
    const QString self = noSlash(davPath(url_));
    for (const DavResource& r : found->resources) {
        if (noSlash(davPath(r.url)) == self || isCollection(r) || !r.has(dav::kGetEtag)) continue;
        cards.push_back({davPath(r.url), r.text(dav::kGetEtag).trimmed().toUtf8()});
    }
    return cards;
}

DavResult<QString> CardDavCollection::syncToken() {
    DavResult<DavReply> reply =
        http_.send({"PROPFIND", url_, dav::propfindBody({dav::kSyncToken}), kXml, "0", {}, false});
    if (!reply) return reply.error();
    if (reply->status != 207) return replyError(*reply, QStringLiteral("Reading the address book"));
    DavResult<DavMultistatus> found = readMultistatus(reply->body, url_);
    if (!found) return found.error();
    return found->resources.empty() ? QString()
                                    : found->resources.front().text(dav::kSyncToken).trimmed();
}

DavResult<QString> CardDavCollection::changesPart(const QString& token, CollectionChanges& changes,
                                                  bool& more) {
    DavResult<DavReply> reply =
        http_.send({"REPORT", url_, dav::syncCollectionBody(token), kXml, "0", {}, false});
    if (!reply) return reply.error();
    if (reply->status != 207) {
        if (reply->body.contains("valid-sync-token"))
            return DavError{DavProblem::TokenInvalid,
                            QStringLiteral("The server no longer knows the last sync.")};
        return replyError(*reply, QStringLiteral("Asking the address book for its changes"));
    }
    DavResult<DavMultistatus> found = readMultistatus(reply->body, url_);
    if (!found) return found.error();
    const QString self = noSlash(davPath(url_));
    more = false;
    for (const DavResource& r : found->resources) {
        if (noSlash(davPath(r.url)) == self) {
            more = more || r.status == 507;  // the answer was cut: ask again from its token
        } else if (isGone(r.status)) {
            changes.removed << davPath(r.url);
        } else if (r.has(dav::kGetEtag) && !isCollection(r)) {
            changes.changed.push_back({davPath(r.url), r.text(dav::kGetEtag).trimmed().toUtf8()});
        }
    }
    if (found->syncToken.isEmpty())
        return DavError{DavProblem::BadAnswer,
                        QStringLiteral("The server's list of changes has no sync token.")};
    return found->syncToken;
}

DavResult<CollectionChanges> CardDavCollection::changesSince(const QString& token) {
    CollectionChanges changes;
    QString from = token;
    for (bool more = true; more;) {
        DavResult<QString> next = changesPart(from, changes, more);
        if (!next) return next.error();
        if (more && *next == from)
            return DavError{DavProblem::BadAnswer,
                            QStringLiteral("The server's list of changes does not move on.")};
        from = *next;
    }
    changes.token = from;
    return changes;
}

DavResult<std::vector<CardText>> CardDavCollection::fetch(const QStringList& paths) {
    std::vector<CardText> cards;
    for (qsizetype i = 0; i < paths.size(); i += kCardsPerFetch) {
        DavResult<DavReply> reply = http_.send({"REPORT",
                                                url_,
                                                dav::multigetBody(paths.mid(i, kCardsPerFetch)),
                                                kXml,
                                                "1",
                                                {},
                                                false});
        if (!reply) return reply.error();
        if (reply->status != 207) return replyError(*reply, QStringLiteral("Reading cards"));
        DavResult<DavMultistatus> found = readMultistatus(reply->body, url_);
        if (!found) return found.error();
        for (const DavResource& r : found->resources)
            if (!isGone(r.status) && r.has(dav::kAddressData))
                cards.push_back({davPath(r.url), r.text(dav::kGetEtag).trimmed().toUtf8(),
                                 r.text(dav::kAddressData).toUtf8()});
    }
    return cards;
}

DavResult<QByteArray> CardDavCollection::put(const QString& path, const QByteArray& card,
                                             const QByteArray& etag) {
    DavResult<DavReply> reply =
        http_.send({"PUT", at(path), card, kVCard, {}, etag, etag.isEmpty()});
    if (!reply) return reply.error();
    if (reply->status < 200 || reply->status > 299)
        return replyError(*reply, QStringLiteral("Writing a card"));
    if (!reply->etag.isEmpty() && !reply->etag.startsWith("W/")) return reply->etag;
    // The server changed the card as it stored it, or does not say: ask for the version.
    DavResult<DavReply> read = http_.send(
        {"PROPFIND", at(path), dav::propfindBody({dav::kGetEtag}), kXml, "0", {}, false});
    if (!read) return read.error();
    if (read->status != 207) return replyError(*read, QStringLiteral("Reading a card's version"));
    DavResult<DavMultistatus> found = readMultistatus(read->body, at(path));
    if (!found) return found.error();
    if (found->resources.empty() || !found->resources.front().has(dav::kGetEtag))
        return DavError{DavProblem::BadAnswer,
                        QStringLiteral("The server did not tell the version of a card it stored.")};
    return found->resources.front().text(dav::kGetEtag).trimmed().toUtf8();
}

DavStatus CardDavCollection::remove(const QString& path, const QByteArray& etag) {
    DavResult<DavReply> reply = http_.send({"DELETE", at(path), {}, {}, {}, etag, false});
    if (!reply) return reply.error();
    if ((reply->status >= 200 && reply->status <= 299) || isGone(reply->status)) return {};
    return replyError(*reply, QStringLiteral("Deleting a card"));
}

}  // namespace ntx
