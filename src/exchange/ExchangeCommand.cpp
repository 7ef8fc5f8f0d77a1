/*
 * Runs an export or an import from the command line. runExport and runImport each start a thread
 * context for the data folder and set up its files, then run the whole pass in one call. Progress
 * goes to a terminal on the error stream, and the report is printed before the thread is ended and
 * standard output flushed. The return value tells whether the pass succeeded.
 */
#include "exchange/ExchangeCommand.h"

#include <unistd.h>
#include <cstdio>
#include <ctime>

#include "data/ThreadContext.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "platform/services/UiServices.h"

namespace ntx {
namespace {

// Progress on the error stream while it is a terminal.
ExchangeProgress terminalProgress() {
    // With no callback, the pass runs each step without a deadline.
    if (isatty(STDERR_FILENO) == 0) return {};
    return [](double fraction) {
        // "\r" rewrites the same line each time: a fraction of 0.5 prints " 50%". The line is
        // ended once the fraction reaches 1.
        std::fprintf(stderr, "\r%3d%%", static_cast<int>(fraction * 100.0));
        if (fraction >= 1.0) std::fputc('\n', stderr);
        return true;
    };
}

bool exportTo(ThreadContext& thread, ExchangeFormat format, const std::string& file) {
    ExportRequest request;
    request.format = format;
    request.file = file;
    request.people = birthdayTabPeople(0);
    request.stamp = std::time(nullptr);
    const ExportSummary summary = exportPeople(
        thread.files().birthdays(), thread.files().reminders(), request, terminalProgress());
    std::string text = exportReport(summary, request);
    // The report separates its lines with '|', which become line breaks here.
    for (char& c : text)
        if (c == '|') c = '\n';
    // A failed export goes to standard error and a finished one to standard output.
    std::fprintf(summary.outcome ? stdout : stderr, "%s\n", text.c_str());
    return summary.outcome.ok();
}

bool importFrom(ThreadContext& thread, const std::string& file, bool dryRun) {
    const ImportSummary summary = importPeople(thread.files().birthdays(), file,
                                               dryRun ? ImportMode::Plan : ImportMode::Write,
                                               SystemClock().today(), terminalProgress());
    for (const std::string& line : importReport(summary)) std::printf("%s\n", line.c_str());
    return summary.outcome.ok();
}

}  // namespace

bool runExport(const std::filesystem::path& folder, ExchangeFormat format, const std::string& file,
               MessageService& messages) {
    ThreadRegistry threads(&messages, folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    const bool done = exportTo(thread, format, file);
    // The thread is ended before returning, whatever the outcome.
    threads.end(thread.number());
    std::fflush(stdout);
    return done;
}

bool runImport(const std::filesystem::path& folder, const std::string& file, bool dryRun,
               MessageService& messages) {
    ThreadRegistry threads(&messages, folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    const bool done = importFrom(thread, file, dryRun);
    threads.end(thread.number());
    std::fflush(stdout);
    return done;
}

}  // namespace ntx
