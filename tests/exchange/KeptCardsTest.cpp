// The card kept with each person: what another program wrote goes out again with our fields
// in place of theirs, a person's UID is made once and kept, a card that is here already
// brings its person up to date, the card goes with its person, and files of the layout
// before get the table of cards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

#include "exchange/ExchangeFixture.h"
#include "exchange/Export.h"
#include "exchange/Import.h"
#include "platform/store/StoreFile.h"

namespace ntx {
namespace {

using test::runSqlite;
using test::StoreFixture;
using ::testing::HasSubstr;
using ::testing::Not;

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The output of one query of the sqlite3 client, without its last line end.
std::string query(const std::filesystem::path& file, const std::string& sql) {
    const auto out = file.parent_path() / "query.out";
    const std::string command =
        "sqlite3 -batch '" + file.string() + "' \"" + sql + "\" > '" + out.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0) return "failed: " + readText(out);
    std::string text = readText(out);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The cards of a file unfolded, so that a test can look for whole content lines.
std::string unfolded(std::string text) {
    for (std::size_t at; (at = text.find("\r\n ")) != std::string::npos;) text.erase(at, 3);
    return text;
}

class KeptCards : public ::testing::Test {
  protected:
    ImportSummary importText(const std::string& name, const std::string& content) {
        const auto path = f.folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return importPeople(f.people(), path, ImportMode::Write, test::today());
    }
    std::string exportText(ExchangeFormat format) {
        ExportRequest request;
        request.format = format;
        request.file = f.folder / ("out" + formatExtension(format));
        request.people = birthdayTabPeople(0);
        const ExportSummary s = exportPeople(f.people(), f.reminders(), request);
        EXPECT_TRUE(s.outcome) << s.outcome.error();
        return unfolded(readText(request.file));
    }
    std::filesystem::path bday() const { return f.folder / "BDAY.tps"; }
    StoreFixture f;
};

// A phone's card with more than the record has fields for.
const char* const kFullCard =
    "BEGIN:VCARD\r\n"
    "VERSION:3.0\r\n"
    "UID:4f1c-phone-card-17\r\n"
    "REV:2024-05-01T10:00:00Z\r\n"
    "N:Nakamura;Aiko;;Dr.;PhD\r\n"
    "FN:Dr. Aiko Nakamura PhD\r\n"
    "BDAY:1979-04-02\r\n"
    "ORG:Tokai Research;Optics\r\n"
    "TITLE:Principal scientist\r\n"
    "URL:https://aiko.example.jp/\r\n"
    "TEL;TYPE=HOME:+81 3 1111 2222\r\n"
    "TEL;TYPE=PAGER:+81 90 3333 4444\r\n"
    "item1.TEL:+81 3 5555 6666\r\n"
    "item1.X-ABLabel:Lab\r\n"
    "EMAIL;TYPE=HOME:aiko@example.jp\r\n"
    "EMAIL;TYPE=WORK:a.nakamura@tokai.example\r\n"
    "EMAIL:third@example.org\r\n"
    "ADR;TYPE=HOME:;;1-2-3 Kita;Sapporo;Hokkaido;060-0001;Japan\r\n"
    "ADR;TYPE=WORK:;;9 Lab Lane;Nagoya;Aichi;450-0002;Japan\r\n"
    "PHOTO;VALUE=uri:https://aiko.example.jp/me.jpg\r\n"
    "X-SOCIALPROFILE;TYPE=mastodon:https://social.example/@aiko\r\n"
    "NOTE:Met at the optics fair\r\n"
    "END:VCARD\r\n";

TEST_F(KeptCards, WhatNoFieldTakesGoesOutAgainWithOurFieldsInPlaceOfTheirs) {
    const ImportSummary in = importText("aiko.vcf", kFullCard);
    ASSERT_EQ(in.added, 1) << (in.problems.empty() ? "" : in.problems.front());
    // Changed here by another SQLite program: the card follows the person.
    runSqlite(bday(),
              "UPDATE BDAY SET FIRSTNAME = 'Aiko-Mei', NOTES = '' , HOMEPHONE = '+81 3 0000 "
              "0000' WHERE LASTNAME = 'Nakamura';");

    for (const ExchangeFormat format : {ExchangeFormat::VCard4, ExchangeFormat::VCard3}) {
        SCOPED_TRACE(formatExtension(format) + (format == ExchangeFormat::VCard3 ? " 3.0" : ""));
        const std::string out = exportText(format);
        for (const char* kept :
             {"UID:4f1c-phone-card-17\r\n", "ORG:Tokai Research;Optics\r\n",
              "TITLE:Principal scientist\r\n", "URL:https://aiko.example.jp/\r\n",
              "TEL;TYPE=PAGER:+81 90 3333 4444\r\n", ":+81 3 5555 6666\r\n",
              "item1.X-ABLABEL:Lab\r\n", "EMAIL:third@example.org\r\n",
              ":;;9 Lab Lane;Nagoya;Aichi;450-0002;Japan\r\n",
              "X-SOCIALPROFILE;TYPE=mastodon:https://social.example/@aiko\r\n",
              "PHOTO;VALUE=uri:https://aiko.example.jp/me.jpg\r\n"})
            EXPECT_THAT(out, HasSubstr(kept));
        // Our fields in place of theirs: the name (with its honorifics), the home phone.
        EXPECT_THAT(out, HasSubstr("N:Nakamura;Aiko-Mei;;Dr.;PhD\r\n"));
        EXPECT_THAT(out, HasSubstr("+81 3 0000 0000"));
        EXPECT_THAT(out, Not(HasSubstr("+81 3 1111 2222")));
        EXPECT_THAT(out, Not(HasSubstr("FN:Dr. Aiko Nakamura PhD")));
        EXPECT_EQ(out.find("BEGIN:VCARD", 1), std::string::npos) << "one card";
    }
}

TEST_F(KeptCards, APersonTypedInHereGetsOneUidForGood) {
    for (const auto& p : test::samplePeople()) test::addFull(f.people(), p);
    const std::regex uidLine(
        "UID:(urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
        "[0-9a-f]{12})\r\n");
    const auto uids = [&](const std::string& text) {
        std::vector<std::string> found;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), uidLine);
             it != std::sregex_iterator(); ++it)
            found.push_back((*it)[1]);
        return found;
    };
    const std::vector<std::string> first = uids(exportText(ExchangeFormat::VCard4));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_NE(first[0], first[1]);
    EXPECT_EQ(uids(exportText(ExchangeFormat::VCard3)), first);
    // The birthday events take their UIDs from the people's.
    const std::string events = exportText(ExchangeFormat::ICalendar);
    EXPECT_THAT(events, HasSubstr("UID:" + first[0].substr(9) + "-birthday\r\n"));
    EXPECT_THAT(events, Not(HasSubstr("natalix-person-")));

    // Deleting a person, here or with another SQLite program, deletes their card.
    runSqlite(bday(), "DELETE FROM BDAY WHERE LASTNAME = 'Smith';");
    EXPECT_EQ(query(bday(), "SELECT count(*) FROM BDAY_CARD"), "2");
    // A new person never inherits a UID, even in the number of the person deleted last.
    runSqlite(bday(), "DELETE FROM BDAY WHERE _rowid_ = (SELECT max(_rowid_) FROM BDAY);");
    test::addFull(f.people(), {.last = "Newcomer", .first = "Nina"});
    const std::vector<std::string> later = uids(exportText(ExchangeFormat::VCard4));
    ASSERT_EQ(later.size(), 2u);
    const auto kept = [&](const std::string& uid) {
        return std::find(first.begin(), first.end(), uid) != first.end();
    };
    EXPECT_EQ(std::count_if(later.begin(), later.end(), kept), 1) << "only the one kept";
    EXPECT_NE(std::find(later.begin(), later.end(), first[0]), later.end());
}

TEST_F(KeptCards, ACardThatIsHereAlreadyBringsItsPersonUpToDate) {
    const std::string card = kFullCard;
    ASSERT_EQ(importText("a.vcf", card).added, 1);

    std::string renamed = card;
    renamed.replace(renamed.find("N:Nakamura;Aiko;"), 16, "N:Tanaka;Aiko;");
    renamed.replace(renamed.find("TITLE:Principal scientist"), 25, "TITLE:Director");
    const ImportSummary update = importText("b.vcf", renamed);
    EXPECT_EQ(update.added, 0);
    EXPECT_EQ(update.updated, 1);
    const auto people = test::peopleInFile(f.people());
    ASSERT_EQ(people.size(), 1u);
    EXPECT_EQ(people[0].fields[bir::LASTNAME].text, "Tanaka");
    EXPECT_THAT(exportText(ExchangeFormat::VCard4), HasSubstr("TITLE:Director\r\n"));
    std::string report;
    for (const std::string& line : importReport(update)) report += line + "\n";
    EXPECT_THAT(report, HasSubstr("1 person updated"));

    // The same card once more changes nothing and says so.
    const ImportSummary again = importText("c.vcf", renamed);
    EXPECT_EQ(again.updated, 0);
    EXPECT_EQ(again.skipped, 1);
    EXPECT_EQ(again.added, 0);
}

TEST_F(KeptCards, TheCardFollowsItsPersonAndIsNotGivenToAnother) {
    ASSERT_EQ(importText("a.vcf", kFullCard).added, 1);
    // Another tool gives the record a new number: its card is not given to whoever takes the
    // old number, and the person goes out with a new UID rather than a stranger's.
    runSqlite(bday(),
              "UPDATE BDAY SET _rowid_ = 1000 WHERE LASTNAME = 'Nakamura';"
              "INSERT INTO BDAY (LASTNAME, FIRSTNAME) VALUES ('Other', 'Olga');");
    const std::string out = exportText(ExchangeFormat::VCard4);
    EXPECT_THAT(out, Not(HasSubstr("4f1c-phone-card-17")));
    EXPECT_THAT(out, Not(HasSubstr("ORG:")));
    // The card that was left behind gives its UID up when that card comes in again.
    const ImportSummary again = importText("again.vcf", kFullCard);
    EXPECT_TRUE(again.outcome) << again.outcome.error();
}

// A birthday without a year goes out again as it came, and reading our card back keeps it in
// the notes once.
TEST_F(KeptCards, ABirthdayWithoutAYearGoesOutAsItCameAndReadsBackOnce) {
    ASSERT_EQ(
        importText("a.vcf",
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nBDAY:--0315\r\nEND:VCARD\r\n")
            .added,
        1);
    const std::string out = exportText(ExchangeFormat::VCard4);
    EXPECT_THAT(out, HasSubstr("BDAY:--0315\r\n"));
    StoreFixture there;
    ASSERT_EQ(
        importPeople(there.people(), f.folder / "out.vcf", ImportMode::Write, test::today()).added,
        1);
    EXPECT_EQ(test::peopleInFile(there.people()).at(0).memo,
              test::peopleInFile(f.people()).at(0).memo);
    EXPECT_EQ(test::peopleInFile(there.people()).at(0).memo, "Birthday: 15 March (no year given)");
}

// An address read from another program goes out in the parts it came in (the town as the
// town), and what our own card says reads back into the same address lines.
TEST(CardAddress, AnAddressGoesOutInThePartsItCameIn) {
    struct Case {
        const char* adr;
        const char* out;  // the parts written, in both versions
    };
    const Case cases[] = {
        {";Flat 2;9 Home St;York;NYK;YO1 7HH;United Kingdom",
         ";Flat 2;9 Home St;York;NYK;YO1 7HH;United Kingdom"},
        {";;12 Rue Haute;Paris;;75004;France", ";;12 Rue Haute;Paris;;75004;France"},
        {";;1 Main St;Springfield;IL;62701;", ";;1 Main St;Springfield;IL;62701;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adr);
        StoreFixture here;
        const auto path = here.folder / "in.vcf";
        std::ofstream(path, std::ios::binary)
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lee;Ann;;;\r\nADR;TYPE=HOME:" << c.adr
            << "\r\nEND:VCARD\r\n";
        ASSERT_EQ(importPeople(here.people(), path, ImportMode::Write, test::today()).added, 1);
        for (const ExchangeFormat format : {ExchangeFormat::VCard4, ExchangeFormat::VCard3}) {
            ExportRequest request;
            request.format = format;
            request.file = here.folder / ("out" + formatExtension(format));
            request.people = birthdayTabPeople(0);
            ASSERT_TRUE(exportPeople(here.people(), here.reminders(), request).outcome);
            EXPECT_THAT(unfolded(readText(request.file)),
                        HasSubstr(":" + std::string(c.out) + "\r\n"));
            StoreFixture there;
            ASSERT_EQ(
                importPeople(there.people(), request.file, ImportMode::Write, test::today()).added,
                1);
            const RecordValues a = test::peopleInFile(here.people()).at(0);
            const RecordValues b = test::peopleInFile(there.people()).at(0);
            for (int f = bir::ADD1; f <= bir::ADD5; ++f)
                EXPECT_EQ(a.fields[f].text, b.fields[f].text) << test::fieldName(f);
            for (int f : {bir::STATECODE, bir::POSTCODE})
                EXPECT_EQ(a.fields[f].text, b.fields[f].text) << test::fieldName(f);
        }
    }
}

TEST_F(KeptCards, AFileOfTheLayoutBeforeGetsItsTableOfCardsAfterACopy) {
    test::addFull(f.people(), {.last = "Early", .first = "Eve"});
    runSqlite(bday(),
              "DROP TRIGGER BDAY_CARD_GONE; DROP TRIGGER BDAY_CARD_FOLLOWS; DROP TABLE BDAY_CARD;"
              "UPDATE NatalixFile SET layoutVersion = 3; PRAGMA user_version = 3;");
    const std::string out = exportText(ExchangeFormat::VCard4);
    EXPECT_THAT(out, HasSubstr("N:Early;Eve;"));
    EXPECT_EQ(query(bday(), "SELECT layoutVersion FROM NatalixFile"),
              std::to_string(kLayoutVersion));
    EXPECT_EQ(query(bday(), "SELECT count(*) FROM BDAY_CARD"), "1");
    EXPECT_EQ(query(keyRebuildCopyPath(bday()), "SELECT layoutVersion FROM NatalixFile"), "3");
    EXPECT_EQ(query(bday(), "PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace ntx
