// Files in the forms other programs write, made for these tests from those forms'
// descriptions (tests/exchange/fixtures): a phone's vCard 2.1 with quoted-printable text and
// character sets, a desktop address book's vCard 3.0 with a company card and a birthday
// without a year, and the CSV files of a web address book and of a mail program. Each is
// imported and every person checked field by field, with the counts of the summary.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "exchange/ExchangeFixture.h"
#include "exchange/Import.h"

namespace ntx {
namespace {

using test::StoreFixture;

// What one imported person must hold. Only the listed fields are compared, so a field given as ""
// asserts that it stayed empty. `dob` and `notes` are always compared; their defaults assert that
// no date and no memo were stored.
struct Person {
    std::vector<std::pair<int, std::string>> fields;
    Date dob = kNoDate;
    std::string notes;
};

// The expectations for one fixture file. The three counts are compared with the summary's fields
// of the same names. `leftOut` must equal the summary's `extras` exactly, in order and wording.
struct ForeignFile {
    const char* file;
    std::vector<Person> people;  // in name order
    std::int64_t namedByOrganisation, namedByEmail, partialBirthdays;
    std::vector<std::string> leftOut;  // what the summary lists as left out, person by person
};

// Joins the import report's lines with line breaks, so a failing assertion prints the whole
// summary.
std::string reportText(const ImportSummary& s) {
    std::string text;
    for (const std::string& line : importReport(s)) text += line + "\n";
    return text;
}

TEST(ForeignFiles, EveryPersonIsReadFieldByField) {
    // In each file, the one person named by an organisation is the entry with an empty first name.
    // The partial birthday is the one whose notes say "(no year given)". Only the third file has a
    // row named by its e-mail address, and the last has no partial birthday.
    const ForeignFile files[] = {
        {"android-2.1.vcf",
         {{{{bir::LASTNAME, "Lef\xC3\xA8vre"},
            {bir::FIRSTNAME, "Ana\xC3\xAFs"},
            {bir::MOBILEPHONE, "+33 6 11 22 33 44"},
            {bir::HOMEPHONE, "+33 1 44 55 66 77"},
            {bir::EMAIL, "anais@example.fr"}},
           kNoDate,
           "Birthday: 21 May (no year given)"},
          {{{bir::LASTNAME, "M\xC3\xBCller"},
            {bir::FIRSTNAME, "J\xC3\xBCrgen"},
            {bir::ADD1, "J\xC3\xBCrgen M\xC3\xBCller"},
            {bir::ADD2,
             "Hauptstra\xC3\x9F"
             "e 5"},
            {bir::ADD3, "Berlin 10115"},
            {bir::ADD4, "Deutschland"},
            {bir::POSTCODE, "10115"},
            {bir::HOMEPHONE, "+49 30 1234567"},
            {bir::WORKPHONE, ""},
            {bir::MOBILEPHONE, "+49 151 1234567"},
            {bir::FAX, "+49 30 7654321"},
            {bir::EMAIL, "juergen@example.de"},
            {bir::EMAIL2, "j.mueller@example.com"}},
           composeDate(11, 4, 1979),
           "Erste Zeile\nZweite Zeile mit \xC3\xA4"},
          {{{bir::LASTNAME, "Pizza Roma"},
            {bir::FIRSTNAME, ""},
            {bir::WORKPHONE, "+39 06 123456"}}}},
         1,
         0,
         1,
         {"card 1 (line 1): pager +49 30 5555"}},
        {"apple-3.0.vcf",
         {{{{bir::LASTNAME, "Appleseed"},
            {bir::FIRSTNAME, "Johnny"},
            {bir::SECONDNAME, "Q."},
            {bir::NICKNAME, "Jo"},
            {bir::ADD2, "12 Blossom Lane"},
            {bir::ADD3, "Apt 4"},
            {bir::ADD4, "San Jose CA 95123"},
            {bir::ADD5, "USA"},
            {bir::STATECODE, "CA"},
            {bir::POSTCODE, "95123"},
            {bir::HOMEPHONE, "+1 (408) 555-0103"},
            {bir::WORKPHONE, "+1 (408) 555-0104"},
            {bir::MOBILEPHONE, "+1 (408) 555-0101"},
            {bir::EMAIL, "johnny@example.com"},
            {bir::EMAIL2, "jappleseed@orchard.example"}},
           kNoDate,
           "Birthday: 30 August (no year given)"},
          {{{bir::LASTNAME, "Blossom Bakery"},
            {bir::FIRSTNAME, ""},
            {bir::WORKPHONE, "+1 (408) 555-0199"},
            {bir::ADD2, "7 Main St"},
            {bir::ADD3, "Los Gatos CA 95030"},
            {bir::ADD4, "USA"}}},
          {{{bir::LASTNAME, "Doe"}, {bir::FIRSTNAME, "Jane"}, {bir::EMAIL, "jane@example.org"}},
           composeDate(7, 19, 1955),
           "Met at the orchard, 2019.\nLikes pie."}},
         1,
         0,
         1,
         {"card 1 (line 1): another address: 1 Orchard Way, Cupertino CA 95014, USA; another "
          "mobile telephone +1 (408) 555-0102"}},
        {"google.csv",
         {{{{bir::LASTNAME, "Acme Ltd"},
            {bir::WORKPHONE, "+44 20 7946 0000"},
            {bir::EMAIL, "info@acme.example"}},
           kNoDate,
           "Birthday: 24 December (no year given)"},
          {{{bir::LASTNAME, "Lee"},
            {bir::FIRSTNAME, "Ann"},
            {bir::SECONDNAME, "Beth"},
            {bir::NICKNAME, "Annie"},
            {bir::ADD2, "9 Home St"},
            {bir::ADD3, "York North Yorkshire YO1 7HH"},
            {bir::ADD4, "United Kingdom"},
            {bir::STATECODE, ""},
            {bir::POSTCODE, "YO1 7HH"},
            {bir::HOMEPHONE, "+44 113 496 0000"},
            {bir::MOBILEPHONE, "+44 7700 900123"},
            {bir::EMAIL, "ann@example.org"},
            {bir::EMAIL2, "ann.lee@example.org"}},
           composeDate(3, 15, 1980),
           "Line one\nLine two"},
          {{{bir::LASTNAME, "someone@example.net"}, {bir::EMAIL, "someone@example.net"}}}},
         1,
         1,
         1,
         {"line 2: another address: 1 Work Rd, Leeds LS2 8AA, UK; another home telephone +44 113 "
          "496 0001; another e-mail address ann@work.example"}},
        {"outlook.csv",
         {{{{bir::LASTNAME, "Acme Corp"},
            {bir::WORKPHONE, "+1 555 0199"},
            {bir::EMAIL, "info@acme.example"}}},
          {{{bir::LASTNAME, "Lee"},
            {bir::FIRSTNAME, "Ann"},
            {bir::HOMEPHONE, "+1 555 0100"},
            {bir::MOBILEPHONE, "+1 555 0101"}}},
          {{{bir::LASTNAME, "M\xC3\xBCller"},
            {bir::FIRSTNAME, "J\xC3\xBCrgen"},
            {bir::ADD2,
             "Hauptstra\xC3\x9F"
             "e 5"},
            {bir::ADD3, "Hinterhaus"},
            {bir::ADD4, "Berlin 10115"},
            {bir::ADD5, "Germany"},
            {bir::POSTCODE, "10115"},
            {bir::HOMEPHONE, "+49 30 222"},
            {bir::WORKPHONE, "+49 30 111"},
            {bir::MOBILEPHONE, "+49 151 333"},
            {bir::FAX, "+49 30 555"},
            {bir::EMAIL, "juergen@example.de"},
            {bir::EMAIL2, "j.mueller@example.com"}},
           composeDate(11, 4, 1979),
           "Erste Zeile\nZweite Zeile"}},
         1,
         0,
         0,
         {"line 2: another address: Friedrichstra\xC3\x9F"
          "e 1, Berlin 10117, Germany; another "
          "fax number +49 30 666; pager +49 30 444; another e-mail address jm@example.org"}},
    };
    // Each file is imported into a fresh store, so counts and people belong to that file alone.
    for (const ForeignFile& f : files) {
        SCOPED_TRACE(f.file);
        StoreFixture store;
        // The file is read from the folder named by NATALIX_EXCHANGE_FIXTURES and written into the
        // store.
        const ImportSummary s =
            importPeople(store.people(), std::filesystem::path(NATALIX_EXCHANGE_FIXTURES) / f.file,
                         ImportMode::Write, test::today());
        const std::string report = reportText(s);
        // ASSERT rather than EXPECT, so the indexing by position below never runs past the people
        // read.
        ASSERT_EQ(s.added, static_cast<std::int64_t>(f.people.size())) << report;
        EXPECT_TRUE(s.problems.empty()) << report;
        EXPECT_EQ(s.namedByOrganisation, f.namedByOrganisation) << report;
        EXPECT_EQ(s.namedByEmail, f.namedByEmail) << report;
        EXPECT_EQ(s.partialBirthdays, f.partialBirthdays) << report;
        EXPECT_EQ(s.extras, f.leftOut) << report;
        // People come back in name order, which is the order the expectations list them in.
        const auto people = test::peopleInFile(store.people());
        ASSERT_EQ(people.size(), f.people.size());
        for (std::size_t i = 0; i < people.size(); ++i) {
            SCOPED_TRACE(people[i].fields[bir::LASTNAME].text);
            // Fields not named in the expectation are not checked.
            for (const auto& [field, text] : f.people[i].fields)
                EXPECT_EQ(people[i].fields[field].text, text) << test::fieldName(field);
            // The date of birth is stored as a number; `kNoDate` when only part of a birthday was
            // given.
            EXPECT_EQ(people[i].fields[bir::DOB].number, f.people[i].dob);
            EXPECT_EQ(people[i].memo, f.people[i].notes);
        }
    }
}

}  // namespace
}  // namespace ntx
