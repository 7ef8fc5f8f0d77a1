/*
 * Converts between the stored day numbers and calendar dates through a proleptic Gregorian day
 * count from 1970, shifted so that day 0 falls on 28 December 1800. It also packs times of day
 * into hundredths of a second. The static_asserts tie the header's range constants to that shift
 * at compile time, and the public conversions check the range first, returning a zero value
 * outside it.
 */
#include "platform/format/Dates.h"

namespace ntx {
namespace {

// Days from 1 January 1970 of a proleptic Gregorian date (month 1..12, any day).
constexpr std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // The year is counted from March, so a leap day is the last day of its year and January and
    // February belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = y - era * 400;
    // Gives the day of the March-based year, with March as 0: 15 March gives (0 + 2) / 5 + 15 - 1
    // = 14.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const auto doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr YearMonthDay civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = z - era * 146097;
    const auto yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const auto doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const auto mp = (5 * doy + 2) / 153;
    const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

// Day 0 of the encoding is 28 December 1800.
constexpr std::int64_t kEpoch = daysFromCivil(1800, 12, 28);

static_assert(daysFromCivil(1801, 1, 1) - kEpoch == kFirstDate);
static_assert(daysFromCivil(9999, 12, 31) - kEpoch == kLastDate);

}  // namespace

bool isValidDate(Date d) {
    return d >= kFirstDate && d <= kLastDate;
}

YearMonthDay toYearMonthDay(Date d) {
    if (!isValidDate(d)) return {};
    return civilFromDays(kEpoch + d);
}

int yearOf(Date d) {
    return toYearMonthDay(d).year;
}
int monthOf(Date d) {
    return toYearMonthDay(d).month;
}
int dayOf(Date d) {
    return toYearMonthDay(d).day;
}

Date composeDate(int month, int day, int year) {
    // Months roll over into years in both directions before days are added.
    std::int64_t y = year;
    std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    // Uses floor division: month 0 moves to the year before with m0 = 11 (December), and month 13
    // moves to the next year with m0 = 0.
    y += m0 >= 0 ? m0 / 12 : (m0 - 11) / 12;
    m0 -= (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12) * 12;
    if (y < 1700 || y > 10100) return kNoDate;  // far outside; avoids overflow below
    // The day is added as an offset from the 1st, which makes out-of-range days roll over: 29
    // February 2011 lands on 1 March.
    const std::int64_t n = daysFromCivil(y, static_cast<int>(m0 + 1), 1) + (day - 1) - kEpoch;
    if (n < kFirstDate || n > kLastDate) return kNoDate;
    return static_cast<Date>(n);
}

bool isRealDay(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    const Date d = composeDate(month, day, year);
    // A day that rolled over shows up as a different day of the month: 31 April composes to 1 May,
    // whose day is 1, so it is refused.
    return d != kNoDate && dayOf(d) == day;
}

int weekdayOf(Date d) {
    if (!isValidDate(d)) return -1;
    // 1 January 1970 was a Thursday.
    const std::int64_t z = kEpoch + d;
    // Adding 7 keeps a negative remainder positive, and adding 4 turns day 0 (a Thursday) into
    // weekday 4.
    return static_cast<int>((z % 7 + 7 + 4) % 7);
}

Time composeTime(int hours, int minutes, int seconds, int hundredths) {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 ||
        hundredths < 0 || hundredths > 99) {
        return kNoTime;
    }
    // The +1 keeps midnight apart from 0, which means no time: 00:00:00.00 is stored as 1.
    return ((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths + 1;
}

HoursMinutes toHoursMinutes(Time t) {
    if (t < 1 || t > kLastTime) return {};
    int v = t - 1;
    HoursMinutes hm;
    hm.hundredths = v % 100;
    v /= 100;
    hm.seconds = v % 60;
    v /= 60;
    hm.minutes = v % 60;
    hm.hours = v / 60;
    return hm;
}

}  // namespace ntx
