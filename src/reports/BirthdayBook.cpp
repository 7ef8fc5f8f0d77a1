/*
 * Lays out and fills the birthday book report, one block of fields and captions per person, with
 * computed values in slots after the field slots. The constructor fixes name order and the
 * BIR:SkipPrintBirth filter. design builds the header, footer and detail bands, and sizes the
 * detail for the notes box or not. begin resets the shared ListingStep for a run, and each step
 * feeds one person through it. headerValues and footerValues read the step's running texts, so
 * they reflect the persons stepped so far.
 */
#include "reports/BirthdayBook.h"

#include <array>

#include "data/BirthdayFile.h"
#include "reports/BirthdayListing.h"
#include "reports/engine/ListPage.h"
#include "reports/engine/ReportValues.h"

namespace ntx {
namespace {

// Each plain field with its place in the block and its display picture. addFields places them in
// design and showFields fills them in step, so both use the same array.
constexpr std::array kFields{
    PlacedField{bir::CLIPNAME, {16, 0, 70, 4}, "s55"},
    PlacedField{bir::MONTHBORN, {96, 0, 17, 4}, "s10"},
    PlacedField{bir::STAR, {170, 0, 23, 4}, "s12"},
    PlacedField{bir::ADD2, {16, 3, 50, 4}, "s30"},
    PlacedField{bir::ADD3, {16, 6, 50, 4}, "s30"},
    PlacedField{bir::SECONDNAME, {93, 6, 41, 4}, "s25"},
    PlacedField{bir::NICKNAME, {154, 6, 43, 4}, "s25"},
    PlacedField{bir::ADD4, {16, 9, 50, 4}, "s30"},
    PlacedField{bir::EMAIL, {93, 10, 89, 4}, "s55"},
    PlacedField{bir::ADD5, {16, 12, 50, 4}, "s30"},
    PlacedField{bir::PLACEBORN, {93, 14, 102, 4}, "s65"},
    PlacedField{bir::MAIDENNAME, {25, 17, 36, 4}, "s22"},
    PlacedField{bir::TIMEBORN, {93, 18, 14, 4}, "T3B"},
    PlacedField{bir::NOTES, {124, 18, 72, 4}, "s45"},
    PlacedField{bir::HOMEPHONE, {25, 22, 34, 4}, "s25"},
    PlacedField{bir::WORKPHONE, {68, 22, 34, 4}, "s25"},
    PlacedField{bir::MOBILEPHONE, {114, 22, 34, 4}, "s25"},
    PlacedField{bir::FAX, {159, 22, 41, 4}, "s25"},
};

// Captions only: fixed text with no slot and no value from step.
constexpr std::array kLabels{
    PlacedLabel{"2nd name:", {77, 6, 16, 4}},  PlacedLabel{"Nick name:", {135, 6, 17, 4}},
    PlacedLabel{"e-mail:", {77, 10, 16, 4}},   PlacedLabel{"Place born:", {77, 14, 16, 4}},
    PlacedLabel{"nee:", {16, 17, 7, 4}},       PlacedLabel{"Time born:", {77, 18, 16, 4}},
    PlacedLabel{"Comment:", {110, 18, 13, 4}}, PlacedLabel{"Home:", {16, 22, 9, 4}},
    PlacedLabel{"Work:", {60, 22, 8, 4}},      PlacedLabel{"Mobile:", {104, 22, 9, 4}},
    PlacedLabel{"Fax:", {149, 22, 9, 4}},
};

// The values that are not plain fields follow the fields' slots.
constexpr int kDaySlot = static_cast<int>(kFields.size());
constexpr int kYearSlot = kDaySlot + 1;
constexpr int kAgeSlot = kDaySlot + 2;
constexpr int kAsAtSlot = kDaySlot + 3;
constexpr int kNotesSlot = kDaySlot + 4;
// Eighteen fields come first, so the day lands at slot 18 and step sizes its values to 23.
constexpr int kSlotCount = kDaySlot + 5;

}  // namespace

BirthdayBook::BirthdayBook(std::string procedure, bool withNotes) : withNotes_(withNotes) {
    settings_.procedure = std::move(procedure);
    settings_.key = birkey::NameKey;
    // Only persons whose BIR:SkipPrintBirth is 0 are printed.
    settings_.filter = "BIR:SkipPrintBirth = 0";
    settings_.askYearAndAge = true;
}

ReportDesign BirthdayBook::design() const {
    ReportDesign d = pageDesign({0, 0, 206, 23}, {0, 265, 206, 25}, 23, 243);
    // dateText(0) and slotText(1) take the two entries headerValues returns: the date, then the
    // age heading.
    d.header->controls = {
        titleText(QStringLiteral("Birthday Book"), {20, 8, 59, 8}),
        dateText(0, {153, 9, 42, 4}),
        fixedText(QStringLiteral("Name"), {20, 17, 22, 4}),
        fixedText(QStringLiteral("Born"), {91, 17, 11, 4}),
        slotText(1, {139, 17, 30, 4}),
        fixedText(QStringLiteral("Star"), {174, 17, 11, 4}),
        ruleLine(20, 22, 174),
    };
    // Slot 0 here is the exclusion footnote, the single entry footerValues returns; widths and
    // positions shift slightly between the notes and plain variants.
    d.footer->controls = {
        fixedText(QStringLiteral("Sorted by name."), {21, 2, withNotes_ ? 28.0 : 29.0, 5}),
        slotText(0, {withNotes_ ? 50.0 : 53.0, 2, 68, 5}),
        pageNumber({182, 2, 16, 5}),
    };
    const ReportFont small = reportFont(8);
    ReportBand& detail = d.detail;
    // With notes the band grows from 27 to 33 to hold the memo box at y 27, and the closing rule
    // moves from 26 to 32 to stay below it.
    detail.at = {4, 0, 200, withNotes_ ? 33.0 : 27.0};
    addFields(detail, kFields, small);
    addLabels(detail, kLabels, small);
    detail.controls.push_back(slotText(kDaySlot, {87, 0, 8, 4}, small));
    detail.controls.push_back(slotText(kYearSlot, {113, 0, 11, 4}, small));
    detail.controls.push_back(slotText(kAgeSlot, {135, 0, 6, 4}, small));
    detail.controls.push_back(slotText(kAsAtSlot, {140, 0, 18, 4}, small));
    if (withNotes_) detail.controls.push_back(memoBox(kNotesSlot, {16, 27, 174, 4}, small));
    detail.controls.push_back(ruleLine(16, withNotes_ ? 32 : 26, 174));
    return d;
}

void BirthdayBook::begin(const ReportStart& start) {
    start_ = start;
    listing_.reset(start.includeYearAndAge);
}

BandValues BirthdayBook::step(const ViewRow& row) {
    const RecordValues& person = row.values;
    const ListingLine line = listing_.next(person);
    const LocaleConventions& locale = *start_.locale;
    BandValues values(kSlotCount);
    showFields(kFields, person, locale, values);
    // The day of birth is printed as its digits, 0 included, cut to four characters.
    values[kDaySlot] = QString::number(fieldNumber(person, bir::DAYBORN)).left(4);
    values[kYearSlot] = line.yearBorn;
    // Age and as-at date are shown from the numbers the step computed rather than from the record,
    // so with year and age left out they show 0 and kNoDate through their pictures.
    values[kAgeSlot] = shown("N2B", {{}, line.age}, locale);
    values[kAsAtSlot] = shown("D017B", {{}, line.asAt}, locale);
    // The memo is read only for the notes variant, the only one with a memo box for kNotesSlot.
    if (withNotes_) values[kNotesSlot] = QString::fromStdString(person.memo);
    return values;
}

BandValues BirthdayBook::headerValues() const {
    return {headerDate(start_.thisDay, *start_.locale), listing_.ageHeading()};
}

BandValues BirthdayBook::footerValues() const {
    return {listing_.footnote()};
}

}  // namespace ntx
