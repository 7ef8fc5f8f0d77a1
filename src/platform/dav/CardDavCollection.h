#pragma once
// The cards of one address book collection on a CardDAV server (RFC 6352): what is there and
// at which version (etag), what changed since a sync token (RFC 6578), the cards themselves
// (addressbook-multiget), and writing and deleting one card only when it is still the
// version the caller last saw.
//
// Cards are named by their path on the server, decoded (davPath()); an address outside the
// book in the server's answers is ignored, and no request goes there (DavCollection.h).

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

#include "platform/dav/DavCollection.h"
#include "platform/dav/DavHttp.h"

namespace ntx {

struct CardVersion {
    QString path;
    QByteArray etag;
};

struct CardText {
    QString path;
    QByteArray etag;
    QByteArray text;  // the vCard as the server holds it
};

struct CollectionChanges {
    std::vector<CardVersion> changed;  // new or changed since the token
    QStringList removed;
    QString token;  // the token to ask with next time
};

class CardDavCollection {
  public:
    // `http` outlives this object; `url` is the collection's address.
    CardDavCollection(DavHttp& http, const QUrl& url);

    [[nodiscard]] const QUrl& url() const { return url_; }

    // Every card with its etag (PROPFIND, depth 1).
    DavResult<std::vector<CardVersion>> list();

    // The collection's current sync token (empty when the server keeps none).
    DavResult<QString> syncToken();

    // The changes since `token` (everything when it is empty), the server's answer read to
    // the end when it comes in parts. TokenInvalid when the server no longer knows the
    // token; another error when it does not answer the report: the caller then compares
    // list() with what it knows.
    DavResult<CollectionChanges> changesSince(const QString& token);

    // The cards at `paths`, asked for in batches; a card that went meanwhile, or a path
    // outside the book, is left out.
    DavResult<std::vector<CardText>> fetch(const QStringList& paths);

    // Writes a card. With an empty `etag` it is new: refused (PreconditionFailed) when a
    // card is already at `path`; otherwise refused when the card is no longer at `etag`.
    // Gives the new etag (the server's ETag, or read back when it sent none).
    DavResult<QByteArray> put(const QString& path, const QByteArray& card, const QByteArray& etag);

    // Deletes the card when it is still at `etag`. A card that is gone already is no error.
    DavStatus remove(const QString& path, const QByteArray& etag);

    // The path for a new card named after `uid` (unsafe characters replaced).
    [[nodiscard]] QString pathForNew(const QString& uid) const;

    // The addresses the server's answers named outside the address book, ignored (listings,
    // changes and fetched cards alike).
    [[nodiscard]] const QStringList& outside() const { return cards_.outside(); }

  private:
    [[nodiscard]] QUrl at(const QString& path) const;
    DavResult<QString> changesPart(const QString& token, CollectionChanges& changes, bool& more);

    DavHttp& http_;
    QUrl url_;
    DavCollection cards_;  // listing, writing and deleting, shared with other collections
};

// How many cards one multiget asks for.
inline constexpr int kCardsPerFetch = 100;

}  // namespace ntx
