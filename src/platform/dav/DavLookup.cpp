/*
 * Discovery steps built on DavHttp::sendFollowing() and readMultistatus(). propfindAt() sends a
 * PROPFIND and accepts only a 207; describeAt() narrows the answer to its first resource.
 * homeFrom() takes the home set the start resource names, or else asks its principal for it;
 * findHome() tries that first and, unless the problem ends discovery, repeats it from the server's
 * well-known address.
 */
#include "platform/dav/DavLookup.h"

#include "platform/dav/DavBodies.h"
#include "platform/dav/DavNames.h"

namespace ntx {
namespace {

// The home `start` names itself, or its principal's.
DavResult<QUrl> homeFrom(DavHttp& http, const DavResource& start, const DavHomeKind& kind) {
    // A home set named by the start resource itself wins, saving a request.
    if (QUrl home = firstHref(start, kind.homeSet); home.isValid()) return home;
    const QUrl principal = firstHref(start, dav::kCurrentUserPrincipal);
    if (!principal.isValid())
        return DavError{DavProblem::NotFound,
                        QStringLiteral("%1 shows no %2.").arg(dav::shownUrl(start.url), kind.noun)};
    // The principal is asked only for the home set property.
    DavResult<DavResource> p =
        describeAt(http, principal, {kind.homeSet}, kind.what.arg(dav::shownUrl(principal)));
    if (!p) return p.failure();
    if (QUrl home = firstHref(*p, kind.homeSet); home.isValid()) return home;
    return DavError{DavProblem::NotFound,
                    QStringLiteral("%1 has no %2 home.").arg(dav::shownUrl(principal), kind.noun)};
}

}  // namespace

// "/dav/cards" becomes "/dav/cards/"; a path already ending in a slash is left as it is.
QUrl withTrailingSlash(QUrl url) {
    if (!url.path().endsWith(QLatin1Char('/'))) url.setPath(url.path() + QLatin1Char('/'));
    return url;
}

DavResult<DavMultistatus> propfindAt(DavHttp& http, const QUrl& url, const QByteArray& depth,
                                     const QStringList& names, const QString& what) {
    // Fields in order: method, url, body, content type, depth, no If-Match, no If-None-Match.
    DavResult<DavReply> reply = http.sendFollowing(
        {"PROPFIND", url, dav::propfindBody(names), dav::kXmlType, depth, {}, false});
    if (!reply) return reply.failure();
    // Only 207 is a success; even a 200 goes through replyError() and becomes BadAnswer.
    if (reply->status != 207) return replyError(*reply, what);
    return readMultistatus(reply->body, reply->url);
}

DavResult<DavResource> describeAt(DavHttp& http, const QUrl& url, const QStringList& names,
                                  const QString& what) {
    DavResult<DavMultistatus> found = propfindAt(http, url, "0", names, what);
    if (!found) return found.failure();
    if (found->resources.empty())
        return DavError{DavProblem::BadAnswer,
                        QStringLiteral("%1 did not describe itself.").arg(dav::shownUrl(url))};
    return found->resources.front();
}

QUrl firstHref(const DavResource& r, const QString& property) {
    const QStringList hrefs = r.properties.value(property).hrefs;
    // Hrefs are resolved against the resource's own address, so a server's relative
    // "/principals/me/" becomes a full address.
    return hrefs.isEmpty() ? QUrl() : r.url.resolved(QUrl(hrefs.front()));
}

bool hasResourceType(const DavResource& r, const QString& type) {
    return r.properties.value(dav::kResourceType).elements.contains(type);
}

// NotFound, BadAnswer, Forbidden, ServerError and TimedOut are missing here, so they let
// findHome() try the well-known address.
bool endsDiscovery(DavProblem problem) {
    return problem == DavProblem::Unauthorized || problem == DavProblem::Refused ||
           problem == DavProblem::Unreachable || problem == DavProblem::Certificate ||
           problem == DavProblem::Cancelled;
}

QStringList startProperties(const DavHomeKind& kind, const QStringList& more) {
    return QStringList{dav::kResourceType, dav::kDisplayName} + more +
           QStringList{dav::kCurrentUserPrincipal, kind.homeSet};
}

DavResult<QUrl> findHome(DavHttp& http, const QUrl& startUrl, const DavResult<DavResource>& start,
                         const QStringList& properties, const DavHomeKind& kind) {
    DavResult<QUrl> home = start ? homeFrom(http, *start, kind) : DavResult<QUrl>(start.failure());
    if (home || endsDiscovery(home.problem())) return home;
    // The service's own entry point when the address leads nowhere itself.
    const QUrl known = startUrl.resolved(QUrl(kind.wellKnown));
    DavResult<DavResource> entry =
        describeAt(http, known, properties, kind.what.arg(dav::shownUrl(known)));
    if (entry) return homeFrom(http, *entry, kind);
    // When the well-known address fails too, the first error is returned, as it names what the
    // user entered.
    return home;
}

}  // namespace ntx
