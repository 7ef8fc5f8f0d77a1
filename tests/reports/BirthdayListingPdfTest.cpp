// The six birthday listings printed through the command line and read back from the PDF.

#include <gtest/gtest.h>

#include <QFile>

#include "reports/ReportFixture.h"

namespace ntx::test {
namespace {

// One listing procedure with what its printout must show: its title, its footer note, whether
// notes and the month choice apply, and whether it sorts by name.
struct Member {
    const char* procedure;
    const char* title;
    const char* footerNote;
    bool notes;
    bool selectedMonth;
    bool byName;
    // Added to the 16 mm offset of the first person's line below the title.
    double lineY;  // the line's place in the band
};

// The three pairs differ only in notes; the selected-month pair is run with February chosen.
const Member kMembers[] = {
    {"PrintBirthdaysByMonth", "Birthdays by Month", "Grouped by Month", false, false, false, 0},
    {"PrintBirthdaysByMonthWithNotes", "Birthdays", "Grouped by Month", true, false, false, 0},
    {"PrintBirthAllByName", "All Birthdays", "Sorted by name.", false, false, true, 1},
    {"PrintBirthAllByNameWithNotes", "All Birthdays", "Sorted by Name", true, false, true, 0},
    {"PrintBirthByNameSelectedMonthOnly", "Birthdays", "For a selected Month only (sorted by day).",
     false, true, false, 1},
    {"PrintBirthByNameSelectedMonthOnlyWithNotes", "Birthdays",
     "For a selected Month only (sorted by day).", true, true, false, 0},
};

class ListingPdf : public ::testing::TestWithParam<Member> {
  protected:
    // Five people: one with notes, one excluded from age updates and so marked with an asterisk,
    // one whose DOB matches the first's day but falls in another year, one skipped in print, and
    // one with no date of birth.
    void SetUp() override {
        r.add({.last = "Smith",
               .first = "John",
               .dob = ymd(1961, 3, 15),
               .age = 49,
               .asAt = ymd(2011, 3, 15),
               .notes = "Likes tea, and cake."});
        r.add({.last = "Brown",
               .first = "Bob",
               .dob = ymd(1960, 2, 29),
               .age = 50,
               .asAt = ymd(2010, 3, 1),
               .updateAge = 1});
        r.add({.last = "Adams",
               .first = "Ann",
               .dob = ymd(1990, 2, 28),
               .age = 20,
               .asAt = ymd(2010, 3, 1)});
        r.add({.last = "Hidden",
               .first = "Harry",
               .dob = ymd(1970, 2, 3),
               .age = 40,
               .asAt = ymd(2010, 3, 1),
               .skipPrint = 1});
        r.add({.last = "Clark", .first = "Carl"});
    }
    [[nodiscard]] QStringList arguments(bool yes) const {
        QStringList a{QStringLiteral("--answer"),
                      yes ? QStringLiteral("yes") : QStringLiteral("no")};
        // Only the selected-month members take the month argument, and they ask for month 2.
        if (GetParam().selectedMonth) a << QStringLiteral("--month") << QStringLiteral("2");
        return a;
    }
    ReportFixture r;
};

// The names in the order printed.
QStringList namesIn(const PdfWords& pdf) {
    // A name is taken from each line that starts with one of the five surnames and a comma, so the
    // result follows the printed line order.
    QStringList names;
    for (const PdfLine& line : pdf.lines()) {
        for (const char* name : {"Smith,", "Brown,", "Adams,", "Hidden,", "Clark,"})
            if (line.text.startsWith(QLatin1String(name)))
                names.append(QString::fromLatin1(name).chopped(1));
    }
    return names;
}

TEST_P(ListingPdf, PrintsItsPeopleInItsOrderUnderItsTitleAndFooter) {
    const Member& m = GetParam();
    const PrintResult run = r.print(QString::fromLatin1(m.procedure), arguments(true));
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const PdfWords pdf(run.pdf);
    EXPECT_EQ(pdf.pages(), 1);

    QStringList expected;
    // Listings by name include the undated person; the monthly ones leave that person out, and the
    // selected-month ones keep only February.
    if (m.byName) {
        expected = {"Adams", "Brown", "Clark", "Smith"};
    } else if (m.selectedMonth) {
        expected = {"Adams", "Brown"};  // February, by day whatever the year
    } else {
        expected = {"Adams", "Brown", "Smith"};
    }
    EXPECT_EQ(namesIn(pdf), expected);

    const auto title = pdf.linesWith(QString::fromLatin1(m.title));
    ASSERT_FALSE(title.empty());
    // The title's position serves as the origin for every other position checked below.
    const double x0 = title.front().x;
    const double y0 = title.front().y;
    EXPECT_NEAR(x0, 21, 1.0);  // a PDF has no printer margins
    const auto note = pdf.linesWith(QString::fromLatin1(m.footerNote));
    ASSERT_FALSE(note.empty());
    EXPECT_NEAR(note.front().x - x0, 0, 0.5);
    // The footer note sits 262 + 2 - 20 = 244 mm below the title, within 0.8 mm.
    EXPECT_NEAR(note.front().y - y0, 262 + 2 - 20, 0.8);
    // The "Notes inclusive" line is printed exactly when the member is a notes variant.
    EXPECT_EQ(!pdf.linesWith(QStringLiteral("Notes inclusive")).empty(), m.notes);

    // Column headings and the first person's line at their places, relative to the title.
    for (auto [heading, dx] : {std::pair{"Name", 0.0}, {"Born", 79.0}, {"Star", 153.0}}) {
        // Each column heading must lie 10 mm below the title at its column's offset: 0, 79 and 153
        // mm.
        const PdfWord* w = pdf.word(QString::fromLatin1(heading));
        ASSERT_NE(w, nullptr) << heading;
        EXPECT_NEAR(w->x - x0, dx, 0.5) << heading;
        EXPECT_NEAR(w->y - y0, 10, 0.8) << heading;
    }
    const PdfWord* adams = pdf.word(QStringLiteral("Adams,"));
    ASSERT_NE(adams, nullptr);
    EXPECT_NEAR(adams->x - x0, 0, 0.5);
    // The first person's line is 16 mm below the title, plus the member's lineY; for example lineY
    // 1 gives 17 mm.
    EXPECT_NEAR(adams->y - y0, 16 + m.lineY, 0.8);
    // "28" is the first person's day of birth; it must sit in the Born column on the same line as
    // the name.
    const PdfWord* day = pdf.word(QStringLiteral("28"));
    ASSERT_NE(day, nullptr);
    EXPECT_NEAR(day->x - x0, 79, 0.5);
    EXPECT_NEAR(day->y, adams->y, 0.3);
    const PdfWord* page = pdf.word(QStringLiteral("Page"));
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(page->x - x0, 159, 0.5);

    // The notes of the notes variants, under the person's line.
    const auto notes = pdf.linesWith(QStringLiteral("Likes tea, and cake."));
    // Only the notes variants that are not limited to one month print notes, 4 mm below the line
    // of the person who owns them.
    if (m.notes && !m.selectedMonth) {
        ASSERT_EQ(notes.size(), 1U);
        const PdfWord* smith = pdf.word(QStringLiteral("Smith,"));
        ASSERT_NE(smith, nullptr);
        EXPECT_NEAR(notes.front().y - smith->y, 4, 0.8);
    } else {
        EXPECT_TRUE(notes.empty());
    }
    // The person marked to be skipped in print never appears in any listing.
    EXPECT_TRUE(pdf.linesWith(QStringLiteral("Hidden")).empty());
}

TEST_P(ListingPdf, YesPrintsYearAgeAndAsAtAndNoBlanksThem) {
    for (const bool yes : {true, false}) {
        const PrintResult run = r.print(QString::fromLatin1(GetParam().procedure), arguments(yes));
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        const PdfWords pdf(run.pdf);
        const auto adams = pdf.linesWith(QStringLiteral("Adams, Ann"));
        ASSERT_EQ(adams.size(), 1U);
        const QString line = adams.front().text;
        EXPECT_TRUE(line.contains(QStringLiteral("28 February"))) << line.toStdString();
        EXPECT_EQ(line.contains(QStringLiteral("1990")), yes) << line.toStdString();
        // The blanks around 20 stop the check from matching those digits inside a year or a date.
        EXPECT_EQ(line.contains(QStringLiteral(" 20 ")), yes) << line.toStdString();
        EXPECT_EQ(line.contains(QStringLiteral("2010")), yes) << line.toStdString();
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Age... as at")).size(), yes ? 1U : 0U);
        EXPECT_EQ(pdf.linesWith(QStringLiteral("* excluded from age updates.")).size(),
                  yes ? 1U : 0U);
        // The asterisk of an excluded person does not depend on the answer.
        EXPECT_EQ(pdf.linesWith(QStringLiteral("Brown, Bob * . . .")).size(), 1U);
    }
}

// Each instance is named after its procedure, so a failure shows which listing broke.
INSTANTIATE_TEST_SUITE_P(Members, ListingPdf, ::testing::ValuesIn(kMembers),
                         [](const auto& member) { return std::string(member.param.procedure); });

TEST(ListingPdfPages, FooterNoteStartsOnThePageOfTheFirstExcludedPersonAndPagesAreNumbered) {
    ReportFixture r;
    // 37 lines of 6 mm fit a page; the excluded person is the 39th of 80.
    for (int i = 1; i <= 80; ++i) {
        char last[16];
        std::snprintf(last, sizeof last, "Person%02d", i);
        r.add({.last = last,
               .first = "Pat",
               .dob = ymd(1980, 1 + i % 12, 1 + i % 28),
               .age = 40,
               .asAt = ymd(2020, 1, 1),
               .updateAge = i == 39 ? 1 : 0});
    }
    const PrintResult run = r.print(QStringLiteral("PrintBirthAllByName"),
                                    {QStringLiteral("--answer"), QStringLiteral("yes")});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const PdfWords pdf(run.pdf);
    // 80 people at 37 a page need three pages.
    ASSERT_EQ(pdf.pages(), 3);
    for (int page = 1; page <= 3; ++page) {
        bool numbered = false;
        bool footnote = false;
        for (const PdfLine& l : pdf.lines()) {
            if (l.page != page) continue;
            numbered = numbered || l.text.endsWith(QStringLiteral("Page %1").arg(page));
            footnote = footnote || l.text.contains(QStringLiteral("* excluded from age updates."));
        }
        EXPECT_TRUE(numbered) << page;
        // The footnote starts on the page where the first excluded person is printed and appears
        // on every page after it.
        EXPECT_EQ(footnote, page >= 2) << page;
    }
    // Person37 is the last line of page 1 and Person38 the first of page 2, which fixes the page
    // at 37 lines.
    const auto first2 = pdf.linesWith(QStringLiteral("Person38, Pat"));
    ASSERT_EQ(first2.size(), 1U);
    EXPECT_EQ(first2.front().page, 2);
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Person37, Pat")).front().page, 1);
}

TEST(ListingPdfPages, LongNotesGrowTheirBandAndShortOnesKeepNineMillimetres) {
    ReportFixture r;
    QString note;
    // Each token is six characters, such as "w0001 "; the loop stops once another would pass 2000,
    // so the note holds 333 tokens in 1998 characters.
    for (int i = 1; note.size() + 6 <= 2000; ++i)
        note += QStringLiteral("w%1 ").arg(i, 4, 10, QLatin1Char('0'));
    r.add({.last = "Alpha",
           .first = "Al",
           .dob = ymd(1980, 1, 1),
           .age = 40,
           .asAt = ymd(2020, 1, 1),
           .notes = note.toStdString()});
    r.add({.last = "Beta",
           .first = "Bo",
           .dob = ymd(1980, 1, 2),
           .age = 40,
           .asAt = ymd(2020, 1, 1)});
    r.add({.last = "Gamma",
           .first = "Gus",
           .dob = ymd(1980, 1, 3),
           .age = 40,
           .asAt = ymd(2020, 1, 1)});
    const PrintResult run = r.print(QStringLiteral("PrintBirthdaysByMonthWithNotes"));
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const PdfWords pdf(run.pdf);
    // Every token must be printed as a word; lastNoteY ends at the lowest one.
    const QStringList tokens = note.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    double lastNoteY = 0;
    for (const QString& token : tokens) {
        const PdfWord* w = pdf.word(token);
        ASSERT_NE(w, nullptr) << token.toStdString();
        lastNoteY = std::max(lastNoteY, w->y);
    }
    const PdfWord* beta = pdf.word(QStringLiteral("Beta,"));
    const PdfWord* gamma = pdf.word(QStringLiteral("Gamma,"));
    ASSERT_TRUE(beta && gamma);
    // The next person prints below the whole long note, so the band grew to hold it.
    EXPECT_GT(beta->y, lastNoteY);
    // Between two people without long notes the band keeps its 9 mm height, within 0.3 mm.
    EXPECT_NEAR(gamma->y - beta->y, 9, 0.3);
}

TEST(ListingPdfPages, AnEmptyMonthGivesNoRecordsAndNoFile) {
    ReportFixture r;
    r.add({.last = "Smith",
           .first = "John",
           .dob = ymd(1961, 3, 15),
           .age = 49,
           .asAt = ymd(2011, 3, 15)});
    // Nobody was born in month 7, so the run fails with the no-records message and writes no PDF.
    const PrintResult run = r.print(QStringLiteral("PrintBirthByNameSelectedMonthOnly"),
                                    {QStringLiteral("--month"), QStringLiteral("7")});
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.errors.contains(
        QStringLiteral("No Records: There are no records available to process.")))
        << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(run.pdf));
}

TEST(ListingPdfPages, BadCommandLinesAreRefusedWithAReason) {
    ReportFixture r;
    // Each bad argument must make the run fail with an error naming the cause: a month of 13, an
    // answer other than yes or no, and an unknown option.
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{QStringLiteral("--month"), QStringLiteral("13")}, "--month takes"},
        {{QStringLiteral("--answer"), QStringLiteral("maybe")}, "--answer takes"},
        {{QStringLiteral("--colour")}, "--colour"},
    };
    for (const auto& c : cases) {
        const PrintResult run = r.print(QStringLiteral("PrintBirthAllByName"), c.arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.errors.contains(QLatin1String(c.reason))) << run.errors.toStdString();
    }
    // An unknown procedure also fails, and its name appears in the error text.
    const PrintResult unknown = r.print(QStringLiteral("PrintNothing"));
    EXPECT_NE(unknown.status, 0);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("PrintNothing")));
}

}  // namespace
}  // namespace ntx::test
