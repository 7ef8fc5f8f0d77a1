/*
 * Derives a person's calendar values from dates split into year, month and day: completed years,
 * the age as years and months, and the zodiac sign. deriveBirthdayFields() writes the six
 * date-derived fields through the buffer's setters, and recalculateAge() forwards to it when both
 * dates are present. The name functions fill CLIPNAME, CLIPNAME2 and ADD1 from right-trimmed
 * names. The row mark reads stored numbers from RecordValues rather than from a buffer.
 */
#include "data/PersonCalculations.h"

#include "data/BirthdayFile.h"
#include "platform/format/LocaleConventions.h"
#include "platform/format/Text.h"

namespace ntx {
namespace {

// The last day of each month that still belongs to the sign the month begins in, with
// that sign and the next one.
struct SignSplit {
    // Day up to which the month's first sign holds; from the next day the late sign applies.
    int lastDay;
    std::string_view early;
    std::string_view late;
};

// Indexed by month minus 1: for 21 March, March's lastDay is 20, so 21 gives Aries, while 20 March
// gives Pisces.
constexpr SignSplit kSigns[12] = {
    {20, "Capricorn", "Aquarius"}, {19, "Aquarius", "Pisces"},     {20, "Pisces", "Aries"},
    {20, "Aries", "Taurus"},       {21, "Taurus", "Gemini"},       {21, "Gemini", "Cancer"},
    {23, "Cancer", "Leo"},         {23, "Leo", "Virgo"},           {23, "Virgo", "Libra"},
    {23, "Libra", "Scorpio"},      {22, "Scorpio", "Sagittarius"}, {22, "Sagittarius", "Capricorn"},
};

// Zero gives an empty text, which is why ageText can end or begin with a lone blank: 30 years and
// 0 months gives "30 years ".
std::string countText(int n, std::string_view one, std::string_view many) {
    if (n == 0) return {};
    return std::to_string(n) + std::string(n == 1 ? one : many);
}

bool hasDate(Date d) {
    return isValidDate(d);
}

}  // namespace

// The 1..12 guard keeps the index into englishMonthNames() in range.
std::string_view monthName(int month) {
    if (month < 1 || month > 12) return {};
    return englishMonthNames()[static_cast<std::size_t>(month - 1)];
}

int completedYears(Date dob, Date asAt) {
    if (!hasDate(dob) || !hasDate(asAt)) return 0;
    const YearMonthDay born = toYearMonthDay(dob);
    const YearMonthDay at = toYearMonthDay(asAt);
    // One year comes off while this year's birthday has not come: born 29 February 2000, on 28
    // February 2001 the day 28 < 29 gives 0, and on 1 March 2001 the month 3 > 2 gives 1.
    int years = at.year - born.year;
    if (at.month < born.month || (at.month == born.month && at.day < born.day)) --years;
    return years;
}

std::string ageText(Date dob, Date today) {
    if (!hasDate(dob) || !hasDate(today) || dob > today) return {};
    const YearMonthDay born = toYearMonthDay(dob);
    const YearMonthDay now = toYearMonthDay(today);
    int years = now.year - born.year;
    // This year's birthday, rolled over as composition does (29 February becomes 1 March).
    const YearMonthDay birthday =
        toYearMonthDay(composeDate(born.month, born.day, born.year + years));
    // Trace: born 15 June 1990, today 10 March 2021. Years start at 31, and months 3 - 6 = -3
    // become 30 years 9 months. Day 10 < 15 then takes one more month, giving "30 years 8 months".
    int months = now.month - birthday.month;
    if (months < 0) {
        --years;
        months += 12;
    }
    // The month comes off only when the day test holds, and a count that drops below zero borrows
    // a year.
    if (now.day < birthday.day && --months < 0) {
        --years;
        months += 12;
    }
    return countText(years, " year", " years") + " " + countText(months, " month", " months");
}

std::string_view zodiacSign(Date dob) {
    if (!hasDate(dob)) return {};
    const YearMonthDay d = toYearMonthDay(dob);
    // The index is in range because hasDate rejected an invalid date first.
    const SignSplit& s = kSigns[d.month - 1];
    return d.day <= s.lastDay ? s.early : s.late;
}

void deriveBirthdayFields(RecordBuffer& person) {
    const Date dob = person.date(bir::DOB);
    const Date asAt = person.date(bir::ASAT);
    if (!hasDate(dob) || !hasDate(asAt)) {
        person.setNumber(bir::AGE, 0);
        person.setText(bir::MONTHBORN, "");
        person.setText(bir::DAYANDMONTHBORN, "");
        person.setNumber(bir::MONTHTAG, 0);
        person.setNumber(bir::DAYBORN, 0);
        person.setText(bir::STAR, "");
        return;
    }
    const YearMonthDay born = toYearMonthDay(dob);
    // AGE counts years up to ASAT, not up to today, so it is only as current as the stored as-at
    // date.
    person.setNumber(bir::AGE, completedYears(dob, asAt));
    person.setText(bir::MONTHBORN, monthName(born.month));
    person.setNumber(bir::DAYBORN, born.day);
    // Days under 10 get two leading blanks so the day column lines up: 5 May gives "  5  May", and
    // 15 May gives "15  May".
    const std::string day =
        born.day < 10 ? "  " + std::to_string(born.day) : std::to_string(born.day);
    person.setText(bir::DAYANDMONTHBORN, day + "  " + std::string(monthName(born.month)));
    person.setNumber(bir::MONTHTAG, born.month);
    person.setText(bir::STAR, zodiacSign(dob));
}

void recalculateAge(RecordBuffer& person) {
    if (!hasDate(person.date(bir::DOB)) || !hasDate(person.date(bir::ASAT))) {
        person.setNumber(bir::AGE, 0);
        return;
    }
    // With both dates present, all six derived fields are rewritten, not just AGE.
    deriveBirthdayFields(person);
}

void composeClipNames(RecordBuffer& person) {
    // Trailing padding of the fixed-width fields is removed before joining, so the joined forms
    // have no gaps inside.
    const std::string last(trimRight(person.text(bir::LASTNAME)));
    const std::string first(trimRight(person.text(bir::FIRSTNAME)));
    if (last.empty() && first.empty()) return;
    if (last.empty() || first.empty()) {
        const std::string& only = last.empty() ? first : last;
        person.setText(bir::CLIPNAME, only);
        person.setText(bir::CLIPNAME2, only);
        return;
    }
    person.setText(bir::CLIPNAME, last + ", " + first);
    person.setText(bir::CLIPNAME2, first + " " + last);
}

void defaultAddressName(RecordBuffer& person) {
    // A non-blank ADD1 is kept as it is; only a blank one is filled.
    if (!isBlank(person.text(bir::ADD1))) return;
    person.setText(bir::ADD1, std::string(trimRight(person.text(bir::FIRSTNAME))) + " " +
                                  std::string(trimRight(person.text(bir::LASTNAME))));
}

RowMark birthdayRowMark(const RecordValues& person, Date today) {
    // Either exclusion flag wins over the month test, so an excluded person born this month is
    // still grey; only the value 1 counts.
    if (person.fields[bir::UPDATEAGE].number == 1 || person.fields[bir::SKIPPRINTBIRTH].number == 1)
        return RowMark::Excluded;
    const auto dob = static_cast<Date>(person.fields[bir::DOB].number);
    // Only the month is compared, not the year, and a date of 0 or less is never marked.
    return dob > 0 && monthOf(dob) == monthOf(today) ? RowMark::ThisMonth : RowMark::Plain;
}

std::string emailAddressForm(std::string_view typed) {
    return toLowerCase(typed);
}

}  // namespace ntx
