#pragma once
// What a SQLite file holds, read through a connection of its own: every row of every table,
// and SQLite's own integrity check.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/Sqlite.h"

namespace ntx::test {

// Every row of every table as text ("BDAY|1|Ann|..."), table by table in name order and
// row by row in row order: two files with the same rows give the same list.
inline std::vector<std::string> storeRows(const std::filesystem::path& path) {
    SqliteDatabase db;
    if (db.open(path.string(), SQLITE_OPEN_READONLY) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.string());
    db.setBusyTimeout(10000);
    std::vector<std::string> tables;
    SqliteStatement names;
    if (names.prepare(db, "SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name") !=
        SQLITE_OK)
        throw std::runtime_error(db.errorMessage());
    while (names.step() == SQLITE_ROW) tables.emplace_back(names.columnText(0));
    std::vector<std::string> rows;
    for (const std::string& table : tables) {
        SqliteStatement s;
        if (s.prepare(db, "SELECT * FROM " + quoteIdentifier(table) + " ORDER BY _rowid_") !=
            SQLITE_OK)
            throw std::runtime_error(db.errorMessage());
        while (s.step() == SQLITE_ROW) {
            std::string row = table;
            for (int c = 0; c < sqlite3_column_count(s.handle()); ++c) {
                row += '|';
                row += sqlite3_column_type(s.handle(), c) == SQLITE_NULL
                           ? std::string("NULL")
                           : std::string(s.columnText(c));
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

inline std::string integrityOf(const std::filesystem::path& path) {
    SqliteDatabase db;
    if (db.open(path.string(), SQLITE_OPEN_READONLY) != SQLITE_OK) return "cannot open";
    SqliteStatement s;
    if (s.prepare(db, "PRAGMA integrity_check") != SQLITE_OK) return db.errorMessage();
    return s.step() == SQLITE_ROW ? std::string(s.columnText(0)) : "no answer";
}

}  // namespace ntx::test
