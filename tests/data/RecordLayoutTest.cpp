/*
 * Checks the Birthday and Reminder record layouts and how a RecordBuffer stores values. Text is
 * cut to its width in characters, numbers are held to their type's range, the memo is capped, and
 * clear() resets every field, the memo and the position.
 */
#include <gtest/gtest.h>

#include "data/BirthdayFile.h"
#include "data/ReminderFile.h"
#include "platform/format/Text.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {
namespace {

// One expected layout: the file definition, with the field count and record length it must have.
struct LayoutCase {
    const FileDef* def;
    std::size_t fieldCount;
    int recordLength;
};

// Offsets follow one another without gaps and add up to the record length; each size is
// what the field's type takes.
TEST(RecordLayout, FieldsTileTheRecord) {
    // ASSERT on the count stops a layout with extra or missing fields before the offset walk
    // reports misleading offsets.
    const LayoutCase cases[] = {{&birthdayFile(), 54, 1409}, {&reminderFile(), 29, 593}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.def->label);
        ASSERT_EQ(c.def->fields.size(), c.fieldCount);
        EXPECT_EQ(c.def->recordLength, c.recordLength);
        int offset = 0;
        for (const FieldDef& f : c.def->fields) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(f.offset, offset);
            // storageSize gets the declared size and digits too, because a field's byte width
            // depends on them as well as on its type.
            EXPECT_EQ(f.size, storageSize(f.type, f.size, f.digits));
            offset += f.size;
        }
        EXPECT_EQ(offset, c.recordLength);
    }
}

// A prefix is matched without regard to case, may be left out, and must name this file: a REM:
// name in the Birthday file gives -1.
TEST(RecordLayout, NamesResolveWithOrWithoutPrefixInAnyCase) {
    const FileDef& b = birthdayFile();
    EXPECT_EQ(b.fieldIndex("BIR:LASTNAME"), bir::LASTNAME);
    EXPECT_EQ(b.fieldIndex("bir:SkipPrintBirth"), bir::SKIPPRINTBIRTH);
    EXPECT_EQ(b.fieldIndex("dob"), bir::DOB);
    EXPECT_EQ(b.fieldIndex("REM:DATE"), -1);
    // The memo has its own name; the NOTES field is an ordinary field and is not taken for it.
    EXPECT_TRUE(b.isMemoName("BIR:NotesBig"));
    EXPECT_FALSE(b.isMemoName("BIR:NOTES"));
    EXPECT_EQ(b.keyIndex("BIR:BirthdayMonthKey"), birkey::BirthdayMonthKey);
    EXPECT_EQ(reminderFile().fieldIndex("REM:MonthTag2"), rem::MONTHTAG2);
    EXPECT_EQ(b.qualifiedName(bir::AGE), "BIR:AGE");
}

TEST(RecordBuffer, TextIsCutToItsWidthInCharactersAndKeptWithoutTrailingBlanks) {
    RecordBuffer r(birthdayFile());
    // The width counts characters, not bytes: each É or é takes two UTF-8 bytes, yet the 35
    // characters keep exactly 25 (8+1+8+1+7).
    r.setText(bir::LASTNAME, "Ébéniste-Ébéniste-Ébéniste-Ébéniste");  // 35 characters
    EXPECT_EQ(r.text(bir::LASTNAME), "Ébéniste-Ébéniste-Ébénist");
    r.setText(bir::FIRSTNAME, "  Ann   ");
    // Only trailing blanks go; the two leading blanks stay.
    EXPECT_EQ(r.text(bir::FIRSTNAME), "  Ann");
    r.setText(bir::PHOTOIMAGEPATH, std::string(200, 'x'));  // CSTRING(128): 127 characters
    EXPECT_EQ(r.text(bir::PHOTOIMAGEPATH).size(), 127u);
}

TEST(RecordBuffer, NumbersStayInTheirTypesRange) {
    RecordBuffer r(birthdayFile());
    // Out-of-range values are held at the nearest bound rather than wrapped: 1234 gives 999, 70000
    // gives 32767, and -1 gives 0.
    r.setNumber(bir::AGE, 1234);  // DECIMAL(3,0)
    EXPECT_EQ(r.number(bir::AGE), 999);
    r.setNumber(bir::MONTHTAG, 70000);  // SHORT
    EXPECT_EQ(r.number(bir::MONTHTAG), 32767);
    r.setNumber(bir::UPDATEAGE, -1);  // BYTE
    EXPECT_EQ(r.number(bir::UPDATEAGE), 0);
}

TEST(RecordBuffer, MemoKeepsTwoThousandCharacters) {
    RecordBuffer r(reminderFile());
    std::string text;
    // Even indexes add "a", so character 2000 is an "a"; the text has 2001 characters but 3001
    // bytes.
    for (int i = 0; i < 2001; ++i) text += (i % 2 ? "é" : "a");
    r.setMemo(text);
    EXPECT_EQ(characterCount(r.memo()), 2000u);
    EXPECT_EQ(r.memo(), text.substr(0, text.size() - 1));  // the last "a" is cut
}

TEST(RecordBuffer, ClearBlanksEveryFieldAndTheMemo) {
    RecordBuffer r(birthdayFile());
    // Each field is set by its own kind, so clear() is checked on every text and numeric field
    // alike.
    for (std::size_t i = 0; i < birthdayFile().fields.size(); ++i) {
        const int f = static_cast<int>(i);
        if (birthdayFile().fields[i].isText()) {
            r.setText(f, "x");
        } else {
            r.setNumber(f, 1);
        }
    }
    r.setMemo("notes");
    r.clear();
    for (std::size_t i = 0; i < birthdayFile().fields.size(); ++i) {
        SCOPED_TRACE(birthdayFile().fields[i].name);
        EXPECT_EQ(r.text(static_cast<int>(i)), "");
        EXPECT_EQ(r.number(static_cast<int>(i)), 0);
    }
    EXPECT_EQ(r.memo(), "");
    // clear() also puts the position back to 0.
    EXPECT_EQ(r.position(), 0);
}

}  // namespace
}  // namespace ntx
