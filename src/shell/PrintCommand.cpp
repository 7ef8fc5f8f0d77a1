/*
 * Runs one report without a window. It sets up a thread, console services and shared globals in
 * place of the desktop's. It can select a named person the way the birthday list would. It then
 * starts the report run and drives the Qt event loop until the run reports its outcome, which
 * becomes the process exit status.
 */
#include "shell/PrintCommand.h"

#include <QApplication>
#include <QTimer>
#include <iostream>
#include <optional>

#include "data/AppContext.h"
#include "data/BirthdayFile.h"
#include "data/Globals.h"
#include "data/ThreadContext.h"
#include "platform/format/Text.h"
#include "platform/store/View.h"
#include "reports/ReportProcedures.h"
#include "reports/engine/ReportRun.h"
#include "shell/ConsoleServices.h"

namespace ntx {
namespace {

// Puts the first person in name order with these names into the thread's record buffer, as
// the birthday list does for its selected person, and gives their photograph's path; none
// when there is nobody of that name.
std::optional<std::string> selectPerson(FileAccessManager& people, const QString& name) {
    // "Smith, Ann" gives last "Smith" and first "Ann". "Smith" alone gives an empty first name,
    // because value(1) of a one-part list is empty, and then the first Smith in name order is
    // taken.
    const QStringList parts = name.split(QLatin1Char(','));
    const std::string last = parts.value(0).trimmed().toStdString();
    const std::string first = parts.value(1).trimmed().toStdString();
    if (!openShowing(people)) return std::nullopt;
    View byName(people, ViewOptions{birkey::NameKey});
    people.buffer().clear();
    people.buffer().setText(bir::LASTNAME, last);
    people.buffer().setText(bir::FIRSTNAME, first);
    // The name key starts at the names placed in the buffer, so the loop meets that last name
    // first and stops at the first different one. Comparisons ignore case and trailing blanks.
    byName.setStartFromBuffer();
    while (byName.next()) {
        const RecordBuffer& found = people.buffer();
        if (compareNoCase(trimRight(found.text(bir::LASTNAME)), last) != 0) break;
        if (first.empty() || compareNoCase(trimRight(found.text(bir::FIRSTNAME)), first) == 0) {
            return std::string(trimRight(found.text(bir::PHOTOIMAGEPATH)));
        }
    }
    // Reached both when the matching names run out and when a step fails; only a failure is shown
    // before returning none.
    if (byName.stepFailure()) people.errors().show(*byName.stepFailure());
    return std::nullopt;
}

}  // namespace

int runPrintCommand(const CommandLine& line, const std::filesystem::path& folder) {
    std::unique_ptr<Report> report = makeReport(line.procedure.toStdString());
    // An unknown procedure name yields no report, and the run exits with WrongUse before any
    // thread or file is opened.
    if (!report) {
        std::cerr << "There is no report named " << line.procedure.toStdString() << ".\n";
        return static_cast<int>(ExitCode::WrongUse);
    }
    ConsoleServices console(line.answerYes);
    const UiServices ui = console.services();
    // Settings are not opened: a run without a desktop keeps no window places.
    SettingsStore settings;
    ThreadRegistry threads(&console.messages(), folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    ProcedureRegistry procedures;
    Globals shared;
    shared.thisDay = ui.clock.today();
    AppContext app{{settings, ui, folder}, threads, procedures, shared};
    // The month given stands for the month dialog, which needs a window to open over.
    shared.rptMonth = line.month > 0 ? line.month : toYearMonthDay(ui.clock.today()).month;

    if (!line.person.isEmpty()) {
        const std::optional<std::string> photo =
            selectPerson(thread.files().birthdays(), line.person);
        if (!photo) {
            std::cerr << "There is nobody named " << line.person.toStdString() << ".\n";
            threads.end(thread.number());
            return static_cast<int>(ExitCode::WrongUse);
        }
        shared.shownPhotoPath = *photo;
    }

    // Stays Failed unless the run ends with Written. A Failed outcome with detail prints it; any
    // other outcome exits quietly with Failed.
    int status = static_cast<int>(ExitCode::Failed);
    ReportRun* run =
        ReportRun::start(app, std::move(report), {&thread, false, nullptr, {}, line.pdf});
    QObject::connect(run, &ReportRun::ended,
                     [&status](ReportRun::Outcome outcome, const QString& detail) {
                         if (outcome == ReportRun::Outcome::Written) {
                             status = static_cast<int>(ExitCode::Done);
                         } else if (!detail.isEmpty() && outcome == ReportRun::Outcome::Failed) {
                             std::cerr << detail.toStdString() << '\n';
                         }
                         // Quitting is posted rather than called, so it takes effect inside exec
                         // below whether the run ends before the loop starts or while it runs.
                         QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                     });
    QApplication::exec();
    // The thread is ended here after the loop returns, and separately on the nobody-named path
    // above.
    threads.end(thread.number());
    return status;
}

}  // namespace ntx
