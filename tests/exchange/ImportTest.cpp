// Import: awkward inputs, the derived fields, people already present, the summary before
// writing and the one transaction.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "cards/ExchangeText.h"
#include "cards/VCardWriter.h"
#include "exchange/ExchangeFixture.h"
#include "exchange/Import.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

using test::StoreFixture;

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

std::int64_t countPeople(FileAccessManager& file) {
    if (!file.open()) return -1;
    const std::int64_t n = file.recordCount().valueOr(-1);
    file.close();
    return n;
}

std::string reportText(const ImportSummary& s) {
    std::string text;
    for (const std::string& line : importReport(s)) text += line + "\n";
    return text;
}

std::string card(const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

struct Awkward {
    const char* name;
    const char* fileName;
    std::string content;
    int added;
    const char* inReport;  // a part of the summary that says what happened
};

TEST(Import, AwkwardInputsGiveAClearMessageAndNothingHalfWritten) {
    const std::string megabyteNote(1000000, 'x');
    const Awkward cases[] = {
        {"folded and quoted-printable lines", "a.vcf",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J="
         "\r\n"
         "=FCrgen\r\nNOTE:A long note that is\r\n  folded over two lines\r\nBDAY:1975-06-01\r\n"
         "END:VCARD\r\n",
         1, "1 person added."},
        {"a card without a name", "b.vcf", card("NOTE:nobody\r\n") + card("N:Kept;Anna;;;\r\n"), 1,
         "card 1 (line 1): it has no first or last name"},
        {"a broken date", "c.vcf", card("N:Doe;Jane;;;\r\nBDAY:1980-13-45\r\n"), 0,
         "the birthday \"1980-13-45\" is not a date"},
        {"a date in the future", "d.vcf", card("N:Doe;Baby;;;\r\nBDAY:2030-01-01\r\n"), 0,
         "lies in the future"},
        {"a CSV with a missing quote", "e.csv",
         "First Name,Last Name,Notes\r\nAnn,Lee,fine\r\nBob,Ray,\"never closed\r\nCid,Oak,x\r\n", 1,
         "line 3: a quoted field opened on this line is not closed"},
        {"a CSV row longer than its header", "f.csv", "First Name,Last Name\r\nAnn,Lee,extra\r\n",
         0, "line 2: it has 3 fields, the header 2"},
        {"a 1 MB note", "g.vcf", card("N:Long;Note;;;\r\nNOTE:" + megabyteNote + "\r\n"), 1,
         "the notes are cut to 2000 characters (1000000 given)"},
        {"a card without its end", "h.vcf",
         "BEGIN:VCARD\r\nN:One;A;;;\r\nBEGIN:VCARD\r\nN:Two;B;;;\r\nEND:VCARD\r\n"
         "BEGIN:VCARD\r\nN:Three;C;;;\r\n",
         1, "it has no END:VCARD before the next card"},
        {"an unknown character set", "i.vcf", card("N;CHARSET=X-NOPE:Doe;J;;;\r\n"), 0,
         "the character set \"X-NOPE\" of N is not known"},
        {"text outside the cards", "j.vcf", "BEGIN:VCARD\r\nN:In;A;;;\r\nEND:VCARD\r\nstray\r\n", 1,
         "line 4: it lies outside any card"},
        {"a birthday without a year", "k.vcf", card("N:Day;Only;;;\r\nBDAY:--0315\r\n"), 1,
         "the birthday 15 March has no year; it is kept in the notes"},
        {"a long last name", "l.csv",
         "Last Name,First Name\r\nAbcdefghijklmnopqrstuvwxyzABCDEF,Al\r\n", 1,
         "the last name is cut to 25 characters (32 given)"},
        {"a file in UTF-16", "m.csv",
         std::string("\xFF\xFEL\0a\0s\0t\0 \0N\0a\0m\0e\0\r\0\n\0L\0e\0e\0", 30), 1,
         "1 person added."},
    };
    for (const Awkward& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto path = f.folder / c.fileName;
        writeFile(path, c.content);
        const ImportSummary plan = importPeople(f.people(), path, ImportMode::Plan, test::today());
        EXPECT_EQ(countPeople(f.people()), 0) << "the summary wrote nothing";
        EXPECT_EQ(plan.added, c.added);
        const ImportSummary done = importPeople(f.people(), path, ImportMode::Write, test::today());
        EXPECT_NE(reportText(done).find(c.inReport), std::string::npos) << reportText(done);
        EXPECT_EQ(countPeople(f.people()), c.added);
        EXPECT_TRUE(f.messages.shown.empty()) << "no message box of the store";
    }
}

TEST(Import, PeopleGetTheFieldsTheEntryFormDerives) {
    StoreFixture f;
    const auto path = f.folder / "p.vcf";
    writeFile(path, card("N:Lee;Ann;;;\r\nBDAY:1980-03-15\r\nEMAIL:Ann.Lee@Example.COM\r\n") +
                        card("FN:Cher\r\n") + card("N:Day;Only;;;\r\nBDAY:--0229\r\n"));
    const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
    ASSERT_EQ(s.added, 3) << reportText(s);
    const auto people = test::peopleInFile(f.people());
    ASSERT_EQ(people.size(), 3u);
    // By name: "Cher", "Day, Only", "Lee, Ann".
    const RecordValues& ann = people[2];
    EXPECT_EQ(ann.fields[bir::ASAT].number, test::today());
    EXPECT_EQ(ann.fields[bir::AGE].number, 46);
    EXPECT_EQ(ann.fields[bir::STAR].text, "Pisces");
    EXPECT_EQ(ann.fields[bir::MONTHBORN].text, "March");
    EXPECT_EQ(ann.fields[bir::MONTHTAG].number, 3);
    EXPECT_EQ(ann.fields[bir::DAYBORN].number, 15);
    EXPECT_EQ(ann.fields[bir::DAYANDMONTHBORN].text, "15  March");
    EXPECT_EQ(ann.fields[bir::CLIPNAME].text, "Lee, Ann");
    EXPECT_EQ(ann.fields[bir::CLIPNAME2].text, "Ann Lee");
    EXPECT_EQ(ann.fields[bir::ADD1].text, "Ann Lee");
    EXPECT_EQ(ann.fields[bir::EMAIL].text, "ann.lee@example.com");
    // A formatted name alone is a last name; without a date of birth there is no "as at".
    EXPECT_EQ(people[0].fields[bir::LASTNAME].text, "Cher");
    EXPECT_EQ(people[0].fields[bir::ASAT].number, kNoDate);
    // A birthday without a year stays in the notes.
    EXPECT_EQ(people[1].fields[bir::DOB].number, kNoDate);
    EXPECT_EQ(people[1].memo, "Birthday: 29 February (no year given)");
}

TEST(Import, PeopleAlreadyPresentAreSkippedAsTheNameKeyCompares) {
    StoreFixture f;
    test::Person p;
    p.last = "DUPONT";
    p.first = "élodie";
    p.dob = composeDate(5, 1, 1990);
    test::addFull(f.people(), p);
    const auto path = f.folder / "d.csv";
    writeFile(path,
              "Last Name,First Name,Birthday\r\n"
              "Dupont,Élodie,1990-05-01\r\n"    // present: case aside
              "Dupont,Élodie,1990-05-02\r\n"    // another day: added
              "dupont,ÉLODIE,1990-05-02\r\n"    // the row before in other capitals: skipped
              "Dupont,Elodie,1990-05-01\r\n");  // without the accent another name: added
    const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
    EXPECT_EQ(s.added, 2) << reportText(s);
    EXPECT_EQ(s.skipped, 1);
    EXPECT_EQ(s.twice, 1);
    EXPECT_EQ(countPeople(f.people()), 3);
    // The people added carry their sort keys and the check of them, as every insert writes
    // them: the stale-keys query finds no row whose keys must be made again.
    ASSERT_TRUE(f.people().open());
    SqliteStatement stale;
    ASSERT_EQ(stale.prepare(f.people().database(), staleSortKeysQuery(f.people().def(), false)),
              SQLITE_OK);
    EXPECT_EQ(stale.step(), SQLITE_DONE);
    stale = {};
    f.people().close();
}

// Someone named twice in the file is reported as such, not as already present, also when
// the Birthday file is empty.
TEST(Import, APersonTwiceInTheFileIsToldApartFromOneAlreadyPresent) {
    StoreFixture f;
    const auto path = f.folder / "twice.csv";
    writeFile(path,
              "Last Name,First Name,Birthday\r\n"
              "Dupont,Élodie,1990-05-01\r\n"
              "DUPONT,élodie,1990-05-01\r\n"
              "Martin,Paul,1980-01-01\r\n");
    for (const ImportMode mode : {ImportMode::Plan, ImportMode::Write}) {
        const ImportSummary s = importPeople(f.people(), path, mode, test::today());
        EXPECT_EQ(s.added, 2);
        EXPECT_EQ(s.skipped, 0);
        EXPECT_EQ(s.twice, 1);
        const auto lines = importReport(s);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[1],
                  "0 people already present (same last name, first name and date of birth), "
                  "skipped.");
        EXPECT_EQ(lines[2],
                  "1 person twice in the file (same last name, first name and date of birth), "
                  "skipped.");
    }
    // Imported again: everyone is already present now, the one named twice as well.
    const ImportSummary again = importPeople(f.people(), path, ImportMode::Plan, test::today());
    EXPECT_EQ(again.skipped, 3);
    EXPECT_EQ(again.twice, 0);
}

TEST(Import, TheSummaryWritesNothingAndAStoppedImportAddsNobody) {
    StoreFixture f;
    const auto path = f.folder / "many.csv";
    std::string csv = "Last Name,First Name\r\n";
    for (int i = 0; i < 1000; ++i) csv += "Person" + std::to_string(i) + ",Some\r\n";
    writeFile(path, csv);
    int told = 0;
    const ImportSummary plan =
        importPeople(f.people(), path, ImportMode::Plan, test::today(), [&](double) {
            ++told;
            return true;
        });
    EXPECT_EQ(plan.added, 1000);
    EXPECT_GT(told, 1) << "progress is told while the file is read";
    EXPECT_EQ(countPeople(f.people()), 0);

    // Stopped after 500 people were inserted: the transaction is rolled back.
    const ImportSummary stopped = importPeople(f.people(), path, ImportMode::Write, test::today(),
                                               [](double fraction) { return fraction < 0.5; });
    EXPECT_FALSE(stopped.written);
    EXPECT_EQ(stopped.added, 0);
    EXPECT_NE(stopped.outcome.error().find("nothing has been added"), std::string::npos);
    EXPECT_EQ(countPeople(f.people()), 0);

    const ImportSummary done = importPeople(f.people(), path, ImportMode::Write, test::today());
    EXPECT_TRUE(done.written);
    EXPECT_EQ(countPeople(f.people()), 1000);
}

TEST(Import, CommonCsvHeadersOfMailProgramsAndWebAddressBooks) {
    struct Case {
        const char* name;
        std::string csv;
    };
    const Case cases[] = {
        {"mail program",
         "First Name,Middle Name,Last Name,Birthday,E-mail Address,E-mail 2 Address,Home Phone,"
         "Business Phone,Mobile Phone,Home Fax,Home Street,Home City,Home State,Home Postal Code,"
         "Home Country/Region,Notes\r\n"
         "Ann,Beth,Lee,3/15/1980,ann@x.org,ann2@x.org,111,222,333,444,1 High St,Leeds,WY,LS1,UK,"
         "\"two\nlines\"\r\n"},
        {"web address book",
         "Given Name,Additional Name,Family Name,Birthday,E-mail 1 - Value,E-mail 2 - Value,"
         "Phone 1 - Type,Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Phone 3 - Type,"
         "Phone 3 - Value,Phone 4 - Type,Phone 4 - Value,Address 1 - Street,Address 1 - City,"
         "Address 1 - Region,Address 1 - Postal Code,Address 1 - Country,Notes\r\n"
         "Ann,Beth,Lee,1980-03-15,ann@x.org,ann2@x.org,Mobile,333,Home,111,Work,222,Home Fax,444,"
         "1 High St,Leeds,WY,LS1,UK,\"two\nlines\"\r\n"},
        {"address book with separate birth fields, semicolons",
         "First Name;Last Name;Middle Name;Birth Year;Birth Month;Birth Day;Primary Email;"
         "Secondary Email;Home Phone;Work Phone;Mobile Number;Fax Number;Home Address;Home City;"
         "Home State;Home ZipCode;Home Country;Notes\r\n"
         "Ann;Lee;Beth;1980;3;15;ann@x.org;ann2@x.org;111;222;333;444;1 High St;Leeds;WY;LS1;UK;"
         "\"two\nlines\"\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto path = f.folder / "c.csv";
        writeFile(path, c.csv);
        const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
        ASSERT_EQ(s.added, 1) << reportText(s);
        const RecordValues p = test::peopleInFile(f.people()).at(0);
        const std::pair<int, const char*> expected[] = {
            {bir::FIRSTNAME, "Ann"},   {bir::SECONDNAME, "Beth"},   {bir::LASTNAME, "Lee"},
            {bir::EMAIL, "ann@x.org"}, {bir::EMAIL2, "ann2@x.org"}, {bir::HOMEPHONE, "111"},
            {bir::WORKPHONE, "222"},   {bir::MOBILEPHONE, "333"},   {bir::FAX, "444"},
            {bir::ADD2, "1 High St"},  {bir::ADD3, "Leeds WY LS1"}, {bir::ADD4, "UK"},
            {bir::ADD5, ""},           {bir::STATECODE, "WY"},      {bir::POSTCODE, "LS1"},
            {bir::ADD1, "Ann Lee"}};
        for (const auto& [field, text] : expected)
            EXPECT_EQ(p.fields[field].text, text) << test::fieldName(field);
        EXPECT_EQ(p.fields[bir::DOB].number, composeDate(3, 15, 1980));
        EXPECT_EQ(p.memo, "two\nlines");
    }
}

// The vCard and CSV cases of tests/fuzz/cases (vcard_*, csv_*): each is read or refused with
// a message, the summary says what the import adds, and the same file again adds nobody.
TEST(Import, HostileCasesAreReadOrRefusedAndAddNobodyTwice) {
    struct Expected {
        int added;
        const char* inReport;
    };
    const std::map<std::string, Expected> expected = {
        // 100,000 continuation lines joined into one line without ":", which is left out:
        // nothing names the card.
        {"vcard_long_fold_without_colon.vcf", {0, "card 1 (line 1): it has no first or last name"}},
        // "Phone 25555555555 - Value" and "Phone 4294967297 - Value" are no phone pairs: their
        // columns are left out, and no number becomes the home phone.
        {"csv_phone_pair_number_overflow.csv", {1, "1 person added."}},
        {"csv_phone_pair_huge_number.csv", {1, "1 person added."}},
        // A label parameter that is not UTF-8: the person is added, every stored field UTF-8.
        {"vcard_label_param_not_utf8.vcf", {1, "1 person added."}},
    };
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(NATALIX_FUZZ_CASES)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("vcard_", 0) != 0 && name.rfind("csv_", 0) != 0) continue;
        SCOPED_TRACE(name);
        ++seen;
        StoreFixture f;
        const ImportSummary plan =
            importPeople(f.people(), entry.path(), ImportMode::Plan, test::today());
        const ImportSummary done =
            importPeople(f.people(), entry.path(), ImportMode::Write, test::today());
        EXPECT_TRUE(done.outcome) << done.outcome.error();
        EXPECT_EQ(plan.added, done.added);
        EXPECT_EQ(plan.problems, done.problems);
        EXPECT_EQ(countPeople(f.people()), done.added);
        const auto it = expected.find(name);
        if (it != expected.end()) {
            EXPECT_EQ(done.added, it->second.added) << reportText(done);
            EXPECT_NE(reportText(done).find(it->second.inReport), std::string::npos)
                << reportText(done);
        }
        for (const RecordValues& p : test::peopleInFile(f.people())) {
            for (const int phone : {bir::HOMEPHONE, bir::WORKPHONE, bir::MOBILEPHONE, bir::FAX})
                EXPECT_EQ(p.fields[phone].text, "") << test::fieldName(phone);
            for (std::size_t i = 0; i < p.fields.size(); ++i)
                EXPECT_TRUE(isValidUtf8(p.fields[i].text)) << test::fieldName(static_cast<int>(i));
            EXPECT_TRUE(isValidUtf8(p.memo));
        }
        EXPECT_EQ(importPeople(f.people(), entry.path(), ImportMode::Write, test::today()).added,
                  0);
    }
    EXPECT_EQ(seen, static_cast<int>(expected.size()));
}

// Phone pairs of web address books by their number: the pairs 1 to 99 are read, a number
// with more digits than any pair has is no pair, however many digits it has.
TEST(Import, PhonePairNumbersAreReadWithABound) {
    struct Case {
        const char* header;
        const char* home;  // the home phone the row's "555" gives
    };
    const Case cases[] = {
        {"Phone 1 - Value", "555"},
        {"Phone 99 - Value", "555"},
        {"Phone 007 - Value", "555"},
        {"Phone 100 - Value", ""},
        {"Phone 4294967297 - Value", ""},
        {"Phone 18446744073709551617 - Value", ""},
        {"Phone 99999999999999999999999999999999999999999999 - Value", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        StoreFixture f;
        const auto path = f.folder / "phones.csv";
        writeFile(path, std::string("First Name,Last Name,") + c.header + "\r\nAnn,Lee,555\r\n");
        const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
        ASSERT_EQ(s.added, 1) << reportText(s);
        EXPECT_EQ(test::peopleInFile(f.people()).at(0).fields[bir::HOMEPHONE].text, c.home);
    }
}

// A line folded over very many continuation lines is read whole (here an address label of
// 5 MB, as the export writes a very long address name, with the address's empty parts); a line
// longer than the longest one read is refused with its number, its continuation lines are read
// past, and the people after it are read. A CSV line longer than that is refused the same way.
TEST(Import, LongLinesAreReadWholeOrRefusedByTheirNumber) {
    const std::string fiveMegabytes(5 * 1024 * 1024, 'x');
    const std::string overLimit(kLongestLine + 10, 'y');
    struct Case {
        const char* name;
        const char* fileName;
        std::string content;
        int added;
        const char* inReport;
    };
    const Case cases[] = {
        {"a 5 MB label folded over 70,000 lines", "label.vcf",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Long;Label;;;\r\n" +
             foldedLine("ADR;TYPE=home;LABEL=\"" + fiveMegabytes + "\":;;;;;;") + "END:VCARD\r\n",
         1, "the address name is cut to 55 characters (5242880 given)"},
        {"a folded note past the limit", "note.vcf",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Too;Long;;;\r\n" + foldedLine("NOTE:" + overLimit) +
             "END:VCARD\r\n" + card("N:After;Ann;;;\r\n"),
         1, "card 1 (line 1): line 4 is longer than 16 MB; the card is not read"},
        {"an unfolded note past the limit", "line.vcf",
         card("N:Too;Long;;;\r\nNOTE:" + overLimit + "\r\n") + card("N:After;Ann;;;\r\n"), 1,
         "card 1 (line 1): line 4 is longer than 16 MB; the card is not read"},
        {"a CSV row past the limit", "row.csv",
         "Last Name,First Name,Notes\r\nToo,Long," + overLimit + "\r\nAfter,Ann,\r\n", 1,
         "line 2: it is longer than 16 MB"},
        {"a CSV header past the limit", "header.csv",
         "Last Name,First Name," + overLimit + "\r\nAfter,Ann\r\n", 0,
         "line 1: the header row cannot be read: it is longer than 16 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture f;
        const auto path = f.folder / c.fileName;
        writeFile(path, c.content);
        const ImportSummary s = importPeople(f.people(), path, ImportMode::Write, test::today());
        EXPECT_EQ(s.added, c.added) << reportText(s);
        EXPECT_NE(reportText(s).find(c.inReport), std::string::npos) << reportText(s);
    }
}

}  // namespace
}  // namespace ntx
