#pragma once
// Finds the address books of an account from the address the user gave: the server's root,
// a principal, an address book home or an address book itself (RFC 6352, 7; RFC 6764, 6).
// From the address it asks for the principal (current-user-principal), falling back on
// "/.well-known/carddav" of the same server, then for the principal's address book home
// (addressbook-home-set) and lists the address books in it. When the home holds none, it
// creates one (extended MKCOL, RFC 5689).

#include <QString>
#include <QUrl>
#include <vector>

#include "platform/dav/DavHttp.h"

namespace ntx {

struct AddressBookInfo {
    QUrl url;  // with a trailing slash
    QString displayName;
    bool offersSyncCollection = false;  // the server says it answers sync-collection reports
};

struct CardDavAccount {
    QUrl home;  // empty when the address given was an address book
    std::vector<AddressBookInfo> books;
    bool created = false;  // the home held none, so `books` is the one made now
};

// Fails with the first error that stops the search (a refused password ends it at once); a
// server that shows no address book and no home is NotFound.
[[nodiscard]] DavResult<CardDavAccount> discoverAddressBooks(
    DavHttp& http, const QUrl& start, const QString& newBookName = QStringLiteral("Natalix"));

// The address book at `url` itself: NotFound when it is none.
[[nodiscard]] DavResult<AddressBookInfo> readAddressBook(DavHttp& http, const QUrl& url);

}  // namespace ntx
