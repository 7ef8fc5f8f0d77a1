#pragma once
// A page of a window described as data: one row a control (its kind, use name, caption, cell
// of the page's grid, field and picture, tip, icon, accessible name), made in the order of the
// rows, which is also the order the Tab key goes through them. The forms and panels keep their
// controls in such tables and only what the controls do in code.
//
// Rows that share one cell are laid out side by side in a line in that cell, each taking
// its `stretch` of the line's spare width. A prompt names the control of the row after it
// (its buddy). A row in kHidden is made and hidden, never laid out.

#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <span>

class QGridLayout;

namespace ntx {

enum class FormControl {
    Entry,        // a line to type into (QLineEdit), bound to `field` through `picture`
    Display,      // a line that only shows `field`
    Check,        // a check box
    Memo,         // several lines of text (QPlainTextEdit)
    Button,       // a push button
    Prompt,       // a label naming the next row's control
    Label,        // a label of its own
    GreyLabel,    // a label in the windows' grey
    FieldText,    // a label showing `field` as typed: selectable, never read as markup
    Made,         // a control the window made itself on the page, named `name`, placed here
    LineStretch,  // the spare width of its cell's line
    GrowingRow,   // the grid row (`at.row`) that takes the page's spare height
};

struct FormCell {
    int row = -1;
    int column = -1;
    int rowSpan = 1;
    int columnSpan = 1;
    Qt::Alignment align = {};
};

// The cell at `row` and `column`, spanning `rowSpan` rows and `columnSpan` columns.
[[nodiscard]] constexpr FormCell at(int row, int column, int rowSpan = 1, int columnSpan = 1,
                                    Qt::Alignment align = {}) {
    return {row, column, rowSpan, columnSpan, align};
}

// A control that is made but never shown.
inline constexpr FormCell kHidden{};

struct FormRow {
    FormControl kind;
    const char* name = "";  // the objectName: the use name without its "?"
    const char* text = "";  // the caption of a button, check box or label
    FormCell at = kHidden;
    int field = -1;
    const char* picture = "";
    const char* tip = "";
    const char* icon = "";        // an artwork icon's name
    const char* accessible = "";  // the accessible name, where the control's text gives none
    int stretch = 0;              // its share of a line's spare width
};

// The controls a table made, by use name, and the page's grid.
class FormControls {
  public:
    explicit FormControls(QGridLayout* grid) : grid_(grid) {}

    // The control of that use name; it must be in the table.
    template <class W = QWidget>
    [[nodiscard]] W* get(const char* name) const {
        auto* control = qobject_cast<W*>(controls_.value(QString::fromLatin1(name)));
        Q_ASSERT_X(control != nullptr, "FormControls::get", name);
        return control;
    }
    [[nodiscard]] QGridLayout* grid() const { return grid_; }
    void add(const QString& name, QWidget* control) { controls_.insert(name, control); }

  private:
    QGridLayout* grid_;
    QHash<QString, QWidget*> controls_;
};

// Called for each control as soon as it is made, before it is laid out.
using BindControl = std::function<void(const FormRow& row, QWidget* control)>;

// Makes the rows' controls on `page`, in a grid layout of the page, in the order of the rows.
FormControls buildFormTable(QWidget* page, std::span<const FormRow> rows,
                            const BindControl& bind = {});

}  // namespace ntx
