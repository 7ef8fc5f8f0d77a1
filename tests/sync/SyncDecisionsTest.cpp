// The sync's decisions without a server: the action for a person from what each side did, the
// field-by-field merge of a person changed on both sides, and the conflict's file name.
#include <gtest/gtest.h>

#include <QDateTime>
#include <optional>
#include <string>

#include "data/BirthdayFile.h"
#include "sync/SyncDecisions.h"

namespace ntx {
namespace {

// One row of the decision table: a label for SCOPED_TRACE, the five flags of a person's state in
// the order of the comment above kActions, and the action decideSync must return for them.
struct ActionCase {
    const char* what;
    PersonSides sides;
    SyncAction action;
};

// here, there, agreed, changed here, changed there
const ActionCase kActions[] = {
    {"in step", {true, true, true, false, false}, SyncAction::Nothing},
    {"new here", {true, false, false, false, false}, SyncAction::PutNew},
    {"changed here", {true, true, true, true, false}, SyncAction::PutChanged},
    {"changed there", {true, true, true, false, true}, SyncAction::TakeThere},
    {"changed on both sides", {true, true, true, true, true}, SyncAction::Merge},
    {"on both sides, no agreement kept", {true, true, false, true, true}, SyncAction::Merge},
    {"new there", {false, true, false, false, true}, SyncAction::AddHere},
    {"deleted here", {false, true, true, false, false}, SyncAction::DeleteThere},
    {"deleted here, changed there", {false, true, true, false, true}, SyncAction::AddHere},
    {"deleted there", {true, false, true, false, false}, SyncAction::DeleteHere},
    {"deleted there, changed here", {true, false, true, true, false}, SyncAction::KeepHereAsNew},
    {"deleted on both sides", {false, false, true, false, false}, SyncAction::ForgetState},
    {"never seen", {false, false, false, false, false}, SyncAction::Nothing},
};

// Every row goes through decideSync in one test, and SCOPED_TRACE puts the row's label into any
// failure so the failing row is named. The table expects a person deleted on one side but changed
// on the other to be kept (AddHere or KeepHereAsNew), never deleted. A person absent on both sides
// gives ForgetState only when an agreement was kept; with no agreement it gives Nothing.
TEST(SyncDecisions, EachSideOfAPersonGivesItsAction) {
    for (const ActionCase& c : kActions) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decideSync(c.sides), c.action);
    }
}

// Sizes the field slots to the birthday file's field list, so any field index a merge case names
// is in range. Only the last name is filled, which leaves the copies in a merge case equal except
// in the field under test.
RecordValues person(const std::string& last) {
    RecordValues v;
    v.fields.resize(birthdayFile().fields.size());
    v.fields[bir::LASTNAME].text = last;
    return v;
}

// One field's value in a person (the notes for kMemoField).
struct Value {
    std::string text;
    std::int64_t number = 0;
};

// kMemoField is not an index into `fields`, so it is routed to the memo string, and only the text
// is kept. A memo Value's number is therefore dropped.
void put(RecordValues& p, int field, const Value& v) {
    if (field == kMemoField) {
        p.memo = v.text;
        return;
    }
    p.fields[field] = FieldValue{v.text, v.number};
}

// Mirrors put. For the memo the number comes back as 0, which matches the default that every memo
// row uses.
Value get(const RecordValues& p, int field) {
    if (field == kMemoField) return {p.memo};
    return {p.fields[field].text, p.fields[field].number};
}

// Base, here and there differ only in `field`. In every row of kMerges, changedHere is true
// exactly when `merged` differs from `there`. For example, text changed alike merges to the value
// there already has and expects false.
struct MergeCase {
    const char* what;
    int field;
    std::optional<Value> base;  // none: no agreement kept
    Value here, there, merged;
    bool conflict;
    bool changedHere;
};

const MergeCase kMerges[] = {
    // A text field.
    {"text changed there", bir::MOBILEPHONE, Value{"1"}, {"1"}, {"2"}, {"2"}, false, false},
    {"text changed here", bir::MOBILEPHONE, Value{"1"}, {"3"}, {"1"}, {"3"}, false, true},
    {"text changed alike", bir::MOBILEPHONE, Value{"1"}, {"4"}, {"4"}, {"4"}, false, false},
    {"text changed apart", bir::MOBILEPHONE, Value{"1"}, {"3"}, {"2"}, {"3"}, true, true},
    {"text without base", bir::MOBILEPHONE, std::nullopt, {"3"}, {"2"}, {"3"}, true, true},
    // A date (a day number) and a time (hundredths of a second since midnight).
    {"date changed there",
     bir::DOB,
     Value{"", 70000},
     {"", 70000},
     {"", 70001},
     {"", 70001},
     false,
     false},
    {"date changed apart",
     bir::DOB,
     Value{"", 70000},
     {"", 70002},
     {"", 70001},
     {"", 70002},
     true,
     true},
    {"time changed there",
     bir::TIMEBORN,
     Value{"", 0},
     {"", 0},
     {"", 360001},
     {"", 360001},
     false,
     false},
    // A flag.
    {"flag changed here", bir::UPDATEAGE, Value{"", 1}, {"", 0}, {"", 1}, {"", 0}, false, true},
    // The long notes.
    {"notes changed there", kMemoField, Value{"a"}, {"a"}, {"b"}, {"b"}, false, false},
    {"notes changed apart", kMemoField, Value{"a"}, {"c"}, {"b"}, {"c"}, true, true},
    {"notes unchanged", kMemoField, Value{"a"}, {"a"}, {"a"}, {"a"}, false, false},
};

// A case with no base passes an empty optional, so mergeSynced sees no agreement. Expected: the
// one side that moved away from base wins; equal changes are no conflict; different changes, or no
// base at all, keep this computer's value and report a conflict.
TEST(SyncDecisions, TheMergeTakesEachFieldFromTheSideThatChangedItAndThisComputerWinsAConflict) {
    for (const MergeCase& c : kMerges) {
        SCOPED_TRACE(c.what);
        RecordValues here = person("Smith");
        RecordValues there = person("Smith");
        put(here, c.field, c.here);
        put(there, c.field, c.there);
        std::optional<RecordValues> base;
        if (c.base) {
            base = person("Smith");
            put(*base, c.field, *c.base);
        }
        const MergedPerson m = mergeSynced(base, here, there);
        EXPECT_EQ(get(m.person, c.field).text, c.merged.text);
        EXPECT_EQ(get(m.person, c.field).number, c.merged.number);
        EXPECT_EQ(m.conflict(), c.conflict);
        // The conflict list must hold exactly the tested field, not merely be non-empty.
        EXPECT_EQ(m.conflicts, c.conflict ? std::vector<int>{c.field} : std::vector<int>{});
        EXPECT_EQ(m.changedHere, c.changedHere);
    }
}

// Changes on the two sides fall in different fields, and the memo is among them, so all three must
// survive with no conflict. changedHere is true because the email here is not yet on the other
// side.
TEST(SyncDecisions, FieldsChangedOnEachSideAreMergedWithoutAConflict) {
    RecordValues base = person("Smith");
    RecordValues here = base;
    RecordValues there = base;
    here.fields[bir::EMAIL].text = "ann@example.org";
    there.fields[bir::MOBILEPHONE].text = "555 0100";
    there.memo = "from the phone";
    const MergedPerson m = mergeSynced(base, here, there);
    EXPECT_FALSE(m.conflict());
    EXPECT_TRUE(m.changedHere);
    EXPECT_EQ(m.person.fields[bir::EMAIL].text, "ann@example.org");
    EXPECT_EQ(m.person.fields[bir::MOBILEPHONE].text, "555 0100");
    EXPECT_EQ(m.person.memo, "from the phone");
}

// Expects slash, colon and backslash each replaced by an underscore: "O/Neil:\\x" becomes
// "O_Neil__x", two underscores for the colon and backslash together. The time in the name uses
// dashes, and an empty name falls back to "person".
TEST(SyncDecisions, AConflictsFileNameHoldsNoSeparator) {
    RecordValues p = person("O/Neil:\\x");
    p.fields[bir::FIRSTNAME].text = "Ann";
    const QDateTime when(QDate(2026, 3, 15), QTime(9, 5, 7));
    EXPECT_EQ(conflictFileName(p, when), "O_Neil__x Ann 2026-03-15 09-05-07");
    EXPECT_EQ(conflictFileName(person(""), when), "person 2026-03-15 09-05-07");
}

}  // namespace
}  // namespace ntx
