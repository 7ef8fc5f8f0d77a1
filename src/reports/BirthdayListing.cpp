/*
 * Holds the per-person step shared by the birthday listings and the birthday book, and the listing
 * report built on it. listingLine derives one person's name line, year, age and as-at date and
 * counts exclusions. ListingStep keeps that count over a run together with the header and footer
 * texts it implies, and must be reset before each run. BirthdayListing takes its settings and
 * layout from a ListingStyle and maps each step's line onto the Slot order.
 */
#include "reports/BirthdayListing.h"

#include "data/BirthdayFile.h"
#include "reports/NameLeader.h"
#include "reports/engine/ListPage.h"
#include "reports/engine/ReportValues.h"

namespace ntx {
namespace {

// Detail slots.
enum Slot { MergeName, DayBorn, MonthBorn, YearBorn, Age, AsAt, Star, Notes, SlotCount };

}  // namespace

ListingLine listingLine(const RecordValues& person, bool includeYearAndAge,
                        std::int64_t& excludedCount) {
    // Each person whose BIR:UPDATEAGE is 1 is marked and counted, so the count only grows during a
    // run.
    const bool excluded = fieldNumber(person, bir::UPDATEAGE) == 1;
    if (excluded) ++excludedCount;
    ListingLine line;
    line.mergeName = nameWithLeader(fieldText(person, bir::LASTNAME),
                                    fieldText(person, bir::FIRSTNAME), excluded);
    const auto dob = static_cast<Date>(fieldNumber(person, bir::DOB));
    if (includeYearAndAge) {
        // A date of birth of 0 or less leaves the year blank, while age and as-at are still filled
        // from their fields.
        if (dob > 0) line.yearBorn = QString::number(toYearMonthDay(dob).year);
        line.age = fieldNumber(person, bir::AGE);
        line.asAt = static_cast<Date>(fieldNumber(person, bir::ASAT));
    }
    return line;
}

// Called from begin; without it the count and texts of an earlier run would carry over into this
// one.
void ListingStep::reset(bool includeYearAndAge) {
    include_ = includeYearAndAge;
    excludedCount_ = 0;
    footnote_.clear();
    ageHeading_.clear();
}

ListingLine ListingStep::next(const RecordValues& person) {
    const ListingLine line = listingLine(person, include_, excludedCount_);
    // Recomputed for every person, so once one excluded person has been seen the footnote stays
    // for the rest of the run; with year and age left out it stays empty.
    footnote_ =
        include_ && excludedCount_ > 0 ? QStringLiteral("* excluded from age updates.") : QString();
    ageHeading_ = include_ ? QStringLiteral("Age... as at") : QString();
    return line;
}

BirthdayListing::BirthdayListing(ListingStyle style) : style_(std::move(style)) {
    // These are the fields listingLine and step read; the flag follows notesBox, the same test
    // step uses before reading the memo.
    style_.settings.fields =
        FieldSelection{{bir::LASTNAME, bir::FIRSTNAME, bir::DOB, bir::AGE, bir::ASAT, bir::DAYBORN,
                        bir::MONTHBORN, bir::STAR, bir::UPDATEAGE},
                       style_.notesBox.has_value()};
}

ReportDesign BirthdayListing::design() const {
    ReportDesign d = listPageDesign(style_.title, style_.titleWidth);
    ReportBand& header = *d.header;
    header.controls.push_back(fixedText(QStringLiteral("Name"), {21, 30, 22, 4}));
    header.controls.push_back(fixedText(QStringLiteral("Born"), {100, 30, 11, 4}));
    // Slot 1 takes the age heading, the second of headerValues' two entries.
    header.controls.push_back(slotText(1, {143, 30, 28, 4}));
    header.controls.push_back(fixedText(QStringLiteral("Star"), {174, 30, 11, 4}));

    ReportBand& footer = *d.footer;
    footer.controls.push_back(fixedText(style_.footerNote.text, style_.footerNote.at));
    // Slot 0 takes the exclusion footnote that footerValues returns.
    footer.controls.push_back(slotText(0, style_.footnoteAt));
    if (style_.notesInclusive)
        footer.controls.push_back(
            fixedText(style_.notesInclusive->text, style_.notesInclusive->at));

    ReportBand& detail = d.detail;
    detail.at = style_.band;
    const double y = style_.lineY;
    detail.controls = {
        slotText(MergeName, {17, y, 78, 5}),
        slotText(DayBorn, {96, y, 8, 5}),
        slotText(MonthBorn, {104, y, 20, 5}),
        slotText(YearBorn, {123, y, 11, 5}),
        slotText(Age, {139, y, 6, 5}, reportFont(), ReportAlign::Right),
        slotText(AsAt, {147, y, 20, 5}),
        slotText(Star, {170, y, 23, 6}),
    };
    // Only the notes variants get a box for the Notes slot; the other variants leave that value
    // empty.
    if (style_.notesBox) detail.controls.push_back(memoBox(Notes, *style_.notesBox));
    return d;
}

void BirthdayListing::begin(const ReportStart& start) {
    start_ = start;
    listing_.reset(start.includeYearAndAge);
}

BandValues BirthdayListing::step(const ViewRow& row) {
    const RecordValues& person = row.values;
    const ListingLine line = listing_.next(person);
    const LocaleConventions& locale = *start_.locale;
    BandValues values(SlotCount);
    values[MergeName] = line.mergeName;
    // The day is a number printed through a text picture: its digits, 0 included.
    values[DayBorn] = QString::number(fieldNumber(person, bir::DAYBORN)).left(4);
    values[MonthBorn] = shown("s10", person.fields[bir::MONTHBORN], locale);
    values[YearBorn] = line.yearBorn.left(5);
    values[Age] = shown("N2B", {{}, line.age}, locale);
    values[AsAt] = shown("D017B", {{}, line.asAt}, locale);
    values[Star] = shown("s12", person.fields[bir::STAR], locale);
    if (style_.notesBox) values[Notes] = QString::fromStdString(person.memo);
    return values;
}

BandValues BirthdayListing::headerValues() const {
    return {headerDate(start_.thisDay, *start_.locale), listing_.ageHeading()};
}

BandValues BirthdayListing::footerValues() const {
    return {listing_.footnote()};
}

}  // namespace ntx
