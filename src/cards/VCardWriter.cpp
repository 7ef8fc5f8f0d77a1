#include "cards/VCardWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cards/ExchangeText.h"
#include "cards/KeptCardText.h"
#include "cards/PersonSource.h"
#include "cards/PostalAddress.h"
#include "cards/VCardNames.h"
#include "cards/VCardProperty.h"
#include "data/BirthdayFile.h"

namespace ntx {
namespace {

// Pictures larger than this are not embedded: address books refuse them.
constexpr std::uintmax_t kLargestPhoto = 8 * 1024 * 1024;
// The photograph's line is the longest a card has; the import must read it back.
static_assert((kLargestPhoto + 2) / 3 * 4 + 1024 < kLongestLine);

std::string pictureType(const std::string& bytes) {
    if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return "jpeg";
    if (bytes.rfind("\x89PNG", 0) == 0) return "png";
    if (bytes.rfind("GIF8", 0) == 0) return "gif";
    if (bytes.rfind("BM", 0) == 0) return "bmp";
    return {};
}

// A parameter value: quoted, with RFC 6868's escapes for line breaks and quotes. A backslash
// is doubled: address books write line breaks into a label as "\n", so readers (ours too)
// undo backslash escapes in it.
std::string paramValue(const std::string& text) {
    return "\"" + caretEscaped(text, true) + "\"";
}

class CardLines {
  public:
    CardLines(const RecordValues& person, VCardVersion version)
        : p_(person), v4_(version == VCardVersion::V4) {}

    // Properties written from the record that a kept line of the same name must not repeat.
    bool wroteBirthday = false;
    bool wrotePhoto = false;

    const std::string& text(int field) const { return p_.fields[field].text; }
    std::int64_t number(int field) const { return p_.fields[field].number; }
    bool v4() const { return v4_; }

    void add(const std::string& line) { out_ += foldedLine(line); }
    void addText(const std::string& name, const std::string& value) {
        if (!value.empty()) add(name + ":" + escapeText(value));
    }
    std::string take() { return std::move(out_); }

  private:
    const RecordValues& p_;
    bool v4_;
    std::string out_;
};

void writeNames(CardLines& c, const Honorifics& honorifics) {
    c.add("N:" + escapeText(c.text(bir::LASTNAME)) + ";" + escapeText(c.text(bir::FIRSTNAME)) +
          ";" + escapeText(c.text(bir::SECONDNAME)) + ";" + escapeText(honorifics.prefix) + ";" +
          escapeText(honorifics.suffix));
    std::string fn = c.text(bir::CLIPNAME2);
    if (fn.empty()) fn = trimmed(c.text(bir::FIRSTNAME) + " " + c.text(bir::LASTNAME));
    c.add("FN:" + escapeText(fn));
    c.addText("NICKNAME", c.text(bir::NICKNAME));
}

void writeBirth(CardLines& c) {
    const auto dob = static_cast<Date>(c.number(bir::DOB));
    const auto time = static_cast<Time>(c.number(bir::TIMEBORN));
    if (isValidDate(dob)) {
        std::string value = isoDate(dob, !c.v4());
        if (time != kNoTime) value += "T" + isoTime(time, !c.v4());
        c.add("BDAY:" + value);
        c.wroteBirthday = true;
    }
    c.addText(c.v4() ? "BIRTHPLACE" : vcard::kBirthPlace3, c.text(bir::PLACEBORN));
}

// The address's parts: the lines of a letter (street lines, "town region postcode", country)
// go into the parts they came from, so that other programs see the town as the town; other
// lines go one to one (street, extended address, locality, country). The label holds the
// lines either way.
std::string addressParts(const CardLines& c) {
    std::vector<std::string> lines;
    for (int f = bir::ADD2; f <= bir::ADD5; ++f) lines.push_back(c.text(f));
    PostalAddress a;
    if (auto letter = addressOfLetterLines(lines, c.text(bir::STATECODE), c.text(bir::POSTCODE)))
        a = *letter;
    else
        a = PostalAddress{
            {},      lines[1], lines[0], lines[2], c.text(bir::STATECODE), c.text(bir::POSTCODE),
            lines[3]};
    std::string out;
    for (const std::string* part :
         {&a.poBox, &a.extended, &a.street, &a.locality, &a.region, &a.postcode, &a.country})
        out += (part == &a.poBox ? "" : ";") + escapeText(*part);
    return out;
}

void writeAddress(CardLines& c) {
    std::string label;
    int lastLine = -1;
    for (int f = bir::ADD1; f <= bir::ADD5; ++f)
        if (!c.text(f).empty()) lastLine = f;
    for (int f = bir::ADD1; f <= lastLine; ++f) label += (f > bir::ADD1 ? "\n" : "") + c.text(f);
    c.addText(vcard::kAddressName, c.text(bir::ADD1));
    // An address name alone is no address.
    if (lastLine <= bir::ADD1 && c.text(bir::STATECODE).empty() && c.text(bir::POSTCODE).empty())
        return;
    const std::string parts = addressParts(c);
    if (c.v4()) {
        c.add("ADR;TYPE=home" + (label.empty() ? "" : ";LABEL=" + paramValue(label)) + ":" + parts);
    } else {
        c.add("ADR;TYPE=HOME:" + parts);
        if (!label.empty()) c.add("LABEL;TYPE=HOME:" + escapeText(label));
    }
}

void writeContacts(CardLines& c) {
    const std::pair<int, const char*> phones[] = {{bir::HOMEPHONE, "home,voice"},
                                                  {bir::WORKPHONE, "work,voice"},
                                                  {bir::MOBILEPHONE, "cell"},
                                                  {bir::FAX, "fax"}};
    for (const auto& [field, type] : phones) {
        if (!c.text(field).empty())
            c.add(std::string("TEL;TYPE=") + (c.v4() ? type : upperAscii(type)) + ":" +
                  escapeText(c.text(field)));
    }
    if (!c.text(bir::EMAIL).empty())
        c.add((c.v4() ? "EMAIL;PREF=1:" : "EMAIL;TYPE=INTERNET,PREF:") +
              escapeText(c.text(bir::EMAIL)));
    if (!c.text(bir::EMAIL2).empty())
        c.add((c.v4() ? "EMAIL:" : "EMAIL;TYPE=INTERNET:") + escapeText(c.text(bir::EMAIL2)));
}

// `photoPath` is the path as the record holds it, for reading the picture.
void writeNotesAndOwnFields(CardLines& c, const RecordValues& person,
                            const std::string& photoPath) {
    const std::string& comment = c.text(bir::NOTES);
    std::string note = comment;
    if (!person.memo.empty()) note += (note.empty() ? "" : "\n") + person.memo;
    c.addText("NOTE", note);
    if (endsLinesInCrLf(person.memo)) c.add(std::string(vcard::kLineEnds) + ":CRLF");
    c.addText(vcard::kSecondName, c.text(bir::SECONDNAME));
    c.addText(vcard::kMaidenName, c.text(bir::MAIDENNAME));
    c.addText(vcard::kComment, comment);
    if (c.number(bir::UPDATEAGE) != 0) c.add(std::string(vcard::kNoAgeUpdate) + ":1");
    if (c.number(bir::SKIPPRINTBIRTH) != 0) c.add(std::string(vcard::kNotInReports) + ":1");
    const std::string& photo = c.text(bir::PHOTOIMAGEPATH);
    if (photo.empty()) return;
    c.addText(vcard::kPhotoPath, photo);
    const EmbeddedPhoto embedded = embeddedPhoto(photoPath);
    if (embedded.base64.empty()) return;
    if (c.v4())
        c.add("PHOTO:data:image/" + embedded.type + ";base64," + embedded.base64);
    else
        c.add("PHOTO;ENCODING=b;TYPE=" + upperAscii(embedded.type) + ":" + embedded.base64);
    c.wrotePhoto = true;
}

// The kept properties that no field takes, as they came; not those the record gave anew.
void writeKept(CardLines& c, std::string_view rest) {
    for (std::string_view line : restLines(rest)) {
        if (line.empty() || isPropertyLine(line, "N") ||
            (c.wroteBirthday && isPropertyLine(line, "BDAY")) ||
            (c.wrotePhoto && isPropertyLine(line, "PHOTO")))
            continue;
        c.add(std::string(line));
    }
}

}  // namespace

EmbeddedPhoto embeddedPhoto(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > kLargestPhoto) return {};
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::string type = pictureType(bytes);
    if (type.empty()) return {};
    return {type, base64Encode(bytes)};
}

std::string foldedLine(const std::string& line) {
    // Most lines fit: they go out as they are.
    if (line.size() <= 75) return line + "\r\n";
    std::string out;
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size();) {
        // A whole UTF-8 character at a time.
        std::size_t n = 1;
        while (i + n < line.size() && (static_cast<unsigned char>(line[i + n]) & 0xC0) == 0x80) ++n;
        if (width + n > 75) {
            out += "\r\n ";
            width = 1;
        }
        out.append(line, i, n);
        width += n;
        i += n;
    }
    return out + "\r\n";
}

std::string vcardText(const RecordValues& given, VCardVersion version, const KeptCard* kept) {
    const RecordValues person = writtenValues(birthdayFile(), given);
    CardLines c(person, version);
    c.add("BEGIN:VCARD");
    c.add(version == VCardVersion::V4 ? "VERSION:4.0" : "VERSION:3.0");
    if (kept != nullptr && !kept->uid.empty()) c.add("UID:" + kept->uid);
    writeNames(c, kept != nullptr ? honorificsIn(kept->rest) : Honorifics{});
    writeBirth(c);
    writeAddress(c);
    writeContacts(c);
    writeNotesAndOwnFields(c, person, given.fields[bir::PHOTOIMAGEPATH].text);
    if (kept != nullptr) {
        writeKept(c, kept->rest);
        if (!kept->rev.empty()) c.add("REV:" + kept->rev);
    }
    c.add("END:VCARD");
    return c.take();
}

}  // namespace ntx
