// Export then import gives the same people, field by field, in each format that reads back.
#include <gtest/gtest.h>

#include "exchange/ExchangeFixture.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "platform/format/Text.h"

namespace ntx {
namespace {

using test::StoreFixture;

void expectSamePeople(const std::vector<RecordValues>& a, const std::vector<RecordValues>& b) {
    ASSERT_EQ(a.size(), b.size());
    const FileDef& def = birthdayFile();
    for (std::size_t p = 0; p < a.size(); ++p) {
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            EXPECT_EQ(a[p].fields[i].text, b[p].fields[i].text)
                << def.qualifiedName(static_cast<int>(i)) << " of person " << p;
            EXPECT_EQ(a[p].fields[i].number, b[p].fields[i].number)
                << def.qualifiedName(static_cast<int>(i)) << " of person " << p;
        }
        EXPECT_EQ(a[p].memo, b[p].memo) << "notes of person " << p;
    }
}

class RoundTrip : public ::testing::TestWithParam<ExchangeFormat> {
  protected:
    // Exports everyone of `from` in the format under test; the file.
    std::filesystem::path exportAll(StoreFixture& from, std::int64_t people) {
        ExportRequest request;
        request.format = GetParam();
        request.file = from.folder / ("people" + formatExtension(GetParam()));
        request.people = birthdayTabPeople(0);
        const ExportSummary out = exportPeople(from.people(), from.reminders(), request);
        EXPECT_TRUE(out.outcome) << out.outcome.error();
        EXPECT_EQ(out.people, people);
        return request.file;
    }
};

// `n` characters that need care in the formats: letters of two, three and four bytes, the
// separators and escapes of vCard and CSV, quotes; never a blank at either end.
std::string awkwardText(std::size_t n, std::size_t start = 0) {
    static const char* const kPieces[] = {
        "\xC3\xA9", "\xF0\x9F\x98\x80", ",", ";", "\\", "\"", "^", ":", "a",
        "Z",        "\xE6\x9D\xB1",     "'", "=", " "};
    constexpr std::size_t kCount = sizeof kPieces / sizeof kPieces[0];
    std::string text;
    for (std::size_t i = 0; i < n; ++i) {
        const char* piece = kPieces[(start + i) % kCount];
        if ((i == 0 || i + 1 == n) && piece[0] == ' ') piece = "b";
        text += piece;
    }
    return text;
}

TEST_P(RoundTrip, ExportThenImportGivesTheSamePeople) {
    StoreFixture from;
    for (const auto& p : test::samplePeople()) test::addFull(from.people(), p);
    ExportRequest request;
    request.format = GetParam();
    request.file = from.folder / ("people" + formatExtension(GetParam()));
    request.people = birthdayTabPeople(0);
    const ExportSummary out = exportPeople(from.people(), from.reminders(), request);
    ASSERT_TRUE(out.outcome) << out.outcome.error();
    EXPECT_EQ(out.people, 3);

    StoreFixture to;
    const ImportSummary in =
        importPeople(to.people(), request.file, ImportMode::Write, test::today());
    ASSERT_TRUE(in.outcome) << in.outcome.error();
    EXPECT_EQ(in.added, 3);
    EXPECT_TRUE(in.problems.empty()) << in.problems.front();
    EXPECT_TRUE(in.notices.empty()) << in.notices.front();
    expectSamePeople(test::peopleInFile(from.people()), test::peopleInFile(to.people()));

    // The same file again adds nobody: everyone is already present.
    const ImportSummary again =
        importPeople(to.people(), request.file, ImportMode::Write, test::today());
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(again.skipped, 3);
}

// A person with every entered field as long as the record holds it reads back whole.
TEST_P(RoundTrip, TheLongestValuesTheRecordHoldsReadBack) {
    test::Person p;
    std::size_t start = 0;
    const auto fill = [&start](std::string& text, int field) {
        text = awkwardText(static_cast<std::size_t>(
                               birthdayFile().fields[static_cast<std::size_t>(field)].capacity()),
                           start++);
    };
    fill(p.last, bir::LASTNAME);
    fill(p.first, bir::FIRSTNAME);
    fill(p.second, bir::SECONDNAME);
    fill(p.nick, bir::NICKNAME);
    fill(p.maiden, bir::MAIDENNAME);
    fill(p.place, bir::PLACEBORN);
    fill(p.comment, bir::NOTES);
    for (int line = 0; line < 5; ++line) fill(p.address[line], bir::ADD1 + line);
    fill(p.state, bir::STATECODE);
    fill(p.post, bir::POSTCODE);
    fill(p.homePhone, bir::HOMEPHONE);
    fill(p.work, bir::WORKPHONE);
    fill(p.mobile, bir::MOBILEPHONE);
    fill(p.fax, bir::FAX);
    fill(p.photo, bir::PHOTOIMAGEPATH);
    // E-mail addresses are kept in small letters.
    p.email = std::string(55, 'm');
    p.email2 = "x" + std::string(53, '.') + "y";
    std::string lines;
    while (lines.size() < 8000) lines += awkwardText(37, start++) + "\n";
    p.notes = std::string(cutToCharacters(lines, kMemoCapacity));
    p.dob = composeDate(12, 31, 1899);
    p.time = composeTime(23, 59, 59);
    p.updateAge = 1;
    p.skipPrint = 1;

    StoreFixture from;
    test::addFull(from.people(), p);
    const auto stored = test::peopleInFile(from.people());
    ASSERT_EQ(stored.size(), 1u);
    ASSERT_EQ(characterCount(stored[0].memo), static_cast<std::size_t>(kMemoCapacity));
    ASSERT_EQ(characterCount(stored[0].fields[bir::ADD1].text), 55u);

    const auto file = exportAll(from, 1);
    StoreFixture to;
    const ImportSummary in = importPeople(to.people(), file, ImportMode::Write, test::today());
    ASSERT_EQ(in.added, 1) << (in.problems.empty() ? in.outcome.error() : in.problems.front());
    EXPECT_TRUE(in.notices.empty()) << in.notices.front();
    expectSamePeople(stored, test::peopleInFile(to.people()));
}

// Another program put a 5 MB address name into the record file: the export writes the
// person as the record holds them (55 characters), and the file reads back.
TEST_P(RoundTrip, AnOverlongValueInTheRecordFileIsWrittenAsTheRecordHoldsIt) {
    StoreFixture from;
    test::Person p;
    p.last = "Long";
    p.first = "Address";
    test::addFull(from.people(), p);
    test::runSqlite(from.folder / "BDAY.tps",
                    "UPDATE BDAY SET ADD1 = 'Dear ' || replace(hex(zeroblob(2621440)), '00', "
                    "'xy');");
    const auto file = exportAll(from, 1);
    EXPECT_LT(std::filesystem::file_size(file), 100000u);

    StoreFixture to;
    const ImportSummary in = importPeople(to.people(), file, ImportMode::Write, test::today());
    ASSERT_EQ(in.added, 1) << (in.problems.empty() ? in.outcome.error() : in.problems.front());
    const auto back = test::peopleInFile(to.people());
    ASSERT_EQ(back.size(), 1u);
    std::string expected = "Dear ";
    while (expected.size() < 55) expected += "xy";
    EXPECT_EQ(back[0].fields[bir::ADD1].text, expected.substr(0, 55));
}

// Text that a spreadsheet would take for a formula (telephone numbers with "+", notes that
// begin with "-", apostrophes before "=") reads back exactly in every format; the CSV file
// holds each such cell behind an apostrophe.
TEST_P(RoundTrip, TextThatBeginsLikeAFormulaReadsBack) {
    test::Person p;
    p.last = "=HYPERLINK(\"http://x.example\")";
    p.first = "@Ann";
    p.nick = "'=quoted";
    p.comment = "+1 for tea";
    p.homePhone = "+44 20 7946 0000";
    p.work = "-";
    p.address[1] = "''@ the corner";
    p.notes = "- first\n- second";
    StoreFixture from;
    test::addFull(from.people(), p);
    const auto file = exportAll(from, 1);
    if (GetParam() == ExchangeFormat::Csv) {
        const std::string text = test::readBytes(file);
        for (const char* cell : {",'+44 20 7946 0000,", ",'-,", ",'''@ the corner,", ",'@Ann,",
                                 "\"'- first\n- second\""})
            EXPECT_NE(text.find(cell), std::string::npos) << cell;
    }
    StoreFixture to;
    const ImportSummary in = importPeople(to.people(), file, ImportMode::Write, test::today());
    ASSERT_EQ(in.added, 1) << (in.problems.empty() ? in.outcome.error() : in.problems.front());
    expectSamePeople(test::peopleInFile(from.people()), test::peopleInFile(to.people()));
}

// What the record holds as it is typed comes back to the byte: an address name that begins
// with blanks, notes with the line ends of another system; a person with no address lines
// gets no empty address in a card.
TEST_P(RoundTrip, BlanksAndLineEndsReadBackAsTheyAreStored) {
    test::Person p;
    p.last = "Blank";
    p.first = "Ann";
    p.address[0] = "  c/o Mr. Smith";
    p.notes = "written elsewhere\r\nsecond line\r\n\r\nafter a blank line";
    test::Person q;
    q.last = "Nowhere";
    q.first = "Bob";
    StoreFixture from;
    test::addFull(from.people(), p);
    test::addFull(from.people(), q);
    const auto file = exportAll(from, 2);
    if (GetParam() != ExchangeFormat::Csv) {
        const std::string text = test::readBytes(file);
        const std::string bob = text.substr(text.find("Nowhere"));
        EXPECT_EQ(bob.substr(0, bob.find("END:VCARD")).find("ADR"), std::string::npos) << bob;
    }
    StoreFixture to;
    const ImportSummary in = importPeople(to.people(), file, ImportMode::Write, test::today());
    ASSERT_EQ(in.added, 2) << (in.problems.empty() ? in.outcome.error() : in.problems.front());
    expectSamePeople(test::peopleInFile(from.people()), test::peopleInFile(to.people()));
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(ExchangeFormat::VCard4, ExchangeFormat::VCard3,
                                           ExchangeFormat::Csv),
                         [](const ::testing::TestParamInfo<ExchangeFormat>& format) {
                             switch (format.param) {
                                 case ExchangeFormat::VCard4:
                                     return std::string("VCard4");
                                 case ExchangeFormat::VCard3:
                                     return std::string("VCard3");
                                 default:
                                     return std::string("Csv");
                             }
                         });

}  // namespace
}  // namespace ntx
