/*
 * Shows the rows of a BrowseModel over a record file in a table view, with buttons below it for
 * moving by row, by page and to either end. Whenever the highlighted row changes, its record is
 * loaded into the file's record buffer and highlightChanged is emitted. Enter or a double-click
 * emits rowOpened. A typed character jumps to a row by the locator field of the current sort key.
 * Column layouts are read from and written to format strings, with widths in dialog units of the
 * table's font, and reload fetches the rows again for the stored sort order and bindings.
 */
#include "platform/qt/BrowseList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/qt/DialogUnits.h"
#include "platform/qt/WaitCursor.h"

namespace ntx {
namespace {

// Draws each cell with its column's indent (dialog units of the list's font): from the left
// edge for left-aligned columns, from the right edge for right-aligned ones, and moved right
// by it for centred ones.
class IndentDelegate : public QStyledItemDelegate {
  public:
    IndentDelegate(const BrowseModel& model, QTableView* table)
        : QStyledItemDelegate(table), model_(model), table_(table) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The copy gets the indented rect, while option.rect stays whole for the highlight fill
        // below.
        QStyleOptionViewItem indented(option);
        const auto column = static_cast<std::size_t>(index.column());
        if (column < model_.columns().size()) {
            const ListColumnFormat& f = model_.columns()[column].format;
            // The indent is held in dialog units and converted on every paint, using the table's
            // current font.
            const int indent = DialogUnits(table_->font()).toPixelsX(f.dataIndent);
            switch (f.dataAlignment) {
                case ColumnAlignment::Left:
                    indented.rect.setLeft(indented.rect.left() + indent);
                    break;
                case ColumnAlignment::Right:
                    indented.rect.setRight(indented.rect.right() - indent);
                    break;
                case ColumnAlignment::Centre:
                    // A centred column is shifted as a whole, so its text centres indent pixels
                    // right of the cell's middle.
                    indented.rect.translate(indent, 0);
                    break;
            }
            // The space given to the indent keeps the row's selection colour.
            if (option.state & QStyle::State_Selected) {
                // The full cell is filled before the base paint, which fills only the indented
                // rect; without this, the indent would show as an unselected gap.
                painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
            }
        }
        QStyledItemDelegate::paint(painter, indented, index);
    }

  private:
    const BrowseModel& model_;
    QTableView* table_;
};

}  // namespace

BrowseList::BrowseList(FileAccessManager& file, const QString& tableName, QWidget* parent)
    : QWidget(parent),
      file_(file),
      model_(new BrowseModel(file, conventionsOfUserLocale(), this)),
      table_(new QTableView(this)) {
    table_->setObjectName(tableName);
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // All rows have one fixed height: the font height plus 4 pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 4);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setHighlightSections(false);
    table_->setWordWrap(false);
    table_->setShowGrid(true);
    // Tab and Shift+Tab leave the list for the window's other controls; the list itself
    // moves by rows.
    table_->setTabKeyNavigation(false);
    // The delegate is created with the table as its parent, so it is deleted along with the table.
    table_->setItemDelegate(new IndentDelegate(*model_, table_));
    connect(table_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit rowOpened();
    });
    // The filter sees Enter and typed characters before the table's own key handling.
    table_->installEventFilter(this);
    // The failure is captured by value because the queued lambda runs after this handler has
    // returned.
    model_->setFailureHandler([this](const Failure& failure) {
        // Shown from the event loop: a page can fail to read while the table paints.
        QMetaObject::invokeMethod(
            this, [this, failure] { file_.errors().show(failure); }, Qt::QueuedConnection);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    addNavigationButtons(buttons);
    layout->addLayout(buttons);
    // currentRowChanged fires only when the row actually changes; selectRow handles reselecting
    // the same row itself.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        loadHighlighted();
        emit highlightChanged();
    });
}

void BrowseList::addNavigationButtons(QHBoxLayout* layout) {
    struct Button {
        const char* name;
        const char* text;
        const char* tip;
        int move;  // rows; INT32_MIN / INT32_MAX for the first and the last
    };
    const Button buttons[] = {
        {"VCRTop", "|<", "Go to the first record", INT32_MIN},
        {"VCRPageUp", "<<", "Page up", -20},
        {"VCRUp", "<", "Previous record", -1},
        {"VCRDown", ">", "Next record", 1},
        {"VCRPageDown", ">>", "Page down", 20},
        {"VCRBottom", ">|", "Go to the last record", INT32_MAX},
    };
    for (const Button& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromLatin1(b.text));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, move = b.move] {
            const int last = model_->rowCount() - 1;
            // For example, with the current row at 5, "<<" gives -15, which is clamped to 0. With
            // no rows, last is -1 and the clamp gives 0, which selectRow then ignores.
            const int row = move == INT32_MIN ? 0 : move == INT32_MAX ? last : currentRow() + move;
            selectRow(std::clamp(row, 0, std::max(last, 0)));
        });
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

bool BrowseList::setFormat(const std::string& format, const std::vector<int>& fields) {
    auto columns = parseListFormat(format);
    // If parsing fails or the column count differs from the field count, nothing is changed and
    // false is returned.
    if (!columns || columns->size() != fields.size()) return false;
    std::vector<BrowseColumn> browse;
    for (std::size_t i = 0; i < fields.size(); ++i) browse.push_back({fields[i], (*columns)[i]});
    model_->setColumns(std::move(browse));
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
        setColumnWidthUnits(i, (*columns)[static_cast<std::size_t>(i)].width);
    }
    return true;
}

std::string BrowseList::currentFormat() const {
    std::vector<ListColumnFormat> formats;
    for (int i = 0; i < static_cast<int>(model_->columns().size()); ++i) {
        ListColumnFormat f = model_->columns()[static_cast<std::size_t>(i)].format;
        // Widths are read back from the table, so columns the user resized are saved at their new
        // width.
        f.width = columnWidthUnits(i);
        formats.push_back(std::move(f));
    }
    return writeListFormat(formats);
}

void BrowseList::setColumnWidthUnits(int column, int units) {
    // A width of zero or less hides the column; columnWidthUnits then reports 0 for it, so the
    // format keeps it hidden.
    if (units <= 0) {
        table_->setColumnHidden(column, true);
        return;
    }
    table_->setColumnHidden(column, false);
    // A column is never narrower than its heading, so no heading shows cut ("Time bor").
    const int heading = table_->horizontalHeader()->sectionSizeHint(column);
    table_->setColumnWidth(column, std::max(DialogUnits(table_->font()).toPixelsX(units), heading));
}

int BrowseList::columnWidthUnits(int column) const {
    if (table_->isColumnHidden(column)) return 0;
    // The width can be larger than the one set, because setColumnWidthUnits widens a column to fit
    // its heading.
    return DialogUnits(table_->font()).fromPixelsX(table_->columnWidth(column));
}

std::int64_t BrowseList::setSortOrder(const SortOrder& order, const FilterBindings& bindings) {
    order_ = order;
    bindings_ = bindings;
    return reload();
}

std::int64_t BrowseList::reload(const KeyPosition* at) {
    ViewOptions options{order_.key, order_.filter};
    options.bindings = bindings_;
    // The lambda's scope limits the wait cursor to the model reload.
    const std::int64_t n = [&] {
        const WaitCursor wait;
        return model_->reload(options);
    }();
    // A negative count from the model is passed back unchanged, and the selection is left as it
    // was.
    if (n < 0) return n;
    const int row = at != nullptr ? model_->rowOf(*at) : 0;
    // The row is clamped into 0 to n-1, so a position that matches no row still selects a row
    // whenever there are any.
    selectRow(std::clamp(row, 0, static_cast<int>(std::max<std::int64_t>(n - 1, 0))));
    if (n == 0) {
        // With no rows there is no row change to report, so the buffer is cleared and the signal
        // is emitted here.
        file_.buffer().clear();
        emit highlightChanged();
    }
    return n;
}

int BrowseList::currentRow() const {
    return table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
}

void BrowseList::selectRow(int row) {
    if (row < 0 || row >= model_->rowCount()) return;
    // The current column is kept, so moving between rows does not change the column the table
    // shows.
    const QModelIndex index = model_->index(row, std::max(table_->currentIndex().column(), 0));
    // setCurrentIndex reports no change for the index already current, so loading the record and
    // signalling are done here.
    if (index == table_->currentIndex()) {
        loadHighlighted();
        emit highlightChanged();
    }
    table_->setCurrentIndex(index);
    table_->scrollTo(index);
}

bool BrowseList::loadHighlighted() {
    const ViewRow* row = model_->rowAt(currentRow());
    if (row == nullptr) return false;
    file_.buffer().loadStored(row->values, row->rowid);
    return true;
}

void BrowseList::locate(const QString& typed) {
    // Without a sort key, a locator field or any typed text, nothing happens.
    if (order_.key < 0 || order_.locatorField < 0 || typed.isEmpty()) return;
    const auto locator = static_cast<std::size_t>(order_.locatorField);
    const FieldDef& field = file_.def().fields[locator];
    // Date and time fields are numbers too, but are left out of the search by leading digit.
    const bool isNumber = field.type != FieldType::DateValue && field.type != FieldType::TimeValue;
    if (!field.isText() && isNumber && typed.at(0).isDigit()) {
        locateNumber(typed.at(0).digitValue());
        return;
    }
    KeyPosition at = startOfKey(file_.buffer().values());
    FieldValue& value = at.values.fields[locator];
    if (field.isText()) {
        value.text = typed.toStdString();
    } else if (typed.at(0).isDigit()) {
        value.number = typed.at(0).digitValue();
    } else {
        return;
    }
    const int row = model_->rowOf(at);
    // The row found is limited to the last row before it is selected.
    if (row >= 0) selectRow(std::min(row, model_->rowCount() - 1));
}

KeyPosition BrowseList::startOfKey(const RecordValues& values) const {
    // Only the locator field, the key's first component, decides; later components start
    // from their lowest values.
    KeyPosition at{values, 0};
    // Every component after the first is reset to its default value, so the search starts at the
    // beginning of the rows for the locator value.
    const KeyDef& key = file_.def().keys[static_cast<std::size_t>(order_.key)];
    for (std::size_t i = 1; i < key.components.size(); ++i) {
        at.values.fields[static_cast<std::size_t>(key.components[i].field)] = {};
    }
    return at;
}

// A typed digit goes to the first row whose number begins with it, as it is shown: with
// ages 3, 12, 31 and 52, "5" finds 52. The numbers that begin with d are d, d0..d9,
// d00..d99 and so on; in ascending order the first of those ranges that has a row holds
// the row sought (the last such range in descending order).
void BrowseList::locateNumber(int digit) {
    const auto locator = static_cast<std::size_t>(order_.locatorField);
    const FieldDef& field = file_.def().fields[locator];
    const bool descending =
        file_.def().keys[static_cast<std::size_t>(order_.key)].components.front().descending;
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges{{digit, digit}};
    // For example, digit 5 with a field maximum of 999 gives the ranges {5,5}, {50,59} and
    // {500,599}. Digit 0 gives only {0,0}.
    for (std::int64_t width = 10; digit > 0 && digit * width <= maximumOf(field); width *= 10) {
        ranges.emplace_back(digit * width, (digit + 1) * width - 1);
    }
    // In descending order the largest range is tried first, starting from its high end.
    if (descending) std::reverse(ranges.begin(), ranges.end());
    for (const auto& [low, high] : ranges) {
        KeyPosition at = startOfKey(file_.buffer().values());
        at.values.fields[locator].number = descending ? high : low;
        // The row found for a position may hold a number outside the range, so its value is
        // checked before the row is selected; otherwise the next range is tried.
        const int row = model_->rowOf(at);
        const ViewRow* found = row >= 0 ? model_->rowAt(row) : nullptr;
        if (found == nullptr) continue;
        const std::int64_t n = found->values.fields[locator].number;
        if (n >= low && n <= high) {
            selectRow(row);
            return;
        }
    }
}

bool BrowseList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & ~Qt::KeypadModifier)) {
            if (currentRow() >= 0) emit rowOpened();
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isSpace() &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Consuming the key keeps the table's own keyboard search from also moving the current
            // row.
            locate(text);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ntx
