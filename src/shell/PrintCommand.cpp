#include "shell/PrintCommand.h"

#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <iostream>

#include "data/AppContext.h"
#include "data/BirthdayFile.h"
#include "data/Globals.h"
#include "data/ThreadContext.h"
#include "platform/format/Text.h"
#include "platform/store/View.h"
#include "reports/ReportProcedures.h"
#include "reports/engine/ReportRun.h"

namespace ntx {
namespace {

struct PrintOptions {
    QString procedure;
    QString pdf;
    int month = 0;
    std::optional<bool> answer;
    QString person;  // "Last" or "Last, First": the person of a one-person page
};

// Messages go to standard error; the year-and-age question takes the given answer.
class ConsoleMessages : public MessageService {
  public:
    explicit ConsoleMessages(bool yes) : yes_(yes) {}
    int show(const MessageRequest& request) override {
        if (request.icon == MessageIcon::Question) return yes_ ? 1 : 2;
        QString text = QString::fromStdString(request.text);
        text.replace(QLatin1Char('|'), QLatin1Char(' '));
        std::cerr << request.caption << ": " << text.toStdString() << '\n';
        return request.defaultButton;
    }

  private:
    bool yes_;
};

class NoDates : public DatePicker {
  public:
    std::optional<Date> pickDate(const std::string&, Date) override { return std::nullopt; }
};
class NoFiles : public FileDialog {
  public:
    std::optional<std::string> openFile(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
};
class NoClipboard : public Clipboard {
  public:
    void setText(const std::string&) override {}
    [[nodiscard]] std::string text() const override { return {}; }
};
class NoShell : public Shell {
  public:
    bool open(const std::string&) override { return false; }
};
class NoHelp : public HelpService {
  public:
    void showContents() override {}
    void showTopic(const std::string&) override {}
    void lookUpKeyword(const std::string&, const std::string&, const std::string&) override {}
};
class NoPrinter : public PrinterSetup {
  public:
    void showPrinterSetup() override {}
    bool confirmPrint(QPrinter&, int) override { return false; }
};

std::optional<PrintOptions> parse(const QStringList& arguments, QString& problem) {
    PrintOptions options;
    // Each argument is a name followed by its value.
    for (qsizetype i = 1; i < arguments.size(); i += 2) {
        const QString& a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        const QString value = hasValue ? arguments[i + 1] : QString();
        if (!hasValue) {
            problem = QStringLiteral("%1 needs a value.").arg(a);
            return std::nullopt;
        }
        bool number = false;
        if (a == QLatin1String("--print")) {
            options.procedure = value;
        } else if (a == QLatin1String("--pdf")) {
            options.pdf = value;
        } else if (a == QLatin1String("--month")) {
            options.month = value.toInt(&number);
            if (!number || options.month < 1 || options.month > 12) {
                problem = QStringLiteral("--month takes a month number from 1 to 12.");
                return std::nullopt;
            }
        } else if (a == QLatin1String("--person")) {
            options.person = value;
        } else if (a == QLatin1String("--answer")) {
            if (value != QLatin1String("yes") && value != QLatin1String("no")) {
                problem = QStringLiteral("--answer takes yes or no.");
                return std::nullopt;
            }
            options.answer = value == QLatin1String("yes");
        } else {
            problem = QStringLiteral("Unknown argument %1.").arg(a);
            return std::nullopt;
        }
    }
    if (options.procedure.isEmpty() || options.pdf.isEmpty())
        problem = QStringLiteral(
            "Usage: natalix --print PROCEDURE --pdf FILE [--month N] "
            "[--answer yes|no]");
    if (!problem.isEmpty()) return std::nullopt;
    return options;
}

// Puts the first person in name order with these names into the thread's record buffer, as
// the birthday list does for its selected person; false when there is none.
bool selectPerson(FileAccessManager& people, const QString& name) {
    const QStringList parts = name.split(QLatin1Char(','));
    const std::string last = parts.value(0).trimmed().toStdString();
    const std::string first = parts.value(1).trimmed().toStdString();
    if (!people.open()) return false;
    View byName(people, ViewOptions{birkey::NameKey});
    people.buffer().clear();
    people.buffer().setText(bir::LASTNAME, last);
    people.buffer().setText(bir::FIRSTNAME, first);
    byName.setStartFromBuffer();
    while (byName.next()) {
        const RecordBuffer& found = people.buffer();
        if (compareNoCase(trimRight(found.text(bir::LASTNAME)), last) != 0) break;
        if (first.empty() || compareNoCase(trimRight(found.text(bir::FIRSTNAME)), first) == 0) {
            globals().shownPhotoPath = std::string(trimRight(found.text(bir::PHOTOIMAGEPATH)));
            return true;
        }
    }
    return false;
}

}  // namespace

bool isPrintCommand(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--print"));
}

int runPrintCommand(const QStringList& arguments, const std::filesystem::path& folder) {
    QString problem;
    const auto options = parse(arguments, problem);
    if (!options) {
        std::cerr << problem.toStdString() << '\n';
        return 2;
    }
    std::unique_ptr<Report> report = makeReport(options->procedure.toStdString());
    if (!report) {
        std::cerr << "There is no report named " << options->procedure.toStdString() << ".\n";
        return 2;
    }
    ConsoleMessages messages(options->answer.value_or(false));
    NoDates dates;
    NoFiles files;
    NoClipboard clipboard;
    NoShell shell;
    NoHelp help;
    NoPrinter printer;
    SystemClock clock;
    // Settings are not opened: a run without a desktop keeps no window places.
    SettingsStore settings;
    ThreadRegistry threads(&messages, folder);
    ThreadContext& thread = threads.start();
    thread.setUpFiles(folder);
    ProcedureRegistry procedures;
    Globals& shared = globals();
    shared.thisDay = clock.today();
    AppContext app{
        {settings, {messages, dates, files, clipboard, shell, help, printer, clock}, folder},
        threads,
        procedures,
        shared};
    // The month given stands for the month dialog, which needs a window to open over.
    if (options->month > 0) {
        shared.rptMonth = std::to_string(options->month);
    } else if (std::atoi(shared.rptMonth.c_str()) < 1) {
        shared.rptMonth = std::to_string(toYearMonthDay(clock.today()).month);
    }

    if (!options->person.isEmpty() && !selectPerson(thread.files().birthdays(), options->person)) {
        std::cerr << "There is nobody named " << options->person.toStdString() << ".\n";
        threads.end(thread.number());
        return 2;
    }

    int status = 1;
    ReportRun* run =
        ReportRun::start(app, std::move(report), {&thread, false, nullptr, {}, options->pdf});
    QObject::connect(run, &ReportRun::ended,
                     [&status](ReportRun::Outcome outcome, const QString& detail) {
                         if (outcome == ReportRun::Outcome::Written) {
                             status = 0;
                         } else if (!detail.isEmpty() && outcome == ReportRun::Outcome::Failed) {
                             std::cerr << detail.toStdString() << '\n';
                         }
                         QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                     });
    QApplication::exec();
    threads.end(thread.number());
    return status;
}

}  // namespace ntx
