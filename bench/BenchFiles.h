#pragma once
// The benchmarks' Birthday file opened twice: through the program's file access manager, and
// read-only as a plain SQLite database for the "bare" side of each comparison.

#include <cstdlib>

#include "PeopleGenerator.h"
#include "data/FileAccessSet.h"
#include "platform/store/Sqlite.h"

namespace ntx::bench {

struct Files {
    ErrorManager errors;
    FileAccessSet set{errors, benchmarkFolder()};
    SqliteDatabase bare;
    Files() {
        if (!set.birthdays().open()) std::abort();
        bare.open((benchmarkFolder() / "BDAY.tps").string(), SQLITE_OPEN_READONLY);
    }
};

// Opened on first use, for the whole run.
inline Files& files() {
    static Files f;
    return f;
}

}  // namespace ntx::bench
