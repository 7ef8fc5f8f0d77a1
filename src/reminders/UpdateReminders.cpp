#include "reminders/UpdateReminders.h"

#include "data/ReminderRules.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "data/PersonCalculations.h"
#include "data/ReminderFile.h"
#include "platform/format/Text.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/FormTable.h"

namespace ntx {
namespace {

using enum FormControl;

// The one tab: the reminder, its date with the month beside it, time, comment, the box that
// keeps it out of the reports and the notes; the derived month fields travel in hidden
// entries, as the record carries them.
constexpr FormRow kReminderTab[] = {
    // kind, use name, caption, cell, field, picture, tip, icon, accessible name
    {Prompt, "REM:DESCRIPTION:PROMPT", "&Reminder:", at(0, 0)},
    {Entry, "REM:DESCRIPTION", "", at(0, 1, 1, 3), rem::DESCRIPTION, "s45",
     "Describe what to remember."},
    {Prompt, "REM:DATE:PROMPT", "&Date:", at(1, 0)},
    {Entry, "REM:DATE", "", at(1, 1), rem::DATE, "D17"},
    {Button, "CALENDAR", "...", at(1, 2)},
    // Shown beside the date with no label of its own.
    {Display, "REM:MONTHIS:2", "", at(1, 3), rem::MONTHIS, "s10", "", "", "Month"},
    {Prompt, "REM:THETIME:PROMPT", "&Time:", at(2, 0)},
    {Entry, "REM:THETIME", "", at(2, 1), rem::THETIME, "T3B",
     "     (Leave blank if not applicable)"},
    {Label, "STRING5", "(Example: 12:30A for AM or P for PM)", at(2, 2, 1, 2)},
    {Prompt, "REM:COMMENT:PROMPT", "&Comment:", at(3, 0)},
    {Entry, "REM:COMMENT", "", at(3, 1, 1, 3), rem::COMMENT, "s45",
     "Any comment, place, price whatever ?"},
    {Check, "REM:EXCLUDEFROMPRINT", " Tick to e&xclude from printed reports.", at(4, 1, 1, 3),
     rem::EXCLUDEFROMPRINT, "", "Tick to exclude from reports."},
    {Prompt, "STRING4", "Notes:", at(5, 0, 1, 1, Qt::AlignTop)},
    {Memo, "REM:NOTES", "", at(5, 1, 1, 3), UpdateForm::kMemoField},
    {Button, "CALENDAR:2", "", at(5, 4, 1, 1, Qt::AlignTop), -1, "", "View Calendar",
     "Calendar2.ico"},
    {Entry, "REM:MONTHIS", "", kHidden, rem::MONTHIS, "s10"},
    {Entry, "REM:MONTHTAG2", "", kHidden, rem::MONTHTAG2, "N2"},
};

}  // namespace

void UpdateReminders::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                          std::function<void(std::uint8_t)> done) {
    auto* form = new UpdateReminders(app, thread, owner, std::move(done));
    form->start();
}

UpdateReminders::UpdateReminders(AppContext& app, ThreadContext& thread, QWidget* owner,
                                 std::function<void(std::uint8_t)> done)
    : UpdateForm(app, thread, thread.files().reminders(), kProcedure, owner, std::move(done)),
      app_(app),
      thread_(thread) {
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowIcon(artworkIcon(QStringLiteral("Reminder3.ico")));
    setBackgroundPicture(this, QStringLiteral("WinBG3.bmp"));
    setWindowTitle(QStringLiteral("Update Reminders"));
    setCaptions(QStringLiteral("Add Reminder"), QStringLiteral("Edit Reminder"),
                QStringLiteral("View Record"));
    setHelp("UpdateRemember", "Update Reminders");
    setDesignedSize(QSize(345, 219));
    build();
    // The form opens at its smallest size: it can grow, not shrink below it.
    setMinimumSize(DialogUnits(font()).toPixels(QSize(345, 219)).expandedTo(minimumSizeHint()));
}

void UpdateReminders::build() {
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("CURRENTTAB"));
    auto* tab = new QWidget;
    tabs->addTab(tab, QStringLiteral("Reminder"));
    const FormControls c = buildPage(tab, kReminderTab);
    auto* calendar = c.get<QPushButton>("CALENDAR");
    auto* viewCalendarButton = c.get<QPushButton>("CALENDAR:2");
    calendar->setAutoDefault(false);
    viewCalendarButton->setAutoDefault(false);
    c.get<QLineEdit>("REM:MONTHIS:2")->setFrame(false);
    setFirstFocus(c.get("REM:DESCRIPTION"));

    okButton()->setToolTip(QStringLiteral("Save"));
    layOut(tabs);

    connect(calendar, &QPushButton::clicked, this, &UpdateReminders::pickDate);
    connect(viewCalendarButton, &QPushButton::clicked, this, &UpdateReminders::viewCalendar);
}

// The month name and number follow the date; without a date they stay as they are.
void UpdateReminders::deriveMonth() {
    if (!deriveReminderMonth(record())) return;
    displayField(rem::MONTHIS);
    displayField(rem::MONTHTAG2);
}

void UpdateReminders::fieldAccepted(int field) {
    if (field == rem::DATE) deriveMonth();
}

bool UpdateReminders::checkEntries() {
    if (isBlank(record().text(rem::DESCRIPTION))) {
        app().ui.messages.show(
            {"Please note...", "A 'Reminder Description' is required.", MessageIcon::Warning});
        moveFocusTo(entryOf(rem::DESCRIPTION));
        return false;
    }
    deriveMonth();
    return true;
}

void UpdateReminders::okAccepted() {
    if (dayOf(record().date(rem::DATE)) < 1) {
        record().setDate(rem::DATE, app().ui.clock.today());
        displayField(rem::DATE);
    }
}

void UpdateReminders::pickDate() {
    if (!updateRecordFromWindow()) return;
    if (const auto chosen = app().ui.dates.pickDate("Select a Date", record().date(rem::DATE))) {
        record().setDate(rem::DATE, *chosen);
        displayField(rem::DATE);
    }
    display();
    deriveMonth();
}

// A calendar to look at only: nothing it returns is used.
void UpdateReminders::viewCalendar() {
    if (!updateRecordFromWindow()) return;
    (void)app().ui.dates.pickDate("Select a Date", kNoDate);
    display();
}

}  // namespace ntx
