// The properties of one vCard put into a Birthday record.
#include <algorithm>

#include "data/BirthdayFile.h"
#include "exchange/ExchangeText.h"
#include "exchange/PersonEntry.h"
#include "exchange/VCardNames.h"
#include "exchange/VCardReader.h"

namespace ntx {
namespace {

// Holds references to the card's properties and to the person's outcome, so it must not outlive
// either.
struct Card {
    const std::vector<VCardProperty>& properties;
    ReadOutcome& outcome;

    // The decoded value of a property, or nothing (an unknown character set is a problem).
    std::optional<std::string> value(const VCardProperty& p) const {
        auto v = decodedValue(p);
        // Only the first undecodable property becomes the problem, so the message names where
        // decoding first failed.
        if (!v && outcome.problem.empty())
            outcome.problem = "the character set \"" + p.param("CHARSET").value_or("") + "\" of " +
                              p.name + " is not known";
        return v;
    }
    // Names are compared exactly; the first property of that name is used and later ones are
    // ignored.
    const VCardProperty* first(std::string_view name) const {
        for (const VCardProperty& p : properties)
            if (p.name == name) return &p;
        return nullptr;
    }
    std::string text(std::string_view name) const {
        const VCardProperty* p = first(name);
        if (p == nullptr) return {};
        // A missing property and a value that cannot be decoded both give an empty string.
        return unescapeText(value(*p).value_or(""));
    }
};

void putNames(const Card& card, RecordBuffer& person) {
    // The structured name's parts are taken in order as last, first and second name; further parts
    // are not used.
    if (const VCardProperty* n = card.first("N")) {
        const std::vector<std::string> parts = structuredParts(card.value(*n).value_or(""));
        if (!parts.empty()) putText(person, bir::LASTNAME, parts[0], card.outcome);
        if (parts.size() > 1) putText(person, bir::FIRSTNAME, parts[1], card.outcome);
        if (parts.size() > 2) putText(person, bir::SECONDNAME, parts[2], card.outcome);
    }
    // The formatted name is read only when N gave neither name: "Anna Maria Berg" gives the last
    // name "Berg" and the first name "Anna Maria", and a single word becomes the last name alone.
    if (person.text(bir::LASTNAME).empty() && person.text(bir::FIRSTNAME).empty()) {
        // Only a formatted name: its last word is taken as the last name.
        const std::string fn = trimmed(card.text("FN"));
        const auto space = fn.rfind(' ');
        putText(person, bir::LASTNAME, space == std::string::npos ? fn : fn.substr(space + 1),
                card.outcome);
        if (space != std::string::npos)
            putText(person, bir::FIRSTNAME, fn.substr(0, space), card.outcome);
    }
    putText(person, bir::NICKNAME, card.text("NICKNAME"), card.outcome);
    // The second-name property replaces N's third part only when the card has it.
    if (card.first(vcard::kSecondName))
        putText(person, bir::SECONDNAME, card.text(vcard::kSecondName), card.outcome);
    std::string maiden = card.text(vcard::kMaidenName);
    // The other maiden-name property is read only when the first one is missing or empty.
    if (maiden.empty()) maiden = card.text("X-MAIDENNAME");
    putText(person, bir::MAIDENNAME, maiden, card.outcome);
}

void putBirth(const Card& card, RecordBuffer& person) {
    if (const VCardProperty* b = card.first("BDAY")) {
        std::string text = card.value(*b).value_or("");
        // Some address books write a birthday without a year in the year 1604.
        if (b->param("X-APPLE-OMIT-YEAR") && text.size() >= 8 &&
            text.compare(0, 4, *b->param("X-APPLE-OMIT-YEAR")) == 0) {
            text = "--" + text.substr(text[4] == '-' ? 5 : 4, 5);
        }
        putBirthday(person, text, card.outcome);
    }
    std::string place = card.text("BIRTHPLACE");
    // The second birthplace property is the fallback when the first is missing or empty.
    if (place.empty()) place = card.text(vcard::kBirthPlace3);
    putText(person, bir::PLACEBORN, place, card.outcome);
}

// The address: the lines of its label as the address lines, or else the parts of the
// address in order; the region and post code in their own fields.
void putAddress(const Card& card, RecordBuffer& person) {
    // The first ADR is taken, a later one marked PREF replaces it, and the first HOME one is taken
    // and ends the search: WORK, then PREF, then HOME yields HOME.
    const VCardProperty* adr = nullptr;
    for (const VCardProperty& p : card.properties) {
        if (p.name != "ADR") continue;
        if (adr == nullptr || p.hasType("HOME") || p.param("PREF")) adr = &p;
        if (p.hasType("HOME")) break;
    }
    std::string label;
    if (adr != nullptr) {
        // A parameter is not decoded with the value: its text is read as the value's
        // character set, or as UTF-8 or Windows-1252 like any text.
        const std::string raw = adr->param("LABEL").value_or("");
        const auto charset = adr->param("CHARSET");
        label = unescapeText(charset ? toUtf8(raw, *charset).value_or(asUtf8(raw)) : asUtf8(raw));
    }
    if (label.empty()) label = card.text("LABEL");
    std::vector<std::string> parts;
    if (adr != nullptr) parts = structuredParts(card.value(*adr).value_or(""));
    // ADR has seven parts, from post office box to country; padding to seven makes every index
    // below valid, with empty text for the missing ones, and for a card without ADR.
    parts.resize(7);
    if (!label.empty()) {
        // Line breaks in the label split it into address lines and carriage returns are dropped;
        // only the first five lines are kept, starting at ADD1.
        std::vector<std::string> lines(1);
        for (char c : label) {
            if (c == '\n')
                lines.emplace_back();
            else if (c != '\r')
                lines.back() += c;
        }
        if (lines.size() > 5)
            card.outcome.notices.push_back(
                "the address has more than five lines; the first five are kept");
        for (std::size_t i = 0; i < std::min<std::size_t>(5, lines.size()); ++i)
            putText(person, bir::ADD1 + static_cast<int>(i), lines[i], card.outcome);
    } else {
        // Without a label: street, then extended address or the post office box when that is
        // empty, then locality and country; ADD1 is not set here.
        putText(person, bir::ADD2, parts[2], card.outcome);
        putText(person, bir::ADD3, parts[1].empty() ? parts[0] : parts[1], card.outcome);
        putText(person, bir::ADD4, parts[3], card.outcome);
        putText(person, bir::ADD5, parts[6], card.outcome);
    }
    // Region and post code come from the structured address even when the label filled the address
    // lines.
    putText(person, bir::STATECODE, parts[4], card.outcome);
    putText(person, bir::POSTCODE, parts[5], card.outcome);
}

int phoneField(const VCardProperty& p) {
    // The order decides mixed types: a number typed both CELL and FAX counts as a fax, and one
    // without a known type as a home number.
    if (p.hasType("FAX")) return bir::FAX;
    if (p.hasType("CELL") || p.hasType("MOBILE") || p.hasType("IPHONE")) return bir::MOBILEPHONE;
    if (p.hasType("WORK")) return bir::WORKPHONE;
    return bir::HOMEPHONE;
}

void putContacts(const Card& card, RecordBuffer& person) {
    int emails = 0;
    for (const VCardProperty& p : card.properties) {
        if (p.name == "TEL") {
            std::string number = unescapeText(card.value(p).value_or(""));
            // The "tel:" prefix of a URI value is removed so only the number is stored.
            if (number.rfind("tel:", 0) == 0) number.erase(0, 4);
            int field = phoneField(p);
            // A second home number takes the place of a phone kind the card does not use.
            if (!person.text(field).empty() && field == bir::HOMEPHONE) field = bir::WORKPHONE;
            if (person.text(field).empty()) putText(person, field, number, card.outcome);
        } else if (p.name == "EMAIL" && emails < 2) {
            putText(person, emails++ == 0 ? bir::EMAIL : bir::EMAIL2,
                    unescapeText(card.value(p).value_or("")), card.outcome);
        }
    }
}

void putNotesAndFlags(const Card& card, RecordBuffer& person) {
    const std::string comment = card.text(vcard::kComment);
    putText(person, bir::NOTES, comment, card.outcome);
    bool first = true;
    for (const VCardProperty& p : card.properties) {
        if (p.name != "NOTE") continue;
        std::string note = unescapeText(card.value(p).value_or(""));
        // Written here, the first note begins with the one-line note.
        if (first && !comment.empty() && note.rfind(comment, 0) == 0) {
            note.erase(0, comment.size());
            if (!note.empty() && note[0] == '\n') note.erase(0, 1);
        }
        first = false;
        addNotes(person, note, card.outcome);
    }
    // Only the text "1" sets a flag; anything else, a missing property included, clears it.
    person.setNumber(bir::UPDATEAGE, trimmed(card.text(vcard::kNoAgeUpdate)) == "1" ? 1 : 0);
    person.setNumber(bir::SKIPPRINTBIRTH, trimmed(card.text(vcard::kNotInReports)) == "1" ? 1 : 0);
    putText(person, bir::PHOTOIMAGEPATH, card.text(vcard::kPhotoPath), card.outcome);
}

}  // namespace

// The helpers run in this order, so the formatted-name fallback sees only what N set and a
// yearless birthday's line comes before the card's notes. The record is filled but not completed
// here.
void personFromCard(const std::vector<VCardProperty>& card, RecordBuffer& person,
                    ReadOutcome& outcome) {
    const Card c{card, outcome};
    putNames(c, person);
    putBirth(c, person);
    putAddress(c, person);
    putContacts(c, person);
    putNotesAndFlags(c, person);
}

}  // namespace ntx
