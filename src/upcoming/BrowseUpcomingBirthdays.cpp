/*
 * Shows the upcoming birthdays, and the reminders of the same days, in two read-only tables of a
 * frame child window. reload reads both files for the chosen number of days into birthdays_ and
 * remindersDue_, then refills the tables from them. A timer calls checkForChanges, which reloads
 * when the files' write time or the day has moved. openPerson opens the highlighted person's form
 * and blocks itself through caller_ until that form's callback releases it and reloads.
 */
#include "upcoming/BrowseUpcomingBirthdays.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/BirthdayFile.h"
#include "data/ReminderFile.h"
#include "platform/format/DatePicture.h"
#include "platform/format/LocaleConventions.h"
#include "platform/format/TimePicture.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/ChildWindow.h"
#include "platform/qt/FilesWritten.h"
#include "platform/qt/WindowHelp.h"
#include "platform/store/LogicalThread.h"

namespace ntx {
namespace {

constexpr int kDefaultDays = 14;
// How often the window looks whether the record files were written.

QTableWidget* makeTable(QWidget* parent, const QString& name, const QStringList& headings) {
    auto* t = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headings);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    // With tab navigation off, Tab leaves the table instead of moving from cell to cell.
    t->setTabKeyNavigation(false);
    return t;
}

void setRow(QTableWidget* t, int row, const QStringList& cells) {
    // setItem hands each new item to the table, which deletes it when the cell is replaced or the
    // table goes.
    for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QString shownDate(Date d) {
    // The user's locale is read once, on the first call, and then kept for the process.
    static const LocaleConventions locale = conventionsOfUserLocale();
    return QString::fromStdString(formatDate(*parsePicture("@D17"), d, locale));
}

}  // namespace

BrowseUpcomingBirthdays* BrowseUpcomingBirthdays::start(AppContext& app, QMdiArea* area) {
    // The QPointer reads null once the window is deleted, so the next start makes a new window;
    // while the pointer is set, the first callback only reloads the open window.
    static QPointer<BrowseUpcomingBirthdays> instance;
    return openChildWindow<BrowseUpcomingBirthdays>(
        app, area, instance, [](BrowseUpcomingBirthdays& open) { open.reload(); },
        [](BrowseUpcomingBirthdays& window, QMdiSubWindow& child) {
            child.setWindowIcon(artworkIcon(QStringLiteral("UserOrg.ico")));
            // The procedure is opened and the window shown before the first load. The focus goes
            // to the people table so that Enter works at once.
            window.procedure_.open();
            child.show();
            window.reload();
            window.people_->setFocus();
            return true;
        });
}

BrowseUpcomingBirthdays::BrowseUpcomingBirthdays(AppContext& app, ThreadContext& thread)
    : app_(app), thread_(thread), procedure_(kProcedure, thread, app.settings, this, true) {
    setObjectName(QString::fromLatin1(kProcedure));
    setWindowTitle(QStringLiteral("Upcoming Birthdays"));
    // Closing deletes the window, so the destructor then closes the procedure and ends the
    // window's thread.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    setUpWindowHelp(this, app_.ui.help, "Upcoming");
    watch_.setInterval(kFollowMilliseconds);
    connect(&watch_, &QTimer::timeout, this, &BrowseUpcomingBirthdays::checkForChanges);
    watch_.start();
}

BrowseUpcomingBirthdays::~BrowseUpcomingBirthdays() {
    procedure_.close();
    app_.threads.end(thread_.number());
}

void BrowseUpcomingBirthdays::build() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("HEADING"));
    auto* daysLabel = new QLabel(QStringLiteral("&Days ahead:"), this);
    days_ = new QSpinBox(this);
    days_->setObjectName(QStringLiteral("LOC:DAYS"));
    days_->setRange(0, kMostDaysAhead);
    // The value is set before the valueChanged connection below, so building triggers no reload
    // while people_ and the other tables do not exist yet.
    days_->setValue(kDefaultDays);
    daysLabel->setBuddy(days_);
    connect(days_, &QSpinBox::valueChanged, this, &BrowseUpcomingBirthdays::reload);
    top->addWidget(heading_, 1);
    top->addWidget(daysLabel);
    top->addWidget(days_);
    layout->addLayout(top);

    people_ = makeTable(this, QStringLiteral("UPCOMING:PEOPLE"),
                        {QStringLiteral("Date"), QStringLiteral("Day"), QStringLiteral("Name"),
                         QStringLiteral("Turns")});
    people_->installEventFilter(this);
    connect(people_, &QTableWidget::cellDoubleClicked, this, &BrowseUpcomingBirthdays::openPerson);
    // A stretch of 3 against the reminders table's 1 gives the people table most of the height.
    layout->addWidget(people_, 3);
    auto* remindersLabel = new QLabel(QStringLiteral("&Reminders on these days:"), this);
    reminders_ = makeTable(this, QStringLiteral("UPCOMING:REMINDERS"),
                           {QStringLiteral("Date"), QStringLiteral("Day"), QStringLiteral("Time"),
                            QStringLiteral("Description")});
    remindersLabel->setBuddy(reminders_);
    layout->addWidget(remindersLabel);
    layout->addWidget(reminders_, 1);

    auto* buttons = new QHBoxLayout;
    auto* open = new QPushButton(QStringLiteral("O&pen"), this);
    open->setObjectName(QStringLiteral("OPEN"));
    auto* find = new QPushButton(QStringLiteral("&Find..."), this);
    find->setObjectName(QStringLiteral("FIND"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CLOSE"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HELP"));
    connect(open, &QPushButton::clicked, this, &BrowseUpcomingBirthdays::openPerson);
    // The search runs on this window's thread, with no callback when it ends.
    const auto startFind = [this] { app_.procedures.start(kFind, {this, &thread_, {}}); };
    connect(find, &QPushButton::clicked, this, startFind);
    connect(close, &QPushButton::clicked, this, [this] {
        // The frame's child window closes with its contents.
        QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
        window->close();
    });
    connect(help, &QPushButton::clicked, this, [this] { app_.ui.help.showTopic("Upcoming"); });
    buttons->addStretch(1);
    for (QPushButton* b : {open, find, close, help}) buttons->addWidget(b);
    layout->addLayout(buttons);
    resize(520, 420);
}

void BrowseUpcomingBirthdays::reload() {
    // The highlighted person's rowid is kept so the same person can be highlighted again after the
    // lists change; it is 0 when no row is current.
    const std::int64_t kept =
        people_->currentRow() >= 0 && people_->currentRow() < static_cast<int>(birthdays_.size())
            ? birthdays_[static_cast<std::size_t>(people_->currentRow())].rowid
            : 0;
    // The write time and the day are taken before the files are read. A write that lands during
    // the read therefore shows as a change on the next look and brings one more reload.
    written_ = filesWritten();
    shownToday_ = app_.ui.clock.today();
    const int days = days_->value();
    auto people =
        showFileOutcome(thread_.files().birthdays(),
                        readUpcomingBirthdays(thread_.files().birthdays(), shownToday_, days));
    auto reminders =
        showFileOutcome(thread_.files().reminders(),
                        readUpcomingReminders(thread_.files().reminders(), shownToday_, days));
    // A file that failed has already been shown to the user by showFileOutcome, and then counts as
    // empty.
    birthdays_ = people ? std::move(*people) : std::vector<UpcomingBirthday>{};
    remindersDue_ = reminders ? std::move(*reminders) : std::vector<UpcomingReminder>{};
    heading_->setText(
        QStringLiteral("From %1 to %2").arg(shownDate(shownToday_), shownDate(shownToday_ + days)));
    fillBirthdays();
    fillReminders();
    // Row 0 is the fallback. For example, kept rowid 42 that moved from row 3 to row 1 selects row
    // 1, and a rowid no longer listed selects the first row.
    int row = 0;
    for (std::size_t i = 0; i < birthdays_.size(); ++i)
        if (birthdays_[i].rowid == kept) row = static_cast<int>(i);
    if (!birthdays_.empty()) people_->selectRow(row);
}

void BrowseUpcomingBirthdays::fillBirthdays() {
    people_->setRowCount(static_cast<int>(birthdays_.size()));
    for (std::size_t i = 0; i < birthdays_.size(); ++i) {
        const UpcomingBirthday& b = birthdays_[i];
        // Only today gets a word; tomorrow shows its weekday, unlike in the notification text.
        const QString day = b.day == shownToday_
                                ? QStringLiteral("Today")
                                : QString::fromStdString(std::string(weekdayName(b.day)));
        setRow(people_, static_cast<int>(i),
               {shownDate(b.day), day, QString::fromStdString(b.name),
                b.age > 0 ? QString::number(b.age) : QString()});
    }
    people_->resizeColumnsToContents();
}

void BrowseUpcomingBirthdays::fillReminders() {
    static const LocaleConventions locale = conventionsOfUserLocale();
    reminders_->setRowCount(static_cast<int>(remindersDue_.size()));
    for (std::size_t i = 0; i < remindersDue_.size(); ++i) {
        const UpcomingReminder& r = remindersDue_[i];
        setRow(reminders_, static_cast<int>(i),
               {shownDate(r.day), QString::fromStdString(std::string(weekdayName(r.day))),
                r.time == kNoTime
                    ? QString()
                    : QString::fromStdString(formatTime(*parsePicture("@T3"), r.time, locale)),
                QString::fromStdString(r.description)});
    }
    reminders_->resizeColumnsToContents();
}

void BrowseUpcomingBirthdays::openPerson() {
    const int row = people_->currentRow();
    // A blocked caller means a form started here is still open, so a second form is not started.
    if (caller_.isBlocked() || row < 0 || row >= static_cast<int>(birthdays_.size())) return;
    const UpcomingBirthday& b = birthdays_[static_cast<std::size_t>(row)];
    FileAccessManager& people = thread_.files().birthdays();
    Failure failed;
    const bool loaded = loadPerson(people, b.person, b.rowid, &failed);
    // The reason for a failed load is shown before the list is reloaded.
    showFileOutcome(people, &failed);
    if (!loaded) {
        reload();  // gone meanwhile
        return;
    }
    app_.shared.newBirthday = false;
    thread_.requestCode = ChangeRecord;
    // The block is set before the form starts and is lifted by the form's callback, which also
    // reloads the lists to show the saved change.
    caller_.block();
    const bool started = app_.procedures.start(kPersonFormProcedure, {this, &thread_, [this] {
                                                                          caller_.release();
                                                                          reload();
                                                                      }});
    // If the form did not start, no callback will come, so the block is lifted here.
    if (!started) caller_.release();
}

// The record files' last writes: a change by any window or program moves them on.
QDateTime BrowseUpcomingBirthdays::filesWritten() const {
    return ntx::filesWritten(app_.folder, {&birthdayFile(), &reminderFile()});
}

void BrowseUpcomingBirthdays::checkForChanges() {
    if (caller_.isBlocked()) return;  // the form's save brings a reload when it closes
    // A change of day alone also reloads, so after midnight the list starts from the new today.
    if (filesWritten() != written_ || app_.ui.clock.today() != shownToday_) reload();
}

bool BrowseUpcomingBirthdays::eventFilter(QObject* watched, QEvent* event) {
    if (watched == people_ && event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openPerson();
            // Returning true consumes the key, so the table does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BrowseUpcomingBirthdays::closeEvent(QCloseEvent* event) {
    // Stopping the timer keeps checkForChanges from reloading a window that is closing.
    watch_.stop();
    procedure_.close();
    event->accept();
}

}  // namespace ntx
