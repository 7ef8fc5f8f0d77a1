// Every report, the one-person page and every export run through the program's command line on
// record files another SQLite tool changed (tests/support/HostileBooks.h). Each run ends, either
// done or refused with a message, without a sanitizer report; what it writes is sound: no
// overflowed number, ages in range, the people whose date of birth cannot be read counted as
// without one, nobody lost from the name reports, the name order and look-up by name right.
// Each run gets a fresh copy of the changed files, as the program repairs what it can when it
// opens them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <set>

#include "data/ProcedureRegistry.h"
#include "reports/ReportProcedures.h"
#include "support/HostileBooks.h"
#include "support/PdfWords.h"
#include "support/StoreFixture.h"

namespace ntx::test {
namespace {

namespace fs = std::filesystem;

struct Ended {
    int status = -1;
    QString errors;
    fs::path output;  // the file asked for
};

// The changed files, made once; every run works on a copy of them in a folder of its own.
class HostileFolder {
  public:
    explicit HostileFolder(HostileKind kind) {
        makeHostileFiles(kind, made_.thread.files(), made_.folder.path());
    }

    Ended natalix(const QStringList& args, const char* output) {
        const fs::path dir = made_.folder.path() / ("run" + std::to_string(++runs_));
        fs::create_directory(dir);
        for (const std::string_view name : {birthdayFile().fileName, reminderFile().fileName})
            fs::copy_file(made_.folder.path() / name, dir / name);
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(dir.string()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(NATALIX_BINARY), args);
        // The guard against a hang only; a run takes seconds even with the sanitizers.
        if (!program.waitForFinished(180000)) {
            program.kill();
            program.waitForFinished();
            throw std::runtime_error("natalix hung: " + args.join(' ').toStdString());
        }
        Ended run;
        run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.errors = QString::fromUtf8(program.readAllStandardError());
        run.output = dir / output;
        return run;
    }

    Ended print(const QString& procedure, const QStringList& extra = {}) {
        return natalix(
            QStringList{QStringLiteral("--print"), procedure, QStringLiteral("--pdf"),
                        QStringLiteral("out.pdf"), QStringLiteral("--answer"),
                        QStringLiteral("yes"), QStringLiteral("--month"), QStringLiteral("3")} +
                extra,
            "out.pdf");
    }

    Ended exportAs(const QString& format) {
        return natalix({QStringLiteral("--export"), format, QStringLiteral("out.txt")}, "out.txt");
    }

  private:
    StoreFixture made_;
    int runs_ = 0;
};

// Ended without a crash or sanitizer report: done (the output written), or refused with the
// reason on standard error.
void expectSoundEnd(const Ended& run, const QString& what) {
    SCOPED_TRACE(what.toStdString());
    EXPECT_FALSE(run.errors.contains(QLatin1String("Sanitizer")) ||
                 run.errors.contains(QLatin1String("runtime error")))
        << run.errors.toStdString();
    if (run.status == 0) {
        EXPECT_TRUE(fs::exists(run.output));
    } else {
        EXPECT_EQ(run.status, 1) << run.errors.toStdString();
        EXPECT_FALSE(run.errors.trimmed().isEmpty());
    }
}

// What an overflowed or unclamped number looks like in text: the 64-bit extremes, a minus
// sign after the decimal point, a printed infinity or "not a number", a year past 9999.
void expectNoOverflow(const QString& text, const QString& what) {
    static const QRegularExpression overflow(
        QStringLiteral(
            "922337203685477|\\d\\.-\\d|(?<![A-Za-z])(inf|nan)(?![A-Za-z])|\\d{5,}-\\d\\d-\\d\\d"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = overflow.match(text);
    EXPECT_FALSE(m.hasMatch())
        << what.toStdString() << ": \"" << m.captured(0).toStdString() << "\" in "
        << text.mid(std::max(qsizetype{0}, m.capturedStart() - 60), 120).toStdString();
}

QString readFile(const fs::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The reports that list everyone not excluded from printed reports, by name.
const std::set<QString> kNameReports = {
    QStringLiteral("PrintBirthAllByName"), QStringLiteral("PrintBirthAllByNameWithNotes"),
    QStringLiteral("PrintA_BirthdayBook"), QStringLiteral("PrintA_BirthdayBookWithNotes"),
    QStringLiteral("PrintBirthAgesToday")};

QStringList allProcedures() {
    QStringList names;
    for (const std::string_view name : reportProcedures())
        names << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    return names;
}

const QStringList kFormats = {QStringLiteral("vcard"), QStringLiteral("vcard3"),
                              QStringLiteral("ical"), QStringLiteral("csv")};

// The lines of the PDF that carry a person's last name.
QStringList linesOf(const PdfWords& pdf, const QString& last) {
    QStringList found;
    for (const PdfLine& line : pdf.linesWith(last)) found << line.text;
    return found;
}

// CSV records split into fields (quoted fields may hold commas, quotes and line breaks).
std::vector<QStringList> parseCsv(const QString& text) {
    std::vector<QStringList> rows(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            rows.back() << field;
            field.clear();
        } else if (c == QLatin1Char('\n')) {
            rows.back() << field;
            field.clear();
            rows.emplace_back();
        } else if (c != QLatin1Char('\r')) {
            field += c;
        }
    }
    if (!field.isEmpty() || !rows.back().isEmpty()) rows.back() << field;
    if (rows.back().isEmpty()) rows.pop_back();
    return rows;
}

// Numbers, dates and times in the CSV export as its columns hold them, every value within its
// field; the people whose date of birth cannot be read have none.
void checkCsv(const QString& text) {
    const std::vector<QStringList> rows = parseCsv(text);
    ASSERT_EQ(rows.size(), hostilePeople().size() + 1);
    const FileDef& def = birthdayFile();
    const QStringList& header = rows[0];
    ASSERT_EQ(header.size(), static_cast<qsizetype>(def.fields.size()) + 1);
    static const QRegularExpression whole(QStringLiteral("^-?\\d{1,11}$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d{1,9}\\.\\d\\d$"));
    static const QRegularExpression date(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d)?$"));
    static const QRegularExpression time(
        QStringLiteral("^(\\d\\d:\\d\\d(:\\d\\d)?(\\.\\d\\d)?)?$"));
    std::set<QString> withoutDate;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        ASSERT_EQ(row.size(), header.size()) << r;
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            const FieldDef& field = def.fields[i];
            const QString& value = row[static_cast<qsizetype>(i)];
            SCOPED_TRACE((row[bir::LASTNAME] + QLatin1Char(' ') +
                          header[static_cast<qsizetype>(i)] + QStringLiteral(" = ") +
                          value.left(40))
                             .toStdString());
            switch (field.type) {
                case FieldType::String:
                case FieldType::CString:
                    EXPECT_LE(value.size(), field.size);
                    break;
                case FieldType::DateValue:
                    EXPECT_TRUE(date.match(value).hasMatch());
                    break;
                case FieldType::TimeValue:
                    EXPECT_TRUE(time.match(value).hasMatch());
                    break;
                default:
                    EXPECT_TRUE((field.scale > 0 ? decimal : whole).match(value).hasMatch());
            }
        }
        const int age = row[bir::AGE].toInt();
        EXPECT_TRUE(age >= -999 && age <= 999) << row[bir::AGE].toStdString();
        if (row[bir::DOB].isEmpty()) withoutDate.insert(row[bir::LASTNAME]);
    }
    std::set<QString> unreadable;
    for (const HostilePerson& p : hostilePeople())
        if (p.dateUnreadable) unreadable.insert(QString::fromLatin1(p.last));
    EXPECT_EQ(withoutDate, unreadable);
}

// Every value of the hostile book, through every report and export.
TEST(HostileRuns, EveryReportAndExportOfTheHostileBookEndsSound) {
    HostileFolder files(HostileKind::Values);
    std::set<QString> unreadable;
    for (const HostilePerson& p : hostilePeople())
        if (p.dateUnreadable) unreadable.insert(QString::fromLatin1(p.last));

    for (const QString& procedure : allProcedures()) {
        const Ended run = files.print(procedure);
        expectSoundEnd(run, procedure);
        if (run.status != 0) continue;
        const PdfWords pdf(QString::fromStdString(run.output.string()));
        expectNoOverflow(pdf.texts().join(QLatin1Char('\n')), procedure);
        if (kNameReports.contains(procedure)) {
            for (const HostilePerson& p : hostilePeople())
                EXPECT_FALSE(linesOf(pdf, QString::fromLatin1(p.last)).isEmpty())
                    << procedure.toStdString() << " lost " << p.last;
        }
        if (procedure == QLatin1String("PrintBirthAgesToday")) {
            static const QRegularExpression years(
                QStringLiteral("(-?\\d+) years? (-?\\d+) months?"));
            for (const HostilePerson& p : hostilePeople()) {
                const QString line = linesOf(pdf, QString::fromLatin1(p.last)).value(0);
                SCOPED_TRACE(line.toStdString());
                if (p.dateUnreadable) {
                    EXPECT_TRUE(line.contains(QLatin1String("No Date of Birth entered")));
                    continue;
                }
                const auto m = years.match(line);
                ASSERT_TRUE(m.hasMatch());
                EXPECT_TRUE(m.captured(1).toInt() >= 0 && m.captured(1).toInt() < 150);
                EXPECT_TRUE(m.captured(2).toInt() >= 0 && m.captured(2).toInt() < 12);
            }
        }
        if (procedure == QLatin1String("PrintDataIntegrityBirthdayRpt")) {
            // Exactly the people without a readable date of birth; the flags that are not
            // numbers read as not set.
            std::set<QString> listed;
            for (const HostilePerson& p : hostilePeople())
                if (!linesOf(pdf, QString::fromLatin1(p.last)).isEmpty())
                    listed.insert(QString::fromLatin1(p.last));
            EXPECT_EQ(listed, unreadable);
            const QStringList count = linesOf(pdf, QStringLiteral("records."));
            ASSERT_EQ(count.size(), 1);
            EXPECT_TRUE(count[0].startsWith(QString::number(unreadable.size()) + QLatin1Char(' ')))
                << count[0].toStdString();
        }
    }

    // The one-person page of the person with megabytes of notes. One whose date cannot be read
    // has no date of birth, which the page needs: it is refused with a message, as the list's
    // print button refuses it.
    const Ended undated = files.print(QString::fromLatin1(kPersonPageProcedure),
                                      {QStringLiteral("--person"), QStringLiteral("Hugedob, A")});
    expectSoundEnd(undated, QStringLiteral("Hugedob"));
    EXPECT_EQ(undated.status, 1);
    EXPECT_FALSE(undated.errors.trimmed().isEmpty());
    for (const char* person : {"Bignotes, A"}) {
        const Ended run = files.print(QString::fromLatin1(kPersonPageProcedure),
                                      {QStringLiteral("--person"), QString::fromLatin1(person)});
        ASSERT_EQ(run.status, 0) << person << run.errors.toStdString();
        const PdfWords pdf(QString::fromStdString(run.output.string()));
        EXPECT_TRUE(pdf.texts()
                        .join(QLatin1Char(' '))
                        .contains(QString::fromLatin1(person).section(QLatin1Char(','), 0, 0)));
        expectNoOverflow(pdf.texts().join(QLatin1Char('\n')), QString::fromLatin1(person));
    }

    for (const QString& format : kFormats) {
        const Ended run = files.exportAs(format);
        ASSERT_EQ(run.status, 0) << format.toStdString() << run.errors.toStdString();
        expectSoundEnd(run, format);
        const QString text = readFile(run.output);
        expectNoOverflow(text, format);
        if (format == QLatin1String("ical")) continue;  // holds the birthdays only
        for (const HostilePerson& p : hostilePeople())
            EXPECT_TRUE(text.contains(QString::fromLatin1(p.last)))
                << format.toStdString() << " lost " << p.last;
        if (format == QLatin1String("csv")) {
            SCOPED_TRACE("csv");
            checkCsv(text);
        }
    }
}

// A column named "rowid" with a row added without sort keys, a garbage sort key, a name
// changed while its sort-key trigger was dropped and a dropped index: every report and export
// ends, the name order is right and the person with the garbage key is found by name.
TEST(HostileRuns, EveryReportAndExportOfTheChangedSchemaEndsInNameOrder) {
    HostileFolder files(HostileKind::Schema);
    QStringList order;
    for (const char* last : schemaPeopleInOrder()) order << QString::fromLatin1(last);

    for (const QString& procedure : allProcedures()) {
        const Ended run = files.print(procedure);
        expectSoundEnd(run, procedure);
        if (run.status != 0 || !kNameReports.contains(procedure)) continue;
        // The birthday book prints the stored "Last, First" name, which a rename by another
        // tool leaves as it was; its order is that of the name key all the same.
        if (procedure.startsWith(QLatin1String("PrintA_BirthdayBook"))) continue;
        const PdfWords pdf(QString::fromStdString(run.output.string()));
        QStringList listed;
        for (const PdfLine& line : pdf.lines()) {
            for (const QString& last : order)
                if (line.text.contains(last) && !listed.contains(last)) listed << last;
        }
        EXPECT_EQ(listed, order) << procedure.toStdString();
    }

    const Ended page = files.print(QString::fromLatin1(kPersonPageProcedure),
                                   {QStringLiteral("--person"), QStringLiteral("Young, A")});
    ASSERT_EQ(page.status, 0) << page.errors.toStdString();
    EXPECT_TRUE(PdfWords(QString::fromStdString(page.output.string()))
                    .texts()
                    .join(QLatin1Char(' '))
                    .contains(QLatin1String("Young")));

    for (const QString& format : kFormats) {
        const Ended run = files.exportAs(format);
        ASSERT_EQ(run.status, 0) << format.toStdString() << run.errors.toStdString();
        expectSoundEnd(run, format);
        if (format == QLatin1String("ical")) continue;
        const QString text = readFile(run.output);
        for (const QString& last : order)
            EXPECT_TRUE(text.contains(last))
                << format.toStdString() << " lost " << last.toStdString();
    }
}

}  // namespace
}  // namespace ntx::test
