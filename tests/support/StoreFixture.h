#pragma once
// A temporary folder with a recorded message box and a thread whose file set lives there,
// plus small helpers to put people and reminders into the files.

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
    Date dob = kNoDate;
    int age = 0;
    Date asAt = kNoDate;
    int updateAge = 0;
    int skipPrint = 0;
    std::string homePhone;
    std::string email;
    std::string notes;                                       // the memo
    std::vector<std::pair<int, std::string>> texts = {};     // other text fields
    std::vector<std::pair<int, std::int64_t>> numbers = {};  // other number fields
};

// Puts the named fields of `p` into a cleared record buffer; the month and day fields follow
// the date of birth. The other fields (texts, numbers) go in with setOtherFields(), last.
inline void fillPerson(RecordBuffer& b, const Person& p) {
    b.clear();
    b.setText(bir::LASTNAME, p.last);
    b.setText(bir::FIRSTNAME, p.first);
    b.setDate(bir::DOB, p.dob);
    if (p.dob != kNoDate) {
        b.setNumber(bir::MONTHTAG, monthOf(p.dob));
        b.setNumber(bir::DAYBORN, dayOf(p.dob));
    }
    b.setNumber(bir::AGE, p.age);
    b.setDate(bir::ASAT, p.asAt);
    b.setNumber(bir::UPDATEAGE, p.updateAge);
    b.setNumber(bir::SKIPPRINTBIRTH, p.skipPrint);
    b.setText(bir::HOMEPHONE, p.homePhone);
    b.setText(bir::EMAIL, p.email);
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
