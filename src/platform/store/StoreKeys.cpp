// The stored sort keys and month indexes of a record file: which fields have sort keys,
// filling in missing ones, and rebuilding every key when a file comes from an older layout
// or other collation rules.
#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "platform/format/Dates.h"
#include "platform/store/SortKey.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

struct MissingRow {
    std::int64_t rowid = 0;
    std::vector<std::string> texts;
};

// Up to 500 rows after `after` (in row order) whose sort keys are stale, or with `first` only
// whether there is one at all.
std::vector<MissingRow> readStale(const SqliteDatabase& db, const FileDef& def, bool first,
                                  std::int64_t after, int& rc) {
    std::vector<MissingRow> rows;
    SqliteStatement stmt;
    rc = stmt.prepare(db, staleSortKeysQuery(def, !first));
    if (rc != SQLITE_OK) return rows;
    if (!first) stmt.bind(1, after);
    const std::vector<int> fields = sortedFields(def);
    while ((rc = stmt.step()) == SQLITE_ROW) {
        MissingRow row{stmt.columnInt(0), {}};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The key of the text as a record reads it: a text longer than its field is cut.
            row.texts.emplace_back(
                storedText(def.fields[fields[i]], stmt.columnText(static_cast<int>(i) + 1)));
        }
        rows.push_back(std::move(row));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return rows;
}

int writeSortKeys(const SqliteDatabase& db, const FileDef& def,
                  const std::vector<MissingRow>& rows) {
    SqliteStatement stmt;
    int rc = stmt.prepare(db, setSortKeysSql(def));
    for (const MissingRow& row : rows) {
        if (rc != SQLITE_OK) break;
        int p = 1;
        for (const std::string& text : row.texts) stmt.bindBlob(p++, sortKey(text));
        stmt.bind(p, row.rowid);
        rc = stmt.step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db.handle());
        // A row the update does not reach would stay stale; say so rather than go on.
        if (rc == SQLITE_OK && sqlite3_changes(db.handle()) != 1) rc = SQLITE_NOTFOUND;
        stmt.reset();
    }
    return rc;
}

// Visits the stale rows in row order, each once, so the work ends whatever the updates do.
int fillInTransaction(const SqliteDatabase& db, const FileDef& def) {
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    for (;;) {
        int rc = SQLITE_OK;
        const std::vector<MissingRow> rows = readStale(db, def, false, after, rc);
        if (rc != SQLITE_OK || rows.empty()) return rc;
        if ((rc = writeSortKeys(db, def, rows)) != SQLITE_OK) return rc;
        after = rows.back().rowid;
    }
}

// The columns of the table, in lower case.
std::vector<std::string> tableColumns(const SqliteDatabase& db, const FileDef& def, int& rc) {
    std::vector<std::string> names;
    SqliteStatement stmt;
    rc = stmt.prepare(
        db, "SELECT lower(name) FROM pragma_table_info(" + quoteIdentifier(def.label) + ")");
    if (rc != SQLITE_OK) return names;
    while ((rc = stmt.step()) == SQLITE_ROW) names.emplace_back(stmt.columnText(0));
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return names;
}

std::string lower(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The sort-key and check columns that the table lacks (a file of an older layout, or one
// whose columns another tool dropped), added empty; the indexes and triggers of the keys
// dropped (with those of older layouts) and made anew.
int remakeKeysSchema(SqliteDatabase& db, const FileDef& def, const StoreState& state) {
    int rc = SQLITE_OK;
    const std::vector<std::string> columns = tableColumns(db, def, rc);
    if (rc != SQLITE_OK) return rc;
    const auto has = [&columns](std::string_view name) {
        return std::find(columns.begin(), columns.end(), lower(name)) != columns.end();
    };
    std::string sql;
    if (state.layoutVersion < 2)
        sql += "ALTER TABLE NatalixFile ADD COLUMN sortKeyVersion TEXT NOT NULL DEFAULT '';";
    const std::vector<int> sorted = sortedFields(def);
    for (int field : sorted) {
        if (has(std::string(def.fields[field].name) + "_SORT")) continue;
        sql += "ALTER TABLE " + quoteIdentifier(def.label) + " ADD COLUMN " +
               sortColumn(def.fields[field]) + " BLOB;";
    }
    if (!sorted.empty() && !has(kSortCheckColumn)) {
        sql += "ALTER TABLE " + quoteIdentifier(def.label) + " ADD COLUMN " +
               quoteIdentifier(kSortCheckColumn) + " TEXT;";
    }
    // The index of missing sort keys of layout 2; the key indexes of layout 1 bear the keys'
    // names, as they do now.
    sql += "DROP INDEX IF EXISTS \"SortKeysMissing\";";
    for (const SchemaObject& o : keysSchema(def)) {
        sql += (o.type == "index" ? "DROP INDEX IF EXISTS " : "DROP TRIGGER IF EXISTS ") +
               quoteIdentifier(o.name) + ";";
    }
    if (!def.cards.table.empty()) sql += cardTableSql(def) + ";";
    return db.exec(sql + keysSchemaSql(def));
}

int clearSortKeys(SqliteDatabase& db, const FileDef& def) {
    std::string sets;
    for (int field : sortedFields(def))
        sets += (sets.empty() ? "" : ", ") + sortColumn(def.fields[field]) + " = NULL";
    return sets.empty() ? SQLITE_OK
                        : db.exec("UPDATE " + quoteIdentifier(def.label) + " SET " + sets);
}

}  // namespace

std::vector<int> sortedFields(const FileDef& def) {
    std::vector<int> fields;
    for (const KeyDef& k : def.keys) {
        for (const KeyComponent& c : k.components) {
            if (!def.fields[c.field].isText()) continue;
            if (std::find(fields.begin(), fields.end(), c.field) == fields.end())
                fields.push_back(c.field);
        }
    }
    std::sort(fields.begin(), fields.end());
    return fields;
}

std::string setSortKeysSql(const FileDef& def) {
    const std::vector<int> sorted = sortedFields(def);
    std::string sets;
    for (std::size_t i = 0; i < sorted.size(); ++i)
        sets += sortColumn(def.fields[sorted[i]]) + " = ?" + std::to_string(i + 1) + ", ";
    // The check of the texts as they are and the keys just bound.
    const auto param = [&sorted](int field) {
        const auto at = std::find(sorted.begin(), sorted.end(), field) - sorted.begin();
        return "?" + std::to_string(at + 1);
    };
    sets += quoteIdentifier(kSortCheckColumn) + " = " +
            sortCheckSql(
                def, [&def](int field) { return quoteIdentifier(def.fields[field].name); }, param);
    return "UPDATE " + quoteIdentifier(def.label) + " SET " + sets + " WHERE _rowid_ = ?" +
           std::to_string(sorted.size() + 1);
}

std::string sortColumn(const FieldDef& f) {
    return quoteIdentifier(std::string(f.name) + "_SORT");
}

int bindSortKeys(const FileDef& def, SqliteStatement& stmt, const RecordValues& values, int first) {
    for (int field : sortedFields(def)) stmt.bindBlob(first++, sortKey(values.fields[field].text));
    return first;
}

std::string monthSql(const std::string& operand) {
    // SQLite reads a number as a Julian day; day kFirstDate (1 January 1801) begins at Julian
    // day 2378861.5, and a fraction of a day stays within its date as it does here.
    static_assert(kFirstDate == 4 && kLastDate == 2994626);
    return "CASE WHEN " + operand + " >= 4 AND " + operand +
           " < 2994627 THEN CAST(strftime('%m', " + operand +
           " + 2378857.5) AS INTEGER) ELSE 0 END";
}

int fillMissingSortKeys(SqliteDatabase& db, const FileDef& def) {
    if (sortedFields(def).empty()) return SQLITE_OK;
    const bool own = sqlite3_get_autocommit(db.handle()) != 0;
    if (own) {
        // Most opens find nothing to do; only then is a write lock worth taking.
        int rc = SQLITE_OK;
        if (readStale(db, def, true, 0, rc).empty() || rc != SQLITE_OK) return rc;
        if ((rc = db.exec("BEGIN IMMEDIATE")) != SQLITE_OK) return rc;
    }
    const int rc = fillInTransaction(db, def);
    if (own) {
        if (rc != SQLITE_OK) {
            db.exec("ROLLBACK");
            return rc;
        }
        return db.exec("COMMIT");
    }
    return rc;
}

namespace {

bool hasTable(const SqliteDatabase& db, std::string_view name) {
    SqliteStatement stmt;
    if (stmt.prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?") !=
        SQLITE_OK)
        return false;
    stmt.bind(1, name);
    return stmt.step() == SQLITE_ROW;
}

}  // namespace

std::filesystem::path keyRebuildCopyPath(const std::filesystem::path& path) {
    return path.string() + ".bak";
}

bool keysSchemaIntact(const SqliteDatabase& db, const FileDef& def) {
    SqliteStatement stmt;
    if (stmt.prepare(db,
                     "SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', "
                     "'trigger') AND tbl_name = ?") != SQLITE_OK) {
        return false;
    }
    stmt.bind(1, def.label);
    std::vector<SchemaObject> found;
    int rc = SQLITE_OK;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        found.push_back({std::string(stmt.columnText(0)), std::string(stmt.columnText(1)),
                         std::string(stmt.columnText(2))});
    }
    if (rc != SQLITE_DONE) return false;
    if (!def.cards.table.empty() && !hasTable(db, def.cards.table)) return false;
    for (const SchemaObject& o : keysSchema(def)) {
        const auto same = [&o](const SchemaObject& f) {
            return f.type == o.type && lower(f.name) == lower(o.name) && f.sql == o.sql;
        };
        if (std::none_of(found.begin(), found.end(), same)) return false;
    }
    return true;
}

Status rebuildKeys(SqliteDatabase& db, const FileDef& def, const std::filesystem::path& path,
                   const StoreState& state) {
    if (Status copied = copyStore(db, keyRebuildCopyPath(path)); !copied) {
        return failure("the copy of the file made before its keys are rebuilt failed: " +
                       copied.error());
    }
    int rc = db.exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = remakeKeysSchema(db, def, state);
    // Keys of other collation rules are all made again; otherwise the stale-keys index
    // finds the rows whose keys need it.
    if (rc == SQLITE_OK && state.sortKeyVersion != sortKeyVersion()) rc = clearSortKeys(db, def);
    if (rc == SQLITE_OK) rc = fillInTransaction(db, def);
    if (rc == SQLITE_OK) {
        rc = db.exec("UPDATE NatalixFile SET layoutVersion = " + std::to_string(kLayoutVersion) +
                     ", sortKeyVersion = '" + sortKeyVersion() +
                     "'; PRAGMA user_version = " + std::to_string(kLayoutVersion) + ";");
    }
    if (rc == SQLITE_OK) rc = db.exec("COMMIT");
    if (rc == SQLITE_OK) return {};
    const std::string why =
        rc == SQLITE_NOTFOUND ? "a row could not be written" : db.errorMessage();
    db.exec("ROLLBACK");
    return failure("the keys could not be rebuilt: " + why);
}

}  // namespace ntx
