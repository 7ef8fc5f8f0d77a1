// The stored sort keys and month indexes of a record file: which fields have sort keys,
// filling in missing ones, and rebuilding every key when a file comes from an older layout
// or other collation rules.
#include <algorithm>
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

std::vector<MissingRow> readMissing(const SqliteDatabase& db, const FileDef& def, int& rc) {
    std::vector<MissingRow> rows;
    SqliteStatement stmt;
    rc = stmt.prepare(db, missingSortKeysQuery(def));
    if (rc != SQLITE_OK) return rows;
    const auto fields = sortedFields(def).size();
    while ((rc = stmt.step()) == SQLITE_ROW) {
        MissingRow row{stmt.columnInt(0), {}};
        for (std::size_t i = 0; i < fields; ++i)
            row.texts.emplace_back(stmt.columnText(static_cast<int>(i) + 1));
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
        stmt.reset();
    }
    return rc;
}

int fillInTransaction(const SqliteDatabase& db, const FileDef& def) {
    for (;;) {
        int rc = SQLITE_OK;
        const std::vector<MissingRow> rows = readMissing(db, def, rc);
        if (rc != SQLITE_OK || rows.empty()) return rc;
        if ((rc = writeSortKeys(db, def, rows)) != SQLITE_OK) return rc;
    }
}

// Layout 1 kept the keys in a collation of the program's own: its indexes go, the sort-key
// columns come, and the new indexes and triggers are made.
int addSortKeyColumns(SqliteDatabase& db, const FileDef& def) {
    std::string sql;
    for (const KeyDef& k : def.keys) sql += "DROP INDEX IF EXISTS " + quoteIdentifier(k.name) + ";";
    sql += "ALTER TABLE NatalixFile ADD COLUMN sortKeyVersion TEXT NOT NULL DEFAULT '';";
    for (int field : sortedFields(def)) {
        sql += "ALTER TABLE " + quoteIdentifier(def.label) + " ADD COLUMN " +
               sortColumn(def.fields[field]) + " BLOB;";
    }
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
    std::string sets;
    for (int field : sortedFields(def))
        sets += (sets.empty() ? "" : ", ") + sortColumn(def.fields[field]) + " = ?";
    return "UPDATE " + quoteIdentifier(def.label) + " SET " + sets + " WHERE rowid = ?";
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
        if (readMissing(db, def, rc).empty() || rc != SQLITE_OK) return rc;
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

std::filesystem::path keyRebuildCopyPath(const std::filesystem::path& path) {
    return path.string() + ".bak";
}

std::optional<std::string> rebuildKeys(SqliteDatabase& db, const FileDef& def,
                                       const std::filesystem::path& path, const StoreState& state) {
    if (auto why = copyStore(db, keyRebuildCopyPath(path))) {
        return "the copy of the file made before its keys are rebuilt failed: " + *why;
    }
    int rc = db.exec("BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) {
        rc = state.layoutVersion < 2 ? addSortKeyColumns(db, def) : clearSortKeys(db, def);
    }
    if (rc == SQLITE_OK) rc = fillInTransaction(db, def);
    if (rc == SQLITE_OK) {
        rc = db.exec("UPDATE NatalixFile SET layoutVersion = " + std::to_string(kLayoutVersion) +
                     ", sortKeyVersion = '" + sortKeyVersion() +
                     "'; PRAGMA user_version = " + std::to_string(kLayoutVersion) + ";");
    }
    if (rc == SQLITE_OK) rc = db.exec("COMMIT");
    if (rc == SQLITE_OK) return std::nullopt;
    const std::string why = db.errorMessage();
    db.exec("ROLLBACK");
    return "the keys could not be rebuilt: " + why;
}

}  // namespace ntx
