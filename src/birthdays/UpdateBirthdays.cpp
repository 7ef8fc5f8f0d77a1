/*
 * Runs the add and edit form for one person of the birthday file on UpdateForm, which binds the
 * entries built from the row tables to fields of the record buffer. The methods here keep derived
 * values in step with what is typed: the age and current date after a date of birth, the clip
 * names after the names, the address name and e-mail form, and the birthday fields on reset and on
 * OK. Most handlers first call updateRecordFromWindow so the buffer holds the window's text,
 * return if that fails, then change the record and redisplay it. The photograph tab draws the file
 * the record names into a fixed square, and eventFilter lets the calendar and file buttons act
 * when they gain focus.
 */
#include "birthdays/UpdateBirthdays.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include "birthdays/Win_ViewImages.h"
#include "data/BirthdayFile.h"
#include "data/Globals.h"
#include "data/PersonCalculations.h"
#include "platform/format/Text.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/FormTable.h"
#include "platform/qt/GreyControls.h"
#include "platform/qt/WaitCursor.h"
#include "platform/qt/images/ImageFile.h"

namespace ntx {
namespace {

constexpr const char* kDateTip = "Select date from calendar";
constexpr const char* kPhoneTip = "Format number to your preference using spaces";
constexpr const char* kAddressTip = "Include Zip/Postal code if applicable";
// The photograph file dialog's mask, as the window describes it.
constexpr const char* kPhotoMask = "*.bmp; *.gif; *.wmf;*.pcx; *.jpg";
// The side of the square picture area. It is converted to pixels with the form's font wherever it
// is used.
constexpr int kPictureArea = 110;  // dialog units, across and down

// "Image Files (*.bmp *.gif ...)" as the file dialog takes its filters.
std::string photoFilter() {
    // Splits the mask on ";" and trims each piece, so the mask gives "Image Files (*.bmp *.gif
    // *.wmf *.pcx *.jpg)". Empty pieces, such as one after a trailing ";", are dropped.
    QStringList patterns;
    for (const QString& p : QString::fromLatin1(kPhotoMask).split(QLatin1Char(';'))) {
        if (!p.trimmed().isEmpty()) patterns << p.trimmed();
    }
    return QStringLiteral("Image Files (%1)").arg(patterns.join(QLatin1Char(' '))).toStdString();
}

using enum FormControl;

// The first tab. Star sign and age stand in the last column beside the date lines; the
// derived month and day of birth travel in entries that are never shown.
constexpr FormRow kBirthdayTab[] = {
    // kind, use name, caption, cell, field, picture, tip
    {Prompt, "BIR:LASTNAME:PROMPT", "&Last name:", at(0, 0)},
    {Entry, "BIR:LASTNAME", "", at(0, 1, 1, 3), bir::LASTNAME, "S30"},
    {Prompt, "BIR:FIRSTNAME:PROMPT", "&First name(s):", at(1, 0)},
    {Entry, "BIR:FIRSTNAME", "", at(1, 1, 1, 3), bir::FIRSTNAME, "s25"},
    {Prompt, "BIR:MAIDENNAME:PROMPT", "&Maiden name:", at(2, 0)},
    {Entry, "BIR:MAIDENNAME", "", at(2, 1, 1, 2), bir::MAIDENNAME, "s22"},
    {GreyLabel, "", "(if applicable)", at(2, 3)},
    {Prompt, "BIR:DOB:PROMPT", "D&ate Born:", at(3, 0)},
    {Entry, "BIR:DOB", "", at(3, 1), bir::DOB, "D17B", "For 1st January 1911 enter 01011911"},
    {Button, "CALENDAR", "...", at(3, 2, 1, 1, Qt::AlignLeft), -1, "", kDateTip},
    {Prompt, "", "Star:", at(3, 3)},
    {Display, "BIR:STAR", "", at(3, 3), bir::STAR, "s12"},
    {Prompt, "BIR:ASAT:PROMPT", "C&urrent Date:", at(4, 0)},
    {Entry, "BIR:ASAT", "", at(4, 1), bir::ASAT, "D017B"},
    {Button, "CALENDAR:2", "...", at(4, 2), -1, "", kDateTip},
    {Button, "TODAYBUT", "Today", at(4, 2), -1, "",
     "Click to use todays date as the Current Date."},
    {LineStretch, "", "", at(4, 2)},
    {Prompt, "", "Age:", at(4, 3)},
    {Display, "BIR:AGE:2", "", at(4, 3), bir::AGE, "N3B"},
    {Prompt, "BIR:NOTES:PROMPT", "&Comment:", at(5, 0)},
    {Entry, "BIR:NOTES", "", at(5, 1, 1, 2), bir::NOTES, "s45"},
    {GreyLabel, "", "(optional)", at(5, 3)},
    {Check, "BIR:SKIPPRINTBIRTH", "  E&xclude this person from printed reports?", at(6, 1, 1, 3),
     bir::SKIPPRINTBIRTH, "", "To exclude from Birthday reports tick this box."},
    {Check, "BIR:UPDATEAGE", "  &Exclude from auto age updates (use if deceased)", at(7, 1, 1, 3),
     bir::UPDATEAGE, "", "Applies if deceased"},
    {GrowingRow, "", "", at(8, 0)},
    {Entry, "BIR:AGE", "", kHidden, bir::AGE, "N4"},
    {Prompt, "BIR:MONTHBORN:PROMPT", "&Born:", kHidden},
    {Entry, "BIR:MONTHBORN", "", kHidden, bir::MONTHBORN, "s10"},
    {Prompt, "BIR:DAYBORN:PROMPT", "&on:", kHidden},
    {Entry, "BIR:DAYBORN", "", kHidden, bir::DAYBORN, "s4"},
};

// The second tab: optional details, a prompt, an entry and sometimes a note a line.
constexpr FormRow kOtherTab[] = {
    {Label, "", "Optional additional information...", at(0, 0, 1, 3)},
    {Prompt, "BIR:SECONDNAME:PROMPT", "&Second name:", at(1, 0)},
    {Entry, "BIR:SECONDNAME", "", at(1, 1), bir::SECONDNAME, "s25"},
    {Prompt, "BIR:NICKNAME:PROMPT", "Nic&k name:", at(2, 0)},
    {Entry, "BIR:NICKNAME", "", at(2, 1), bir::NICKNAME, "s25"},
    {Prompt, "BIR:TIMEBORN:PROMPT", "Time Born:", at(3, 0)},
    {Entry, "BIR:TIMEBORN", "", at(3, 1), bir::TIMEBORN, "T7B"},
    {GreyLabel, "", "(example: 12:30a for am or p for pm)", at(3, 2)},
    {Prompt, "BIR:PLACEBORN:PROMPT", "Place Born:", at(4, 0)},
    {Entry, "BIR:PLACEBORN", "", at(4, 1), bir::PLACEBORN, "s65"},
    {Prompt, "BIR:ADD1:PROMPT", "&Address name:", at(5, 0)},
    {Entry, "BIR:ADD1", "", at(5, 1), bir::ADD1, "s55", "  Change to Mr/Mrs etc. if you wish."},
    {GreyLabel, "", "< edit?  (ie. change to Mr/Mrs)", at(5, 2)},
    {Prompt, "BIR:ADD2:PROMPT", "Address line &1:", at(6, 0)},
    {Entry, "BIR:ADD2", "", at(6, 1), bir::ADD2, "s30"},
    {Prompt, "BIR:ADD3:PROMPT", "line &2:", at(7, 0)},
    {Entry, "BIR:ADD3", "", at(7, 1), bir::ADD3, "s30", kAddressTip},
    {Prompt, "BIR:ADD4:PROMPT", "line &3:", at(8, 0)},
    {Entry, "BIR:ADD4", "", at(8, 1), bir::ADD4, "s30", kAddressTip},
    {Prompt, "BIR:ADD5:PROMPT", "line &4:", at(9, 0)},
    {Entry, "BIR:ADD5", "", at(9, 1), bir::ADD5, "s30", kAddressTip},
    {Prompt, "BIR:HOMEPHONE:PROMPT", "&Home phone:", at(10, 0)},
    {Entry, "BIR:HOMEPHONE", "", at(10, 1), bir::HOMEPHONE, "s25", kPhoneTip},
    {Prompt, "BIR:WORKPHONE:PROMPT", "&Work phone:", at(11, 0)},
    {Entry, "BIR:WORKPHONE", "", at(11, 1), bir::WORKPHONE, "s25", kPhoneTip},
    {Prompt, "BIR:MOBILEPHONE:PROMPT", "&Mobile phone:", at(12, 0)},
    {Entry, "BIR:MOBILEPHONE", "", at(12, 1), bir::MOBILEPHONE, "s25", kPhoneTip},
    {Prompt, "BIR:FAX:PROMPT", "&Fax No:", at(13, 0)},
    {Entry, "BIR:FAX", "", at(13, 1), bir::FAX, "s25", kPhoneTip},
    {Prompt, "BIR:EMAIL:PROMPT", "&e-mail address:", at(14, 0)},
    {Entry, "BIR:EMAIL", "", at(14, 1), bir::EMAIL, "s55", "e-mail address"},
    {GrowingRow, "", "", at(15, 0)},
};

// The photograph tab: the picture area (made by the form) with its buttons beside it.
constexpr FormRow kPhotographTab[] = {
    {Made, "REGION1", "", at(1, 0, 4, 1, Qt::AlignLeft | Qt::AlignTop)},
    {Button, "LOOKUPFILE", "Select Photograph", at(1, 1), -1, "", "Select image to display.",
     "Magnifier"},
    {Button, "TESTVIEW", "Test in viewing window", at(2, 1), -1, "",
     "Click to test in viewing window.", "UserOrg.ico"},
    {Button, "REMOVEBUT", "Remove Photograph", at(3, 1), -1, "", "", "RedCross"},
    {Button, "BUTTON9", "", at(1, 2, 1, 1, Qt::AlignLeft), -1, "", "Sample button only",
     "UserOrg.ico"},
    {Prompt, "BIR:PHOTOIMAGEPATH:PROMPT", "Photo Path:", at(5, 0, 1, 3)},
    {Entry, "BIR:PHOTOIMAGEPATH", "", at(5, 0, 1, 3), bir::PHOTOIMAGEPATH, "s127", "", "", "", 1},
    {GreyLabel, "LOC:LOADING", "", at(6, 1, 1, 2)},
    {GreyLabel, "", "File types can be: jpg, bmp, gif, wmf, pcx", at(0, 0, 1, 3)},
    {GrowingRow, "", "", at(4, 0)},
};

}  // namespace

void UpdateBirthdays::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                          std::function<void(std::uint8_t)> done) {
    // The form is made on the heap and started at once, and done travels on to UpdateForm.
    auto* form = new UpdateBirthdays(app, thread, owner, std::move(done));
    form->start();
}

UpdateBirthdays::UpdateBirthdays(AppContext& app, ThreadContext& thread, QWidget* owner,
                                 std::function<void(std::uint8_t)> done)
    : UpdateForm(app, thread, thread.files().birthdays(), kProcedure, owner, std::move(done)),
      app_(app),
      thread_(thread) {
    // The font must be set before build, because buildPhotographTab sizes the picture area with
    // DialogUnits of font().
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowIcon(artworkIcon(QStringLiteral("UserOrg.ico")));
    setBackgroundPicture(this, QStringLiteral("WinBG3.bmp"));
    setWindowTitle(QStringLiteral("Update Birthdays"));
    setCaptions(QStringLiteral("Add Birthday"), QStringLiteral("Edit Birthday"),
                QStringLiteral("View"));
    setHelp(kProcedure, "Update Birthdays");
    setDesignedSize(QSize(337, 236));
    build();
}

void UpdateBirthdays::build() {
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("CURRENTTAB"));
    // Tabs are added in display order. layOut then hands the tab widget to the base for placing.
    tabs->addTab(buildBirthdayTab(), QStringLiteral("&Birthday details..."));
    tabs->addTab(buildOtherTab(), QStringLiteral("Other &details..."));
    tabs->addTab(buildNotesTab(), QStringLiteral("&Notes..."));
    tabs->addTab(buildPhotographTab(), QStringLiteral("&Photograph"));

    okButton()->setToolTip(QStringLiteral("Save "));
    cancelButton()->setToolTip(QStringLiteral("Abort"));
    layOut(tabs);
}

QWidget* UpdateBirthdays::buildBirthdayTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TAB:1"));
    // buildPage makes the controls of kBirthdayTab and returns them for lookup by use name, so the
    // names used below must match the table.
    const FormControls c = buildPage(tab, kBirthdayTab);
    auto* today = c.get<QPushButton>("TODAYBUT");
    today->setFont(QFont(QStringLiteral("Arial"), 7));
    // The calendar buttons are kept so eventFilter can recognise them, and they are filtered so
    // their focus events reach it.
    calendar_ = c.get<QPushButton>("CALENDAR");
    calendar2_ = c.get<QPushButton>("CALENDAR:2");
    connect(calendar_, &QPushButton::clicked, this, &UpdateBirthdays::pickDateOfBirth);
    connect(calendar2_, &QPushButton::clicked, this, &UpdateBirthdays::pickCurrentDate);
    calendar_->installEventFilter(this);
    calendar2_->installEventFilter(this);
    // Today first saves the window into the record and does nothing if that fails. It then sets
    // the current date to today, recalculates the age and redisplays the window.
    connect(today, &QPushButton::clicked, this, [this] {
        if (!updateRecordFromWindow()) return;
        record().setDate(bir::ASAT, app().ui.clock.today());
        recalculate();
    });
    setFirstFocus(c.get("BIR:LASTNAME"));
    return tab;
}

QWidget* UpdateBirthdays::buildOtherTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TAB2"));
    const FormControls c = buildPage(tab, kOtherTab);
    // Fifteen lines: packed closely, so that the form keeps its designed height.
    c.grid()->setVerticalSpacing(1);
    c.grid()->setContentsMargins(6, 4, 6, 2);
    return tab;
}

QWidget* UpdateBirthdays::buildNotesTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TAB3:2"));
    // Unlike the table rows, the notes editor is bound to the record's memo by bindMemo.
    auto* notes = bindMemo(new QPlainTextEdit(tab));
    notes->setObjectName(QStringLiteral("BIR:NOTESBIG"));
    notes->setToolTip(QStringLiteral("Any other extra information (optional)"));
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(notes);
    return tab;
}

QWidget* UpdateBirthdays::buildPhotographTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("PICTAB"));
    const DialogUnits du(font());

    // region_ is made here, before buildPage, and is named REGION1, the use name of the table's
    // Made row that stands for the picture area. It is fixed at 110 by 110 dialog units.
    region_ = new QWidget(tab);
    region_->setObjectName(QStringLiteral("REGION1"));
    region_->setFixedSize(du.toPixels(QSize(kPictureArea, kPictureArea)));
    // The picture area is framed, with a word in it while there is no photograph.
    auto* frame = new QFrame(region_);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(region_->rect());
    noPhoto_ = new QLabel(QStringLiteral("No photograph"), frame);
    noPhoto_->setObjectName(QStringLiteral("NOPHOTO"));
    noPhoto_->setAlignment(Qt::AlignCenter);
    noPhoto_->setGeometry(frame->rect());
    makeGrey(noPhoto_);
    // The image label starts at zero size, and fitPicture sizes it only when a picture loads. The
    // "No photograph" word shows while the label is empty.
    image_ = new QLabel(region_);
    image_->setObjectName(QStringLiteral("IMAGE1"));
    image_->setScaledContents(true);
    image_->resize(0, 0);

    const FormControls c = buildPage(tab, kPhotographTab);
    lookupFile_ = c.get<QPushButton>("LOOKUPFILE");
    loading_ = c.get<QLabel>("LOC:LOADING");
    connect(lookupFile_, &QPushButton::clicked, this, &UpdateBirthdays::selectPhotograph);
    lookupFile_->installEventFilter(this);
    connect(c.get<QPushButton>("TESTVIEW"), &QPushButton::clicked, this,
            &UpdateBirthdays::testView);
    connect(c.get<QPushButton>("REMOVEBUT"), &QPushButton::clicked, this,
            &UpdateBirthdays::removePhotograph);
    // This sample button only explains that the working button sits in the birthday list.
    connect(c.get<QPushButton>("BUTTON9"), &QPushButton::clicked, this, [this] {
        app().ui.messages.show({"Sample button only...",
                                "Use this same button from the Browse Birthdays window to |view "
                                "the selected persons photograph.|| The printed report from that "
                                "window also includes the photograph.",
                                MessageIcon::Information});
    });
    return tab;
}

// ---- Derivations ----

void UpdateBirthdays::primeRecord() {
    // Clears both exclusion flags, so their boxes start unticked.
    record().setNumber(bir::UPDATEAGE, 0);
    record().setNumber(bir::SKIPPRINTBIRTH, 0);
}

void UpdateBirthdays::windowReset() {
    // Recomputes the derived birthday fields from the record.
    deriveBirthdayFields(record());
}

void UpdateBirthdays::recalculate() {
    // The age is recalculated from the record, then the whole window is redisplayed so the Age
    // display follows.
    recalculateAge(record());
    display();
}

void UpdateBirthdays::dateOfBirthAccepted() {
    // A date of birth with no current date gets today, so there is always a date to count the age
    // to. For example, typing a date of birth under a blank Current Date fills in today. An
    // existing current date is kept.
    if (record().date(bir::DOB) > 0 && record().date(bir::ASAT) == kNoDate) {
        record().setDate(bir::ASAT, app().ui.clock.today());
    }
    recalculate();
}

void UpdateBirthdays::entryFocused(int field) {
    switch (field) {
        // Clip names and the address name are prepared as their entries gain focus, so the user
        // sees the default and can edit it.
        case bir::LASTNAME:
        case bir::FIRSTNAME:
            composeClipNames(record());
            break;
        case bir::ASAT:
            // Only when adding, as the birthday list's beforeForm records, and only while the
            // field is empty, does Current Date take the date the program started. When editing,
            // this entry is never filled on focus.
            if (app().shared.newBirthday && record().date(bir::ASAT) == kNoDate) {
                record().setDate(bir::ASAT, app().shared.programStartDate);
                displayField(bir::ASAT);
            }
            break;
        case bir::ADD1:
            defaultAddressName(record());
            displayField(bir::ADD1);
            break;
        default:
            break;
    }
}

void UpdateBirthdays::fieldAccepted(int field) {
    switch (field) {
        // The same derivations run as entries are accepted. The names rebuild the clip names, the
        // date of birth may default the current date, and the e-mail entry is rewritten to what
        // emailAddressForm returns.
        case bir::LASTNAME:
        case bir::FIRSTNAME:
            composeClipNames(record());
            break;
        case bir::DOB:
            dateOfBirthAccepted();
            break;
        case bir::ASAT:
            recalculate();
            break;
        case bir::EMAIL:
            record().setText(bir::EMAIL, emailAddressForm(record().text(bir::EMAIL)));
            displayField(bir::EMAIL);
            break;
        default:
            break;
    }
}

bool UpdateBirthdays::checkEntries() {
    RecordBuffer& r = record();
    // At least one name is needed. If both are empty, the check fails and focus moves to Last
    // name.
    if (r.text(bir::LASTNAME).empty() && r.text(bir::FIRSTNAME).empty()) {
        app().ui.messages.show({"Please note...", "At least a 'First' or 'Last' name is required.",
                                MessageIcon::Exclamation});
        moveFocusTo(entryOf(bir::LASTNAME));
        return false;
    }
    const Date dob = r.date(bir::DOB);
    // With a date of birth, an earlier current date fails. For example, a birth on 5 June 1990
    // with a current date of 1 January 1990 is refused.
    if (dob > 0 && r.date(bir::ASAT) < dob) {
        app().ui.messages.show(
            {"Please correct...",
             " The 'Date Born' can not be a future date.|| Is the 'Current' date correct?",
             MessageIcon::Exclamation});
        moveFocusTo(entryOf(bir::DOB));
        return false;
    }
    // Without a date of birth the check passes, but any current date is cleared and redisplayed.
    if (dob == kNoDate && r.date(bir::ASAT) > 0) {
        // A "Current Date" without a date of birth is not kept.
        r.setDate(bir::ASAT, kNoDate);
        displayField(bir::ASAT);
    }
    return true;
}

void UpdateBirthdays::okAccepted() {
    // Every derivation runs once more on OK. Values that depend on entries the user never visited,
    // such as the address name or the clip names, are still filled.
    defaultAddressName(record());
    composeClipNames(record());
    deriveBirthdayFields(record());
    display();
}

// ---- Calendars ----

void UpdateBirthdays::pickDateOfBirth() {
    // A cancelled picker leaves the date as it was. The window is still reset and the date of
    // birth treated as accepted, so a typed date still gets its current date and age.
    if (!updateRecordFromWindow()) return;
    if (const auto picked = app().ui.dates.pickDate("Select a Date", record().date(bir::DOB))) {
        record().setDate(bir::DOB, *picked);
        displayField(bir::DOB);
    }
    resetWindow();
    dateOfBirthAccepted();
}

void UpdateBirthdays::pickCurrentDate() {
    if (!updateRecordFromWindow()) return;
    // As with the date of birth, the age is recalculated even when the picker is cancelled.
    if (const auto picked = app().ui.dates.pickDate("Select a Date", record().date(bir::ASAT))) {
        record().setDate(bir::ASAT, *picked);
        displayField(bir::ASAT);
    }
    resetWindow();
    recalculate();
}

// ---- Photograph ----

void UpdateBirthdays::selectPhotograph() {
    if (!updateRecordFromWindow()) return;
    // The file dialog opens in the Images folder under the program's folder.
    const std::string folder = (app().folder / "Images").string();
    if (const auto chosen = app().ui.files.openFile("Photograph", folder, photoFilter())) {
        // The capacity counts characters, not bytes. For example, with a capacity of 127 a
        // 130-character path is refused and the old path stays.
        const int capacity = record().def().fields[bir::PHOTOIMAGEPATH].capacity();
        if (characterCount(*chosen) > static_cast<std::size_t>(capacity)) {
            // A path cut short would name another file, or none.
            app().ui.messages.show(
                {"Please note...",
                 "The path of this picture is longer than " + std::to_string(capacity) +
                     " characters and cannot be kept:|" + *chosen +
                     "||Please move the picture to a folder with a shorter path.",
                 MessageIcon::Exclamation});
        } else {
            record().setText(bir::PHOTOIMAGEPATH, *chosen);
            displayField(bir::PHOTOIMAGEPATH);
        }
    }
    // The picture is redrawn however the dialog ended, so the area shows the path the record now
    // holds.
    showPicture();
}

void UpdateBirthdays::showPicture() {
    {
        // The inner block ends the wait cursor and clears the loading note before
        // updateRecordFromWindow runs. repaint draws the note at once, since loading blocks the
        // event loop until it finishes.
        const WaitCursor wait;
        loading_->setText(QStringLiteral("Loading image - please wait..."));
        loading_->repaint();
        fitPicture();
        loading_->clear();
        loading_->repaint();
    }
    updateRecordFromWindow();
}

void UpdateBirthdays::fitPicture() {
    const WaitCursor wait;
    // The stored path is resolved against the program's folder, and a file that fails to load
    // gives a null image.
    const QImage picture =
        loadImageFile(imagePathIn(app().folder, record().text(bir::PHOTOIMAGEPATH)));
    const DialogUnits du(font());
    const QSize area(kPictureArea, kPictureArea);
    region_->setFixedSize(du.toPixels(area));
    // fitImageSize gives the picture's size in dialog units within the square. A null picture or
    // an empty size clears the label to zero size instead.
    const QSize units = fitImageSize(picture.size(), area);
    if (picture.isNull() || units.isEmpty()) {
        image_->clear();
        image_->resize(0, 0);
    } else {
        const QSize pixels = du.toPixels(units);
        // The picture is scaled to exactly the fitted size, so any keeping of proportions rests
        // with fitImageSize. The label sits at the area's top left.
        image_->setPixmap(QPixmap::fromImage(
            picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        image_->setGeometry(QRect(QPoint(0, 0), pixels));
    }
    // The word would show through around a picture smaller than the area.
    noPhoto_->setHidden(!image_->size().isEmpty());
}

void UpdateBirthdays::testView() {
    // inViewer_ stops a second viewer from being started while one is open.
    if (!updateRecordFromWindow() || inViewer_) return;
    const std::string path(trimRight(record().text(bir::PHOTOIMAGEPATH)));
    if (isBlank(path)) {
        app().ui.messages.show({"No Photograph?", "Use the [Select Photograph] button to add.",
                                MessageIcon::Question});
        moveFocusTo(lookupFile_);
        return;
    }
    app().shared.shownPhotoPath = path;
    app().shared.shownPhotoName = trimRight(record().text(bir::CLIPNAME));
    inViewer_ = true;
    // The callback holds a QPointer because the form may be gone when the viewer closes. If the
    // form remains, the callback clears inViewer_ and resets the window.
    Win_ViewImages::run(app(), thread(), this, [form = QPointer<UpdateBirthdays>(this)] {
        if (!form) return;
        form->inViewer_ = false;
        form->resetWindow();
    });
}

void UpdateBirthdays::removePhotograph() {
    if (!updateRecordFromWindow()) return;
    const int answer = app().ui.messages.show(
        {"Please confirm...",
         "Remove this photograph from view?||This does not delete the photograph from your "
         "computer.",
         MessageIcon::Question, "&Yes|&No", 1});
    // Answer 1, the first button, clears the path, and any other answer changes nothing and says
    // so. The picture is refitted either way, so the area matches the record.
    if (answer == 1) {
        record().setText(bir::PHOTOIMAGEPATH, "");
        displayField(bir::PHOTOIMAGEPATH);
    } else {
        app().ui.messages.show(
            {"Aborted...", "No changes have been made.", MessageIcon::Information});
    }
    fitPicture();
    updateRecordFromWindow();
}

// ---- Events ----

bool UpdateBirthdays::eventFilter(QObject* watched, QEvent* event) {
    // Focus that arrives because the window was activated or a popup closed does not count. Focus
    // by click or Tab on a calendar or file button runs the same step as leaving the related
    // entry. The event always goes on to UpdateForm.
    if (event->type() == QEvent::FocusIn && !isHidden()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool byUser = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        // Any event on these buttons counts, the focus arriving included.
        if (byUser && watched == calendar_) dateOfBirthAccepted();
        if (byUser && watched == calendar2_) recalculate();
        if (byUser && watched == lookupFile_) showPicture();
    }
    return UpdateForm::eventFilter(watched, event);
}

}  // namespace ntx
