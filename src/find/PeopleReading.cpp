/*
 * Reads the people of the Birthday file into a PeopleIndex in parts of kPartSize rows, in name
 * order. Each readUntil call builds a fresh View and continues after the key position saved in
 * after_. The file is opened on the first call and closed by finish, which also marks the reading
 * done. take ends the reading and moves the index out.
 */
#include "find/PeopleReading.h"

#include <utility>

#include "data/BirthdayFile.h"
#include "platform/store/View.h"

namespace ntx {

PeopleReading::PeopleReading(FileAccessManager& people) : people_(people) {}

PeopleReading::~PeopleReading() {
    finish();
}

Result<bool> PeopleReading::readUntil(std::chrono::steady_clock::time_point deadline) {
    // A reading that has finished or failed returns false without touching the file.
    if (done_) return false;
    if (!opened_) {
        if (Status opened = people_.open(); !opened) {
            done_ = true;
            return opened.failure();
        }
        opened_ = true;
    }
    View view(people_, ViewOptions{birkey::NameKey, "", 0, {}, PeopleIndex::searchedFields()});
    do {
        auto rows = view.readRows(after_ ? &*after_ : nullptr, false, kPartSize);
        if (!rows) {
            finish();
            return rows.failure();
        }
        for (const ViewRow& row : *rows) index_.add(row.values, row.rowid);
        // A short part is the last one. For example, 600 people are read as 250, 250 and 100, and
        // the 100 ends the reading; 500 people need a third, empty part.
        if (rows->size() < kPartSize) {
            finish();
            return false;
        }
        // The next part starts after this row's name key and rowid, so people with the same name
        // are neither skipped nor read twice.
        after_ = KeyPosition{std::move(rows->back().values), rows->back().rowid};
    } while (std::chrono::steady_clock::now() < deadline);
    return true;
}

PeopleIndex PeopleReading::take() {
    finish();
    return std::move(index_);
}

void PeopleReading::finish() {
    done_ = true;
    if (opened_) people_.close();
    opened_ = false;
}

}  // namespace ntx
