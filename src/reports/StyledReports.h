#pragma once
// The reports that share their class with others and differ only in their style: the six
// birthday listings, the two birthday books, the phone and e-mail lists and the four reminder
// lists. Each is one row of a table, found by its procedure name.

#include <memory>
#include <string_view>

#include "reports/BirthdayListing.h"
#include "reports/engine/Report.h"

namespace ntx {

// The birthday listings (BirthdayListing.h).
inline constexpr const char* kPrintBirthdaysByMonth = "PrintBirthdaysByMonth";
inline constexpr const char* kPrintBirthdaysByMonthWithNotes = "PrintBirthdaysByMonthWithNotes";
inline constexpr const char* kPrintBirthAllByName = "PrintBirthAllByName";
inline constexpr const char* kPrintBirthAllByNameWithNotes = "PrintBirthAllByNameWithNotes";
inline constexpr const char* kPrintBirthByNameSelectedMonthOnly =
    "PrintBirthByNameSelectedMonthOnly";
inline constexpr const char* kPrintBirthByNameSelectedMonthOnlyWithNotes =
    "PrintBirthByNameSelectedMonthOnlyWithNotes";
// The birthday book (BirthdayBook.h).
inline constexpr const char* kPrintA_BirthdayBook = "PrintA_BirthdayBook";
inline constexpr const char* kPrintA_BirthdayBookWithNotes = "PrintA_BirthdayBookWithNotes";
// The phone and e-mail lists (ContactList.h).
inline constexpr const char* kPrintBirthPhoneList = "PrintBirthPhoneList";
inline constexpr const char* kPrintBirthEmailList = "PrintBirthEmailList";
// The reminder lists (ReminderListing.h).
inline constexpr const char* kPrintRemindNoNotes = "PrintRemindNoNotes";
inline constexpr const char* kPrintRemindWithNotes = "PrintRemindWithNotes";
inline constexpr const char* kPrintRemindNoNotesSelectedMonthOnly =
    "PrintRemindNoNotesSelectedMonthOnly";
inline constexpr const char* kPrintRemindWithNotesSelectedMonthOnly =
    "PrintRemindWithNotesSelectedMonthOnly";

// A new report of that procedure name, in its style; null for a name that is none of these.
[[nodiscard]] std::unique_ptr<Report> makeStyledReport(std::string_view procedure);

// The style of one of the birthday listings, its procedure name filled in; `procedure` must
// name a birthday listing.
[[nodiscard]] ListingStyle birthdayListingStyle(std::string_view procedure);

}  // namespace ntx
