#include "exchange/ImportPeople.h"

#include <filesystem>

#include "exchange/ExchangeProgressWindow.h"
#include "exchange/Import.h"

namespace ntx {
namespace {

constexpr const char* kFilters =
    "People files (*.vcf *.vcard *.csv);;vCard files (*.vcf *.vcard);;CSV files (*.csv);;"
    "All files (*)";

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "|") + line;
    return text;
}

ImportSummary pass(AppContext& app, ThreadContext& thread, QWidget* owner, const std::string& file,
                   ImportMode mode) {
    const QString what = mode == ImportMode::Plan ? QStringLiteral("Reading %1...")
                                                  : QStringLiteral("Adding the people of %1...");
    ExchangeProgressWindow progress(QStringLiteral("Import People"),
                                    what.arg(QString::fromStdString(file)), owner);
    return importPeople(thread.files().birthdays(), file, mode, app.ui.clock.today(),
                        progress.progress());
}

// Shows the summary and asks whether to import. Copying the whole list shows it again.
bool confirmed(AppContext& app, const ImportSummary& plan, const std::string& file) {
    const std::size_t lines = plan.problems.size() + plan.notices.size();
    const bool more = lines > kSummaryLinesShown || plan.problemsLeftOut + plan.noticesLeftOut > 0;
    const std::string text = "Importing " + file + ":||" +
                             joined(importReport(plan, kSummaryLinesShown)) +
                             "||Add these people to the Birthday file now?";
    for (;;) {
        const int answer =
            app.ui.messages.show({"Import People...", text, MessageIcon::Question,
                                  more ? "&Import|Copy the &List|&Cancel" : "&Import|&Cancel", 1});
        if (answer == 1) return true;
        if (!more || answer != 2) return false;
        std::string all;
        for (const std::string& line : importReport(plan)) all += line + "\n";
        app.ui.clipboard.setText(all);
    }
}

}  // namespace

void ImportPeople::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                       const std::function<void()>& added) {
    const auto file = app.ui.files.openFile("Import People", app.folder.string(), kFilters);
    if (!file) return;
    const ImportSummary plan = pass(app, thread, owner, *file, ImportMode::Plan);
    if (!plan.error.empty()) {
        app.ui.messages.show({"Import People...", plan.error, MessageIcon::Exclamation});
        return;
    }
    if (plan.added == 0) {
        app.ui.messages.show({"Import People...",
                              "Nothing to add from " + *file + ":||" +
                                  joined(importReport(plan, kSummaryLinesShown)),
                              MessageIcon::Information});
        return;
    }
    if (!confirmed(app, plan, *file)) {
        app.ui.messages.show(
            {"Aborted by user...", "No changes have been made.", MessageIcon::Information});
        return;
    }
    const ImportSummary done = pass(app, thread, owner, *file, ImportMode::Write);
    if (done.written && done.added > 0 && added) added();
    app.ui.messages.show({done.written ? "Import complete..." : "Import People...",
                          joined(importReport(done, kSummaryLinesShown)),
                          done.written ? MessageIcon::Information : MessageIcon::Exclamation});
}

}  // namespace ntx
