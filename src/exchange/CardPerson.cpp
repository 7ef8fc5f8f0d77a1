/*
 * Turns the text of one vCard into a Birthday-file person. The text is written to a temporary file
 * that VCardReader reads by name. Only the first card is taken, and it is completed with `today`
 * only when it was read without a problem.
 */
#include "exchange/CardPerson.h"

#include <QTemporaryFile>

#include "data/BirthdayFile.h"
#include "exchange/PersonEntry.h"
#include "exchange/VCardReader.h"

namespace ntx {

CardPerson personFromCardText(const std::string& text, Date today) {
    CardPerson out;
    // The reader reads files: the card goes through a private temporary one.
    QTemporaryFile file;
    // The write must take every byte, and the flush matters: the reader opens the file by its
    // name, so bytes still held in the buffer would not be seen.
    if (!file.open() ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.flush()) {
        out.problem = "no temporary file for the card";
        return out;
    }
    VCardReader reader(file.fileName().toStdString());
    RecordBuffer buffer(birthdayFile());
    ReadOutcome outcome;
    if (!reader.next(buffer, outcome)) {
        out.problem = "it holds no card";
        return out;
    }
    if (outcome.problem.empty()) completePerson(buffer, today, outcome);
    out.problem = outcome.problem;
    out.person = buffer.values();
    out.kept = std::move(outcome.kept);
    return out;
}

}  // namespace ntx
