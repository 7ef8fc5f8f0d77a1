#pragma once
// The rules of a reminder that the windows and the reports share: the month derived from its
// date and the mark of its list row.

#include "data/PersonCalculations.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

// Sets REM:MONTHIS and REM:MONTHTAG2 from REM:DATE; without a valid date they stay as they
// are. True when it set them.
bool deriveReminderMonth(RecordBuffer& reminder);

// Left out of the reminder reports; dated in today's month.
[[nodiscard]] RowMark reminderRowMark(const RecordValues& reminder, Date today);

}  // namespace ntx
