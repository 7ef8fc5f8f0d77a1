#pragma once
// People with everything the reports print (month and star as the entry form writes them,
// age with its as-at date, notes) in a temporary folder, and report runs through the program's
// own command line, read back from the PDF it writes.

#include <QProcess>

#include "data/PersonCalculations.h"
#include "support/PdfWords.h"
#include "support/StoreFixture.h"

namespace ntx::test {

struct PrintResult {
    int status = -1;
    QString errors;  // standard error
    QString pdf;     // the file asked for
};

class ReportFixture : public StoreFixture {
  public:
    ReportFixture() {
        if (!people().open()) throw std::runtime_error("Birthday file not opened");
    }
    ~ReportFixture() {
        people().close();
        if (reminders().isOpen()) reminders().close();
    }
    ReportFixture(const ReportFixture&) = delete;
    ReportFixture& operator=(const ReportFixture&) = delete;

    // Inserts a person with the fields the entry form derives for the reports as well: month
    // name, star and the composed names (fields the person names are kept as given).
    void add(const Person& p) {
        RecordBuffer& b = people().buffer();
        fillPerson(b, p);
        if (p.dob != kNoDate) {
            b.setText(bir::MONTHBORN, monthName(monthOf(p.dob)));
            b.setText(bir::STAR, zodiacSign(p.dob));
        }
        composeClipNames(b);
        setOtherFields(b, p);
        if (!people().insert()) throw std::runtime_error("insert failed: " + p.last);
    }

    void addReminder(const std::string& description, Date date, Time time = 0,
                     const std::string& comment = {}, int exclude = 0,
                     const std::string& notes = {}) {
        if (!reminders().isOpen() && !reminders().open())
            throw std::runtime_error("Reminder file not opened");
        RecordBuffer& b = reminders().buffer();
        b.clear();
        b.setText(rem::DESCRIPTION, description);
        b.setDate(rem::DATE, date);
        b.setNumber(rem::THETIME, time);
        b.setNumber(rem::MONTHTAG2, monthOf(date));
        b.setText(rem::COMMENT, comment);
        b.setNumber(rem::EXCLUDEFROMPRINT, exclude);
        b.setMemo(notes);
        if (!reminders().insert()) throw std::runtime_error("insert failed: " + description);
    }

    // Runs "natalix --print" in the folder with the given extra arguments.
    PrintResult print(const QString& procedure, const QStringList& extra = {},
                      const QString& pdfName = QStringLiteral("out.pdf")) {
        PrintResult result;
        result.pdf = QString::fromStdString((folder.path() / pdfName.toStdString()).string());
        QProcess program;
        program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_GB.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_GB.UTF-8"));
        program.setProcessEnvironment(env);
        program.start(
            QStringLiteral(NATALIX_BINARY),
            QStringList{QStringLiteral("--print"), procedure, QStringLiteral("--pdf"), result.pdf} +
                extra);
        if (!program.waitForFinished(120000)) throw std::runtime_error("print run hung");
        result.status = program.exitCode();
        result.errors = QString::fromUtf8(program.readAllStandardError());
        return result;
    }
};

}  // namespace ntx::test
