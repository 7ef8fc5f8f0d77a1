#pragma once
// The vCard properties of the program's own fields, which other programs keep and pass on
// untouched, so that a file written here and read back here loses nothing.

namespace ntx::vcard {

inline constexpr const char* kSecondName = "X-NATALIX-SECOND-NAME";
inline constexpr const char* kMaidenName = "X-NATALIX-MAIDEN-NAME";
inline constexpr const char* kNoAgeUpdate = "X-NATALIX-NO-AGE-UPDATE";
inline constexpr const char* kNotInReports = "X-NATALIX-NOT-IN-REPORTS";
inline constexpr const char* kComment = "X-NATALIX-COMMENT";
inline constexpr const char* kPhotoPath = "X-NATALIX-PHOTO-PATH";
// The address name (first address line) exactly as the record holds it, leading blanks kept;
// its own property, so that a person with only an address name gets no empty address.
inline constexpr const char* kAddressName = "X-NATALIX-ADDRESS-NAME";
// "CRLF" when every line of the notes ends in CR LF, as notes written on other systems do;
// a card's line breaks are bare, so the kind of line end travels here.
inline constexpr const char* kLineEnds = "X-NATALIX-LINE-ENDS";
// vCard 3.0 has no place of birth; such cards carry it here.
inline constexpr const char* kBirthPlace3 = "X-BIRTHPLACE";

}  // namespace ntx::vcard
