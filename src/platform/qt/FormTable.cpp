/*
 * Builds a page's controls from a table of FormRow entries into a QGridLayout on the page.
 * sharedCells finds the grid cells that several rows use, and each such cell gets a horizontal
 * line made on first use. Each control is made, named, given its tip and accessible name, and made
 * the buddy of a preceding prompt. The bind callback then sees it, and it is hidden or placed in
 * its line or grid cell.
 */
#include "platform/qt/FormTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <map>
#include <utility>

#include "platform/qt/Artwork.h"
#include "platform/qt/GreyControls.h"

namespace ntx {
namespace {

QString text(const char* s) {
    return QString::fromUtf8(s);
}

// Returns a new control owned by the page for each kind it makes; for Made it returns the page's
// existing direct child of that name.
QWidget* make(const FormRow& row, QWidget* page) {
    switch (row.kind) {
        case FormControl::Entry:
        case FormControl::Display:
            return new QLineEdit(page);
        case FormControl::Check:
            return new QCheckBox(text(row.text), page);
        case FormControl::Memo:
            return new QPlainTextEdit(page);
        case FormControl::Button: {
            auto* button = new QPushButton(text(row.text), page);
            // An icon is looked up only when the row names one.
            if (*row.icon != '\0') button->setIcon(artworkIcon(text(row.icon)));
            return button;
        }
        case FormControl::Prompt:
        case FormControl::Label:
            return new QLabel(text(row.text), page);
        case FormControl::GreyLabel:
            return greyLabel(text(row.text), page);
        case FormControl::FieldText: {
            auto* label = new QLabel(page);
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            // Names and addresses are shown as typed, never read as markup.
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case FormControl::Made:
            // Only direct children of the page match, so a control made inside a nested widget is
            // not found and yields null.
            return page->findChild<QWidget*>(text(row.name), Qt::FindDirectChildrenOnly);
        case FormControl::LineStretch:
        case FormControl::GrowingRow:
            // LineStretch and GrowingRow make no control; buildFormTable handles both before it
            // calls make.
            break;
    }
    return nullptr;
}

using CellKey = std::pair<int, int>;

// The cells that more than one row shares: each holds a line.
std::map<CellKey, QHBoxLayout*> sharedCells(std::span<const FormRow> rows) {
    // Hidden rows and GrowingRow rows are not counted. A LineStretch row does count, so one
    // control beside a LineStretch still gets a line; two rows at row 2, column 1 make that cell
    // shared.
    std::map<CellKey, int> count;
    for (const FormRow& row : rows)
        if (row.at.row >= 0 && row.kind != FormControl::GrowingRow)
            ++count[{row.at.row, row.at.column}];
    std::map<CellKey, QHBoxLayout*> lines;
    for (const auto& [cell, n] : count)
        if (n > 1) lines[cell] = nullptr;
    return lines;
}

}  // namespace

FormControls buildFormTable(QWidget* page, std::span<const FormRow> rows, const BindControl& bind) {
    auto* grid = new QGridLayout(page);
    FormControls controls(grid);
    std::map<CellKey, QHBoxLayout*> lines = sharedCells(rows);
    // The line of a shared cell, put into the grid when its first row comes.
    auto lineAt = [&](const FormCell& at) -> QHBoxLayout* {
        const auto it = lines.find({at.row, at.column});
        if (it == lines.end()) return nullptr;
        // The line is created and added to the grid the first time its cell is asked for, with the
        // span and position of that first row.
        if (it->second == nullptr) {
            it->second = new QHBoxLayout;
            grid->addLayout(it->second, at.row, at.column, at.rowSpan, at.columnSpan);
        }
        return it->second;
    };
    QLabel* prompt = nullptr;
    for (const FormRow& row : rows) {
        if (row.kind == FormControl::GrowingRow) {
            grid->setRowStretch(row.at.row, 1);
            continue;
        }
        if (row.kind == FormControl::LineStretch) {
            lineAt(row.at)->addStretch(1);
            continue;
        }
        QWidget* control = make(row, page);
        // Hits when a Made row names no child of the page.
        Q_ASSERT_X(control != nullptr, "buildFormTable", row.name);
        // Unnamed controls are laid out but cannot be fetched through FormControls::get.
        if (*row.name != '\0') {
            control->setObjectName(text(row.name));
            controls.add(control->objectName(), control);
        }
        if (*row.tip != '\0') control->setToolTip(text(row.tip));
        if (*row.accessible != '\0') control->setAccessibleName(text(row.accessible));
        // The prompt becomes the buddy of whatever control comes next, hidden or not, and only one
        // control follows a prompt.
        if (prompt != nullptr) prompt->setBuddy(control);
        prompt = row.kind == FormControl::Prompt ? static_cast<QLabel*>(control) : nullptr;
        if (bind) bind(row, control);
        // kHidden has row -1, so such controls are made, named and bound but never enter the
        // layout.
        if (row.at.row < 0) {
            control->hide();
        } else if (QHBoxLayout* line = lineAt(row.at)) {
            // In a shared cell the row's stretch sets its share of the line; its alignment is not
            // used.
            line->addWidget(control, row.stretch);
        } else {
            grid->addWidget(control, row.at.row, row.at.column, row.at.rowSpan, row.at.columnSpan,
                            row.at.align);
        }
    }
    return controls;
}

}  // namespace ntx
