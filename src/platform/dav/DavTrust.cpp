/*
 * Decides, from a URL's scheme, host and port and from the public suffix list read through libpsl,
 * whether an address the server names may receive the account's password, and whether an address
 * lies inside a collection. sameOrigin compares origins with each scheme's default port filled in.
 * registrableDomain reduces a host to its registrable domain for the looser https rule in
 * sameSite. insideCollection compares paths taken through davPath, and untrustedHostMessage only
 * builds text.
 */
#include "platform/dav/DavTrust.h"

#include <libpsl.h>

#include <QHostAddress>
#include <memory>

#include "platform/dav/DavMultistatus.h"

namespace ntx {
namespace {

int portOf(const QUrl& url) {
    return url.port(url.scheme().toLower() == QLatin1String("https") ? 443 : 80);
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().toLower() == b.scheme().toLower() &&
           a.host().toLower() == b.host().toLower() && portOf(a) == portOf(b);
}

// The public suffix list: the system's copy when it is newer than the library's own.
const psl_ctx_t* suffixes() {
    // Loaded once, on first use; when psl_latest gives null, the library's built-in list is used
    // instead.
    static const std::unique_ptr<psl_ctx_t, void (*)(psl_ctx_t*)> latest(psl_latest(nullptr),
                                                                         psl_free);
    return latest ? latest.get() : psl_builtin();
}

// The registrable domain of `host` ("example.com" for "p42-contacts.example.com"); empty for
// an IP address, a public suffix itself ("co.uk") or a name without one ("localhost").
QByteArray registrableDomain(const QString& host) {
    // A literal IPv4 or IPv6 address has no registrable domain, so an account written as an
    // address can match only by origin.
    if (QHostAddress address; address.setAddress(host)) return {};
    // Lowered and converted to its ASCII form, so internationalised names are compared by their
    // encoded labels.
    const QByteArray name = QUrl::toAce(host.toLower());
    const char* domain = psl_registrable_domain(suffixes(), name.constData());
    return domain == nullptr ? QByteArray() : QByteArray(domain);
}

}  // namespace

bool sameSite(const QUrl& account, const QUrl& url) {
    if (!account.isValid() || !url.isValid() || url.host().isEmpty()) return false;
    if (sameOrigin(account, url)) return true;
    // The wider same-domain trust applies only to https targets: a sibling host over plain http
    // never gets the password.
    if (url.scheme().toLower() != QLatin1String("https")) return false;
    const QByteArray domain = registrableDomain(account.host());
    // The emptiness check stops two hosts that both give an empty domain, such as two IP
    // addresses, from matching each other.
    return !domain.isEmpty() && domain == registrableDomain(url.host());
}

bool insideCollection(const QUrl& collection, const QUrl& member) {
    if (!sameOrigin(collection, member)) return false;
    QString base = davPath(collection);
    // The trailing slash stops /cards from counting /cardsX/a.vcf as one of its members.
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    const QString path = davPath(member);
    if (!path.startsWith(base)) return false;
    QString name = path.mid(base.size());
    // One trailing slash is dropped before the check that a single segment remains: /cards/a.vcf
    // gives "a.vcf", and /cards/sub/ gives "sub".
    if (name.endsWith(QLatin1Char('/'))) name.chop(1);
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !path.contains(QLatin1String("/../")) &&
           !path.contains(QLatin1String("/./"));
}

QString untrustedHostMessage(const QUrl& url) {
    return QStringLiteral(
               "The server sent the sync to %1, which is not the account's server; "
               "enter that address as the account's address to trust it.")
        .arg(url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment));
}

}  // namespace ntx
