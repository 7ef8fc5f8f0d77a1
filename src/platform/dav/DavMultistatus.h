#pragma once
// Reads a WebDAV multistatus answer (RFC 4918, 13): per resource its address and the
// properties the server found, and, for a sync-collection report (RFC 6578), the new sync
// token. Properties are keyed by their "{namespace}local" name (DavNames.h).

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

#include "platform/dav/DavNames.h"
#include "platform/dav/DavResult.h"

namespace ntx {

struct DavProperty {
    QString text;          // the text inside it (an etag, a card, a display name)
    QStringList hrefs;     // the addresses inside it (a principal, a home set)
    QStringList elements;  // the names of every element inside it (resource types, reports)
};

struct DavResource {
    QUrl url;        // the href resolved against the request's address
    int status = 0;  // the resource's own status (a member removed: 404); 0 when none
    QHash<QString, DavProperty> properties;  // those found (propstat 200)

    [[nodiscard]] bool has(const QString& name) const { return properties.contains(name); }
    [[nodiscard]] QString text(const QString& name) const { return properties.value(name).text; }
    // A collection (its resource type says so), not a member.
    [[nodiscard]] bool isCollection() const {
        return properties.value(dav::kResourceType).elements.contains(dav::kCollection);
    }
};

struct DavMultistatus {
    std::vector<DavResource> resources;
    QString syncToken;  // of a sync-collection report; empty otherwise
};

// Reads `body`, the answer to a request sent to `base`. An answer that is not a well-formed
// multistatus document (HTML, JSON, a cut document) is a BadAnswer error naming `base`.
[[nodiscard]] DavResult<DavMultistatus> readMultistatus(const QByteArray& body, const QUrl& base);

// The status code of an HTTP status line ("HTTP/1.1 404 Not Found": 404); 0 when unreadable.
[[nodiscard]] int statusLineCode(const QString& line);

// The path of `url` decoded, the form in which addresses on one server are compared.
[[nodiscard]] QString davPath(const QUrl& url);

}  // namespace ntx
