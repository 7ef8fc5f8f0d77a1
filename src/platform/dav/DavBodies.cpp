/*
 * Builds the XML request bodies with QXmlStreamWriter. Body declares DAV under "d", and CardDAV
 * under "c" or CalDAV under "cal", then starts the root element. Each builder writes its children
 * through xml(), empty() and prop(). done() ends the document, which closes every element still
 * open, so the builders leave the root unclosed.
 */
#include "platform/dav/DavBodies.h"

#include <QUrl>
#include <QXmlStreamWriter>

#include "platform/dav/DavNames.h"

namespace ntx::dav {
namespace {

// Writes XML with the namespaces declared on the root element: WebDAV's and CardDAV's, or
// WebDAV's and CalDAV's.
class Body {
  public:
    // The namespaces are declared before the root starts, so the writer puts them on the root
    // element.
    explicit Body(const QString& rootNs, const QString& root, bool calendar = false) : xml_(&out_) {
        xml_.writeStartDocument();
        xml_.writeNamespace(kDavNs, QStringLiteral("d"));
        if (calendar) {
            xml_.writeNamespace(kCalDavNs, QStringLiteral("cal"));
        } else {
            xml_.writeNamespace(kCardDavNs, QStringLiteral("c"));
        }
        xml_.writeStartElement(rootNs, root);
    }
    QXmlStreamWriter& xml() { return xml_; }
    // An empty element for a "{namespace}local" name.
    void empty(const QString& name) {
        // Splits "{DAV:}getetag": close is 5, mid(1, 4) gives "DAV:" and mid(6) gives "getetag".
        const qsizetype close = name.indexOf(QLatin1Char('}'));
        xml_.writeEmptyElement(name.mid(1, close - 1), name.mid(close + 1));
    }
    void prop(const QStringList& names) {
        xml_.writeStartElement(kDavNs, QStringLiteral("prop"));
        for (const QString& n : names) empty(n);
        xml_.writeEndElement();
    }
    QByteArray done() {
        xml_.writeEndDocument();
        return out_;
    }

  private:
    // out_ is declared before xml_, so the buffer is built before the writer that is constructed
    // on it.
    QByteArray out_;
    QXmlStreamWriter xml_;
};

}  // namespace

QByteArray propfindBody(const QStringList& names) {
    Body b(kDavNs, QStringLiteral("propfind"));
    b.prop(names);
    return b.done();
}

QByteArray mkcolAddressBookBody(const QString& displayName) {
    Body b(kDavNs, QStringLiteral("mkcol"));
    QXmlStreamWriter& x = b.xml();
    x.writeStartElement(kDavNs, QStringLiteral("set"));
    x.writeStartElement(kDavNs, QStringLiteral("prop"));
    // Extended MKCOL sets the type itself: a collection that is also an address book.
    x.writeStartElement(kDavNs, QStringLiteral("resourcetype"));
    b.empty(kCollection);
    b.empty(kAddressBook);
    x.writeEndElement();
    x.writeTextElement(kDavNs, QStringLiteral("displayname"), displayName);
    x.writeEndElement();
    x.writeEndElement();
    return b.done();
}

QByteArray mkcalendarBody(const QString& displayName, bool asMkcol) {
    // MKCALENDAR's root is in the CalDAV namespace and needs no resource type; the MKCOL form has
    // to say "calendar" in resourcetype. Both limit the components to VEVENT.
    Body b(asMkcol ? kDavNs : kCalDavNs,
           asMkcol ? QStringLiteral("mkcol") : QStringLiteral("mkcalendar"), true);
    QXmlStreamWriter& x = b.xml();
    x.writeStartElement(kDavNs, QStringLiteral("set"));
    x.writeStartElement(kDavNs, QStringLiteral("prop"));
    if (asMkcol) {
        x.writeStartElement(kDavNs, QStringLiteral("resourcetype"));
        b.empty(kCollection);
        b.empty(kCalendar);
        x.writeEndElement();
    }
    x.writeTextElement(kDavNs, QStringLiteral("displayname"), displayName);
    x.writeStartElement(kCalDavNs, QStringLiteral("supported-calendar-component-set"));
    x.writeEmptyElement(kCalDavNs, QStringLiteral("comp"));
    // The attribute goes to the empty comp element just written.
    x.writeAttribute(QStringLiteral("name"), QStringLiteral("VEVENT"));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    return b.done();
}

QByteArray syncCollectionBody(const QString& token) {
    Body b(kDavNs, QStringLiteral("sync-collection"));
    QXmlStreamWriter& x = b.xml();
    x.writeTextElement(kDavNs, QStringLiteral("sync-token"), token);
    // Level 1 asks only for the direct members of the book.
    x.writeTextElement(kDavNs, QStringLiteral("sync-level"), QStringLiteral("1"));
    b.prop({kGetEtag});
    return b.done();
}

QByteArray multigetBody(const QStringList& paths) {
    Body b(kCardDavNs, QStringLiteral("addressbook-multiget"));
    b.prop({kGetEtag, kAddressData});
    for (const QString& path : paths) {
        QUrl u;
        // The paths are decoded, and reading them back FullyEncoded percent-encodes them for href:
        // "/a b.vcf" becomes "/a%20b.vcf".
        u.setPath(path, QUrl::DecodedMode);
        b.xml().writeTextElement(kDavNs, QStringLiteral("href"), u.path(QUrl::FullyEncoded));
    }
    return b.done();
}

}  // namespace ntx::dav
