#include "platform/store/Filter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "data/Globals.h"
#include "platform/store/View.h"
#include "support/StoreFixture.h"

namespace ntx {
namespace {

using test::StoreFixture;
using test::ymd;
using ::testing::HasSubstr;

// The filter semantics that are easy to get wrong, each checked both ways: evaluated on
// the record in memory and run as SQL by a view, over one small file.
class FilterSemantics : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(s.people().open());
        add("Smith", "", ymd(1980, 3, 15), "notes   ");
        add("smith", "12", ymd(1990, 12, 31), "");
        add("", "7abc", kNoDate, "   ");
        add("O'Hara", "Ann", ymd(2001, 5, 1), "x");
    }
    void add(const std::string& last, const std::string& first, Date dob, const std::string& memo) {
        RecordBuffer& b = s.people().buffer();
        b.clear();
        b.setText(bir::LASTNAME, last);
        b.setText(bir::FIRSTNAME, first);
        b.setDate(bir::DOB, dob);
        b.setMemo(memo);
        ASSERT_TRUE(s.people().insert());
    }
    // Last names of the matching records, in file order, found (a) by SQL and (b) in memory.
    std::pair<std::string, std::string> select(const std::string& filter) {
        ViewOptions o{-1, filter};
        o.bindings = {rptMonthBinding(12)};
        std::string bySql;
        View v(s.people(), o);
        while (v.next()) bySql += "[" + s.people().buffer().text(bir::LASTNAME) + "]";
        const auto f = Filter::parse(filter, birthdayFile(), o.bindings);
        EXPECT_TRUE(f) << f.error();
        std::string byEval;
        View all(s.people(), {});
        while (f && all.next()) {
            if (f->matches(s.people().buffer()))
                byEval += "[" + s.people().buffer().text(bir::LASTNAME) + "]";
        }
        return {bySql, byEval};
    }
    StoreFixture s;
};

TEST_F(FilterSemantics, SqlAndEvaluationAgree) {
    const std::pair<const char*, const char*> cases[] = {
        {"BIR:LastName = 'Smith'", "[Smith]"},        // texts compare with case
        {"BIR:LastName = 'Smith   '", "[Smith]"},     // trailing blanks do not count
        {"bir:lastname < 'b'", "[Smith][][O'Hara]"},  // character codes: 'S' < 'b' < 's'
        {"BIR:LASTNAME = 'O''Hara'", "[O'Hara]"},     // a quote inside a text
        {"BIR:FIRSTNAME = 12", "[smith]"},            // a text compared with a number
        {"BIR:FIRSTNAME = 7", "[]"},                  // "7abc" counts as 7
        {"BIR:FIRSTNAME > 0 AND BIR:FIRSTNAME < 10", "[]"},
        {"MONTH(BIR:DOB) = GLO:RptMonth", "[smith]"},  // the month, bound as the text "12"
        {"MONTH(BIR:DOB) = 0", "[]"},                  // no date has no month
        {"MONTH(BIR:FIRSTNAME) = 1", "[smith][]"},     // "12" and "7abc": days of January 1801
        {"NOT BIR:LASTNAME", "[]"},                    // a blank text is false
        {"BIR:NotesBig > ''", "[Smith][O'Hara]"},      // the memo, blanks trimmed
        {"CLIP(BIR:NOTESBIG) = 'notes'", "[Smith]"},
        {"BIR:DOB", "[Smith][smith][O'Hara]"},  // a number is true when not 0
        {"NOT (BIR:DOB > 0) OR BIR:LastName = 'O''Hara'", "[][O'Hara]"},
        {"BIR:DOB > 0 AND BIR:DOB < 60000 OR BIR:FIRSTNAME = 'Ann'", "[O'Hara]"},  // AND first
        {"  ( ( BIR:DOB<>0 ) )  ", "[Smith][smith][O'Hara]"},
        {"BIR:DOB >= 65000 AND BIR:DOB <= 66000", "[Smith]"},
    };
    for (const auto& [filter, expected] : cases) {
        SCOPED_TRACE(filter);
        const auto [bySql, byEval] = select(filter);
        EXPECT_EQ(bySql, expected);
        EXPECT_EQ(byEval, expected);
    }
    EXPECT_TRUE(s.messages.shown.empty());
}

std::string repeated(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// `terms` bare fields joined by OR.
std::string orChain(int terms) {
    return "BIR:DOB" + repeated(" OR BIR:DOB", terms - 1);
}

// The shape that nests deepest in SQL: MONTH() of a text and NOT of a comparison, one inside
// the other to the deepest nesting, as the first operand of an OR chain that uses the rest of
// the terms.
std::string deepestMix() {
    std::string x = "BIR:FIRSTNAME";
    int depth = 0, terms = 1;
    while (depth < kMaxFilterDepth) {
        if (depth % 3 == 0 || depth + 2 > kMaxFilterDepth) {
            x = "MONTH(" + x + ")";  // a call counts as a term too
            depth += 1;
            terms += 1;
        } else {
            x = "NOT (" + x + " = 1)";
            depth += 2;
            terms += 1;
        }
    }
    return x + repeated(" OR BIR:DOB", kMaxFilterTerms - terms);
}

// At the limits every shape parses and runs as SQL with the same rows as in memory; one step
// past them the parser refuses it, and the view reports "Filter Error" and reads nothing.
TEST_F(FilterSemantics, FiltersAtTheLimitsRunAndThosePastThemAreRefused) {
    const std::string all = "[Smith][smith][O'Hara]";
    const auto nots = [](int n) { return repeated("NOT ", n) + "BIR:DOB"; };
    const auto parens = [](int n) { return repeated("(", n) + "BIR:DOB" + repeated(")", n); };
    const auto months = [](int n) { return repeated("MONTH(", n) + "BIR:DOB" + repeated(")", n); };
    const std::pair<std::string, std::string> fits[] = {
        {orChain(kMaxFilterTerms), all},
        {"BIR:DOB" + repeated(" AND BIR:DOB", kMaxFilterTerms - 1), all},
        {nots(kMaxFilterDepth), kMaxFilterDepth % 2 == 0 ? all : ""},
        {parens(kMaxFilterDepth), all},
        {months(kMaxFilterDepth), ""},  // the month of a month is no day number
        {deepestMix(), all},
    };
    for (const auto& [filter, expected] : fits) {
        SCOPED_TRACE(filter);
        const auto [bySql, byEval] = select(filter);
        EXPECT_EQ(bySql, expected);
        EXPECT_EQ(byEval, expected);
    }
    EXPECT_TRUE(s.messages.shown.empty());

    const std::pair<std::string, const char*> refused[] = {
        {orChain(kMaxFilterTerms + 1), "too many terms"},
        {"1=1" + repeated(" OR 1=1", kMaxFilterTerms / 2), "too many terms"},
        {nots(kMaxFilterDepth + 1), "nested too deeply"},
        {parens(kMaxFilterDepth + 1), "nested too deeply"},
        {months(kMaxFilterDepth + 1), "nested too deeply"},
        {parens(100000), "nested too deeply"},
    };
    for (const auto& [filter, message] : refused) {
        SCOPED_TRACE(filter.substr(0, 60));
        const auto parsed = Filter::parse(filter, birthdayFile(), {});
        EXPECT_FALSE(parsed);
        EXPECT_THAT(parsed.error(), HasSubstr(message));
        s.messages.shown.clear();
        View v(s.people(), {-1, filter});
        EXPECT_FALSE(v.isValid());
        EXPECT_FALSE(v.next());
        s.people().errors().show(v.filterFailure());
        ASSERT_EQ(s.messages.shown.size(), 1u);
        EXPECT_EQ(s.messages.shown[0].caption, "Filter Error");
        EXPECT_LT(s.messages.shown[0].text.size(), 400u);  // the expression is cut short
    }
}

// MONTH() of any number: the month of a day number in the valid range, else 0, the same in
// memory and in SQL (no overflowing cast, no wrapping round to a real date).
TEST_F(FilterSemantics, MonthOfAnyNumberAgreesInMemoryAndInSql) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, int> months[] = {
        {0, 0},
        {3, 0},
        {4, 1},
        {4.9, 1},
        {-4, 0},
        {kLastDate, 12},
        {kLastDate + 0.5, 12},
        {kLastDate + 1, 0},
        {4294967300.0, 0},
        {-4294967300.0, 0},
        {1e300, 0},
        {-1e300, 0},
        {inf, 0},
        {-inf, 0},
        {nan, 0},
    };
    for (const auto& [n, month] : months) EXPECT_EQ(monthOfNumber(n), month) << n;

    for (const char* number : {"4294967300", "-4294967300", "2994627", "3", "0.5", "2994626",
                               "99999999999999999999999999", "4.5"}) {
        const std::string filter = std::string("MONTH(") + number +
                                   ") = " + std::to_string(monthOfNumber(textToNumber(number))) +
                                   " AND MONTH('" + number + "') = MONTH(" + number + ")";
        SCOPED_TRACE(filter);
        const auto [bySql, byEval] = select(filter);
        EXPECT_EQ(bySql, "[Smith][smith][][O'Hara]");
        EXPECT_EQ(byEval, bySql);
    }
}

// The filter cases of tests/fuzz/cases (filter_*): each runs with the same rows in SQL and
// in memory, or is refused with "Filter Error".
TEST_F(FilterSemantics, HostileCasesRunTheSameBothWaysOrAreRefused) {
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NATALIX_FUZZ_CASES)) {
        if (!entry.path().filename().string().starts_with("filter_")) continue;
        ++seen;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string filter{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        if (Filter::parse(filter, birthdayFile(), {rptMonthBinding(12)})) {
            const auto [bySql, byEval] = select(filter);
            EXPECT_EQ(bySql, byEval);
        } else {
            s.messages.shown.clear();
            View v(s.people(), {-1, filter});
            EXPECT_FALSE(v.next());
            s.people().errors().show(v.filterFailure());
            ASSERT_EQ(s.messages.shown.size(), 1u);
            EXPECT_EQ(s.messages.shown[0].caption, "Filter Error");
        }
    }
    EXPECT_EQ(seen, 4);
}

TEST(FilterParse, MalformedFiltersNameTheExpressionAndThePlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "expected a value at character 1"},
        {"(MONTH(BIR:DOB) = 5", "expected ')' at character 20"},
        {"BIR:NOPE = 1", "unknown name 'BIR:NOPE' at character 1"},
        {"REM:DATE = 1", "unknown name 'REM:DATE' at character 1"},
        {"MONTH(BIR:DOB) = = 5", "unexpected '=' at character 18"},
        {"BIR:LASTNAME = 'abc", "unterminated text at character 20"},
        {"YEAR(BIR:DOB) = 1980", "unknown function 'YEAR' at character 1"},
        {"BIR:DOB = 1 2", "unexpected text at character 13"},
        {"BIR:DOB = #", "unexpected '#' at character 11"},
        {"GLO:RptMonth = 1", "unknown name 'GLO:RptMonth'"},  // not bound for this view
    };
    for (const auto& [filter, message] : cases) {
        SCOPED_TRACE(filter);
        const auto parsed = Filter::parse(filter, birthdayFile(), {});
        EXPECT_FALSE(parsed);
        EXPECT_THAT(parsed.error(), HasSubstr(std::string("\"") + filter + "\""));
        EXPECT_THAT(parsed.error(), HasSubstr(message));
    }
}

TEST(FilterValue, TextsCountAsTheNumberTheyBeginWith) {
    const std::pair<const char*, double> cases[] = {
        {"12", 12}, {"  7abc", 7}, {"-3.5", -3.5}, {"abc", 0}, {"", 0}, {"12 ", 12}, {"+4", 4},
    };
    for (const auto& [text, number] : cases) EXPECT_DOUBLE_EQ(textToNumber(text), number) << text;
}

}  // namespace
}  // namespace ntx
