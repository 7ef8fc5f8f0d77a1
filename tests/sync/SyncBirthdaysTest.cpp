// Publishing the birthdays to a calendar on a real CalDAV server: the same cases against
// Radicale and Xandikos. The calendar is read back by a second client with plain PROPFIND and
// GET requests; changes here are made by the program's own writes or the stock sqlite3 client.
#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>
#include <map>
#include <memory>
#include <random>

#include "cards/ICalendarWriter.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/Export.h"
#include "platform/dav/CalDavCalendar.h"
#include "platform/dav/DavBodies.h"
#include "platform/dav/DavMultistatus.h"
#include "platform/dav/DavNames.h"
#include "platform/store/KeptCards.h"
#include "support/DavServer.h"
#include "sync/SyncBirthdays.h"
#include "sync/SyncPeople.h"

namespace ntx {
namespace {

using test::DavServer;
using test::DavServerKind;

const QByteArray kXml = "application/xml; charset=utf-8";

std::string counts(const BirthdaySyncSummary& s) {
    return std::to_string(s.added) + "/" + std::to_string(s.changed) + "/" +
           std::to_string(s.deleted);
}

QByteArray unfolded(QByteArray text) {
    return text.replace("\r\n ", "").replace("\r\n\t", "").replace("\r\n", "\n");
}

// The value of the first line of `name` (with its parameters: "DTSTART;VALUE=DATE:19500315").
QByteArray lineOf(const QByteArray& text, const QByteArray& name) {
    for (const QByteArray& line : unfolded(text).split('\n'))
        if (line.startsWith(name + ':') || line.startsWith(name + ';')) return line;
    return {};
}

struct Event {
    QString path;
    QByteArray etag;
    QByteArray text;
};

class SyncBirthdays : public ::testing::TestWithParam<DavServerKind> {
  protected:
    void SetUp() override {
        server_ = std::make_unique<DavServer>(GetParam());
        other_ = std::make_unique<DavHttp>(server_->user(), server_->password());
    }

    // A sync as the program runs it, with a client of its own kept in `lastHttp_`.
    BirthdaySyncSummary sync() {
        lastHttp_ = std::make_unique<DavHttp>(server_->user(), server_->password());
        BirthdaySyncSummary s = syncBirthdays(store_.people(), *lastHttp_, server_->root(),
                                              [&](int percent) { percents_.push_back(percent); });
        EXPECT_TRUE(s.outcome.ok()) << s.outcome.error();
        return s;
    }

    DavResult<DavMultistatus> propfind(const QUrl& url, const QByteArray& depth,
                                       const QStringList& names) {
        DavResult<DavReply> reply =
            other_->send({"PROPFIND", url, dav::propfindBody(names), kXml, depth, {}, false});
        if (!reply) return reply.failure();
        EXPECT_EQ(reply->status, 207);
        return readMultistatus(reply->body, url);
    }

    // The calendars of the account's home with their display names, read by the other client.
    std::map<QString, QString> calendars() {
        DavResult<DavMultistatus> principal =
            propfind(server_->root(), "0", {dav::kCurrentUserPrincipal});
        EXPECT_TRUE(principal.ok());
        const QUrl p = server_->root().resolved(QUrl(
            principal->resources.front().properties.value(dav::kCurrentUserPrincipal).hrefs[0]));
        DavResult<DavMultistatus> home = propfind(p, "0", {dav::kCalendarHomeSet});
        const QUrl h = p.resolved(
            QUrl(home->resources.front().properties.value(dav::kCalendarHomeSet).hrefs[0]));
        DavResult<DavMultistatus> members =
            propfind(h, "1", {dav::kResourceType, dav::kDisplayName});
        std::map<QString, QString> out;
        for (const DavResource& r : members->resources)
            if (r.properties.value(dav::kResourceType).elements.contains(dav::kCalendar))
                out[davPath(r.url)] = r.text(dav::kDisplayName);
        return out;
    }

    // Every event of the calendar, by its UID, read with PROPFIND and GET.
    std::map<QByteArray, Event> events(const QUrl& calendar) {
        DavResult<DavMultistatus> listed =
            propfind(calendar, "1", {dav::kResourceType, dav::kGetEtag});
        EXPECT_TRUE(listed.ok());
        std::map<QByteArray, Event> out;
        for (const DavResource& r : listed->resources) {
            if (r.properties.value(dav::kResourceType).elements.contains(dav::kCollection))
                continue;
            DavResult<DavReply> got = other_->send({"GET", r.url, {}, {}, {}, {}, false});
            EXPECT_TRUE(got.ok());
            EXPECT_EQ(got->status, 200);
            const QByteArray uid = lineOf(got->body, "UID").mid(4);
            EXPECT_FALSE(out.count(uid)) << "two events with the UID " << uid.constData();
            out[uid] = {davPath(r.url), r.text(dav::kGetEtag).trimmed().toUtf8(), got->body};
        }
        return out;
    }

    // The UID of the birthday event of the person `last`, made of their card's UID.
    QByteArray eventUidOf(const std::string& last) {
        FileAccessManager& f = store_.people();
        EXPECT_TRUE(f.open().ok());
        std::string uid;
        {
            KeptCards cards(f.database(), f.def());
            View view(f, birthdayTabPeople(0));
            auto rows = view.readRows(nullptr, false, 100);
            for (const ViewRow& r : *rows) {
                if (r.values.fields[bir::LASTNAME].text != last) continue;
                auto kept = cards.of(r.rowid);
                if (kept.ok() && *kept) uid = (**kept).uid;
            }
        }
        f.close();
        EXPECT_FALSE(uid.empty()) << last;
        return QByteArray::fromStdString(birthdayEventUid(uid));
    }

    void sql(const std::string& statement) { test::runSqlite(store_.people().path(), statement); }

    void expectIdle() {
        for (int i = 0; i < 2; ++i) {
            const BirthdaySyncSummary idle = sync();
            EXPECT_EQ(counts(idle), "0/0/0");
            EXPECT_EQ(lastHttp_->sent("PUT"), 0);
            EXPECT_EQ(lastHttp_->sent("DELETE"), 0);
            EXPECT_EQ(lastHttp_->sent("MKCALENDAR") + lastHttp_->sent("MKCOL"), 0);
        }
    }

    test::StoreFixture store_;
    std::unique_ptr<DavServer> server_;
    std::unique_ptr<DavHttp> other_;
    std::unique_ptr<DavHttp> lastHttp_;
    std::vector<int> percents_;
};

TEST_P(SyncBirthdays, FirstPublishMakesTheCalendarWithOneEventPerBirthdayThenSendsNothing) {
    // Two of the three have a date of birth; 29 February falls on the last day of February.
    for (const test::Person& p : test::samplePeople()) test::addFull(store_.people(), p);
    const BirthdaySyncSummary first = sync();
    EXPECT_EQ(counts(first), "2/0/0");
    EXPECT_EQ(percents_.back(), 100);
    ASSERT_EQ(first.notices.size(), 1);
    EXPECT_TRUE(first.notices[0].contains(QStringLiteral("Natalix birthdays")));
    EXPECT_EQ(birthdaySyncReport(first), QStringLiteral("calendar: 2 added, 0 changed, 0 deleted"));

    const std::map<QString, QString> made = calendars();
    ASSERT_EQ(made.count(davPath(first.calendar)), 1u);
    EXPECT_EQ(made.at(davPath(first.calendar)), QStringLiteral("Natalix birthdays"));

    const std::map<QByteArray, Event> there = events(first.calendar);
    ASSERT_EQ(there.size(), 2u);
    const struct {
        const char* last;
        const char* dtstart;
        const char* rrule;
        const char* summary;
    } expected[] = {
        {"Smith", "DTSTART;VALUE=DATE:19500315", "RRULE:FREQ=YEARLY",
         "SUMMARY:Birthday: John Smith"},
        {"Ørsted-Müller", "DTSTART;VALUE=DATE:19800229",
         "RRULE:FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2", "SUMMARY:Birthday: Élodie Ørsted-Müller"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.last);
        const QByteArray uid = eventUidOf(e.last);
        EXPECT_TRUE(uid.endsWith("-birthday"));
        ASSERT_EQ(there.count(uid), 1u);
        const QByteArray& text = there.at(uid).text;
        EXPECT_EQ(lineOf(text, "DTSTART").toStdString(), e.dtstart);
        EXPECT_EQ(lineOf(text, "RRULE").toStdString(), e.rrule);
        EXPECT_EQ(lineOf(text, "SUMMARY").toStdString(), e.summary);
    }
    // Later, so that the events' time stamps differ from those written.
    QThread::msleep(1100);
    expectIdle();
    EXPECT_EQ(calendars().size(), made.size()) << "no second calendar";
}

TEST_P(SyncBirthdays, ChangesHereAreFollowedByTheCalendar) {
    test::addFull(store_.people(),
                  {.last = "Smith", .first = "John", .dob = test::ymd(1950, 3, 15)});
    test::addFull(store_.people(),
                  {.last = "Jones", .first = "Mary", .dob = test::ymd(1961, 6, 1)});
    test::addFull(store_.people(),
                  {.last = "Brown", .first = "Alice", .dob = test::ymd(1990, 7, 4)});
    test::addFull(store_.people(), {.last = "Green", .first = "Tom"});
    const BirthdaySyncSummary first = sync();
    ASSERT_EQ(counts(first), "3/0/0");
    const QByteArray smith = eventUidOf("Smith");
    const QByteArray jones = eventUidOf("Jones");
    const QByteArray brown = eventUidOf("Brown");

    // Smith's birthday moves, Jones is deleted, Brown's birthday is cleared, Green gets one.
    sql("UPDATE BDAY SET DOB = " + std::to_string(test::ymd(1950, 4, 16)) +
        " WHERE LASTNAME = 'Smith';");
    sql("DELETE FROM BDAY WHERE LASTNAME = 'Jones';");
    sql("UPDATE BDAY SET DOB = 0 WHERE LASTNAME = 'Brown';");
    sql("UPDATE BDAY SET DOB = " + std::to_string(test::ymd(2001, 1, 2)) +
        " WHERE LASTNAME = 'Green';");
    const BirthdaySyncSummary s = sync();
    EXPECT_EQ(counts(s), "1/1/2");
    EXPECT_EQ(lastHttp_->sent("PUT"), 2);
    EXPECT_EQ(lastHttp_->sent("DELETE"), 2);

    const std::map<QByteArray, Event> there = events(first.calendar);
    EXPECT_EQ(there.size(), 2u);
    EXPECT_FALSE(there.count(jones));
    EXPECT_FALSE(there.count(brown));
    ASSERT_TRUE(there.count(smith));
    EXPECT_EQ(lineOf(there.at(smith).text, "DTSTART"), "DTSTART;VALUE=DATE:19500416");
    ASSERT_TRUE(there.count(eventUidOf("Green")));
    EXPECT_EQ(lineOf(there.at(eventUidOf("Green")).text, "DTSTART"), "DTSTART;VALUE=DATE:20010102");
    expectIdle();
}

TEST_P(SyncBirthdays, EventsChangedOrDeletedOnTheServerByOthersAreWrittenOver) {
    test::addFull(store_.people(),
                  {.last = "Smith", .first = "John", .dob = test::ymd(1950, 3, 15)});
    test::addFull(store_.people(),
                  {.last = "Jones", .first = "Mary", .dob = test::ymd(1961, 6, 1)});
    test::addFull(store_.people(),
                  {.last = "Brown", .first = "Alice", .dob = test::ymd(1990, 7, 4)});
    const BirthdaySyncSummary first = sync();
    std::map<QByteArray, Event> there = events(first.calendar);
    CalDavCalendar calendar(*other_, first.calendar);
    const auto edited = [](QByteArray text) { return text.replace("Birthday:", "Party:"); };

    // Smith's event is edited there only; Jones's is edited there and their birthday moves
    // here (the write over the version known is refused); Brown's is deleted there.
    const Event smith = there.at(eventUidOf("Smith"));
    const Event jones = there.at(eventUidOf("Jones"));
    const Event brown = there.at(eventUidOf("Brown"));
    ASSERT_TRUE(calendar.put(smith.path, edited(smith.text), smith.etag).ok());
    ASSERT_TRUE(calendar.put(jones.path, edited(jones.text), jones.etag).ok());
    ASSERT_TRUE(calendar.remove(brown.path, brown.etag).ok());
    sql("UPDATE BDAY SET DOB = " + std::to_string(test::ymd(1961, 6, 2)) +
        " WHERE LASTNAME = 'Jones';");

    EXPECT_EQ(counts(sync()), "1/2/0");
    there = events(first.calendar);
    ASSERT_EQ(there.size(), 3u);
    for (const auto& [uid, e] : there) {
        SCOPED_TRACE(uid.constData());
        EXPECT_TRUE(lineOf(e.text, "SUMMARY").startsWith("SUMMARY:Birthday:"));
    }
    EXPECT_EQ(lineOf(there.at(eventUidOf("Jones")).text, "DTSTART"), "DTSTART;VALUE=DATE:19610602");
    expectIdle();
}

TEST_P(SyncBirthdays, ASyncAfterTheStateIsLostOrAPersonDeletedMakesNoDuplicates) {
    test::addFull(store_.people(),
                  {.last = "Smith", .first = "John", .dob = test::ymd(1950, 3, 15)});
    test::addFull(store_.people(),
                  {.last = "Jones", .first = "Mary", .dob = test::ymd(1961, 6, 1)});
    const BirthdaySyncSummary first = sync();
    const std::map<QByteArray, Event> before = events(first.calendar);

    // As a sync killed after its writes to the server and before it kept them would leave it.
    sql("DROP TABLE BIRTHDAYEVENT;");
    const BirthdaySyncSummary again = sync();
    EXPECT_EQ(counts(again), "0/2/0");
    std::map<QByteArray, Event> after = events(first.calendar);
    ASSERT_EQ(after.size(), 2u);
    for (const auto& [uid, e] : before) {
        ASSERT_TRUE(after.count(uid));
        EXPECT_EQ(after.at(uid).path, e.path);
    }
    expectIdle();

    // The state is whole again: a person deleted now takes their event along.
    sql("DELETE FROM BDAY WHERE LASTNAME = 'Jones';");
    EXPECT_EQ(counts(sync()), "0/0/1");
    after = events(first.calendar);
    EXPECT_EQ(after.size(), 1u);
    EXPECT_TRUE(after.count(eventUidOf("Smith")));
}

TEST_P(SyncBirthdays, AnExistingCalendarOfThatNameIsUsedNotMadeAgain) {
    test::addFull(store_.people(),
                  {.last = "Smith", .first = "John", .dob = test::ymd(1950, 3, 15)});
    // Another program's calendar, and one of the name asked for, made by another client.
    DavResult<CalendarInfo> theirs =
        findCalendar(*other_, server_->root(), {}, QStringLiteral("Work"));
    ASSERT_TRUE(theirs.ok()) << theirs.error();
    DavResult<CalendarInfo> named = findCalendar(*other_, server_->root());
    ASSERT_TRUE(named.ok()) << named.error();
    EXPECT_TRUE(named->created);
    EXPECT_EQ(other_->sent("MKCALENDAR"), 2);

    const BirthdaySyncSummary s = sync();
    EXPECT_EQ(counts(s), "1/0/0");
    EXPECT_EQ(lastHttp_->sent("MKCALENDAR") + lastHttp_->sent("MKCOL"), 0);
    EXPECT_TRUE(s.notices.isEmpty());
    EXPECT_EQ(davPath(s.calendar), davPath(named->url));
    EXPECT_TRUE(events(theirs->url).empty());
    EXPECT_EQ(events(named->url).size(), 1u);
}

TEST_P(SyncBirthdays, SyncsStoppedAtAnyMomentAreFinishedByTheNextWithoutDuplicates) {
    constexpr int kPeople = 30;
    for (int i = 0; i < kPeople; ++i)
        test::addFull(store_.people(), {.last = "P" + std::to_string(i),
                                        .first = "Q",
                                        .dob = test::ymd(1950 + i, 1 + i % 12, 1 + i % 28)});
    // Each sync is stopped at a random moment, most often in the middle of a request whose
    // write the server may or may not have done.
    std::mt19937 random(20261213);
    int stopped = 0;
    for (int round = 0; round < 8; ++round) {
        DavHttp http(server_->user(), server_->password());
        // A timer of this round only: one left running must not stop a later sync.
        QTimer stop;
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, [&] { http.cancel(); });
        stop.start(std::uniform_int_distribution<int>(0, 400)(random));
        const BirthdaySyncSummary s = syncBirthdays(store_.people(), http, server_->root());
        if (!s.outcome.ok()) ++stopped;
        if (round == 3) {
            sql("UPDATE BDAY SET DOB = " + std::to_string(test::ymd(1999, 9, 9)) +
                " WHERE LASTNAME = 'P3';");
            sql("DELETE FROM BDAY WHERE LASTNAME = 'P5';");
        }
    }
    EXPECT_GT(stopped, 0);
    const BirthdaySyncSummary last = sync();
    const std::map<QByteArray, Event> there = events(last.calendar);
    EXPECT_EQ(there.size(), static_cast<std::size_t>(kPeople - 1));
    ASSERT_TRUE(there.count(eventUidOf("P3")));
    EXPECT_EQ(lineOf(there.at(eventUidOf("P3")).text, "DTSTART").toStdString(),
              "DTSTART;VALUE=DATE:19990909");
    EXPECT_EQ(calendars().size(), 1u) << "one calendar, made once";
    expectIdle();
}

TEST_P(SyncBirthdays, TheCalendarIsFoundFromAnyAddressOfTheAccount) {
    test::addFull(store_.people(),
                  {.last = "Smith", .first = "John", .dob = test::ymd(1950, 3, 15)});
    const BirthdaySyncSummary first = sync();
    DavHttp http(server_->user(), server_->password());
    const SyncSummary people = syncPeople(store_.people(), http, server_->root(), test::today());
    ASSERT_TRUE(people.outcome.ok()) << people.outcome.error();
    DavResult<DavMultistatus> principal =
        propfind(server_->root(), "0", {dav::kCurrentUserPrincipal});
    ASSERT_TRUE(principal.ok());
    const QUrl p = server_->root().resolved(
        QUrl(principal->resources.front().properties.value(dav::kCurrentUserPrincipal).hrefs[0]));

    for (const QUrl& start : {p, people.book}) {
        SCOPED_TRACE(start.toString().toStdString());
        lastHttp_ = std::make_unique<DavHttp>(server_->user(), server_->password());
        const BirthdaySyncSummary s = syncBirthdays(store_.people(), *lastHttp_, start);
        ASSERT_TRUE(s.outcome.ok()) << s.outcome.error();
        EXPECT_EQ(davPath(s.calendar), davPath(first.calendar));
        EXPECT_EQ(counts(s), "0/0/0");
        EXPECT_EQ(lastHttp_->sent("PUT") + lastHttp_->sent("MKCALENDAR"), 0);
    }
}

TEST_P(SyncBirthdays, ACalendarDeletedOnTheServerIsMadeAgainWithEveryBirthday) {
    test::addFull(store_.people(),
                  {.last = "Smith", .first = "John", .dob = test::ymd(1950, 3, 15)});
    test::addFull(store_.people(),
                  {.last = "Jones", .first = "Mary", .dob = test::ymd(1961, 6, 1)});
    const BirthdaySyncSummary first = sync();
    DavResult<DavReply> gone = other_->send({"DELETE", first.calendar, {}, {}, {}, {}, false});
    ASSERT_TRUE(gone.ok());
    ASSERT_LT(gone->status, 300);

    const BirthdaySyncSummary again = sync();
    EXPECT_EQ(counts(again), "2/0/0");
    EXPECT_EQ(again.notices.size(), 1);
    EXPECT_NE(davPath(again.calendar), davPath(first.calendar));
    EXPECT_EQ(events(again.calendar).size(), 2u);
    EXPECT_EQ(calendars().size(), 1u);
    expectIdle();
}

TEST_P(SyncBirthdays, AWrongPasswordOrNoServerFailsClearlyAndChangesNothing) {
    for (const test::Person& p : test::samplePeople()) test::addFull(store_.people(), p);
    const std::vector<RecordValues> before = test::peopleInFile(store_.people());
    std::vector<std::pair<std::unique_ptr<DavHttp>, const char*>> attempts;
    if (server_->checksPasswords())
        attempts.emplace_back(std::make_unique<DavHttp>(server_->user(), QStringLiteral("wrong")),
                              "user name or password");
    attempts.emplace_back(nullptr, "Cannot reach");
    for (auto& [http, says] : attempts) {
        SCOPED_TRACE(says);
        if (!http) {
            server_->stop();
            http = std::make_unique<DavHttp>(server_->user(), server_->password());
        }
        const BirthdaySyncSummary s = syncBirthdays(store_.people(), *http, server_->root());
        EXPECT_FALSE(s.outcome.ok());
        EXPECT_NE(s.outcome.error().find(says), std::string::npos) << s.outcome.error();
        EXPECT_EQ(counts(s), "0/0/0");
        EXPECT_TRUE(s.calendar.isEmpty());
        EXPECT_EQ(http->sent("PUT") + http->sent("MKCALENDAR") + http->sent("MKCOL"), 0);
    }
    EXPECT_EQ(test::peopleInFile(store_.people()), before);
}

std::string serverNameOf(const ::testing::TestParamInfo<DavServerKind>& server) {
    return test::serverName(server.param);
}

INSTANTIATE_TEST_SUITE_P(Servers, SyncBirthdays,
                         ::testing::Values(DavServerKind::Radicale, DavServerKind::Xandikos),
                         serverNameOf);

}  // namespace
}  // namespace ntx
