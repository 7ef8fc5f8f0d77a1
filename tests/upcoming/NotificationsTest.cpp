/*
 * Tests the reminder side of the program, from pure functions up to the running binary.
 * birthdayNotice builds a summary and body from upcoming birthdays and reminders. dailyNoticeDue
 * decides from the clock and the last day shown whether the daily notice fires. ReminderSettings
 * reads and writes its values in the settings file, falling back to defaults for bad text. The
 * autostart test points XDG_CONFIG_HOME at a temporary folder and installs, validates and removes
 * the entry, and the NotifyCommandLine fixture runs the binary with --notify on a private session
 * bus beside a Python service that appends each call it gets as one JSON line.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/settings/SettingsStore.h"
#include "support/OpenStore.h"
#include "upcoming/Autostart.h"
#include "upcoming/BirthdayNotice.h"
#include "upcoming/BirthdayNotifier.h"
#include "upcoming/ReminderSettings.h"

namespace ntx {
namespace {

using test::ymd;

// Birthdays today, tomorrow and two days on plus one reminder: the summary counts one today and
// two more within the 7 days. The body has one line each, headed "Today", "Tomorrow" or a weekday
// with the date, with "turns N" only where the age is non-zero.
TEST(BirthdayNotice, NamesTodaysAndTheComingBirthdaysWithDayAgeAndReminders) {
    const Date today = ymd(2026, 12, 30);
    const std::vector<UpcomingBirthday> people = {
        {today, "Smith, Ann", 46, {}, 1},
        {ymd(2026, 12, 31), "Jones, Bob", 30, {}, 2},
        {ymd(2027, 1, 1), "Ng, Li", 0, {}, 3},  // year of birth unknown
    };
    // kNoTime leaves the reminder without a time, so its body line carries only the day and the
    // description.
    const std::vector<UpcomingReminder> reminders = {{ymd(2027, 1, 4), kNoTime, "Dentist", 4}};
    const auto notice = birthdayNotice(people, reminders, today, 7);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->summary, "Birthdays: 1 today, 2 in the next 7 days");
    EXPECT_EQ(notice->body,
              "Today: Smith, Ann turns 46\nTomorrow: Jones, Bob turns 30\n"
              "Friday 1 January: Ng, Li\nReminder, Monday 4 January: Dentist");
    // With no birthdays the summary counts only the reminders; with neither, no notice comes back,
    // so the caller has nothing to send.
    EXPECT_EQ(birthdayNotice({}, reminders, today, 1)->summary, "1 reminder due");
    EXPECT_FALSE(birthdayNotice({}, {}, today, 7));
}

TEST(BirthdayNotice, TheDailyOneIsDueOnceADayFromItsTime) {
    const Date today = ymd(2026, 12, 30);
    const Time nine = composeTime(9, 0);
    struct Case {
        Time now;
        Date last;
        bool due;
    };
    // Before nine on a day after the last one shown is not due; nine itself or any later hour is;
    // a day already shown stays not due even later on; a day never shown (kNoDate) is due.
    const Case cases[] = {
        {composeTime(8, 59), today - 1, false}, {nine, today - 1, true},
        {composeTime(23, 0), today - 1, true},  {composeTime(10, 0), today, false},
        {composeTime(10, 0), kNoDate, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dailyNoticeDue(today, c.now, nine, c.last), c.due) << c.now << " " << c.last;
}

TEST(ReminderSettings, KeptInTheirOwnSectionWithDefaultsForWhatIsMissingOrWrong) {
    test::TempFolder folder;
    {
        // A fresh file has no reminder values, so read gives the defaults: 7 days, 09:00, and not
        // when closed.
        SettingsStore s;
        s.open(folder / "NTX.ini");
        const ReminderSettings fresh = ReminderSettings::read(s);
        EXPECT_EQ(fresh.days, 7);
        EXPECT_EQ(fresh.timeOfDay, composeTime(9, 0));
        EXPECT_FALSE(fresh.whenClosed);
        // The fields are days, time of day and whenClosed, in that order; close is asserted so the
        // file on disk holds the write before it is read as text.
        ASSERT_TRUE((ReminderSettings{3, composeTime(18, 45), true}.write(s)));
        ASSERT_TRUE(s.close());
    }
    // Reading the raw text shows the values sit under their own [Reminders] section and the time
    // is stored as two-digit HH:MM.
    std::ifstream in(folder / "NTX.ini");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("[Reminders]"), std::string::npos);
    EXPECT_NE(text.str().find("NotifyTime=18:45"), std::string::npos);
    SettingsStore s;
    s.open(folder / "NTX.ini");
    const ReminderSettings back = ReminderSettings::read(s);
    EXPECT_EQ(back.days, 3);
    EXPECT_EQ(back.timeOfDay, composeTime(18, 45));
    EXPECT_TRUE(back.whenClosed);
    // A negative number, 367, trailing letters and an empty value each give back the default of 7,
    // so text that is not a whole number in range is never taken.
    for (const char* wrong : {"-1", "367", "7x", ""}) {
        ASSERT_TRUE(s.updateValue("Reminders", "NotifyDays", wrong));
        EXPECT_EQ(ReminderSettings::read(s).days, 7) << wrong;
    }
    // Hour 24, a one-digit hour, minute 60 and letters each fall back to 09:00.
    for (const char* wrong : {"24:00", "9:00", "09:60", "ab:cd"}) {
        ASSERT_TRUE(s.updateValue("Reminders", "NotifyTime", wrong));
        EXPECT_EQ(ReminderSettings::read(s).timeOfDay, composeTime(9, 0)) << wrong;
    }
}

// Outcome of one child process: exit code, standard output, and standard error as filtered by run.
struct Finished {
    int code;
    std::string out, err;
};

// Starts the program in the folder, waits up to 60 seconds, and returns its exit code, or -1 when
// it did not end normally, with both outputs.
Finished run(const QString& program, const QStringList& args, const std::filesystem::path& folder,
             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    QProcessEnvironment clean = env;
    // Without these variables the child cannot reach a display, so a test passes only if the
    // command-line path needs no window.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) clean.remove(name);
    p.setProcessEnvironment(clean);
    p.setWorkingDirectory(QString::fromStdString(folder.string()));
    p.start(program, args);
    p.waitForFinished(60000);
    // The private bus's daemon may say on standard error what it cannot do as this user.
    std::string err;
    // Blank lines and the bus daemon's own lines are dropped, so tests can expect standard error
    // to be exactly empty or to hold exactly one line.
    for (const QByteArray& line : p.readAllStandardError().split('\n'))
        if (!line.isEmpty() && !line.startsWith("dbus-daemon[")) err += line.toStdString() + '\n';
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), err};
}

// The autostart entry appears and goes, in the user's autostart folder, and the desktop's
// own checker accepts it (also for a program and a folder with awkward names).
TEST(Autostart, TheEntryAppearsIsValidAndGoes) {
    test::TempFolder config;
    // The caller's XDG_CONFIG_HOME is kept so it can be put back, or unset, at the end of the
    // test.
    const std::filesystem::path old = std::getenv("XDG_CONFIG_HOME") != nullptr
                                          ? std::getenv("XDG_CONFIG_HOME")
                                          : std::filesystem::path();
    // autostartFile must follow this variable: the entry is expected under <config>/autostart.
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const std::filesystem::path file = config.path() / "autostart" / "natalix-reminder.desktop";
    EXPECT_EQ(autostartFile(), file);
    // The second pair holds a space, a double quote, a dollar, a percent sign and a backslash,
    // each of which needs escaping in a desktop entry.
    for (const auto& [program, folder] :
         {std::pair<std::string, std::string>{"/usr/bin/natalix", "/home/ann/Birthdays"},
          {"/opt/my apps/nata\"lix$ 100%", "/home/ann/My \\ Birthdays"}}) {
        ASSERT_TRUE(installAutostart(program, folder));
        ASSERT_TRUE(std::filesystem::exists(file));
        // A zero exit code with no output at all means the validator found neither errors nor
        // warnings.
        const Finished check = run(QStringLiteral(DESKTOP_FILE_VALIDATE),
                                   {QString::fromStdString(file.string())}, config.path());
        EXPECT_EQ(check.code, 0) << check.out << check.err;
        EXPECT_EQ(check.out + check.err, "");
    }
    // The second install overwrote the first, so the file now holds the awkward values.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // In the file, the quote and the dollar are each preceded by two backslashes, one pair from
    // the string escape and one from Exec's quoting. The percent is doubled to %%, the program
    // sits in double quotes, and --notify follows it.
    EXPECT_NE(text.str().find("Exec=\"/opt/my apps/nata\\\\\"lix\\\\$ 100%%\" --notify\n"),
              std::string::npos)
        << text.str();
    // Path is written unquoted: the backslash is only doubled.
    EXPECT_NE(text.str().find("Path=/home/ann/My \\\\ Birthdays\n"), std::string::npos);
    ASSERT_TRUE(removeAutostart());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(removeAutostart());  // nothing to remove is no failure
    // Puts the environment back as it was before the test.
    if (old.empty()) {
        unsetenv("XDG_CONFIG_HOME");
    } else {
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    }
}

// `natalix --notify` on a private session bus with a stand-in notification service.
class NotifyCommandLine : public ::testing::Test {
  protected:
    // Birthdays are placed relative to the real clock's today: one today, one 3 days on, one 20
    // days on, plus a reminder 2 days on. With the default of 7 days the person 20 days on falls
    // outside.
    void SetUp() override {
        const Date today = SystemClock().today();
        const YearMonthDay t = toYearMonthDay(today);
        s.addPerson({.last = "Today", .first = "Tom", .dob = composeDate(t.month, t.day, 1980)});
        s.addPerson({.last = "Soon", .first = "Sue", .dob = composeDate(t.month, t.day + 3, 1990)});
        s.addPerson({.last = "Far", .first = "Fay", .dob = composeDate(t.month, t.day + 20, 1990)});
        s.addReminder("Buy the cake", today + 2);
    }

    // Runs `natalix --notify` in the data folder with the stand-in service, or without any.
    Finished notify(bool withService) {
        // Without the service nothing on the private bus answers notifications, which is the case
        // that must fail.
        const std::string natalix = NATALIX_BINARY;
        std::string script = natalix + " --notify";
        if (withService) {
            // The service writes calls.jsonl and creates "ready" once it is listening. The shell
            // polls for that file up to 400 × 0.05 s = 20 s, runs natalix, then kills the service
            // and exits with natalix's code, so the test sees the binary's result and not the
            // shell's.
            script = std::string(DEBIAN_PYTHON) + " " + NATALIX_NOTIFICATION_SERVICE +
                     " calls.jsonl ready & service=$!; i=0; "
                     "while [ ! -e ready ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done; " +
                     natalix + " --notify; code=$?; kill $service; exit $code";
        }
        // The shell script runs under the program named by DBUS_RUN_SESSION, so the service and
        // natalix share one private session bus.
        return run(QStringLiteral(DBUS_RUN_SESSION),
                   {QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                    QString::fromStdString(script)},
                   s.folder.path());
    }

    // Each line of calls.jsonl becomes one object; a missing file gives an empty vector and an
    // unparsable line an empty object.
    std::vector<QJsonObject> calls() {
        std::vector<QJsonObject> out;
        std::ifstream in(s.folder.path() / "calls.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
        return out;
    }

    test::OpenStore s;
};

// Ages depend on the current year, so the body is checked by prefixes and fragments. Exactly one
// call shows that the birthdays and the reminder travel in a single notification.
TEST_F(NotifyCommandLine, OneNotificationNamesWhoIsDueAndNobodyFurther) {
    const Finished r = notify(true);
    EXPECT_EQ(r.code, 0) << r.err;
    const auto sent = calls();
    ASSERT_EQ(sent.size(), 1U);
    const QString body = sent[0].value("body").toString();
    EXPECT_EQ(sent[0].value("app").toString(), "Natalix");
    EXPECT_EQ(sent[0].value("summary").toString(), "Birthdays: 1 today, 1 in the next 7 days");
    EXPECT_TRUE(body.startsWith("Today: Today, Tom turns ")) << body.toStdString();
    EXPECT_TRUE(body.contains("Soon, Sue turns ")) << body.toStdString();
    EXPECT_TRUE(body.contains("Reminder, ")) << body.toStdString();
    EXPECT_TRUE(body.contains(": Buy the cake")) << body.toStdString();
    EXPECT_FALSE(body.contains("Far")) << body.toStdString();
}

// The settings file lives in the data folder the binary runs in; 25 days brings the person 20 days
// on inside the range.
TEST_F(NotifyCommandLine, TheDaysComeFromTheSettingsAndNobodyDueSendsNothing) {
    {
        SettingsStore settings;
        settings.open(s.folder / "NTX.ini");
        ASSERT_TRUE((ReminderSettings{25, composeTime(9, 0), false}.write(settings)));
        ASSERT_TRUE(settings.close());
    }
    EXPECT_EQ(notify(true).code, 0);
    ASSERT_EQ(calls().size(), 1U);
    EXPECT_TRUE(calls()[0].value("body").toString().contains("Far, Fay"));

    // An empty store run with no service still ends with 0 and nothing on standard error, so
    // nothing due means the bus is never asked.
    test::OpenStore empty;
    const Finished r =
        run(QStringLiteral(DBUS_RUN_SESSION),
            {QStringLiteral("--"), QStringLiteral(NATALIX_BINARY), QStringLiteral("--notify")},
            empty.folder.path());
    EXPECT_EQ(r.code, 0) << r.err;  // nobody due: nothing to send, not even a service needed
    EXPECT_EQ(r.err, "");
}

// The failure must be one line with exit code 1, and nothing else may reach standard error.
TEST_F(NotifyCommandLine, NoServiceIsALineOnStandardErrorAndNoWindow) {
    const Finished r = notify(false);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Natalix: no desktop notification was shown"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
}  // namespace ntx
