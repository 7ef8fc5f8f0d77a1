// How the values of other programs' cards and rows map onto the record: the address shown
// and its lines, telephones and e-mail addresses by kind, birthdays that are not whole dates,
// people without a personal name, and the lines, cards and encodings the readers forgive.
// One small file per case, checked field by field, with what the summary says of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "exchange/ExchangeFixture.h"
#include "exchange/Import.h"

namespace ntx {
namespace {

using test::StoreFixture;

// Wraps property lines in a version 3.0 card. Each line passed in must already end in CR LF.
std::string card3(const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

// The same for a version 4.0 card.
std::string card4(const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:4.0\r\n" + lines + "END:VCARD\r\n";
}

// `text` (ASCII and UTF-8) as UTF-16, with or without a byte-order mark.
std::string utf16(const std::u16string& text, bool bigEndian, bool mark) {
    std::string out;
    // Appends one UTF-16 code unit as two bytes, high byte first when big-endian; U+00FC comes out
    // as FC 00 in little-endian. Characters above U+FFFF are already two units (a surrogate pair)
    // in `text`, so each half is written in turn.
    const auto put = [&](char16_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    // The byte-order mark U+FEFF, written in the chosen byte order.
    if (mark) put(u'\uFEFF');
    for (const char16_t u : text) put(u);
    return out;
}

// One import case. `fields` lists only the texts checked, and each `inReport` entry must appear
// somewhere in the summary text. `dob` and `time` are always compared, so leaving them at their
// defaults asserts that none was stored.
struct Mapping {
    const char* name;
    const char* fileName;
    std::string content;
    std::vector<std::pair<int, std::string>> fields;  // texts of the one person added
    std::vector<std::string> inReport;                // parts of the summary
    Date dob = kNoDate;
    Time time = kNoTime;
};

std::string reportText(const ImportSummary& s) {
    std::string text;
    for (const std::string& line : importReport(s)) text += line + "\n";
    return text;
}

// Writes the case's content to a file of the given name in a fresh store and imports it. It then
// requires exactly one person added and no problems, before comparing fields, date and time of
// birth, and the report parts.
void expectMapped(const Mapping& c) {
    SCOPED_TRACE(c.name);
    StoreFixture f;
    const auto path = f.folder / c.fileName;
    // Binary, so CR LF and UTF-16 bytes reach the file unchanged.
    std::ofstream(path, std::ios::binary) << c.content;
    const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
    const std::string report = reportText(s);
    ASSERT_EQ(s.added, 1) << report;
    EXPECT_TRUE(s.problems.empty()) << report;
    const RecordValues p = test::peopleInFile(f.people()).at(0);
    for (const auto& [field, text] : c.fields)
        EXPECT_EQ(p.fields[field].text, text) << test::fieldName(field);
    EXPECT_EQ(p.fields[bir::DOB].number, c.dob);
    EXPECT_EQ(p.fields[bir::TIMEBORN].number, c.time);
    for (const std::string& part : c.inReport)
        EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
}

TEST(ImportMapping, TheAddressShownIsWrittenAsOnALetter) {
    // The home address is chosen over earlier ones. With no home address the preferred one is
    // chosen, and failing that the first. ADD1 takes the person's name, then come the street, the
    // extended line, the city with region and postcode, and the country. A region that fits the
    // state code is copied there; "California" does not, so STATECODE stays empty while ADD4 still
    // holds it. In the seven-part case, street and extended line are joined as "1 Main St, Flat 2"
    // and the PO box follows.
    const Mapping cases[] = {
        {"the home address, not the first one nor the work label",
         "home.vcf",
         card3("N:Lee;Ann;;;\r\n"
               "ADR;TYPE=WORK:;;1 Work Rd;Leeds;WY;LS2 8AA;UK\r\n"
               "LABEL;TYPE=WORK:1 Work Rd\\nLeeds\r\n"
               "ADR;TYPE=HOME:;Flat 2;9 Home St;York;NYK;YO1 7HH;United Kingdom\r\n"),
         {{bir::ADD1, "Ann Lee"},
          {bir::ADD2, "9 Home St"},
          {bir::ADD3, "Flat 2"},
          {bir::ADD4, "York NYK YO1 7HH"},
          {bir::ADD5, "United Kingdom"},
          {bir::STATECODE, "NYK"},
          {bir::POSTCODE, "YO1 7HH"}},
         {"1 person with more telephones, e-mail addresses or addresses than the record",
          "Not in a field: card 1 (line 1): another address: 1 Work Rd, Leeds WY LS2 8AA, UK"}},
        {"the preferred address when none is home",
         "pref.vcf",
         card4("N:Lee;Ann;;;\r\nADR;TYPE=work:;;1 Work Rd;Leeds;;;\r\n"
               "ADR;PREF=1:;;2 Pref Rd;Hull;;;\r\n"),
         {{bir::ADD2, "2 Pref Rd"}, {bir::ADD3, "Hull"}, {bir::ADD4, ""}},
         {"another address: 1 Work Rd, Leeds"}},
        {"the first address when none is home or preferred",
         "first.vcf",
         card3("N:Lee;Ann;;;\r\nADR;TYPE=POSTAL:;;1 First Rd;Leeds;;;\r\n"
               "ADR;TYPE=WORK:;;2 Work Rd;Hull;;;\r\n"),
         {{bir::ADD2, "1 First Rd"}, {bir::ADD3, "Leeds"}},
         {"another address: 2 Work Rd, Hull"}},
        {"a line break starts the next line; a region too long for the state code",
         "break.vcf",
         card3("N:Lee;Ann;;;\r\n"
               "ADR;TYPE=HOME:;;12 Long Street\\nBuilding B;Mill Valley;California;94941;USA\r\n"),
         {{bir::ADD2, "12 Long Street"},
          {bir::ADD3, "Building B"},
          {bir::ADD4, "Mill Valley California 94941"},
          {bir::ADD5, "USA"},
          {bir::STATECODE, ""},
          {bir::POSTCODE, "94941"}}},
        {"more lines than the record has are joined, street lines first",
         "many.vcf",
         card3("N:Lee;Ann;;;\r\nADR;TYPE=HOME:PO Box 7;Flat 2;1 Main St;Town;;T1 1TT;Land\r\n"),
         {{bir::ADD2, "1 Main St, Flat 2"},
          {bir::ADD3, "PO Box 7"},
          {bir::ADD4, "Town T1 1TT"},
          {bir::ADD5, "Land"}},
         {"the address has 5 lines, more than the four address lines; some are joined"}},
        {"a label without an address fills the lines after the address name",
         "label.vcf",
         card3("N:Lee;Ann;;;\r\nLABEL;TYPE=HOME:1 High St\\nLeeds LS1\\nUK\r\n"),
         {{bir::ADD1, "Ann Lee"},
          {bir::ADD2, "1 High St"},
          {bir::ADD3, "Leeds LS1"},
          {bir::ADD4, "UK"}}},
        {"the address label of vCard 4.0 names the address, not the addressee",
         "label4.vcf",
         card4("N:Lee;Ann;;;\r\n"
               "ADR;TYPE=home;LABEL=\"9 Home St^nYork YO1\":;;9 Home St;York;;YO1;\r\n"),
         {{bir::ADD1, "Ann Lee"},
          {bir::ADD2, "9 Home St"},
          {bir::ADD3, "York YO1"},
          {bir::ADD4, ""}}},
        {"a row with a home and a business address",
         "rows.csv",
         "First Name,Last Name,Business Street,Business City,Home Street,Home Street 2,"
         "Home City,Home State,Home Postal Code,Home Country/Region\r\n"
         "Ann,Lee,1 Work Rd,Leeds,9 Home St,Flat 2,York,NYK,YO1 7HH,UK\r\n",
         {{bir::ADD2, "9 Home St"},
          {bir::ADD3, "Flat 2"},
          {bir::ADD4, "York NYK YO1 7HH"},
          {bir::ADD5, "UK"},
          {bir::STATECODE, "NYK"}},
         {"another address: 1 Work Rd, Leeds"}},
    };
    // Every case runs in its own store.
    for (const Mapping& c : cases) expectMapped(c);
}

TEST(ImportMapping, TelephonesAndEmailAddressesGoByTheirKind) {
    // In the first case, typed numbers take their fields before untyped ones: 444 gets home though
    // it comes after the untyped 333, which then gets the free work field. A number typed both
    // WORK and FAX goes to fax. In the second case, PREF puts 222 into home ahead of the earlier
    // 111. In the mail program's columns "Primary Phone" fills the work field, and in the web
    // address book's cells values are split at " ::: ".
    const Mapping cases[] = {
        {"typed numbers keep their places; untyped ones take what is free",
         "tel.vcf",
         card3("N:Lee;Ann;;;\r\nTEL;TYPE=CELL:111\r\nTEL;TYPE=WORK,FAX:222\r\nTEL:333\r\n"
               "TEL;TYPE=HOME:444\r\nTEL;TYPE=PAGER:555\r\nTEL;TYPE=HOME:666\r\n"
               "TEL;TYPE=VOICE:777\r\nTEL;TYPE=X-ASSISTANT:888\r\n"),
         {{bir::HOMEPHONE, "444"},
          {bir::WORKPHONE, "333"},
          {bir::MOBILEPHONE, "111"},
          {bir::FAX, "222"}},
         {"Not in a field: card 1 (line 1): another home telephone 666; another telephone 777; "
          "pager 555; assistant's telephone 888"}},
        {"a preferred number before another of its kind; 2.1 bare types",
         "pref.vcf",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nTEL;HOME:111\r\nTEL;HOME;PREF:222\r\n"
         "TEL;WORK;VOICE:333\r\nEND:VCARD\r\n",
         {{bir::HOMEPHONE, "222"}, {bir::WORKPHONE, "333"}, {bir::MOBILEPHONE, ""}},
         {"another home telephone 111"}},
        {"the preferred e-mail address first; a third is left out",
         "mail.vcf",
         card3("N:Lee;Ann;;;\r\nEMAIL:a@x.org\r\nEMAIL;TYPE=INTERNET,PREF:b@x.org\r\n"
               "EMAIL;TYPE=INTERNET:c@x.org\r\n"),
         {{bir::EMAIL, "b@x.org"}, {bir::EMAIL2, "a@x.org"}},
         {"another e-mail address c@x.org"}},
        {"a mail program's telephone columns",
         "phones.csv",
         "First Name,Last Name,Primary Phone,Home Phone,Home Phone 2,Business Fax,Pager,"
         "Mobile Phone,E-mail Address,E-mail 2 Address,E-mail 3 Address\r\n"
         "Ann,Lee,100,200,300,400,500,600,a@x.org,b@x.org,c@x.org\r\n",
         {{bir::HOMEPHONE, "200"},
          {bir::WORKPHONE, "100"},
          {bir::MOBILEPHONE, "600"},
          {bir::FAX, "400"},
          {bir::EMAIL, "a@x.org"},
          {bir::EMAIL2, "b@x.org"}},
         {"another home telephone 300; pager 500; another e-mail address c@x.org"}},
        {"several values in one cell of a web address book",
         "cells.csv",
         "Given Name,Family Name,E-mail 1 - Type,E-mail 1 - Value,Phone 1 - Type,"
         "Phone 1 - Value\r\n"
         "Ann,Lee,Other,a@x.org ::: b@x.org ::: c@x.org,Mobile,111 ::: 222\r\n",
         {{bir::EMAIL, "a@x.org"}, {bir::EMAIL2, "b@x.org"}, {bir::MOBILEPHONE, "111"}},
         {"another mobile telephone 222", "another e-mail address c@x.org"}},
    };
    // Every case runs in its own store.
    for (const Mapping& c : cases) expectMapped(c);
}

TEST(ImportMapping, BirthdaysThatAreNotWholeDatesKeepThePerson) {
    // Builds a case that must add the person with no date of birth. The report must give both the
    // case's own line and the summary's count of partial birthdays.
    const auto noDate = [](const char* name, const char* file, std::string content,
                           const char* said) {
        return Mapping{name,
                       file,
                       std::move(content),
                       {},
                       {said, "1 person with a birthday that is not a whole date"}};
    };
    const Mapping cases[] = {
        noDate("a year", "y.vcf", card3("N:Lee;Ann;;;\r\nBDAY:1980\r\n"),
               "the birthday 1980 has no month or day; it is kept in the notes"),
        noDate("a year and month", "ym.vcf", card4("N:Lee;Ann;;;\r\nBDAY:1980-03\r\n"),
               "the birthday March 1980 has no day"),
        noDate("a month and day", "md.vcf", card4("N:Lee;Ann;;;\r\nBDAY:--03-15\r\n"),
               "the birthday 15 March has no year"),
        noDate("text", "t.vcf", card4("N:Lee;Ann;;;\r\nBDAY;VALUE=text:circa 1800\r\n"),
               "the birthday \"circa 1800\" is not a date; it is kept in the notes"),
        noDate("a year in its own column", "y.csv",
               "First Name,Last Name,Birth Year\r\nAnn,Lee,1980\r\n",
               "the birthday 1980 has no month or day"),
    };
    for (const Mapping& c : cases) expectMapped(c);

    // A birthday at midnight UTC is a date without a time. A time with an offset is kept as
    // written: 06:30+01:00 stores 6:30, not 5:30. "0/0/00" stores no date and leaves the notes
    // empty.
    const Mapping whole[] = {
        {"midnight UTC is a date without a time",
         "utc.vcf",
         card3("N:Lee;Ann;;;\r\nBDAY:1955-07-19T00:00:00Z\r\n"),
         {},
         {},
         composeDate(7, 19, 1955)},
        {"a time elsewhere is the time of birth",
         "time.vcf",
         card3("N:Lee;Ann;;;\r\nBDAY:1955-07-19T06:30:00+01:00\r\n"),
         {},
         {},
         composeDate(7, 19, 1955),
         composeTime(6, 30)},
        {"0/0/00 is no birthday",
         "zero.csv",
         "First Name,Last Name,Birthday\r\nAnn,Lee,0/0/00\r\n",
         {{bir::NOTES, ""}}},
    };
    for (const Mapping& c : whole) expectMapped(c);
}

// What each birthday that is not a whole date leaves in the notes.
TEST(ImportMapping, APartialBirthdayIsKeptInTheNotes) {
    // The version 4.0 forms without a year: "--0315" is month and day, "--03" a month alone,
    // "---15" a day alone. Text values are kept as given after "Birthday: ".
    const std::pair<const char*, const char*> cases[] = {
        {"BDAY:1980", "Birthday: 1980 (no month or day given)"},
        {"BDAY:1980-03", "Birthday: March 1980 (no day given)"},
        {"BDAY:--0315", "Birthday: 15 March (no year given)"},
        {"BDAY:--03", "Birthday: March (no day or year given)"},
        {"BDAY:---15", "Birthday: day 15 (no month or year given)"},
        {"BDAY;VALUE=text:circa 1800", "Birthday: circa 1800"},
    };
    // Each line is imported into a fresh store, and the memo must equal the expected notes
    // exactly.
    for (const auto& [line, notes] : cases) {
        SCOPED_TRACE(line);
        StoreFixture f;
        const auto path = f.folder / "b.vcf";
        std::ofstream(path, std::ios::binary)
            << card4("N:Lee;Ann;;;\r\n" + std::string(line) + "\r\n");
        const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
        ASSERT_EQ(s.added, 1) << reportText(s);
        EXPECT_EQ(s.partialBirthdays, 1);
        EXPECT_EQ(test::peopleInFile(f.people()).at(0).memo, notes);
    }
}

TEST(ImportMapping, PeopleWithoutAPersonalNameAreNamedByOrganisationOrEmail) {
    // Exact summary lines, so each case also fixes the other count at zero.
    const char* byOrganisation =
        "People without a personal name: 1 named by their organisation, 0 by their e-mail";
    const char* byEmail =
        "People without a personal name: 0 named by their organisation, 1 by their e-mail";
    // When the formatted name matches the organisation, or the card is marked to be shown as a
    // company, the last name becomes the organisation's first component ("Sales" is dropped). A
    // formatted name that differs is split into first and last name, and no count is reported.
    // With no name at all, the e-mail address becomes the last name.
    const Mapping cases[] = {
        {"an organisation's card",
         "org.vcf",
         card3("N:;;;;\r\nFN:Acme Widgets Ltd\r\nORG:Acme Widgets Ltd;Sales\r\n"),
         {{bir::LASTNAME, "Acme Widgets Ltd"}, {bir::FIRSTNAME, ""}},
         {byOrganisation}},
        {"shown as a company",
         "show.vcf",
         card3("N:;;;;\r\nFN:Acme\r\nORG:Acme Widgets\r\nX-ABShowAs:COMPANY\r\n"),
         {{bir::LASTNAME, "Acme Widgets"}, {bir::FIRSTNAME, ""}},
         {byOrganisation}},
        {"an organisation without a formatted name",
         "nofn.vcf",
         card4("ORG:Acme\r\n"),
         {{bir::LASTNAME, "Acme"}},
         {byOrganisation}},
        {"only an e-mail address",
         "mail.vcf",
         card3("N:;;;;\r\nFN:ann@example.org\r\nEMAIL:ann@example.org\r\n"),
         {{bir::LASTNAME, "ann@example.org"}, {bir::EMAIL, "ann@example.org"}},
         {byEmail}},
        {"a person's formatted name beside an organisation is the person's",
         "person.vcf",
         card3("N:;;;;\r\nFN:Mary Major\r\nORG:Acme\r\n"),
         {{bir::LASTNAME, "Major"}, {bir::FIRSTNAME, "Mary"}}},
        {"a row of an organisation",
         "org.csv",
         "First Name,Last Name,Company,E-mail Address\r\n,,Acme Ltd,info@acme.example\r\n",
         {{bir::LASTNAME, "Acme Ltd"}, {bir::EMAIL, "info@acme.example"}},
         {byOrganisation}},
        {"a row with only an e-mail address",
         "mail.csv",
         "Name,E-mail 1 - Value\r\n,ann@example.org\r\n",
         {{bir::LASTNAME, "ann@example.org"}},
         {byEmail}},
    };
    for (const Mapping& c : cases) expectMapped(c);
}

TEST(ImportMapping, ReadersForgiveWhatOtherProgramsWrite) {
    const Mapping cases[] = {
        {"a comment, a broken line and a line without a colon are left out",
         "lines.vcf",
         card3("# written by hand: 2024\r\nN:Lee;Ann;;;\r\nADR;TYPE=HOME:;;1 High St\\\r\n"
               "Leeds;;;\r\nFN Ann Lee\r\nEMAIL:ann@x.org\r\n"),
         {{bir::LASTNAME, "Lee"}, {bir::EMAIL, "ann@x.org"}},
         {"card 1 (line 1): line 3 cannot be read and is left out: \"#",
          "card 1 (line 1): line 6 cannot be read and is left out: it has no \":\"",
          "card 1 (line 1): line 7 cannot be read and is left out: it has no \":\""}},
        {"a card inside the card is left out, the card is read",
         "agent.vcf",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;Ann\r\nAGENT:\r\nBEGIN:VCARD\r\nVERSION:2.1\r\n"
         "N:Helper;Hal\r\nTEL:999\r\nEND:VCARD\r\nTEL;HOME:111\r\nEND:VCARD\r\n",
         {{bir::LASTNAME, "Lee"}, {bir::HOMEPHONE, "111"}},
         {"card 1 (line 1): lines 5 to 9 hold a card inside the card (AGENT); it is left out"}},
        {"UTF-16 with a byte-order mark",
         "le.vcf",
         utf16(u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\u00FCller;J\u00FCrgen;;;\r\nEND:VCARD\r\n",
               false, true),
         {{bir::LASTNAME, "M\xC3\xBCller"}, {bir::FIRSTNAME, "J\xC3\xBCrgen"}}},
        {"UTF-16 big-endian without a byte-order mark",
         "be.csv",
         utf16(u"Last Name,First Name\r\n\u5C71\u7530,\U0001F600\r\n", true, false),
         {{bir::LASTNAME, "\xE5\xB1\xB1\xE7\x94\xB0"}, {bir::FIRSTNAME, "\xF0\x9F\x98\x80"}}},
        {"rows that end in one more, empty, field",
         "trailing.csv",
         "First Name,Last Name,Notes\r\nAnn,Lee,hello,\r\n",
         {{bir::LASTNAME, "Lee"}, {bir::FIRSTNAME, "Ann"}}},
    };
    for (const Mapping& c : cases) expectMapped(c);
}

// Many unreadable lines in one card: the first ten are named, the rest counted.
TEST(ImportMapping, ManyUnreadableLinesGiveAShortSummary) {
    // 500 lines without a colon after the name line, so every one of them cannot be read.
    StoreFixture f;
    std::string junk;
    for (int i = 0; i < 500; ++i) junk += "junk without colon\r\n";
    const auto path = f.folder / "junk.vcf";
    std::ofstream(path, std::ios::binary) << card3("N:Lee;Ann;;;\r\n" + junk);
    const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
    EXPECT_EQ(s.added, 1);
    // Ten notices name a line each and one more counts the rest: 500 − 10 = 490.
    ASSERT_EQ(s.notices.size(), 11u);
    EXPECT_EQ(s.notices.back(),
              "card 1 (line 1): and 490 more lines that cannot be read are left out");
}

// A UTF-16 file far longer than the pieces it is decoded in: characters of two units
// (surrogate pairs) fall across every kind of piece boundary and come out whole.
TEST(ImportMapping, LongUtf16FilesAreDecodedAcrossPieces) {
    // Builds 3000 rows whose last names hold one to five surrogate pairs before the row number,
    // and whose first name is É. The varying row lengths shift where the pairs fall, so they land
    // across piece boundaries of any fixed size.
    std::u16string text = u"Last Name,First Name\r\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 3000; ++i) {
        // 2 * (i % 5) + 2 units: i = 0 gives one pair, i = 4 gives five.
        std::u16string last(static_cast<std::size_t>(2 * (i % 5) + 2), u'\0');
        std::string utf8;
        for (std::size_t k = 0; k < last.size(); k += 2) {
            last[k] = u'\xD83D';  // U+1F600
            last[k + 1] = u'\xDE00';
            utf8 += "\xF0\x9F\x98\x80";
        }
        const std::string number = std::to_string(i);
        // The digits are ASCII, so each byte converts to the same UTF-16 unit.
        text += last + std::u16string(number.begin(), number.end()) + u",\u00C9\r\n";
        expected.push_back(utf8 + number);
    }
    StoreFixture f;
    const auto path = f.folder / "long.csv";
    std::ofstream(path, std::ios::binary) << utf16(text, false, true);
    const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
    ASSERT_EQ(s.added, 3000) << reportText(s);
    std::vector<std::string> read;
    for (const RecordValues& p : test::peopleInFile(f.people())) {
        EXPECT_EQ(p.fields[bir::FIRSTNAME].text, "\xC3\x89");
        read.push_back(p.fields[bir::LASTNAME].text);
    }
    // Both lists are sorted because the store returns people in name order, not row order.
    std::sort(read.begin(), read.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(read, expected);
}

}  // namespace
}  // namespace ntx
