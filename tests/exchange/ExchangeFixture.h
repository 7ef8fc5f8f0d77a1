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

#include "data/BirthdayFile.h"
#include "exchange/PersonEntry.h"
#include "platform/store/View.h"
#include "support/StoreFixture.h"

namespace ntx::test {

inline Date today() {
    return composeDate(11, 12, 2026);
}

struct FullPerson {
    std::string last, first, second, nick, maiden;
    Date dob = kNoDate;
    Time time = kNoTime;
    std::string place, note, notes;
    int noAgeUpdate = 0, notInReports = 0;
    std::string add[5];
    std::string state, post, home, work, mobile, fax, email, email2, photo;
};

// Completes and inserts a person as the form would save it.
inline void addFull(FileAccessManager& file, const FullPerson& p) {
    RecordBuffer& b = file.buffer();
    b.clear();
    ReadOutcome o;
    // The file is opened first: opening reads nothing into the buffer.
    const std::pair<int, const std::string*> texts[] = {
        {bir::LASTNAME, &p.last},   {bir::FIRSTNAME, &p.first},    {bir::SECONDNAME, &p.second},
        {bir::NICKNAME, &p.nick},   {bir::MAIDENNAME, &p.maiden},  {bir::PLACEBORN, &p.place},
        {bir::NOTES, &p.note},      {bir::ADD1, &p.add[0]},        {bir::ADD2, &p.add[1]},
        {bir::ADD3, &p.add[2]},     {bir::ADD4, &p.add[3]},        {bir::ADD5, &p.add[4]},
        {bir::STATECODE, &p.state}, {bir::POSTCODE, &p.post},      {bir::HOMEPHONE, &p.home},
        {bir::WORKPHONE, &p.work},  {bir::MOBILEPHONE, &p.mobile}, {bir::FAX, &p.fax},
        {bir::EMAIL, &p.email},     {bir::EMAIL2, &p.email2},      {bir::PHOTOIMAGEPATH, &p.photo}};
    for (const auto& [field, text] : texts) b.setText(field, *text);
    b.setDate(bir::DOB, p.dob);
    b.setNumber(bir::TIMEBORN, p.time);
    b.setMemo(p.notes);
    b.setNumber(bir::UPDATEAGE, p.noAgeUpdate);
    b.setNumber(bir::SKIPPRINTBIRTH, p.notInReports);
    completePerson(b, today(), o);
    const bool ok = o.problem.empty() && file.open() && file.insert();
    file.close();
    if (!ok) throw std::runtime_error("insert failed: " + p.last);
}

// Three people that between them use every entered field and the awkward characters.
inline std::vector<FullPerson> samplePeople() {
    FullPerson a;
    a.last = "Ørsted-Müller";
    a.first = "Élodie";
    a.second = "Zoë";
    a.nick = "Lo; \"Lolo\"";
    a.maiden = "Dvořák";
    a.dob = composeDate(2, 29, 1980);
    a.time = composeTime(14, 30, 15);
    a.place = "São Paulo, Brazil";
    a.note = "Likes tea, not coffee; ask first";
    a.notes =
        "First line, with a comma\nSecond line; with a semicolon\n\nAfter a blank line: "
        "\\ back\\slash and \"quotes\"";
    a.noAgeUpdate = 1;
    a.add[0] = "Mme É. Ørsted";
    a.add[1] = "12, Rue de l'Église";
    a.add[3] = "Paris";
    a.add[4] = "France";
    a.state = "IDF";
    a.post = "75004";
    a.home = "+33 1 23 45 67 89";
    a.work = "+33 1 98 76 54 32";
    a.mobile = "+33 6 12 34 56 78";
    a.fax = "+33 1 00 00 00 00";
    a.email = "elodie@example.fr";
    a.email2 = "Lo.Work@Example.com";
    a.photo = "/nonexistent/photo of élodie.jpg";
    FullPerson b;
    b.last = "Smith";
    b.first = "John";
    b.dob = composeDate(3, 15, 1950);
    b.notInReports = 1;
    b.email = "john@example.com";
    FullPerson c;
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
