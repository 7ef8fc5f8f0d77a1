/*
 * Lists, by name, the people whose entry needs attention. mayStart() stops the run early on an
 * empty file, the constructor's filter picks the rows, and step() ticks a box for each condition
 * and counts the rows. footerValues() prints that count, and nothingSelected() replaces the
 * switched-off "No Records" notice when nobody matches.
 */
#include "reports/PrintDataIntegrityBirthdayRpt.h"

#include "data/BirthdayFile.h"
#include "reports/NameLeader.h"
#include "reports/engine/ReportValues.h"

namespace ntx {
namespace {

// The slot order matches the detail controls in design().
enum Slot { Name, Born, SkipPrint, UpdateAge, NoDob, Age, AsAt, SlotCount };

// Turns a text slot into a 5-wide check box at x. step() fills the slot through ticked().
ReportControl checkBox(int slot, double x) {
    ReportControl c = slotText(slot, {x, 1, 5, 6});
    c.kind = ControlKind::CheckBox;
    return c;
}

// "1" when the condition holds, an empty string otherwise.
QString ticked(bool on) {
    return on ? QStringLiteral("1") : QString();
}

}  // namespace

PrintDataIntegrityBirthdayRpt::PrintDataIntegrityBirthdayRpt() {
    settings_.procedure = PrintDataIntegrityBirthdayRpt::kProcedure;
    settings_.key = birkey::NameKey;
    // These are the same three conditions that step() ticks, so every listed row has at least one
    // reason to appear.
    settings_.filter = "BIR:SkipPrintBirth = 1 OR BIR:UpdateAge = 1 OR BIR:DOB = 0";
    settings_.noRecordsNotice = false;
    settings_.fields = FieldSelection{{bir::LASTNAME, bir::FIRSTNAME, bir::DOB, bir::AGE, bir::ASAT,
                                       bir::SKIPPRINTBIRTH, bir::UPDATEAGE},
                                      false};
}

ReportDesign PrintDataIntegrityBirthdayRpt::design() const {
    ReportDesign d = pageDesign({0, 0, 206, 36}, {0, 262, 206, 30}, 36, 225);
    d.header->controls = {
        titleText(QStringLiteral("Data Integrity Report (Birthdays file)"), {21, 18, 103, 8}, 14),
        fixedText(QStringLiteral("Sorted by Name"), {21, 30, 30, 4}),
        fixedText(QStringLiteral("Born"), {89, 30, 11, 4}),
        fixedText(QStringLiteral("Excluded from..."), {107, 26, 30, 4}),
        fixedText(QStringLiteral("Reports"), {107, 30, 14, 4}),
        fixedText(QStringLiteral("Auto aging"), {122, 30, 20, 4}),
        fixedText(QStringLiteral("No Date Born"), {143, 30, 24, 4}),
        fixedText(QStringLiteral("Age... as at"), {170, 30, 24, 4}),
        ruleLine(21, 35, 174),
    };
    d.footer->controls = {
        slotText(0, {14, 2, 12, 5}, reportFont(8)),
        fixedText(QStringLiteral("records."), {26, 2, 15, 5}, reportFont(8)),
        fixedText(QStringLiteral("Inclusion or exclusion is defined under 'Add/Edit Birthdays' "
                                 "by ticking or Un-ticking the boxes."),
                  {52, 2, 121, 5}, reportFont(8)),
        pageNumber({180, 2, 16, 5}),
    };
    d.detail.at = {4, 0, 201, 6};
    d.detail.controls = {
        slotText(Name, {17, 1, 65, 5}),
        slotText(Born, {84, 1, 18, 5}),
        checkBox(SkipPrint, 109),
        checkBox(UpdateAge, 124),
        checkBox(NoDob, 147),
        slotText(Age, {166, 1, 6, 5}, reportFont(), ReportAlign::Right),
        slotText(AsAt, {173, 1, 20, 5}),
    };
    return d;
}

bool PrintDataIntegrityBirthdayRpt::mayStart(FileAccessManager& file, MessageService& messages) {
    // records is empty when the count cannot be read. In that case, or when there are records, the
    // run goes on; only a count of zero stops it with the message.
    const auto records = file.errors().shown(file.recordCount());
    if (!records || *records > 0) return true;  // the reading fails on its own
    MessageRequest empty;
    empty.caption = "File empty...";
    empty.text = "There are no Birthday records to process!";
    empty.icon = MessageIcon::Exclamation;
    messages.show(empty);
    return false;
}

void PrintDataIntegrityBirthdayRpt::begin(const ReportStart& start) {
    DatedReport::begin(start);
    countProcessed_ = 0;
}

BandValues PrintDataIntegrityBirthdayRpt::step(const ViewRow& row) {
    const RecordValues& person = row.values;
    // Counted as each row is stepped, so the footer shows the rows processed so far.
    ++countProcessed_;
    const LocaleConventions& locale = *start_.locale;
    BandValues values(SlotCount);
    values[Name] =
        nameWithLongLeader(fieldText(person, bir::LASTNAME), fieldText(person, bir::FIRSTNAME));
    values[Born] = shownField("D017B", person, bir::DOB, locale);
    values[SkipPrint] = ticked(fieldNumber(person, bir::SKIPPRINTBIRTH) == 1);
    values[UpdateAge] = ticked(fieldNumber(person, bir::UPDATEAGE) == 1);
    // The date of birth is compared with kNoDate, the case the filter's "BIR:DOB = 0" selects.
    values[NoDob] = ticked(fieldNumber(person, bir::DOB) == kNoDate);
    values[Age] = shownField("N2B", person, bir::AGE, locale);
    values[AsAt] = shownField("D017B", person, bir::ASAT, locale);
    return values;
}

BandValues PrintDataIntegrityBirthdayRpt::footerValues() const {
    // The count is formatted with picture N5.
    return {shown("N5", {{}, countProcessed_}, *start_.locale)};
}

// Called when the filter selects nobody. It tells the user that all three checks passed, since the
// standard notice is turned off in the constructor.
void PrintDataIntegrityBirthdayRpt::nothingSelected(MessageService& messages) {
    MessageRequest clean;
    clean.caption = "Nothing to print...";
    clean.text =
        "All records in the Birthday file have been checked.||Details...|1.  No records have the "
        "'Exclude from printed reports' check box ticked.|2.  No records have the 'Exclude from "
        "Auto Aging' check box ticked.|3.  All records have a 'Date Born' entered.||The data "
        "integrity check is complete.";
    clean.icon = MessageIcon::Information;
    messages.show(clean);
}

}  // namespace ntx
