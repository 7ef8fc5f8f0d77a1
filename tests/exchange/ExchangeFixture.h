#pragma once
// People with every entered field filled (non-ASCII names, birth time and place, notes with
// line breaks and commas), put into a temporary folder's Birthday file as the entry form
// saves them, and read back in name order for comparison.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cards/PersonEntry.h"
#include "data/BirthdayFile.h"
#include "platform/store/View.h"
#include "support/StoreFixture.h"

namespace ntx::test {

inline Date today() {
    return composeDate(11, 12, 2026);
}

// Completes and inserts a person as the form would save it.
inline void addFull(FileAccessManager& file, const Person& p) {
    RecordBuffer& b = file.buffer();
    ReadOutcome o;
    // The file is opened first: opening reads nothing into the buffer.
    fillPerson(b, p);
    setOtherFields(b, p);
    completePerson(b, today(), o);
    const bool ok = o.problem.empty() && file.open() && file.insert();
    file.close();
    if (!ok) throw std::runtime_error("insert failed: " + p.last);
}

// Three people that between them use every entered field and the awkward characters.
inline std::vector<Person> samplePeople() {
    Person a;
    a.last = "Ørsted-Müller";
    a.first = "Élodie";
    a.second = "Zoë";
    a.nick = "Lo; \"Lolo\"";
    a.maiden = "Dvořák";
    a.dob = composeDate(2, 29, 1980);
    a.time = composeTime(14, 30, 15);
    a.place = "São Paulo, Brazil";
    a.comment = "Likes tea, not coffee; ask first";
    a.notes =
        "First line, with a comma\nSecond line; with a semicolon\n\nAfter a blank line: "
        "\\ back\\slash and \"quotes\"";
    a.updateAge = 1;
    a.address[0] = "Mme É. Ørsted";
    a.address[1] = "12, Rue de l'Église";
    a.address[3] = "Paris";
    a.address[4] = "France";
    a.state = "IDF";
    a.post = "75004";
    a.homePhone = "+33 1 23 45 67 89";
    a.work = "+33 1 98 76 54 32";
    a.mobile = "+33 6 12 34 56 78";
    a.fax = "+33 1 00 00 00 00";
    a.email = "elodie@example.fr";
    a.email2 = "Lo.Work@Example.com";
    a.photo = "/nonexistent/photo of élodie.jpg";
    Person b;
    b.last = "Smith";
    b.first = "John";
    b.dob = composeDate(3, 15, 1950);
    b.skipPrint = 1;
    b.email = "john@example.com";
    Person c;
    c.last = "山田";
    c.first = "太郎";
    c.place = "東京";
    c.notes = "No date of birth known.";
    return {a, b, c};
}

// Every person of the file in name order.
inline std::vector<RecordValues> peopleInFile(FileAccessManager& file) {
    std::vector<RecordValues> out;
    if (!file.open()) return out;
    View view(file, {birkey::NameKey, "", 0, {}});
    view.reset();
    while (view.next()) out.push_back(file.buffer().values());
    file.close();
    return out;
}

inline std::string fieldName(int field) {
    return birthdayFile().qualifiedName(field);
}

// Runs SQL on a record file with the sqlite3 command-line client, as another program would
// change it (the SQL goes through a file beside it, so it needs no quoting).
inline void runSqlite(const std::filesystem::path& file, const std::string& sql) {
    const std::filesystem::path script = file.parent_path() / "change.sql";
    std::ofstream(script, std::ios::binary) << sql;
    const std::string command =
        "sqlite3 -batch '" + file.string() + "' < '" + script.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("sqlite3 failed: " + sql);
}

}  // namespace ntx::test
