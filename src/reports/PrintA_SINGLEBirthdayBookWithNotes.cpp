/*
 * Builds the one-page-per-person birthday book. design() lays out a full-page detail band with a
 * photo frame, the person's fields and labels, a combined born line and a fixed notes box. step()
 * turns each row into a vector of slot values. begin() must run before step() and headerValues(),
 * because both read the locale and run values it stores in start_. The selected person's
 * photograph path is the one captured at begin(); everyone else's comes from their own record.
 * finished() then empties the shared path.
 */
#include "reports/PrintA_SINGLEBirthdayBookWithNotes.h"

#include <QImage>
#include <array>

#include "data/BirthdayFile.h"
#include "data/Globals.h"
#include "data/ProcedureRegistry.h"
#include "platform/format/Text.h"
#include "platform/qt/images/ImageFile.h"
#include "reports/engine/ListPage.h"
#include "reports/engine/ReportValues.h"

namespace ntx {
namespace {

// Each entry holds a field, its rectangle (x, y, width, height) within the detail band and its
// display picture. design() passes this array to addFields and step() passes it to showFields, so
// a field's place and its value come from the same entry.
constexpr std::array kFields{
    PlacedField{bir::CLIPNAME, {20, 3, 102, 5}, "s55"},
    PlacedField{bir::ADD1, {20, 7, 102, 5}, "s55"},
    PlacedField{bir::ADD2, {20, 11, 78, 5}, "s30"},
    PlacedField{bir::ADD3, {20, 15, 78, 5}, "s30"},
    PlacedField{bir::ADD4, {20, 19, 78, 5}, "s30"},
    PlacedField{bir::ADD5, {20, 23, 78, 5}, "s30"},
    PlacedField{bir::HOMEPHONE, {32, 30, 35, 5}, "s25"},
    PlacedField{bir::WORKPHONE, {80, 30, 39, 5}, "s25"},
    PlacedField{bir::MOBILEPHONE, {32, 36, 35, 5}, "s25"},
    PlacedField{bir::FAX, {80, 36, 39, 5}, "s25"},
    PlacedField{bir::EMAIL, {31, 43, 90, 5}, "s55"},
    PlacedField{bir::MAIDENNAME, {39, 50, 45, 5}, "s22"},
    PlacedField{bir::SECONDNAME, {39, 54, 49, 5}, "s25"},
    PlacedField{bir::NICKNAME, {39, 58, 49, 5}, "s25"},
    PlacedField{bir::STAR, {39, 62, 23, 5}, "s12"},
    PlacedField{bir::AGE, {38, 72, 6, 5}, "N2B"},
    PlacedField{bir::ASAT, {56, 72, 22, 5}, "D017B"},
    PlacedField{bir::PLACEBORN, {38, 90, 153, 5}, "s65"},
    PlacedField{bir::NOTES, {38, 100, 80, 5}, "s45"},
};

// Fixed captions placed beside the fields; step() supplies no values for them.
constexpr std::array kLabels{
    PlacedLabel{"Home:", {20, 30, 18, 5}},     PlacedLabel{"Work:", {70, 30, 18, 5}},
    PlacedLabel{"Mobile:", {20, 36, 18, 5}},   PlacedLabel{"Fax:", {70, 36, 18, 5}},
    PlacedLabel{"e-mail:", {20, 43, 18, 5}},   PlacedLabel{"nee:", {20, 50, 18, 5}},
    PlacedLabel{"2nd name:", {20, 54, 18, 5}}, PlacedLabel{"Nick name:", {20, 58, 18, 5}},
    PlacedLabel{"Star:", {20, 62, 18, 5}},     PlacedLabel{"Age ", {20, 72, 18, 5}},
    PlacedLabel{"as at:", {44, 72, 18, 5}},    PlacedLabel{"Place:", {20, 90, 18, 5}},
    PlacedLabel{"Comment:", {20, 100, 18, 5}}, PlacedLabel{"Notes:", {21, 109, 18, 5}},
};

// The extra slots follow the 19 fields: the born line takes slot 19, the photo path 20, the photo
// size 21 and the notes 22, making kSlotCount 23.
constexpr int kBornSlot = static_cast<int>(kFields.size());  // LOC:DATETIMEBORNSTRG
constexpr int kPhotoSlot = kBornSlot + 1;
constexpr int kPhotoSizeSlot = kBornSlot + 2;
constexpr int kNotesSlot = kBornSlot + 3;
constexpr int kSlotCount = kBornSlot + 4;

// Same width and height as the frame box placed in design(), so photoSize scales each picture to
// that box.
const QSize kFrame(71, 84);

}  // namespace

// Fits the picture to the frame's width first and keeps its proportions. For example, 400 x 600 in
// 71 x 84 gives a height of 71*600/400 = 106, which is over 84, so the result becomes 84*400/600 =
// 56 by 84. Integer division rounds down.
QSize photoSize(QSize picture, QSize frame) {
    // A zero or negative side gives a default QSize, which is invalid, so step() leaves the photo
    // slots unset.
    if (picture.width() <= 0 || picture.height() <= 0) return {};
    int width = frame.width();
    int height = frame.width() * picture.height() / picture.width();
    if (height > frame.height()) {
        width = frame.height() * picture.width() / picture.height();
        height = frame.height();
    }
    return {width, height};
}

PrintA_SINGLEBirthdayBookWithNotes::PrintA_SINGLEBirthdayBookWithNotes() {
    settings_.procedure = kPersonPageProcedure;
    settings_.key = birkey::DateKey;
    settings_.rangeComponents = 1;  // everyone born on the selected person's date of birth
}

ReportDesign PrintA_SINGLEBirthdayBookWithNotes::design() const {
    // The detail band below is given the full 237 height passed here, so each person fills the
    // page.
    ReportDesign d = pageDesign({0, 0, 206, 25}, {0, 262, 206, 30}, 25, 237);
    // The date control reads header slot 0, which headerValues() fills.
    d.header->controls = {titleText(QStringLiteral("Natalix "), {20, 13, 59, 8}, 14),
                          dateText(0, {153, 14, 42, 4}), ruleLine(20, 24, 174)};
    ReportBand& detail = d.detail;
    detail.at = {0, 0, 206, 237};  // one page a person
    // The white-coloured frame box is pushed before the photo, at the same rectangle as kFrame.
    ReportControl frame;
    frame.kind = ControlKind::Box;
    frame.at = {124, 2, 71, 84};
    frame.font.colour = Qt::white;
    detail.controls.push_back(frame);
    // The photo copies the frame's rectangle and becomes an image whose path and printed size come
    // from their own two slots.
    ReportControl photo = frame;
    photo.kind = ControlKind::Image;
    photo.slot = kPhotoSlot;
    photo.sizeSlot = kPhotoSizeSlot;
    detail.controls.push_back(photo);
    addFields(detail, kFields, reportFont());
    addLabels(detail, kLabels, reportFont());
    detail.controls.push_back(slotText(kBornSlot, {20, 81, 99, 5}));
    // The notes keep to their box, so the page stays one page however long they are.
    detail.controls.push_back(fixedMemoBox(kNotesSlot, {20, 115, 176, 24}));
    return d;
}

void PrintA_SINGLEBirthdayBookWithNotes::begin(const ReportStart& start) {
    start_ = start;
    shownPhoto_ = start.shownPhotoPath;
}

// Builds one page's values. The born line joins the date shown with picture D4 and the time shown
// with T3, and is then cut to 60 characters.
BandValues PrintA_SINGLEBirthdayBookWithNotes::step(const ViewRow& row) {
    const RecordValues& person = row.values;
    const LocaleConventions& locale = *start_.locale;
    BandValues values(kSlotCount);
    showFields(kFields, person, locale, values);
    values[kBornSlot] =
        (QStringLiteral("Date born:  ") + shownField("D4", person, bir::DOB, locale) +
         QStringLiteral("  Time born:  ") + shownField("T3", person, bir::TIMEBORN, locale))
            .left(60);
    // Each page shows its own person's photograph; the selected person's is the one shown.
    const bool selected = row.rowid == start_.callerPosition;
    // The selected person is the row whose rowid equals the caller's position. For any other row,
    // the path is its own PHOTOIMAGEPATH with trailing spaces trimmed.
    const std::string stored =
        selected ? shownPhoto_ : std::string(trimRight(person.fields[bir::PHOTOIMAGEPATH].text));
    // An empty path leaves both photo slots unset, as does a loaded picture whose size photoSize
    // rejects.
    if (!stored.empty()) {
        const QString path = imagePathIn(start_.folder, stored);
        const QSize size = photoSize(loadImageFile(path).size(), kFrame);
        if (size.isValid()) {
            values[kPhotoSlot] = path;
            // The size travels as text, width then height separated by a space: "56 84" for the
            // example at photoSize.
            values[kPhotoSizeSlot] = QStringLiteral("%1 %2").arg(size.width()).arg(size.height());
        }
    }
    // The whole memo goes into the slot; the fixed box placed in design() limits what is printed.
    values[kNotesSlot] = QString::fromStdString(person.memo);
    return values;
}

BandValues PrintA_SINGLEBirthdayBookWithNotes::headerValues() const {
    // Slot 0 feeds the header's date control.
    return {headerDate(start_.thisDay, *start_.locale)};
}

void PrintA_SINGLEBirthdayBookWithNotes::finished(Globals& shared) {
    // Runs once the report ends and empties the shared path in Globals, so the next run starts
    // without this person's photo.
    shared.shownPhotoPath = std::string();
}

}  // namespace ntx
