/*
 * Wraps sqlite3_close in an inline close that returns its result code.
 */
#pragma once
inline int close(void* db) {
    return sqlite3_close(db);
}
