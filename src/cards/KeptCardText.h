#pragma once
// What a card that is read leaves to be kept with its person, and how the kept part goes out
// again. The card is kept whole as a vCard 4.0 (its values decoded, quoted-printable and
// character sets undone, its groups and parameters as they came); the properties that no
// field of the record takes are kept besides, one content line each (REST), and go out with
// the person's own fields in every card written of them. REST holds the name (N) only when
// it has honorific prefixes or suffixes, which the record has no field for: they go out in
// the person's name.

#include <string>
#include <string_view>
#include <vector>

#include "cards/VCardProperty.h"
#include "platform/store/KeptCards.h"

namespace ntx {

// The card to keep of the properties of a card read; `taken` marks those a field took
// (see personFromCard()). UID and REV as the card has them, empty when it has none.
[[nodiscard]] KeptCard keptCard(const std::vector<VCardProperty>& card,
                                const std::vector<char>& taken);

// The kept lines of REST, one content line each.
[[nodiscard]] std::vector<std::string_view> restLines(std::string_view rest);

// Whether a content line is of the property `name` (in capitals), with or without a group.
[[nodiscard]] bool isPropertyLine(std::string_view line, std::string_view name);

// The honorific prefix and suffix of the name in REST; empty when it has none.
struct Honorifics {
    std::string prefix;
    std::string suffix;
};
[[nodiscard]] Honorifics honorificsIn(std::string_view rest);

// "20261213T120000Z": a REV for a card kept now.
[[nodiscard]] std::string revisionNow();

}  // namespace ntx
