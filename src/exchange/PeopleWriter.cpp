#include "exchange/PeopleWriter.h"

#include "data/BirthdayFile.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

// The page cache of an import, in kilobytes: the same for any number of people. Looking each
// person up in the name key before adding them reads pages all over the file; with the
// store's usual small cache those pages are read from the disk again and again (an import of
// 100,000 people takes four times as long).
constexpr int kImportCacheKilobytes = 32 * 1024;

std::string insertSql(const FileDef& def) {
    std::string names;
    std::string marks;
    for (const FieldDef& f : def.fields) {
        names += quoteIdentifier(f.name) + ", ";
        marks += "?, ";
    }
    names += quoteIdentifier(def.memoName);
    marks += "?";
    for (int field : sortedFields(def)) {
        names += ", " + sortColumn(def.fields[field]);
        marks += ", ?";
    }
    return "INSERT INTO " + quoteIdentifier(def.label) + " (" + names + ") VALUES (" + marks + ")";
}

}  // namespace

PeopleWriter::PeopleWriter(FileAccessManager& people)
    : people_(people), nameKey_(people.def(), birkey::NameKey) {
    const SqliteDatabase& db = people.database();
    SqliteStatement size;
    if (size.prepare(db, "PRAGMA cache_size") == SQLITE_OK && size.step() == SQLITE_ROW)
        cacheBefore_ = static_cast<int>(size.columnInt(0));
    setCacheSize(-kImportCacheKilobytes);
    const std::string table = quoteIdentifier(people.def().label);
    // New rows get rowids above every existing one: that tells the people added apart.
    SqliteStatement last;
    if (last.prepare(db, "SELECT max(rowid) FROM " + table) == SQLITE_OK &&
        last.step() == SQLITE_ROW)
        lastBefore_ = last.columnInt(0);
    if (check_.prepare(db, "SELECT rowid FROM " + table + " WHERE " + nameKey_.presentTerm() +
                               " AND " + nameKey_.equalTerm(2) + " AND DOB = ? LIMIT 1") !=
            SQLITE_OK ||
        insert_.prepare(db, insertSql(people.def())) != SQLITE_OK) {
        error_ = db.errorMessage();
    }
}

PeopleWriter::~PeopleWriter() {
    setCacheSize(cacheBefore_);
}

void PeopleWriter::setCacheSize(int size) {
    sqlite3_exec(people_.database().handle(),
                 ("PRAGMA cache_size = " + std::to_string(size)).c_str(), nullptr, nullptr,
                 nullptr);
}

PeopleWriter::Presence PeopleWriter::presence(const RecordValues& person) {
    check_.reset();
    const int next = nameKey_.bindKeyValues(check_, 1, person, 2);
    check_.bind(next, person.fields[bir::DOB].number);
    Presence found = Presence::Absent;
    // A person already in the file is never added again, so a match is one or the other.
    if (check_.step() == SQLITE_ROW)
        found = check_.columnInt(0) > lastBefore_ ? Presence::Added : Presence::InFile;
    // Reset at once: a statement left running holds its read cursor through the insert.
    check_.reset();
    return found;
}

bool PeopleWriter::add(const RecordValues& person) {
    const FileDef& def = people_.def();
    insert_.reset();
    bindRow(def, insert_, person, 1);
    bindSortKeys(def, insert_, person, static_cast<int>(def.fields.size()) + 2);
    if (insert_.step() == SQLITE_DONE) return true;
    error_ = people_.database().errorMessage();
    return false;
}

}  // namespace ntx
