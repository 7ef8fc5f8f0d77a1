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

constexpr const char* kUsage =
    "Usage: natalix --export vcard|vcard3|ical|csv FILE\n"
    "       natalix --import FILE [--dry-run]\n";

// Messages of the record store, written to the error stream instead of shown.
class ConsoleMessages : public MessageService {
  public:
    int show(const MessageRequest& request) override {
        std::string text = request.text;
        for (char& c : text)
            if (c == '|') c = '\n';
        std::fprintf(stderr, "%s\n%s\n", request.caption.c_str(), text.c_str());
        return 1;
    }
};

// Progress on the error stream while it is a terminal.
ExchangeProgress terminalProgress() {
    if (isatty(STDERR_FILENO) == 0) return {};
    return [](double fraction) {
        std::fprintf(stderr, "\r%3d%%", static_cast<int>(fraction * 100.0));
        if (fraction >= 1.0) std::fputc('\n', stderr);
        return true;
    };
}

int exportTo(ThreadContext& thread, ExchangeFormat format, const std::string& file) {
    ExportRequest request;
    request.format = format;
    request.file = file;
    request.people = birthdayTabPeople(0);
    request.stamp = std::time(nullptr);
    const ExportSummary summary = exportPeople(
        thread.files().birthdays(), thread.files().reminders(), request, terminalProgress());
    std::string text = exportReport(summary, request);
    for (char& c : text)
        if (c == '|') c = '\n';
    std::fprintf(summary.ok ? stdout : stderr, "%s\n", text.c_str());
    return summary.ok ? 0 : 1;
}

int importFrom(ThreadContext& thread, const std::string& file, bool dryRun) {
    const ImportSummary summary = importPeople(thread.files().birthdays(), file,
                                               dryRun ? ImportMode::Plan : ImportMode::Write,
                                               SystemClock().today(), terminalProgress());
    for (const std::string& line : importReport(summary)) std::printf("%s\n", line.c_str());
    return summary.error.empty() ? 0 : 1;
}

}  // namespace

std::optional<int> runExchangeCommand(const QStringList& arguments,
                                      const std::filesystem::path& folder) {
    const QStringList args = arguments.mid(1);
    if (args.isEmpty() ||
        (args[0] != QLatin1String("--export") && args[0] != QLatin1String("--import")))
        return std::nullopt;
    const bool exporting = args[0] == QLatin1String("--export");
    const bool dryRun = !exporting && args.size() == 3 && args[2] == QLatin1String("--dry-run");
    const auto format =
        exporting && args.size() == 3 ? formatNamed(args[1].toStdString()) : std::nullopt;
    if ((exporting && !format) || (!exporting && args.size() != 2 && !dryRun)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    ConsoleMessages messages;
    ThreadRegistry threads(&messages, folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    const int code = exporting ? exportTo(thread, *format, args[2].toStdString())
                               : importFrom(thread, args[1].toStdString(), dryRun);
    threads.end(thread.number());
    std::fflush(stdout);
    return code;
}

}  // namespace ntx
