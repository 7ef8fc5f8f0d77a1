/*
 * Reads a multistatus document with one QXmlStreamReader passed down nested loops:
 * readMultistatus() walks responses and the sync token, readResponse() the href, status and
 * propstats, readPropstat() its properties and status, and readProperty() one property's text,
 * hrefs and element names. Only names in the DAV namespace are recognised; anything else is
 * skipped whole. Any XML error anywhere, or a response without an href, makes the whole answer a
 * BadAnswer.
 */
#include "platform/dav/DavMultistatus.h"

#include <QXmlStreamReader>

#include "platform/dav/DavNames.h"

namespace ntx {
namespace {

using dav::clark;

// Namespace "DAV:" and local name "getetag" give "{DAV:}getetag", the key properties are stored
// under.
QString nameOf(const QXmlStreamReader& xml) {
    return clark(xml.namespaceUri().toString(), xml.name().toString());
}

// The namespace must match, so an element with the same local name from another namespace is not
// taken for a DAV element.
bool is(const QXmlStreamReader& xml, QStringView local) {
    return xml.namespaceUri() == dav::kDavNs && xml.name() == local;
}

// Reads the property element the reader stands on, to its end.
DavProperty readProperty(QXmlStreamReader& xml) {
    DavProperty p;
    // Starts at 1 because the reader stands on the property's own start element; the loop ends on
    // its matching end.
    int depth = 1;
    bool inHref = false;
    QString href;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++depth;
                p.elements << nameOf(xml);
                // Any new start element resets the href state, so only text directly inside a DAV
                // href is collected as an address.
                inHref = is(xml, u"href");
                href.clear();
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                if (inHref) p.hrefs << href.trimmed();
                inHref = false;
                break;
            case QXmlStreamReader::Characters:
                if (inHref) {
                    href += xml.text();
                } else {
                    // Text outside hrefs accumulates across child elements, whitespace included.
                    p.text += xml.text();
                }
                break;
            default:
                break;
        }
    }
    return p;
}

// Reads a propstat: its properties, kept when its status is a success.
void readPropstat(QXmlStreamReader& xml, DavResource& r) {
    QHash<QString, DavProperty> found;
    int status = 0;
    while (xml.readNextStartElement()) {
        if (is(xml, u"prop")) {
            while (xml.readNextStartElement()) found.insert(nameOf(xml), readProperty(xml));
        } else if (is(xml, u"status")) {
            status = statusLineCode(xml.readElementText());
        } else {
            xml.skipCurrentElement();
        }
    }
    // A propstat without a readable status (0) or with 404 for a missing property adds nothing;
    // kept properties overwrite ones of the same name from earlier propstats.
    if (status >= 200 && status < 300) r.properties.insert(found);
}

bool readResponse(QXmlStreamReader& xml, const QUrl& base, DavResource& r) {
    bool hasHref = false;
    while (xml.readNextStartElement()) {
        // Only the first href names the resource; later ones fall through and are skipped.
        if (is(xml, u"href") && !hasHref) {
            r.url = base.resolved(QUrl(xml.readElementText().trimmed(), QUrl::TolerantMode));
            hasHref = true;
        } else if (is(xml, u"status")) {
            r.status = statusLineCode(xml.readElementText());
        } else if (is(xml, u"propstat")) {
            readPropstat(xml, r);
        } else {
            xml.skipCurrentElement();
        }
    }
    return hasHref;
}

}  // namespace

int statusLineCode(const QString& line) {
    // "HTTP/1.1 404 Not Found" splits into "HTTP/1.1", "404", ... and gives 404; a bare "404"
    // lacks the prefix and gives 0.
    const QStringList parts = line.simplified().split(QLatin1Char(' '));
    if (parts.size() < 2 || !parts[0].startsWith(QLatin1String("HTTP/"))) return 0;
    bool ok = false;
    const int code = parts[1].toInt(&ok);
    return ok && code >= 100 && code <= 599 ? code : 0;
}

QString davPath(const QUrl& url) {
    // Fully decoded, so "%20" and a space compare equal.
    return url.path(QUrl::FullyDecoded);
}

DavResult<DavMultistatus> readMultistatus(const QByteArray& body, const QUrl& base) {
    // Built once for every failure path; the address loses its user info.
    const DavError bad{DavProblem::BadAnswer, QStringLiteral("%1 did not give a WebDAV answer.")
                                                  .arg(base.toString(QUrl::RemoveUserInfo))};
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement() || !is(xml, u"multistatus")) return bad;
    DavMultistatus out;
    while (xml.readNextStartElement()) {
        if (is(xml, u"response")) {
            DavResource r;
            if (!readResponse(xml, base, r)) return bad;
            out.resources.push_back(std::move(r));
        } else if (is(xml, u"sync-token")) {
            out.syncToken = xml.readElementText().trimmed();
        } else {
            xml.skipCurrentElement();
        }
    }
    while (!xml.atEnd()) xml.readNext();  // anything after the document is an error too
    // This also catches a document cut off mid-element or followed by more content.
    if (xml.hasError()) return bad;
    return out;
}

}  // namespace ntx
