// The properties of one vCard put into a Birthday record.
#include <algorithm>

#include "cards/ExchangeText.h"
#include "cards/PersonEntry.h"
#include "cards/PhonesAndEmails.h"
#include "cards/PostalAddress.h"
#include "cards/VCardNames.h"
#include "cards/VCardReader.h"
#include "data/BirthdayFile.h"

namespace ntx {
namespace {

struct Card {
    const std::vector<VCardProperty>& properties;
    ReadOutcome& outcome;
    std::vector<char>* taken;  // per property: a field holds its value

    void take(const VCardProperty* p) const {
        if (taken != nullptr && p != nullptr)
            (*taken)[static_cast<std::size_t>(p - &properties[0])] = 1;
    }
    // Every property of these names.
    void takeAll(std::initializer_list<std::string_view> names) const {
        for (const VCardProperty& p : properties)
            for (std::string_view n : names)
                if (p.name == n) take(&p);
    }

    // The decoded value of a property, or nothing (an unknown character set is a problem).
    std::optional<std::string> value(const VCardProperty& p) const {
        auto v = decodedValue(p);
        if (!v && outcome.problem.empty())
            outcome.problem = "the character set \"" + p.param("CHARSET").value_or("") + "\" of " +
                              p.name + " is not known";
        return v;
    }
    const VCardProperty* first(std::string_view name) const {
        for (const VCardProperty& p : properties)
            if (p.name == name) return &p;
        return nullptr;
    }
    std::string text(std::string_view name) const {
        const VCardProperty* p = first(name);
        if (p == nullptr) return {};
        return unescapeText(value(*p).value_or(""));
    }
    // The first part of a structured value: the organisation's name of "ORG:Acme;Sales".
    std::string firstPart(std::string_view name) const {
        const VCardProperty* p = first(name);
        if (p == nullptr) return {};
        const std::vector<std::string> parts = structuredParts(value(*p).value_or(""));
        return parts.empty() ? std::string() : trimmed(parts[0]);
    }
};

bool sameText(const std::string& a, const std::string& b) {
    return upperAscii(trimmed(a)) == upperAscii(trimmed(b));
}

bool isPreferred(const VCardProperty& p) {
    return p.param("PREF").has_value() || p.hasType("PREF");
}

// A card without a personal name whose formatted name is that of its organisation (or of
// its e-mail address, or missing) stands for the organisation, not for a person named so.
bool namesNoPerson(const Card& card, const std::string& fn) {
    if (fn.empty() || upperAscii(trimmed(card.text("X-ABSHOWAS"))) == "COMPANY") return true;
    const std::string org = card.firstPart("ORG");
    return (!org.empty() && sameText(fn, org)) || sameText(fn, card.text("EMAIL"));
}

void putNames(const Card& card, RecordBuffer& person) {
    card.take(card.first("N"));
    card.take(card.first("NICKNAME"));
    card.takeAll({"FN", vcard::kSecondName, vcard::kMaidenName, "X-MAIDENNAME"});
    if (const VCardProperty* n = card.first("N")) {
        const std::vector<std::string> parts = structuredParts(card.value(*n).value_or(""));
        if (!parts.empty()) putText(person, bir::LASTNAME, parts[0], card.outcome);
        if (parts.size() > 1) putText(person, bir::FIRSTNAME, parts[1], card.outcome);
        if (parts.size() > 2) putText(person, bir::SECONDNAME, parts[2], card.outcome);
    }
    const std::string fn = trimmed(card.text("FN"));
    if (person.text(bir::LASTNAME).empty() && person.text(bir::FIRSTNAME).empty() &&
        !namesNoPerson(card, fn)) {
        // Only a formatted name: its last word is taken as the last name.
        const auto space = fn.rfind(' ');
        putText(person, bir::LASTNAME, space == std::string::npos ? fn : fn.substr(space + 1),
                card.outcome);
        if (space != std::string::npos)
            putText(person, bir::FIRSTNAME, fn.substr(0, space), card.outcome);
    }
    putText(person, bir::NICKNAME, card.text("NICKNAME"), card.outcome);
    if (card.first(vcard::kSecondName))
        putText(person, bir::SECONDNAME, card.text(vcard::kSecondName), card.outcome);
    std::string maiden = card.text(vcard::kMaidenName);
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
        const bool asText = upperAscii(b->param("VALUE").value_or("")) == "TEXT";
        putBirthday(person, asText ? unescapeText(text) : text, card.outcome, asText);
        // A birthday that is no whole date stays with the card.
        if (isValidDate(static_cast<Date>(person.number(bir::DOB)))) card.take(b);
    }
    card.takeAll({"BIRTHPLACE", vcard::kBirthPlace3});
    std::string place = card.text("BIRTHPLACE");
    if (place.empty()) place = card.text(vcard::kBirthPlace3);
    putText(person, bir::PLACEBORN, place, card.outcome);
}

// The address shown: the one marked home, else the preferred one, else the first.
const VCardProperty* chosenAddress(const Card& card) {
    const VCardProperty* chosen = nullptr;
    for (const VCardProperty& p : card.properties) {
        if (p.name != "ADR") continue;
        if (p.hasType("HOME")) return &p;
        if (chosen == nullptr || (isPreferred(p) && !isPreferred(*chosen))) chosen = &p;
    }
    return chosen;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n')
            lines.emplace_back();
        else if (c != '\r')
            lines.back() += c;
    }
    return lines;
}

// The labels of the card: the address's own LABEL parameter and every LABEL property.
std::vector<std::string> labels(const Card& card, const VCardProperty* adr) {
    std::vector<std::string> out;
    if (adr != nullptr && adr->param("LABEL")) {
        // A parameter is not decoded with the value: its text is read as the value's
        // character set, or as UTF-8 or Windows-1252 like any text.
        const std::string raw = *adr->param("LABEL");
        const auto charset = adr->param("CHARSET");
        out.push_back(
            unescapeText(charset ? toUtf8(raw, *charset).value_or(asUtf8(raw)) : asUtf8(raw)));
    }
    for (const VCardProperty& p : card.properties)
        if (p.name == "LABEL") out.push_back(unescapeText(card.value(p).value_or("")));
    return out;
}

// The address lines as this program writes them: the label holds the five address lines,
// the first of them the address name, and the address's parts hold lines 2 to 5 either as
// the lines of a letter or one to one (street, extended address, locality, country). A
// label of either shape is taken line for line; any other label is only a rendering of the
// address.
bool putOwnLines(RecordBuffer& person, const PostalAddress& a, const std::string& label,
                 ReadOutcome& outcome) {
    std::vector<std::string> lines = splitLines(label);
    if (lines.size() > 5 || !a.poBox.empty()) return false;
    lines.resize(5);
    const bool oneToOne = lines[1] == a.street && lines[2] == a.extended &&
                          lines[3] == a.locality && lines[4] == a.country;
    std::optional<std::vector<std::string>> letter = letterLines(a);
    if (letter) letter->resize(4);
    if (!oneToOne && (!letter || !std::equal(letter->begin(), letter->end(), lines.begin() + 1)))
        return false;
    for (int i = 0; i < 5; ++i) putText(person, bir::ADD1 + i, lines[i], outcome);
    putText(person, bir::STATECODE, a.region, outcome);
    putText(person, bir::POSTCODE, a.postcode, outcome);
    return true;
}

// The address shown and the labels that belong to it: every label when it is the only
// address, else those of its kinds.
void takeAddress(const Card& card, const VCardProperty* adr) {
    card.take(adr);
    card.takeAll({vcard::kAddressName});
    const auto others =
        std::count_if(card.properties.begin(), card.properties.end(),
                      [adr](const VCardProperty& p) { return p.name == "ADR" && &p != adr; });
    for (const VCardProperty& p : card.properties) {
        if (p.name != "LABEL") continue;
        bool same = others == 0;
        for (const auto& [name, value] : p.params)
            if (adr != nullptr && name == "TYPE" && adr->hasType(value)) same = true;
        if (same) card.take(&p);
    }
}

void putAddress(const Card& card, RecordBuffer& person) {
    const VCardProperty* adr = chosenAddress(card);
    takeAddress(card, adr);
    const PostalAddress address =
        adr != nullptr ? addressFromParts(structuredParts(card.value(*adr).value_or("")))
                       : PostalAddress{};
    const std::vector<std::string> written = labels(card, adr);
    bool own = false;
    for (const std::string& label : written)
        if (!own && adr != nullptr) own = putOwnLines(person, address, label, card.outcome);
    if (!own && !address.empty())
        putPostalAddress(person, address, card.outcome);
    else if (!own && !written.empty())
        putAddressLines(person, written.front(), card.outcome);
    // Written here, the address name is taken as the record held it.
    if (card.first(vcard::kAddressName) != nullptr)
        putOwnText(person, bir::ADD1, card.text(vcard::kAddressName), card.outcome);
    for (const VCardProperty& p : card.properties) {
        if (p.name != "ADR" || &p == adr) continue;
        const std::string other =
            addressFromParts(structuredParts(card.value(p).value_or(""))).oneLine();
        if (!other.empty()) card.outcome.extras.push_back("another address: " + other);
    }
}

std::vector<std::string> typesOf(const VCardProperty& p) {
    std::vector<std::string> words;
    for (const auto& [name, value] : p.params) {
        if (name != "TYPE") continue;
        for (std::string& w : typeWords(value)) words.push_back(std::move(w));
    }
    return words;
}

void putContacts(const Card& card, RecordBuffer& person) {
    PhonesAndEmails contacts;
    for (const VCardProperty& p : card.properties) {
        if (p.name == "TEL") {
            std::string number = unescapeText(card.value(p).value_or(""));
            if (number.rfind("tel:", 0) == 0) number.erase(0, 4);
            contacts.addPhone(phoneType(typesOf(p)), number, isPreferred(p),
                              static_cast<int>(&p - &card.properties[0]));
        } else if (p.name == "EMAIL") {
            contacts.addEmail(unescapeText(card.value(p).value_or("")), isPreferred(p),
                              static_cast<int>(&p - &card.properties[0]));
        }
    }
    contacts.putInto(person, card.outcome, card.taken);
}

void putNotesAndFlags(const Card& card, RecordBuffer& person) {
    card.takeAll({"NOTE", vcard::kComment, vcard::kLineEnds, vcard::kNoAgeUpdate,
                  vcard::kNotInReports, vcard::kPhotoPath});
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
        if (upperAscii(trimmed(card.text(vcard::kLineEnds))) == "CRLF") note = withCrLf(note);
        addNotes(person, note, card.outcome);
    }
    person.setNumber(bir::UPDATEAGE, trimmed(card.text(vcard::kNoAgeUpdate)) == "1" ? 1 : 0);
    person.setNumber(bir::SKIPPRINTBIRTH, trimmed(card.text(vcard::kNotInReports)) == "1" ? 1 : 0);
    putText(person, bir::PHOTOIMAGEPATH, card.text(vcard::kPhotoPath), card.outcome);
}

}  // namespace

void personFromCard(const std::vector<VCardProperty>& card, RecordBuffer& person,
                    ReadOutcome& outcome, std::vector<char>* taken) {
    if (taken != nullptr) taken->assign(card.size(), 0);
    const Card c{card, outcome, taken};
    putNames(c, person);
    putBirth(c, person);
    putAddress(c, person);
    putContacts(c, person);
    putNotesAndFlags(c, person);
    nameWithoutPersonalName(person, c.firstPart("ORG"), outcome);
}

}  // namespace ntx
