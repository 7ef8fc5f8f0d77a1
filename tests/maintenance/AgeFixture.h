#pragma once
// A Birthday file for the age update: persons with a date of birth, a stored age and the
// date it was stated at, and the stored state of every person read back through a
// connection of its own.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/BirthdayFile.h"
#include "platform/store/Sqlite.h"
#include "support/StoreFixture.h"
#include "support/StoreRows.h"

namespace ntx::test {

// One person as stored.
struct StoredAge {
    std::int64_t rowid = 0;
    std::string last;
    Date dob = kNoDate;
    Date asAt = kNoDate;
    std::int64_t age = 0;
    std::int64_t updateAge = 0;
    std::string notes;
    friend bool operator==(const StoredAge&, const StoredAge&) = default;
};

// Inserts a person with the composed name the lists show (the last name).
inline void addAged(FileAccessManager& file, const Person& p) {
    RecordBuffer& b = file.buffer();
    fillPerson(b, p);
    b.setText(bir::CLIPNAME, p.last);
    setOtherFields(b, p);
    if (!file.insert()) throw std::runtime_error("insert failed: " + p.last);
}

// `count` persons in one transaction: every seventh excluded, every eleventh without a date
// of birth, every thirteenth without an as-at date; all with a stale age of 1 at 1 Jan 2000.
inline void addMany(FileAccessManager& file, int count) {
    if (!file.beginTransaction()) throw std::runtime_error("no transaction");
    for (int i = 0; i < count; ++i) {
        const Date dob = i % 11 == 0 ? kNoDate : ymd(1930 + i % 80, 1 + i % 12, 1 + i % 28);
        const Date asAt = i % 13 == 0 ? kNoDate : ymd(2000, 1, 1);
        addAged(file, {.last = "P" + std::to_string(i),
                       .dob = dob,
                       .age = 1,
                       .asAt = asAt,
                       .updateAge = i % 7 == 0 ? 1 : 0});
    }
    if (!file.commitTransaction()) throw std::runtime_error("no commit");
}

inline std::vector<StoredAge> storedAges(const std::filesystem::path& path) {
    SqliteDatabase db;
    if (db.open(path.string(), SQLITE_OPEN_READONLY) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path.string());
    db.setBusyTimeout(10000);
    SqliteStatement s;
    if (s.prepare(db,
                  "SELECT rowid, LASTNAME, DOB, ASAT, AGE, UPDATEAGE, NOTES FROM BDAY "
                  "ORDER BY rowid") != SQLITE_OK)
        throw std::runtime_error(db.errorMessage());
    std::vector<StoredAge> out;
    while (s.step() == SQLITE_ROW) {
        out.push_back({s.columnInt(0), std::string(s.columnText(1)),
                       static_cast<Date>(s.columnInt(2)), static_cast<Date>(s.columnInt(3)),
                       s.columnInt(4), s.columnInt(5), std::string(s.columnText(6))});
    }
    return out;
}

}  // namespace ntx::test
