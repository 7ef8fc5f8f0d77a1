#include "platform/qt/FormTable.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ntx {
namespace {

using enum FormControl;

// Two lines of a page: a prompt and entry, a button and a label sharing one cell with the
// rest of the line's width after them, a hidden entry with its prompt, and a tick box.
constexpr FormRow kPage[] = {
    {Prompt, "NAME:PROMPT", "&Name:", at(0, 0)},
    {Entry, "NAME", "", at(0, 1, 1, 2), 3, "s20", "Who it is"},
    {Button, "PICK", "...", at(1, 1), -1, "", "Pick one", "", "Pick a name"},
    {Label, "", "beside", at(1, 1)},
    {LineStretch, "", "", at(1, 1)},
    {Prompt, "SECRET:PROMPT", "&Secret:", kHidden},
    {Entry, "SECRET", "", kHidden, 4, "s5"},
    {Check, "TICK", "&Tick", at(2, 0, 1, 3, Qt::AlignRight), 5},
    {GrowingRow, "", "", at(3, 0)},
};

TEST(FormTable, MakesEachRowsControlInTheOrderOfTheRowsAndLaysThemOut) {
    QWidget page;
    std::vector<std::pair<std::string, int>> bound;
    const FormControls c = buildFormTable(&page, kPage, [&](const FormRow& row, QWidget* control) {
        bound.emplace_back(row.name, row.field);
        EXPECT_EQ(control->objectName(), row.name);
    });
    // Every row that makes a control is bound once, in table order.
    const std::vector<std::pair<std::string, int>> expected = {
        {"NAME:PROMPT", -1},   {"NAME", 3},   {"PICK", -1}, {"", -1},
        {"SECRET:PROMPT", -1}, {"SECRET", 4}, {"TICK", 5}};
    EXPECT_EQ(bound, expected);

    // Captions, tips, accessible names and prompts' buddies come from the rows.
    EXPECT_EQ(c.get<QLabel>("NAME:PROMPT")->buddy(), c.get("NAME"));
    EXPECT_EQ(c.get("NAME")->toolTip(), "Who it is");
    EXPECT_EQ(c.get<QPushButton>("PICK")->text(), "...");
    EXPECT_EQ(c.get("PICK")->accessibleName(), "Pick a name");
    EXPECT_EQ(c.get<QCheckBox>("TICK")->text(), "&Tick");
    EXPECT_EQ(c.get<QLabel>("SECRET:PROMPT")->buddy(), c.get("SECRET"));

    // The grid: spans and alignment as given; the button and the label side by side in one
    // line in their shared cell, with the spare width after them.
    QGridLayout* grid = c.grid();
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(c.get("NAME")), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ((std::vector{row, column, rowSpan, columnSpan}), (std::vector{0, 1, 1, 2}));
    auto* tick = grid->itemAt(grid->indexOf(c.get("TICK")));
    EXPECT_EQ(tick->alignment(), Qt::AlignRight);
    auto* line = qobject_cast<QHBoxLayout*>(grid->itemAtPosition(1, 1)->layout());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count(), 3);
    EXPECT_EQ(line->itemAt(0)->widget(), c.get("PICK"));
    EXPECT_EQ(qobject_cast<QLabel*>(line->itemAt(1)->widget())->text(), "beside");
    EXPECT_NE(line->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(grid->rowStretch(3), 1);

    // A hidden row is made but never laid out or shown.
    EXPECT_EQ(grid->indexOf(c.get("SECRET")), -1);
    page.show();
    EXPECT_FALSE(c.get("SECRET")->isVisible());
    EXPECT_FALSE(c.get("SECRET:PROMPT")->isVisible());
    EXPECT_TRUE(c.get("NAME")->isVisible());

    // Tab goes through the controls in the order of the rows.
    EXPECT_EQ(c.get("NAME")->nextInFocusChain(), c.get("PICK"));
}

}  // namespace
}  // namespace ntx
