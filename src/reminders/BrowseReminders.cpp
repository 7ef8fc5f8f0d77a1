/*
 * Fits the shared browse window to the Reminder file. It supplies the tab table, the list's column
 * fields and a window design tied to the shared open-list flag and thread, then lays out the list
 * above a read-only notes pane. The overrides hook in the reminder form for Insert, Change and
 * Delete, colour each row from today's date and show the highlighted record's memo. A closing
 * signal lets the main frame recount. start() passes the single guarded pointer to startIn(),
 * which decides whether a new window is made.
 */
#include "reminders/BrowseReminders.h"

#include "data/RowMarkColour.h"

#include "data/ReminderRules.h"

#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

#include "data/Globals.h"
#include "data/ReminderFile.h"
#include "reminders/UpdateReminders.h"

namespace ntx {
namespace {

// Fourteen tabs. The first two have no filter and use the date and description keys. Each month
// tab uses the date key with a filter on MONTH(REM:Date) from 1 to 12.
constexpr BrowseTab kTabs[] = {
    {"All by Date", "TAB:4", remkey::DateKey, "", rem::DATE, " All by Date"},
    {" All by Description", "TAB:3", remkey::DescriptionKey, "", rem::DESCRIPTION,
     " All by Description"},
    {"Jan", "TAB4", remkey::DateKey, "(MONTH(REM:Date) = 1)", rem::DATE, " January only"},
    {"Feb", "TAB5", remkey::DateKey, "(MONTH(REM:Date) = 2)", rem::DATE, " February only"},
    {"Mar", "TAB6", remkey::DateKey, "(MONTH(REM:Date) = 3)", rem::DATE, " March only"},
    {"Apr", "TAB7", remkey::DateKey, "(MONTH(REM:Date) = 4)", rem::DATE, " April only"},
    {"May", "TAB8", remkey::DateKey, "(MONTH(REM:Date) = 5)", rem::DATE, " May only"},
    {"Jun", "TAB9", remkey::DateKey, "(MONTH(REM:Date) = 6)", rem::DATE, " June only"},
    {"Jul", "TAB10", remkey::DateKey, "(MONTH(REM:Date) = 7)", rem::DATE, " July only"},
    {"Aug", "TAB11", remkey::DateKey, "(MONTH(REM:Date) = 8)", rem::DATE, " August only"},
    {"Sep", "TAB12", remkey::DateKey, "(MONTH(REM:Date) = 9)", rem::DATE, " September only"},
    {"Oct", "TAB13", remkey::DateKey, "(MONTH(REM:Date) = 10)", rem::DATE, " October only"},
    {"Nov", "TAB14", remkey::DateKey, "(MONTH(REM:Date) = 11)", rem::DATE, " November only"},
    {"Dec", "TAB15", remkey::DateKey, "(MONTH(REM:Date) = 12)", rem::DATE, " December only"},
};

// The list's columns in display order: date, time, description, comment.
const std::vector<int> kColumnFields = {rem::DATE, rem::THETIME, rem::DESCRIPTION, rem::COMMENT};

// A QPointer becomes null once the window is destroyed, so a closed list is not reused.
QPointer<BrowseReminders> theList;

// The fields are positional. The last two hand the base window the shared flag and thread slot
// that mark the list as open.
BrowseWindowDesign design(Globals& shared) {
    return {BrowseReminders::kProcedure,
            "Browse Reminder's",
            "Reminder3.ico",
            "ToRemember",
            "Browse Reminders",
            "Browse:1",
            {BrowseReminders::kProcedure, "?Browse:1"},
            BrowseReminders::kDesignedFormat,
            kColumnFields,
            kTabs,
            "N8",
            {443, 331},
            {420, 274},
            {950, 750},
            &shared.reminderListOpen,
            &shared.reminderListThread};
}

}  // namespace

const char* const BrowseReminders::kDesignedFormat =
    "40L(1)|M*~Date~L(2)@D017B@35R(4)|M*~Time~L(2)@T3-B@144L(2)|M*~Description~@s45@180L(2)|M*~"
    "Comment~@s45@";

// All calls share theList, so startIn() sees any list already open.
BrowseReminders* BrowseReminders::start(AppContext& app, QMdiArea* area) {
    return startIn(app, area, theList);
}

BrowseReminders::BrowseReminders(AppContext& app, ThreadContext& thread)
    : BrowseWindow(app, thread, thread.files().reminders(), design(app.shared)),
      app_(app),
      thread_(thread) {
    // The pane is read-only; refresh() fills it with the current record's memo.
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(QStringLiteral("REM:NOTES"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    notes_->setReadOnly(true);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("HSPLIT"));
    splitter->addWidget(list_);
    splitter->addWidget(notes_);
    // The list gets four parts of the extra height to the notes' one, and neither pane can be
    // collapsed to nothing.
    splitter->setStretchFactor(0, 4);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(tabs_, 1);
    top->addWidget(countLabel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(insert_);
    buttons->addWidget(change_);
    buttons->addWidget(delete_);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(close_);
    closeRow->addWidget(help_);
    // The layout, from top to bottom: tabs with the count, the splitter, the edit buttons, then
    // Close and Help.
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(splitter, 1);
    all->addLayout(buttons);
    all->addLayout(closeRow);
}

// The request argument goes unused here; the form reads the request from the thread.
void BrowseReminders::runForm(std::uint8_t, std::function<void(std::uint8_t)> done) {
    UpdateReminders::run(app(), thread(), this, std::move(done));
}

// The mark depends on today's date, so the same reminder can change colour from one day to the
// next.
QColor BrowseReminders::rowColour(const RecordValues& v) const {
    return markColour(reminderRowMark(v, app().ui.clock.today()));
}

void BrowseReminders::refresh() {
    notes_->setPlainText(QString::fromStdString(record().memo()));
}

// The main frame recounts this month's reminders on the list's thread as it closes, so its
// toolbar shows the new count at once.
void BrowseReminders::afterClose() {
    emit closing(thread_);
}

}  // namespace ntx
