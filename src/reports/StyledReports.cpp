/*
 * Builds each report whose class is shared with others from one row of a style table keyed by
 * procedure name. The table is a function-local static, built on first use and kept for the
 * program's life. find walks it in order and returns the first row whose name matches.
 * makeStyledReport copies the row's style variant into the Make visitor, which writes the
 * procedure name into the copy and constructs the matching report class. birthdayListingStyle
 * hands out the same kind of copy for a birthday listing without building a report.
 */
#include "reports/StyledReports.h"

#include <string>
#include <variant>
#include <vector>

#include "data/BirthdayFile.h"
#include "reports/BirthdayBook.h"
#include "reports/ContactList.h"
#include "reports/ReminderListing.h"

namespace ntx {
namespace {

// The birthday book prints the same blocks with or without the notes.
struct BookStyle {
    // withNotes is the only thing that tells the two birthday book rows apart; Make passes it
    // straight to the BirthdayBook constructor.
    bool withNotes = false;
};

using ReportStyle = std::variant<ListingStyle, BookStyle, ContactStyle, ReminderStyle>;

// One table row: the alternative held in style decides which report class Make builds, and
// procedure is the key that makeStyledReport and birthdayListingStyle look up.
struct StyledReport {
    std::string_view procedure;
    ReportStyle style;
};

// The birthday listings' filters: every listing leaves out records whose BIR:SkipPrintBirth is not
// 0. The selected-month ones also keep only birthdays whose month equals GLO:RptMonth, the month
// Win_SelectMonth stores.
constexpr const char* kNotSkipped = "BIR:SkipPrintBirth = 0";
constexpr const char* kSelectedMonthNotSkipped =
    "MONTH(BIR:DOB) = GLO:RptMonth AND BIR:SkipPrintBirth = 0";

// A birthday listing's settings: it asks whether to print the year of birth and the age.
ReportSettings listingSettings(int key, const char* filter, bool selectMonth = false) {
    // Only the fields set here differ from a default ReportSettings. procedure is left empty and
    // filled in later by Make or birthdayListingStyle, and selectMonth is true only for the two
    // selected-month rows below.
    ReportSettings s;
    s.key = key;
    s.filter = filter;
    s.selectMonth = selectMonth;
    s.askYearAndAge = true;
    return s;
}

const std::vector<StyledReport>& styledReports() {
    // Built once, on the first call, because the rows hold QStrings. The returned reference stays
    // valid for the program's life, which find relies on when it hands out row pointers.
    static const std::vector<StyledReport> rows = {
        {kPrintBirthdaysByMonth,
         ListingStyle{.settings = listingSettings(birkey::BirthdayMonthKey, kNotSkipped),
                      .title = QStringLiteral("Birthdays by Month"),
                      .titleWidth = 101,
                      .footerNote = {QStringLiteral("Grouped by Month"), {21, 2, 30, 5}},
                      .footnoteAt = {53, 2, 80, 5},
                      .band = {4, 0, 201, 5}}},
        {kPrintBirthdaysByMonthWithNotes,
         ListingStyle{
             .settings = listingSettings(birkey::BirthdayMonthKey, kNotSkipped),
             .title = QStringLiteral("Birthdays "),
             .titleWidth = 59,
             .footerNote = {QStringLiteral("Grouped by Month"), {21, 2, 29, 5}},
             .footnoteAt = {52, 2, 72, 5},
             .notesInclusive = PlacedText{QStringLiteral("Notes inclusive"), {135, 2, 25, 5}},
             .band = {4, 0, 210, 9},
             .notesBox = ReportRect{17, 4, 174, 3}}},
        {kPrintBirthAllByName,
         ListingStyle{.settings = listingSettings(birkey::NameKey, kNotSkipped),
                      .title = QStringLiteral("All Birthdays "),
                      .titleWidth = 59,
                      .footerNote = {QStringLiteral("Sorted by name."), {21, 2, 26, 5}},
                      .footnoteAt = {48, 2, 71, 5},
                      .band = {4, 0, 201, 6},
                      .lineY = 1}},
        {kPrintBirthAllByNameWithNotes,
         ListingStyle{
             .settings = listingSettings(birkey::NameKey, kNotSkipped),
             .title = QStringLiteral("All Birthdays "),
             .titleWidth = 91,
             .footerNote = {QStringLiteral("Sorted by Name"), {21, 2, 27, 5}},
             .footnoteAt = {49, 2, 71, 5},
             .notesInclusive = PlacedText{QStringLiteral("Notes inclusive"), {138, 2, 27, 5}},
             .band = {4, 0, 210, 9},
             .notesBox = ReportRect{17, 4, 175, 3}}},
        {kPrintBirthByNameSelectedMonthOnly,
         ListingStyle{
             .settings = listingSettings(birkey::BirthdayMonthKey, kSelectedMonthNotSkipped, true),
             .title = QStringLiteral("Birthdays"),
             .titleWidth = 59,
             .footerNote = {QStringLiteral("For a selected Month only (sorted by day)."),
                            {21, 2, 69, 5}},
             .footnoteAt = {92, 2, 68, 5},
             .band = {4, 0, 201, 6},
             .lineY = 1}},
        {kPrintBirthByNameSelectedMonthOnlyWithNotes,
         ListingStyle{
             .settings = listingSettings(birkey::BirthdayMonthKey, kSelectedMonthNotSkipped, true),
             .title = QStringLiteral("Birthdays"),
             .titleWidth = 59,
             .footerNote = {QStringLiteral("For a selected Month only (sorted by day)."),
                            {21, 2, 67, 5}},
             .footnoteAt = {93, 2, 59, 5},
             .notesInclusive = PlacedText{QStringLiteral("Notes inclusive"), {154, 2, 24, 5}},
             .band = {4, 0, 208, 9},
             .notesBox = ReportRect{17, 4, 174, 3}}},
        {kPrintA_BirthdayBook, BookStyle{false}},
        {kPrintA_BirthdayBookWithNotes, BookStyle{true}},
        {kPrintBirthPhoneList,
         ContactStyle{.filter = "CLIP(BIR:HomePhone) > '' OR CLIP(BIR:WorkPhone) > ''  OR "
                                "CLIP(BIR:MobilePhone) > '' OR CLIP(BIR:Fax)>''",
                      .title = QStringLiteral("Phone List"),
                      .headings = {{QStringLiteral("Name"), {7, 31, 22, 4}},
                                   {QStringLiteral("Home"), {68, 31, 11, 4}},
                                   {QStringLiteral("Work"), {103, 31, 11, 4}},
                                   {QStringLiteral("Mobile"), {138, 31, 11, 4}},
                                   {QStringLiteral("Fax"), {173, 30, 11, 4}}},
                      .ruleLength = 191,
                      .nameAt = {3, 0, 61, 5},
                      .columns = {{bir::HOMEPHONE, {65, 0, 34, 5}, "s25"},
                                  {bir::WORKPHONE, {99, 0, 34, 5}, "s25"},
                                  {bir::MOBILEPHONE, {134, 0, 34, 5}, "s25"},
                                  {bir::FAX, {169, 0, 34, 5}, "s25"}},
                      .font = reportFont(10, ReportFace::ArialNarrow),
                      .footerNote = QStringLiteral("Excludes records with no phone numbers."),
                      .footerNoteAt = {71, 2, 69, 6}}},
        {kPrintBirthEmailList,
         ContactStyle{.filter = "CLIP(BIR:Email) > '' ",
                      .title = QStringLiteral("E-Mail List"),
                      .headings = {{QStringLiteral("Name"), {7, 31, 22, 4}},
                                   {QStringLiteral("E-Mail address"), {94, 31, 48, 4}}},
                      .ruleLength = 188,
                      .nameAt = {3, 0, 86, 5},
                      .columns = {{bir::EMAIL, {90, 0, 105, 6}, "s55"}},
                      .font = reportFont(10),
                      .footerNote = QStringLiteral("Excludes records with no e-mail address."),
                      .footerNoteAt = {94, 2, 66, 5}}},
        // selected month, with notes, footer note, band height, notes width
        {kPrintRemindNoNotes, ReminderStyle{{}, false, false, {13, 2, 31, 6}, 4, 161}},
        {kPrintRemindWithNotes, ReminderStyle{{}, false, true, {13, 2, 31, 6}, 8, 161}},
        {kPrintRemindNoNotesSelectedMonthOnly,
         ReminderStyle{{}, true, false, {13, 2, 45, 6}, 4, 161}},
        {kPrintRemindWithNotesSelectedMonthOnly,
         ReminderStyle{{}, true, true, {13, 2, 68, 6}, 9, 162}},
    };
    return rows;
}

// A linear search by name. With a duplicate name the first row wins, and an unknown name gives
// null, which makeStyledReport passes on.
const StyledReport* find(std::string_view procedure) {
    for (const StyledReport& row : styledReports())
        if (row.procedure == procedure) return &row;
    return nullptr;
}

// Each style with its procedure name makes its kind of report.
struct Make {
    // Held as a std::string so each operator can assign it into the style's own procedure field.
    std::string procedure;
    // The style comes by value, as a copy of the table's row, so filling in the procedure name
    // leaves the shared table untouched; the copy is then moved into the report.
    std::unique_ptr<Report> operator()(ListingStyle style) const {
        style.settings.procedure = procedure;
        return std::make_unique<BirthdayListing>(std::move(style));
    }
    // BirthdayBook takes the name and the notes flag directly rather than a style object.
    std::unique_ptr<Report> operator()(const BookStyle& style) const {
        return std::make_unique<BirthdayBook>(procedure, style.withNotes);
    }
    std::unique_ptr<Report> operator()(ContactStyle style) const {
        style.procedure = procedure;
        return std::make_unique<ContactList>(std::move(style));
    }
    std::unique_ptr<Report> operator()(ReminderStyle style) const {
        style.procedure = procedure;
        return std::make_unique<ReminderListing>(std::move(style));
    }
};

}  // namespace

// An unknown name returns null before visiting, so std::visit only ever sees a row from the table.
// The Make temporary carries the name to whichever alternative the row holds.
std::unique_ptr<Report> makeStyledReport(std::string_view procedure) {
    const StyledReport* row = find(procedure);
    if (row == nullptr) return nullptr;
    return std::visit(Make{std::string(procedure)}, row->style);
}

// Returns a copy of the row's style rather than a report, for code that needs a birthday listing's
// layout and settings on their own; the precondition is checked with Q_ASSERT_X.
ListingStyle birthdayListingStyle(std::string_view procedure) {
    const StyledReport* row = find(procedure);
    Q_ASSERT_X(row != nullptr && std::holds_alternative<ListingStyle>(row->style),
               "birthdayListingStyle", "a birthday listing's procedure name");
    ListingStyle style = std::get<ListingStyle>(row->style);
    // Filled in here just as Make does for a ListingStyle, so both paths give the same
    // settings.procedure.
    style.settings.procedure = std::string(procedure);
    return style;
}

}  // namespace ntx
