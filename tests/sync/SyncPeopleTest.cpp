// Two-way sync of the people with a real CardDAV server: the same cases against Radicale and
// Xandikos. Changes on the server are made by a second client; changes here by the program's
// own writes or by the stock sqlite3 client.
#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>

#include "exchange/ExchangeFixture.h"
#include "platform/dav/CardDavCollection.h"
#include "platform/dav/CardDavDiscovery.h"
#include "platform/dav/DavBodies.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/settings/SettingsStore.h"
#include "support/CannedHttpServer.h"
#include "support/DavServer.h"
#include "sync/SyncPeople.h"

namespace ntx {
namespace {

using test::DavServer;
using test::DavServerKind;

// Packs the seven counts into one string so one EXPECT_EQ checks them all and prints all of them
// on a mismatch. For example, one card uploaded and nothing else gives "server 1/0/0 here 0/0/0
// conflicts 0".
std::string counts(const SyncSummary& s) {
    return "server " + std::to_string(s.server.added) + "/" + std::to_string(s.server.changed) +
           "/" + std::to_string(s.server.deleted) + " here " + std::to_string(s.here.added) + "/" +
           std::to_string(s.here.changed) + "/" + std::to_string(s.here.deleted) + " conflicts " +
           std::to_string(s.conflicts);
}

// Wraps body lines in a vCard 3.0 with the given UID. Each body line must bring its own "\r\n",
// since the body is inserted as it is.
QByteArray card(const QString& uid, const QByteArray& body) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid.toUtf8() + "\r\n" + body + "END:VCARD\r\n";
}

// Parameterized over the server kind, so each test gets a fresh server and a fresh store. other_
// is a second client with the same credentials, used to change the server's cards behind the
// sync's back.
class SyncPeople : public ::testing::TestWithParam<DavServerKind> {
  protected:
    void SetUp() override {
        server_ = std::make_unique<DavServer>(GetParam());
        other_ = std::make_unique<DavHttp>(server_->user(), server_->password());
    }

    // A sync as the program runs it, with a client of its own; its request counts stay in
    // `lastHttp_`. Its progress runs from 0 to 100 without going back.
    SyncSummary sync(const QStringList& expectedNotices = {}) {
        // A new client for each sync, so sent() on lastHttp_ counts only this sync's requests.
        lastHttp_ = std::make_unique<DavHttp>(server_->user(), server_->password());
        std::vector<int> told;
        SyncSummary s = syncPeople(store_.people(), *lastHttp_, server_->root(), test::today(),
                                   [&told](int percent) { told.push_back(percent); });
        EXPECT_TRUE(s.outcome.ok()) << s.outcome.error();
        EXPECT_EQ(s.notices, expectedNotices);
        // Sorted with no two neighbours equal means the progress values rise strictly.
        EXPECT_TRUE(std::is_sorted(told.begin(), told.end()) &&
                    std::adjacent_find(told.begin(), told.end()) == told.end());
        EXPECT_TRUE(!told.empty() && told.front() == 0 && told.back() == 100);
        return s;
    }

    // The other client's view of the book the first sync made.
    CardDavCollection book(const SyncSummary& first) { return {*other_, first.book}; }

    // Lists the book and fetches every member's text in one call. A failed fetch records a failure
    // and returns an empty vector, so callers meet a size mismatch rather than a crash.
    std::vector<CardText> cardsThere(CardDavCollection& b) {
        DavResult<std::vector<CardVersion>> listed = b.list();
        EXPECT_TRUE(listed.ok());
        QStringList paths;
        for (const CardVersion& v : *listed) paths << v.path;
        DavResult<std::vector<CardText>> cards = b.fetch(paths);
        EXPECT_TRUE(cards.ok());
        return cards.ok() ? *cards : std::vector<CardText>{};
    }

    // The pointer points into `cards`, so it is valid only while that vector lives unchanged. The
    // match is by substring anywhere in the card, so the text given should be unique among the
    // cards.
    const CardText* cardOf(const std::vector<CardText>& cards, const char* text) {
        for (const CardText& c : cards)
            if (c.text.contains(text)) return &c;
        return nullptr;
    }

    // Reads the people file afresh on every call, so it reflects the latest sync or SQL change.
    std::vector<RecordValues> here() { return test::peopleInFile(store_.people()); }

    // Matches the last name exactly; returns the first match or nullptr.
    const RecordValues* personHere(const std::vector<RecordValues>& people,
                                   const std::string& last) {
        for (const RecordValues& p : people)
            if (p.fields[bir::LASTNAME].text == last) return &p;
        return nullptr;
    }

    // Goes through the external sqlite3 client on the store's file, so these changes bypass the
    // program's own write path.
    void sql(const std::string& statement) { test::runSqlite(store_.people().path(), statement); }

    test::StoreFixture store_;
    std::unique_ptr<DavServer> server_;
    std::unique_ptr<DavHttp> other_;
    std::unique_ptr<DavHttp> lastHttp_;
};

// Adds the three sample people, then syncs. The two idle syncs must send no PUT or DELETE, which
// shows the state kept after an upload matches the server.
TEST_P(SyncPeople, FirstUploadThenASyncWithNothingNewSendsNothing) {
    for (const test::Person& p : test::samplePeople()) test::addFull(store_.people(), p);
    const SyncSummary first = sync();
    EXPECT_EQ(counts(first), "server 3/0/0 here 0/0/0 conflicts 0");
    CardDavCollection b = book(first);
    const std::vector<CardText> cards = cardsThere(b);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_NE(cardOf(cards, "Ørsted-Müller"), nullptr);
    EXPECT_NE(cardOf(cards, "São Paulo"), nullptr);

    for (int i = 0; i < 2; ++i) {
        const SyncSummary idle = sync();
        EXPECT_EQ(counts(idle), "server 0/0/0 here 0/0/0 conflicts 0");
        EXPECT_EQ(lastHttp_->sent("PUT"), 0);
        EXPECT_EQ(lastHttp_->sent("DELETE"), 0);
    }
    EXPECT_EQ(here().size(), 3u);
}

// other_ adds one card, changes an email in another and removes a third. The next sync must bring
// exactly one of each here, and the one after it must upload nothing.
TEST_P(SyncPeople, CardsAddedChangedAndDeletedOnTheServerComeHere) {
    for (const test::Person& p : test::samplePeople()) test::addFull(store_.people(), p);
    const SyncSummary first = sync();
    CardDavCollection b = book(first);
    std::vector<CardText> cards = cardsThere(b);
    const CardText* smith = cardOf(cards, "Smith");
    const CardText* yamada = cardOf(cards, "山田");
    ASSERT_TRUE(smith && yamada);

    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // An empty etag is passed for a new card. Updates and removals pass the etag just fetched, so
    // the server takes them only if the card is unchanged since then.
    ASSERT_TRUE(b.put(b.pathForNew(uid),
                      card(uid, "N:Brown;Alice;;;\r\nFN:Alice Brown\r\nBDAY:1990-07-04\r\n"), {})
                    .ok());
    QByteArray changed = smith->text;
    changed.replace("john@example.com", "john.smith@example.org");
    ASSERT_TRUE(b.put(smith->path, changed, smith->etag).ok());
    ASSERT_TRUE(b.remove(yamada->path, yamada->etag).ok());

    const SyncSummary s = sync();
    EXPECT_EQ(counts(s), "server 0/0/0 here 1/1/1 conflicts 0");
    const std::vector<RecordValues> people = here();
    ASSERT_EQ(people.size(), 3u);
    const RecordValues* alice = personHere(people, "Brown");
    ASSERT_NE(alice, nullptr);
    // Besides the birth date, the sync must fill the fields the entry form derives: month name,
    // age and star sign. The expected age depends on the day test::today() gives.
    EXPECT_EQ(alice->fields[bir::DOB].number, composeDate(7, 4, 1990));
    // The fields the entry form derives.
    EXPECT_EQ(alice->fields[bir::MONTHBORN].text, "July");
    EXPECT_EQ(alice->fields[bir::AGE].number, 36);
    EXPECT_FALSE(alice->fields[bir::STAR].text.empty());
    EXPECT_EQ(personHere(people, "Smith")->fields[bir::EMAIL].text, "john.smith@example.org");
    EXPECT_EQ(personHere(people, "山田"), nullptr);

    EXPECT_EQ(counts(sync()), "server 0/0/0 here 0/0/0 conflicts 0");
    EXPECT_EQ(lastHttp_->sent("PUT"), 0);
}

// One person is added through the program, and one is changed and one deleted through sqlite3. All
// three must reach the server, showing that changes are found however the file was written.
TEST_P(SyncPeople, PeopleAddedChangedAndDeletedHereGoUpWhoeverChangedTheFile) {
    for (const test::Person& p : test::samplePeople()) test::addFull(store_.people(), p);
    const SyncSummary first = sync();
    test::addFull(store_.people(),
                  {.last = "Brown", .first = "Alice", .dob = test::ymd(1990, 7, 4)});
    sql("UPDATE BDAY SET PLACEBORN = 'Leeds' WHERE LASTNAME = 'Smith';");
    sql("DELETE FROM BDAY WHERE LASTNAME = '山田';");

    EXPECT_EQ(counts(sync()), "server 1/1/1 here 0/0/0 conflicts 0");
    CardDavCollection b = book(first);
    const std::vector<CardText> cards = cardsThere(b);
    EXPECT_EQ(cards.size(), 3u);
    EXPECT_NE(cardOf(cards, "Alice"), nullptr);
    EXPECT_EQ(cardOf(cards, "山田"), nullptr);
    const CardText* smith = cardOf(cards, "Smith");
    ASSERT_NE(smith, nullptr);
    EXPECT_TRUE(smith->text.contains("Leeds")) << smith->text.constData();

    EXPECT_EQ(counts(sync()), "server 0/0/0 here 0/0/0 conflicts 0");
}

TEST_P(SyncPeople, PropertiesWeHaveNoFieldForStayOnTheServerAfterOurChange) {
    // This sync runs on an empty store and only makes the book, which the other client then fills.
    const SyncSummary first = sync();
    CardDavCollection b = book(first);
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The card carries an unknown X- property, a pager number and an organisation. The checks
    // below expect none of them to be lost when the card is rewritten after a local change.
    ASSERT_TRUE(b.put(b.pathForNew(uid),
                      card(uid,
                           "N:Brown;Alice;;;\r\nFN:Alice Brown\r\nX-PHONE-APP-RING:bells.ogg\r\n"
                           "TEL;TYPE=pager:+1 555 0100\r\nORG:Acme\r\n"),
                      {})
                    .ok());
    EXPECT_EQ(counts(sync()), "server 0/0/0 here 1/0/0 conflicts 0");
    sql("UPDATE BDAY SET PLACEBORN = 'Leeds' WHERE LASTNAME = 'Brown';");
    EXPECT_EQ(counts(sync()), "server 0/1/0 here 0/0/0 conflicts 0");

    const std::vector<CardText> cards = cardsThere(b);
    ASSERT_EQ(cards.size(), 1u);
    for (const char* kept : {"X-PHONE-APP-RING:bells.ogg", "+1 555 0100", "Acme", "Leeds", "UID:"})
        EXPECT_TRUE(cards[0].text.contains(kept)) << kept << "\n" << cards[0].text.constData();
    EXPECT_TRUE(cards[0].text.contains(uid.toUtf8())) << "the card keeps its UID";
}

// The server side changes the email and the birthplace, while this side changes the birthplace
// only. Expected: one conflict, this side's birthplace, the server's email, and the merged card
// uploaded. The server's version must be saved to a single file in the conflicts folder, named
// with the last name and holding the server's birthplace.
TEST_P(SyncPeople, BothSidesChangedMergesFieldByFieldAndSavesTheServersCard) {
    test::addFull(store_.people(), {.last = "Smith",
                                    .first = "John",
                                    .dob = test::ymd(1950, 3, 15),
                                    .place = "York",
                                    .email = "john@example.com"});
    const SyncSummary first = sync();
    CardDavCollection b = book(first);
    std::vector<CardText> cards = cardsThere(b);
    ASSERT_EQ(cards.size(), 1u);
    QByteArray theirs = cards[0].text;
    theirs.replace("john@example.com", "john@example.org").replace("York", "Hull");
    ASSERT_TRUE(b.put(cards[0].path, theirs, cards[0].etag).ok());
    sql("UPDATE BDAY SET PLACEBORN = 'Leeds' WHERE LASTNAME = 'Smith';");

    const SyncSummary s = sync();
    EXPECT_EQ(s.conflicts, 1);
    EXPECT_EQ(s.server.changed, 1);
    const std::vector<RecordValues> people = here();
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].fields[bir::PLACEBORN].text, "Leeds") << "this computer wins";
    EXPECT_EQ(people[0].fields[bir::EMAIL].text, "john@example.org") << "the server's change";

    cards = cardsThere(b);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_TRUE(cards[0].text.contains("Leeds"));
    EXPECT_TRUE(cards[0].text.contains("john@example.org"));

    const std::filesystem::path folder = store_.folder.path() / kConflictsFolder;
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::vector<std::filesystem::path> saved;
    for (const auto& e : std::filesystem::directory_iterator(folder)) saved.push_back(e.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].filename().string().find("Smith"), std::string::npos);
    EXPECT_NE(test::readBytes(saved[0]).find("Hull"), std::string::npos);

    EXPECT_EQ(counts(sync()), "server 0/0/0 here 0/0/0 conflicts 0");
}

// Each direction of change-against-delete is tested: one person is changed here and removed on the
// server, the other is deleted here and changed on the server. Both must survive with their
// changes, here and on the server. Only the first produces a notice, whose exact text the sync
// call checks.
TEST_P(SyncPeople, APersonChangedOnOneSideAndDeletedOnTheOtherIsKept) {
    test::addFull(store_.people(), {.last = "Smith", .first = "John", .place = "York"});
    test::addFull(store_.people(), {.last = "Jones", .first = "Mary", .place = "Bath"});
    const SyncSummary first = sync();
    CardDavCollection b = book(first);
    std::vector<CardText> cards = cardsThere(b);
    const CardText* smith = cardOf(cards, "Smith");
    const CardText* jones = cardOf(cards, "Jones");
    ASSERT_TRUE(smith && jones);
    // Smith changed here and deleted there; Jones deleted here and changed there.
    sql("UPDATE BDAY SET PLACEBORN = 'Leeds' WHERE LASTNAME = 'Smith';");
    ASSERT_TRUE(b.remove(smith->path, smith->etag).ok());
    QByteArray changed = jones->text;
    changed.replace("Bath", "Wells");
    ASSERT_TRUE(b.put(jones->path, changed, jones->etag).ok());
    sql("DELETE FROM BDAY WHERE LASTNAME = 'Jones';");

    sync({QStringLiteral("Smith John was deleted on the server but changed here: kept.")});
    const std::vector<RecordValues> people = here();
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(personHere(people, "Smith")->fields[bir::PLACEBORN].text, "Leeds");
    ASSERT_NE(personHere(people, "Jones"), nullptr);
    EXPECT_EQ(personHere(people, "Jones")->fields[bir::PLACEBORN].text, "Wells");
    cards = cardsThere(b);
    EXPECT_EQ(cards.size(), 2u);
    EXPECT_NE(cardOf(cards, "Leeds"), nullptr);
    EXPECT_NE(cardOf(cards, "Wells"), nullptr);
    EXPECT_EQ(counts(sync()), "server 0/0/0 here 0/0/0 conflicts 0");
}

// A wrong password is tried only where the server checks passwords. Then the server is stopped and
// a client with correct credentials aims at its old root. Each attempt must fail with a non-empty
// error and zero counts, send no PUT, and leave the people file exactly as before.
TEST_P(SyncPeople, AWrongPasswordOrNoServerChangesNothingHere) {
    for (const test::Person& p : test::samplePeople()) test::addFull(store_.people(), p);
    const std::vector<RecordValues> before = here();
    std::vector<std::pair<std::unique_ptr<DavHttp>, QUrl>> attempts;
    if (server_->checksPasswords())
        attempts.emplace_back(std::make_unique<DavHttp>(server_->user(), QStringLiteral("wrong")),
                              server_->root());
    QUrl closed = server_->root();
    server_->stop();
    attempts.emplace_back(std::make_unique<DavHttp>(server_->user(), server_->password()), closed);
    for (auto& [http, url] : attempts) {
        const SyncSummary s = syncPeople(store_.people(), *http, url, test::today());
        EXPECT_FALSE(s.outcome.ok());
        EXPECT_FALSE(s.outcome.error().empty());
        EXPECT_EQ(counts(s), "server 0/0/0 here 0/0/0 conflicts 0");
        EXPECT_EQ(http->sent("PUT"), 0);
    }
    EXPECT_EQ(here(), before);
}

// After the first sync, another book is made under the account's home with a name sorting before
// the existing ones. The next sync must stay with the first book, by the same DAV path, and upload
// nothing.
TEST_P(SyncPeople, TheBookSyncedWithStaysTheOneWhenTheAccountGetsAnother) {
    for (const test::Person& p : test::samplePeople()) test::addFull(store_.people(), p);
    const SyncSummary first = sync();
    DavResult<CardDavAccount> account = discoverAddressBooks(*other_, server_->root());
    ASSERT_TRUE(account.ok());
    // A book another program makes, sorting before ours.
    QUrl other = account->home.resolved(QUrl(QStringLiteral("aaa-phone/")));
    DavResult<DavReply> made = other_->send({"MKCOL",
                                             other,
                                             dav::mkcolAddressBookBody(QStringLiteral("Phone")),
                                             "application/xml",
                                             {},
                                             {},
                                             false});
    ASSERT_TRUE(made.ok());
    // The server must answer 201, so the new book really exists before the next sync runs.
    ASSERT_EQ(made->status, 201);

    const SyncSummary again = sync();
    EXPECT_EQ(counts(again), "server 0/0/0 here 0/0/0 conflicts 0");
    EXPECT_EQ(davPath(again.book), davPath(first.book));
    EXPECT_EQ(lastHttp_->sent("PUT"), 0);
}

// Runs the program's command line in the data folder with the password in the environment.
class SyncCommand {
  public:
    // Runs in the data folder and passes the password only through the environment, as a user of
    // the command line would.
    SyncCommand(const std::filesystem::path& folder, const QString& password) {
        process_.setWorkingDirectory(QString::fromStdString(folder.string()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NATALIX_SYNC_PASSWORD"), password);
        process_.setProcessEnvironment(env);
    }
    void start(const QStringList& arguments) {
        // Always adds --sync before the arguments. Waiting for the start means a kill in the crash
        // test hits a running process.
        process_.start(QStringLiteral(NATALIX_BINARY), QStringList{"--sync"} + arguments);
        process_.waitForStarted();
    }
    // Waits up to 120 seconds, then collects both outputs. The exit code is returned only for a
    // normal exit, and -1 otherwise.
    int run(const QStringList& arguments) {
        start(arguments);
        process_.waitForFinished(120000);
        out = QString::fromUtf8(process_.readAllStandardOutput());
        err = QString::fromUtf8(process_.readAllStandardError());
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    // Waits after the kill so the next round never overlaps a dying process that still holds the
    // data folder.
    void kill() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    QProcess process_;
    QString out;
    QString err;
};

// The first run saves the URL to NTX.ini without the password and prints the summary. The second
// run, with no arguments, reuses the saved account and records the result there. The failures
// table expects exit code 2 for the cases about --user and 1 for the others, each with a telling
// message on standard error.
TEST_P(SyncPeople, TheCommandLineSavesTheAccountPrintsItsSummaryAndTellsFailures) {
    for (const test::Person& p : test::samplePeople()) test::addFull(store_.people(), p);
    SyncCommand first(store_.folder.path(), server_->password());
    ASSERT_EQ(first.run({server_->root().toString(), QStringLiteral("--user"), server_->user()}), 0)
        << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("server: 3 added, 0 changed, 0 deleted\n"
                                        "here: 0 added, 0 changed, 0 deleted\n"
                                        "conflicts: 0, saved in Sync conflicts\n"));
    const std::string ini = test::readBytes(store_.folder.path() / "NTX.ini");
    EXPECT_NE(ini.find(server_->root().toString().toStdString()), std::string::npos);
    EXPECT_EQ(ini.find(server_->password().toStdString()), std::string::npos);

    SyncCommand again(store_.folder.path(), server_->password());
    ASSERT_EQ(again.run({}), 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("server: 0 added, 0 changed, 0 deleted\n")));
    EXPECT_NE(test::readBytes(store_.folder.path() / "NTX.ini").find("LastResult=server: 0 added"),
              std::string::npos);

    // With the birthday calendar ticked in the sync window, the command publishes it too
    // (two of the three people have a date of birth).
    {
        // The settings are opened, changed and closed in their own block so the ini file is
        // written out before the next command reads it.
        SettingsStore settings;
        settings.open(store_.folder.path() / "NTX.ini");
        ASSERT_TRUE(settings.updateValue("Sync", "Calendar", "1"));
        ASSERT_TRUE(settings.close());
    }
    SyncCommand withCalendar(store_.folder.path(), server_->password());
    ASSERT_EQ(withCalendar.run({}), 0) << withCalendar.err.toStdString();
    EXPECT_TRUE(
        withCalendar.out.contains(QStringLiteral("calendar: 2 added, 0 changed, 0 deleted\n")))
        << withCalendar.out.toStdString();

    // A password file others can read is warned of, as ssh does with a key, and used all the
    // same.
    {
        // The environment holds a wrong password here, so a successful run proves the file wins
        // over the environment. The warning must appear on standard error.
        const std::filesystem::path file = store_.folder.path() / "shared-password";
        std::ofstream(file) << server_->password().toStdString() << "\n";
        std::filesystem::permissions(file, std::filesystem::perms(0644));
        SyncCommand shared(store_.folder.path(), QStringLiteral("not this one"));
        EXPECT_EQ(
            shared.run({QStringLiteral("--password-file"), QString::fromStdString(file.string())}),
            0)
            << shared.err.toStdString();
        EXPECT_TRUE(shared.err.contains(QStringLiteral("is readable by others")))
            << shared.err.toStdString();
    }

    const struct {
        QStringList arguments;
        int code;
        const char* says;
    } failures[] = {
        {{QStringLiteral("https://a:pw@dav.example.org/"), QStringLiteral("--user"),
          QStringLiteral("a")},
         1,
         "password inside"},
        {{QStringLiteral("http://192.0.2.1/dav/"), QStringLiteral("--user"), QStringLiteral("a")},
         1,
         "plain http"},
        {{server_->root().toString()}, 2, "--user"},
        {{QStringLiteral("--user"), QStringLiteral("a")}, 2, "--user"},
        {{QStringLiteral("--password-file"), QStringLiteral("/nonexistent/pw")},
         1,
         "/nonexistent/pw"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.arguments.join(' ').toStdString());
        SyncCommand c(store_.folder.path(), server_->password());
        EXPECT_EQ(c.run(f.arguments), f.code);
        EXPECT_TRUE(c.err.contains(QString::fromUtf8(f.says))) << c.err.toStdString();
    }
    if (server_->checksPasswords()) {
        SyncCommand wrong(store_.folder.path(), QStringLiteral("wrong"));
        EXPECT_EQ(wrong.run({}), 1);
        EXPECT_TRUE(wrong.err.contains(QStringLiteral("user name or password")))
            << wrong.err.toStdString();
    }
}

// Forty people here and twenty cards on the server. Eight command runs are each killed after a
// random delay of 0 to 600 ms, and the fixed seed makes those delays repeat from run to run. One
// full sync must then leave sixty people with distinct names, sixty cards with distinct UIDs, no
// conflicts folder, and a next sync that uploads nothing.
TEST_P(SyncPeople, SyncsKilledAtAnyMomentAreFinishedByTheNextWithoutDuplicatesOrLosses) {
    constexpr int kHere = 40;
    constexpr int kThere = 20;
    for (int i = 0; i < kHere; ++i)
        test::addFull(store_.people(), {.last = "Here" + std::to_string(i), .first = "P"});
    // Cards on the server before the first sync, in the book discovery will find.
    const SyncSummary empty = [&] {
        test::StoreFixture other;
        DavHttp http(server_->user(), server_->password());
        return syncPeople(other.people(), http, server_->root(), test::today());
    }();
    ASSERT_TRUE(empty.outcome.ok());
    CardDavCollection b = book(empty);
    for (int i = 0; i < kThere; ++i) {
        const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        ASSERT_TRUE(b.put(b.pathForNew(uid),
                          card(uid, "N:There" + QByteArray::number(i) + ";P;;;\r\nFN:P There\r\n"),
                          {})
                        .ok());
    }

    std::mt19937 random(20261213);
    for (int round = 0; round < 8; ++round) {
        SyncCommand c(store_.folder.path(), server_->password());
        c.start({server_->root().toString(), QStringLiteral("--user"), server_->user()});
        QThread::msleep(std::uniform_int_distribution<int>(0, 600)(random));
        c.kill();
    }
    sync();

    std::vector<RecordValues> people = here();
    std::set<std::string> names;
    for (const RecordValues& p : people) names.insert(p.fields[bir::LASTNAME].text);
    EXPECT_EQ(people.size(), static_cast<std::size_t>(kHere + kThere));
    EXPECT_EQ(names.size(), people.size());
    const std::vector<CardText> cards = cardsThere(b);
    EXPECT_EQ(cards.size(), people.size());
    std::set<QByteArray> uids;
    // UID lines are trimmed to drop the "\r". Duplicate UIDs would collapse in the set and make it
    // smaller than the card count.
    for (const CardText& c : cards)
        for (const QByteArray& line : c.text.split('\n'))
            if (line.startsWith("UID:")) uids.insert(line.trimmed());
    EXPECT_EQ(uids.size(), cards.size());
    EXPECT_FALSE(std::filesystem::exists(store_.folder.path() / kConflictsFolder))
        << "a card a stopped sync wrote is no conflict with its own person";
    EXPECT_EQ(counts(sync()), "server 0/0/0 here 0/0/0 conflicts 0");
    EXPECT_EQ(lastHttp_->sent("PUT"), 0);
}

// Names each instantiation by its server kind, so test names show which server failed.
std::string serverNameOf(const ::testing::TestParamInfo<DavServerKind>& server) {
    return test::serverName(server.param);
}

// Every TEST_P of the fixture runs once per listed server kind.
INSTANTIATE_TEST_SUITE_P(Servers, SyncPeople,
                         ::testing::Values(DavServerKind::Radicale, DavServerKind::Xandikos),
                         serverNameOf);

}  // namespace
}  // namespace ntx

namespace ntx {
namespace {

// A book whose server names members outside it (another folder, another host): the sync
// takes the card inside, tells of the others in its notices and never touches them.
TEST(SyncPeopleHostileBook, MembersOutsideTheBookAreIgnoredAndTold) {
    using test::CannedHttpServer;
    // Builds one multistatus response: an href, its properties, and a 200 status.
    const auto response = [](const QByteArray& href, const QByteArray& prop) {
        return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + prop +
               "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
    };
    const auto multistatus = [](const QByteArray& responses) {
        return CannedHttpServer::answer(207, "application/xml; charset=utf-8",
                                        "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
                                        "xmlns:c=\"urn:ietf:params:xml:ns:carddav\">" +
                                            responses + "</d:multistatus>");
    };
    // One href lies on another path of the same host and one on another host. Both fall outside
    // /book/.
    const QByteArray outside[] = {"/secret/x.vcf", "http://127.0.0.2:9/book/e.vcf"};
    // A depth-0 PROPFIND learns that /book/ is an address book, and a deeper one lists one card
    // inside and two outside. REPORT returns a card for all three. Any other request gets 403, and
    // asked() records every request for the checks below.
    CannedHttpServer server([&](const CannedHttpServer::Request& r) {
        const QByteArray etag = "<d:getetag>\"1\"</d:getetag><d:resourcetype/>";
        if (r.method == "PROPFIND" && r.header("Depth") == "0")
            return multistatus(response(
                "/book/", "<d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"));
        if (r.method == "PROPFIND")
            return multistatus(response("/book/a.vcf", etag) + response(outside[0], etag) +
                               response(outside[1], etag));
        if (r.method == "REPORT") {
            QByteArray cards;
            for (const QByteArray& href : {QByteArray("/book/a.vcf"), outside[0], outside[1]})
                cards += response(
                    href, etag + "<c:address-data>" +
                              card(QString::fromLatin1(href), "FN:Anna\r\nN:A;Anna;;;\r\n") +
                              "</c:address-data>");
            return multistatus(cards);
        }
        return CannedHttpServer::answer(403, "text/plain", "no");
    });
    test::StoreFixture store;
    // The credentials are given to the client so the checks below can look for the password in
    // what it sent.
    DavHttp http(server.root(), QStringLiteral("anna"), QStringLiteral("secret"));
    const SyncSummary s =
        syncPeople(store.people(), http, server.root().resolved(QUrl(QStringLiteral("/book/"))),
                   test::today());
    ASSERT_TRUE(s.outcome.ok()) << s.outcome.error();
    EXPECT_EQ(s.here.added, 1);
    // Exactly two notices are expected, in the order the hrefs were listed. Each names the href's
    // last two segments, found with section('/', -2): "/secret/x.vcf" gives "secret/x.vcf" and the
    // other host's href gives "book/e.vcf".
    ASSERT_EQ(s.notices.size(), 2) << s.notices.join(QLatin1Char('\n')).toStdString();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(
            s.notices[i].contains(QString::fromLatin1(outside[i]).section(QLatin1Char('/'), -2)))
            << s.notices[i].toStdString();
        EXPECT_TRUE(s.notices[i].contains(QStringLiteral("outside the address book")));
    }
    // Every request must stay under /book/, and no request body may contain the password text.
    for (const CannedHttpServer::Request& r : server.asked()) {
        EXPECT_TRUE(r.path.startsWith("/book/"))
            << r.method.constData() << " " << r.path.constData();
        EXPECT_FALSE(r.body.contains("secret")) << r.method.constData();
    }
}

}  // namespace
}  // namespace ntx
