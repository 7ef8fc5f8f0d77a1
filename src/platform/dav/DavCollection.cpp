/*
 * Member handling shared by WebDAV collections such as cards and events. Every request for a
 * member first passes checkInside, which refuses a path outside the collection. Every address in
 * the server's answers passes admits, which records the outside ones in outside_. list reads etags
 * at depth 1. put writes conditionally and returns the new etag, asking etagOf when the server's
 * is missing or weak. remove deletes conditionally and accepts a member that is already gone.
 * kind_ gives the content type, the extension and the words for messages.
 */
#include "platform/dav/DavCollection.h"

#include "platform/dav/DavBodies.h"
#include "platform/dav/DavLookup.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/dav/DavNames.h"
#include "platform/dav/DavTrust.h"

namespace ntx {
namespace {

// Any 2xx counts, since a PUT may answer 201 or 204 and a DELETE 200 or 204.
bool isSuccess(int status) {
    return status >= 200 && status <= 299;
}

}  // namespace

// The trailing slash is added once here, so at() and the inside checks always compare against one
// form.
DavCollection::DavCollection(DavHttp& http, const QUrl& url, DavMemberKind kind)
    : http_(http), url_(withTrailingSlash(url)), kind_(std::move(kind)) {}

// Scheme, host, port and user info stay the collection's; only the path is replaced, given
// decoded.
QUrl DavCollection::at(const QString& path) const {
    QUrl u = url_;
    u.setPath(path, QUrl::DecodedMode);
    return u;
}

// Each outside address is recorded once, without user info, however often answers name it.
bool DavCollection::admits(const QUrl& url) {
    if (insideCollection(url_, url)) return true;
    const QString shown = url.toString(QUrl::RemoveUserInfo);
    if (!outside_.contains(shown)) outside_ << shown;
    return false;
}

// Refuses a request for a path that is not a member's, whatever gave it.
DavStatus DavCollection::checkInside(const QString& path) const {
    // The refusal is Refused, and no request is sent.
    if (insideCollection(url_, at(path))) return {};
    return DavError{
        DavProblem::Refused,
        QStringLiteral("%1 is not inside %2: it is left alone.").arg(path, kind_.collection)};
}

// For example, "ab c@é" gives "ab_c__", because é is a letter but not ASCII. Every character maps
// to one character, so only an empty UID falls back to the kind's name.
QString DavCollection::pathForNew(const QString& uid) const {
    QString name;
    for (const QChar c : uid)
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('-') ||
                        c == QLatin1Char('_')
                    ? c
                    : QLatin1Char('_');
    if (name.isEmpty()) name = kind_.fallbackName;
    return davPath(url_) + name + kind_.extension;
}

DavResult<std::vector<DavMember>> DavCollection::list() {
    DavResult<DavReply> reply = http_.send({"PROPFIND",
                                            url_,
                                            dav::propfindBody({dav::kResourceType, dav::kGetEtag}),
                                            dav::kXmlType,
                                            "1",
                                            {},
                                            false});
    if (!reply) return reply.failure();
    if (reply->status != 207)
        return replyError(*reply, QStringLiteral("Reading %1").arg(kind_.collection));
    DavResult<DavMultistatus> found = readMultistatus(reply->body, url_);
    if (!found) return found.failure();
    std::vector<DavMember> members;
    const QString self = dav::noSlash(davPath(url_));
    for (const DavResource& r : found->resources) {
        // Skipped are the collection's own entry (compared without trailing slashes),
        // sub-collections, entries with no etag, and outside addresses.
        if (dav::noSlash(davPath(r.url)) == self || r.isCollection() || !r.has(dav::kGetEtag) ||
            !admits(r.url))
            continue;
        members.push_back({davPath(r.url), r.text(dav::kGetEtag).trimmed().toUtf8()});
    }
    return members;
}

DavResult<DavMemberText> DavCollection::get(const QString& path) {
    if (DavStatus inside = checkInside(path); !inside) return inside.failure();
    DavResult<DavReply> reply = http_.send({"GET", at(path), {}, {}, {}, {}, false});
    if (!reply) return reply.failure();
    if (reply->status != 200)
        return replyError(*reply, QStringLiteral("Reading %1").arg(kind_.member));
    // The etag comes from the reply's header and may be empty.
    return DavMemberText{path, reply->etag, reply->body};
}

DavResult<QByteArray> DavCollection::etagOf(const QString& path) {
    if (DavStatus inside = checkInside(path); !inside) return inside.failure();
    DavResult<DavReply> read = http_.send(
        {"PROPFIND", at(path), dav::propfindBody({dav::kGetEtag}), dav::kXmlType, "0", {}, false});
    if (!read) return read.failure();
    if (read->status != 207)
        return replyError(*read, QStringLiteral("Reading the version of %1").arg(kind_.member));
    // The depth-0 answer is read against the member's own address.
    DavResult<DavMultistatus> found = readMultistatus(read->body, at(path));
    if (!found) return found.failure();
    // An answer with no entry, or one without an etag, is BadAnswer.
    if (found->resources.empty() || !found->resources.front().has(dav::kGetEtag))
        return DavError{DavProblem::BadAnswer,
                        QStringLiteral("The server did not tell the version of %1 it stored.")
                            .arg(kind_.member)};
    return found->resources.front().text(dav::kGetEtag).trimmed().toUtf8();
}

DavResult<QByteArray> DavCollection::put(const QString& path, const QByteArray& body,
                                         const QByteArray& etag) {
    if (DavStatus inside = checkInside(path); !inside) return inside.failure();
    // With an empty etag the request is flagged as new, so a member already at the path refuses
    // it; otherwise the etag makes it conditional on that version.
    DavResult<DavReply> reply =
        http_.send({"PUT", at(path), body, kind_.contentType, {}, etag, etag.isEmpty()});
    if (!reply) return reply.failure();
    if (!isSuccess(reply->status))
        return replyError(*reply, QStringLiteral("Writing %1").arg(kind_.member));
    // A strong ETag from the PUT is the stored version. A weak one (W/) or none leaves it unknown,
    // so one more request reads it.
    if (!reply->etag.isEmpty() && !reply->etag.startsWith("W/")) return reply->etag;
    // The server changed the member as it stored it, or does not say: ask for the version.
    return etagOf(path);
}

DavStatus DavCollection::remove(const QString& path, const QByteArray& etag) {
    // The refusal itself is returned.
    if (DavStatus inside = checkInside(path); !inside) return inside;
    DavResult<DavReply> reply = http_.send({"DELETE", at(path), {}, {}, {}, etag, false});
    if (!reply) return reply.failure();
    // An already-gone status counts as done, so deleting twice is no error.
    if (isSuccess(reply->status) || isGoneStatus(reply->status)) return {};
    return replyError(*reply, QStringLiteral("Deleting %1").arg(kind_.member));
}

}  // namespace ntx
