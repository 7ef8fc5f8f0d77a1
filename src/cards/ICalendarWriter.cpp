/*
 * Turns birthday and reminder records into iCalendar VEVENT text. reminderEvent builds each
 * reminder as a whole libical component and serializes it. BirthdayEvents works differently. Its
 * constructor builds one libical event and keeps the text of its unchanging properties in
 * Parts::constant. For each person, event() writes UID, DTSTART, DTEND, RRULE, SUMMARY and
 * DESCRIPTION itself through escapedText and appendLine, then adds the constant text and the
 * alarm, whose description is reset on the shared component on every call. calendarBegin and
 * calendarEnd give the lines that go before and after the events.
 */
#include "cards/ICalendarWriter.h"

#include <libical/ical.h>

#include <memory>

#include "cards/ExchangeText.h"
#include "data/BirthdayFile.h"
#include "data/ReminderFile.h"

namespace ntx {
namespace {

// Deleter that lets Component release a libical component with icalcomponent_free when it leaves
// scope.
struct ComponentFree {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

std::string textOf(icalcomponent* c) {
    // The _r form returns a buffer the caller owns, so it is copied into a std::string and then
    // released; a null result gives an empty string.
    char* text = icalcomponent_as_ical_string_r(c);
    std::string out = text != nullptr ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

std::string propertyText(icalproperty* p) {
    // Same ownership as textOf: copy the libical buffer, then free it.
    char* text = icalproperty_as_ical_string_r(p);
    std::string out = text != nullptr ? text : "";
    icalmemory_free_buffer(text);
    return out;
}

icaltimetype calendarDay(Date d) {
    const YearMonthDay ymd = toYearMonthDay(d);
    // icaltime_null_date gives a value already marked as a date, so only year, month and day are
    // filled in and it serializes as a VALUE=DATE value.
    icaltimetype t = icaltime_null_date();
    t.year = ymd.year;
    t.month = ymd.month;
    t.day = ymd.day;
    return t;
}

icaltimetype nextDay(icaltimetype t) {
    // icaltime_adjust normalizes the fields, so 31 January becomes 1 February and 31 December
    // rolls into the next year; the result serves as the exclusive DTEND of an all-day event.
    icaltime_adjust(&t, 1, 0, 0, 0);
    return t;
}

Component newEvent(const std::string& uid, std::time_t stamp) {
    Component ev(icalcomponent_new_vevent());
    icalcomponent_add_property(ev.get(), icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(ev.get(), icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                             stamp, 0, icaltimezone_get_utc_timezone())));
    return ev;
}

// A TEXT value as iCalendar writes it: backslash, semicolon and comma escaped, each line break
// (CR LF, CR or LF) as "\n".
std::string escapedText(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 8);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Only these three characters and line breaks change; every other byte, UTF-8 included,
        // passes through. For example a,b followed by CR LF and c becomes a\,b\nc.
        if (c == '\\' || c == ';' || c == ',') {
            out += '\\';
            out += c;
        } else if (c == '\r' || c == '\n') {
            out += "\\n";
            // A CR directly followed by LF is one break, so the LF is skipped and does not add a
            // second \n.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Appends a content line, folded so that no line is longer than 75 octets (a continuation
// begins with a space) and never inside a UTF-8 character, ending in CR LF.
void appendLine(std::string& out, std::string_view line) {
    constexpr std::size_t kOctets = 75;
    // The first line may hold 75 octets, each continuation only 74 because its leading space
    // counts. Example: 160 ASCII octets go out as 75, then 74, then 11.
    std::size_t room = kOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        while (cut > 1 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = kOctets - 1;
    }
    out.append(line);
    out += "\r\n";
}

std::string birthText(const RecordValues& p) {
    const auto dob = static_cast<Date>(p.fields[bir::DOB].number);
    const YearMonthDay ymd = toYearMonthDay(dob);
    // MONTHBORN's text serves as the month name: day 15, MONTHBORN March and year 1980 give Born
    // 15 March 1980, and an empty MONTHBORN gives the ISO date instead.
    std::string text = "Born " + std::to_string(ymd.day) + " " + p.fields[bir::MONTHBORN].text +
                       " " + std::to_string(ymd.year);
    if (p.fields[bir::MONTHBORN].text.empty()) text = "Born " + isoDate(dob);
    const auto time = static_cast<Time>(p.fields[bir::TIMEBORN].number);
    // Only hours and minutes: the first five characters of 14:30:00 are 14:30.
    if (time != kNoTime) text += " at " + isoTime(time).substr(0, 5);
    if (!p.fields[bir::PLACEBORN].text.empty()) text += " in " + p.fields[bir::PLACEBORN].text;
    return text + ".";
}

void addAlarm(icalcomponent* ev, int daysBefore, const std::string& summary) {
    icalcomponent* alarm = icalcomponent_new_valarm();
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    // The trigger's time is null, so its duration applies, relative to the event start. A positive
    // daysBefore gives a negative duration of that many days; 0 gives a zero duration, at the
    // start itself.
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    trigger.duration.is_neg = daysBefore > 0 ? 1 : 0;
    trigger.duration.days = static_cast<unsigned int>(daysBefore);
    icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
    icalcomponent_add_property(alarm, icalproperty_new_description(summary.c_str()));
    icalcomponent_add_component(ev, alarm);
}

}  // namespace

std::string calendarBegin() {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Natalix//Birthday Book//EN\r\n"
           "CALSCALE:GREGORIAN\r\n";
}

std::string calendarEnd() {
    return "END:VCALENDAR\r\n";
}

// Once added to ev, these properties and the alarm belong to it and are freed with it, so the raw
// pointers are valid for as long as ev is.
struct BirthdayEvents::Parts {
    Component ev{icalcomponent_new_vevent()};
    std::string constant;  // the properties that are the same in every event, as text
    icalproperty* uid = icalproperty_new_uid("");
    icalproperty* dtstart = icalproperty_new_dtstart(icaltime_null_date());
    icalproperty* dtend = icalproperty_new_dtend(icaltime_null_date());
    icalproperty* rrule = nullptr;
    icalproperty* summary = icalproperty_new_summary("");
    icalproperty* description = icalproperty_new_description("");
    // alarm and alarmText stay null when no alarm is wanted; event() tests alarm before writing
    // one.
    icalcomponent* alarm = nullptr;
    icalproperty* alarmText = nullptr;
};

BirthdayEvents::BirthdayEvents(const BirthdayEventOptions& options)
    : parts_(std::make_unique<Parts>()) {
    Parts& p = *parts_;
    icalcomponent* ev = p.ev.get();
    icalcomponent_add_property(ev, p.uid);
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(icaltime_from_timet_with_zone(
                                       options.stamp, 0, icaltimezone_get_utc_timezone())));
    icalcomponent_add_property(ev, p.dtstart);
    icalcomponent_add_property(ev, p.dtend);
    // A yearly rule with no BY parts; this property is left out of the constant text, because
    // event() writes RRULE itself.
    icalrecurrencetype yearlyRule;
    icalrecurrencetype_clear(&yearlyRule);
    yearlyRule.freq = ICAL_YEARLY_RECURRENCE;
    p.rrule = icalproperty_new_rrule(yearlyRule);
    icalcomponent_add_property(ev, p.rrule);
    icalcomponent_add_property(ev, p.summary);
    icalcomponent_add_property(ev, p.description);
    icalcomponent_add_property(ev, icalproperty_new_categories("BIRTHDAY"));
    icalcomponent_add_property(ev, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    // A negative alarmDaysBefore means no VALARM. The alarm and its DESCRIPTION are looked up
    // after adding, so that event() can change that description in place.
    if (options.alarmDaysBefore >= 0) {
        addAlarm(ev, options.alarmDaysBefore, "");
        p.alarm = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT);
        p.alarmText = icalcomponent_get_first_property(p.alarm, ICAL_DESCRIPTION_PROPERTY);
    }
    // Every property except the six written per person is serialized once here, in the order
    // added: DTSTAMP, CATEGORIES and TRANSP. The VALARM is a component, not a property, so it is
    // not part of this text.
    for (icalproperty* c = icalcomponent_get_first_property(ev, ICAL_ANY_PROPERTY); c != nullptr;
         c = icalcomponent_get_next_property(ev, ICAL_ANY_PROPERTY)) {
        if (c != p.uid && c != p.dtstart && c != p.dtend && c != p.rrule && c != p.summary &&
            c != p.description)
            p.constant += propertyText(c);
    }
}

// Defined here, where Parts is a complete type, because std::unique_ptr must be able to destroy
// it.
BirthdayEvents::~BirthdayEvents() = default;

std::string birthdayEventUid(std::string_view personUid) {
    constexpr std::string_view kUuid = "urn:uuid:";
    // The prefix match is case-sensitive: urn:uuid:1234 gives 1234-birthday, and a UID without the
    // prefix is kept whole.
    if (personUid.substr(0, kUuid.size()) == kUuid) personUid.remove_prefix(kUuid.size());
    return std::string(personUid) + "-birthday";
}

std::string BirthdayEvents::event(const RecordValues& given, std::string_view personUid) {
    const auto dob = static_cast<Date>(given.fields[bir::DOB].number);
    // A person without a valid date of birth gives an empty string.
    if (!isValidDate(dob)) return {};
    // Only the fields the event shows are made writable.
    using namespace bir;
    const RecordValues person =
        writtenFields(birthdayFile(), given,
                      {DOB, TIMEBORN, CLIPNAME2, FIRSTNAME, LASTNAME, MONTHBORN, PLACEBORN});
    Parts& p = *parts_;
    std::string name = person.fields[bir::CLIPNAME2].text;
    // Without CLIPNAME2, first and last name are joined; trimming drops the space when either one
    // is empty.
    if (name.empty())
        name =
            trimmed(person.fields[bir::FIRSTNAME].text + " " + person.fields[bir::LASTNAME].text);
    const std::string summary = "Birthday: " + name;
    // The parts that change from one person to the next are written here, line by line;
    // libical wrote the ones that are the same for everybody once.
    const YearMonthDay birth = toYearMonthDay(dob);
    std::string text = "BEGIN:VEVENT\r\n";
    appendLine(text, "UID:" + escapedText(birthdayEventUid(personUid)));
    appendLine(text, "DTSTART;VALUE=DATE:" + isoDate(dob, false));
    // DTEND is exclusive in iCalendar, so dob + 1 makes a one-day all-day event.
    appendLine(text, "DTEND;VALUE=DATE:" + isoDate(dob + 1, false));
    // BYMONTHDAY=-1 within BYMONTH=2 is the last day of February, so a 29 February birthday falls
    // on 28 February in common years.
    appendLine(text, birth.month == 2 && birth.day == 29
                         ? "RRULE:FREQ=YEARLY;BYMONTHDAY=-1;BYMONTH=2"
                         : "RRULE:FREQ=YEARLY");
    appendLine(text, "SUMMARY:" + escapedText(summary));
    appendLine(text, "DESCRIPTION:" + escapedText(birthText(person)));
    // DTSTAMP, CATEGORIES and TRANSP as serialized by the constructor.
    text += p.constant;
    if (p.alarm != nullptr) {
        // The shared alarm's description is replaced with this person's summary before libical
        // serializes the VALARM, so each alarm names its own person.
        icalproperty_set_description(p.alarmText, summary.c_str());
        text += textOf(p.alarm);
    }
    return text + "END:VEVENT\r\n";
}

std::string reminderEvent(const RecordValues& given, std::int64_t position, std::time_t stamp) {
    const RecordValues reminder = writtenValues(reminderFile(), given);
    const auto date = static_cast<Date>(reminder.fields[rem::DATE].number);
    if (!isValidDate(date)) return {};
    // The UID is a fixed prefix followed by the position, so the same position gives the same UID
    // every time a file is written.
    Component ev = newEvent("natalix-reminder-" + std::to_string(position), stamp);
    icaltimetype start = calendarDay(date);
    const auto time = static_cast<Time>(reminder.fields[rem::THETIME].number);
    // With a time, DTSTART is a floating date-time (no zone, no Z) and no DTEND is written;
    // without one, the event is all-day, from the date to the next day.
    if (time != kNoTime) {
        // A time of day as the reminder holds it, in no particular time zone.
        const HoursMinutes hm = toHoursMinutes(time);
        start.is_date = 0;
        start.hour = hm.hours;
        start.minute = hm.minutes;
        start.second = hm.seconds;
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstart(start));
    } else {
        icalcomponent_add_property(ev.get(), icalproperty_new_dtstart(start));
        icalcomponent_add_property(ev.get(), icalproperty_new_dtend(nextDay(start)));
    }
    icalcomponent_add_property(
        ev.get(), icalproperty_new_summary(reminder.fields[rem::DESCRIPTION].text.c_str()));
    std::string description = reminder.fields[rem::COMMENT].text;
    // COMMENT and memo are joined by a blank line; DESCRIPTION is left out when both are empty.
    if (!reminder.memo.empty()) description += (description.empty() ? "" : "\n\n") + reminder.memo;
    if (!description.empty())
        icalcomponent_add_property(ev.get(), icalproperty_new_description(description.c_str()));
    // ev frees the component when it leaves scope, after its text has been copied.
    return textOf(ev.get());
}

}  // namespace ntx
