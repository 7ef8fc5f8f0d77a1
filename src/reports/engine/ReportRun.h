#pragma once
// The report frame: one run of a report from its first question to the closed preview.
//
// In order: the report's name goes to the thread's error manager; the month dialog runs when
// the report selects a month ("Win_SelectMonth", on the same logical thread); the
// year-and-age question is asked when the report asks it; the record file is opened; the
// progress window opens at its saved place and the view is read in timed slices, each record
// through the report's step into the page layout, while Cancel ends the run at once; F1 opens
// the help file. An empty result gives the "No Records" notice and no preview. Otherwise the
// pages go to the preview window (or, for a run from the command line, to a PDF file). When
// the run ends the file closes, the progress window's place is saved, the name is taken
// back from the error manager, a thread of the run's own ends, and the caller is told.
//
// A report never writes a record.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "data/AppContext.h"
#include "reports/engine/Report.h"

class QWidget;

namespace ntx {

class ProgressWindow;
class ReportReading;
class ThreadContext;
class TimedSlices;

class ReportRun : public QObject {
    Q_OBJECT
  public:
    enum class Outcome { Previewed, Written, NoRecords, Cancelled, Failed };

    struct Call {
        ThreadContext* thread = nullptr;  // the run's logical thread
        bool ownThread = false;           // a thread started for the run, ended with it
        QWidget* owner = nullptr;         // the caller's window, or the frame
        std::function<void()> done;       // told when the run has ended
        QString pdfPath;                  // when set: write the pages there, no preview
    };

    // Starts a run from the event loop; it deletes itself when it has ended.
    static ReportRun* start(AppContext& app, std::unique_ptr<Report> report, Call call);

    ~ReportRun() override;
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

  signals:
    // The run has ended; `detail` says why it failed where no message has said it.
    void ended(ntx::ReportRun::Outcome outcome, const QString& detail);

  private:
    ReportRun(AppContext& app, std::unique_ptr<Report> report, Call call);

    void begin();
    void selectMonth();
    void askQuestion();
    void openAndRead();
    void readingDone();
    void cancel();
    void deliver();
    void end(Outcome outcome, const QString& detail = {});
    [[nodiscard]] FileAccessManager& file();

    AppContext& app_;
    std::unique_ptr<Report> report_;
    Call call_;
    bool includeYearAndAge_ = false;
    bool fileOpen_ = false;
    bool ended_ = false;
    std::shared_ptr<ReportLayout> layout_;
    std::unique_ptr<ReportReading> reading_;
    QPointer<ProgressWindow> progress_;
    TimedSlices* slices_ = nullptr;
};

}  // namespace ntx
