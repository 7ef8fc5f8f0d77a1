#pragma once
// People as the birthday lists show them: the name a list shows, the people of each of its
// tabs, the whole record of one put into the Birthday file's buffer for the entry form, and
// the form's procedure.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/FileAccessManager.h"
#include "platform/store/RecordBuffer.h"
#include "platform/store/View.h"

namespace ntx {

// The procedure of the person's entry form, which a window that is not a birthday list starts
// for the person it shows.
inline constexpr const char* kPersonFormProcedure = "UpdateBirthdays";

// The name of a person as the birthday list shows it: "Last, First", or the one of the two
// that is given.
[[nodiscard]] std::string listName(std::string_view last, std::string_view first);

// The people of a birthday list tab: 0 by name, 1 by age, 2 to 13 born in January to
// December; the order and selection the list shows.
[[nodiscard]] ViewOptions birthdayTabPeople(int tab);

// Puts the whole record of `found` into the Birthday file's record buffer, as a list does
// for its highlighted person before it calls the form. False when the person is gone or the
// file could not be read; `failed`, when given, then receives the failure (none when gone).
[[nodiscard]] bool loadPerson(FileAccessManager& people, const RecordValues& found,
                              std::int64_t rowid, Failure* failed = nullptr);

}  // namespace ntx
