#pragma once
// A temporary folder with a recorded message box and a thread whose file set lives there,
// plus small helpers to put people and reminders into the files.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/BirthdayFile.h"
#include "data/ReminderFile.h"
#include "data/ThreadContext.h"
#include "platform/format/Dates.h"
#include "support/ScriptedServices.h"
#include "support/TempFolder.h"

namespace ntx::test {

// A person as a test enters one, named field by field ({.last = "Smith", .dob = ...});
// what is not named stays blank or zero.
struct Person {
    std::string last;
    std::string first;
    std::string second;
    std::string nick;
    std::string maiden;
    Date dob = kNoDate;
    Time time = kNoTime;
    int age = 0;
    Date asAt = kNoDate;
    int updateAge = 0;  // 1: left out of the age update
    int skipPrint = 0;  // 1: left out of reports
    std::string place;
    std::string comment;
    std::array<std::string, 5> address = {};
    std::string state;
    std::string post;
    std::string homePhone;
    std::string work;
    std::string mobile;
    std::string fax;
    std::string email;
    std::string email2;
    std::string photo;
    std::string notes;                                       // the memo
    std::vector<std::pair<int, std::string>> texts = {};     // other text fields
    std::vector<std::pair<int, std::int64_t>> numbers = {};  // other number fields
};

// Puts the named fields of `p` into a cleared record buffer; the month and day fields follow
// the date of birth. The other fields (texts, numbers) go in with setOtherFields(), last.
inline void fillPerson(RecordBuffer& b, const Person& p) {
    b.clear();
    const std::pair<int, const std::string*> texts[] = {
        {bir::LASTNAME, &p.last},   {bir::FIRSTNAME, &p.first},    {bir::SECONDNAME, &p.second},
        {bir::NICKNAME, &p.nick},   {bir::MAIDENNAME, &p.maiden},  {bir::PLACEBORN, &p.place},
        {bir::NOTES, &p.comment},   {bir::ADD1, &p.address[0]},    {bir::ADD2, &p.address[1]},
        {bir::ADD3, &p.address[2]}, {bir::ADD4, &p.address[3]},    {bir::ADD5, &p.address[4]},
        {bir::STATECODE, &p.state}, {bir::POSTCODE, &p.post},      {bir::HOMEPHONE, &p.homePhone},
        {bir::WORKPHONE, &p.work},  {bir::MOBILEPHONE, &p.mobile}, {bir::FAX, &p.fax},
        {bir::EMAIL, &p.email},     {bir::EMAIL2, &p.email2},      {bir::PHOTOIMAGEPATH, &p.photo}};
    for (const auto& [field, text] : texts) b.setText(field, *text);
    b.setDate(bir::DOB, p.dob);
    b.setNumber(bir::TIMEBORN, p.time);
    if (p.dob != kNoDate) {
        b.setNumber(bir::MONTHTAG, monthOf(p.dob));
        b.setNumber(bir::DAYBORN, dayOf(p.dob));
    }
    b.setNumber(bir::AGE, p.age);
    b.setDate(bir::ASAT, p.asAt);
    b.setNumber(bir::UPDATEAGE, p.updateAge);
    b.setNumber(bir::SKIPPRINTBIRTH, p.skipPrint);
    b.setMemo(p.notes);
}

inline void setOtherFields(RecordBuffer& b, const Person& p) {
    for (const auto& [field, text] : p.texts) b.setText(field, text);
    for (const auto& [field, number] : p.numbers) b.setNumber(field, number);
}

class StoreFixture {
  public:
    StoreFixture() : threads(&messages, folder.path()), thread(threads.start()) {
        thread.setUpFiles(folder.path());
    }

    FileAccessManager& people() { return thread.files().birthdays(); }
    FileAccessManager& reminders() { return thread.files().reminders(); }

    // Inserts a person as fillPerson() enters them.
    void addPerson(const Person& p) {
        fillPerson(people().buffer(), p);
        setOtherFields(people().buffer(), p);
        if (!people().insert()) throw std::runtime_error("insert failed: " + p.last);
    }

    void addReminder(const std::string& description, Date date, int exclude = 0) {
        RecordBuffer& b = reminders().buffer();
        b.clear();
        b.setText(rem::DESCRIPTION, description);
        b.setDate(rem::DATE, date);
        b.setNumber(rem::MONTHTAG2, monthOf(date));
        b.setNumber(rem::EXCLUDEFROMPRINT, exclude);
        if (!reminders().insert()) throw std::runtime_error("insert failed: " + description);
    }

    TempFolder folder;
    RecordedMessages messages;
    ThreadRegistry threads;
    ThreadContext& thread;
};

inline Date ymd(int y, int m, int d) {
    return composeDate(m, d, y);
}

}  // namespace ntx::test
