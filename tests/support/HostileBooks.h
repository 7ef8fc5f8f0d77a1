#pragma once
// Record files that another SQLite tool changed after the program wrote them, made in a
// folder by the program's own store and then changed through a plain SQLite connection:
//  - the hostile book: one person (or reminder) per hostile value — numbers far out of range,
//    infinities, 64-bit extremes, text in number columns, megabytes of notes;
//  - the changed schema: a column named "rowid" with a row added without sort keys, a garbage
//    sort key, a name changed while its sort-key trigger was dropped, dropped indexes.

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/BirthdayFile.h"
#include "data/PersonCalculations.h"
#include "data/ReminderFile.h"
#include "data/ThreadContext.h"
#include "platform/format/Dates.h"

namespace ntx::test {

// Runs SQL on a record file through a connection of its own, as another program would.
inline void otherTool(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : (db ? sqlite3_errmsg(db) : "");
    sqlite3_free(error);
    sqlite3_close(db);
    if (rc != SQLITE_OK) throw std::runtime_error("other tool failed: " + message + "\n" + sql);
}

enum class HostileKind { Values, Schema };

inline const char* hostileName(HostileKind kind) {
    return kind == HostileKind::Values ? "HostileValues" : "ChangedSchema";
}

// A person of the hostile book: written with a sound date of birth, age and flags, then
// `column` set to the SQL value `stored` (no column: left as written).
struct HostilePerson {
    const char* last;
    const char* column;
    const char* stored;
    bool dateUnreadable = false;  // the date of birth reads as none
};

inline const std::vector<HostilePerson>& hostilePeople() {
    static const std::vector<HostilePerson> people = {
        {"Sound", nullptr, nullptr},
        {"Hugedob", "DOB", "1e308", true},
        {"Negdob", "DOB", "-1e308", true},
        {"Infdob", "DOB", "9e999", true},
        {"Negindob", "DOB", "-9e999", true},
        {"Maxdob", "DOB", "9223372036854775807", true},
        {"Mindob", "DOB", "-9223372036854775808", true},
        {"Isodob", "DOB", "'1980-03-15'", true},
        {"Emptydob", "DOB", "''", true},
        {"Blobdob", "DOB", "x'0102'", true},
        {"Hugeage", "AGE", "1e308"},
        {"Minage", "AGE", "-9223372036854775808"},
        {"Textage", "AGE", "'old'"},
        {"Hugeasat", "ASAT", "-9e999"},
        {"Hugetime", "TIMEBORN", "9223372036854775807"},
        {"Hugemonth", "MONTHTAG", "9223372036854775807"},
        {"Minday", "DAYBORN", "-9223372036854775808"},
        {"Hugedec", "SPAREDECIMAL", "1e308"},
        {"Mindec", "SPAREDECIMAL", "-9223372036854775808"},
        {"Minlong", "SPARELONG1", "-9223372036854775808"},
        {"Infbyte", "SPAREBYTE1", "9e999"},
        {"Maxspdate", "SPAREDATE1", "9223372036854775807"},
        {"Noskip", "SKIPPRINTBIRTH", "'no'"},
        {"Yesupdate", "UPDATEAGE", "'yes'"},
        {"Bignotes", "NOTESBIG", "printf('%.*c', 5000000, 'n')"},
        {"Longnote", "NOTES", "printf('%.*c', 100000, 'x')"},
        {"Longphone", "HOMEPHONE", "printf('%.*c', 100000, '5')"},
        {"Longmail", "EMAIL", "printf('%.*c', 100000, 'm') || '@example.org'"},
    };
    return people;
}

// The reminders of the hostile book, likewise.
inline const std::vector<HostilePerson>& hostileReminders() {
    static const std::vector<HostilePerson> reminders = {
        {"Soundreminder", nullptr, nullptr},
        {"Hugedate", "DATE", "1e308"},
        {"Mindate", "DATE", "-9223372036854775808"},
        {"Textdate", "DATE", "'2026-01-01'"},
        {"Hugetime", "THETIME", "9e999"},
        {"Mintime", "THETIME", "-9223372036854775808"},
        {"Hugemonth", "MONTHTAG2", "1e308"},
        {"Textexclude", "EXCLUDEFROMPRINT", "'no'"},
        {"Bignotes", "NOTES", "printf('%.*c', 5000000, 'r')"},
    };
    return reminders;
}

// The last names of the changed schema's people in name order, as the program must list them.
inline const std::vector<const char*>& schemaPeopleInOrder() {
    static const std::vector<const char*> order = {"Aaron", "Added", "Brown", "Young"};
    return order;
}

namespace hostile_detail {

inline void putPerson(FileAccessManager& people, const std::string& last, Date dob) {
    RecordBuffer& b = people.buffer();
    b.clear();
    b.setText(bir::LASTNAME, last);
    b.setText(bir::FIRSTNAME, "A");
    b.setDate(bir::DOB, dob);
    b.setNumber(bir::MONTHTAG, monthOf(dob));
    b.setNumber(bir::DAYBORN, dayOf(dob));
    b.setText(bir::MONTHBORN, monthName(monthOf(dob)));
    b.setText(bir::STAR, zodiacSign(dob));
    b.setNumber(bir::AGE, 40);
    b.setDate(bir::ASAT, composeDate(1, 1, 2020));
    b.setText(bir::HOMEPHONE, "555-0100");
    b.setText(bir::EMAIL, last + "@example.org");
    b.setText(bir::ADD1, "A " + last);
    b.setMemo("Notes of " + last);
    composeClipNames(b);
    if (!people.insert()) throw std::runtime_error("insert failed: " + last);
}

inline void putReminder(FileAccessManager& reminders, const std::string& description, Date date) {
    RecordBuffer& b = reminders.buffer();
    b.clear();
    b.setText(rem::DESCRIPTION, description);
    b.setDate(rem::DATE, date);
    b.setNumber(rem::THETIME, 1000 * 3600 + 1);
    b.setNumber(rem::MONTHTAG2, monthOf(date));
    b.setText(rem::COMMENT, "Comment of " + description);
    b.setMemo("Notes of " + description);
    if (!reminders.insert()) throw std::runtime_error("insert failed: " + description);
}

inline std::string update(const char* table, const char* keyColumn, const HostilePerson& p) {
    return std::string("UPDATE ") + table + " SET " + p.column + " = " + p.stored + " WHERE " +
           keyColumn + " = '" + p.last + "';";
}

}  // namespace hostile_detail

// Makes the files of `kind` with the store of `files` (whose files live in `folder`), then
// changes them as another tool would. The files are closed afterwards.
inline void makeHostileFiles(HostileKind kind, FileAccessSet& files,
                             const std::filesystem::path& folder) {
    using namespace hostile_detail;
    FileAccessManager& people = files.birthdays();
    FileAccessManager& reminders = files.reminders();
    if (!people.open() || !reminders.open()) throw std::runtime_error("files not opened");
    const Date born = composeDate(3, 15, 1980);
    std::string peopleSql;
    std::string remindersSql;
    if (kind == HostileKind::Values) {
        for (const HostilePerson& p : hostilePeople()) {
            putPerson(people, p.last, born);
            if (p.column) peopleSql += update("BDAY", "LASTNAME", p);
        }
        for (const HostilePerson& r : hostileReminders()) {
            putReminder(reminders, r.last, composeDate(3, 10, 2026));
            if (r.column) remindersSql += update("REMS", "DESCRIPTION", r);
        }
    } else {
        for (const char* last : {"Brown", "Miller", "Young"}) putPerson(people, last, born);
        putReminder(reminders, "Soundreminder", composeDate(3, 10, 2026));
        putReminder(reminders, "Otherreminder", composeDate(3, 20, 2026));
        peopleSql =
            "ALTER TABLE BDAY ADD COLUMN \"rowid\";"
            "INSERT INTO BDAY (LASTNAME, FIRSTNAME) VALUES ('Added', 'A');"
            "UPDATE BDAY SET LASTNAME_SORT = x'00' WHERE LASTNAME = 'Young';"
            "DROP TRIGGER LASTNAME_SORT_STALE; DROP INDEX NameKey;"
            "UPDATE BDAY SET LASTNAME = 'Aaron' WHERE LASTNAME = 'Miller';";
        remindersSql =
            "ALTER TABLE REMS ADD COLUMN \"rowid\";"
            "INSERT INTO REMS (DESCRIPTION) VALUES ('Addedreminder');";
    }
    people.close();
    reminders.close();
    otherTool(folder / birthdayFile().fileName, peopleSql);
    otherTool(folder / reminderFile().fileName, remindersSql);
}

}  // namespace ntx::test
