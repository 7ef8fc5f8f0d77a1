#pragma once
// A person from the text of one card that a server holds, read as an import reads a card
// (every vCard version, the kept card with what no field takes) and completed as the entry
// form completes a person it saves.

#include <string>

#include "cards/PersonSource.h"
#include "platform/format/Dates.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

struct CardPerson {
    RecordValues person;
    KeptCard kept;
    std::string problem;  // why the card gives no person; empty when it does
};

// `today` is the date for the age.
[[nodiscard]] CardPerson personFromCardText(const std::string& text, Date today);

}  // namespace ntx
