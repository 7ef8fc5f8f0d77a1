#pragma once
// Values shared by every logical thread of the program, held by the frame's context (one set
// per run of the program) and reached through it. They are plain values without
// locks: all windows run on the user-interface thread, and each value is written by one
// window and only decides whether a message is shown, a window is brought forward or a
// default is offered. A text value keeps its length rule wherever it is set from.

#include <cstdint>
#include <string>

#include "platform/format/Dates.h"
#include "platform/format/Text.h"
#include "platform/store/FilterValue.h"

namespace ntx {

struct Globals {
    Date thisDay = kNoDate;           // GLO:THISDAY: the day the main frame opened
    Date programStartDate = kNoDate;  // default "Current Date" of a new person
    LimitedText<30> anyBirthdays;     // GLO:ANYBIRTHDAYS
    LimitedText<30> anyReminders;     // GLO:ANYREMINDERS
    int rptMonth = 0;                 // GLO:RPTMONTH: 1 .. 12, 0 until chosen
    bool birthdayListOpen = false;
    bool reminderListOpen = false;
    std::int32_t birthdayListThread = 0;
    std::int32_t reminderListThread = 0;
    std::int32_t photoViewerThread = 0;
    std::int32_t backupWindowThread = 0;
    bool newBirthday = false;
    LimitedText<128> shownPhotoPath;
    LimitedText<45> shownPhotoName;
    std::int32_t birthdayCount = 0;
    std::int32_t reminderCount = 0;
};

// Makes the report month known to filters under the name "GLO:RptMonth": a text that compares
// as a number with numbers, blank (matching no month) for 0.
[[nodiscard]] FilterBinding rptMonthBinding(int month);

}  // namespace ntx
