#pragma once
// Writes a person as a vCard 4.0 (RFC 6350) or 3.0 card: names, birthday with the time of
// birth, place of birth (RFC 6474), address with its label, telephones, e-mail addresses,
// notes, the photograph embedded when its file can be read, and the program's own fields as
// X- properties. Lines are folded at 75 bytes and end with CR LF.

#include <string>

#include "platform/store/KeptCards.h"
#include "platform/store/RecordBuffer.h"

namespace ntx {

enum class VCardVersion { V4, V3 };

// The person's text goes out as writtenValues() gives it: UTF-8 without control characters,
// each field at most its width. With the person's kept card, the card has its UID and REV,
// and the kept properties no field takes follow the person's own, as they came (see
// KeptCardText.h).
[[nodiscard]] std::string vcardText(const RecordValues& person, VCardVersion version,
                                    const KeptCard* kept = nullptr);

// The photograph as a value: "data:image/jpeg;base64,..." for 4.0, or the base64 text with
// its type ("JPEG") for 3.0. Empty when the file cannot be read or is not a picture.
struct EmbeddedPhoto {
    std::string type;  // "jpeg", "png", "gif", "bmp"
    std::string base64;
};
[[nodiscard]] EmbeddedPhoto embeddedPhoto(const std::string& path);

// One content line folded as the formats ask: at most 75 bytes a line, never inside a
// character; continuation lines begin with a blank.
[[nodiscard]] std::string foldedLine(const std::string& line);

}  // namespace ntx
