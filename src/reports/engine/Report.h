#pragma once
// What a report is to the report frame (ReportRun.h): its settings (procedure name, file,
// order, filter, which questions come first), its page design, and its per-record step, which
// turns each record the view delivers into the values of one detail band and keeps the values
// the page header and footer show.

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/format/Dates.h"
#include "platform/format/LocaleConventions.h"
#include "platform/store/RecordBuffer.h"
#include "platform/store/StoreFile.h"
#include "platform/store/View.h"
#include "reports/engine/ReportLayout.h"

namespace ntx {

struct Globals;

enum class ReportFile { Birthdays, Reminders };

struct ReportSettings {
    std::string procedure;  // also the error manager's name and the progress window's place
    ReportFile file = ReportFile::Birthdays;
    int key = -1;             // the order; -1 = physical
    std::string filter;       // as given to the view; empty = every record
    int rangeComponents = 0;  // leading key components held to the record buffer's values
    std::optional<FieldSelection> fields;  // the fields the step reads; all when unset
    bool selectMonth = false;              // the month dialog runs first
    bool askYearAndAge = false;  // the "Include 'Year Born' and 'Age' in report?" question
    QString progressCaption = QStringLiteral("Progress...");
    QString cancelText = QStringLiteral("Cancel");
    QString cancelTip;  // the Cancel button's tip and icon, where the report has them
    QString cancelIcon;
    QString progressFont;  // the progress window's face at 8 points, where the report names one
    bool noRecordsNotice = true;  // the frame's "No Records" notice when nothing is selected
};

// What a run tells its report before the first record.
struct ReportStart {
    bool includeYearAndAge = false;  // "&Yes" to the question
    Date thisDay = kNoDate;          // the day the frame opened
    Date today = kNoDate;
    const LocaleConventions* locale = nullptr;
    std::filesystem::path folder;  // the program's folder, where relative picture paths lie
    const RecordValues* callerRecord = nullptr;  // the caller's record, for a called report
    std::int64_t callerPosition = 0;             // and its place in the file
    std::string shownPhotoPath;                  // the photograph the caller shows of its person
};

class Report {
  public:
    virtual ~Report() = default;

    // The report's name as people read it (the words of its menu item): the preview's caption,
    // the file name the preview proposes for a PDF and the PDF's title. The procedure name
    // stands in while none is given; it stays the name for the command line and the settings.
    [[nodiscard]] const QString& title() const { return title_; }
    void setTitle(QString title) { title_ = std::move(title); }

    [[nodiscard]] virtual const ReportSettings& settings() const = 0;
    [[nodiscard]] virtual ReportDesign design() const = 0;

    // After the file has opened and before the progress window: false ends the run here
    // (the report has said why).
    virtual bool mayStart(FileAccessManager& /*file*/, MessageService& /*messages*/) {
        return true;
    }
    // Called once, after the questions and before the first record.
    virtual void begin(const ReportStart& start) = 0;
    // The per-record step: the detail band's values for the record just read.
    [[nodiscard]] virtual BandValues step(const ViewRow& row) = 0;
    // The view selected nothing (after the frame's notice, when that is on).
    virtual void nothingSelected(MessageService& /*messages*/) {}
    // The run has ended, whatever its outcome; `shared` are the program's shared values.
    virtual void finished(Globals& /*shared*/) {}
    // The values the page header and footer show when they are printed.
    [[nodiscard]] virtual BandValues headerValues() const { return {}; }
    [[nodiscard]] virtual BandValues footerValues() const { return {}; }

  private:
    QString title_;
};

}  // namespace ntx
