#pragma once
// The members of one WebDAV collection, whatever they hold (the cards of an address book, the
// events of a calendar): what is there and at which version (etag), one member read, and
// writing and deleting one member only when it is still the version the caller last saw.
//
// Members are named by their path on the server, decoded (davPath()). Only members directly
// inside the collection are listed or touched (insideCollection(), DavTrust.h): an address a
// server's answer names elsewhere (another host, another collection, a path with "..") is
// ignored and kept in outside(), and a request for a path outside is refused without being
// sent.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

#include "platform/dav/DavHttp.h"

namespace ntx {

struct DavMember {
    QString path;
    QByteArray etag;
};

struct DavMemberText {
    QString path;
    QByteArray etag;  // empty when the server did not say
    QByteArray text;  // the member as the server holds it
};

// What the members are, for requests and messages.
struct DavMemberKind {
    QByteArray contentType;  // "text/vcard; charset=utf-8"
    QString extension;       // of a new member's name: ".vcf"
    QString collection;      // "the address book"
    QString member;          // "a card"
    QString fallbackName;    // a new member's name when its UID gives none: "card"
};

class DavCollection {
  public:
    // `http` outlives this object; `url` is the collection's address.
    DavCollection(DavHttp& http, const QUrl& url, DavMemberKind kind);

    [[nodiscard]] const QUrl& url() const { return url_; }

    // Every member but sub-collections, with its etag (PROPFIND, depth 1).
    DavResult<std::vector<DavMember>> list();

    // The member at `path` (GET); NotFound when there is none.
    DavResult<DavMemberText> get(const QString& path);

    // The etag of the member at `path` (PROPFIND, depth 0); NotFound when there is none.
    DavResult<QByteArray> etagOf(const QString& path);

    // Writes a member. With an empty `etag` it is new: refused (PreconditionFailed) when one
    // is already at `path`; otherwise refused when it is no longer at `etag`. Gives the new
    // etag (the server's ETag, or read back when it sent none or a weak one).
    DavResult<QByteArray> put(const QString& path, const QByteArray& body, const QByteArray& etag);

    // Deletes the member when it is still at `etag`. One that is gone already is no error.
    DavStatus remove(const QString& path, const QByteArray& etag);

    // The path for a new member named after `uid` (unsafe characters replaced).
    [[nodiscard]] QString pathForNew(const QString& uid) const;

    // The address of the member at `path`.
    [[nodiscard]] QUrl at(const QString& path) const;

    // Whether `url`, named in the server's answer, is a member; when it is not, it joins
    // outside().
    [[nodiscard]] bool admits(const QUrl& url);

    // The addresses the server's answers named outside the collection, each once, in order.
    [[nodiscard]] const QStringList& outside() const { return outside_; }

  private:
    DavHttp& http_;
    QUrl url_;
    DavMemberKind kind_;
    QStringList outside_;

    [[nodiscard]] DavStatus checkInside(const QString& path) const;
};

// A status inside a multistatus that says the resource is not there (any more).
[[nodiscard]] inline bool isGoneStatus(int status) {
    return status == 404 || status == 410;
}

}  // namespace ntx
