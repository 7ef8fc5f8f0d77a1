// The CardDAV client against real servers: the same cases against Radicale and Xandikos.
#include <gtest/gtest.h>

#include <QUuid>
#include <algorithm>
#include <memory>

#include "platform/dav/CardDavCollection.h"
#include "platform/dav/CardDavDiscovery.h"
#include "platform/dav/DavMultistatus.h"
#include "support/DavServer.h"

namespace ntx {
namespace {

using test::DavServer;
using test::DavServerKind;

// Builds a vCard 3.0 text whose UID comes from `uid` and whose FN and the family part of N come
// from `name`, with every line ended by CRLF; `extra` goes in as it is just before END:VCARD, so
// its own lines must already end with CRLF.
QByteArray card(const QString& uid, const QString& name, const QByteArray& extra = {}) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid.toUtf8() + "\r\nFN:" + name.toUtf8() +
           "\r\nN:" + name.toUtf8() + ";;;;\r\n" + extra + "END:VCARD\r\n";
}

// Each test of this suite runs once for every server kind that INSTANTIATE_TEST_SUITE_P names, and
// SetUp gives each test a DavServer of its own.
class CardDavClient : public ::testing::TestWithParam<DavServerKind> {
  protected:
    void SetUp() override {
        server_ = std::make_unique<DavServer>(GetParam());
        // The client is made after the server because it logs in with the user name and password
        // that server reports.
        http_ = std::make_unique<DavHttp>(server_->user(), server_->password());
    }

    // The account's address book, made by the first discovery.
    CardDavCollection book() {
        // The discovery runs again on every call, so a test that calls book() twice asks the
        // server twice.
        DavResult<CardDavAccount> account = discoverAddressBooks(*http_, server_->root());
        EXPECT_TRUE(account.ok()) << account.error();
        // EXPECT_TRUE has already logged the reason; the throw ends the test so that books.front()
        // is never read from a failed result.
        if (!account) throw std::runtime_error("no address book");
        return CardDavCollection(*http_, account->books.front().url);
    }

    // Declared before http_, so the server is destroyed after the client that talks to it.
    std::unique_ptr<DavServer> server_;
    std::unique_ptr<DavHttp> http_;
};

TEST_P(CardDavClient, DiscoveryMakesOneAddressBookAndFindsItFromAnyOfItsAddresses) {
    DavResult<CardDavAccount> first = discoverAddressBooks(*http_, server_->root());
    ASSERT_TRUE(first.ok()) << first.error();
    // Only this first discovery makes the book, so only it reports `created`.
    EXPECT_TRUE(first->created);
    ASSERT_EQ(first->books.size(), 1u);
    const AddressBookInfo made = first->books.front();
    EXPECT_EQ(made.displayName, QStringLiteral("Natalix"));
    EXPECT_TRUE(made.offersSyncCollection);

    // From the root again, from the home and from the book itself: the same book, no other.
    for (const QUrl& start : {server_->root(), first->home, made.url}) {
        SCOPED_TRACE(start.toString().toStdString());
        DavResult<CardDavAccount> again = discoverAddressBooks(*http_, start);
        ASSERT_TRUE(again.ok()) << again.error();
        EXPECT_FALSE(again->created);
        ASSERT_EQ(again->books.size(), 1u);
        EXPECT_EQ(davPath(again->books.front().url), davPath(made.url));
    }
    // sent() counts the requests this client sent with a given method: one MKCOL over four
    // discoveries means none after the first made another book.
    EXPECT_EQ(http_->sent("MKCOL"), 1);
}

TEST_P(CardDavClient, ACardIsWrittenOrDeletedOnlyOverTheVersionLastSeen) {
    CardDavCollection b = book();
    const QString path = b.pathForNew(QStringLiteral("0d3c7e0a-1"));
    // An empty version asks for a new card, so the write succeeds only if nothing is yet at
    // `path`; the returned etag is the version to quote later.
    DavResult<QByteArray> v1 = b.put(path, card(QStringLiteral("0d3c7e0a-1"), "Ann"), {});
    ASSERT_TRUE(v1.ok()) << v1.error();
    ASSERT_FALSE(v1->isEmpty());

    // A second "new" card at the same place, and a change over a version that is gone.
    EXPECT_EQ(b.put(path, card(QStringLiteral("0d3c7e0a-1"), "Other"), {}).problem(),
              DavProblem::PreconditionFailed);
    // Passing v1 allows the write only while v1 is still the stored version; it returns the next
    // version, v2.
    DavResult<QByteArray> v2 = b.put(path, card(QStringLiteral("0d3c7e0a-1"), "Ann B"), *v1);
    ASSERT_TRUE(v2.ok()) << v2.error();
    EXPECT_NE(*v2, *v1);
    const DavResult<QByteArray> stale =
        b.put(path, card(QStringLiteral("0d3c7e0a-1"), "Lost"), *v1);
    EXPECT_EQ(stale.problem(), DavProblem::PreconditionFailed);
    EXPECT_TRUE(stale.failure().message().contains(QStringLiteral("412")));
    // After v2 replaced v1, neither a write nor a delete quoting v1 goes through, and the message
    // of the failure carries the 412 status.
    EXPECT_EQ(b.remove(path, *v1).problem(), DavProblem::PreconditionFailed);

    DavResult<std::vector<CardText>> kept = b.fetch({path});
    ASSERT_TRUE(kept.ok());
    ASSERT_EQ(kept->size(), 1u);
    EXPECT_TRUE(kept->front().text.contains("FN:Ann B"));
    EXPECT_EQ(kept->front().etag, *v2);

    EXPECT_TRUE(b.remove(path, *v2).ok());
    // Deleting over v2 again after it is gone still counts as success.
    EXPECT_TRUE(b.remove(path, *v2).ok()) << "a card already gone is no error";
    DavResult<std::vector<CardVersion>> left = b.list();
    ASSERT_TRUE(left.ok());
    EXPECT_TRUE(left->empty());
}

TEST_P(CardDavClient, CardsComeBackWithEveryPropertyAndInBatches) {
    CardDavCollection b = book();
    // Only the first card carries these lines: an unknown X- property, a typed TEL, an escaped
    // comma and newline, and non-ASCII text, to show that a fetch hands back lines the client does
    // not model.
    const QByteArray foreign =
        "X-PHONE-APP-RING:bells.ogg\r\nTEL;TYPE=pager:+1 555 0100\r\nNOTE:Grüße\\, "
        "日本語\\nsecond line\r\n";
    std::vector<CardVersion> written;
    QStringList paths;
    // With kCardsPerFetch = N, writing 2N + 5 cards means a fetch needs two full batches and a
    // third of five.
    for (int i = 0; i < 2 * kCardsPerFetch + 5; ++i) {
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString path = b.pathForNew(uid);
        DavResult<QByteArray> etag =
            b.put(path, card(uid, QStringLiteral("Person %1").arg(i), i == 0 ? foreign : ""), {});
        ASSERT_TRUE(etag.ok()) << etag.error();
        written.push_back({path, *etag});
        paths << path;
    }

    DavResult<std::vector<CardVersion>> listed = b.list();
    ASSERT_TRUE(listed.ok()) << listed.error();
    // The server lists cards in an order of its own, so both lists are sorted by path before they
    // are compared one by one.
    auto byPath = [](const CardVersion& x, const CardVersion& y) { return x.path < y.path; };
    std::sort(listed->begin(), listed->end(), byPath);
    std::sort(written.begin(), written.end(), byPath);
    ASSERT_EQ(listed->size(), written.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
        EXPECT_EQ(listed->at(i).path, written[i].path);
        EXPECT_EQ(listed->at(i).etag, written[i].etag);
    }

    // One path that was never written is added; a result of exactly the written size shows that
    // the missing card is left out without failing the fetch.
    DavResult<std::vector<CardText>> cards =
        b.fetch(paths + QStringList{b.pathForNew(QStringLiteral("never-written"))});
    ASSERT_TRUE(cards.ok()) << cards.error();
    ASSERT_EQ(cards->size(), written.size());
    const auto first = std::find_if(cards->begin(), cards->end(),
                                    [&](const CardText& c) { return c.path == paths.front(); });
    ASSERT_NE(first, cards->end());
    for (const char* kept : {"X-PHONE-APP-RING:bells.ogg", "+1 555 0100", "Grüße", "日本語"})
        EXPECT_TRUE(first->text.contains(kept)) << kept << "\n" << first->text.constData();
}

TEST_P(CardDavClient, ChangesSinceATokenNameWhatWasAddedChangedAndDeleted) {
    CardDavCollection b = book();
    QByteArray etags[3];
    QString paths[3];
    for (int i = 0; i < 3; ++i) {
        const QString uid = QStringLiteral("uid-%1").arg(i);
        paths[i] = b.pathForNew(uid);
        DavResult<QByteArray> e = b.put(paths[i], card(uid, QStringLiteral("P%1").arg(i)), {});
        ASSERT_TRUE(e.ok());
        etags[i] = *e;
    }
    // An empty token asks for everything, so all three cards come back as changed along with a
    // token to start from.
    DavResult<CollectionChanges> all = b.changesSince({});
    ASSERT_TRUE(all.ok()) << all.error();
    EXPECT_EQ(all->changed.size(), 3u);
    EXPECT_TRUE(all->removed.isEmpty());
    ASSERT_FALSE(all->token.isEmpty());

    // One card added, one changed over its current version and one deleted, each after that token
    // was taken.
    const QString added = b.pathForNew(QStringLiteral("uid-3"));
    ASSERT_TRUE(b.put(added, card(QStringLiteral("uid-3"), QStringLiteral("P3")), {}).ok());
    DavResult<QByteArray> changed =
        b.put(paths[1], card(QStringLiteral("uid-1"), QStringLiteral("P1 changed")), etags[1]);
    ASSERT_TRUE(changed.ok());
    ASSERT_TRUE(b.remove(paths[2], etags[2]).ok());

    DavResult<CollectionChanges> since = b.changesSince(all->token);
    ASSERT_TRUE(since.ok()) << since.error();
    QStringList changedPaths;
    for (const CardVersion& c : since->changed) changedPaths << c.path;
    changedPaths.sort();
    QStringList expected{added, paths[1]};
    expected.sort();
    EXPECT_EQ(changedPaths, expected);
    // The deleted card is named only in `removed`, never in `changed`.
    EXPECT_EQ(since->removed, QStringList{paths[2]});
    for (const CardVersion& c : since->changed)
        if (c.path == paths[1]) {
            EXPECT_EQ(c.etag, *changed);
        }

    // Nothing was written after since->token, so asking from it reports no changes.
    DavResult<CollectionChanges> idle = b.changesSince(since->token);
    ASSERT_TRUE(idle.ok());
    EXPECT_TRUE(idle->changed.empty());
    EXPECT_TRUE(idle->removed.isEmpty());

    DavResult<QString> current = b.syncToken();
    ASSERT_TRUE(current.ok());
    EXPECT_FALSE(current->isEmpty());

    // A token that this server never handed out.
    const DavResult<CollectionChanges> unknown =
        b.changesSince(QStringLiteral("http://radicale.org/ns/sync/ffffffffffffffffffffffff"));
    // Radicale says the token is not valid; Xandikos fails with 500. Either way no changes
    // are made up: the sync then compares the whole list.
    EXPECT_FALSE(unknown.ok());
    if (server_->kind() == DavServerKind::Radicale) {
        EXPECT_EQ(unknown.problem(), DavProblem::TokenInvalid) << unknown.error();
    }
}

TEST_P(CardDavClient, AWrongPasswordStopsTheDiscoveryWithItsReason) {
    // Skipped where the server takes any password, since no refusal could be seen there.
    if (!server_->checksPasswords()) GTEST_SKIP() << "this server asks for no password";
    DavHttp wrong(server_->user(), QStringLiteral("not the password"));
    const DavResult<CardDavAccount> account = discoverAddressBooks(wrong, server_->root());
    ASSERT_FALSE(account.ok());
    EXPECT_EQ(account.problem(), DavProblem::Unauthorized);
    EXPECT_TRUE(account.failure().message().contains(QStringLiteral("user name or password")));
    // The failed discovery stops before it tries to make a book.
    EXPECT_EQ(wrong.sent("MKCOL"), 0);
}

// Names each run after its server, so the test names end in that server's name instead of a
// number.
std::string serverNameOf(const ::testing::TestParamInfo<DavServerKind>& server) {
    return test::serverName(server.param);
}

INSTANTIATE_TEST_SUITE_P(Servers, CardDavClient,
                         ::testing::Values(DavServerKind::Radicale, DavServerKind::Xandikos),
                         serverNameOf);

}  // namespace
}  // namespace ntx
