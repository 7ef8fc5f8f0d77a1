/*
 * Runs the age update on a logical thread of its own. start turns away a second run, then open
 * makes a safety copy of the Birthday file, opens the file and checks that it holds records;
 * openWindow builds the progress window and hands the records to a BatchProcess. That process
 * writes each person through an AgeWriter in slices of at most kPersonsPerSlice persons, and each
 * slice is one transaction. finish runs on the process's finished signal, reports the outcome,
 * releases the process, the writer and the file, then calls end. The run is made with new and
 * removes itself through deleteLater in end.
 */
#include "maintenance/UpdateAges.h"

#include <QLabel>
#include <QPushButton>

#include "data/BirthdayFile.h"
#include "platform/qt/NamedPictures.h"
#include "platform/qt/ProcedureWindow.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

// The window of this pass: the standard controls moved down for the person's name.
ProgressWindow::Layout updateLayout() {
    // The user string ends at y 13 and the thermometer starts at 27, which leaves the gap from 15
    // to 25 for the name field kClipNameUnits.
    ProgressWindow::Layout layout;
    layout.size = {179, 71};
    layout.userString = {0, 3, 178, 10};
    layout.thermometer = {15, 27, 148, 12};
    layout.percentText = {0, 41, 178, 10};
    layout.cancel = {64, 53, 50, 15};
    return layout;
}
constexpr QRect kClipNameUnits{0, 15, 178, 10};
// Persons written in one transaction at most; a slice also ends at its time budget.
constexpr int kPersonsPerSlice = 500;

// For example count(1, "person was", "persons were") gives "1 person was" and count(0, ...) gives
// "0 persons were": only exactly 1 takes the singular.
std::string count(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void UpdateAges::start(AppContext& app, QWidget* frame) {
    // One update at a time: its window is not a child window of the frame, so the frame's
    // menu does not keep a second one from starting.
    if (frame != nullptr) {
        // Looks among the frame's descendants for a ProgressWindow named kProcedure; with a null
        // frame this check is skipped.
        if (auto* running = frame->findChild<ProgressWindow*>(kProcedure)) {
            bringToFront(running);
            return;
        }
    }
    // The thread is started before open so that the procedure registers on it; when open fails,
    // end unregisters it, ends the thread and deletes the run.
    ThreadContext& thread = app.threads.start();
    auto* run = new UpdateAges(app, thread, frame);
    if (!run->open()) {
        run->end();
        return;
    }
    run->openWindow();
}

UpdateAges::UpdateAges(AppContext& app, ThreadContext& thread, QWidget* frame)
    : app_(app), thread_(thread), frame_(frame) {}

UpdateAges::~UpdateAges() = default;

bool UpdateAges::open() {
    // The pending request is taken and dropped, because this run reads nothing from it.
    thread_.errors().registerProcedure(kProcedure);
    (void)thread_.takeRequest();
    // Taken before this thread opens the file; a list on another thread may have it open.
    const std::filesystem::path path = thread_.files().birthdays().path();
    // A failed safety copy only informs the user, and the run goes on without it.
    if (!copyStoreFile(path, path.parent_path() / kSafetyCopyName)) {
        app_.ui.messages.show(
            {"Copy failed...",
             "An attempt to make a copy of the Birthday file before processing it has "
             "failed.||This error can be ignored as a copy is not required, it's just a bit "
             "of built in protection.",
             MessageIcon::Information});
    }
    FileAccessManager& file = thread_.files().birthdays();
    // fileOpen_ tells end whether it must close the file, so any false return after a successful
    // open still closes it.
    fileOpen_ = openShowing(file).ok();
    if (!fileOpen_) return false;  // the message has said why
    const Result<std::int64_t> records = file.errors().shown(file.recordCount());
    if (!records.ok()) return false;
    // An empty file gets a warning and no window, since there is nothing to process.
    if (*records == 0) {
        app_.ui.messages.show(
            {"File empty...", "There are no Birthday records to process!", MessageIcon::Warning});
        return false;
    }
    return true;
}

void UpdateAges::openWindow() {
    window_ = new ProgressWindow(app_, kProcedure, QStringLiteral("Please wait..."), frame_);
    // With delete-on-close off, closing the window only hides it, and window_ stays usable until
    // end deletes it later.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->setFont(QFont(QStringLiteral("Arial"), 8));
    window_->arrange(updateLayout());
    QLabel* clipName = window_->addField(QStringLiteral("BIR:CLIPNAME"), kClipNameUnits);
    QPushButton* cancel = window_->cancelButton();
    cancel->setToolTip(QStringLiteral("Cancel Process"));
    QIcon icon = namedIcon(QStringLiteral("WACANCEL.ICO"));
    // A missing WACANCEL.ICO falls back to the named RedCross icon.
    cancel->setIcon(icon.isNull() ? namedIcon(QStringLiteral("RedCross")) : icon);
    window_->restorePosition();
    window_->setWindowTitle(QStringLiteral("Processing Records"));
    window_->setPercent(0);
    window_->setUserString({});

    FileAccessManager& file = thread_.files().birthdays();
    writer_ = std::make_unique<AgeWriter>(file, app_.ui.clock.today());
    BatchProcess::Steps steps;
    // Each slice of up to kPersonsPerSlice persons is one transaction: it begins on the file and
    // is committed through the writer.
    steps.beginSlice = [&file] { return file.beginTransaction().ok(); };
    steps.record = [this](RecordBuffer& person) { return writeRecord(person); };
    // What the slice wrote before a failure stays written.
    steps.endSlice = [this] { return writer_->commit().ok(); };
    process_ = std::make_unique<BatchProcess>(file, ageUpdateView(), *window_, std::move(steps));
    process_->showField(clipName, bir::CLIPNAME);
    process_->setSliceLimit(kPersonsPerSlice);
    connect(process_.get(), &BatchProcess::finished, this, &UpdateAges::finish);
    window_->show();
    process_->start();
}

bool UpdateAges::writeRecord(const RecordBuffer& person) {
    // The writer gets the person's position and values; a failed write returns false to the
    // process.
    return writer_->write(person.position(), person.values()).ok();
}

void UpdateAges::finish(BatchOutcome outcome) {
    // Only a cancel sets RequestCancelled as the thread's response code.
    if (outcome == BatchOutcome::Cancelled) thread_.responseCode = RequestCancelled;
    showErrors();
    // The count is read before writer_ is reset, because the stopped message needs it.
    const std::int64_t updated = writer_->updated();
    // The process goes before the writer and the file, since its steps refer to both.
    process_.reset();
    writer_.reset();
    thread_.files().birthdays().close();
    // Cleared after this close so that end does not close the file a second time.
    fileOpen_ = false;
    // window_ is a QPointer, so it is null if the window has already been destroyed.
    if (window_) {
        window_->savePosition();
        window_->hide();
    }
    if (outcome == BatchOutcome::Stopped) {
        // Reporting completion here would tell the user every age is up to date.
        app_.ui.messages.show({"Update stopped...",
                               "The age update stopped after an error.||" +
                                   count(updated, "person was", "persons were") +
                                   " updated; the others are unchanged.",
                               MessageIcon::Warning});
    } else {
        app_.ui.messages.show(
            {"Done...", "The age update process is now complete.", MessageIcon::Information});
    }
    end();
}

// A failed write is shown in the words of the record-not-updated error.
void UpdateAges::showErrors() {
    for (const ErrorRecord& error : process_->errors()) {
        if (error.code == ErrorCode::RecordUpdateError) {
            app_.ui.messages.show({"Record was not updated",
                                   "An error (" + error.details.errorText +
                                       ") was experienced when making changes to the " +
                                       error.details.file + " file.",
                                   MessageIcon::Exclamation});
        } else {
            // Any other code gets the error manager's standard message for it.
            app_.ui.messages.show(ErrorManager::compose(error.code, error.details));
        }
    }
}

void UpdateAges::end() {
    // end is also reached from open's failures: the file is closed only when open got it open, and
    // window_ is null when no window was built.
    if (fileOpen_) thread_.files().birthdays().close();
    if (window_) window_->deleteLater();
    thread_.errors().unregisterProcedure();
    app_.threads.end(thread_.number());
    // deleteLater and not delete, because end runs inside start or the run's own finish slot and
    // the object must outlive that call.
    deleteLater();
}

}  // namespace ntx
