// The text pieces the formats share: birthday forms, times, quoted-printable, character
// sets, folding, escapes and CSV quoting.
#include <gtest/gtest.h>

#include "cards/CsvFormat.h"
#include "cards/ExchangeText.h"
#include "cards/VCardProperty.h"
#include "cards/VCardWriter.h"

namespace ntx {
namespace {

struct DateCase {
    const char* text;
    int year, month, day;  // all 0: not a date
    int hour = -1, minute = 0, second = 0;
};

TEST(ExchangeText, BirthdayFormsAreRead) {
    const DateCase cases[] = {
        {"1980-03-15", 1980, 3, 15},
        {"19800315", 1980, 3, 15},
        {"19800315T143000", 1980, 3, 15, 14, 30, 0},
        {"1980-03-15T14:30:15Z", 1980, 3, 15, 14, 30, 15},
        {"1980-03-15T14:30:00+01:00", 1980, 3, 15, 14, 30, 0},
        // Midnight UTC is how some address books write every birthday: no time of birth.
        {"1955-07-19T00:00:00Z", 1955, 7, 19},
        {"1955-07-19T00:00:00+00:00", 1955, 7, 19},
        {"19550719T000000Z", 1955, 7, 19},
        // Midnight elsewhere, or without a zone, is a time of birth.
        {"1955-07-19T00:00:00", 1955, 7, 19, 0, 0, 0},
        {"1955-07-19T00:00:00+01:00", 1955, 7, 19, 0, 0, 0},
        {"15.03.1980", 1980, 3, 15},
        {"3/15/1980", 1980, 3, 15},
        {"15/3/1980", 1980, 3, 15},
        {"15 March 1980", 1980, 3, 15},
        {"March 15, 1980", 1980, 3, 15},
        {" 2000-02-29 ", 2000, 2, 29},
        // Not dates: impossible days, before 1801, words, broken partial dates.
        {"1981-02-29", 0, 0, 0},
        {"1980-13-45", 0, 0, 0},
        {"1750-01-01", 0, 0, 0},
        {"--1332", 0, 0, 0},
        {"--0230", 0, 0, 0},
        {"---32", 0, 0, 0},
        {"1980-13", 0, 0, 0},
        {"0/0/00", 0, 0, 0},
        {"yesterday", 0, 0, 0},
        {"19800315T251000", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = readDate(c.text);
        if (c.month == 0) {
            EXPECT_FALSE(read.has_value());
            continue;
        }
        ASSERT_TRUE(read.has_value());
        EXPECT_FALSE(read->partial());
        EXPECT_EQ(read->date, composeDate(c.month, c.day, c.year));
        EXPECT_EQ(read->time, c.hour < 0 ? kNoTime : composeTime(c.hour, c.minute, c.second));
    }
}

// Dates that give only some of their parts: the parts given, no whole date.
TEST(ExchangeText, PartialBirthdaysGiveTheirParts) {
    const DateCase cases[] = {
        {"--0315", 0, 3, 15}, {"--03-15", 0, 3, 15}, {"--0229", 0, 2, 29}, {"1980-03", 1980, 3, 0},
        {"1980", 1980, 0, 0}, {"1750", 1750, 0, 0},  {"--03", 0, 3, 0},    {"---15", 0, 0, 15},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = readDate(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(read->partial());
        EXPECT_EQ(read->year, c.year);
        EXPECT_EQ(read->month, c.month);
        EXPECT_EQ(read->day, c.day);
    }
}

TEST(ExchangeText, TimesAreReadAndWritten) {
    EXPECT_EQ(readTime("14:30"), composeTime(14, 30));
    EXPECT_EQ(readTime("143015"), composeTime(14, 30, 15));
    EXPECT_EQ(readTime("14:30:15.25"), composeTime(14, 30, 15, 25));
    EXPECT_EQ(readTime("00:00"), composeTime(0, 0));
    EXPECT_FALSE(readTime("24:00").has_value());
    EXPECT_FALSE(readTime("12:60").has_value());
    EXPECT_FALSE(readTime("noon").has_value());
    EXPECT_EQ(isoTime(composeTime(7, 5, 9)), "07:05:09");
    EXPECT_EQ(isoDate(composeDate(1, 2, 1801), false), "18010102");
}

TEST(ExchangeText, CharacterSetsAndQuotedPrintable) {
    EXPECT_EQ(decodeQuotedPrintable("Caf=C3=A9 =3D ok=ZZ="), "Caf\xC3\xA9 = ok=ZZ=");
    EXPECT_EQ(toUtf8("Caf\xE9", "ISO-8859-1"), "Caf\xC3\xA9");
    EXPECT_EQ(toUtf8("\x80", "windows-1252"), "\xE2\x82\xAC");
    EXPECT_FALSE(toUtf8("x", "no-such-charset").has_value());
    // Text that is not UTF-8 is read as Windows-1252, as older programs write it.
    EXPECT_EQ(asUtf8("M\xFCller"), "M\xC3\xBCller");
    EXPECT_EQ(asUtf8("M\xC3\xBCller"), "M\xC3\xBCller");
    EXPECT_EQ(base64Encode("Ma"), "TWE=");
    EXPECT_EQ(base64Encode("Man"), "TWFu");
}

TEST(ExchangeText, ContentLinesFoldEscapeAndComeApart) {
    // 100 two-byte letters: no line over 75 bytes, none split inside a letter.
    std::string line = "NOTE:";
    for (int i = 0; i < 100; ++i) line += "\xC3\xA9";
    const std::string folded = foldedLine(line);
    std::size_t start = 0;
    std::string unfolded;
    while (start < folded.size()) {
        const auto end = folded.find("\r\n", start);
        const std::string part = folded.substr(start, end - start);
        EXPECT_LE(part.size(), 75u);
        unfolded += start == 0 ? part : part.substr(1);
        start = end + 2;
    }
    EXPECT_EQ(unfolded, line);

    const Result<VCardProperty> p = parseContentLine(
        "item1.ADR;TYPE=home,pref;LABEL=\"Line 1^nLine: ^'2^'\":;;Street\\; 1;Town");
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ(p->name, "ADR");
    EXPECT_TRUE(p->hasType("PREF"));
    EXPECT_EQ(p->param("LABEL"), "Line 1\nLine: \"2\"");
    EXPECT_EQ(structuredParts(p->value), (std::vector<std::string>{"", "", "Street; 1", "Town"}));
    EXPECT_FALSE(parseContentLine("no colon here"));
    EXPECT_EQ(unescapeText(escapeText("a,b;c\\d\ne")), "a,b;c\\d\ne");
}

TEST(ExchangeText, CsvFieldsAreQuotedOnlyWhenNeeded) {
    EXPECT_EQ(csvField("plain"), "plain");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(csvField(" padded"), "\" padded\"");
}

// A text a spreadsheet would compute gets an apostrophe in front; what begins with
// apostrophes before such a text gets one more; the import takes exactly one away again.
TEST(ExchangeText, CsvCellsNeverOpenAsFormulas) {
    const std::pair<const char*, const char*> cases[] = {
        {"=1+1", "'=1+1"},
        {"+44 20 7946 0000", "'+44 20 7946 0000"},
        {"-5", "'-5"},
        {"- a list", "'- a list"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"'=1", "''=1"},
        {"''+1", "'''+1"},
        // Nothing that a spreadsheet computes: as it stands.
        {"'Tis", "'Tis"},
        {"'", "'"},
        {"a=1", "a=1"},
        {" =1", " =1"},
        {"", ""},
    };
    for (const auto& [text, cell] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(formulaSafeText(text), cell);
        EXPECT_EQ(csvCellText(cell), text);
    }
}

}  // namespace
}  // namespace ntx
