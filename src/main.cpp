// Natalix: a personal birthday book. The program keeps its files in the folder it is
// started from (with --home, the one the desktop's menu entry uses: shell/DataFolder.h). Without
// arguments it opens its window; the command line (shell/CommandLine.h) prints a report to a PDF,
// exports, imports and syncs people, lists the birthdays to come and sends their desktop
// notification, all without a window.
#include <QApplication>
#include <cstdio>
#include <filesystem>

#include "platform/qt/services/ChmHelpService.h"
#include "platform/qt/services/QtMessageBox.h"
#include "platform/qt/services/QtServices.h"
#include "platform/qt/services/SingleInstance.h"
#include "platform/services/DragSetting.h"
#include "shell/CommandLine.h"
#include "shell/CommandRun.h"
#include "shell/DataFolder.h"
#include "shell/Startup.h"

namespace {

// Makes the user's data folder the current one, with the program's files put there.
bool enterHomeFolder(ntx::MessageService& messages) {
    const std::filesystem::path program(QCoreApplication::applicationDirPath().toStdString());
    ntx::Result<std::filesystem::path> folder = ntx::DataFolder::home();
    ntx::Status ready =
        folder ? ntx::DataFolder::prepare(*folder, program) : ntx::Status(folder.failure());
    std::error_code error;
    if (ready) std::filesystem::current_path(*folder, error);
    if (ready && error)
        ready = ntx::failure("The data folder " + folder->string() + " cannot be opened (" +
                             error.message() + ").");
    if (!ready) messages.show({"Natalix", ready.error(), ntx::MessageIcon::RedCross});
    return ready.ok();
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const ntx::ParsedCommandLine parsed = ntx::parseCommandLine(arguments);
    if (!parsed.line) {
        std::fprintf(stderr, "%s\n\n%s", parsed.problem.toLocal8Bit().constData(),
                     ntx::commandLineUsage().toLocal8Bit().constData());
        return static_cast<int>(ntx::ExitCode::WrongUse);
    }
    if (parsed.line->action != ntx::CommandLine::Action::OpenWindow)
        return ntx::runWithoutWindow(*parsed.line, argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Natalix"));
    QApplication::setDesktopFileName(QStringLiteral(NATALIX_APP_ID));

    ntx::SystemClock clock;
    ntx::QtMessageBox messages;
    if (parsed.line->home && !enterHomeFolder(messages))
        return static_cast<int>(ntx::ExitCode::Failed);
    ntx::QtDatePicker dates(clock);
    ntx::QtFileDialog files;
    ntx::QtClipboard clipboard;
    ntx::QtShell shell;
    ntx::ChmHelpService help(messages, shell, std::filesystem::current_path());
    ntx::QtPrinterSetup printer;
    ntx::SystemDragSetting drag;
    ntx::SingleInstance instance;

    ntx::Startup::Parts parts{{messages, dates, files, clipboard, shell, help, printer, clock},
                              drag,
                              instance,
                              std::filesystem::current_path()};
    return ntx::Startup::run(parts);
}
