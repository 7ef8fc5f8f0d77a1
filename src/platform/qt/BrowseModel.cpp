/*
 * Backs a list's rows with a View of the file, reading them in pages of kPageRows that are kept in
 * a small most-recently-used cache. reload() builds and counts a new view and swaps it in only
 * when the count succeeds. data() reaches rows through rowAt(), which goes to page() and then to
 * fetchPage(). Each read failure goes once to the failure handler, and a page that failed stays
 * unread until the next reload. setColumns() must come before data(), because pictures_ runs
 * parallel to columns_.
 */
#include "platform/qt/BrowseModel.h"

#include <algorithm>

#include "platform/format/PictureFormatter.h"

namespace ntx {
namespace {

// Left breaks out to the shared return, which also serves any value the switch does not name.
Qt::Alignment toQt(ColumnAlignment a) {
    switch (a) {
        case ColumnAlignment::Centre:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case ColumnAlignment::Right:
            return Qt::AlignRight | Qt::AlignVCenter;
        case ColumnAlignment::Left:
            break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

// One trailing '@' is dropped only when something precedes it, so "ab@" parses as "ab" while a
// lone "@" is kept; text that does not parse gives a default Picture.
Picture pictureOf(const std::string& written) {
    std::string_view s = written;
    if (s.size() > 1 && s.back() == '@') s.remove_suffix(1);
    return parsePicture(s).value_or(Picture{});
}

}  // namespace

BrowseModel::BrowseModel(FileAccessManager& file, LocaleConventions locale, QObject* parent)
    : QAbstractTableModel(parent), file_(file), locale_(std::move(locale)) {}

// Rebuilding pictures_ in the same order keeps pictures_[i] matched to columns_[i], which data()
// indexes by the same column.
void BrowseModel::setColumns(std::vector<BrowseColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    pictures_.clear();
    for (const auto& c : columns_) pictures_.push_back(pictureOf(c.format.picture));
    endResetModel();
}

void BrowseModel::failed(const Failure& failure) const {
    if (failureHandler_) failureHandler_(failure);
}

// A filter failure is reported, yet the view is still used. A count failure returns before the
// reset, so the old view, count and pages stay. On success, failedPages_ is cleared too, so pages
// that failed are read again.
std::int64_t BrowseModel::reload(const ViewOptions& options) {
    auto view = std::make_unique<View>(file_, options);
    if (!view->isValid()) failed(view->filterFailure());
    const auto n = view->count();
    if (!n) {
        failed(n.failure());
        return -1;
    }
    beginResetModel();
    view_ = std::move(view);
    count_ = *n;
    pages_.clear();
    recent_.clear();
    failedPages_.clear();
    endResetModel();
    return *n;
}

int BrowseModel::rowCount(const QModelIndex& parent) const {
    // Qt rows are int, so a larger count is clamped to INT32_MAX.
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::int64_t>(count_, INT32_MAX));
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

Result<std::vector<ViewRow>> BrowseModel::fetchPage(int index) const {
    // Next to a page already read, the page is read on from there through the key, which
    // is as fast at the end of the file as at its start; otherwise it is counted off.
    if (auto before = pages_.find(index - 1); before != pages_.end() && !before->second.empty()) {
        const ViewRow& last = before->second.back();
        const KeyPosition from{last.values, last.rowid};
        return view_->readRows(&from, false, kPageRows);
    }
    if (auto after = pages_.find(index + 1); after != pages_.end() && !after->second.empty()) {
        const ViewRow& first = after->second.front();
        const KeyPosition from{first.values, first.rowid};
        auto rows = view_->readRows(&from, true, kPageRows);
        // Reading backwards from the next page's first row yields rows in descending order, and
        // reversing restores the list's order.
        if (rows) std::reverse(rows->begin(), rows->end());
        return rows;
    }
    // With no neighbour cached, page 3 starts at row 3 * 64 = 192.
    return view_->readRowsAt(static_cast<std::int64_t>(index) * kPageRows, kPageRows);
}

const std::vector<ViewRow>* BrowseModel::page(int index) const {
    // A page that already failed returns null without touching the file, so repaints do not repeat
    // the failure.
    if (!view_ || failedPages_.count(index) != 0) return nullptr;
    if (auto it = pages_.find(index); it != pages_.end()) {
        recent_.remove(index);
        recent_.push_front(index);
        return &it->second;
    }
    auto rows = fetchPage(index);
    if (!rows) {
        failedPages_.insert(index);
        failed(rows.failure());
        return nullptr;
    }
    // Evicting before inserting holds the cache at kMaxPages: with 12 cached, the least recently
    // used one goes and the new page makes 12 again.
    while (pages_.size() >= kMaxPages && !recent_.empty()) {
        pages_.erase(recent_.back());
        recent_.pop_back();
    }
    recent_.push_front(index);
    return &(pages_[index] = std::move(*rows));
}

// Row 130 lies on page 2 at offset 2. The offset check covers a page read shorter than 64 rows.
const ViewRow* BrowseModel::rowAt(int row) const {
    if (row < 0 || row >= count_) return nullptr;
    const auto* rows = page(row / kPageRows);
    const auto offset = static_cast<std::size_t>(row % kPageRows);
    return rows != nullptr && offset < rows->size() ? &(*rows)[offset] : nullptr;
}

// The number of records before `at` is its zero-based row.
int BrowseModel::rowOf(const KeyPosition& at) {
    if (!view_) return -1;
    const auto before = view_->countBefore(at);
    if (!before) failed(before.failure());
    return before ? static_cast<int>(std::min<std::int64_t>(*before, INT32_MAX)) : -1;
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const auto column = static_cast<std::size_t>(index.column());
    // Alignment needs no row, so asking for it never reads a page.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(toQt(columns_[column].format.dataAlignment));
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole) return {};
    const ViewRow* row = rowAt(index.row());
    if (row == nullptr) return {};
    if (role == Qt::ForegroundRole) {
        const QColor colour = rowColour_ ? rowColour_(row->values) : QColor();
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    const FieldValue& value = row->values.fields[static_cast<std::size_t>(columns_[column].field)];
    return QString::fromStdString(formatValue(pictures_[column], value, locale_));
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 ||
        section >= static_cast<int>(columns_.size())) {
        // Vertical headers and sections outside the columns go to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const auto& f = columns_[static_cast<std::size_t>(section)].format;
    if (role == Qt::DisplayRole) return QString::fromStdString(f.heading);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(toQt(f.headingAlignment));
    return {};
}

}  // namespace ntx
