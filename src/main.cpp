// Natalix: a personal birthday book. The program keeps its files in the folder it is
// started from. Without arguments it opens its window; "--print" prints a report to a PDF
// (shell/PrintCommand.h), "--export" and "--import" exchange people with other programs
// (exchange/ExchangeCommand.h), all three without a window.
#include <QApplication>
#include <filesystem>

#include "exchange/ExchangeCommand.h"
#include "platform/qt/services/ChmHelpService.h"
#include "platform/qt/services/QtMessageBox.h"
#include "platform/qt/services/QtServices.h"
#include "platform/qt/services/SingleInstance.h"
#include "platform/services/DragSetting.h"
#include "shell/PrintCommand.h"
#include "shell/Startup.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (const auto code = ntx::runExchangeCommand(arguments, std::filesystem::current_path()))
        return *code;
    if (ntx::isPrintCommand(arguments)) {
        // No display is needed, nor the lock of the running copy.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return ntx::runPrintCommand(arguments, std::filesystem::current_path());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Natalix"));
    QApplication::setDesktopFileName(QStringLiteral("natalix"));

    ntx::SystemClock clock;
    ntx::QtMessageBox messages;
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
