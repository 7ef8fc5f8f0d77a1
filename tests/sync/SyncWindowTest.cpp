// The sync window of the File menu and the frame's one sync: the account the window loads
// and saves (the password only in the keyring, here a stand-in), its test of the connection
// against a scripted address book on 127.0.0.1, and what "Sync now", Cancel and the automatic
// sync start and show, with a stand-in for the sync's work. The sync itself is tried against
// real servers in SyncPeopleTest and SyncBirthdaysTest.
#include "sync/Win_SyncSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QThread>
#include <atomic>
#include <fstream>
#include <map>
#include <sstream>

#include "birthdays/BrowseBirthdays.h"
#include "maintenance/AgeFixture.h"
#include "platform/dav/DavHttp.h"
#include "platform/keyring/Keyring.h"
#include "platform/qt/ProgressWindow.h"
#include "support/CannedHttpServer.h"
#include "support/FrameFixture.h"
#include "sync/SyncPeople.h"
#include "sync/SyncRunner.h"
#include "sync/SyncSchedule.h"

namespace ntx {
namespace {

struct SyncWindowFixture : test::FrameFixture {
    // Opens the frame and the window from the File menu.
    QDialog* open() {
        openFrame();
        // The frame's own sync, the one its lists and status bar follow.
        runner = frame->findChild<SyncRunner*>();
        // The window keeps its password in `kept` instead of the desktop's keyring.
        procedures.add(Win_SyncSettings::kProcedure, ProcedureRun::CallersThread,
                       [this](const ProcedureCall& call) {
                           SyncPasswordStore store{
                               [this](const QString& key) -> Result<QString> {
                                   const auto found = kept.find(key);
                                   if (found == kept.end()) return failure("none kept");
                                   return found->second;
                               },
                               [this](const QString& key, const QString& password) -> Status {
                                   kept[key] = password;
                                   return {};
                               }};
                           Win_SyncSettings::run(app, *call.callerThread, call.caller,
                                                 std::move(store), *runner, call.done);
                       });
        QObject::connect(runner, &SyncRunner::peopleChanged, [this] { ++changes; });
        choose("FILESYNC");
        window = frame->findChild<QDialog*>(Win_SyncSettings::kProcedure);
        return window;
    }
    QLineEdit* field(const char* name) const { return window->findChild<QLineEdit*>(name); }
    void type(const char* name, const QString& text) const { field(name)->setText(text); }
    void click(const char* name) const {
        QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    QString lastSync() const { return window->findChild<QLabel*>("LOC:LASTSYNC")->text(); }
    // Lets the window's network thread run until its message is shown.
    bool waitForMessage(std::size_t count) const {
        return QTest::qWaitFor([&] { return ui.messages.shown.size() >= count; }, 30000);
    }
    std::string ini() const {
        std::ifstream in(folder / "NTX.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // `count` people in the Birthday file, each with a birthday.
    void addPeople(int count) {
        FileAccessManager& people = first.files().birthdays();
        ASSERT_TRUE(people.open());
        ASSERT_TRUE(people.beginTransaction());
        for (int i = 0; i < count; ++i)
            test::addAged(people, {.last = "Person" + std::to_string(100 + i),
                                   .dob = test::ymd(1980, 5, 1 + i % 28),
                                   .age = 20,
                                   .asAt = test::ymd(2000, 1, 1)});
        ASSERT_TRUE(people.commitTransaction());
        people.close();
    }
    void enterAccount(const QUrl& url) const {
        type("LOC:SYNCURL", url.toString());
        type("LOC:SYNCUSER", "anna");
        type("LOC:SYNCPASSWORD", "secret");
    }
    // The sync's work from now on: `work` instead of a sync with a server.
    void standIn(SyncRunner::Work work) const { runner->useWork(std::move(work)); }

    std::map<QString, QString> kept;
    SyncRunner* runner = nullptr;
    int changes = 0;
    QDialog* window = nullptr;
};

// OK tests an account that changed before it saves it; one that cannot be reached is saved
// only when the user says so.
TEST(SyncWindow, LoadsTheAccountAndSavesItWithThePasswordOnlyInTheKeyring) {
    SyncWindowFixture f;
    const QUrl nowhere("http://127.0.0.1:1/");  // nothing answers there
    ASSERT_TRUE(f.settings.updateValue("Sync", "URL", nowhere.toString().toStdString()));
    ASSERT_TRUE(f.settings.updateValue("Sync", "User", "anna"));
    f.kept[syncPasswordKey(nowhere, "anna")] = "old pass";
    ASSERT_NE(f.open(), nullptr);
    EXPECT_EQ(f.field("LOC:SYNCURL")->text(), nowhere.toString());
    EXPECT_EQ(f.field("LOC:SYNCUSER")->text(), "anna");
    EXPECT_EQ(f.field("LOC:SYNCPASSWORD")->text(), "old pass");
    EXPECT_EQ(f.field("LOC:SYNCPASSWORD")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.lastSync(), "Last sync: never");

    f.type("LOC:SYNCUSER", "bert");
    f.type("LOC:SYNCPASSWORD", "new secret");
    f.ui.messages.answers = {2, 1};  // not saved the first time, saved the second
    for (std::size_t asked = 1; asked <= 2; ++asked) {
        f.click("OK");
        ASSERT_TRUE(f.waitForMessage(asked));
        const MessageRequest& question = f.ui.messages.shown.back();
        EXPECT_EQ(question.icon, MessageIcon::Question);
        EXPECT_NE(question.text.find("The connection failed"), std::string::npos);
        EXPECT_NE(question.text.find("Save the account all the same?"), std::string::npos);
        EXPECT_EQ(f.settings.fetchValue("Sync", "User"), asked == 1 ? "anna" : "bert");
    }
    EXPECT_EQ(f.kept[syncPasswordKey(nowhere, "bert")], "new secret");
    EXPECT_EQ(f.ini().find("secret"), std::string::npos);
}

// An account as it was opened is saved by OK without a test.
TEST(SyncWindow, OkSavesAnUnchangedAccountWithoutATest) {
    SyncWindowFixture f;
    const QUrl nowhere("http://127.0.0.1:1/");
    ASSERT_TRUE(f.settings.updateValue("Sync", "URL", nowhere.toString().toStdString()));
    ASSERT_TRUE(f.settings.updateValue("Sync", "User", "anna"));
    f.kept[syncPasswordKey(nowhere, "anna")] = "pass";
    ASSERT_NE(f.open(), nullptr);
    f.window->findChild<QCheckBox*>("LOC:SYNCAUTOMATIC")->setChecked(true);
    f.window->findChild<QSpinBox*>("LOC:SYNCMINUTES")->setValue(45);
    f.click("OK");
    EXPECT_TRUE(f.ui.messages.shown.empty());
    EXPECT_EQ(f.settings.fetchValue("Sync", "Automatic"), "1");
    EXPECT_EQ(f.settings.fetchValue("Sync", "EveryMinutes"), "45");
}

// The password goes with every request: an address it would cross a network unencrypted to
// is refused before anything is saved or sent, and so is an address with a password inside
// it (saved, shown and logged as addresses are).
TEST(SyncWindow, RefusesAnAddressThePasswordWouldCrossTheNetworkInTheClearTo) {
    const struct {
        const char* url;
        const char* says;
    } cases[] = {
        {"http://dav.example.org/", "unencrypted"},
        {"https://anna:pass@dav.example.org/", "password inside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        SyncWindowFixture f;
        ASSERT_NE(f.open(), nullptr);
        f.type("LOC:SYNCURL", c.url);
        f.type("LOC:SYNCUSER", "anna");
        f.type("LOC:SYNCPASSWORD", "pass");
        for (const char* button : {"OK", "TESTCONNECTION", "SYNCNOW"}) {
            f.ui.messages.shown.clear();
            f.click(button);
            ASSERT_EQ(f.ui.messages.shown.size(), 1u) << button;
            EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::Exclamation);
            EXPECT_NE(f.ui.messages.shown[0].text.find(c.says), std::string::npos)
                << f.ui.messages.shown[0].text;
        }
        EXPECT_TRUE(f.window->isVisible());
        EXPECT_EQ(f.settings.fetchValue("Sync", "URL"), std::nullopt);
        EXPECT_TRUE(f.kept.empty());
    }
}

// An address book at /book/ that answers anna with the password "secret" only.
QByteArray scriptedBook(const test::CannedHttpServer::Request& r) {
    if (r.header("Authorization") != "Basic " + QByteArray("anna:secret").toBase64())
        return test::CannedHttpServer::answer(401, "text/plain", "Who are you?");
    return test::CannedHttpServer::answer(
        207, "application/xml; charset=utf-8",
        "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" "
        "xmlns:c=\"urn:ietf:params:xml:ns:carddav\"><d:response><d:href>/book/</d:href>"
        "<d:propstat><d:prop><d:resourcetype><d:collection/><c:addressbook/></d:resourcetype>"
        "<d:displayname>Anna's book</d:displayname></d:prop>"
        "<d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>");
}

// A sync that sent `added` people up, going through its progress.
SyncRunner::Work sentUp(int added) {
    return [added](FileAccessManager&, DavHttp&, const SyncAccount& account, Date,
                   const SyncProgress& progress) {
        for (const int percent : {0, 50, 100}) progress(percent);
        SyncSummary summary;
        summary.server.added = added;
        summary.book = account.url;
        return summary;
    };
}

TEST(SyncWindow, TestsTheConnectionAndSyncsWithTheResultShown) {
    test::CannedHttpServer server(scriptedBook);
    const QUrl book = server.root().resolved(QUrl(QStringLiteral("book/")));
    SyncWindowFixture f;
    ASSERT_NE(f.open(), nullptr);
    f.enterAccount(book);
    f.type("LOC:SYNCPASSWORD", "wrong");
    f.click("TESTCONNECTION");
    ASSERT_TRUE(f.waitForMessage(1));
    EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(f.ui.messages.shown[0].text.find("The connection failed"), std::string::npos);

    f.type("LOC:SYNCPASSWORD", "secret");
    f.click("TESTCONNECTION");
    ASSERT_TRUE(f.waitForMessage(2));
    EXPECT_EQ(f.ui.messages.shown[1].icon, MessageIcon::Information) << f.ui.messages.shown[1].text;
    EXPECT_NE(f.ui.messages.shown[1].text.find("The connection works. Address books: Anna's book"),
              std::string::npos)
        << f.ui.messages.shown[1].text;

    SyncAccount synced;
    f.standIn([&synced](FileAccessManager& people, DavHttp& http, const SyncAccount& account,
                        Date today, const SyncProgress& progress) {
        synced = account;
        return sentUp(1)(people, http, account, today, progress);
    });
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(3));
    EXPECT_EQ(synced.url, book);
    EXPECT_EQ(synced.user, "anna");
    EXPECT_EQ(synced.password, "secret");
    const MessageRequest& summary = f.ui.messages.shown[2];
    EXPECT_EQ(summary.caption, "Sync complete...") << summary.text;
    EXPECT_NE(summary.text.find("server: 1 added, 0 changed, 0 deleted"), std::string::npos);
    EXPECT_NE(f.lastSync().indexOf("server: 1 added"), -1) << f.lastSync().toStdString();
    EXPECT_NE(f.settings.fetchValue("Sync", "LastResult").value_or("").find("server: 1 added"),
              std::string::npos);
    EXPECT_EQ(f.settings.fetchValue("Sync", "URL"), book.toString().toStdString());
    EXPECT_EQ(f.kept[syncPasswordKey(book, "anna")], "secret");
    EXPECT_EQ(f.changes, 0);  // nothing came here
    for (auto* b : f.window->findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled());
}

// Cancel in the progress window reaches the sync under way, which stops with what it had done
// kept; the window tells so, keeps it as the last sync, and a next sync runs.
TEST(SyncWindow, CancelInTheProgressWindowStopsTheSync) {
    SyncWindowFixture f;
    ASSERT_NE(f.open(), nullptr);
    f.enterAccount(QUrl(QStringLiteral("http://127.0.0.1:1/book/")));
    std::atomic<bool> halfway = false;
    f.standIn([&halfway](FileAccessManager&, DavHttp& http, const SyncAccount&, Date,
                         const SyncProgress& progress) {
        progress(56);
        halfway = true;
        while (!http.cancelled()) QThread::msleep(5);
        SyncSummary summary;
        summary.server.added = 3;
        summary.outcome = failure("Cancelled.");
        return summary;
    });
    f.click("SYNCNOW");
    ASSERT_TRUE(QTest::qWaitFor(
        [&f] { return f.window->findChild<QPushButton*>("PROGRESS:CANCEL") != nullptr; }, 30000));
    ASSERT_TRUE(QTest::qWaitFor([&halfway] { return halfway.load(); }, 30000));
    QTest::mouseClick(f.window->findChild<QPushButton*>("PROGRESS:CANCEL"), Qt::LeftButton);
    ASSERT_TRUE(f.waitForMessage(1));
    const MessageRequest& stopped = f.ui.messages.shown[0];
    EXPECT_EQ(stopped.caption, "Synchronise");
    EXPECT_EQ(stopped.icon, MessageIcon::Exclamation);
    EXPECT_NE(stopped.text.find("The sync stopped"), std::string::npos) << stopped.text;
    EXPECT_EQ(f.settings.fetchValue("Sync", "LastResult").value_or("").rfind("stopped: ", 0), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.window->findChild<ProgressWindow*>(), nullptr);
    for (auto* b : f.window->findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled());

    f.standIn(sentUp(2));
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(2));
    EXPECT_EQ(f.ui.messages.shown[1].caption, "Sync complete...") << f.ui.messages.shown[1].text;
}

// The calendar box goes with the account to the sync, is kept with it, and the calendar's line
// shows in the result.
TEST(SyncWindow, TheCalendarBoxGoesWithTheAccountAndItsLineWithTheResult) {
    SyncWindowFixture f;
    ASSERT_NE(f.open(), nullptr);
    f.enterAccount(QUrl(QStringLiteral("http://127.0.0.1:1/book/")));
    f.window->findChild<QCheckBox*>("LOC:SYNCCALENDAR")->setChecked(true);
    bool calendar = false;
    f.standIn([&calendar](FileAccessManager& people, DavHttp& http, const SyncAccount& account,
                          Date today, const SyncProgress& progress) {
        calendar = account.calendar;
        SyncSummary summary = sentUp(2)(people, http, account, today, progress);
        summary.calendar = QStringLiteral("calendar: 2 added, 0 changed, 0 deleted");
        return summary;
    });
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(1));
    EXPECT_TRUE(calendar);
    const MessageRequest& summary = f.ui.messages.shown[0];
    EXPECT_EQ(summary.caption, "Sync complete...") << summary.text;
    EXPECT_NE(summary.text.find("server: 2 added"), std::string::npos) << summary.text;
    EXPECT_NE(summary.text.find("calendar: 2 added, 0 changed, 0 deleted"), std::string::npos);
    EXPECT_EQ(f.settings.fetchValue("Sync", "Calendar"), "1");
}

// A person who arrived by sync shows at once in an open birthday list.
TEST(SyncWindow, AnOpenListShowsWhoArrivedBySync) {
    SyncWindowFixture f;
    f.addPeople(1);
    ASSERT_NE(f.open(), nullptr);
    f.enterAccount(QUrl(QStringLiteral("http://127.0.0.1:1/book/")));
    BrowseBirthdays* list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
    ASSERT_NE(list, nullptr);
    list->findChild<QTabBar*>("CURRENTTAB")->setCurrentIndex(0);
    const std::int64_t before = list->recordCount();
    // The sync's own files take the person in, as a card from the server comes here.
    f.standIn(
        [](FileAccessManager& people, DavHttp&, const SyncAccount&, Date, const SyncProgress&) {
            SyncSummary summary;
            if (!people.open()) return summary;
            test::addAged(people, {.last = "Arrived",
                                   .dob = test::ymd(2001, 1, 1),
                                   .age = 20,
                                   .asAt = test::ymd(2021, 1, 1)});
            people.close();
            summary.here.added = 1;
            return summary;
        });
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(1));
    EXPECT_NE(f.ui.messages.shown[0].text.find("here: 1 added"), std::string::npos);
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(list->recordCount(), before + 1);
    EXPECT_EQ(list->list().model().rowCount(), before + 1);
}

// The automatic sync starts at once when it is on, then again only when its minutes have
// passed by the program's clock; it opens no window and keeps its result as the last sync. A
// missing password is told, not asked for.
TEST(SyncWindow, TheAutomaticSyncRunsAtStartAndAfterItsMinutesQuietly) {
    SyncWindowFixture f;
    f.openFrame();
    SyncRunner& runner = *f.frame->findChild<SyncRunner*>();
    int syncs = 0;
    runner.useWork([&syncs](FileAccessManager& people, DavHttp& http, const SyncAccount& account,
                            Date today, const SyncProgress& progress) {
        return sentUp(++syncs == 1 ? 2 : 0)(people, http, account, today, progress);
    });
    const QUrl book(QStringLiteral("http://127.0.0.1:1/book/"));
    ASSERT_TRUE(f.settings.updateValue("Sync", "URL", book.toString().toStdString()));
    ASSERT_TRUE(f.settings.updateValue("Sync", "User", "anna"));
    ASSERT_TRUE(f.settings.updateValue("Sync", "Automatic", "1"));
    ASSERT_TRUE(f.settings.updateValue("Sync", "EveryMinutes", "15"));
    QString password = QStringLiteral("secret");
    SyncSchedule schedule(f.app, runner, [&password](const QString&) -> Result<QString> {
        if (password.isEmpty()) return failure("The keyring holds no password.");
        return password;
    });
    int ended = 0;
    QObject::connect(&runner, &SyncRunner::finished, [&ended] { ++ended; });
    schedule.begin();
    EXPECT_TRUE(runner.busy());
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended == 1; }, 30000));
    EXPECT_NE(f.settings.fetchValue("Sync", "LastResult").value_or("").find("server: 2 added"),
              std::string::npos);
    EXPECT_TRUE(f.ui.messages.shown.empty());

    const auto at = [&f](int hours, int minutes) {
        f.ui.clock.set(f.ui.clock.today(), composeTime(hours, minutes));
    };
    at(9, 44);  // the clock stood at 9:30 for the first
    EXPECT_FALSE(schedule.check());
    at(9, 45);
    EXPECT_TRUE(schedule.check());
    ASSERT_TRUE(QTest::qWaitFor([&ended] { return ended == 2; }, 30000));
    EXPECT_EQ(syncs, 2);
    EXPECT_NE(f.settings.fetchValue("Sync", "LastResult").value_or("").find("server: 0 added"),
              std::string::npos);

    QString why;
    QObject::connect(&schedule, &SyncSchedule::notStarted, [&why](const QString& w) { why = w; });
    password.clear();
    at(10, 0);
    EXPECT_FALSE(schedule.check());
    EXPECT_NE(why.indexOf("no password"), -1) << why.toStdString();
    ASSERT_TRUE(f.settings.updateValue("Sync", "Automatic", "0"));
    at(11, 0);
    EXPECT_FALSE(schedule.check());
    EXPECT_TRUE(f.ui.messages.shown.empty());
    EXPECT_EQ(syncs, 2);
}

}  // namespace
}  // namespace ntx
