/*
 * Tests how a View over the people store reads records in each key's order, forward and backward,
 * and how it counts them. It also covers starting from the buffer's values, limiting reading to a
 * range of leading key values, applying quoted filters and reporting a malformed one. The
 * BirthdayViews fixture opens the people file and fills it with one fixed set of people before
 * each test. Its read helper builds a fresh View and drains it through readAll into "last/first"
 * labels. The filter test checks the view's selection against Filter::parse and matches run on
 * each record in memory. A last test adds 700 people so that reading has to cross chunk
 * boundaries.
 */
#include "platform/store/View.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "data/Globals.h"
#include "support/Fixtures.h"

namespace ntx {
namespace {

using test::addPeople;
using test::addReminders;
using test::readAll;
using test::StoreFixture;
using test::ymd;
using ::testing::ElementsAreArray;
using Names = std::vector<std::string>;

class BirthdayViews : public ::testing::Test {
  protected:
    // ASSERT_TRUE here ends the test when the file cannot open, so addPeople never writes to a
    // closed file.
    void SetUp() override {
        ASSERT_TRUE(s.people().open());
        addPeople(s);
    }
    // A new View is built on each call, so no position carries over between reads; with backward
    // set, readAll reads from the end towards the start.
    Names read(ViewOptions o, bool backward = false) {
        View v(s.people(), std::move(o));
        return readAll(v, s.people(), backward);
    }
    StoreFixture s;
};

// Each key's order and which people it holds: text without regard to case (accented
// letters beside their base letters), the age descending inside a month, and records with
// all key fields empty left out.
// A view that reads only some fields still goes on from row to row in key order (the key's
// fields come along), leaves the other fields blank, and still fills the record buffer whole.
TEST_F(BirthdayViews, FieldSelectionReadsOnlyThoseFieldsAndStillPagesInKeyOrder) {
    ViewOptions o{birkey::NameKey};
    // Only DOB is selected; the key's own fields still arrive with each row, as the label below
    // relies on.
    o.fields = FieldSelection{{bir::DOB}, false};
    View v(s.people(), o);
    Names names;
    // A null position means reading starts at the beginning of the key.
    const KeyPosition* from = nullptr;
    std::optional<KeyPosition> last;
    for (;;) {
        // Asks for at most two rows after the position in from; an empty result means the key is
        // exhausted and ends the loop.
        auto rows = v.readRows(from, false, 2);
        ASSERT_TRUE(rows);
        if (rows->empty()) break;
        for (const ViewRow& r : *rows) {
            // The name fields are not selected, yet they are filled because they belong to
            // NameKey.
            names.push_back(r.values.fields[bir::LASTNAME].text + "/" +
                            r.values.fields[bir::FIRSTNAME].text);
            // EMAIL is outside both the selection and the key, so it stays blank, and AGE stays
            // zero.
            EXPECT_TRUE(r.values.fields[bir::EMAIL].text.empty());
            EXPECT_EQ(r.values.fields[bir::AGE].number, 0);
        }
        // The next page starts after this position, built from the last row's values and its
        // rowid, so equal key values can still be told apart.
        last = KeyPosition{rows->back().values, rows->back().rowid};
        // last lives outside the loop, so from still points at valid storage when readRows runs on
        // the next pass.
        from = &*last;
    }
    EXPECT_THAT(names, ElementsAreArray(read({birkey::NameKey})));
    ViewOptions byDate{birkey::DateKey};
    byDate.fields = FieldSelection{{bir::DOB}, false};
    // Same DOB-only selection, but next() fills the whole record buffer, so fields outside the
    // selection are readable afterwards.
    View whole(s.people(), byDate);
    ASSERT_TRUE(whole.next());  // the eldest: Zed, 50, with an e-mail address
    EXPECT_EQ(s.people().buffer().number(bir::AGE), 50);
    EXPECT_EQ(s.people().buffer().text(bir::EMAIL), "zed@example.org");
}

TEST_F(BirthdayViews, EachKeysOrderAndMembership) {
    struct Case {
        int key;
        Names expected;
    };
    // The label "/" is the person with empty names; NameKey leaves that person out, and the
    // date-based keys leave out the person with no date.
    const Case cases[] = {
        {birkey::NameKey,
         {"Baby/New", "élodie/X", "Élodie/Y", "Nobody/Nodate", "smith/Ann", "Smith/bob",
          "Zed/Adam"}},
        {birkey::DateKey,
         {"Zed/Adam", "Smith/bob", "smith/Ann", "Élodie/Y", "élodie/X", "/", "Baby/New"}},
        {birkey::ByAgeKey, {"/", "élodie/X", "Élodie/Y", "smith/Ann", "Smith/bob", "Zed/Adam"}},
        {birkey::MonthKey,
         {"élodie/X", "smith/Ann", "Zed/Adam", "Élodie/Y", "/", "Baby/New", "Smith/bob"}},
        {birkey::BirthdayMonthKey,
         {"élodie/X", "smith/Ann", "Élodie/Y", "/", "Baby/New", "Zed/Adam", "Smith/bob"}},
    };
    for (const Case& c : cases) {
        // The key's name appears in any failure message, so a failing case is easy to find.
        SCOPED_TRACE(birthdayFile().keys[c.key].name);
        EXPECT_THAT(read({c.key}), ElementsAreArray(c.expected));
        Names reversed = c.expected;
        std::reverse(reversed.begin(), reversed.end());
        // Reading backward must give exactly the reverse of the forward order.
        EXPECT_THAT(read({c.key}, true), ElementsAreArray(reversed));
        View v(s.people(), {c.key});
        // count() must agree with the number of records a full read yields.
        EXPECT_EQ(v.count(), static_cast<std::int64_t>(c.expected.size()));
    }
}

TEST_F(BirthdayViews, ReadingStartsFromTheValuesInTheBuffer) {
    View v(s.people(), {birkey::NameKey});
    // The buffer is cleared first so that no value left from earlier becomes part of the starting
    // key.
    s.people().buffer().clear();
    s.people().buffer().setText(bir::LASTNAME, "SMITH");
    // With only LASTNAME set to "SMITH", reading starts at the first last name equal to it
    // regardless of case, so the lower-case entry comes first.
    v.setStartFromBuffer();
    EXPECT_THAT(readAll(v, s.people()), ElementsAreArray({"smith/Ann", "Smith/bob", "Zed/Adam"}));
    s.people().buffer().clear();
    s.people().buffer().setText(bir::LASTNAME, "smith");
    s.people().buffer().setText(bir::FIRSTNAME, "ANN");
    // Reading backward from a start that matches a record includes that record, then steps to the
    // earlier ones.
    v.setStartFromBuffer();
    EXPECT_THAT(
        readAll(v, s.people(), true),
        ElementsAreArray({"smith/Ann", "Nobody/Nodate", "Élodie/Y", "élodie/X", "Baby/New"}));
}

TEST_F(BirthdayViews, ARangeHoldsTheLeadingKeyValuesOfTheBuffer) {
    s.people().buffer().clear();
    s.people().buffer().setNumber(bir::MONTHTAG, 5);
    ViewOptions o{birkey::BirthdayMonthKey};
    // One range component keeps only records whose first key field equals the buffer's MONTHTAG,
    // here 5, so exactly the four May people are read and counted.
    o.rangeComponents = 1;
    View v(s.people(), o);
    EXPECT_EQ(v.count(), 4);
    EXPECT_THAT(readAll(v, s.people()),
                ElementsAreArray({"Élodie/Y", "/", "Baby/New", "Zed/Adam"}));
}

TEST_F(BirthdayViews, DirectionsMayChangeWhileReading) {
    View v(s.people(), {birkey::NameKey});
    // After three forward steps on NameKey the view sits on the third record in name order.
    ASSERT_TRUE(v.next() && v.next() && v.next());
    EXPECT_EQ(test::label(s.people().buffer()), "Élodie/Y");
    // One step back lands on the record just before, and one step forward returns to the same
    // record, so turning never skips or repeats a row.
    ASSERT_TRUE(v.previous());
    EXPECT_EQ(test::label(s.people().buffer()), "élodie/X");
    ASSERT_TRUE(v.next());
    EXPECT_EQ(test::label(s.people().buffer()), "Élodie/Y");
}

// Every filter the windows and reports use, over the same people; the SQL that the view
// runs selects exactly what evaluating the filter record by record selects.
TEST_F(BirthdayViews, QuotedFiltersSelectTheRightPeople) {
    struct Case {
        std::string filter;
        int key;
        Names expected;
    };
    // The four people born in May, in birthday-month order; several cases expect exactly this
    // list.
    const Names may = {"Élodie/Y", "/", "Baby/New", "Zed/Adam"};
    // The first two cases differ only in spacing, so extra blanks inside a filter must not change
    // what it selects.
    std::vector<Case> cases = {
        {"(MONTH(BIR:DOB) = 5)", birkey::BirthdayMonthKey, may},
        {"(MONTH(BIR:DOB)  = 5)", birkey::BirthdayMonthKey, may},
        {"(MONTH(BIR:DOB) = 2)", birkey::BirthdayMonthKey, {}},
        {"(MONTH(BIR:DOB) = 11)", birkey::BirthdayMonthKey, {"Smith/bob"}},
        {"BIR:SkipPrintBirth = 0",
         birkey::NameKey,
         {"Baby/New", "élodie/X", "Élodie/Y", "Nobody/Nodate", "Smith/bob", "Zed/Adam"}},
        {"MONTH(BIR:DOB) = GLO:RptMonth AND BIR:SkipPrintBirth = 0", birkey::BirthdayMonthKey, may},
        {"BIR:SkipPrintBirth = 1 OR BIR:UpdateAge = 1 OR BIR:DOB = 0",
         birkey::NameKey,
         {"Nobody/Nodate", "smith/Ann", "Zed/Adam"}},
        {"CLIP(BIR:HomePhone) > '' OR CLIP(BIR:WorkPhone) > ''  OR CLIP(BIR:MobilePhone) > '' OR "
         "CLIP(BIR:Fax)>''",
         birkey::NameKey,
         {"smith/Ann"}},
        {"CLIP(BIR:Email) > '' ", birkey::NameKey, {"Zed/Adam"}},
        {"BIR:UpdateAge=0",
         -1,
         {"smith/Ann", "Élodie/Y", "Nobody/Nodate", "/", "Smith/bob", "élodie/X", "Baby/New"}},
    };
    // Each dated person's birth month, used to build twelve more cases, one per month; a month
    // with nobody, such as 2, expects an empty list.
    const std::pair<const char*, int> monthOf[] = {
        {"élodie/X", 1}, {"smith/Ann", 3}, {"Élodie/Y", 5},  {"/", 5},
        {"Baby/New", 5}, {"Zed/Adam", 5},  {"Smith/bob", 11}};
    for (int m = 1; m <= 12; ++m) {
        Names expected;
        for (const auto& [who, month] : monthOf) {
            if (month == m) expected.emplace_back(who);
        }
        cases.push_back(
            {"(MONTH(BIR:DOB) = " + std::to_string(m) + ")", birkey::BirthdayMonthKey, expected});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        ViewOptions o{c.key, c.filter};
        // The binding gives GLO:RptMonth the value 5; filters that do not name it are unaffected.
        o.bindings = {rptMonthBinding(5)};
        EXPECT_THAT(read(o), ElementsAreArray(c.expected));
        View counted(s.people(), o);
        EXPECT_EQ(counted.count(), static_cast<std::int64_t>(c.expected.size()));

        // The same filter evaluated on each record in memory.
        const auto f = Filter::parse(c.filter, birthdayFile(), o.bindings);
        ASSERT_TRUE(f) << f.error();
        // An unfiltered view over the same key, so both ways see the same records in the same
        // order before the filter is applied.
        View all(s.people(), {c.key});
        Names byEvaluation;
        while (all.next()) {
            if (f->matches(s.people().buffer()))
                byEvaluation.push_back(test::label(s.people().buffer()));
        }
        EXPECT_THAT(byEvaluation, ElementsAreArray(c.expected));
    }
    // No valid filter should have shown any message across all the cases.
    EXPECT_TRUE(s.messages.shown.empty());
}

TEST_F(BirthdayViews, TheChosenMonthSelectsItsPeople) {
    const std::pair<int, std::int64_t> cases[] = {
        {3, 0},   // the only March person is left out of reports
        {11, 1},  //
        {0, 0},   // no month chosen yet: nobody
    };
    // A fresh View and binding for each month, so one month's count cannot leak into the next.
    for (const auto& [month, count] : cases) {
        ViewOptions o{birkey::BirthdayMonthKey,
                      "MONTH(BIR:DOB) = GLO:RptMonth AND BIR:SkipPrintBirth = 0"};
        o.bindings = {rptMonthBinding(month)};
        EXPECT_EQ(View(s.people(), o).count(), count) << month;
    }
}

TEST_F(BirthdayViews, AMalformedFilterIsReportedAndSelectsNothing) {
    // The closing parenthesis is missing; the text is 19 characters long, so the expected ')' is
    // reported at character 20, just past its end.
    View v(s.people(), {birkey::NameKey, "(MONTH(BIR:DOB) = 5"});
    // An invalid view reads nothing and counts zero, and it shows no message itself.
    EXPECT_FALSE(v.isValid());
    EXPECT_FALSE(v.next());
    EXPECT_EQ(v.count(), 0);
    EXPECT_TRUE(s.messages.shown.empty());  // the caller shows it, once
    // The caller shows the stored failure through the file's error handler; that yields one
    // message with the "Filter Error" caption.
    s.people().errors().show(v.filterFailure());
    ASSERT_EQ(s.messages.shown.size(), 1u);
    EXPECT_EQ(s.messages.shown[0].caption, "Filter Error");
    EXPECT_THAT(s.messages.shown[0].text,
                ::testing::HasSubstr("\"(MONTH(BIR:DOB) = 5\": expected ')' at character 20"));
}

TEST(ReminderViews, QuotedFiltersAndKeys) {
    StoreFixture s;
    ASSERT_TRUE(s.reminders().open());
    addReminders(s);
    struct Case {
        std::string filter;
        int key;
        Names expected;
    };
    // An empty filter string means no filter, so these first rows check the keys' plain order.
    const Case cases[] = {
        {"", remkey::DateKey, {"Car service", "tax return", "Dentist", "Party"}},
        {"", remkey::DescriptionKey, {"Car service", "Dentist", "Party", "tax return"}},
        {"", remkey::MonthKey, {"Car service", "tax return", "Dentist", "Party"}},
        {"(MONTH(REM:Date) = 4)", remkey::DateKey, {"tax return", "Dentist"}},
        {"(MONTH(REM:Date) = 2)", remkey::DateKey, {}},
        {"MONTH(REM:Date) = GLO:RptMonth AND REM:ExcludeFromPrint = 0",
         remkey::MonthKey,
         {"Dentist"}},
        {"REM:ExcludeFromPrint = 0", remkey::MonthKey, {"Car service", "Dentist", "Party"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        ViewOptions o{c.key, c.filter};
        // Month 4 is bound, so the GLO:RptMonth case keeps April reminders that are not excluded
        // from print.
        o.bindings = {rptMonthBinding(4)};
        View v(s.reminders(), o);
        EXPECT_THAT(readAll(v, s.reminders()), ElementsAreArray(c.expected));
    }
}

// Reading goes on correctly across the chunks a view fetches, in both directions.
TEST(LargeViews, ReadAcrossChunksInBothDirections) {
    StoreFixture s;
    ASSERT_TRUE(s.people().open());
    Names expected;
    for (int i = 0; i < 700; ++i) {
        char name[16];
        // 37 and 700 share no factor, so i from 0 to 699 yields each name P0000 to P0699 exactly
        // once in scrambled order; for example i = 19 gives 703 % 700 = 3, that is P0003.
        std::snprintf(name, sizeof name, "P%04d", (i * 37) % 700);
        s.addPerson(
            {.last = name, .dob = ymd(1950 + i % 50, 1 + i % 12, 1 + i % 28), .age = 1 + i % 90});
    }
    for (int i = 0; i < 700; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%04d/", i);
        expected.emplace_back(name);
    }
    View v(s.people(), {birkey::NameKey});
    EXPECT_THAT(readAll(v, s.people()), ElementsAreArray(expected));
    // reset returns the view to its start, so the backward read begins at the last record.
    v.reset();
    Names backward = readAll(v, s.people(), true);
    std::reverse(backward.begin(), backward.end());
    EXPECT_THAT(backward, ElementsAreArray(expected));
    View monthly(s.people(), {birkey::MonthKey, "(MONTH(BIR:DOB) = 5)"});
    std::int64_t n = 0;
    std::int64_t lastMonth = 0;
    std::int64_t lastAge = 1000;
    while (monthly.next()) {
        ++n;
        const auto& b = s.people().buffer();
        EXPECT_EQ(b.number(bir::MONTHTAG), 5);
        // Within May the MonthKey order puts higher ages first; the first May record is only
        // checked against 1000, because lastMonth is not yet 5.
        EXPECT_LE(b.number(bir::AGE), lastMonth == 5 ? lastAge : 1000);
        lastMonth = b.number(bir::MONTHTAG);
        lastAge = b.number(bir::AGE);
    }
    EXPECT_EQ(n, monthly.count());
    // Month 5 comes from i % 12 == 4, that is i = 4, 16, ... 688, which gives 58 people.
    EXPECT_GT(n, 50);
}

}  // namespace
}  // namespace ntx
