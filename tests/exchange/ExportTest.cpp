// Export: which people, and a file that is whole or not there at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "cards/ExchangeText.h"
#include "cards/ICalendarWriter.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/Export.h"
#include "exchange/Import.h"

namespace ntx {
namespace {

using test::StoreFixture;

// Fixture for the export tests: each test gets its own store holding the sample people, and the
// helpers build CSV requests and read back the last names written.
class Export : public ::testing::Test {
  protected:
    // Adds every sample person with all fields filled. The counts below rest on this: three
    // people, one of them without a date of birth. `f` is already constructed here because members
    // are initialised before the constructor body runs.
    Export() {
        for (const auto& p : test::samplePeople()) test::addFull(f.people(), p);
    }
    // Exports from the fixture's people and reminders files. The default progress callback is
    // empty, so callers that pass nothing never stop the export.
    ExportSummary run(ExportRequest request, const ExchangeProgress& progress = {}) {
        return exportPeople(f.people(), f.reminders(), request, progress);
    }
    // Builds a CSV request for `out.csv` in the fixture folder, holding the people of the given
    // birthday tab. Tests change the format or file afterwards as they need.
    ExportRequest csv(int tab) {
        ExportRequest r;
        r.format = ExchangeFormat::Csv;
        r.file = f.folder / "out.csv";
        r.people = birthdayTabPeople(tab);
        return r;
    }
    // The last names in the CSV file, in order.
    std::vector<std::string> lastNames() {
        // Opened in binary so line ends reach `getline` as written. A missing or empty file yields
        // no names, which is what an empty tab expects.
        std::ifstream in(f.folder / "out.csv", std::ios::binary);
        std::vector<std::string> names;
        std::string line;
        // Skips the header row.
        std::getline(in, line);
        // A row's first physical line holds its fields up to the notes, commas between them.
        while (std::getline(in, line))
            if (line.find(',') != std::string::npos)
                names.push_back(line.substr(0, line.find(',')));
        // Lines without a comma are passed over, so a notes field that continues on further
        // physical lines adds no name.
        return names;
    }
    StoreFixture f;
};

TEST_F(Export, ThePeopleOfAListTabInItsOrder) {
    struct Case {
        int tab;
        std::vector<std::string> names;
    };
    // Expected last names per tab. In the by-age tab (1), the person without a date of birth is
    // absent, and Ørsted-Müller comes before Smith as the younger. A tab with nobody in it must
    // still produce a successful export of zero people.
    const Case cases[] = {
        {0, {"Ørsted-Müller", "Smith", "山田"}},  // by name: everyone
        {1, {"Ørsted-Müller", "Smith"}},          // by age: people with an age, youngest first
        {3, {"Ørsted-Müller"}},                   // February
        {4, {"Smith"}},                           // March
        {5, {}},                                  // April: nobody
    };
    for (const Case& c : cases) {
        // Tags any failure in this iteration with the tab number.
        SCOPED_TRACE(c.tab);
        // Each case overwrites `out.csv`, so `lastNames()` reads only this run's rows.
        const ExportSummary s = run(csv(c.tab));
        ASSERT_TRUE(s.outcome) << s.outcome.error();
        EXPECT_EQ(s.people, static_cast<std::int64_t>(c.names.size()));
        EXPECT_EQ(lastNames(), c.names);
    }
}

TEST_F(Export, AFailedOrStoppedExportLeavesTheOlderFileAsItWas) {
    FileAccessManager& file = f.people();
    // One transaction around the 600 inserts. The file is closed again before the export runs.
    ASSERT_TRUE(file.open() && file.beginTransaction());
    for (int i = 0; i < 600; ++i) {
        // The buffer is cleared before every insert so no field carries over from the previous
        // row; only the last name is set.
        file.buffer().clear();
        file.buffer().setText(bir::LASTNAME, "Many" + std::to_string(i));
        ASSERT_TRUE(file.insert());
    }
    ASSERT_TRUE(file.commitTransaction());
    file.close();
    // More people than the export reads at a time: each is written once.
    EXPECT_EQ(run(csv(0)).people, 603);
    EXPECT_EQ(lastNames().size(), 603u);
    // Replaces the export with a marker text. Both failing runs below must leave these exact bytes
    // in place.
    std::ofstream(f.folder / "out.csv") << "older file";

    // Stopped by the user part-way.
    int told = 0;
    // The callback returns true on its first call (`told` becomes 1, and 1 < 2) and false on its
    // second. The export therefore stops at its second progress report.
    ExportSummary s = run(csv(0), [&told](double) { return ++told < 2; });
    EXPECT_FALSE(s.outcome);
    EXPECT_EQ(s.outcome.error(), "The export was stopped.");
    // A folder that is not there.
    ExportRequest nowhere = csv(0);
    // The parent folder does not exist. The check at the end also requires that the export does
    // not create it.
    nowhere.file = f.folder / "missing-folder" / "out.csv";
    s = run(nowhere);
    EXPECT_FALSE(s.outcome);
    EXPECT_NE(s.outcome.error().find("cannot be written"), std::string::npos);

    // After both failures the older file is untouched, no `out.csv.part` is left beside it, and
    // the missing folder was not created.
    EXPECT_EQ(test::readBytes(f.folder / "out.csv"), "older file");
    EXPECT_FALSE(std::filesystem::exists(f.folder / "out.csv.part"));
    EXPECT_FALSE(std::filesystem::exists(f.folder / "missing-folder"));
}

TEST_F(Export, TheReportSaysWhatWasWrittenAndLeftOut) {
    ExportRequest r = csv(0);
    // Only format and file change; the people are still all three of tab 0.
    r.format = ExchangeFormat::ICalendar;
    r.file = f.folder / "out.ics";
    const ExportSummary s = run(r);
    ASSERT_TRUE(s.outcome);
    // The report lines are joined with '|'. Two of the three people are written because one has no
    // date of birth. No reminders are written because this fixture adds none.
    EXPECT_EQ(exportReport(s, r), "2 people written to " + r.file.string() +
                                      ".|0 reminders written.|1 person has no date of birth "
                                      "and no birthday in the calendar.");
}

// Whether a file is well-formed UTF-8 as Python reads it, and the control characters other
// than tab and the line breaks that it holds.
bool pythonReadsUtf8(const std::filesystem::path& file) {
    // Runs the interpreter named by DEBIAN_PYTHON to decode the whole file as UTF-8. A decode
    // error makes it exit non-zero. Its error output is discarded.
    const std::string command =
        std::string(DEBIAN_PYTHON) +
        " -c \"import sys; open(sys.argv[1], 'rb').read().decode('utf-8')\" '" + file.string() +
        "' 2>/dev/null";
    // `std::system` gives 0 only when the command exits with status 0.
    return std::system(command.c_str()) == 0;
}

// Returns "byte at offset; " for each C0 control other than tab, CR and LF, each DEL, and each C1
// control. The empty string means none was found.
std::string controlCharacters(const std::string& bytes) {
    std::string found;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        // C1 controls U+0080–U+009F are encoded in UTF-8 as 0xC2 followed by 0x80–0x9F. Checking
        // the second byte ≤ 0x9F is enough, because a valid continuation byte is at least 0x80;
        // for example "\xC2\x85" is reported as "194 at i". The `i + 1` bound keeps a final 0xC2
        // from being read past the end.
        const bool c1 =
            c == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F;
        if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F || c1)
            found += std::to_string(c) + " at " + std::to_string(i) + "; ";
    }
    return found;
}

// Another program put text that is not UTF-8, NUL and other control characters into the
// record files: every format is written as well-formed UTF-8 (each malformed part becomes
// U+FFFD) without control characters other than tab and the line breaks, and the people
// read back with the same text.
TEST(ExportText, TextThatIsNotUtf8OrHoldsControlCharactersIsWrittenClean) {
    StoreFixture f;
    test::Person p;
    p.last = "Placeholder";
    p.first = "X";
    // `composeDate` takes month, day, year, as the 19960229 expected from `composeDate(2, 29,
    // 1996)` further down shows.
    p.dob = composeDate(3, 15, 1980);
    test::addFull(f.people(), p);
    // The reminders file is opened only around `addReminder` and closed again.
    ASSERT_TRUE(f.reminders().open());
    f.addReminder("Placeholder", composeDate(4, 1, 2026));
    f.reminders().close();
    // Writes raw bytes into the stored fields through SQLite blob casts, so the record holds text
    // the program's own editing would never produce.
    test::runSqlite(f.folder / "BDAY.tps",
                    "UPDATE BDAY SET LASTNAME = CAST(x'41ff42' AS TEXT),"
                    " FIRSTNAME = CAST(x'4a006f01686e' AS TEXT),"
                    " CLIPNAME2 = CAST(x'4a6f686e2041ff42' AS TEXT),"
                    " PLACEBORN = CAST(x'c3a9c2854c6f6e646f6e7f' AS TEXT),"
                    " NOTES = CAST(x'5461620962' AS TEXT),"
                    " ADD2 = CAST(x'eda08031' AS TEXT),"
                    " NOTESBIG = CAST(x'6c696e65310d0a6c696e6532001b5b316d' AS TEXT);");
    // The same for the reminder's description and notes, so the iCalendar output is exercised with
    // bad text too.
    test::runSqlite(f.folder / "REMS.tps",
                    "UPDATE REMS SET DESCRIPTION = CAST(x'43616b65ff0007' AS TEXT),"
                    " NOTES = CAST(x'e282' AS TEXT);");
    const std::string fffd = "\xEF\xBF\xBD";
    // What each field reads back as after export and re-import. Each malformed byte becomes its
    // own U+FFFD, as in ADD2's three replacements before "1". Control characters are dropped,
    // while a tab inside the notes stays.
    const std::pair<int, std::string> expected[] = {
        {bir::LASTNAME, "A" + fffd + "B"},     {bir::FIRSTNAME, "John"},
        {bir::PLACEBORN, "\xC3\xA9London"},    {bir::NOTES, "Tab\tb"},
        {bir::ADD2, fffd + fffd + fffd + "1"},
    };
    // File names include the format's enum value, so each format writes a separate file in the
    // same folder.
    for (const ExchangeFormat format : {ExchangeFormat::VCard4, ExchangeFormat::VCard3,
                                        ExchangeFormat::Csv, ExchangeFormat::ICalendar}) {
        SCOPED_TRACE(formatExtension(format));
        ExportRequest request;
        request.format = format;
        request.file = f.folder / ("clean" + std::to_string(static_cast<int>(format)) +
                                   formatExtension(format));
        request.people = birthdayTabPeople(0);
        const ExportSummary s = exportPeople(f.people(), f.reminders(), request);
        ASSERT_TRUE(s.outcome) << s.outcome.error();
        EXPECT_TRUE(pythonReadsUtf8(request.file));
        const std::string bytes = test::readBytes(request.file);
        EXPECT_EQ(controlCharacters(bytes), "");
        // iCalendar files are not imported back. Only the birthday summary (first name, then the
        // cleaned last name) and the reminder summary are looked for in the bytes.
        if (format == ExchangeFormat::ICalendar) {
            EXPECT_NE(bytes.find("SUMMARY:Birthday: John A" + fffd + "B"), std::string::npos);
            EXPECT_NE(bytes.find("SUMMARY:Cake" + fffd), std::string::npos);
            continue;
        }
        // A fresh store, so exactly one person is expected from the import.
        StoreFixture to;
        const ImportSummary in =
            importPeople(to.people(), request.file, ImportMode::Write, test::today());
        // On failure, shows the first problem if there is one, otherwise the outcome's error.
        ASSERT_EQ(in.added, 1) << (in.problems.empty() ? in.outcome.error() : in.problems.front());
        const RecordValues back = test::peopleInFile(to.people()).at(0);
        for (const auto& [field, text] : expected)
            EXPECT_EQ(back.fields[field].text, text) << test::fieldName(field);
        // The line end as stored, CR LF, comes back; the control characters do not.
        EXPECT_EQ(back.memo, "line1\r\nline2[1m");
    }
}

// Concatenates `text` `times` times; zero or fewer gives an empty string.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// A birthday event's lines are folded at 75 octets without cutting a character, and its
// texts escaped; unfolded and unescaped they give back what the person holds.
TEST(ExportText, BirthdayEventsFoldLongLinesAndEscapeTheirTexts) {
    // The long case has a last name of 25 characters in 40 bytes and a place of 65 characters in
    // 109 bytes. The place is the one whose line needs two folds.
    const struct {
        const char* name;
        std::string last;
        std::string place;
    } cases[] = {
        {"plain", "Smith", ""},
        {"separators", "O'Neil, Jr; \\Esq", "Porto, Portugal"},
        // As long as the fields hold (in characters); the place's line is folded twice.
        {"long, two-byte letters", std::string(10, 'a') + repeated("\u00e9", 15),
         std::string(21, 'x') + repeated("\u00e9", 44)},
        {"line break in the place", "Line", "Rua 1\r\nPorto\nPT"},
    };
    BirthdayEvents events({-1, 1700000000});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordValues p;
        // Sized to the birthday file's field count so every `bir::` index used below is in range.
        p.fields.resize(birthdayFile().fields.size());
        p.fields[bir::LASTNAME].text = c.last;
        p.fields[bir::PLACEBORN].text = c.place;
        // A leap-day birth, so the yearly rule must fall back to February's last day
        // (BYMONTHDAY=-1) and DTEND is the next day, 19960301.
        p.fields[bir::DOB].number = composeDate(2, 29, 1996);
        const std::string text = events.event(p, "urn:uuid:1234");
        std::string unfolded;
        std::size_t start = 0;
        // Each physical line must end in CR LF, be 1 to 75 octets, and start its content with a
        // byte that is not a UTF-8 continuation byte (10xxxxxx), so no fold splits a character. A
        // continuation line, marked by its leading space, is appended without that space. Every
        // other line is prefixed with "\n", so each property in `unfolded` follows a "\n".
        while (start < text.size()) {
            const std::size_t end = text.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            const std::string line = text.substr(start, end - start);
            EXPECT_LE(line.size(), 75u) << line;
            ASSERT_FALSE(line.empty());
            EXPECT_NE(static_cast<unsigned char>(line[line[0] == ' ' ? 1 : 0]) & 0xC0, 0x80u);
            unfolded += line[0] == ' ' ? line.substr(1) : "\n" + line;
            start = end + 2;
        }
        // Finds "\nNAME:" and takes the text up to the next "\n"; the `+ 2` skips the leading "\n"
        // and the colon. It then unescapes: "\\n" becomes a line break and any other escaped
        // character stands for itself. For example, "O'Neil\\, Jr\\; \\\\Esq" gives back "O'Neil,
        // Jr; \\Esq".
        const auto value = [&](const std::string& name) {
            const std::size_t at = unfolded.find("\n" + name + ":");
            EXPECT_NE(at, std::string::npos) << name;
            std::string raw = unfolded.substr(at + name.size() + 2);
            raw = raw.substr(0, raw.find('\n'));
            std::string plain;
            for (std::size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == '\\' && i + 1 < raw.size()) {
                    ++i;
                    plain += raw[i] == 'n' ? '\n' : raw[i];
                } else {
                    plain += raw[i];
                }
            }
            return plain;
        };
        EXPECT_EQ(value("SUMMARY"), "Birthday: " + c.last);
        // The "urn:uuid:" prefix is not carried into the UID; "-birthday" is appended instead.
        EXPECT_EQ(value("UID"), "1234-birthday");
        EXPECT_NE(unfolded.find("\nRRULE:FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2"), std::string::npos);
        EXPECT_NE(unfolded.find("\nDTSTART;VALUE=DATE:19960229\nDTEND;VALUE=DATE:19960301"),
                  std::string::npos);
        // CR LF in the place comes back as one line break, because the event writes each break as
        // a single "\n" escape. So "Rua 1\r\nPorto\nPT" is expected as "Rua 1\nPorto\nPT".
        if (!c.place.empty()) {
            std::string place = c.place;
            for (std::size_t at; (at = place.find("\r\n")) != std::string::npos;)
                place.replace(at, 2, "\n");
            EXPECT_NE(value("DESCRIPTION").find(" in " + place), std::string::npos)
                << value("DESCRIPTION");
        }
    }
}

TEST(ExchangeText, WrittenTextIsWellFormedUtf8WithoutControlCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    // Each pair holds the text given and the text `writableText` must return.
    const std::pair<std::string, std::string> cases[] = {
        {"plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"tab\tand\r\nbreaks", "tab\tand\r\nbreaks"},
        {std::string("N\0U\x01L\x1B\x7F\xC2\x85L", 11), "NULL"},  // C0, DEL and C1 dropped
        {"A\xFF"
         "B",
         "A" + fffd + "B"},
        {"cut \xE2\x82", "cut " + fffd},                  // a character cut short
        {"\xC0\xAF", fffd + fffd},                        // an overlong form
        {"\xED\xA0\x80", fffd + fffd + fffd},             // a surrogate
        {"\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},  // past U+10FFFF
        {"\xE2\x82"
         "A",
         fffd + "A"},
    };
    // Every output must also pass `isValidUtf8`, so no replacement introduces new malformed bytes.
    for (const auto& [given, written] : cases) {
        EXPECT_EQ(writableText(given), written) << given;
        EXPECT_TRUE(isValidUtf8(writableText(given)));
    }
    // `isValidUtf8` rejects overlong forms, surrogates and code points past U+10FFFF. F4 8F BF BF,
    // the encoding of U+10FFFF itself, is accepted.
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));
    EXPECT_FALSE(isValidUtf8("\xF4\x90\x80\x80"));
    EXPECT_TRUE(isValidUtf8("\xF4\x8F\xBF\xBF"));
}

}  // namespace
}  // namespace ntx
