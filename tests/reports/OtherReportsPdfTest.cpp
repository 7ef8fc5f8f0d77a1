// The birthday book, one person's page, the reminder lists and the ages, integrity, phone,
// e-mail and label reports, printed through the command line and read back from the PDF.

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include "reports/PrintA_SINGLEBirthdayBookWithNotes.h"
#include "reports/PrintBirthAgesToday.h"
#include "reports/PrintDataIntegrityBirthdayRpt.h"
#include "reports/ReportFixture.h"

namespace ntx::test {
namespace {

// Passed to the reports that ask a question, answering it with yes.
const QStringList kYes{QStringLiteral("--answer"), QStringLiteral("yes")};

// True when at least one line that PdfWords reads back from the PDF holds the text.
bool contains(const PdfWords& pdf, const QString& text) {
    return !pdf.linesWith(text).empty();
}

// Who of the people below each report lists.
TEST(ReportMembership, EachReportTakesItsPeople) {
    // Each person below differs in one thing: excluded from printed reports, only a fax, only a
    // second e-mail, only a first e-mail, or no date and no contact fields at all.
    ReportFixture r;
    // Excluded from printed reports, with a home number and an address.
    r.add({.last = "Hidden",
           .first = "Harry",
           .dob = ymd(1970, 2, 3),
           .age = 40,
           .asAt = ymd(2010, 3, 1),
           .skipPrint = 1,
           .texts = {{bir::HOMEPHONE, "555-1"}, {bir::ADD1, "Harry Hidden"}}});
    r.add({.last = "Faxonly",
           .first = "Fay",
           .dob = ymd(1971, 4, 5),
           .age = 40,
           .asAt = ymd(2010, 3, 1),
           .texts = {{bir::FAX, "555-2"}}});
    r.add({.last = "Mailtwo",
           .first = "Mo",
           .dob = ymd(1972, 6, 7),
           .age = 40,
           .asAt = ymd(2010, 3, 1),
           .texts = {{bir::EMAIL2, "mo@example.org"}}});
    r.add({.last = "Mailer",
           .first = "Max",
           .dob = ymd(1973, 8, 9),
           .age = 40,
           .asAt = ymd(2010, 3, 1),
           .texts = {{bir::EMAIL, "max@example.org"}}});
    r.add({.last = "Undated", .first = "Una"});
    // Names in present must appear in the report and names in absent must not. For Labels_Rpt only
    // the address line "Harry Hidden" is checked, so a person excluded from printed reports still
    // gets a label.
    const struct {
        const char* procedure;
        std::vector<const char*> present;
        std::vector<const char*> absent;
    } cases[] = {
        {"PrintA_BirthdayBook", {"Faxonly", "Mailtwo", "Mailer", "Undated"}, {"Hidden"}},
        {"PrintBirthAgesToday", {"Faxonly", "Mailtwo", "Mailer", "Undated"}, {"Hidden"}},
        {"PrintDataIntegrityBirthdayRpt", {"Hidden", "Undated"}, {"Faxonly", "Mailtwo", "Mailer"}},
        {"PrintBirthPhoneList", {"Hidden", "Faxonly"}, {"Mailtwo", "Mailer", "Undated"}},
        {"PrintBirthEmailList", {"Mailer"}, {"Hidden", "Faxonly", "Mailtwo", "Undated"}},
        {"Labels_Rpt", {"Harry Hidden"}, {}},
    };
    // Every report runs on the same five people with the answer yes; a failed run stops the test,
    // since there is no PDF to read.
    for (const auto& c : cases) {
        const PrintResult run = r.print(QString::fromLatin1(c.procedure), kYes);
        ASSERT_EQ(run.status, 0) << c.procedure << run.errors.toStdString();
        const PdfWords pdf(run.pdf);
        for (const char* name : c.present)
            EXPECT_TRUE(contains(pdf, QString::fromLatin1(name))) << c.procedure << " " << name;
        for (const char* name : c.absent)
            EXPECT_FALSE(contains(pdf, QString::fromLatin1(name))) << c.procedure << " " << name;
    }
}

// The same person is printed with the answer yes and then no. The layout and the fields shown must
// not change; only the age parts and their footnote follow the answer.
TEST(BirthdayBook, BlocksCarryTheEntryWithoutAsteriskAndTheFootnoteFollowsTheAnswer) {
    ReportFixture r;
    r.add({.last = "Smith",
           .first = "John",
           .dob = ymd(1961, 3, 15),
           .age = 49,
           .asAt = ymd(2011, 3, 15),
           .updateAge = 1,
           .notes = "A long note.",
           .texts = {{bir::CLIPNAME, "Smith, John"},
                     {bir::ADD1, "John Smith"},
                     {bir::ADD2, "1 High Street"},
                     {bir::NICKNAME, "Jack"},
                     {bir::PLACEBORN, "Leeds"}}});
    for (const bool yes : {true, false}) {
        const PrintResult run = r.print(
            QStringLiteral("PrintA_BirthdayBookWithNotes"),
            {QStringLiteral("--answer"), yes ? QStringLiteral("yes") : QStringLiteral("no")});
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        const PdfWords pdf(run.pdf);
        // Positions are in millimetres and are compared between words, so the check holds wherever
        // the page puts its top margin.
        const PdfWord* title = pdf.word(QStringLiteral("Book"));
        const PdfWord* name = pdf.word(QStringLiteral("Smith,"));
        const PdfWord* street = pdf.word(QStringLiteral("High"));
        ASSERT_TRUE(title && name && street);
        EXPECT_NEAR(name->x, 20, 0.6);  // band at 4, name at 16
        // The name sits 15 mm below the title word (23 - 8).
        EXPECT_NEAR(name->y - title->y, 23 - 8, 0.8);
        EXPECT_NEAR(street->y - name->y, 3, 0.5);
        // UPDATEAGE is 1, yet no asterisk is printed: the book's blocks carry the entry without
        // it.
        EXPECT_FALSE(contains(pdf, QStringLiteral("*  ")));
        EXPECT_FALSE(contains(pdf, QStringLiteral("John Smith")));  // the first address line
        EXPECT_TRUE(contains(pdf, QStringLiteral("Jack")));
        EXPECT_TRUE(contains(pdf, QStringLiteral("Leeds")));
        EXPECT_TRUE(contains(pdf, QStringLiteral("A long note.")));
        // The footnote, the "Age... as at" label and the year born appear only when the answer is
        // yes.
        EXPECT_EQ(contains(pdf, QStringLiteral("* excluded from age updates.")), yes);
        EXPECT_EQ(contains(pdf, QStringLiteral("Age... as at")), yes);
        EXPECT_EQ(contains(pdf, QStringLiteral("1961")), yes);
        EXPECT_TRUE(contains(pdf, QStringLiteral("Sorted by name.")));
    }
}

// A page rendered at 10 pixels a millimetre; the box of the pixels close to `colour`.
QRectF colouredBox(const QString& pdf, int page, QColor colour) {
    // Renders one page with pdftoppm at 254 dpi, which is 10 pixels a millimetre (254 / 25.4),
    // into stem.png. A pixel counts as the colour when its red, green and blue differences add up
    // to 60 or less. The box of those pixels is returned in millimetres.
    const QString stem = pdf + QStringLiteral("-render");
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                  QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                  QString::number(page), QStringLiteral("-singlefile"), pdf, stem});
    // The result of the wait is not checked. A render that fails leaves a null image, which ends
    // as an empty box.
    render.waitForFinished(60000);
    const QImage image(stem + QStringLiteral(".png"));
    // The bounds start inverted, so the first matching pixel sets all four; if none match, right
    // stays -1.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) >
                60)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return {};
    // Pixels become millimetres by dividing by 10, and +1 makes one pixel 0.1 mm wide. Example:
    // red pixels in columns 1240 to 1949 give left 124.0 and width 71.0.
    return {left / 10.0, top / 10.0, (right - left + 1) / 10.0, (bottom - top + 1) / 10.0};
}

TEST(PersonPage, PhotographsKeepTheirProportionsInTheFrame) {
    // photoSize fits the image into the 71 × 84 frame and keeps its proportions. For 400 × 300 the
    // width limits: 71 wide and 300 × 71 / 400 = 53.25, printed as 53. For 300 × 600 the height
    // limits: 84 tall and 300 × 84 / 600 = 42. A zero size gives an empty QSize.
    EXPECT_EQ(photoSize({400, 300}, {71, 84}), QSize(71, 53));
    EXPECT_EQ(photoSize({300, 600}, {71, 84}), QSize(42, 84));
    EXPECT_EQ(photoSize({0, 0}, {71, 84}), QSize());

    ReportFixture r;
    const struct {
        const char* file;
        QSize pixels;
        QColor colour;
        QSizeF printed;
    } photos[] = {{"wide.png", {400, 300}, Qt::red, {71, 53}},
                  {"tall.png", {300, 600}, Qt::blue, {42, 84}}};
    // Solid-colour images are saved in the fixture's folder; the records below name them by file
    // name only.
    for (const auto& p : photos) {
        QImage image(p.pixels, QImage::Format_RGB32);
        image.fill(p.colour);
        ASSERT_TRUE(image.save(QString::fromStdString((r.folder.path() / p.file).string())));
    }
    // Twins: one page each, each with their own photograph; the selected twin first.
    r.add({.last = "Twin",
           .first = "Ann",
           .dob = ymd(1959, 10, 31),
           .age = 60,
           .texts = {{bir::PHOTOIMAGEPATH, "wide.png"}},
           .numbers = {{bir::TIMEBORN, composeTime(17, 30)}}});
    r.add({.last = "Twin",
           .first = "Bob",
           .dob = ymd(1959, 10, 31),
           .age = 60,
           .texts = {{bir::PHOTOIMAGEPATH, "tall.png"}},
           .numbers = {{bir::TIMEBORN, composeTime(17, 40)}}});
    // Olga, excluded from printed reports, must not show on the twins' pages but is printed alone
    // further down.
    r.add({.last = "Other", .first = "Olga", .dob = ymd(1960, 1, 1), .age = 60, .skipPrint = 1});
    const PrintResult run = r.print(QStringLiteral("PrintA_SINGLEBirthdayBookWithNotes"),
                                    {QStringLiteral("--person"), QStringLiteral("Twin, Ann")});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const PdfWords pdf(run.pdf);
    // Two pages, Ann's and Bob's, who share a name and date of birth. The first "Date born:" line
    // carries Ann's 5:30PM, so the selected twin comes first.
    ASSERT_EQ(pdf.pages(), 2);
    EXPECT_FALSE(contains(pdf, QStringLiteral("Olga")));
    const auto born = pdf.linesWith(QStringLiteral("Date born:"));
    ASSERT_EQ(born.size(), 2U);
    EXPECT_EQ(born[0].text, QStringLiteral("Date born: October 31, 1959 Time born: 5:30PM"));
    // Page 1 must hold the red wide photograph and page 2 the blue tall one, so the colour also
    // checks which twin each page belongs to. Each photograph is measured to within 0.3 mm.
    for (int page = 1; page <= 2; ++page) {
        const auto& p = photos[page - 1];
        const QRectF box = colouredBox(run.pdf, page, p.colour);
        EXPECT_NEAR(box.width(), p.printed.width(), 0.3) << page;
        EXPECT_NEAR(box.height(), p.printed.height(), 0.3) << page;
        EXPECT_NEAR(box.left(), 124, 0.3) << page;  // at the frame's top left
        EXPECT_NEAR(box.top(), 25 + 2, 0.3) << page;
    }

    // A person excluded from printed reports still gets a page; one without a date none.
    EXPECT_EQ(r.print(QStringLiteral("PrintA_SINGLEBirthdayBookWithNotes"),
                      {QStringLiteral("--person"), QStringLiteral("Other")})
                  .status,
              0);
    // Ned has no date of birth, so his page is refused with "No Records" instead of being printed.
    r.add({.last = "Nodate", .first = "Ned"});
    const PrintResult none = r.print(QStringLiteral("PrintA_SINGLEBirthdayBookWithNotes"),
                                     {QStringLiteral("--person"), QStringLiteral("Nodate")});
    EXPECT_NE(none.status, 0);
    EXPECT_TRUE(none.errors.contains(QStringLiteral("No Records")));
}

// The notes keep to their box (20, 115, 176, 24): each person gets exactly one page, however
// long the notes, and notes cut at the box's end close with "...".
TEST(PersonPage, LongNotesAreCutInTheirBoxAndThePageStaysOne) {
    // Builds "Word1", "Word2", … joined by the separator, so cut text can be told apart from its
    // place in the notes.
    const auto words = [](int count, const char* separator) {
        QStringList list;
        for (int i = 1; i <= count; ++i) list << QStringLiteral("Word%1").arg(i);
        return list.join(QString::fromLatin1(separator)).toStdString();
    };
    // Up to five lines fit uncut; six lines and long running text are cut. The single
    // 2000-character word has no blank to wrap at.
    const struct {
        const char* what;
        std::string notes;
        bool cut;
    } cases[] = {
        {"three lines", words(3, "\n"), false},
        {"five lines", words(5, "\n"), false},
        {"six lines", words(6, "\n"), true},
        {"650 characters", words(200, " ").substr(0, 650), true},
        {"2000 characters", words(400, " ").substr(0, 2000), true},
        {"one long word", std::string(2000, 'x'), true},
    };
    // The notes box starts 115 mm into the page area, which itself starts 25 mm down, so it runs
    // from 140 to 164 mm.
    constexpr double kBoxTop = 25 + 115;  // mm from the top of the sheet
    constexpr double kBoxBottom = kBoxTop + 24;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture for each case, so the twins' notes come only from this case.
        ReportFixture r;
        // Twins: one page each, the selected one's notes as long as the case says.
        r.add(
            {.last = "Long", .first = "Lena", .dob = ymd(1980, 5, 6), .age = 40, .notes = c.notes});
        r.add(
            {.last = "Long", .first = "Lars", .dob = ymd(1980, 5, 6), .age = 40, .notes = c.notes});
        const PrintResult run = r.print(QStringLiteral("PrintA_SINGLEBirthdayBookWithNotes"),
                                        {QStringLiteral("--person"), QStringLiteral("Long, Lena")});
        ASSERT_EQ(run.status, 0) << run.errors.toStdString();
        const PdfWords pdf(run.pdf);
        ASSERT_EQ(pdf.pages(), 2);
        for (int page = 1; page <= 2; ++page) {
            QStringList printed;
            for (const PdfLine& line : pdf.lines()) {
                // Lines from 139 mm down on this page count as notes; the 1 mm allows for a line
                // whose top sits just above the box.
                if (line.page != page || line.y < kBoxTop - 1) continue;
                EXPECT_LT(line.y, kBoxBottom) << line.text.toStdString();  // nothing below the box
                printed << line.text;
            }
            // What is printed is the beginning of the notes, in order (compared without the
            // blanks and line breaks, which the wrapping moves).
            const auto squeezed = [](QString t) {
                return t.remove(QRegularExpression(QStringLiteral("\\s")));
            };
            // Whitespace is removed on both sides before comparing, so only the order of the
            // characters matters. "..." is chopped before the notes are checked to start with what
            // was printed.
            QString text = squeezed(printed.join(QString()));
            EXPECT_EQ(text.endsWith(QStringLiteral("...")), c.cut) << text.toStdString();
            if (c.cut) text.chop(3);
            // Even one 2000-character word must print something in the box.
            ASSERT_FALSE(text.isEmpty());
            const QString notes = squeezed(QString::fromStdString(c.notes));
            EXPECT_TRUE(notes.startsWith(text)) << text.toStdString();
            if (!c.cut) {
                EXPECT_EQ(text, notes);
            }
            // The box is filled before the notes are cut: five lines of Arial 10 fit in 24 mm.
            if (c.cut) {
                EXPECT_EQ(printed.size(), 5) << text.toStdString();
            }
        }
    }
}

// A PDF written from the command line carries the report's menu words as its title, not
// the procedure name the command line takes.
TEST(ReportTitles, ThePdfTitleIsTheReportsMenuWords) {
    // ADD1 is set so the label report has an address to print.
    ReportFixture r;
    r.add({.last = "Titled",
           .first = "Tia",
           .dob = ymd(1980, 5, 6),
           .age = 40,
           .texts = {{bir::ADD1, "Tia Titled"}}});
    // Each procedure gets the arguments it needs to print: a month, or a person.
    const struct {
        const char* procedure;
        QStringList extra;
        const char* title;
    } cases[] = {
        {"PrintBirthByNameSelectedMonthOnly",
         {QStringLiteral("--month"), QStringLiteral("5")},
         "Birthdays for a Selected Month Only (Notes excluded)"},
        {"Labels_Rpt", {}, "Address Labels (Avery letter)"},
        {"PrintA_SINGLEBirthdayBookWithNotes",
         {QStringLiteral("--person"), QStringLiteral("Titled")},
         "Birthday Book Page"},
    };
    for (const auto& c : cases) {
        const PrintResult run = r.print(QString::fromLatin1(c.procedure), c.extra);
        ASSERT_EQ(run.status, 0) << c.procedure << run.errors.toStdString();
        // The title PdfWords reads from the PDF must equal the menu words exactly.
        EXPECT_EQ(PdfWords(run.pdf).title().toStdString(), c.title) << c.procedure;
    }
}

// The lists sort by month, then by the whole date. Example: 25 March 2011 comes before 10 March
// 2012 because 2011 is earlier, and 2 January 2013 comes first of all.
TEST(ReminderLists, MonthThenDateOrderSelectionAndNotes) {
    ReportFixture r;
    r.addReminder("Tenth of March", ymd(2012, 3, 10), composeTime(9, 15), "Dentist");
    r.addReminder("Second of January", ymd(2013, 1, 2));
    r.addReminder("Twenty-fifth of March", ymd(2011, 3, 25), 0, "", 0, "Bring the papers.");
    // Secret's fifth argument is 1, and it appears in no expected order, so that flag keeps it off
    // every list.
    r.addReminder("Secret", ymd(2012, 3, 11), 0, "", 1);
    r.addReminder("April fool", ymd(2010, 4, 1));
    const struct {
        const char* procedure;
        const char* month;
        std::vector<const char*> order;
        bool notes;
        const char* title;
    } cases[] = {
        {"PrintRemindNoNotes",
         nullptr,
         {"Second", "Twenty-fifth", "Tenth", "April"},
         false,
         "Reminders"},
        {"PrintRemindWithNotes",
         nullptr,
         {"Second", "Twenty-fifth", "Tenth", "April"},
         true,
         "Reminders in detail..."},
        {"PrintRemindNoNotesSelectedMonthOnly", "3", {"Twenty-fifth", "Tenth"}, false, "Reminders"},
        {"PrintRemindWithNotesSelectedMonthOnly", "4", {"April"}, true, "Reminders in detail..."},
    };
    for (const auto& c : cases) {
        QStringList arguments;
        if (c.month != nullptr)
            arguments << QStringLiteral("--month") << QString::fromLatin1(c.month);
        const PrintResult run = r.print(QString::fromLatin1(c.procedure), arguments);
        ASSERT_EQ(run.status, 0) << c.procedure << run.errors.toStdString();
        const PdfWords pdf(run.pdf);
        QStringList order;
        for (const PdfLine& l : pdf.lines()) {
            // A word counts only when a blank follows it. "Secret" is searched for too, so a
            // reminder that should not print shows up as a wrong order.
            for (const char* word : {"Second", "Twenty-fifth", "Tenth", "April", "Secret"})
                if (l.text.contains(QString::fromLatin1(word) + QLatin1Char(' ')))
                    order << QString::fromLatin1(word);
        }
        QStringList expected;
        for (const char* w : c.order) expected << QString::fromLatin1(w);
        EXPECT_EQ(order, expected) << c.procedure;
        EXPECT_TRUE(contains(pdf, QString::fromLatin1(c.title))) << c.procedure;
        // The lists of every month also check that the notes appear only in the lists with notes.
        // The Tenth of March line must show its time as 9:15AM and its "Dentist" text.
        if (c.month == nullptr) {
            EXPECT_EQ(contains(pdf, QStringLiteral("Bring the papers.")), c.notes) << c.procedure;
            const auto tenth = pdf.linesWith(QStringLiteral("Tenth of March"));
            ASSERT_EQ(tenth.size(), 1U);
            EXPECT_TRUE(tenth.front().text.contains(QStringLiteral("9:15AM")))
                << tenth.front().text.toStdString();
            EXPECT_TRUE(tenth.front().text.contains(QStringLiteral("Dentist")));
        }
    }
    // No reminder falls in June, so the run is refused with "No Records" instead of printing an
    // empty list.
    const PrintResult june = r.print(QStringLiteral("PrintRemindNoNotesSelectedMonthOnly"),
                                     {QStringLiteral("--month"), QStringLiteral("6")});
    EXPECT_NE(june.status, 0);
    EXPECT_TRUE(june.errors.contains(QStringLiteral("No Records")));
}

// Printed on 20 June 2022, a birth on 15 March 1960 gives 62 years and 3 months. With no date the
// text says so. UPDATEAGE 1 wins over the missing date, because the date is still kNoDate when the
// exclusion is set.
TEST(AgesToday, AgeTextExclusionAndMissingDate) {
    RecordBuffer person(birthdayFile());
    const Date printed = ymd(2022, 6, 20);
    person.setDate(bir::DOB, ymd(1960, 3, 15));
    EXPECT_EQ(ageTodayText(person.values(), printed), QStringLiteral("62 years 3 months"));
    person.setDate(bir::DOB, kNoDate);
    EXPECT_EQ(ageTodayText(person.values(), printed), QStringLiteral("No Date of Birth entered"));
    person.setNumber(bir::UPDATEAGE, 1);
    EXPECT_EQ(ageTodayText(person.values(), printed),
              QStringLiteral("Excluded from aging updates"));

    ReportFixture r;
    // Kim has a date but is excluded from age updates, so the exclusion text is printed instead of
    // an age, and the name carries the asterisk.
    r.add({.last = "Kept", .first = "Kim", .dob = ymd(1960, 3, 15), .updateAge = 1});
    const PrintResult run = r.print(QStringLiteral("PrintBirthAgesToday"));
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const PdfWords pdf(run.pdf);
    EXPECT_TRUE(contains(pdf, QStringLiteral("Kept, Kim * . .")));
    EXPECT_TRUE(contains(pdf, QStringLiteral("Excluded from aging updates")));
    EXPECT_TRUE(contains(pdf, QStringLiteral("* excluded from age updates.")));  // no question here
}

// Three stages on one fixture. An empty file is refused with its own message. Only sound records
// are refused as nothing to print, and no PDF is written. Two records that need attention give a
// report that counts 2.
TEST(IntegrityReport, CountsWhatNeedsAttentionAndSaysSoWhenNothingDoes) {
    ReportFixture r;
    const PrintResult empty = r.print(QStringLiteral("PrintDataIntegrityBirthdayRpt"));
    EXPECT_NE(empty.status, 0);
    EXPECT_TRUE(empty.errors.contains(
        QStringLiteral("File empty...: There are no Birthday records to process!")))
        << empty.errors.toStdString();
    EXPECT_FALSE(empty.errors.contains(QStringLiteral("No Records")));

    r.add({.last = "Fine",
           .first = "Fred",
           .dob = ymd(1980, 1, 1),
           .age = 40,
           .asAt = ymd(2020, 1, 1)});
    const PrintResult clean = r.print(QStringLiteral("PrintDataIntegrityBirthdayRpt"));
    EXPECT_NE(clean.status, 0);
    EXPECT_TRUE(clean.errors.contains(
        QStringLiteral("Nothing to print...: All records in the Birthday file have been checked.")))
        << clean.errors.toStdString();
    EXPECT_FALSE(clean.errors.contains(QStringLiteral("No Records")));
    EXPECT_FALSE(QFile::exists(clean.pdf));

    // Tom has no date and is excluded from age updates. Sue is excluded from printed reports but
    // still listed here.
    r.add({.last = "Twice", .first = "Tom", .updateAge = 1});
    r.add({.last = "Skipped",
           .first = "Sue",
           .dob = ymd(1980, 1, 1),
           .age = 40,
           .asAt = ymd(2020, 1, 1),
           .skipPrint = 1});
    const PrintResult run = r.print(QStringLiteral("PrintDataIntegrityBirthdayRpt"));
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const PdfWords pdf(run.pdf);
    // Tom meets two conditions, yet he gets exactly one line.
    EXPECT_EQ(pdf.linesWith(QStringLiteral("Twice, Tom . .")).size(), 1U);
    EXPECT_TRUE(contains(pdf, QStringLiteral("Skipped, Sue")));
    EXPECT_FALSE(contains(pdf, QStringLiteral("Fine")));
    EXPECT_TRUE(contains(pdf, QStringLiteral("2 records.")));
}

// The three boxes of a line: excluded from printed reports, from age updates, no date of birth.
TEST(IntegrityReport, EachConditionThatHoldsTicksItsBox) {
    // The report is driven directly through begin, step and footerValues, without the command
    // line. Its locale is the user's, so the check does not depend on any one locale's formats.
    const LocaleConventions locale = conventionsOfUserLocale();
    ReportStart start;
    start.locale = &locale;
    const struct {
        int skipPrint, updateAge;
        Date dob;
        std::vector<bool> ticked;
    } cases[] = {{1, 0, ymd(1980, 1, 1), {true, false, false}},
                 {0, 1, kNoDate, {false, true, true}},
                 {1, 1, kNoDate, {true, true, true}}};
    PrintDataIntegrityBirthdayRpt report;
    report.begin(start);
    for (const auto& c : cases) {
        RecordBuffer person(birthdayFile());
        person.setNumber(bir::SKIPPRINTBIRTH, c.skipPrint);
        person.setNumber(bir::UPDATEAGE, c.updateAge);
        person.setDate(bir::DOB, c.dob);
        // Each step gives seven values. Positions 2 to 4 are the boxes for excluded from printed
        // reports, from age updates and no date of birth; a box counts as ticked when its value is
        // not empty.
        const BandValues values = report.step({person.values(), 1});
        ASSERT_EQ(values.size(), 7U);
        for (std::size_t box = 0; box < 3; ++box)
            EXPECT_EQ(!values[2 + box].isEmpty(), c.ticked[box]) << box;
    }
    // The footer counts the three steps.
    EXPECT_EQ(report.footerValues(), BandValues{QStringLiteral("3")});
}

TEST(Labels, ThirtyToASheetRowByRow) {
    ReportFixture r;
    for (int i = 1; i <= 31; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Label%02d", i);
        r.add({.last = name,
               .dob = ymd(1980, 1, 1),
               .age = 40,
               .texts = {{bir::ADD1, name}, {bir::ADD5, "Last line"}}});
    }
    const PrintResult run = r.print(QStringLiteral("Labels_Rpt"));
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const PdfWords pdf(run.pdf);
    ASSERT_EQ(pdf.pages(), 2);
    const PdfWord* first = pdf.word(QStringLiteral("Label01"));
    const PdfWord* second = pdf.word(QStringLiteral("Label02"));
    const PdfWord* fourth = pdf.word(QStringLiteral("Label04"));
    const PdfWord* last = pdf.word(QStringLiteral("Label31"));
    ASSERT_TRUE(first && second && fourth && last);
    EXPECT_NEAR(first->x, (0.188 + 0.05) * 25.4, 0.5);
    EXPECT_NEAR(first->y, (0.5 + 0.05) * 25.4, 0.5);
    EXPECT_NEAR(second->x - first->x, 2.75 * 25.4, 0.3);  // the row is filled first
    EXPECT_NEAR(second->y, first->y, 0.1);
    // Label04 sits one row below Label01 in the same column, so a row holds three labels.
    EXPECT_NEAR(fourth->y - first->y, 25.4, 0.3);
    EXPECT_NEAR(fourth->x, first->x, 0.1);
    EXPECT_EQ(last->page, 2);
    EXPECT_NEAR(last->x, first->x, 0.1);
    EXPECT_NEAR(last->y, first->y, 0.1);
    // "Last" comes from ADD5, the fifth address line, which sits 0.72 in (18.29 mm) below the
    // first.
    const PdfWord* line5 = pdf.word(QStringLiteral("Last"));
    ASSERT_NE(line5, nullptr);
    EXPECT_NEAR(line5->y - first->y, 0.72 * 25.4, 0.5);
}

}  // namespace
}  // namespace ntx::test
