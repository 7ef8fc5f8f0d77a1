/*
 * Shows times for "T3" and "T7" pictures and reads typed times. parseTimeEntry trims and lowers
 * ASCII letters, then takeHalf removes any am/pm word. readClock splits the rest into hours,
 * minutes and seconds. The am/pm half then adjusts the hours. composeTime (Dates.h) builds the
 * value, and kNoTime from it means refusal. formatTime goes the other way through toHoursMinutes.
 */
#include "platform/format/TimePicture.h"

#include <optional>
#include <vector>

#include "platform/format/Text.h"

namespace ntx {
namespace {

enum class Half { None, Morning, Afternoon };

std::string twoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string twelveHour(const HoursMinutes& t, std::string_view am, std::string_view pm) {
    // Hours 0 and 12 both show as 12: 0:30 gives "12:30AM", 13:05 gives "1:05PM".
    const int h = t.hours % 12 == 0 ? 12 : t.hours % 12;
    return std::to_string(h) + ":" + twoDigits(t.minutes) + std::string(t.hours < 12 ? am : pm);
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
}

// Takes an am/pm word off the end of the (lower-case) text.
Half takeHalf(std::string& s, const LocaleConventions& locale) {
    // Pairs are tried in this order, morning word before afternoon word. The first word the text
    // ends with is removed, with the blanks before it, so "5:30 p.m." leaves "5:30". Locale words
    // are lowered for ASCII letters only, matching the typed text, and an empty locale word is
    // skipped.
    const std::string words[][2] = {
        {"a.m.", "p.m."}, {lowerAscii(locale.am), lowerAscii(locale.pm)}, {"am", "pm"}, {"a", "p"}};
    for (const auto& pair : words) {
        for (int i = 0; i < 2; ++i) {
            const std::string& w = pair[i];
            if (w.empty() || !s.ends_with(w)) continue;
            s.resize(s.size() - w.size());
            s = std::string(trimEntry(s));
            return i == 0 ? Half::Morning : Half::Afternoon;
        }
    }
    return Half::None;
}

bool allDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Hours, minutes and seconds of the text without its am/pm word.
std::optional<HoursMinutes> readClock(std::string_view s) {
    std::vector<std::string_view> groups;
    for (std::size_t start = 0;;) {
        // Groups split at ':' or '.': "5.30" gives {"5","30"}. "5:" gives an empty last group,
        // which the digit check below refuses.
        const auto end = s.find_first_of(":.", start);
        groups.push_back(s.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    for (const auto g : groups) {
        if (!allDigits(g)) return std::nullopt;
    }
    // Three or four digits alone end in two minute digits: "530" is 5:30, "1730" is 17:30. Five
    // digits fall through and are refused below.
    if (groups.size() == 1 && groups[0].size() >= 3 && groups[0].size() <= 4) {
        const auto g = groups[0];
        return HoursMinutes{digitsValue(g.substr(0, g.size() - 2)),
                            digitsValue(g.substr(g.size() - 2))};
    }
    // Otherwise hours take one or two digits, there are at most three groups, and minutes and
    // seconds take exactly two digits each, so "5:3" and "123:00" are refused.
    if (groups.size() > 3 || groups[0].size() > 2) return std::nullopt;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        if (groups[i].size() != 2) return std::nullopt;
    }
    // Only the hours are given here; minutes and seconds keep HoursMinutes' defaults unless the
    // groups below set them.
    HoursMinutes t{digitsValue(groups[0])};
    if (groups.size() > 1) t.minutes = digitsValue(groups[1]);
    if (groups.size() > 2) t.seconds = digitsValue(groups[2]);
    return t;
}

std::string refusal(std::string_view typed) {
    // The typed text is echoed cut to 40 characters.
    return "\"" + std::string(cutToCharacters(typed, 40)) +
           "\" is not a time this program can take. Please enter hours and minutes, for "
           "example 5:30p, 12:30a or 17:30.";
}

}  // namespace

std::string formatTime(const Picture& picture, Time time, const LocaleConventions& locale) {
    // 0 (no time) and anything past kLastTime show as empty text.
    if (time < 1 || time > kLastTime) return {};
    const HoursMinutes t = toHoursMinutes(time);
    // "T3" always writes "AM"/"PM"; "T7" follows the locale's clock and words.
    if (picture.size == 3) return twelveHour(t, "AM", "PM");
    if (locale.twelveHourClock) return twelveHour(t, locale.am, locale.pm);
    return twoDigits(t.hours) + ":" + twoDigits(t.minutes);
}

EntryResult parseTimeEntry(std::string_view typed, const LocaleConventions& locale) {
    const std::string_view trimmed = trimEntry(typed);
    if (trimmed.empty()) return FieldValue{};
    std::string s = lowerAscii(trimmed);
    const Half half = takeHalf(s, locale);
    auto t = readClock(s);
    if (t && half != Half::None) {
        // With an am/pm word, hours must be 1–12, and 12 counts as 0: "12:30a" gives 0:30,
        // "12:30p" gives 12:30, "5p" gives 17:00.
        if (t->hours < 1 || t->hours > 12) {
            t.reset();
        } else {
            t->hours = t->hours % 12 + (half == Half::Afternoon ? 12 : 0);
        }
    }
    // Out-of-range parts are left to composeTime. Its kNoTime, or text readClock could not read,
    // becomes a refusal.
    const Time value = t ? composeTime(t->hours, t->minutes, t->seconds) : kNoTime;
    if (value == kNoTime) return failure(refusal(trimmed));
    return FieldValue{{}, value};
}

}  // namespace ntx
