/*
 * Runs one windowless use with the current working directory as the data folder. Each action's
 * runner gets that folder and the console's message sink, and its success becomes exit code 0 or
 * 1. Sync and notify get a QCoreApplication for their run, and print gets a full QApplication, by
 * default on the offscreen platform.
 */
#include "shell/CommandRun.h"

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "exchange/ExchangeCommand.h"
#include "platform/qt/services/DesktopNotifications.h"
#include "platform/services/UiServices.h"
#include "shell/ConsoleServices.h"
#include "shell/PrintCommand.h"
#include "sync/SyncCommand.h"
#include "upcoming/NotifyCommand.h"
#include "upcoming/UpcomingCommand.h"

namespace ntx {
namespace {

// Maps success to Done (0) and failure to Failed (1); WrongUse (2) is never produced here.
int exitCode(bool done) {
    return static_cast<int>(done ? ExitCode::Done : ExitCode::Failed);
}

int printReport(const CommandLine& line, const std::filesystem::path& folder, int argc,
                char** argv) {
    // The pages are painted without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runPrintCommand(line, folder);
}

}  // namespace

int runWithoutWindow(const CommandLine& line, int argc, char** argv) {
    using Action = CommandLine::Action;
    const std::filesystem::path folder = std::filesystem::current_path();
    // The console is given the --answer value, false unless "--answer yes" was passed.
    ConsoleServices console(line.answerYes);
    switch (line.action) {
        case Action::Help:
            std::fputs(commandLineUsage().toLocal8Bit().constData(), stdout);
            return static_cast<int>(ExitCode::Done);
        case Action::Export:
            // parseCommandLine already limited line.format to the four accepted names.
            return exitCode(runExport(folder, *formatNamed(line.format.toStdString()),
                                      line.file.toStdString(), console.messages()));
        case Action::Import:
            return exitCode(
                runImport(folder, line.file.toStdString(), line.dryRun, console.messages()));
        case Action::Sync: {
            QCoreApplication app(argc, argv);
            return exitCode(
                runSync(folder, {line.syncUrl, line.user, line.passwordFile}, console.messages()));
        }
        case Action::Upcoming:
            return exitCode(runUpcoming(folder, SystemClock().today(), line.days, std::cout,
                                        console.messages()));
        case Action::Notify: {
            QCoreApplication app(argc, argv);
            DesktopNotifications notifications;
            return exitCode(
                runNotify(folder, SystemClock().today(), notifications, console.messages()));
        }
        case Action::Print:
        case Action::OpenWindow:
            break;
    }
    return printReport(line, folder, argc, argv);
}

}  // namespace ntx
