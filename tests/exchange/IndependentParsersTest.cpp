// The files written are read back by parsers that are not ours: Python's vobject for vCard,
// icalendar (with dateutil for the yearly rule) for iCalendar, and Python's csv module.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <fstream>

#include "data/ReminderFile.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/Export.h"
#include "exchange/Import.h"

namespace ntx {
namespace {

using test::StoreFixture;

// Prints a JSON list with one object per card. A property the card lacks comes out as empty text
// through v, and phones are sorted so that their order in the file does not matter. A photo is
// given as its byte count when vobject decodes it to bytes, or else as its first 22 characters,
// which is just enough for the "data:image/jpeg;base64" prefix checked below. The place is read
// from birthplace first and from x-birthplace when that is empty.
constexpr const char* kVCardScript = R"(
import sys, json, vobject
out = []
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    for card in vobject.readComponents(f):
        c = card.contents
        v = lambda k: c[k][0].value if k in c else ''
        n = card.n.value
        photo = v('photo')
        out.append({'fn': v('fn'), 'family': n.family, 'given': n.given,
                    'additional': n.additional, 'nickname': v('nickname'), 'bday': v('bday'),
                    'note': v('note'), 'tel': sorted(t.value for t in c.get('tel', [])),
                    'email': [e.value for e in c.get('email', [])],
                    'photo': len(photo) if isinstance(photo, bytes) else photo[:22],
                    'maiden': v('x-natalix-maiden-name'),
                    'noage': v('x-natalix-no-age-update'),
                    'place': v('birthplace') or v('x-birthplace')})
print(json.dumps(out))
)";

// A rule is expanded from midnight of the event's start date, and its first occurrence after 1
// January 2021 and after 1 January 2024 is recorded. The triggers of the alarms are printed as
// Python timedeltas, so three days before reads "-3 days, 0:00:00".
constexpr const char* kCalendarScript = R"(
import sys, json, datetime
from icalendar import Calendar
from dateutil.rrule import rrulestr
cal = Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = []
for ev in cal.walk('VEVENT'):
    start = ev.decoded('dtstart')
    item = {'uid': str(ev['uid']), 'summary': str(ev['summary']), 'start': start.isoformat(),
            'description': str(ev.get('description', ''))}
    if 'rrule' in ev:
        rule = rrulestr(ev['rrule'].to_ical().decode(), dtstart=datetime.datetime.combine(start, datetime.time()))
        item['in2021'] = rule.after(datetime.datetime(2021, 1, 1)).date().isoformat()
        item['in2024'] = rule.after(datetime.datetime(2024, 1, 1)).date().isoformat()
    alarms = [str(a.decoded('trigger')) for a in ev.walk('VALARM')]
    item['alarms'] = alarms
    out.append(item)
print(json.dumps(out))
)";

// Gives every row as a list of strings, header first, with quoting and embedded line ends resolved
// by the csv module.
constexpr const char* kCsvScript = R"(
import sys, json, csv
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    rows = list(csv.reader(f))
print(json.dumps(rows))
)";

// Every phone, e-mail address, birthday, organisation, web address and note of a file, as
// comparable text: digits of phones and birthdays (the date of a date-time), addresses in
// small letters, other texts with their blanks made single.
constexpr const char* kValuesScript = R"(
import sys, json, re, vobject
out = {k: [] for k in ('tel', 'email', 'bday', 'org', 'url', 'note')}
with open(sys.argv[1], encoding='utf-8', errors='replace', newline='') as f:
    for card in vobject.readComponents(f, ignoreUnreadable=True):
        for key in out:
            for p in card.contents.get(key, []):
                v = p.value
                v = ';'.join(v) if isinstance(v, list) else str(v)
                if key == 'tel': v = re.sub(r'\D', '', v)
                elif key == 'bday': v = re.sub(r'\D', '', v.split('T')[0])
                elif key == 'email': v = v.strip().lower()
                else: v = ' '.join(v.split()).strip(';')
                if v: out[key].append(v)
print(json.dumps(out))
)";

// The JSON the script prints about `file`.
QJsonDocument parsed(const char* script, const std::filesystem::path& file) {
    // The script goes in through -c and the file becomes sys.argv[1], so no script file is
    // written.
    QProcess python;
    python.start(QStringLiteral(DEBIAN_PYTHON), {QStringLiteral("-c"), QString::fromUtf8(script),
                                                 QString::fromStdString(file.string())});
    // The result of the wait is not checked: a run that fails or hangs shows up through the
    // exit-code check and the empty output that follows.
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    // A failure only marks the test; the output is still parsed, and unreadable JSON gives a null
    // document whose array is empty, so the size assertions of the callers stop the test.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out);
}

// A key that is missing or not a string gives "", so an absent value compares equal to empty text.
std::string str(const QJsonValue& v) {
    return v.toString().toStdString();
}

// Each test gets a fresh store holding the three sample people and one reminder.
class IndependentParsers : public ::testing::Test {
  protected:
    IndependentParsers() {
        // A picture file whose bytes the address book gets embedded.
        photo = f.folder / "photo.jpg";
        // 4 header bytes plus 1000 filler bytes make 1004, the count the 3.0 card must give back
        // once decoded.
        std::ofstream(photo, std::ios::binary)
            << std::string("\xFF\xD8\xFF\xE0", 4) << std::string(1000, 'j');
        auto people = test::samplePeople();
        // Only the first sample person gets the picture.
        people[0].photo = photo.string();
        for (const auto& p : people) test::addFull(f.people(), p);
        // The reminder is added only when its store opens, and the store is closed either way.
        if (f.reminders().open()) f.addReminder("Dentist, 2nd floor", composeDate(12, 24, 2026));
        f.reminders().close();
    }

    // Writes the people of the birthday tab to out.<extension> in the fixture folder and returns
    // that path even if the export failed. An alarm of -1 is the default used when no alarm is
    // requested.
    std::filesystem::path exported(ExchangeFormat format, int alarm = -1) {
        ExportRequest request;
        request.format = format;
        request.file = f.folder / ("out" + formatExtension(format));
        request.people = birthdayTabPeople(0);
        request.alarmDaysBefore = alarm;
        // A fixed stamp rather than the current time, so two exports of the same people can be
        // compared.
        request.stamp = 1700000000;
        const ExportSummary s = exportPeople(f.people(), f.reminders(), request);
        EXPECT_TRUE(s.outcome) << s.outcome.error();
        return request.file;
    }

    StoreFixture f;
    std::filesystem::path photo;
};

TEST_F(IndependentParsers, VCardsReadBackInBothVersions) {
    for (const ExchangeFormat format : {ExchangeFormat::VCard4, ExchangeFormat::VCard3}) {
        const bool v4 = format == ExchangeFormat::VCard4;
        SCOPED_TRACE(v4 ? "4.0" : "3.0");
        const QJsonArray cards = parsed(kVCardScript, exported(format)).array();
        ASSERT_EQ(cards.size(), 3);
        // In name order: Ørsted-Müller, Smith, 山田.
        const QJsonObject a = cards[0].toObject();
        EXPECT_EQ(str(a["family"]), "Ørsted-Müller");
        EXPECT_EQ(str(a["given"]), "Élodie");
        EXPECT_EQ(str(a["additional"]), "Zoë");
        EXPECT_EQ(str(a["fn"]), "Élodie Ørsted-Müller");
        // A semicolon and quotes in a nickname must come back unescaped.
        EXPECT_EQ(str(a["nickname"]), "Lo; \"Lolo\"");
        EXPECT_EQ(str(a["bday"]), v4 ? "19800229T143015" : "1980-02-29T14:30:15");
        EXPECT_EQ(str(a["place"]), "São Paulo, Brazil");
        // Line ends, a blank line, a backslash and quotes all have to survive the escaping of
        // NOTE.
        EXPECT_EQ(str(a["note"]),
                  "Likes tea, not coffee; ask first\nFirst line, with a comma\n"
                  "Second line; with a semicolon\n\nAfter a blank line: \\ "
                  "back\\slash and \"quotes\"");
        EXPECT_EQ(a["tel"].toArray().size(), 4);
        EXPECT_EQ(str(a["email"].toArray()[0]), "elodie@example.fr");
        // The second address keeps its capital letters.
        EXPECT_EQ(str(a["email"].toArray()[1]), "Lo.Work@Example.com");
        EXPECT_EQ(str(a["maiden"]), "Dvořák");
        EXPECT_EQ(str(a["noage"]), "1");
        if (v4)
            EXPECT_EQ(str(a["photo"]), "data:image/jpeg;base64");
        else
            EXPECT_EQ(a["photo"].toInt(), 1004) << "the picture's bytes, decoded";
        EXPECT_EQ(str(cards[2].toObject()["family"]), "山田");
        // The third person has no date of birth, so there is no BDAY.
        EXPECT_EQ(str(cards[2].toObject()["bday"]), "");
    }
}

// An alarm three days before; the events come in name order of the people, then the reminder.
TEST_F(IndependentParsers, CalendarEventsReadBackWithTheirYearlyRule) {
    const QJsonArray events =
        parsed(kCalendarScript, exported(ExchangeFormat::ICalendar, 3)).array();
    // Two people with a date of birth, then the reminder.
    ASSERT_EQ(events.size(), 3);
    const QJsonObject smith = events[1].toObject();
    EXPECT_EQ(str(smith["summary"]), "Birthday: John Smith");
    EXPECT_EQ(str(smith["start"]), "1950-03-15");
    EXPECT_EQ(str(smith["in2021"]), "2021-03-15");
    EXPECT_EQ(str(smith["alarms"].toArray()[0]), "-3 days, 0:00:00");
    // 29 February: the 28th in common years, the 29th in leap years.
    const QJsonObject leap = events[0].toObject();
    EXPECT_EQ(str(leap["start"]), "1980-02-29");
    // 2021 is a common year, so the rule as written must itself give 28 February when dateutil
    // expands it.
    EXPECT_EQ(str(leap["in2021"]), "2021-02-28");
    EXPECT_EQ(str(leap["in2024"]), "2024-02-29");
    EXPECT_EQ(str(leap["description"]), "Born 29 February 1980 at 14:30 in São Paulo, Brazil.");
    EXPECT_NE(str(smith["uid"]), str(leap["uid"]));
    const QJsonObject reminder = events[2].toObject();
    EXPECT_EQ(str(reminder["summary"]), "Dentist, 2nd floor");
    EXPECT_EQ(str(reminder["start"]), "2026-12-24");
    EXPECT_FALSE(reminder.contains("in2021")) << "a reminder happens once";

    // The same people give the same UIDs when written again.
    const QJsonArray again = parsed(kCalendarScript, exported(ExchangeFormat::ICalendar)).array();
    EXPECT_EQ(str(again[0].toObject()["uid"]), str(leap["uid"]));
}

// What another reader finds in other programs' cards is in our export of them, in both
// versions.
TEST(IndependentReaders, WhatTheyFindInOtherProgramsCardsIsInOurExportOfThem) {
    // Each file is imported into a fresh store. The other reader's values from the original must
    // all be found in our 4.0 and 3.0 exports of it.
    for (const char* name : {"android-2.1.vcf", "apple-3.0.vcf"}) {
        SCOPED_TRACE(name);
        StoreFixture f;
        const std::filesystem::path in = std::filesystem::path(NATALIX_EXCHANGE_FIXTURES) / name;
        const ImportSummary read = importPeople(f.people(), in, ImportMode::Write, test::today());
        ASSERT_TRUE(read.outcome) << read.outcome.error();
        const QJsonObject before = parsed(kValuesScript, in).object();
        // Without this check an empty reading would let the test pass having checked nothing.
        ASSERT_FALSE(before["tel"].toArray().isEmpty()) << "the reader read the file";
        for (const ExchangeFormat format : {ExchangeFormat::VCard4, ExchangeFormat::VCard3}) {
            ExportRequest request;
            request.format = format;
            request.file = f.folder / ("out" + formatExtension(format));
            request.people = birthdayTabPeople(0);
            ASSERT_TRUE(exportPeople(f.people(), f.reminders(), request).outcome);
            const QJsonObject after = parsed(kValuesScript, request.file).object();
            // Only kinds the reader found in the original are checked, so extra values in our
            // export are allowed.
            for (const QString& kind : before.keys()) {
                // A value is removed once it is matched, so a value that occurs twice in the
                // original must also occur twice in ours.
                QJsonArray left = after[kind].toArray();
                for (const QJsonValue& v : before[kind].toArray()) {
                    // A note may be read in part (the reader stops a quoted-printable note
                    // at its first soft line break); it is found in ours when ours holds it.
                    const auto found = std::find_if(left.begin(), left.end(), [&](auto w) {
                        // A note need only be contained in ours, because the reader may have cut
                        // the original short.
                        return w == v || (kind == "note" && w.toString().contains(v.toString()));
                    });
                    EXPECT_NE(found, left.end())
                        << kind.toStdString() << " " << str(v)
                        << (format == ExchangeFormat::VCard3 ? " in 3.0" : " in 4.0");
                    if (found != left.end()) left.erase(found);
                }
            }
        }
    }
}

TEST_F(IndependentParsers, CsvReadsBackWithEveryField) {
    const QJsonArray rows = parsed(kCsvScript, exported(ExchangeFormat::Csv)).array();
    // The header plus three people.
    ASSERT_EQ(rows.size(), 4);
    const QJsonArray header = rows[0].toArray();
    // Columns follow the field order, which is why the bir constants below serve as column
    // numbers.
    EXPECT_EQ(header.size(), 55) << "every field and the notes";
    EXPECT_EQ(str(header[0]), "BIR:LASTNAME");
    EXPECT_EQ(str(header[54]), "BIR:NOTESBIG");
    const QJsonArray a = rows[1].toArray();
    EXPECT_EQ(str(a[bir::LASTNAME]), "Ørsted-Müller");
    EXPECT_EQ(str(a[bir::DOB]), "1980-02-29");
    // The time of birth has its own column, and the date is written without it.
    EXPECT_EQ(str(a[bir::TIMEBORN]), "14:30:15");
    EXPECT_EQ(str(a[bir::NICKNAME]), "Lo; \"Lolo\"");
    // Column 54 holds only the note lines; the vCard NOTE above also begins with the line "Likes
    // tea, not coffee; ask first".
    EXPECT_EQ(str(a[54]),
              "First line, with a comma\nSecond line; with a semicolon\n\nAfter a "
              "blank line: \\ back\\slash and \"quotes\"");
}

}  // namespace
}  // namespace ntx
