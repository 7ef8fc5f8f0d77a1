/*
 * Shows the people of the thread's birthday file as a tabbed list on a BrowseWindow, with a detail
 * panel for the highlighted person built from the kPanel row table. The base window supplies the
 * list, tabs, count label and standard buttons, and this class lays them out. Whenever refresh
 * runs, it copies the current record into the panel labels, the notes box and the age line, and it
 * reapplies the switchable column widths. The panel buttons read that same record: they copy the
 * address, open a mailto link, or hand the photograph, notes and printing to other windows through
 * callOnThread, several of them calling list_->loadHighlighted first. Insert and change requests
 * set the shared newBirthday flag in beforeForm before runForm opens UpdateBirthdays.
 */
#include "birthdays/BrowseBirthdays.h"

#include "data/RowMarkColour.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "birthdays/UpdateBirthdays.h"
#include "birthdays/Win_ViewImages.h"
#include "birthdays/Win_ViewNotes.h"
#include "data/BirthdayFile.h"
#include "data/Globals.h"
#include "data/PersonCalculations.h"
#include "platform/format/PictureFormatter.h"
#include "platform/format/Text.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/FormTable.h"
#include "platform/settings/ListLayout.h"

namespace ntx {
namespace {

// Fourteen tabs: the whole file in name order, then in age order, then one tab per month. Each
// month tab uses the birthday-month key with a filter on MONTH(BIR:DOB), so the Mar tab, for
// example, lists only people whose date of birth falls in month 3. Index 0 is the name tab, and
// refresh relies on that to show the stars button there only.
constexpr BrowseTab kTabs[] = {
    {"Name", "TAB1", birkey::NameKey, "", bir::LASTNAME, " All Birthdays by Name"},
    {"Age", "TAB2", birkey::ByAgeKey, "", bir::AGE, " Birthdays by Age"},
    {"Jan", "JAN", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 1)", bir::MONTHTAG,
     " January only"},
    {"Feb", "FEB", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 2)", bir::MONTHTAG,
     " February only"},
    {"Mar", "MAR", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 3)", bir::MONTHTAG, " March only"},
    {"Apr", "APR", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 4)", bir::MONTHTAG, " April only"},
    {"May", "MAY", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB)  = 5)", bir::MONTHTAG, " May only"},
    {"Jun", "JUN", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 6)", bir::MONTHTAG, " June only"},
    {"Jul   ", "JUL", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 7)", bir::MONTHTAG,
     " July only"},
    {"Aug", "AUG", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 8)", bir::MONTHTAG, " August only"},
    {"Sep", "SEP", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 9)", bir::MONTHTAG,
     " September only"},
    {"Oct", "OCT", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 10)", bir::MONTHTAG,
     " October only"},
    {"Nov", "NOV", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 11)", bir::MONTHTAG,
     " November only"},
    {"Dec", "DEC", birkey::BirthdayMonthKey, "(MONTH(BIR:DOB) = 12)", bir::MONTHTAG,
     " December only"},
};

// The fields the eleven columns show, left to right.
const std::vector<int> kColumnFields = {
    bir::LASTNAME, bir::FIRSTNAME, bir::SECONDNAME, bir::MONTHBORN, bir::AGE,     bir::ASAT,
    bir::DOB,      bir::STAR,      bir::MAIDENNAME, bir::PLACEBORN, bir::TIMEBORN};
// These are positions in kColumnFields: 4 is bir::AGE, 5 is bir::ASAT and 7 is bir::STAR.
// setHiddenColumns hides a column by giving it zero width, so these numbers must follow any
// reordering of the field list.
constexpr int kAgeColumn = 4;
constexpr int kAsAtColumn = 5;
constexpr int kStarColumn = 7;

// The open list, if any. A QPointer turns null when its window is destroyed, so a closed list is
// never mistaken for an open one.
QPointer<BrowseBirthdays> theList;

// Dialog units of the list's font, Arial 8 point; the window opens at the designed size but
// is never smaller than its minimum, which is a little wider.
constexpr QSize kDesignedSize(537, 330);
constexpr QSize kMinimumSize(540, 330);

// Gathers what BrowseWindow needs that is fixed for this list: names, titles, icon, column format
// and fields, tabs and sizes. It also passes the addresses of the shared birthdayListOpen and
// birthdayListThread, so the base works on those globals themselves.
BrowseWindowDesign design(Globals& shared) {
    return {BrowseBirthdays::kProcedure,
            "Browse Birthdays",
            "UserOrg.ico",
            "Birthdays",
            "Browse Birthdays",
            "Browse:2",
            {BrowseBirthdays::kProcedure, "?Browse:2"},
            BrowseBirthdays::kDesignedFormat,
            kColumnFields,
            kTabs,
            "N7",
            kDesignedSize,
            kMinimumSize,
            {950, 750},
            &shared.birthdayListOpen,
            &shared.birthdayListThread};
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

using enum FormControl;

// The panel beside the list: the highlighted person's address, buttons for what can be done
// with them, their other names, e-mail, phones, age today and notes.
constexpr FormRow kPanel[] = {
    // kind, use name, caption, cell, field, picture, tip, icon, accessible name
    {FieldText, "BIR:ADD1", "", at(0, 0, 1, 3), bir::ADD1},
    {FieldText, "BIR:ADD2", "", at(1, 0, 1, 3), bir::ADD2},
    {FieldText, "BIR:ADD3", "", at(2, 0, 1, 3), bir::ADD3},
    {FieldText, "BIR:ADD4", "", at(3, 0, 1, 3), bir::ADD4},
    {FieldText, "BIR:ADD5", "", at(4, 0, 1, 3), bir::ADD5},
    {Button, "PRTBUT", "", at(5, 0, 1, 3), -1, "", "", "Printer.ico",
     "Print this person's birthday book page"},
    {Button, "CLIPBOARDBUT", "", at(5, 0, 1, 3), -1, "",
     "Click to copy address to the Windows Clipboard.", "copy.ico"},
    {Button, "BUTTON9", "", at(5, 0, 1, 3), -1, "", "Click to view selected persons photograph.",
     "UserOrg.ico"},
    {Button, "INTERNETLINK", "", at(5, 0, 1, 3), -1, "", "Click to e-mail selected person.",
     "MyMail.ico"},
    {LineStretch, "", "", at(5, 0, 1, 3)},
    {GreyLabel, "", "nee:", at(6, 0)},
    {FieldText, "BIR:MAIDENNAME", "", at(6, 1, 1, 2), bir::MAIDENNAME},
    {GreyLabel, "", "Nick name:", at(7, 0)},
    {FieldText, "BIR:NICKNAME", "", at(7, 1, 1, 2), bir::NICKNAME},
    {GreyLabel, "", "Star:", at(8, 0)},
    {FieldText, "BIR:STAR", "", at(8, 1, 1, 2), bir::STAR},
    {FieldText, "BIR:EMAIL", "", at(9, 0, 1, 3), bir::EMAIL},
    {GreyLabel, "PHSTRG1", "Home:", at(10, 0)},
    {FieldText, "BIR:HOMEPHONE", "", at(10, 1, 1, 2), bir::HOMEPHONE},
    {GreyLabel, "PHSTRG2", "Work:", at(11, 0)},
    {FieldText, "BIR:WORKPHONE", "", at(11, 1, 1, 2), bir::WORKPHONE},
    {GreyLabel, "PHSTRG3", "Mobile:", at(12, 0)},
    {FieldText, "BIR:MOBILEPHONE", "", at(12, 1, 1, 2), bir::MOBILEPHONE},
    {GreyLabel, "PHSTRG3:2", "Fax:", at(13, 0)},
    {FieldText, "BIR:FAX", "", at(13, 1, 1, 2), bir::FAX},
    {GreyLabel, "AGESTRG", "Age today:", at(14, 0)},
    {Label, "LOC:AGESTRING", "", at(14, 1)},
    {Check, "LOC:HIDESHOWAGEYN", "", at(14, 2, 1, 1, Qt::AlignRight), -1, "", "", "",
     "Show the age today"},
    {GreyLabel, "COMMSTRG", "Comment...", at(15, 0)},
    {FieldText, "BIR:NOTES", "", at(15, 1, 1, 2), bir::NOTES},
    {Memo, "BIR:NOTESBIG", "", at(16, 0, 1, 2), -1, "", "", "", "Notes"},
    {Button, "VIEWNOTES", "", at(16, 2, 1, 1, Qt::AlignTop), -1, "",
     "View notes in resizable viewer window"},
    {GrowingRow, "", "", at(16, 0)},
};

}  // namespace

std::string mailLink(const std::string& address) {
    // Everything but the address's own characters is encoded, so a "?" or "&" in a stored
    // address cannot add a subject, copies or attachments to the message.
    const QByteArray encoded =
        QUrl::toPercentEncoding(QString::fromStdString(address), QByteArrayLiteral("@"));
    return "mailto:" + encoded.toStdString();
}

// Handed to BrowseWindow through design(). Its column headings run in the same order as
// kColumnFields, so the two must change together.
const char* const BrowseBirthdays::kDesignedFormat =
    "50L(2)|M*~Last name~L(1)@s22@41L(2)|M*~First name~L(1)@s25@41L(2)|M*~2nd "
    "name~@s25@43L(1)|M*~Month "
    "born~L(2)@s10@18C|M*~Age~L(2)@N3B@42C|M*~as "
    "at...~L(1)@D017B@41C|M*~Born~L(2)@D017B@44L(1)|M*~Star~L(2)@"
    "s12@41L(2)|M*~Maiden~@s22@71L(2)|M*~Place born~@s65@28L(2)|M*~Time born~@T3B@";

BrowseBirthdays* BrowseBirthdays::start(AppContext& app, QMdiArea* area) {
    return startIn(app, area, theList);
}

// expandedTo takes the larger of each dimension, so (537, 330) against (540, 330) gives 540 by 330
// dialog units, converted to pixels with the list's 8-point font.
QSize BrowseBirthdays::designedPixelSize() {
    return DialogUnits(QFont(QStringLiteral("Arial"), 8))
        .toPixels(kDesignedSize.expandedTo(kMinimumSize));
}

// The base opens the thread's birthday file with this list's design. locale_ is captured once, for
// the date that copyAddress formats.
BrowseBirthdays::BrowseBirthdays(AppContext& app, ThreadContext& thread)
    : BrowseWindow(app, thread, thread.files().birthdays(), design(app.shared)),
      app_(app),
      thread_(thread),
      locale_(conventionsOfUserLocale()) {
    // The age button is not kept as a member because only its click handler uses it. The stars
    // button is kept, since refresh shows it on the name tab only.
    auto* ageButton = new QPushButton(QStringLiteral("Show/Hide age as at..."), this);
    ageButton->setObjectName(QStringLiteral("SHOWAGEBUT"));
    starButton_ = new QPushButton(QStringLiteral("Show/Hide Stars"), this);
    starButton_->setObjectName(QStringLiteral("STARBUT"));

    auto* under = new QHBoxLayout;
    under->addWidget(ageButton);
    under->addWidget(starButton_);
    under->addStretch(1);
    under->addWidget(insert_);
    under->addWidget(change_);
    under->addWidget(delete_);
    auto* left = new QVBoxLayout;
    left->addWidget(tabs_);
    left->addWidget(list_, 1);
    left->addLayout(under);
    // The record count at the top right, beside the tab row.
    auto* right = new QVBoxLayout;
    right->addWidget(countLabel_);
    right->addWidget(buildPanel(), 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(close_);
    closeRow->addWidget(help_);
    right->addLayout(closeRow);
    // The stretch factors 341 and 196 split any spare width between the list side and the panel
    // side in that ratio.
    auto* all = new QHBoxLayout(this);
    // The tab sheet takes 341 of the window's 537 dialog units, the panel the rest.
    all->addLayout(left, 341);
    all->addLayout(right, 537 - 341);

    // Each toggle flips its flag and calls refresh, which reapplies every column width through
    // setHiddenColumns. Focus then returns to the table so the keyboard keeps working on the list.
    connect(ageButton, &QPushButton::clicked, this, [this] {
        ageColumnsHidden_ = !ageColumnsHidden_;
        refresh();
        list_->table()->setFocus();
    });
    connect(starButton_, &QPushButton::clicked, this, [this] {
        starColumnHidden_ = !starColumnHidden_;
        refresh();
        list_->table()->setFocus();
    });
}

RecordBuffer& BrowseBirthdays::person() {
    return record();
}

QWidget* BrowseBirthdays::buildPanel() {
    auto* panel = new QGroupBox(this);
    panel->setObjectName(QStringLiteral("PANEL1"));
    // buildFormTable reports each control it makes. The FieldText ones are kept by field number as
    // QLabel, so refresh can fill every one of them in a single loop.
    const FormControls c =
        buildFormTable(panel, kPanel, [this](const FormRow& row, QWidget* control) {
            if (row.kind == FormControl::FieldText)
                fieldLabels_[row.field] = static_cast<QLabel*>(control);
        });
    // Controls are looked up by their use names from kPanel, so a row renamed in the table must be
    // renamed here too.
    copyButton_ = c.get<QPushButton>("CLIPBOARDBUT");
    ageLine_ = c.get<QLabel>("LOC:AGESTRING");
    ageLine_->setTextFormat(Qt::PlainText);
    // The line's length changes with the box; the panel's columns must not, so the line
    // always has room for its longest text.
    ageLine_->setMinimumWidth(ageLine_->fontMetrics().horizontalAdvance(
        QStringLiteral("To show current age tick box >")));
    ageLine_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    ageBox_ = c.get<QCheckBox>("LOC:HIDESHOWAGEYN");
    notesBox_ = c.get<QPlainTextEdit>("BIR:NOTESBIG");
    notesBox_->setReadOnly(true);
    notesButton_ = c.get<QPushButton>("VIEWNOTES");
    notesButton_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    auto* mail = c.get<QPushButton>("INTERNETLINK");
    mail->setCursor(Qt::PointingHandCursor);

    connect(ageBox_, &QCheckBox::toggled, this, &BrowseBirthdays::refreshAgeLine);
    connect(copyButton_, &QPushButton::clicked, this, &BrowseBirthdays::copyAddress);
    connect(mail, &QPushButton::clicked, this, &BrowseBirthdays::startEmail);
    connect(c.get<QPushButton>("BUTTON9"), &QPushButton::clicked, this,
            &BrowseBirthdays::showPhotograph);
    connect(notesButton_, &QPushButton::clicked, this, &BrowseBirthdays::showNotes);
    connect(c.get<QPushButton>("PRTBUT"), &QPushButton::clicked, this,
            &BrowseBirthdays::printPerson);
    return panel;
}

// birthdayRowMark judges the row's values against today's date, and markColour turns that mark
// into the row's colour.
QColor BrowseBirthdays::rowColour(const RecordValues& v) const {
    return markColour(birthdayRowMark(v, app().ui.clock.today()));
}

// The detail panel, the age line and the switchable columns follow the highlighted person.
void BrowseBirthdays::refresh() {
    RecordBuffer& p = person();
    // The notes-viewer and copy buttons are hidden when there are no notes or no first address
    // line.
    starButton_->setVisible(currentTab() == 0);
    for (auto& [f, label] : fieldLabels_) label->setText(q(p.text(f)));
    notesBox_->setPlainText(q(p.memo()));
    notesButton_->setVisible(!isBlank(p.memo()));
    copyButton_->setVisible(!isBlank(p.text(bir::ADD1)));
    refreshAgeLine();
    setHiddenColumns();
}

// The checkbox wins over everything, then an exclusion flag of 1, then the computed age or the
// missing-date note; the age is counted to today, not to the record's current date. For example, a
// date of birth with UPDATEAGE 1 and no current date first gets "No date(s) entered.", which the
// excluded text then replaces. With both dates set and an UPDATEAGE other than 0 or 1, the line
// stays empty.
void BrowseBirthdays::refreshAgeLine() {
    const RecordBuffer& p = person();
    std::string line;
    if (p.date(bir::DOB) > 0 && p.number(bir::UPDATEAGE) == 0) {
        line = ageText(p.date(bir::DOB), app().ui.clock.today());
    } else if (p.date(bir::DOB) == 0 || p.date(bir::ASAT) == 0) {
        line = "No date(s) entered.";
    }
    if (p.number(bir::UPDATEAGE) == 1) line = "n/a - Set as excluded.";
    if (!ageBox_->isChecked()) line = "To show current age tick box >";
    ageLine_->setText(q(line));
}

// Widths are in dialog units, and 0 hides a column. Both flags start true, so the age, as-at and
// star columns open hidden.
void BrowseBirthdays::setHiddenColumns() {
    list_->setColumnWidthUnits(kAgeColumn, ageColumnsHidden_ ? 0 : 18);
    list_->setColumnWidthUnits(kAsAtColumn, ageColumnsHidden_ ? 0 : 41);
    list_->setColumnWidthUnits(kStarColumn, starColumnHidden_ ? 0 : 38);
}

// Records whether the coming form adds or changes a person. UpdateBirthdays reads this flag when
// its Current Date entry gains focus. Other requests leave the flag as it was.
void BrowseBirthdays::beforeForm(std::uint8_t request) {
    if (request == InsertRecord) app().shared.newBirthday = true;
    if (request == ChangeRecord) app().shared.newBirthday = false;
}

void BrowseBirthdays::runForm(std::uint8_t, std::function<void(std::uint8_t)> done) {
    UpdateBirthdays::run(app(), thread(), this, std::move(done));
}

// The clipboard gets seven CRLF-ended lines: today's date in picture D18, a blank line, then the
// five trimmed address lines, with empty lines kept. The message shows the same text with
// ten-space indents between "|" separators.
void BrowseBirthdays::copyAddress() {
    const RecordBuffer& p = person();
    const std::string day(
        trimRight(formatDate(*parsePicture("D18"), app().ui.clock.today(), locale_)));
    std::string clip = day + "\r\n\r\n";
    std::string shown = "          " + day + "||";
    for (int f : {bir::ADD1, bir::ADD2, bir::ADD3, bir::ADD4, bir::ADD5}) {
        const std::string line(trimRight(p.text(f)));
        clip += line + "\r\n";
        shown += "          " + line + "|";
    }
    shown += "||||The above can now be 'Pasted' to your document.";
    app().ui.clipboard.setText(clip);
    app().ui.messages.show({"Sent to Clipboard...", shown, MessageIcon::Information});
    list_->table()->setFocus();
}

void BrowseBirthdays::startEmail() {
    // Loading the highlighted row first makes the address belong to the row the user sees. Without
    // an address, any answer but the first button stops here; going on opens a message with no
    // recipient. A false return from shell.open brings up the warning.
    list_->loadHighlighted();
    const std::string address(trimRight(person().text(bir::EMAIL)));
    if (address.empty()) {
        const int answer = app().ui.messages.show(
            {"Please note...",
             "The selected person does not have an e-mail address.||Do you want to continue?",
             MessageIcon::Question, "&Yes|&No", 1});
        if (answer != 1) {
            list_->table()->setFocus();
            return;
        }
    }
    if (!app().ui.shell.open(mailLink(address))) {
        app().ui.messages.show({"Please note...",
                                "No e-mail program could be started.||Please check that an "
                                "e-mail program is set up on this computer.",
                                MessageIcon::Exclamation});
    }
    list_->table()->setFocus();
}

void BrowseBirthdays::showPhotograph() {
    const RecordBuffer& p = person();
    const std::string path(trimRight(p.text(bir::PHOTOIMAGEPATH)));
    // An empty path only gives a hint. Otherwise the path and clip name go into the shared
    // globals, which the viewer can reach through app, and the viewer runs through callOnThread
    // with its completion callback.
    if (path.empty()) {
        app().ui.messages.show(
            {"Please note...",
             "No photograph to display.||To add select [Change] then the [Photograph] tab.",
             MessageIcon::Information});
        return;
    }
    app().shared.shownPhotoPath = path;
    app().shared.shownPhotoName = trimRight(p.text(bir::CLIPNAME));
    list_->loadHighlighted();
    callOnThread([this](std::function<void()> done) {
        Win_ViewImages::run(app(), thread(), this, std::move(done));
    });
}

void BrowseBirthdays::showNotes() {
    list_->loadHighlighted();
    callOnThread([this](std::function<void()> done) {
        Win_ViewNotes::run(app(), thread(), this, std::move(done));
    });
}

void BrowseBirthdays::printPerson() {
    // The person page needs a date of birth, so without one only a note is shown. If the print
    // procedure cannot be started, done is called at once so the callOnThread call is not left
    // waiting.
    if (person().date(bir::DOB) == 0) {
        app().ui.messages.show({"Please note...",
                                "No Date of Birth for the selected person.||This report requires "
                                "that a 'Date Born:' be "
                                "entered.",
                                MessageIcon::Information});
        list_->table()->setFocus();
        return;
    }
    app().shared.shownPhotoPath = std::string(trimRight(person().text(bir::PHOTOIMAGEPATH)));
    list_->loadHighlighted();
    callOnThread([this](std::function<void()> done) {
        if (!app().procedures.start(kPersonPageProcedure, {this, &thread(), done})) done();
    });
}

}  // namespace ntx
