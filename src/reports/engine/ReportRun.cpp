/*
 * Runs one report from start to delivery. begin registers the procedure and the no-records notice
 * with the thread's error manager. It then optionally runs the month dialog and the year-and-age
 * question, and goes on to openAndRead. openAndRead opens the birthdays or reminders file, begins
 * the report, shows a progress window and reads the file in timed slices. readingDone chooses
 * among failure, no records, a PDF file, or the preview window. Every path ends in end, which runs
 * once and undoes the setup. It then emits ended, ends the run's own thread when asked, calls done
 * and deletes the run.
 */
#include "reports/engine/ReportRun.h"

#include <QPushButton>
#include <QTimer>

#include "data/Globals.h"
#include "data/ThreadContext.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/ProgressWindow.h"
#include "platform/qt/TimedSlices.h"
#include "platform/qt/WindowHelp.h"
#include "reports/Win_SelectMonth.h"
#include "reports/engine/ReportOutput.h"
#include "reports/engine/ReportPreview.h"
#include "reports/engine/ReportReading.h"

namespace ntx {

ReportRun* ReportRun::start(AppContext& app, std::unique_ptr<Report> report, Call call) {
    auto* run = new ReportRun(app, std::move(report), std::move(call));
    // From the event loop, so whoever started the run hears of its end however soon it comes.
    QTimer::singleShot(0, run, &ReportRun::begin);
    return run;
}

ReportRun::ReportRun(AppContext& app, std::unique_ptr<Report> report, Call call)
    : app_(app), report_(std::move(report)), call_(std::move(call)) {}

ReportRun::~ReportRun() = default;

// Any setting other than Birthdays reads the reminders file.
FileAccessManager& ReportRun::file() {
    FileAccessSet& files = call_.thread->files();
    return report_->settings().file == ReportFile::Birthdays ? files.birthdays()
                                                             : files.reminders();
}

void ReportRun::begin() {
    call_.thread->errors().registerProcedure(report_->settings().procedure);
    // The notice's switch is the run's thread's own, so no other report is silenced.
    call_.thread->errors().setNoRecordsNotice(report_->settings().noRecordsNotice);
    if (report_->settings().selectMonth) {
        selectMonth();
    } else {
        askQuestion();
    }
}

// The month dialog's outcome is not looked at: the report goes on with the month it holds.
void ReportRun::selectMonth() {
    // Whether the dialog completes or cannot be started, the run goes on to askQuestion.
    const ProcedureCall dialog{call_.owner, call_.thread, [this] { askQuestion(); }};
    if (!app_.procedures.start(Win_SelectMonth::kProcedure, dialog)) askQuestion();
}

void ReportRun::askQuestion() {
    if (report_->settings().askYearAndAge) {
        MessageRequest question;
        question.caption = "Please confirm...";
        question.text = "Include 'Year Born' and 'Age' in report?";
        question.icon = MessageIcon::Question;
        question.buttons = "&Yes|&No";
        question.systemModal = true;
        // Button 1 is Yes.
        includeYearAndAge_ = app_.ui.messages.show(question) == 1;
    }
    openAndRead();
}

void ReportRun::openAndRead() {
    // Remembered so that end closes only a file this run opened.
    fileOpen_ = openShowing(file()).ok();
    if (!fileOpen_) {
        end(Outcome::Failed);  // the message has said why
        return;
    }
    if (!report_->mayStart(file(), app_.ui.messages)) {
        end(Outcome::NoRecords);
        return;
    }
    // Static, so it is computed once per program, and the pointer stored in start stays valid for
    // every later run.
    static const LocaleConventions locale = conventionsOfUserLocale();
    ReportStart start;
    start.includeYearAndAge = includeYearAndAge_;
    start.thisDay = app_.shared.thisDay;
    start.today = app_.ui.clock.today();
    start.locale = &locale;
    start.folder = app_.folder;
    start.callerRecord = &file().buffer().values();
    start.callerPosition = file().buffer().position();
    start.shownPhotoPath = app_.shared.shownPhotoPath.str();
    report_->begin(start);

    const ReportSettings& settings = report_->settings();
    progress_ = new ProgressWindow(app_, settings.procedure, settings.progressCaption, call_.owner);
    if (!settings.progressFont.isEmpty()) {
        progress_->setFont(QFont(settings.progressFont, 8));
        progress_->arrange(ProgressWindow::Layout{});  // its dialog units follow the font
    }
    progress_->setCancelText(settings.cancelText);
    if (!settings.cancelTip.isEmpty()) progress_->cancelButton()->setToolTip(settings.cancelTip);
    if (!settings.cancelIcon.isEmpty())
        progress_->cancelButton()->setIcon(artworkIcon(settings.cancelIcon));
    progress_->setUserString(QString());
    progress_->setPercent(0);
    connect(progress_, &ProgressWindow::cancelRequested, this, &ReportRun::cancel);
    // F1 opens the help file; the progress window names no topic of its own.
    setUpWindowHelp(progress_, app_.ui.help, std::string());
    progress_->show();

    // Shared, because the preview window keeps the layout as well.
    layout_ = std::make_shared<ReportLayout>(report_->design());
    reading_ = std::make_unique<ReportReading>(
        file(), *report_, *layout_, FilterBindings{rptMonthBinding(app_.shared.rptMonth)});
    slices_ = new TimedSlices(
        [this](std::chrono::steady_clock::time_point deadline) {
            const bool more = reading_->readSlice(deadline);
            if (progress_) progress_->setPercent(reading_->percent());
            return more;
        },
        std::chrono::milliseconds(30), this);
    connect(slices_, &TimedSlices::finished, this, &ReportRun::readingDone);
    slices_->start();
}

// No records is reported through the thread's error manager and then through the report's own
// nothingSelected.
void ReportRun::readingDone() {
    if (!reading_->status()) {
        end(Outcome::Failed);  // shown where it happened
    } else if (reading_->recordsRead() == 0) {
        call_.thread->errors().show(Failure{ErrorCode::NoRecords, {}});
        report_->nothingSelected(app_.ui.messages);
        end(Outcome::NoRecords);
    } else {
        deliver();
    }
}

void ReportRun::cancel() {
    if (slices_ != nullptr) slices_->stop();
    end(Outcome::Cancelled);
}

void ReportRun::deliver() {
    if (progress_) progress_->finish();
    const QString title = report_->title().isEmpty()
                              ? QString::fromStdString(report_->settings().procedure)
                              : report_->title();
    // With a PDF path, the report is written without a preview. A failure's text becomes the ended
    // detail.
    if (!call_.pdfPath.isEmpty()) {
        const Status written = writeReportPdf(*layout_, call_.pdfPath, title);
        end(written ? Outcome::Written : Outcome::Failed, QString::fromStdString(written.error()));
        return;
    }
    // The run stays alive until the preview closes and reports Previewed.
    ReportPreview::open(app_, layout_, title, call_.owner, [this] { end(Outcome::Previewed); });
}

void ReportRun::end(Outcome outcome, const QString& detail) {
    // end can be reached from Cancel, a failure, the preview closing or a finished write; only the
    // first call acts.
    if (ended_) return;
    ended_ = true;
    if (slices_ != nullptr) slices_->stop();
    if (progress_) {
        progress_->finish();
        progress_->deleteLater();
    }
    reading_.reset();  // its view reads the file
    // The reading was dropped just above, so its view is gone before the file closes.
    if (fileOpen_) file().close();
    call_.thread->errors().setNoRecordsNotice(true);
    call_.thread->errors().unregisterProcedure();
    report_->finished(app_.shared);
    emit ended(outcome, detail);
    if (call_.ownThread) app_.threads.end(call_.thread->number());
    if (call_.done) call_.done();
    // Deleted later, after the ended signal and done have run.
    deleteLater();
}

}  // namespace ntx
