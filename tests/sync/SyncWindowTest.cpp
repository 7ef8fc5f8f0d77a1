// The sync window of the File menu: the account it loads and saves (the password only in the
// keyring, here a stand-in), its test of the connection and "Sync now" against a Radicale
// started on 127.0.0.1.
#include "sync/Win_SyncSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <map>
#include <sstream>

#include <QCheckBox>
#include <QSpinBox>
#include <QTabBar>
#include "birthdays/BrowseBirthdays.h"
#include "maintenance/AgeFixture.h"
#include "platform/dav/CalDavCalendar.h"
#include "platform/dav/CardDavCollection.h"
#include "platform/dav/CardDavDiscovery.h"
#include "platform/keyring/Keyring.h"
#include "platform/qt/ProgressWindow.h"
#include "support/DavServer.h"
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
        for (int i = 0; i < 600 && ui.messages.shown.size() < count; ++i) QTest::qWait(50);
        return ui.messages.shown.size() >= count;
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
    void enterAccount(const test::DavServer& server) const {
        type("LOC:SYNCURL", server.root().toString());
        type("LOC:SYNCUSER", server.user());
        type("LOC:SYNCPASSWORD", server.password());
    }
    // The cards another client finds in the account's one address book.
    static std::size_t cardsOnServer(const test::DavServer& server) {
        DavHttp other(server.user(), server.password());
        DavResult<CardDavAccount> account = discoverAddressBooks(other, server.root());
        if (!account.ok() || account->books.size() != 1) return 0;
        CardDavCollection book(other, account->books[0].url);
        DavResult<std::vector<CardVersion>> cards = book.list();
        return cards.ok() ? cards->size() : 0;
    }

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
// is refused before anything is saved or sent.
TEST(SyncWindow, RefusesAnAddressThePasswordWouldCrossTheNetworkInTheClearTo) {
    SyncWindowFixture f;
    ASSERT_NE(f.open(), nullptr);
    f.type("LOC:SYNCURL", "http://dav.example.org/");
    f.type("LOC:SYNCUSER", "anna");
    f.type("LOC:SYNCPASSWORD", "pass");
    for (const char* button : {"OK", "TESTCONNECTION", "SYNCNOW"}) {
        f.ui.messages.shown.clear();
        f.click(button);
        ASSERT_EQ(f.ui.messages.shown.size(), 1u) << button;
        EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::Exclamation);
    }
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_EQ(f.settings.fetchValue("Sync", "URL"), std::nullopt);
    EXPECT_TRUE(f.kept.empty());
}

TEST(SyncWindow, TestsTheConnectionAndSyncsAPersonUpWithTheResultShown) {
    test::DavServer server(test::DavServerKind::Radicale);
    SyncWindowFixture f;
    FileAccessManager& people = f.first.files().birthdays();
    ASSERT_TRUE(people.open());
    test::addAged(people, {.last = "Zimmermann",
                           .dob = test::ymd(1980, 5, 1),
                           .age = 20,
                           .asAt = test::ymd(2000, 1, 1)});
    people.close();
    ASSERT_NE(f.open(), nullptr);
    f.type("LOC:SYNCURL", server.root().toString());
    f.type("LOC:SYNCUSER", server.user());
    f.type("LOC:SYNCPASSWORD", "wrong");
    f.click("TESTCONNECTION");
    ASSERT_TRUE(f.waitForMessage(1));
    EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(f.ui.messages.shown[0].text.find("The connection failed"), std::string::npos);

    f.type("LOC:SYNCPASSWORD", server.password());
    f.click("TESTCONNECTION");
    ASSERT_TRUE(f.waitForMessage(2));
    EXPECT_EQ(f.ui.messages.shown[1].icon, MessageIcon::Information) << f.ui.messages.shown[1].text;
    EXPECT_NE(f.ui.messages.shown[1].text.find("The connection works"), std::string::npos);

    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(3));
    const MessageRequest& summary = f.ui.messages.shown[2];
    EXPECT_EQ(summary.caption, "Sync complete...") << summary.text;
    EXPECT_NE(summary.text.find("server: 1 added, 0 changed, 0 deleted"), std::string::npos);
    EXPECT_NE(f.lastSync().indexOf("server: 1 added"), -1) << f.lastSync().toStdString();
    EXPECT_NE(f.settings.fetchValue("Sync", "LastResult").value_or("").find("server: 1 added"),
              std::string::npos);
    EXPECT_EQ(f.settings.fetchValue("Sync", "URL"), server.root().toString().toStdString());
    EXPECT_EQ(f.kept[syncPasswordKey(server.root(), server.user())], server.password());
    EXPECT_EQ(f.changes, 0);  // nothing came here
    for (auto* b : f.window->findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled());

    // What went up is on the server: another client finds the card there.
    EXPECT_EQ(f.cardsOnServer(server), 1u);
}

// Cancel in the progress window stops the sync with what was done kept; the next sync
// finishes the work without a duplicate on the server.
TEST(SyncWindow, CancelStopsTheSyncAndTheNextOneFinishesIt) {
    test::DavServer server(test::DavServerKind::Radicale);
    SyncWindowFixture f;
    const int many = 60;
    f.addPeople(many);
    ASSERT_NE(f.open(), nullptr);
    f.enterAccount(server);
    // Cancel as soon as the first card has gone up.
    QObject::connect(f.runner, &SyncRunner::progressed, f.window, [&f](int percent) {
        if (percent < 56) return;
        if (auto* cancel = f.window->findChild<QPushButton*>("PROGRESS:CANCEL"))
            QTest::mouseClick(cancel, Qt::LeftButton);
    });
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(1));
    const MessageRequest& stopped = f.ui.messages.shown[0];
    EXPECT_EQ(stopped.caption, "Synchronise");
    EXPECT_EQ(stopped.icon, MessageIcon::Exclamation);
    EXPECT_NE(stopped.text.find("The sync stopped"), std::string::npos) << stopped.text;
    EXPECT_EQ(f.settings.fetchValue("Sync", "LastResult").value_or("").rfind("stopped: ", 0), 0u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.window->findChild<ProgressWindow*>(), nullptr);
    for (auto* b : f.window->findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled());
    const std::size_t before = f.cardsOnServer(server);
    EXPECT_LT(before, std::size_t(many));

    QObject::disconnect(f.runner, &SyncRunner::progressed, f.window, nullptr);
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(2));
    EXPECT_EQ(f.ui.messages.shown[1].caption, "Sync complete...") << f.ui.messages.shown[1].text;
    EXPECT_EQ(f.cardsOnServer(server), std::size_t(many));
}

// With the calendar ticked the birthdays go to the account's calendar after the people, and
// the box is kept with the account.
TEST(SyncWindow, WithTheCalendarTickedTheBirthdaysGoToACalendarToo) {
    test::DavServer server(test::DavServerKind::Radicale);
    SyncWindowFixture f;
    f.addPeople(2);
    ASSERT_NE(f.open(), nullptr);
    f.enterAccount(server);
    f.window->findChild<QCheckBox*>("LOC:SYNCCALENDAR")->setChecked(true);
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(1));
    const MessageRequest& summary = f.ui.messages.shown[0];
    EXPECT_EQ(summary.caption, "Sync complete...") << summary.text;
    EXPECT_NE(summary.text.find("server: 2 added"), std::string::npos) << summary.text;
    EXPECT_NE(summary.text.find("calendar: 2 added, 0 changed, 0 deleted"), std::string::npos);
    EXPECT_EQ(f.settings.fetchValue("Sync", "Calendar"), "1");

    DavHttp other(server.user(), server.password());
    DavResult<CalendarInfo> calendar = findCalendar(other, server.root());
    ASSERT_TRUE(calendar.ok());
    EXPECT_FALSE(calendar->created);
    CalDavCalendar events(other, calendar->url);
    DavResult<std::vector<DavMember>> listed = events.list();
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed->size(), 2u);
}

// A person who arrived by sync shows at once in an open birthday list.
TEST(SyncWindow, AnOpenListShowsWhoArrivedBySync) {
    test::DavServer server(test::DavServerKind::Radicale);
    SyncWindowFixture f;
    f.addPeople(1);
    ASSERT_NE(f.open(), nullptr);
    f.enterAccount(server);
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(1));

    BrowseBirthdays* list = BrowseBirthdays::start(f.app, f.frame->mdiArea());
    ASSERT_NE(list, nullptr);
    list->findChild<QTabBar*>("CURRENTTAB")->setCurrentIndex(0);
    const std::int64_t before = list->recordCount();
    DavHttp other(server.user(), server.password());
    DavResult<CardDavAccount> account = discoverAddressBooks(other, server.root());
    ASSERT_TRUE(account.ok());
    CardDavCollection book(other, account->books[0].url);
    ASSERT_TRUE(book.put(book.pathForNew("arrived"),
                         "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:arrived\r\nFN:Anna Arrived\r\n"
                         "N:Arrived;Anna;;;\r\nBDAY:2001-01-01\r\nEND:VCARD\r\n",
                         {})
                    .ok());
    f.click("SYNCNOW");
    ASSERT_TRUE(f.waitForMessage(2));
    EXPECT_NE(f.ui.messages.shown[1].text.find("here: 1 added"), std::string::npos);
    EXPECT_EQ(f.changes, 1);
    EXPECT_EQ(list->recordCount(), before + 1);
    EXPECT_EQ(list->list().model().rowCount(), before + 1);
}

// The automatic sync starts at once when it is on, then again only when its minutes have
// passed by the program's clock; it opens no window and keeps its result as the last sync. A
// missing password is told, not asked for.
TEST(SyncWindow, TheAutomaticSyncRunsAtStartAndAfterItsMinutesQuietly) {
    test::DavServer server(test::DavServerKind::Radicale);
    SyncWindowFixture f;
    f.addPeople(2);
    f.openFrame();
    SyncRunner& runner = *f.frame->findChild<SyncRunner*>();
    ASSERT_TRUE(f.settings.updateValue("Sync", "URL", server.root().toString().toStdString()));
    ASSERT_TRUE(f.settings.updateValue("Sync", "User", server.user().toStdString()));
    ASSERT_TRUE(f.settings.updateValue("Sync", "Automatic", "1"));
    ASSERT_TRUE(f.settings.updateValue("Sync", "EveryMinutes", "15"));
    QString password = server.password();
    SyncSchedule schedule(f.app, runner, [&password](const QString&) -> Result<QString> {
        if (password.isEmpty()) return failure("The keyring holds no password.");
        return password;
    });
    int ended = 0;
    QObject::connect(&runner, &SyncRunner::finished, [&ended] { ++ended; });
    schedule.begin();
    EXPECT_TRUE(runner.busy());
    for (int i = 0; i < 600 && ended == 0; ++i) QTest::qWait(50);
    ASSERT_EQ(ended, 1);
    EXPECT_NE(f.settings.fetchValue("Sync", "LastResult").value_or("").find("server: 2 added"),
              std::string::npos);
    EXPECT_TRUE(f.ui.messages.shown.empty());
    EXPECT_EQ(f.cardsOnServer(server), 2u);

    const auto at = [&f](int hours, int minutes) {
        f.ui.clock.set(f.ui.clock.today(), composeTime(hours, minutes));
    };
    at(9, 44);  // the clock stood at 9:30 for the first
    EXPECT_FALSE(schedule.check());
    at(9, 45);
    EXPECT_TRUE(schedule.check());
    for (int i = 0; i < 600 && ended == 1; ++i) QTest::qWait(50);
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
}

}  // namespace
}  // namespace ntx
