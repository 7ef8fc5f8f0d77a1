/*
 * Builds the phone and e-mail lists from a ContactStyle. The constructor selects the last and
 * first names plus one field per column, in name order under the style's filter. design puts the
 * name in slot 0 and column i in slot i + 1, and step pushes its values in that same order.
 * start_, used for the locale, belongs to the DatedReport base.
 */
#include "reports/ContactList.h"

#include "data/BirthdayFile.h"
#include "reports/NameLeader.h"
#include "reports/engine/ReportValues.h"

namespace ntx {

ContactList::ContactList(ContactStyle style) : style_(std::move(style)) {
    settings_.procedure = style_.procedure;
    settings_.key = birkey::NameKey;
    settings_.filter = style_.filter;
    FieldSelection fields{{bir::LASTNAME, bir::FIRSTNAME}, false};
    // Column fields follow the two names in the selection, so every column's field is read.
    for (const ContactColumn& c : style_.columns) fields.fields.push_back(c.field);
    settings_.fields = fields;
}

ReportDesign ContactList::design() const {
    ReportDesign d = pageDesign({0, 0, 206, 36}, {0, 262, 206, 30}, 36, 225);
    d.header->controls = {titleText(style_.title, {7, 20, 59, 8}), dateText(0, {145, 21, 42, 4}),
                          ruleLine(7, 35, style_.ruleLength)};
    for (const PlacedText& h : style_.headings)
        d.header->controls.push_back(fixedText(h.text, h.at));
    d.footer->controls = {fixedText(QStringLiteral("Sorted by last name."), {7, 2, 40, 5}),
                          fixedText(style_.footerNote, style_.footerNoteAt),
                          pageNumber({180, 2, 16, 5})};
    d.detail.at = {4, 0, 201, 5};
    d.detail.controls.push_back(slotText(0, style_.nameAt, style_.font));
    // With two columns, slot 0 is the name and slots 1 and 2 the columns, matching the order step
    // pushes its values.
    for (std::size_t i = 0; i < style_.columns.size(); ++i)
        d.detail.controls.push_back(
            slotText(static_cast<int>(i) + 1, style_.columns[i].at, style_.font));
    return d;
}

BandValues ContactList::step(const ViewRow& row) {
    const RecordValues& person = row.values;
    BandValues values;
    values.push_back(
        nameWithLongLeader(fieldText(person, bir::LASTNAME), fieldText(person, bir::FIRSTNAME)));
    // Each column is shown through its own picture with the locale of the run.
    for (const ContactColumn& c : style_.columns)
        values.push_back(shownField(c.picture, person, c.field, *start_.locale));
    return values;
}

}  // namespace ntx
