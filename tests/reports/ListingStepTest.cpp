// The per-record step of the birthday listings: the name with its leader, the asterisk and
// count of persons excluded from age updates, and what "&No" blanks.

#include <gtest/gtest.h>

#include "data/BirthdayFile.h"
#include "platform/store/RecordBuffer.h"
#include "reports/BirthdayListing.h"
#include "reports/NameLeader.h"

namespace ntx {
namespace {

// Each case checks the whole line and how it starts. Blanks around the names are trimmed. An
// excluded person gets three blanks and an asterisk after the first name. 25-letter names (52
// characters with the comma and blank) still leave room for the leader. QString counts Å and É as
// one unit each, so the length is still 80.
TEST(ListingStep, NameLeaderFillsEightyCharactersAndMarksExcludedPersons) {
    const struct {
        QString last, first;
        bool excluded;
        QString starts;
    } cases[] = {
        {QStringLiteral("Smith"), QStringLiteral("John"), false,
         QStringLiteral("Smith, John . . . .")},
        {QStringLiteral("Smith"), QStringLiteral("John"), true,
         QStringLiteral("Smith, John   * . . .")},
        {QStringLiteral("  Smith "), QStringLiteral(" John  "), false,
         QStringLiteral("Smith, John . .")},
        {QString(25, QLatin1Char('L')), QString(25, QLatin1Char('F')), false,
         QString(25, QLatin1Char('L')) + QStringLiteral(", ") + QString(25, QLatin1Char('F')) +
             QStringLiteral(" . ")},
        {QStringLiteral("Åberg"), QStringLiteral("Élodie"), true,
         QStringLiteral("Åberg, Élodie   * .")},
    };
    for (const auto& c : cases) {
        const QString line = nameWithLeader(c.last, c.first, c.excluded);
        EXPECT_EQ(line.size(), 80) << line.toStdString();
        EXPECT_TRUE(line.startsWith(c.starts)) << line.toStdString();
        // The leader alternates blank and full stop to the end.
        EXPECT_TRUE(line.endsWith(QStringLiteral(" .")) || line.endsWith(QStringLiteral(". ")))
            << line.toStdString();
    }
}

TEST(ListingStep, TheContactListsPutThreeBlanksAfterTheCommaAndALongerLeader) {
    // Expected: the trimmed "Smith", a comma, three blanks and "John" (13 characters), then the "
    // ." leader cut so the line is 80 long, which leaves 67 leader characters.
    EXPECT_EQ(nameWithLongLeader(QStringLiteral(" Smith "), QStringLiteral("John")),
              (QStringLiteral("Smith,   John") + QStringLiteral(" .").repeated(40)).left(80));
    // 40 + 40 letters and ",   " would make 84 characters. The line stays 80, so the first name
    // loses its end.
    const QString longNames =
        nameWithLongLeader(QString(40, QLatin1Char('L')), QString(40, QLatin1Char('F')));
    EXPECT_EQ(longNames.size(), 80);
    EXPECT_TRUE(longNames.startsWith(QString(40, QLatin1Char('L')) + QStringLiteral(",   F")));
}

// The same excluded person is stepped with the answer yes and then no. The count and the asterisk
// do not depend on the answer. No blanks the year born, age and as-at date to empty, 0 and
// kNoDate.
TEST(ListingStep, NoBlanksYearAgeAndAsAtButCountsExcludedPersonsAlike) {
    RecordBuffer person(birthdayFile());
    person.setText(bir::LASTNAME, "Smith");
    person.setText(bir::FIRSTNAME, "John");
    person.setDate(bir::DOB, composeDate(3, 15, 1961));
    person.setNumber(bir::AGE, 49);
    person.setDate(bir::ASAT, composeDate(3, 15, 2011));
    person.setNumber(bir::UPDATEAGE, 1);
    for (const bool yes : {true, false}) {
        // A fresh counter on each pass, so each call alone must add exactly 1.
        std::int64_t excluded = 0;
        const ListingLine line = listingLine(person.values(), yes, excluded);
        EXPECT_EQ(excluded, 1);
        EXPECT_EQ(line.yearBorn, yes ? QStringLiteral("1961") : QString());
        EXPECT_EQ(line.age, yes ? 49 : 0);
        EXPECT_EQ(line.asAt, yes ? composeDate(3, 15, 2011) : kNoDate);
        EXPECT_TRUE(line.mergeName.startsWith(QStringLiteral("Smith, John   *")));
    }
    // With no date of birth and UPDATEAGE 0, the year stays empty even on yes, and the counter
    // stays at 0.
    person.setDate(bir::DOB, kNoDate);
    person.setNumber(bir::UPDATEAGE, 0);
    std::int64_t excluded = 0;
    EXPECT_EQ(listingLine(person.values(), true, excluded).yearBorn, QString());
    EXPECT_EQ(excluded, 0);
}

}  // namespace
}  // namespace ntx
