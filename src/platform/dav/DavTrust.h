#pragma once
// Which addresses the account's password may go to, and which addresses belong to a
// collection. A server's answers name other addresses (redirections, principals, homes,
// members); a server that is wrong or hostile must not be able to send the password, or the
// sync's writes and deletions, anywhere it likes.

#include <QString>
#include <QUrl>

namespace ntx {

// Whether the password for the account at `account` may go to `url`: the account's own
// origin (scheme, host and port, the ports a scheme implies included), or, over https, a host
// of the same registrable domain (contacts.example.com may send the sync to
// p42-contacts.example.com, never to example.co.uk's neighbours). An address written as an IP
// (a loopback account's) trusts no other host.
[[nodiscard]] bool sameSite(const QUrl& account, const QUrl& url);

// Whether `member` names a member of the collection at `collection`: on the same origin, its
// path directly inside the collection's path (no sub-collection, no "." or ".." segment), and
// not the collection itself.
[[nodiscard]] bool insideCollection(const QUrl& collection, const QUrl& member);

// The message for a request that reached a host the password does not go to, which then asked
// for it (401): which address to enter to trust that host.
[[nodiscard]] QString untrustedHostMessage(const QUrl& url);

}  // namespace ntx
