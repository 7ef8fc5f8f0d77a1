/*
 * Turns the program's arguments into one CommandLine or a one-sentence problem. The parser is
 * built from kOptions, the same table commandLineUsage prints. parseCommandLine settles the use:
 * no arguments opens the window, --help wins, --home must stand alone, and otherwise exactly one
 * of six use options must be set. A helper per use then refuses options of other uses, stray
 * positional arguments and bad values.
 */
#include "shell/CommandLine.h"

#include <QCommandLineParser>
#include <algorithm>
#include <iterator>

namespace ntx {
namespace {

// An empty value string marks a switch; optionOf and commandLineUsage both test its first
// character for that.
struct OptionText {
    const char* name;
    const char* value;  // empty for a switch
    const char* help;
};

// Every option once: the parser is built from it and the usage lists it.
constexpr OptionText kOptions[] = {
    {"print", "PROCEDURE",
     "Prints the report PROCEDURE (its procedure name, e.g. PrintBirthAllByName) to a PDF."},
    {"pdf", "FILE", "The PDF file a --print run writes."},
    {"month", "N", "The month (1 to 12) of a selected-month report; this month without it."},
    {"answer", "yes|no",
     "The answer to \"Include 'Year Born' and 'Age' in report?\"; no without it."},
    {"person", "LAST, FIRST", "The person of the one-person page."},
    {"export", "FORMAT",
     "Writes everybody to FILE as vcard (4.0), vcard3, ical (iCalendar) or csv."},
    {"import", "FILE", "Adds the people of a vCard or CSV file."},
    {"dry-run", "", "With --import: tells what would be added and writes nothing."},
    {"upcoming", "",
     "Lists who has a birthday from today to 14 days on: date, name and the age they turn."},
    {"days", "N", "With --upcoming: how many days on from today (0 to 366) instead of 14."},
    {"notify", "",
     "Sends one desktop notification of the birthdays and reminders due soon, and ends."},
    {"home", "",
     "Opens the window in $NATALIX_HOME or ~/Natalix (made when missing), as the menu does."},
    {"sync", "",
     "Syncs the people with a CardDAV address book: with URL and --user the account is saved "
     "(not the password); alone it uses the saved account."},
    {"user", "NAME", "With --sync URL: the user name of the account."},
    {"password-file", "FILE",
     "With --sync: the file whose first line is the password (else NATALIX_SYNC_PASSWORD or "
     "the desktop's keyring)."},
    {"help", "", "Shows this text."},
};

// The exact --export values accepted, compared case-sensitively, so "CSV" is refused.
constexpr const char* kFormats[] = {"vcard", "vcard3", "ical", "csv"};

// With a value name the option takes an argument: {"pdf", "FILE", ...} reads --pdf out.pdf, while
// {"dry-run", "", ...} is a plain flag.
QCommandLineOption optionOf(const OptionText& o) {
    const QString name = QString::fromLatin1(o.name);
    return *o.value == '\0'
               ? QCommandLineOption(name, QString::fromUtf8(o.help))
               : QCommandLineOption(name, QString::fromUtf8(o.help), QString::fromUtf8(o.value));
}

// Options that belong to another use than the one asked for.
QString strayOption(const QCommandLineParser& p, std::initializer_list<const char*> allowed) {
    // The first set option not in `allowed` is named; for example --days with --print gives
    // "--days does not go with this use.". An empty string means every option fits.
    for (const QString& name : p.optionNames()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || name == QLatin1String(a);
        if (!ok) return QStringLiteral("--%1 does not go with this use.").arg(name);
    }
    return {};
}

// --pdf is required; --month and --answer are checked only when given, so the struct's 0 (this
// month) and false stay as defaults; --person is taken as written.
ParsedCommandLine print(const QCommandLineParser& p) {
    CommandLine line;
    line.action = CommandLine::Action::Print;
    line.procedure = p.value(QStringLiteral("print"));
    line.pdf = p.value(QStringLiteral("pdf"));
    if (line.pdf.isEmpty()) return {std::nullopt, QStringLiteral("--print needs --pdf FILE.")};
    if (p.isSet(QStringLiteral("month"))) {
        bool number = false;
        line.month = p.value(QStringLiteral("month")).toInt(&number);
        // Both a non-number and a number outside 1 to 12 fail: "--month 0" is refused even though
        // 0 in the struct means this month.
        if (!number || line.month < 1 || line.month > 12)
            return {std::nullopt, QStringLiteral("--month takes a month number from 1 to 12.")};
    }
    if (p.isSet(QStringLiteral("answer"))) {
        const QString answer = p.value(QStringLiteral("answer"));
        if (answer != QLatin1String("yes") && answer != QLatin1String("no"))
            return {std::nullopt, QStringLiteral("--answer takes yes or no.")};
        line.answerYes = answer == QLatin1String("yes");
    }
    line.person = p.value(QStringLiteral("person"));
    return {line, {}};
}

// Reached with exactly one of --export or --import set and no options from other uses. Export
// needs a known format and exactly one positional FILE; import takes its file from the option's
// own value and accepts no positional argument.
ParsedCommandLine exchange(const QCommandLineParser& p) {
    CommandLine line;
    const bool exporting = p.isSet(QStringLiteral("export"));
    const QStringList files = p.positionalArguments();
    if (exporting) {
        line.action = CommandLine::Action::Export;
        line.format = p.value(QStringLiteral("export"));
        if (std::none_of(std::begin(kFormats), std::end(kFormats),
                         [&](const char* f) { return line.format == QLatin1String(f); }))
            return {std::nullopt, QStringLiteral("--export takes vcard, vcard3, ical or csv.")};
        if (files.size() != 1)
            return {std::nullopt, QStringLiteral("--export needs one FILE to write.")};
        line.file = files.front();
        return {line, {}};
    }
    line.action = CommandLine::Action::Import;
    line.file = p.value(QStringLiteral("import"));
    line.dryRun = p.isSet(QStringLiteral("dry-run"));
    if (!files.isEmpty())
        return {std::nullopt, QStringLiteral("Unknown argument %1.").arg(files.front())};
    return {line, {}};
}

// A URL, when given, is the one positional argument and needs --user; --user without a URL is
// refused; --password-file may go with either form. An empty syncUrl means the saved account.
ParsedCommandLine sync(const QCommandLineParser& p) {
    if (const QString stray = strayOption(p, {"sync", "user", "password-file"}); !stray.isEmpty())
        return {std::nullopt, stray};
    CommandLine line;
    line.action = CommandLine::Action::Sync;
    const QStringList urls = p.positionalArguments();
    if (urls.size() > 1) return {std::nullopt, QStringLiteral("--sync takes one URL.")};
    line.syncUrl = urls.isEmpty() ? QString() : urls.front();
    line.user = p.value(QStringLiteral("user"));
    line.passwordFile = p.value(QStringLiteral("password-file"));
    if (!line.syncUrl.isEmpty() && line.user.isEmpty())
        return {std::nullopt, QStringLiteral("--sync URL needs --user NAME.")};
    if (line.syncUrl.isEmpty() && p.isSet(QStringLiteral("user")))
        return {std::nullopt, QStringLiteral("--user goes with --sync URL.")};
    return {line, {}};
}

// Serves both --upcoming and --notify; the count in parseCommandLine has already refused the two
// together, so the notify branch means --upcoming is absent.
ParsedCommandLine upcoming(const QCommandLineParser& p) {
    if (const QString stray = strayOption(p, {"upcoming", "days", "notify"}); !stray.isEmpty())
        return {std::nullopt, stray};
    if (!p.positionalArguments().isEmpty())
        return {std::nullopt,
                QStringLiteral("Unknown argument %1.").arg(p.positionalArguments().front())};
    CommandLine line;
    if (p.isSet(QStringLiteral("notify"))) {
        if (p.isSet(QStringLiteral("days")))
            return {std::nullopt, QStringLiteral("--days goes with --upcoming.")};
        line.action = CommandLine::Action::Notify;
        return {line, {}};
    }
    line.action = CommandLine::Action::Upcoming;
    // Without --days the struct's 14 stays; with it the value must be a whole number from 0 to
    // 366.
    if (p.isSet(QStringLiteral("days"))) {
        bool number = false;
        line.days = p.value(QStringLiteral("days")).toInt(&number);
        if (!number || line.days < 0 || line.days > 366)
            return {std::nullopt, QStringLiteral("--days takes a number of days from 0 to 366.")};
    }
    return {line, {}};
}

}  // namespace

ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    // The first argument is the program's name, so one argument or none means a plain window run
    // with the default line.
    if (arguments.size() <= 1) return {CommandLine{}, {}};
    QCommandLineParser p;
    for (const OptionText& o : kOptions) p.addOption(optionOf(o));
    if (!p.parse(arguments)) {
        // An unknown option is named as it was typed.
        if (!p.unknownOptionNames().isEmpty()) {
            // A single-letter name was typed with one dash, a longer one with two: "-x" gives
            // "Unknown option -x." and "--frob" gives "Unknown option --frob.".
            const QString name = p.unknownOptionNames().front();
            return {std::nullopt,
                    QStringLiteral("Unknown option %1%2.")
                        .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name)};
        }
        // Other parser errors, such as a missing value, keep the parser's text with a full stop
        // added when it lacks one.
        QString problem = p.errorText();
        if (!problem.endsWith(QLatin1Char('.'))) problem += QLatin1Char('.');
        return {std::nullopt, problem};
    }

    // Counts the options that each choose a use; --help and --home are tested before the count is
    // checked, so --help wins over any mix and --home is judged by its own rule.
    const int uses =
        (p.isSet(QStringLiteral("print")) ? 1 : 0) + (p.isSet(QStringLiteral("export")) ? 1 : 0) +
        (p.isSet(QStringLiteral("import")) ? 1 : 0) +
        (p.isSet(QStringLiteral("upcoming")) ? 1 : 0) +
        (p.isSet(QStringLiteral("notify")) ? 1 : 0) + (p.isSet(QStringLiteral("sync")) ? 1 : 0);
    if (p.isSet(QStringLiteral("help"))) {
        CommandLine line;
        line.action = CommandLine::Action::Help;
        return {line, {}};
    }
    if (p.isSet(QStringLiteral("home"))) {
        // --home must be the only option, with no positional argument: "--home --upcoming" is
        // refused.
        if (p.optionNames().size() != 1 || !p.positionalArguments().isEmpty())
            return {std::nullopt, QStringLiteral("--home goes alone.")};
        CommandLine line;
        line.home = true;
        return {line, {}};
    }
    // "--pdf out.pdf" alone counts zero uses and gives "Nothing to do.", while "--print R --export
    // csv" counts two.
    if (uses != 1)
        return {std::nullopt, uses == 0 ? QStringLiteral("Nothing to do.")
                                        : QStringLiteral("One of --print, --export, --import, "
                                                         "--upcoming, --notify and --sync.")};
    if (p.isSet(QStringLiteral("upcoming")) || p.isSet(QStringLiteral("notify")))
        return upcoming(p);
    if (p.isSet(QStringLiteral("sync"))) return sync(p);
    if (p.isSet(QStringLiteral("print"))) {
        if (const QString stray = strayOption(p, {"print", "pdf", "month", "answer", "person"});
            !stray.isEmpty())
            return {std::nullopt, stray};
        if (!p.positionalArguments().isEmpty())
            return {std::nullopt,
                    QStringLiteral("Unknown argument %1.").arg(p.positionalArguments().front())};
        return print(p);
    }
    // What is left is export or import; --dry-run passes this check for both, so the next test
    // limits it to import.
    if (const QString stray = strayOption(p, {"export", "import", "dry-run"}); !stray.isEmpty())
        return {std::nullopt, stray};
    if (p.isSet(QStringLiteral("dry-run")) && !p.isSet(QStringLiteral("import")))
        return {std::nullopt, QStringLiteral("--dry-run goes with --import.")};
    return exchange(p);
}

// Fixed usage lines, then one line per kOptions entry: the name with its value placeholder,
// left-aligned in 22 columns by the negative field width, then the help text, so "--pdf FILE" is
// padded with spaces to 22 characters.
QString commandLineUsage() {
    QString text = QStringLiteral(
        "Usage: natalix                 opens the birthday book kept in this folder\n"
        "       natalix --print PROCEDURE --pdf FILE [--month N] [--answer yes|no] "
        "[--person \"LAST, FIRST\"]\n"
        "       natalix --export vcard|vcard3|ical|csv FILE\n"
        "       natalix --import FILE [--dry-run]\n"
        "       natalix --upcoming [--days N]\n"
        "       natalix --notify\n"
        "       natalix --home          opens the birthday book kept in ~/Natalix\n"
        "       natalix --sync [URL --user NAME] [--password-file FILE]\n"
        "       natalix --help\n"
        "\n"
        "Run in the data folder; without a window the program prints what it did and ends\n"
        "with 0 when done, 1 when it failed, 2 when the arguments are wrong.\n\nOptions:\n");
    for (const OptionText& o : kOptions) {
        QString name = QStringLiteral("--") + QString::fromLatin1(o.name);
        if (*o.value != '\0') name += QLatin1Char(' ') + QString::fromUtf8(o.value);
        text += QStringLiteral("  %1  %2\n").arg(name, -22).arg(QString::fromUtf8(o.help));
    }
    return text;
}

}  // namespace ntx
