// The sync window of the File menu: the account it loads and saves (the password only in the
// keyring, here a stand-in), its test of the connection and "Sync Now" against a Radicale
// started on 127.0.0.1.
#include "exchange/Win_SyncSettings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <map>
#include <sstream>

#include "exchange/SyncPeople.h"
#include "maintenance/AgeFixture.h"
#include "platform/dav/CardDavCollection.h"
#include "platform/dav/CardDavDiscovery.h"
#include "platform/keyring/Keyring.h"
#include "support/DavServer.h"
#include "support/FrameFixture.h"

namespace ntx {
namespace {

// Fixture whose open() must run before field(), type(), click() or lastSync(), since those reach
// the dialog through window, which stays nullptr until then; kept and changes are read back by the
// tests after the window acts.
struct SyncWindowFixture : test::FrameFixture {
    // Opens the frame and the window from the File menu.
    QDialog* open() {
        // The handler below is registered after the frame is opened and before choose("FILESYNC"),
        // which is what has the window built.
        openFrame();
        // The window keeps its password in `kept` instead of the desktop's keyring.
        procedures.add(Win_SyncSettings::kProcedure, ProcedureRun::CallersThread,
                       [this](const ProcedureCall& call) {
                           // The lookup fails for a key that is absent, so a window opened with
                           // nothing in kept finds no password to show; the first test seeds the
                           // key for "anna" to get "old pass" into the field.
                           SyncPasswordStore store{
                               [this](const QString& key) -> Result<QString> {
                                   const auto found = kept.find(key);
                                   if (found == kept.end()) return failure("none kept");
                                   return found->second;
                               },
                               [this](const QString& key, const QString& password) -> Status {
                                   // Saving overwrites any entry under the same key; keys come
                                   // from syncPasswordKey(url, user), so changing the user from
                                   // "anna" to "bert" adds a second entry instead of replacing the
                                   // first.
                                   kept[key] = password;
                                   return {};
                               }};
                           // The fourth argument counts calls in changes; the sync test expects it
                           // to stay 0 when the sync only sends a person up.
                           Win_SyncSettings::run(
                               app, *call.callerThread, call.caller, std::move(store),
                               [this] { ++changes; }, call.done);
                       });
        choose("FILESYNC");
        // The dialog is looked up by an object name equal to kProcedure; the result is nullptr if
        // no such child exists, which the tests assert against.
        window = frame->findChild<QDialog*>(Win_SyncSettings::kProcedure);
        return window;
    }
    QLineEdit* field(const char* name) const { return window->findChild<QLineEdit*>(name); }
    void type(const char* name, const QString& text) const { field(name)->setText(text); }
    void click(const char* name) const {
        QTest::mouseClick(window->findChild<QPushButton*>(name), Qt::LeftButton);
    }
    // Text of the last-sync label, "Last sync: never" before any sync and holding the summary
    // after one.
    QString lastSync() const { return window->findChild<QLabel*>("LOC:LASTSYNC")->text(); }
    // Lets the window's network thread run until its message is shown.
    bool waitForMessage(std::size_t count) const {
        // Polls at most 600 times with 50 ms waits, about 30 seconds; qWait keeps processing
        // events so the message from the network thread can be shown, and count is the running
        // total of messages, so successive steps wait for 1, 2, then 3.
        for (int i = 0; i < 600 && ui.messages.shown.size() < count; ++i) QTest::qWait(50);
        return ui.messages.shown.size() >= count;
    }
    // Whole text of NTX.ini, used to show that the password never reaches the settings file.
    std::string ini() const {
        std::ifstream in(folder / "NTX.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::map<QString, QString> kept;
    int changes = 0;
    QDialog* window = nullptr;
};

TEST(SyncWindow, LoadsTheAccountAndSavesItWithThePasswordOnlyInTheKeyring) {
    SyncWindowFixture f;
    ASSERT_TRUE(f.settings.updateValue("Sync", "URL", "https://dav.example.org/"));
    ASSERT_TRUE(f.settings.updateValue("Sync", "User", "anna"));
    // Seeded under the same key the window computes from URL and user, so loading shows this
    // password.
    f.kept[syncPasswordKey(QUrl("https://dav.example.org/"), "anna")] = "old pass";
    ASSERT_NE(f.open(), nullptr);
    EXPECT_EQ(f.field("LOC:SYNCURL")->text(), "https://dav.example.org/");
    EXPECT_EQ(f.field("LOC:SYNCUSER")->text(), "anna");
    EXPECT_EQ(f.field("LOC:SYNCPASSWORD")->text(), "old pass");
    EXPECT_EQ(f.field("LOC:SYNCPASSWORD")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.lastSync(), "Last sync: never");

    f.type("LOC:SYNCUSER", "bert");
    f.type("LOC:SYNCPASSWORD", "new secret");
    f.click("OK");
    EXPECT_TRUE(f.ui.messages.shown.empty());
    EXPECT_EQ(f.settings.fetchValue("Sync", "User"), "bert");
    EXPECT_EQ(f.kept[syncPasswordKey(QUrl("https://dav.example.org/"), "bert")], "new secret");
    // Searching for "secret" rather than the full password also catches a partial copy.
    EXPECT_EQ(f.ini().find("secret"), std::string::npos);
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
        // Cleared before each button so every button must raise exactly one exclamation of its
        // own.
        f.ui.messages.shown.clear();
        f.click(button);
        ASSERT_EQ(f.ui.messages.shown.size(), 1u) << button;
        EXPECT_EQ(f.ui.messages.shown[0].icon, MessageIcon::Exclamation);
    }
    EXPECT_TRUE(f.window->isVisible());
    // The refusal comes before any save: no URL in the settings and nothing in kept.
    EXPECT_EQ(f.settings.fetchValue("Sync", "URL"), std::nullopt);
    EXPECT_TRUE(f.kept.empty());
}

TEST(SyncWindow, TestsTheConnectionAndSyncsAPersonUpWithTheResultShown) {
    test::DavServer server(test::DavServerKind::Radicale);
    SyncWindowFixture f;
    FileAccessManager& people = f.first.files().birthdays();
    ASSERT_TRUE(people.open());
    // Exactly one person is in the Birthday file, so the sync summary should read "1 added".
    test::addAged(people, {.last = "Zimmermann",
                           .dob = test::ymd(1980, 5, 1),
                           .age = 20,
                           .asAt = test::ymd(2000, 1, 1)});
    people.close();
    ASSERT_NE(f.open(), nullptr);
    f.type("LOC:SYNCURL", server.root().toString());
    f.type("LOC:SYNCUSER", server.user());
    // A wrong password first, so the failed check is shown before the working one.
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
    // Sync Now also stores the URL in the settings and the password in kept.
    EXPECT_EQ(f.settings.fetchValue("Sync", "URL"), server.root().toString().toStdString());
    EXPECT_EQ(f.kept[syncPasswordKey(server.root(), server.user())], server.password());
    EXPECT_EQ(f.changes, 0);  // nothing came here
    // Every button is enabled again once the sync has ended.
    for (auto* b : f.window->findChildren<QPushButton*>()) EXPECT_TRUE(b->isEnabled());

    // What went up is on the server: another client finds the card there.
    DavHttp other(server.user(), server.password());
    // A separate client with its own DavHttp, so the card is found through the server and not
    // through the window's state.
    DavResult<CardDavAccount> account = discoverAddressBooks(other, server.root());
    ASSERT_TRUE(account.ok());
    ASSERT_EQ(account->books.size(), 1u);
    CardDavCollection book(other, account->books[0].url);
    DavResult<std::vector<CardVersion>> cards = book.list();
    ASSERT_TRUE(cards.ok());
    EXPECT_EQ(cards->size(), 1u);
}

}  // namespace
}  // namespace ntx
