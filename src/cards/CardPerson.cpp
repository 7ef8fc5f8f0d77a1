/*
 * Reads the first card in the text into a Birthday record and completes it for `today` only when
 * reading found no problem; values, kept card and any problem are returned together.
 */
#include "cards/CardPerson.h"

#include "cards/PersonEntry.h"
#include "cards/VCardReader.h"
#include "data/BirthdayFile.h"

namespace ntx {

CardPerson personFromCardText(const std::string& text, Date today) {
    CardPerson out;
    VCardReader reader(InMemory{text});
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
