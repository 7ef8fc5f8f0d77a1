#pragma once
// How a person read from another program's file is put into a Birthday record: text cut to
// the field's width is noted, the birthday forms are read, and the person is completed as
// the entry form completes a person it saves.

#include <string_view>

#include "cards/PersonSource.h"
#include "platform/format/Dates.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

// Sets a text field; text longer than the field is cut, and the cut is noted in `outcome`.
void putText(RecordBuffer& person, int field, std::string_view text, ReadOutcome& outcome);
// The same for a value this program wrote itself: taken as it is, leading blanks and all (an
// indented address name), as the record held it.
void putOwnText(RecordBuffer& person, int field, std::string_view text, ReadOutcome& outcome);
// Adds a paragraph to the long notes (a blank line between paragraphs), noting a cut.
void addNotes(RecordBuffer& person, std::string_view text, ReadOutcome& outcome);

// Reads a birthday ("1980-03-15", "--0315", ...; see readDate) into the date and time of
// birth; "0/0/00" is no birthday. A birthday that is not a whole date ("--0315", "1980"),
// or text that is no date where the file says the birthday is text (`asText`), leaves the
// person without a date of birth: it is kept in the notes and noted, as the record holds
// whole dates only. Any other text that is no date makes the card or row unreadable.
void putBirthday(RecordBuffer& person, std::string_view text, ReadOutcome& outcome,
                 bool asText = false);

// Names a person who has no first or last name after the names were read: by the
// organisation when there is one, else by the e-mail address (as the last name), and says
// so in `outcome`. A person with a first or last name is left as they are.
void nameWithoutPersonalName(RecordBuffer& person, std::string_view organisation,
                             ReadOutcome& outcome);

// Completes the person as the entry form does on OK: a first or last name is required and
// the date of birth may not lie after `today` (otherwise `outcome` gets the problem); the
// date for the age is `today` when there is a date of birth; the e-mail addresses are
// written in small letters; then the address name, the name forms and the fields derived
// from the date of birth. The program's own reserved fields stay clear.
void completePerson(RecordBuffer& person, Date today, ReadOutcome& outcome);

// The name of a field as the user knows it: "last name", "post code".
[[nodiscard]] std::string_view fieldLabel(int field);

}  // namespace ntx
