/*
 * Lists people by name with their age as at the day of printing. The constructor chooses the name
 * key, the print filter and five fields. step() turns each row into four slot values and counts
 * the persons excluded from age updates, and footerValues() uses that count for the footnote.
 */
#include "reports/PrintBirthAgesToday.h"

#include "data/BirthdayFile.h"
#include "data/PersonCalculations.h"
#include "reports/NameLeader.h"
#include "reports/engine/ReportValues.h"

namespace ntx {
namespace {

// The slot order matches the detail controls placed in design().
enum Slot { Name, Born, Age, Star, SlotCount };

}  // namespace

QString ageTodayText(const RecordValues& person, Date today) {
    // The exclusion test comes first, so an excluded person gets this text even without a date of
    // birth. Otherwise ageText's result is cut to 30 characters.
    if (fieldNumber(person, bir::UPDATEAGE) == 1)
        return QStringLiteral("Excluded from aging updates");
    const auto dob = static_cast<Date>(fieldNumber(person, bir::DOB));
    if (dob == kNoDate) return QStringLiteral("No Date of Birth entered");
    return QString::fromStdString(ageText(dob, today)).left(30);
}

PrintBirthAgesToday::PrintBirthAgesToday() {
    settings_.procedure = PrintBirthAgesToday::kProcedure;
    settings_.key = birkey::NameKey;
    settings_.filter = "BIR:SkipPrintBirth = 0";
    settings_.fields =
        FieldSelection{{bir::LASTNAME, bir::FIRSTNAME, bir::DOB, bir::STAR, bir::UPDATEAGE}, false};
}

ReportDesign PrintBirthAgesToday::design() const {
    ReportDesign d = pageDesign({0, 0, 206, 36}, {0, 262, 206, 30}, 36, 225);
    d.header->controls = {
        titleText(QStringLiteral("All Birthdays"), {21, 19, 59, 8}),
        fixedText(QStringLiteral("Age in Years and Months as at:"), {96, 21, 63, 6}),
        dateText(0, {159, 21, 42, 6}),
        fixedText(QStringLiteral("Name"), {21, 31, 22, 4}),
        fixedText(QStringLiteral("Born"), {93, 31, 11, 4}),
        fixedText(QStringLiteral("Age"), {118, 31, 23, 5}),
        fixedText(QStringLiteral("Star"), {174, 31, 11, 4}),
        ruleLine(21, 35, 174),
    };
    d.footer->controls = {fixedText(QStringLiteral("Sorted by name."), {21, 2, 27, 5}),
                          slotText(0, {49, 2, 77, 5}), pageNumber({180, 2, 16, 5})};
    d.detail.at = {4, 0, 201, 6};
    d.detail.controls = {slotText(Name, {17, 1, 67, 5}), slotText(Born, {89, 1, 20, 5}),
                         slotText(Age, {115, 1, 51, 5}), slotText(Star, {170, 1, 23, 5})};
    return d;
}

void PrintBirthAgesToday::begin(const ReportStart& start) {
    // DatedReport::begin stores the start values that step() reads (locale, today). The count is
    // reset so that a second run starts again from zero.
    DatedReport::begin(start);
    excludedCount_ = 0;
}

BandValues PrintBirthAgesToday::step(const ViewRow& row) {
    const RecordValues& person = row.values;
    // The same UPDATEAGE test as in ageTodayText marks the name through nameWithLeader and feeds
    // the footnote count.
    const bool excluded = fieldNumber(person, bir::UPDATEAGE) == 1;
    if (excluded) ++excludedCount_;
    BandValues values(SlotCount);
    values[Name] = nameWithLeader(fieldText(person, bir::LASTNAME),
                                  fieldText(person, bir::FIRSTNAME), excluded);
    values[Born] = shownField("D017B", person, bir::DOB, *start_.locale);
    values[Age] = ageTodayText(person, start_.today);
    values[Star] = shownField("s12", person, bir::STAR, *start_.locale);
    return values;
}

BandValues PrintBirthAgesToday::footerValues() const {
    // No question is asked here, so the footnote is never blanked.
    return {excludedCount_ > 0 ? QStringLiteral("* excluded from age updates.") : QString()};
}

}  // namespace ntx
