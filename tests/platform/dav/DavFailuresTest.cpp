// Servers that cannot be reached, refuse, never answer or answer nonsense: each ends the
// request with a clear reason, and no request goes to an address the rule refuses.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <thread>

#include "platform/dav/CardDavCollection.h"
#include "platform/dav/CardDavDiscovery.h"
#include "support/CannedHttpServer.h"

namespace ntx {
namespace {

using test::CannedHttpServer;

QString text(const DavError& e) {
    return e.message();
}

TEST(DavFailures, NonsenseAnswersEndTheDiscoveryWithTheirReason) {
    const struct {
        const char* name;
        QByteArray answer;
        DavProblem problem;
        const char* says;
    } cases[] = {
        {"a web page", CannedHttpServer::answer(200, "text/html", "<html>Hello</html>"),
         DavProblem::BadAnswer, "no WebDAV answer"},
        {"broken XML", CannedHttpServer::answer(207, "application/xml", "<d:multistatus xmlns:d"),
         DavProblem::BadAnswer, "did not give a WebDAV answer"},
        {"not even HTTP", "SSH-2.0-OpenSSH_9.2\r\n", DavProblem::BadAnswer,
         "without an HTTP answer"},
        {"a server failure", CannedHttpServer::answer(500, "text/plain", "oops"),
         DavProblem::ServerError, "500"},
        {"a redirection to itself",
         "HTTP/1.1 301 Moved\r\nLocation: /\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
         DavProblem::BadAnswer, "redirects too many times"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CannedHttpServer server(c.answer);
        DavHttp http(QStringLiteral("u"), QStringLiteral("p"));
        const DavResult<CardDavAccount> r = discoverAddressBooks(http, server.root());
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.problem(), c.problem) << text(r.failure()).toStdString();
        EXPECT_TRUE(text(r.failure()).contains(QString::fromUtf8(c.says)))
            << text(r.failure()).toStdString();
        EXPECT_EQ(http.sent("MKCOL"), 0);
    }
}

TEST(DavFailures, RefusalsOfWritesAreTold) {
    const struct {
        int status;
        DavProblem problem;
    } cases[] = {
        {412, DavProblem::PreconditionFailed}, {401, DavProblem::Unauthorized},
        {403, DavProblem::Forbidden},          {404, DavProblem::NotFound},
        {507, DavProblem::ServerError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        CannedHttpServer server(CannedHttpServer::answer(c.status, "text/plain", "no"));
        DavHttp http(QStringLiteral("u"), QStringLiteral("p"));
        CardDavCollection book(http, server.root());
        const DavResult<QByteArray> put =
            book.put(QStringLiteral("/a.vcf"), "BEGIN:VCARD", "\"1\"");
        EXPECT_EQ(put.problem(), c.problem);
        EXPECT_TRUE(text(put.failure()).contains(QString::number(c.status)));
        if (c.status != 404) {
            EXPECT_EQ(book.remove(QStringLiteral("/a.vcf"), "\"1\"").problem(), c.problem);
        }
    }
}

TEST(DavFailures, AClosedPortIsUnreachable) {
    QUrl url;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort()));
    }
    DavHttp http(QStringLiteral("u"), QStringLiteral("p"));
    const DavResult<CardDavAccount> r = discoverAddressBooks(http, url);
    EXPECT_EQ(r.problem(), DavProblem::Unreachable);
    EXPECT_TRUE(text(r.failure()).contains(QStringLiteral("127.0.0.1")))
        << text(r.failure()).toStdString();
}

TEST(DavFailures, AServerThatStopsAnsweringTimesOut) {
    CannedHttpServer silent(QByteArray{});
    DavHttp http(QStringLiteral("u"), QStringLiteral("p"), {std::chrono::milliseconds(300)});
    const auto start = std::chrono::steady_clock::now();
    const DavResult<std::vector<CardVersion>> r = CardDavCollection(http, silent.root()).list();
    EXPECT_EQ(r.problem(), DavProblem::TimedOut) << text(r.failure()).toStdString();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(DavFailures, AnAnswerLargerThanAllowedIsRefused) {
    CannedHttpServer flood(
        CannedHttpServer::answer(207, "application/xml", QByteArray(200000, 'x')));
    DavHttp::Options small;
    small.maxReplyBytes = 50000;
    DavHttp http(QStringLiteral("u"), QStringLiteral("p"), small);
    const DavResult<std::vector<CardVersion>> r = CardDavCollection(http, flood.root()).list();
    EXPECT_EQ(r.problem(), DavProblem::BadAnswer) << text(r.failure()).toStdString();
}

TEST(DavFailures, NothingGoesToAnAddressTheRuleRefuses) {
    DavHttp http(QStringLiteral("u"), QStringLiteral("p"));
    const DavResult<CardDavAccount> r =
        discoverAddressBooks(http, QUrl(QStringLiteral("http://192.0.2.1/dav/")));
    EXPECT_EQ(r.problem(), DavProblem::Refused);
    EXPECT_EQ(http.sent("PROPFIND"), 0);

    // Nor where a redirection leads.
    CannedHttpServer redirecting(
        "HTTP/1.1 301 Moved\r\nLocation: http://192.0.2.1/dav/\r\nContent-Length: 0\r\n"
        "Connection: close\r\n\r\n");
    const DavResult<CardDavAccount> led = discoverAddressBooks(http, redirecting.root());
    EXPECT_EQ(led.problem(), DavProblem::Refused) << text(led.failure()).toStdString();
    EXPECT_EQ(redirecting.requests(), 1);
}

TEST(DavFailures, CancelEndsTheRequestUnderWay) {
    CannedHttpServer silent(QByteArray{});
    DavHttp http(QStringLiteral("u"), QStringLiteral("p"));
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        http.cancel();
    });
    const DavResult<std::vector<CardVersion>> r = CardDavCollection(http, silent.root()).list();
    canceller.join();
    EXPECT_EQ(r.problem(), DavProblem::Cancelled);
    EXPECT_EQ(CardDavCollection(http, silent.root()).list().problem(), DavProblem::Cancelled);
}

}  // namespace
}  // namespace ntx
