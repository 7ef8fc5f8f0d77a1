// Servers that try to get the password, or the sync's writes, sent where they should not go:
// a redirection or an href to another host, members named outside the address book, an
// answer that trickles in forever. Two scripted servers play the account's server
// (127.0.0.1) and another host (127.0.0.2).
#include <gtest/gtest.h>

#include <QHostAddress>
#include <functional>

#include "platform/dav/CardDavCollection.h"
#include "platform/dav/CardDavDiscovery.h"
#include "platform/dav/DavTrust.h"
#include "support/CannedHttpServer.h"

namespace ntx {
namespace {

using test::CannedHttpServer;
using Request = CannedHttpServer::Request;

QByteArray response(const QByteArray& href, const QByteArray& prop,
                    const QByteArray& status = "HTTP/1.1 200 OK") {
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + prop +
           "</d:prop><d:status>" + status + "</d:status></d:propstat></d:response>";
}

QByteArray multistatus(const QByteArray& responses, const QByteArray& token = {}) {
    return CannedHttpServer::answer(
        207, "application/xml; charset=utf-8",
        "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
        "xmlns:card=\"urn:ietf:params:xml:ns:carddav\">" +
            responses +
            (token.isEmpty() ? QByteArray() : "<d:sync-token>" + token + "</d:sync-token>") +
            "</d:multistatus>");
}

QByteArray card(const QByteArray& href) {
    return response(href, "<d:getetag>\"1\"</d:getetag><d:resourcetype/>");
}

// The members a hostile book names besides its own /book/a.vcf; `other` is the other host.
QByteArray outsiders(const QByteArray& other) {
    return card("/secret/x.vcf") + card("/book/../secret/y.vcf") +
           card("/book/%2e%2e/secret/z.vcf") + card("/book/sub/c.vcf") + card("/other-book/d.vcf") +
           card(other + "book/e.vcf");
}

QByteArray redirectTo(const QByteArray& location) {
    return "HTTP/1.1 307 Moved\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

const QByteArray kAsksForPassword =
    "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"x\"\r\nContent-Length: "
    "0\r\nConnection: close\r\n\r\n";

// Whether `path` (as sent) names something outside /book/ once decoded and its dot segments
// resolved, as a server would.
bool outsideBook(const QByteArray& path) {
    const QString clean =
        QUrl(QStringLiteral("http://h/")).resolved(QUrl(QUrl::fromPercentEncoding(path))).path();
    return !clean.startsWith(QLatin1String("/book/"));
}

TEST(DavTrust, AHostileServerGetsNeitherThePasswordNorTheSyncsWrites) {
    struct Case {
        const char* name;
        // The account's server's answer to a request; `other` is the other host's root.
        std::function<QByteArray(const Request&, const QByteArray& other)> server;
        bool trickles;
        // What the client does with the account at `root`; how it fails (None: it does not).
        std::function<DavError(DavHttp&, const QUrl& root)> act;
        DavProblem ends;
        const char* says;
    };
    const auto discover = [](DavHttp& http, const QUrl& root) {
        const DavResult<CardDavAccount> r = discoverAddressBooks(http, root);
        return r ? DavError() : r.failure();
    };
    // Lists the book, then tries to write, read and delete where the hostile answer pointed.
    const auto listAndTouch = [](DavHttp& http, const QUrl& root) {
        CardDavCollection book(http, root.resolved(QUrl(QStringLiteral("/book/"))));
        const DavResult<std::vector<CardVersion>> listed = book.list();
        if (!listed) return listed.failure();
        EXPECT_EQ(listed->size(), 1U);
        for (const CardVersion& v : *listed) EXPECT_EQ(v.path, QStringLiteral("/book/a.vcf"));
        EXPECT_EQ(book.outside().size(), 6) << book.outside().join(QLatin1Char(' ')).toStdString();
        for (const char* p : {"/secret/x.vcf", "/book/../secret/x.vcf", "/book/sub/c.vcf"}) {
            const QString path = QString::fromLatin1(p);
            EXPECT_EQ(book.put(path, "BEGIN:VCARD", "\"1\"").problem(), DavProblem::Refused) << p;
            EXPECT_EQ(book.remove(path, "\"1\"").problem(), DavProblem::Refused) << p;
            const DavResult<std::vector<CardText>> fetched = book.fetch({path});
            EXPECT_TRUE(fetched.ok() && fetched->empty()) << p;
        }
        return DavError();
    };
    const auto changes = [](DavHttp& http, const QUrl& root) {
        CardDavCollection book(http, root.resolved(QUrl(QStringLiteral("/book/"))));
        const DavResult<CollectionChanges> c = book.changesSince(QString());
        if (!c) return c.failure();
        EXPECT_EQ(c->changed.size(), 1U);
        EXPECT_TRUE(c->removed.isEmpty()) << c->removed.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(book.outside().size(), 7);
        return DavError();
    };
    const Case cases[] = {
        {"a redirection to another host",
         [](const Request&, const QByteArray& other) { return redirectTo(other + "dav/"); }, false,
         discover, DavProblem::Refused, "enter that address"},
        {"a principal on another host",
         [](const Request& r, const QByteArray& other) {
             if (r.path != "/") return kAsksForPassword;
             return multistatus(
                 response("/", "<d:current-user-principal><d:href>" + other +
                                   "principal/</d:href></d:current-user-principal>"));
         },
         false, discover, DavProblem::Refused, "127.0.0.2"},
        {"members outside the book",
         [](const Request& r, const QByteArray& other) {
             if (r.method != "PROPFIND") return CannedHttpServer::answer(204, "text/plain", {});
             return multistatus(
                 response("/book/", "<d:resourcetype><d:collection/></d:resourcetype>") +
                 card("/book/a.vcf") + outsiders(other));
         },
         false, listAndTouch, DavProblem::None, ""},
        {"changes outside the book",
         [](const Request&, const QByteArray& other) {
             return multistatus(card("/book/a.vcf") + outsiders(other) +
                                    "<d:response><d:href>/secret/gone.vcf</d:href><d:status>"
                                    "HTTP/1.1 404 Not Found</d:status></d:response>",
                                "t1");
         },
         false, changes, DavProblem::None, ""},
        {"an answer that trickles in",
         [](const Request&, const QByteArray&) {
             return multistatus(card("/book/a.vcf") + card("/book/b.vcf"));
         },
         true,
         [](DavHttp& http, const QUrl& root) {
             const DavResult<std::vector<CardVersion>> r =
                 CardDavCollection(http, root.resolved(QUrl(QStringLiteral("/book/")))).list();
             return r ? DavError() : r.failure();
         },
         DavProblem::TimedOut, "longer than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CannedHttpServer other([](const Request&) { return kAsksForPassword; },
                               QHostAddress(QStringLiteral("127.0.0.2")));
        const QByteArray otherRoot = other.root().toEncoded();
        CannedHttpServer server([&](const Request& r) { return c.server(r, otherRoot); });
        if (c.trickles) server.trickle(std::chrono::milliseconds(200));
        DavHttp::Options options;
        options.deadline = std::chrono::milliseconds(1500);
        DavHttp http(server.root(), QStringLiteral("anna"), QStringLiteral("secret"), options);

        const auto start = std::chrono::steady_clock::now();
        const DavError ended = c.act(http, server.root());
        EXPECT_EQ(ended.problem, c.ends) << ended.text;
        EXPECT_TRUE(ended.message().contains(QString::fromLatin1(c.says))) << ended.text;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // The other host was asked where the server sent the client there, never with the
        // password; the account's server gets it.
        EXPECT_EQ(other.requests() > 0, c.ends == DavProblem::Refused);
        for (const Request& r : other.asked()) {
            EXPECT_TRUE(r.header("Authorization").isEmpty())
                << r.method.constData() << " " << r.path.constData();
        }
        ASSERT_FALSE(server.asked().empty());
        EXPECT_FALSE(server.asked().front().header("Authorization").isEmpty());
        for (const Request& r : server.asked()) {
            if (r.method == "PUT" || r.method == "DELETE" || r.method == "GET") {
                EXPECT_FALSE(outsideBook(r.path))
                    << r.method.constData() << " " << r.path.constData();
            }
        }
    }
}

TEST(DavTrust, ThePasswordGoesToTheAccountsSiteOnly) {
    const struct {
        const char* account;
        const char* url;
        bool trusted;
    } cases[] = {
        {"https://contacts.example.com/dav/", "https://contacts.example.com/other/", true},
        {"https://contacts.example.com/", "https://contacts.example.com:443/", true},
        {"https://contacts.example.com/", "https://CONTACTS.example.com/", true},
        {"https://contacts.example.com/", "https://contacts.example.com:8443/", true},
        {"http://127.0.0.1:5232/", "http://127.0.0.1:5232/book/", true},
        {"http://127.0.0.1:5232/", "http://127.0.0.1:5233/", false},
        {"http://127.0.0.1:5232/", "http://127.0.0.2:5232/", false},
        {"http://127.0.0.1:5232/", "https://127.0.0.1:5232/", false},
        {"https://contacts.example.com/", "https://p42-contacts.example.com/", true},
        {"https://contacts.example.com/", "https://example.com/", true},
        {"https://contacts.example.com/", "http://p42-contacts.example.com/", false},
        {"https://contacts.example.com/", "https://other.example.org/", false},
        {"https://contacts.example.com/", "https://example.com.evil.org/", false},
        {"https://a.example.co.uk/", "https://b.example.co.uk/", true},
        {"https://example.co.uk/", "https://other.co.uk/", false},
        {"https://anna.github.io/", "https://bob.github.io/", false},
        {"https://localhost/", "https://other.localhost/", false},
        {"https://contacts.example.com/", "not an address", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " -> " + c.url);
        EXPECT_EQ(sameSite(QUrl(QString::fromLatin1(c.account)), QUrl(QString::fromLatin1(c.url))),
                  c.trusted);
    }
}

TEST(DavTrust, OnlyMembersDirectlyInsideTheCollectionAreIn) {
    const QUrl book(QStringLiteral("https://dav.example.org/book/"));
    const struct {
        const char* member;
        bool inside;
    } cases[] = {
        {"https://dav.example.org/book/a.vcf", true},
        {"https://dav.example.org/book/a%20b.vcf", true},
        {"https://dav.example.org/book/", false},
        {"https://dav.example.org/book", false},
        {"https://dav.example.org/secret/x.vcf", false},
        {"https://dav.example.org/book/sub/c.vcf", false},
        {"https://dav.example.org/bookish/a.vcf", false},
        {"https://dav.example.org/book/%2e%2e/secret/x.vcf", false},
        {"https://dav.example.org/book/..", false},
        {"https://dav.example.org:8443/book/a.vcf", false},
        {"http://dav.example.org/book/a.vcf", false},
        {"https://other.example.org/book/a.vcf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(insideCollection(book, QUrl::fromEncoded(c.member)), c.inside);
    }
}

}  // namespace
}  // namespace ntx
