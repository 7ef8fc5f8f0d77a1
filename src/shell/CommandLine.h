#pragma once
// The program's command line, read in one place. Without arguments the program opens its
// window in the folder it was started from (with --home in the user's data folder); the other uses
// run without a window, print what they did and end with one of the exit codes below.
//
//   natalix --print PROCEDURE --pdf FILE [--month N] [--answer yes|no] [--person "LAST, FIRST"]
//   natalix --export vcard|vcard3|ical|csv FILE
//   natalix --import FILE [--dry-run]
//   natalix --upcoming [--days N]
//   natalix --notify
//   natalix --home
//   natalix --sync [URL --user NAME] [--password-file FILE]
//   natalix --help

#include <QString>
#include <QStringList>
#include <optional>

namespace ntx {

// How a run without a window ends.
enum class ExitCode : int {
    Done = 0,      // the PDF, the export, the import or the sync was done (or the dry run told),
                   // the birthdays to come were listed or the notification sent
    Failed = 1,    // it could not be done; the reason went to standard error
    WrongUse = 2,  // the arguments were wrong; the usage went to standard error
};

struct CommandLine {
    enum class Action { OpenWindow, Print, Export, Import, Upcoming, Notify, Sync, Help };
    Action action = Action::OpenWindow;
    bool home = false;  // --home: the window opens in the user's data folder (shell/DataFolder.h)

    // --print
    QString procedure;
    QString pdf;
    int month = 0;           // 0: this month
    bool answerYes = false;  // the answer to the year-and-age question
    QString person;          // "Last" or "Last, First": the person of the one-person page

    // --export and --import
    QString format;  // "vcard", "vcard3", "ical" or "csv"
    QString file;
    bool dryRun = false;

    // --upcoming
    int days = 14;  // how many days on from today

    // --sync: the account's address (empty: the saved account), user name and password file
    QString syncUrl;
    QString user;
    QString passwordFile;
};

struct ParsedCommandLine {
    std::optional<CommandLine> line;
    QString problem;  // why the arguments are wrong, when they are
};

// Reads `arguments` (the program's own name first).
[[nodiscard]] ParsedCommandLine parseCommandLine(const QStringList& arguments);

// Every use and option, as "--help" prints it and a wrong use repeats it.
[[nodiscard]] QString commandLineUsage();

}  // namespace ntx
