/*
 * Runs the import from the File menu in two passes over the same file: run() asks for the file and
 * starts a plan pass, and each pass is an ImportPass stepped in slices by an ExchangeRun on the
 * import's own logical thread. When a pass ends, passEnded() collects its summary; after a plan
 * the user is shown the summary and asked, and only an accepted plan starts the write pass, which
 * reuses the same object, file and thread. A module-level QPointer allows one import at a time,
 * and end() clears it and deletes the object later. The destructor drops any pass before it ends
 * the thread the pass works on.
 */
#include "exchange/ImportPeople.h"

#include <filesystem>

#include "exchange/ExchangeRun.h"
#include "platform/qt/ProcedureWindow.h"

namespace ntx {
namespace {

// Dialog filters are separated by ";;", each a label with its patterns in parentheses; the first
// one is the one the dialog starts with.
constexpr const char* kFilters =
    "People files (*.vcf *.vcard *.csv);;vCard files (*.vcf *.vcard);;CSV files (*.csv);;"
    "All files (*)";

// Puts a "|" between lines and none at the ends, the separator the message texts here also use
// ("||" around the report): {"a", "b"} gives "a|b" and an empty list gives "".
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "|") + line;
    return text;
}

// A QPointer becomes null by itself when the import is destroyed, also when its owner window
// deletes it, so a stale pointer is never followed here.
QPointer<ImportPeople> running;

// Shows the summary and asks whether to import. Copying the whole list shows it again.
bool confirmed(AppContext& app, const ImportSummary& plan, const std::string& file) {
    // The third button is offered only when there is more than the message shows: 10 problems and
    // 8 notices make 18 lines, over the 15 shown; counts left out of the summary itself also make
    // it true.
    const std::size_t lines = plan.problems.size() + plan.notices.size() + plan.extras.size();
    const bool more = lines > kSummaryLinesShown ||
                      plan.problemsLeftOut + plan.noticesLeftOut + plan.extrasLeftOut > 0;
    const std::string text =
        "Importing " + file + ":||" + joined(importReport(plan, kSummaryLinesShown)) +
        (plan.updated > 0 ? "||Add and update these people in the Birthday file now?"
                          : "||Add these people to the Birthday file now?");
    // Answer 1 imports; answer 2 is the copy button, which only exists when `more` is true; any
    // other answer cancels. After copying, the same question is shown again.
    for (;;) {
        const int answer =
            app.ui.messages.show({"Import People...", text, MessageIcon::Question,
                                  more ? "&Import|Copy the &List|&Cancel" : "&Import|&Cancel", 1});
        if (answer == 1) return true;
        if (!more || answer != 2) return false;
        std::string all;
        // Without a line limit the report holds every kept line, each ending in a newline for the
        // clipboard.
        for (const std::string& line : importReport(plan)) all += line + "\n";
        app.ui.clipboard.setText(all);
    }
}

}  // namespace

// Only one import runs at a time: while one exists, its progress window is raised, if it has one
// yet, and no new file is asked for.
void ImportPeople::run(AppContext& app, QWidget* owner, std::function<void()> added) {
    if (running) {
        if (running->run_ != nullptr && running->run_->window() != nullptr)
            bringToFront(running->run_->window());
        return;
    }
    const auto file = app.ui.files.openFile("Import People", app.folder.string(), kFilters);
    // A dialog closed without a file starts nothing.
    if (!file) return;
    // The owner is the QObject parent, so closing the owner deletes the import; otherwise end()
    // deletes it.
    running = new ImportPeople(app, owner, *file, std::move(added));
    running->startPass(ImportMode::Plan);
}

// The logical thread is started here and kept until the destructor, across both passes.
ImportPeople::ImportPeople(AppContext& app, QWidget* owner, std::string file,
                           std::function<void()> added)
    : QObject(owner),
      app_(app),
      owner_(owner),
      file_(std::move(file)),
      added_(std::move(added)),
      thread_(app.threads.start()) {}

// Ended early (its owner closed): the pass rolls back what it had not committed.
ImportPeople::~ImportPeople() {
    // The pass works on this thread's Birthday file manager, so it is destroyed before the thread
    // is ended.
    pass_.reset();
    app_.threads.end(thread_.number());
}

// Each pass gets a new ImportPass, with today's date read again when the pass starts.
void ImportPeople::startPass(ImportMode mode) {
    mode_ = mode;
    pass_ = std::make_unique<ImportPass>(thread_.files().birthdays(), file_, mode,
                                         app_.ui.clock.today());
    const QString name = QString::fromStdString(std::filesystem::path(file_).filename().string());
    run_ = new ExchangeRun(app_, kProcedure, QStringLiteral("Import People"),
                           (mode == ImportMode::Plan ? QStringLiteral("Reading %1")
                                                     : QStringLiteral("Adding the people of %1"))
                               .arg(name),
                           owner_, this);
    connect(run_, &ExchangeRun::ended, this, &ImportPeople::passEnded);
    // The run calls step() with a deadline for each slice until it returns false, and polls
    // fraction() for the progress bar.
    run_->start([this](auto deadline) { return pass_->step(deadline); },
                [this] { return pass_->fraction(); });
}

void ImportPeople::passEnded(bool stopped) {
    // finish() must run before the pass is dropped: it commits or rolls back and yields the
    // summary.
    const ImportSummary summary = pass_->finish(stopped);
    pass_.reset();
    // deleteLater, since this is called from the run's own ended signal and the run may still be
    // on the call stack.
    run_->deleteLater();
    run_ = nullptr;
    if (mode_ == ImportMode::Plan) {
        planned(summary);
    } else {
        written(summary);
    }
}

// Four outcomes: a failed plan shows its error; a plan adding and updating nobody shows the report
// only; a declined plan says nothing changed; an accepted one starts the write pass and returns
// without end(), so the object lives on.
void ImportPeople::planned(const ImportSummary& plan) {
    if (!plan.outcome) {
        app_.ui.messages.show({"Import People...", plan.outcome.error(), MessageIcon::Exclamation});
    } else if (plan.added == 0 && plan.updated == 0) {
        app_.ui.messages.show({"Import People...",
                               "Nothing to add from " + file_ + ":||" +
                                   joined(importReport(plan, kSummaryLinesShown)),
                               MessageIcon::Information});
    } else if (!confirmed(app_, plan, file_)) {
        app_.ui.messages.show(
            {"Aborted by user...", "No changes have been made.", MessageIcon::Information});
    } else {
        startPass(ImportMode::Write);
        return;
    }
    end();
}

void ImportPeople::written(const ImportSummary& done) {
    // The windows that show the file are told only when people were added or updated and the write
    // was committed.
    if (done.written && done.added + done.updated > 0 && added_) added_();
    app_.ui.messages.show({done.written ? "Import complete..." : "Import People...",
                           joined(importReport(done, kSummaryLinesShown)),
                           done.written ? MessageIcon::Information : MessageIcon::Exclamation});
    end();
}

void ImportPeople::end() {
    // The pointer is cleared only if it still names this import, so a newer import is never
    // forgotten.
    if (running == this) running = nullptr;
    deleteLater();
}

}  // namespace ntx
