/*
 * The Find People window: a text box, a three-column table and a count line, over a PeopleIndex
 * filled by reading the Birthday file in timed slices through PeopleReading. Each change of the
 * text calls search, which lists the matches and keeps the highlighted person when it is still
 * found. A timer compares the file's written time with read_ and starts a fresh reading when they
 * differ, while index_ keeps answering until readingEnded swaps in the new one. shown_ maps table
 * rows to index positions, so it changes together with the table's rows. Opening a person blocks
 * caller_ until the person form returns.
 */
#include "find/Win_FindPeople.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "data/BirthdayFile.h"
#include "data/PersonRecord.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/ChildWindow.h"
#include "platform/qt/FilesWritten.h"
#include "platform/qt/TimedSlices.h"
#include "platform/qt/WindowHelp.h"
#include "platform/store/LogicalThread.h"

namespace ntx {
namespace {

// QString::fromStdString reads the bytes as UTF-8.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

Win_FindPeople* Win_FindPeople::start(AppContext& app, QMdiArea* area) {
    // QPointer turns null once the window is deleted, which WA_DeleteOnClose does on close, so the
    // next start makes a new window.
    static QPointer<Win_FindPeople> instance;
    return openChildWindow<Win_FindPeople>(
        app, area, instance,
        [](Win_FindPeople& open) {
            // Selecting the text lets the user's next typing replace the earlier search.
            open.text_->setFocus();
            open.text_->selectAll();
        },
        [](Win_FindPeople& window, QMdiSubWindow& child) {
            child.setWindowIcon(artworkIcon(QStringLiteral("UserOrg.ico")));
            window.procedure_.open();
            child.show();
            // The reading starts only after the procedure is open and the child is shown.
            window.startReading();
            window.text_->setFocus();
            return true;
        });
}

Win_FindPeople::Win_FindPeople(AppContext& app, ThreadContext& thread)
    : app_(app), thread_(thread), procedure_(kProcedure, thread, app.settings, this, true) {
    setObjectName(QString::fromLatin1(kProcedure));
    setWindowTitle(QStringLiteral("Find People"));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    setUpWindowHelp(this, app_.ui.help, "FindPeople");
    slices_ = new TimedSlices(
        [this](auto) { return readPart(std::chrono::steady_clock::now() + slice_); }, slice_, this);
    connect(slices_, &TimedSlices::finished, this, &Win_FindPeople::readingEnded);
    watch_.setInterval(kFollowMilliseconds);
    connect(&watch_, &QTimer::timeout, this, [this] {
        // While a person form is open the timer does nothing; the form's return calls followFile
        // itself.
        if (!caller_.isBlocked()) followFile();
    });
    watch_.start();
}

Win_FindPeople::~Win_FindPeople() {
    // The reading holds the thread's Birthday file open; the thread ends below.
    slices_->stop();
    // Reset only after slices_ stops, so no slice can call readPart on a null reading_.
    reading_.reset();
    procedure_.close();
    app_.threads.end(thread_.number());
}

void Win_FindPeople::build() {
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("F&ind:"), this);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("LOC:FINDTEXT"));
    text_->setPlaceholderText(
        QStringLiteral("Part of a name, an e-mail address or a phone number"));
    text_->setClearButtonEnabled(true);
    label->setBuddy(text_);
    // The filter on both the text box and the table gives them the Enter, Up and Down handling of
    // eventFilter.
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textChanged, this, &Win_FindPeople::search);
    found_ = new QTableWidget(0, 3, this);
    found_->setObjectName(QStringLiteral("FIND:PEOPLE"));
    found_->setHorizontalHeaderLabels(
        {QStringLiteral("Name"), QStringLiteral("E-mail"), QStringLiteral("Phone")});
    found_->setSelectionBehavior(QAbstractItemView::SelectRows);
    found_->setSelectionMode(QAbstractItemView::SingleSelection);
    found_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    found_->verticalHeader()->hide();
    // One line a person: a name is never broken after its comma.
    found_->setWordWrap(false);
    found_->horizontalHeader()->setStretchLastSection(true);
    found_->setTabKeyNavigation(false);
    found_->installEventFilter(this);
    connect(found_, &QTableWidget::cellDoubleClicked, this, &Win_FindPeople::openPerson);
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("FIND:COUNT"));
    auto* open = new QPushButton(QStringLiteral("O&pen"), this);
    open->setObjectName(QStringLiteral("OPEN"));
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CLOSE"));
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("HELP"));
    connect(open, &QPushButton::clicked, this, &Win_FindPeople::openPerson);
    connect(close, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the subwindow is closed, so the frame goes too.
        QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
        window->close();
    });
    connect(help, &QPushButton::clicked, this, [this] { app_.ui.help.showTopic("FindPeople"); });
    grid->addWidget(label, 0, 0);
    grid->addWidget(text_, 0, 1, 1, 4);
    grid->addWidget(found_, 1, 0, 1, 5);
    // A line of its own, so that "Reading the people..." and the count are read whole.
    grid->addWidget(count_, 2, 0, 1, 5);
    grid->addWidget(open, 3, 2);
    grid->addWidget(close, 3, 3);
    grid->addWidget(help, 3, 4);
    grid->setColumnStretch(1, 1);
    resize(480, 360);
}

QDateTime Win_FindPeople::fileWritten() const {
    // This time is compared with read_ to tell whether the file changed since the last reading
    // began.
    return filesWritten(app_.folder, {&birthdayFile()});
}

void Win_FindPeople::followFile() {
    // Not during a reading: a write made meanwhile leaves a differing time, which the first tick
    // after the reading ends picks up.
    if (!isReading() && fileWritten() != read_) startReading();
}

void Win_FindPeople::startReading() {
    // A change made while the reading runs shows as a later time and is read again after it.
    read_ = fileWritten();
    reading_ = std::make_unique<PeopleReading>(thread_.files().birthdays());
    // The first part at once: a small file is read whole before the window takes events.
    if (!readPart(std::chrono::steady_clock::time_point::min())) {
        readingEnded();
        return;
    }
    slices_->start();
    // After the first whole reading the old list stays and only readingEnded refreshes it; before
    // it, the list is cleared and says "Reading the people...".
    if (!readOnce_) search();
}

bool Win_FindPeople::readPart(std::chrono::steady_clock::time_point deadline) {
    const Result<bool> more =
        showFileOutcome(thread_.files().birthdays(), reading_->readUntil(deadline));
    // A failure has been shown; the people read before go on answering.
    if (!more.ok()) reading_.reset();
    // True only when the part was read and more remains; false stops the slices.
    return more.ok() && *more;
}

void Win_FindPeople::readingEnded() {
    // After a failed read reading_ is already null, so index_ keeps the people of the last whole
    // reading, or none if it was the first.
    if (reading_) index_ = reading_->take();
    reading_.reset();
    readOnce_ = true;
    search();
}

void Win_FindPeople::search() {
    if (!readOnce_) {
        shown_.clear();
        found_->setRowCount(0);
        count_->setText(QStringLiteral("Reading the people..."));
        return;
    }
    const std::string typed = text_->text().toStdString();
    // The highlighted person's rowid, so that the highlight follows the same person. Example:
    // rowid 42 on row 3; after one more letter it lands on row 1 if 42 is still found, else on row
    // 0.
    const std::int64_t kept =
        found_->currentRow() >= 0 && found_->currentRow() < static_cast<int>(shown_.size())
            ? index_.person(shown_[static_cast<std::size_t>(found_->currentRow())]).rowid
            : 0;
    // Blank text finds nobody, so the table empties.
    shown_ = index_.find(typed, kMostShown);
    found_->setRowCount(static_cast<int>(shown_.size()));
    int row = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        const PeopleIndex::Person& p = index_.person(shown_[i]);
        const auto r = static_cast<int>(i);
        found_->setItem(r, 0, new QTableWidgetItem(q(listName(p.last, p.first))));
        found_->setItem(r, 1, new QTableWidgetItem(q(p.email)));
        found_->setItem(r, 2, new QTableWidgetItem(q(p.phone)));
        if (p.rowid == kept) row = r;
    }
    if (!shown_.empty()) found_->selectRow(row);
    found_->resizeColumnsToContents();
    // The index is scanned again only when the list is full. Example: 37 found shows 37; 500 shown
    // calls count, which may give 1234.
    const std::size_t all = shown_.size() < kMostShown ? shown_.size() : index_.count(typed);
    count_->setText(typed.empty() ? QString()
                    : all == 1    ? QStringLiteral("1 person found")
                                  : QStringLiteral("%1 people found").arg(all));
}

void Win_FindPeople::openPerson() {
    const int row = found_->currentRow();
    // Nothing opens while a form is open or when no row of shown_ is highlighted.
    if (caller_.isBlocked() || row < 0 || row >= static_cast<int>(shown_.size())) return;
    const std::size_t i = shown_[static_cast<std::size_t>(row)];
    Failure failed;
    const bool loaded = loadPerson(thread_.files().birthdays(), index_.keyValues(i),
                                   index_.person(i).rowid, &failed);
    showFileOutcome(thread_.files().birthdays(), &failed);
    // A person not loaded means the file changed; followFile rereads it when its written time
    // differs.
    if (!loaded) {
        followFile();  // gone meanwhile
        return;
    }
    app_.shared.newBirthday = false;
    thread_.requestCode = ChangeRecord;
    // Blocked before the start so that the form's callback releases it; when the start fails there
    // is no callback, so it is released below.
    caller_.block();
    const bool started = app_.procedures.start(kPersonFormProcedure, {this, &thread_, [this] {
                                                                          caller_.release();
                                                                          // The form may have saved the person, so the file is
                                                                          // checked at once rather than at the next tick.
                                                                          followFile();
                                                                          text_->setFocus();
                                                                      }});
    if (!started) caller_.release();
}

// In the text box, Up and Down move through the people found and Enter opens one; in the
// list, Enter opens the person.
bool Win_FindPeople::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // In the text box and in the table alike, Enter opens the highlighted person.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        openPerson();
        return true;
    }
    if (watched == text_ && (key == Qt::Key_Down || key == Qt::Key_Up) && found_->rowCount() > 0) {
        // Example: with no current row (-1), Down selects row 0; on row 0, Up stays at 0.
        const int row = std::clamp(found_->currentRow() + (key == Qt::Key_Down ? 1 : -1), 0,
                                   found_->rowCount() - 1);
        found_->selectRow(row);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Win_FindPeople::closeEvent(QCloseEvent* event) {
    // The timer and the reading end here; WA_DeleteOnClose then runs the destructor.
    watch_.stop();
    slices_->stop();
    reading_.reset();
    procedure_.close();
    event->accept();
}

}  // namespace ntx
