/*
 * Shared layout and row filling for the four reminder reports. A ReminderStyle chooses the
 * whole-year or selected-month filter, whether notes are printed, the footer note's place, the
 * band height and the notes width. The header and detail x positions shift slightly between the
 * two layouts.
 */
#include "reports/ReminderListing.h"

#include "data/ReminderFile.h"
#include "reports/engine/ListPage.h"
#include "reports/engine/ReportValues.h"

namespace ntx {
namespace {

// The first four slots match the first four detail controls, which is why design() can index
// detail.controls by DateSlot and TimeSlot.
enum Slot { DateSlot, TimeSlot, Description, Comment, Notes, SlotCount };

}  // namespace

// selectedMonth chooses the filter and turns on the month choice. withNotes is passed as the field
// selection's second value; the same flag adds the notes box and fills the Notes slot.
ReminderListing::ReminderListing(ReminderStyle style) : style_(std::move(style)) {
    settings_.procedure = style_.procedure;
    settings_.file = ReportFile::Reminders;
    settings_.key = remkey::MonthKey;
    settings_.filter = style_.selectedMonth
                           ? "MONTH(REM:Date) = GLO:RptMonth AND REM:ExcludeFromPrint = 0"
                           : "REM:ExcludeFromPrint = 0 ";
    settings_.selectMonth = style_.selectedMonth;
    settings_.fields =
        FieldSelection{{rem::DATE, rem::THETIME, rem::DESCRIPTION, rem::COMMENT}, style_.withNotes};
}

ReportDesign ReminderListing::design() const {
    const bool notes = style_.withNotes;
    ReportDesign d = pageDesign({0, 0, 206, 34}, {0, 259, 206, 33}, 34, 225);
    d.header->controls = {
        notes ? titleText(QStringLiteral("Reminders in detail..."), {13, 15, 62, 8})
              : titleText(QStringLiteral("Reminders "), {13, 15, 48, 8}),
        dateText(0, {165, 17, 40, 4}, 8),
        fixedText(QStringLiteral("Date"), {13, 29, 11, 5}),
        fixedText(QStringLiteral("Time"), {notes ? 31.0 : 33.0, 29, 11, 5}),
        fixedText(QStringLiteral("Description"), {notes ? 47.0 : 50.0, 29, 22, 5}),
        fixedText(QStringLiteral("Comment"), {notes ? 123.0 : 125.0, 29, 19, 5}),
        ruleLine(13, 33, 180),
    };
    d.footer->controls = {
        ruleLine(13, 1, 182),
        fixedText(style_.selectedMonth ? QStringLiteral("For a selected Month only.")
                                       : QStringLiteral("Sorted by Month"),
                  style_.footerNoteAt),
        pageNumber(notes ? ReportRect{177, 2, 16, 5} : ReportRect{182, 2, 16, 6}),
    };
    const ReportFont times = reportFont(10, ReportFace::TimesNewRoman);
    ReportBand& detail = d.detail;
    // The band height comes from the style: 4 without notes, 8 or 9 with them.
    detail.at = {0, 0, 206, style_.bandHeight};
    detail.controls = {
        slotText(DateSlot, {notes ? 12.0 : 13.0, 0, 20, 4}, times),
        slotText(TimeSlot, {notes ? 31.0 : 33.0, 0, 16, 4}, times),
        slotText(Description, {notes ? 48.0 : 50.0, 0, 73, 6}, times),
        slotText(Comment, {notes ? 123.0 : 125.0, 0, 73, 4}, times),
    };
    detail.controls[DateSlot].whole = true;  // the date and time take their natural width
    detail.controls[TimeSlot].whole = true;
    // The notes box sits 4 below the band's top at x 31, and its width comes from the style (161
    // or 162).
    if (notes) detail.controls.push_back(memoBox(Notes, {31, 4, style_.notesWidth, 3}, times));
    return d;
}

BandValues ReminderListing::step(const ViewRow& row) {
    const RecordValues& reminder = row.values;
    const LocaleConventions& locale = *start_.locale;
    BandValues values(SlotCount);
    values[DateSlot] = shownField("D017B", reminder, rem::DATE, locale);
    values[TimeSlot] = shownField("T3B", reminder, rem::THETIME, locale);
    values[Description] = shownField("s45", reminder, rem::DESCRIPTION, locale);
    values[Comment] = shownField("s45", reminder, rem::COMMENT, locale);
    // Without notes, the Notes slot stays empty and no control reads it.
    if (style_.withNotes) values[Notes] = QString::fromStdString(reminder.memo);
    return values;
}

BandValues ReminderListing::headerValues() const {
    return {headerDate(start_.thisDay, *start_.locale)};
}

}  // namespace ntx
