// The multistatus reader on answers as different servers write them, and the address rule.
#include <gtest/gtest.h>

#include "platform/dav/DavBodies.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/dav/DavNames.h"
#include "platform/dav/DavUrlPolicy.h"

namespace ntx {
namespace {

const QUrl kBase(QStringLiteral("https://dav.example.org/user/book/"));

DavMultistatus read(const char* xml) {
    DavResult<DavMultistatus> r = readMultistatus(QByteArray(xml), kBase);
    EXPECT_TRUE(r.ok()) << r.error();
    return r.ok() ? r.value() : DavMultistatus{};
}

TEST(DavMultistatus, ReadsPropertiesWhateverThePrefixesAndKeepsOnlyThoseFound) {
    // The same answer with a default namespace, with generated prefixes, and with the
    // namespace declared on the elements themselves.
    const char* answers[] = {
        R"(<?xml version="1.0"?><multistatus xmlns="DAV:" xmlns:C="urn:ietf:params:xml:ns:carddav">
           <response><href>/user/book/a%20b.vcf</href>
           <propstat><prop><getetag>"e1"</getetag><resourcetype/></prop><status>HTTP/1.1 200 OK</status></propstat>
           <propstat><prop><displayname/><C:address-data/></prop><status>HTTP/1.1 404 Not Found</status></propstat>
           </response></multistatus>)",
        R"(<ns0:multistatus xmlns:ns0="DAV:" xmlns:ns1="urn:ietf:params:xml:ns:carddav"><ns0:response>
           <ns0:href>https://dav.example.org/user/book/a%20b.vcf</ns0:href><ns0:propstat>
           <ns0:status>HTTP/1.1 200 OK</ns0:status><ns0:prop><ns0:getetag>"e1"</ns0:getetag>
           <ns0:resourcetype /></ns0:prop></ns0:propstat><ns0:propstat><ns0:status>HTTP/1.1 404 Not Found</ns0:status>
           <ns0:prop><ns0:displayname/><ns1:address-data/></ns0:prop></ns0:propstat></ns0:response></ns0:multistatus>)",
        R"(<D:multistatus xmlns:D="DAV:"><D:response><D:href>a%20b.vcf</D:href><D:propstat><D:prop>
           <D:getetag>"e1"</D:getetag><D:resourcetype/><x:address-data xmlns:x="urn:ietf:params:xml:ns:carddav"/>
           </D:prop><D:status>HTTP/1.1 200 OK</D:status></D:propstat></D:response></D:multistatus>)",
    };
    for (const char* xml : answers) {
        SCOPED_TRACE(xml);
        const DavMultistatus m = read(xml);
        ASSERT_EQ(m.resources.size(), 1u);
        const DavResource& r = m.resources.front();
        EXPECT_EQ(davPath(r.url), QStringLiteral("/user/book/a b.vcf"));
        EXPECT_EQ(r.url.host(), QStringLiteral("dav.example.org"));
        EXPECT_EQ(r.text(dav::kGetEtag), QStringLiteral("\"e1\""));
        EXPECT_FALSE(r.has(dav::kDisplayName));
    }
}

TEST(DavMultistatus, ReadsCardsNestedNamesRemovedMembersAndTheSyncToken) {
    const DavMultistatus m = read(
        R"(<d:multistatus xmlns:d="DAV:" xmlns:c="urn:ietf:params:xml:ns:carddav">
        <d:response><d:href>/user/book/1.vcf</d:href><d:propstat><d:prop>
          <c:address-data><![CDATA[BEGIN:VCARD
FN:A & <B>
END:VCARD
]]></c:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
        <d:response><d:href>/user/book/2.vcf</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>
        <d:response><d:href>/user/</d:href><d:propstat><d:prop>
          <c:addressbook-home-set><d:href> /user/books/ </d:href></c:addressbook-home-set>
          <d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>
          <d:supported-report-set><d:supported-report><d:report><d:sync-collection/></d:report></d:supported-report></d:supported-report-set>
        </d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>
        <d:sync-token>http://example.org/sync/7</d:sync-token></d:multistatus>)");
    ASSERT_EQ(m.resources.size(), 3u);
    EXPECT_EQ(m.resources[0].text(dav::kAddressData),
              QStringLiteral("BEGIN:VCARD\nFN:A & <B>\nEND:VCARD\n"));
    EXPECT_EQ(m.resources[1].status, 404);
    const DavResource& home = m.resources[2];
    EXPECT_EQ(home.properties.value(dav::kAddressBookHomeSet).hrefs,
              QStringList{QStringLiteral("/user/books/")});
    EXPECT_TRUE(home.properties.value(dav::kResourceType).elements.contains(dav::kAddressBook));
    EXPECT_TRUE(
        home.properties.value(dav::kSupportedReportSet).elements.contains(dav::kSyncCollection));
    EXPECT_EQ(m.syncToken, QStringLiteral("http://example.org/sync/7"));
}

TEST(DavMultistatus, AnythingButAMultistatusIsABadAnswer) {
    const char* answers[] = {
        "",
        "<html><body>Welcome to nginx!</body></html>",
        "{\"error\": \"not found\"}",
        R"(<d:multistatus xmlns:d="DAV:"><d:response><d:href>/a</d:href>)",  // cut short
        R"(<d:multistatus xmlns:d="DAV:"><d:response><d:propstat/></d:response></d:multistatus>)",
        R"(<multistatus><response><href>/a</href></response></multistatus>)",  // no DAV: namespace
        R"(<d:multistatus xmlns:d="DAV:"></d:multistatus><d:multistatus xmlns:d="DAV:"/>)",
    };
    for (const char* xml : answers) {
        SCOPED_TRACE(xml);
        const DavResult<DavMultistatus> r = readMultistatus(QByteArray(xml), kBase);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.problem(), DavProblem::BadAnswer);
        EXPECT_TRUE(r.failure().message().contains(QStringLiteral("dav.example.org")));
    }
}

TEST(DavMultistatus, EntitiesDefinedByTheAnswerAreNotExpandedWithoutLimit) {
    QByteArray bomb = "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaaaaaaaa\">";
    for (int i = 1; i < 12; ++i)
        bomb += QStringLiteral("<!ENTITY %1 \"&%2;&%2;&%2;&%2;&%2;&%2;&%2;&%2;\">")
                    .arg(QChar(u'a' + i))
                    .arg(QChar(u'a' + i - 1))
                    .toLatin1();
    bomb +=
        "]><d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/a</d:href><d:propstat><d:prop>"
        "<d:displayname>&l;</d:displayname></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
        "</d:propstat></d:response></d:multistatus>";
    const DavResult<DavMultistatus> r = readMultistatus(bomb, kBase);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.problem(), DavProblem::BadAnswer);
}

TEST(DavBodies, AskForThePathsAsTheServerSpellsThem) {
    const QByteArray body = dav::multigetBody({QStringLiteral("/user/book/a b&c.vcf")});
    EXPECT_TRUE(body.contains("<d:href>/user/book/a%20b&amp;c.vcf</d:href>")) << body.data();
    DavResult<DavMultistatus> back = readMultistatus(
        "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/user/book/a%20b&amp;c.vcf</d:href>"
        "</d:response></d:multistatus>",
        kBase);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(davPath(back->resources.front().url), QStringLiteral("/user/book/a b&c.vcf"));
}

TEST(DavUrlPolicy, PlainHttpOnlyToThisComputer) {
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://dav.example.org/", true},
        {"https://192.0.2.7:8443/dav/", true},
        {"http://127.0.0.1:5232/", true},
        {"https://anna@dav.example.org/", true},
        {"https://anna:secret@dav.example.org/", false},  // a password inside the address
        {"http://anna:secret@127.0.0.1:5232/", false},
        {"http://127.54.3.2/", true},
        {"http://[::1]:8080/", true},
        {"HTTP://127.0.0.1/", true},
        {"http://dav.example.org/", false},
        {"http://192.168.1.10:5232/", false},
        {"http://localhost:5232/", false},  // a name, resolved as the system is configured
        {"http://127.0.0.1.example.org/", false},
        {"http://[::ffff:192.168.1.1]/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///tmp/x", false},
        {"127.0.0.1:5232", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const DavStatus s = checkDavUrl(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(s.ok(), c.allowed) << s.error();
        if (!s.ok()) {
            EXPECT_EQ(s.problem(), DavProblem::Refused);
        }
    }
    const DavStatus plain = checkDavUrl(QUrl(QStringLiteral("http://dav.example.org/")));
    EXPECT_TRUE(plain.failure().message().contains(QStringLiteral("unencrypted")));
    EXPECT_TRUE(plain.failure().message().contains(QStringLiteral("https")));
    const DavStatus withPassword =
        checkDavUrl(QUrl(QStringLiteral("https://anna:secret@dav.example.org/")));
    EXPECT_TRUE(withPassword.failure().message().contains(QStringLiteral("password inside")));
    EXPECT_FALSE(withPassword.failure().message().contains(QStringLiteral("secret")));
}

}  // namespace
}  // namespace ntx
