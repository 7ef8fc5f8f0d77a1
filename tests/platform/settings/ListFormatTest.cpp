/*
 * Checks parseListFormat and writeListFormat. parseListFormat turns a list format string into a
 * sequence of ListColumnFormat, or gives nothing when the string is malformed, and writeListFormat
 * turns the columns back into text. The tests read the birthday list field by field and require an
 * unedited read to write back unchanged. They also check that out-of-range widths and indents are
 * clamped, and feed each written string back to the parser, including the listformat_ files among
 * the fuzz cases.
 */
#include "platform/settings/ListFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ntx {
namespace {

// Eleven columns, each made of a width, a data alignment with an optional bracketed indent, the
// |M* flags, a ~heading~ with its own optional alignment and a picture between @ signs; several
// headings carry no alignment of their own.
constexpr const char* kBirthdayList =
    "50L(2)|M*~Last name~L(1)@s22@41L(2)|M*~First name~L(1)@s25@41L(2)|M*~2nd "
    "name~@s25@43L(1)|M*~Month "
    "born~L(2)@s10@18C|M*~Age~L(2)@N3B@42C|M*~as "
    "at...~L(1)@D017B@41C|M*~Born~L(2)@D017B@44L(1)|M*~Star~L(2)@"
    "s12@41L(2)|M*~Maiden~@s22@71L(2)|M*~Place born~@s65@28L(2)|M*~Time born~@T3B@";

TEST(ListFormat, ReadsEveryColumnOfTheBirthdayList) {
    const auto columns = parseListFormat(kBirthdayList);
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 11u);
    struct Expect {
        int width;
        ColumnAlignment data;
        int dataIndent;
        const char* heading;
        ColumnAlignment head;
        int headIndent;
        const char* picture;
    };
    using A = ColumnAlignment;
    // Read off the string, "50L(2)" gives width 50, Left and indent 2, and "C" with no bracket
    // gives an indent of 0. A heading with nothing after it, such as "2nd name", comes out Left
    // with an indent of 2.
    const Expect expected[] = {
        {50, A::Left, 2, "Last name", A::Left, 1, "@s22@"},
        {41, A::Left, 2, "First name", A::Left, 1, "@s25@"},
        {41, A::Left, 2, "2nd name", A::Left, 2, "@s25@"},
        {43, A::Left, 1, "Month born", A::Left, 2, "@s10@"},
        {18, A::Centre, 0, "Age", A::Left, 2, "@N3B@"},
        {42, A::Centre, 0, "as at...", A::Left, 1, "@D017B@"},
        {41, A::Centre, 0, "Born", A::Left, 2, "@D017B@"},
        {44, A::Left, 1, "Star", A::Left, 2, "@s12@"},
        {41, A::Left, 2, "Maiden", A::Left, 2, "@s22@"},
        {71, A::Left, 2, "Place born", A::Left, 2, "@s65@"},
        {28, A::Left, 2, "Time born", A::Left, 2, "@T3B@"},
    };
    for (std::size_t i = 0; i < 11; ++i) {
        SCOPED_TRACE(expected[i].heading);
        const ListColumnFormat& c = (*columns)[i];
        EXPECT_EQ(c.width, expected[i].width);
        EXPECT_EQ(c.dataAlignment, expected[i].data);
        EXPECT_EQ(c.dataIndent, expected[i].dataIndent);
        EXPECT_EQ(c.heading, expected[i].heading);
        EXPECT_EQ(c.headingAlignment, expected[i].head);
        EXPECT_EQ(c.headingIndent, expected[i].headIndent);
        EXPECT_EQ(c.picture, expected[i].picture);
        // Every column carries the same |M* flags, so all three switches are expected to be on for
        // each of them.
        EXPECT_TRUE(c.rightBorder && c.resizable && c.rowColours);
    }
}

TEST(ListFormat, WritesBackWhatItReadWithOnlyTheWidthsChanged) {
    auto columns = parseListFormat(kBirthdayList);
    ASSERT_TRUE(columns);
    // An unedited parse writes back byte for byte identical to its input.
    EXPECT_EQ(writeListFormat(*columns), kBirthdayList);
    (*columns)[0].width = 75;
    (*columns)[4].width = 0;
    const std::string written = writeListFormat(*columns);
    EXPECT_EQ(written.substr(0, 3), "75L");
    EXPECT_NE(written.find("@0C|M*~Age~"), std::string::npos);
    auto again = parseListFormat(written);
    ASSERT_TRUE(again);
    EXPECT_EQ((*again)[0].width, 75);
    // Changing widths leaves the other fields of the other columns intact on the next read.
    EXPECT_EQ((*again)[1].heading, "First name");
}

TEST(ListFormat, MalformedStringsAreRefused) {
    // The whole string is refused for any of these: empty text, no leading width, an unclosed
    // bracket, the unknown alignment X, a heading without its closing ~, or a picture without its
    // closing @.
    for (const char* bad :
         {"", "L(2)@s22@", "50L(2~Name~@s22@", "50X@s22@", "50L~Name@s22@", "50L(2)~Name~@s22"}) {
        EXPECT_FALSE(parseListFormat(bad)) << bad;
    }
}

// Widths and indents come back from a file the user may edit: any run of digits reads as a
// number in the sane range, never overflowing.
TEST(ListFormat, WidthsAndIndentsOutsideTheirRangeAreClamped) {
    struct Case {
        const char* format;
        int width, dataIndent, headingIndent;
    };
    // 2000 and 200 are kept, while 2001 and 201 read as the largest. "2147483648" is one past
    // INT_MAX and the indent is INT_MIN. The last three cases have no heading part, and their
    // heading indent follows the data indent. A long run of leading zeros still reads as 7 and 3.
    const Case cases[] = {
        {"2000L(200)~A~R(-200)@s5@", 2000, 200, -200},
        {"2001L(201)~A~R(-201)@s5@", kLargestColumnWidth, kLargestIndent, -kLargestIndent},
        {"2147483648L(-2147483648)@s@", kLargestColumnWidth, -kLargestIndent, -kLargestIndent},
        {"99999999999999999999999999999L(99999999999999999999)@s@", kLargestColumnWidth,
         kLargestIndent, kLargestIndent},
        {"0000000000000000000000000007L(0000000000000000000003)@s@", 7, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const auto columns = parseListFormat(c.format);
        ASSERT_TRUE(columns);
        EXPECT_EQ((*columns)[0].width, c.width);
        EXPECT_EQ((*columns)[0].dataIndent, c.dataIndent);
        EXPECT_EQ((*columns)[0].headingIndent, c.headingIndent);
        // Written again, it reads back the same.
        const auto again = parseListFormat(writeListFormat(*columns));
        ASSERT_TRUE(again);
        EXPECT_EQ((*again)[0].width, c.width);
        EXPECT_EQ((*again)[0].dataIndent, c.dataIndent);
    }
}

TEST(ListFormat, WhatItWritesAlwaysParsesAgain) {
    auto columns = parseListFormat(kBirthdayList);
    ASSERT_TRUE(columns);
    // Width set in memory paired with the width expected back: anything below zero reads back as 0
    // and anything above the largest reads back as the largest, so each written string parses
    // again.
    const std::pair<int, int> widths[] = {{INT_MIN, 0},
                                          {-1, 0},
                                          {0, 0},
                                          {1, 1},
                                          {75, 75},
                                          {kLargestColumnWidth + 1, kLargestColumnWidth},
                                          {INT_MAX, kLargestColumnWidth}};
    for (const auto& [set, read] : widths) {
        for (auto& c : *columns) c.width = set;
        const auto again = parseListFormat(writeListFormat(*columns));
        ASSERT_TRUE(again) << set;
        for (const auto& c : *again) EXPECT_EQ(c.width, read) << set;
    }
}

// Widths and indents of ten digits (tests/fuzz/cases/listformat_*) are read clamped, and
// what is written parses again to the same widths.
TEST(ListFormat, HostileCasesParseClampedAndWriteBackTheSame) {
    int seen = 0;
    // Every file in the NATALIX_FUZZ_CASES folder whose name starts with listformat_ is read
    // whole, in binary so that no byte is translated.
    for (const auto& entry : std::filesystem::directory_iterator(NATALIX_FUZZ_CASES)) {
        if (!entry.path().filename().string().starts_with("listformat_")) continue;
        ++seen;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(text);
        const auto columns = parseListFormat(text);
        ASSERT_TRUE(columns);
        const auto again = parseListFormat(writeListFormat(*columns));
        ASSERT_TRUE(again);
        ASSERT_EQ(again->size(), columns->size());
        for (std::size_t i = 0; i < columns->size(); ++i) {
            EXPECT_EQ((*again)[i].width, (*columns)[i].width);
            EXPECT_LE((*again)[i].width, kLargestColumnWidth);
            EXPECT_GE((*again)[i].dataIndent, -kLargestIndent);
            EXPECT_LE((*again)[i].dataIndent, kLargestIndent);
        }
    }
    // Exactly two such files are expected, so a case that is removed or added without changing
    // this count fails the test.
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace ntx
