/*
 * Reads a record file through SQL, one key's order at a time, limited by an optional filter and by
 * a range of leading key values captured from the record buffer. Each query is built fresh by
 * whereClause() and bound by bindCommon(). Parameters go in a fixed order: the filter's
 * parameters, then the range values, then the position's key components. step() fetches chunks
 * that grow from 32 rows up to 1024. It loads each row into the manager's buffer and remembers it
 * in cursor_, so the next fetch resumes just past it in either direction. count(), countBefore(),
 * readRows() and readRowsAt() share the same WHERE terms but leave the buffer and reading state
 * alone.
 */
#include "platform/store/View.h"

#include <algorithm>

#include "platform/format/Text.h"
#include "platform/store/StoreFile.h"

namespace ntx {

// A filter that fails to parse leaves valid_ false. Every read then yields no rows, and the counts
// give zero instead of a failure.
View::View(FileAccessManager& file, ViewOptions options)
    : file_(file), options_(std::move(options)), key_(file.def(), options_.key) {
    if (!options_.filter.empty()) {
        Result<Filter> parsed = Filter::parse(options_.filter, file.def(), options_.bindings);
        if (parsed) {
            filter_ = std::move(*parsed);
            filterSql_ = filter_->toSql();
        } else {
            valid_ = false;
            filterFailure_ = Failure{ErrorCode::FilterError,
                                     parsed.error(),
                                     {file.def().fileName.data(), {}, {}, parsed.error()}};
            file.errors().record(filterFailure_);
        }
    }
    // Example: with a two-component key, rangeComponents 5 becomes 2 and -1 becomes 0.
    options_.rangeComponents = std::clamp(options_.rangeComponents, 0, key_.componentCount());
    if (options_.fields && options_.key >= 0) {
        // A row names its place in the key order by the key's fields.
        std::vector<int>& fields = options_.fields->fields;
        for (const KeyComponent& c :
             file.def().keys[static_cast<std::size_t>(options_.key)].components)
            fields.push_back(c.field);
        // Sorting then dropping duplicates merges the key's fields into the selection. For
        // example, {3,1} with key fields {1,5} gives {1,3,5}.
        std::sort(fields.begin(), fields.end());
        fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    }
    reset();
}

// whole asks for every column regardless of the field selection; step() uses it because it fills
// the buffer.
std::string View::rowColumns(bool whole) const {
    return options_.fields && !whole ? selectColumns(file_.def(), *options_.fields)
                                     : selectColumns(file_.def());
}

// range_ is copied from the buffer here, so later changes to the buffer do not move the range
// until the next reset.
void View::reset() {
    chunk_.clear();
    chunkIndex_ = 0;
    chunkComplete_ = false;
    cursor_.reset();
    nextChunkSize_ = 32;
    range_ = file_.buffer().values();
}

void View::setStartFromBuffer() {
    reset();
    // Rowid 0 makes the position mean "these key values", so inclusive reads include records with
    // exactly those values.
    cursor_ = KeyPosition{file_.buffer().values(), 0};
}

std::string View::whereClause(const KeyPosition* from, bool backward,
                              std::vector<int>& positionParams, bool forCount,
                              bool inclusive) const {
    std::vector<std::string> terms;
    // A count needs no order. Without a filter it counts the key's index alone; with one
    // that selects a month, the key's month index; with any other, every record must be
    // read anyway, and reading the table in its own order is far faster than visiting it
    // through the index.
    const bool tableScan =
        forCount && filter_ && !filterSql_.selectsMonth && options_.rangeComponents == 0;
    if (key_.hasKey()) terms.push_back(key_.presentTerm(tableScan));
    if (filter_) terms.push_back("(" + filterSql_.sql + ")");
    if (options_.rangeComponents > 0) terms.push_back(key_.equalTerm(options_.rangeComponents));
    // A nonzero rowid names one record and is always exclusive. With rowid 0 and no key, no
    // position term is added, and reading starts from the top.
    if (from != nullptr) {
        const bool withRowid = from->rowid != 0;
        if (withRowid || key_.hasKey()) {
            KeyCondition c = key_.after(backward, withRowid, inclusive && !withRowid);
            terms.push_back(c.sql);
            positionParams = std::move(c.components);
        }
    }
    std::string where;
    // Example: terms {a, b} give " WHERE a AND b"; no terms give an empty string.
    for (const auto& t : terms) where += (where.empty() ? " WHERE " : " AND ") + t;
    return where;
}

// Binds the filter's and the range's parameters; returns the next parameter index.
int View::bindCommon(SqliteStatement& stmt) const {
    // SQLite parameters count from 1. Text values are trimmed on the right before binding. The
    // returned index is where callers bind the position components.
    int index = 1;
    for (const SqlParam& p : filterSql_.params) {
        const FilterValue v = filter_->paramValue(p);
        if (v.isText) {
            stmt.bind(index++, trimRight(v.text));
        } else {
            stmt.bind(index++, v.number);
        }
    }
    return key_.bindKeyValues(stmt, index, range_, options_.rangeComponents);
}

Result<std::vector<ViewRow>> View::runRows(const std::string& sql, const KeyPosition* from,
                                           const std::vector<int>& positionParams, bool whole) {
    std::vector<ViewRow> rows;
    SqliteStatement stmt;
    int rc = stmt.prepare(file_.database(), sql);
    if (rc == SQLITE_OK) {
        const int next = bindCommon(stmt);
        if (from != nullptr) key_.bindComponents(stmt, next, positionParams, *from);
        while ((rc = stmt.step()) == SQLITE_ROW) {
            ViewRow row;
            row.rowid = options_.fields && !whole
                            ? readRow(file_.def(), *options_.fields, stmt, row.values)
                            : readRow(file_.def(), stmt, row.values);
            rows.push_back(std::move(row));
        }
    }
    // A failed prepare also ends here, because rc is then not SQLITE_DONE.
    if (rc != SQLITE_DONE) return file_.readFailure(file_.database().errorMessage());
    return rows;
}

Result<std::vector<ViewRow>> View::readRows(const KeyPosition* from, bool backward,
                                            std::size_t limit) {
    return fetchRows(from, backward, limit, false);
}

Result<std::vector<ViewRow>> View::fetchRows(const KeyPosition* from, bool backward,
                                             std::size_t limit, bool whole) {
    // An invalid view yields an empty list, not a failure.
    if (!valid_) return std::vector<ViewRow>{};
    if (!file_.isOpen()) return file_.readFailure("the file is not open");
    std::vector<int> positionParams;
    const std::string sql = "SELECT " + rowColumns(whole) + " FROM " +
                            quoteIdentifier(file_.def().label) +
                            whereClause(from, backward, positionParams) + " " +
                            key_.orderBy(backward) + " LIMIT " + std::to_string(limit);
    return runRows(sql, from, positionParams, whole);
}

Result<std::vector<ViewRow>> View::readRowsAt(std::int64_t offset, std::size_t limit) {
    if (!valid_) return std::vector<ViewRow>{};
    if (!file_.isOpen()) return file_.readFailure("the file is not open");
    std::vector<int> unused;
    const std::string sql =
        "SELECT " + rowColumns(false) + " FROM " + quoteIdentifier(file_.def().label) +
        whereClause(nullptr, false, unused) + " " + key_.orderBy(false) + " LIMIT " +
        std::to_string(limit) + " OFFSET " + std::to_string(std::max<std::int64_t>(offset, 0));
    return runRows(sql, nullptr, unused, false);
}

Result<std::int64_t> View::countBefore(const KeyPosition& at) {
    if (!valid_) return std::int64_t{0};
    // The records before `at` are those after it when reading backward.
    std::vector<int> positionParams;
    // inclusive false leaves out records whose key values equal those of a rowid-0 position.
    const std::string where = whereClause(&at, true, positionParams, false, false);
    return runCount(where, &at, positionParams);
}

Result<std::int64_t> View::runCount(const std::string& where, const KeyPosition* at,
                                    const std::vector<int>& positionParams) {
    if (!file_.isOpen()) return file_.readFailure("the file is not open");
    SqliteStatement stmt;
    if (stmt.prepare(file_.database(),
                     "SELECT count(*) FROM " + quoteIdentifier(file_.def().label) + where) ==
        SQLITE_OK) {
        const int next = bindCommon(stmt);
        if (at != nullptr) key_.bindComponents(stmt, next, positionParams, *at);
        // A failed prepare or step falls through to a read failure carrying the database's
        // message.
        if (stmt.step() == SQLITE_ROW) return stmt.columnInt(0);
    }
    return file_.readFailure(file_.database().errorMessage());
}

bool View::next() {
    return step(false);
}
bool View::previous() {
    return step(true);
}

bool View::step(bool backward) {
    stepFailure_.reset();
    // A new fetch is needed when the chunk is used up or the direction changed. Going backward
    // after delivering A, B, C fetches from C, so B comes next.
    if (chunkIndex_ >= chunk_.size() || chunkBackward_ != backward) {
        // With no chunk left in this direction and the last fetch reaching the end, the view is
        // finished without another query. An empty chunk still queries again.
        if (chunkBackward_ == backward && chunkComplete_ && !chunk_.empty()) return false;
        const KeyPosition* from = cursor_ ? &*cursor_ : nullptr;
        // The buffer gets whole records, whatever the rows' field selection.
        auto rows = fetchRows(from, backward, nextChunkSize_, true);
        if (!rows) {
            stepFailure_ = rows.failure();
            return false;
        }
        // Fewer rows than asked for means the fetch reached the end of the view.
        chunkComplete_ = rows->size() < nextChunkSize_;
        // Sizes run 32, 64, 128 and so on up to 1024, and they also grow across direction changes.
        nextChunkSize_ = std::min<std::size_t>(nextChunkSize_ * 2, 1024);
        chunk_ = std::move(*rows);
        chunkIndex_ = 0;
        chunkBackward_ = backward;
        if (chunk_.empty()) return false;
    }
    ViewRow& row = chunk_[chunkIndex_++];
    file_.buffer().loadStored(row.values, row.rowid);
    // The cursor keeps the rowid, so the next fetch resumes strictly after this record.
    cursor_ = KeyPosition{row.values, row.rowid};
    return true;
}

// forCount lets whereClause choose a table scan when only a non-month filter applies.
Result<std::int64_t> View::count() {
    if (!valid_) return std::int64_t{0};
    std::vector<int> unused;
    return runCount(whereClause(nullptr, false, unused, true), nullptr, unused);
}

}  // namespace ntx
