/*
 * Builds the backup window and drives the backup from its controls. A drive letter, typed or
 * picked with the D to H buttons, is checked, and its BirthBup folder made, when Start Backup gets
 * the focus or is pressed; only a passed check starts copying. startBackup hands copySlice to a
 * TimedSlices, which calls it from the event loop, and each call steps the current FileCopy
 * through backupItems() in order, moving the bar towards each item's progressAfter. backupEnded
 * then reports the failure or asks whether to make another backup. The shared backupWindowThread
 * holds the number of the thread whose window is open: it is set in the constructor and cleared in
 * ending or the destructor, which is how run keeps to one window.
 */
#include "maintenance/Win_BackupData.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <span>
#include <system_error>

#include "maintenance/DataBackup.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/NamedPictures.h"
#include "platform/qt/TimedSlices.h"

namespace ntx {
namespace {

// Converts a rectangle in dialog units to pixels for the given font, converting its corner and its
// size separately.
QRect pixels(const DialogUnits& du, QRect units) {
    return {du.toPixels(units.topLeft()), du.toPixels(units.size())};
}

}  // namespace

void Win_BackupData::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                         std::function<void()> done) {
    if (app.shared.backupWindowThread != 0) {
        // One backup window: the open one comes forward instead.
        if (auto* open = owner->findChild<Win_BackupData*>(kProcedure)) bringToFront(open);
        // done is called at once here, because no window is made to take it.
        if (done) done();
        return;
    }
    auto* window = new Win_BackupData(app, thread, owner, std::move(done));
    showCalledWindow(window);
}

Win_BackupData::Win_BackupData(AppContext& app, ThreadContext& thread, QWidget* owner,
                               std::function<void()> done)
    : CalledDialog(app, thread, kProcedure, owner, std::move(done)), app_(app), thread_(thread) {
    // Claims the shared slot for this thread; ownsSingleWindow_ marks that this window must clear
    // it again, in ending or in the destructor, whichever comes first.
    app_.shared.backupWindowThread = thread_.number();
    ownsSingleWindow_ = true;
    setWindowTitle(QStringLiteral("Data Backup"));
    setWindowIcon(artworkIcon(QStringLiteral("USB2.ico")));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setBackgroundPicture(this, QStringLiteral("WinBG3.bmp"));
    build();
    // The window's 268 by 120 dialog units, in pixels for its font, are also its smallest size.
    const QSize size = DialogUnits(font()).toPixels(QSize(268, 120));
    resize(size);
    setMinimumSize(size);
    openCalled("");
}

// Taken down with the frame without closing: the next start may open a window again, and a
// copy under way stops.
Win_BackupData::~Win_BackupData() {
    stopCopying();
    if (ownsSingleWindow_) app_.shared.backupWindowThread = 0;
}

QPushButton* Win_BackupData::button(const char* name, const QString& text, const QString& tip,
                                    QRect units) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    // No button becomes the dialog's default just by taking the focus.
    b->setAutoDefault(false);
    b->setGeometry(pixels(DialogUnits(font()), units));
    return b;
}

void Win_BackupData::build() {
    const DialogUnits du(font());
    const auto label = [this, &du](const char* name, const QString& text, QRect units) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(pixels(du, units));
        return l;
    };
    label("STRING1",
          QStringLiteral("All of the program's files will be backed up to a folder named "
                         "[BirthBup]."),
          {8, 6, 252, 10});
    label("STRING1:2",
          QStringLiteral(
              "If this folder does not exist on the destination drive it will be created."),
          {8, 16, 252, 10});
    label("LOC:DRIVELETTER:PROMPT", QStringLiteral("Enter or Select drive letter to backup to:"),
          {8, 31, 200, 10});
    driveLetter_ = new QLineEdit(this);
    driveLetter_->setObjectName(QStringLiteral("LOC:DRIVELETTER"));
    // Holds one character, the drive letter, which checkDestination later tests against A to Z.
    driveLetter_->setMaxLength(1);
    driveLetter_->setToolTip(QStringLiteral("Destination Drive"));
    driveLetter_->setGeometry(pixels(du, {8, 43, 16, 13}));
    // Any change, typed or set by a drive button, voids the last check, so Start Backup checks
    // again.
    connect(driveLetter_, &QLineEdit::textChanged, this, [this] { destinationSet_ = false; });
    // A drive letter typed in lower case is the same drive: it is shown as the capital.
    connect(driveLetter_, &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (typed != typed.toUpper()) driveLetter_->setText(typed.toUpper());
    });
    // Five drive buttons 24 units apart, each 22 wide: D at x 30, E at 54, F at 78, G at 102 and H
    // at 126.
    int x = 30;
    for (const char letter : {'D', 'E', 'F', 'G', 'H'}) {
        const std::string name = std::string(1, letter) + "BUT";
        QPushButton* drive =
            button(name.c_str(), QStringLiteral("%1:").arg(QChar(letter)),
                   QStringLiteral("Backup to drive %1:").arg(QChar(letter)), {x, 42, 22, 14});
        connect(drive, &QPushButton::clicked, this, [this, letter] { pickDrive(letter); });
        x += 24;
    }
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("PROGRESS1"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setGeometry(pixels(du, {8, 62, 252, 10}));
    label("STRING4", QStringLiteral("Backup destination:"), {8, 77, 72, 10});
    destination_ = label("FULLDIRECTORYNAME", {}, {80, 77, 180, 10});
    start_ = button("STARTBUP", QStringLiteral("  &Start Backup"),
                    QStringLiteral("Begin the backup process."), {8, 96, 90, 18});
    start_->setIcon(artworkIcon(QStringLiteral("USB2.ico")));
    // The filter lets eventFilter see Start Backup gain the focus, which is when the destination
    // is checked.
    start_->installEventFilter(this);
    connect(start_, &QPushButton::clicked, this, &Win_BackupData::startPressed);
    help_ = button("HELPBUT", {}, QStringLiteral("Help topic on backups."), {150, 96, 30, 18});
    help_->setIcon(namedIcon(QStringLiteral("HELP.ICO")));
    connect(help_, &QPushButton::clicked, this,
            [this] { app_.ui.help.lookUpKeyword("Backup", "Help Topic", "Not found"); });
    close_ = button("CLOSE", QStringLiteral("&Close"), QStringLiteral("Abort the backup."),
                    {200, 96, 60, 18});
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void Win_BackupData::pickDrive(char letter) {
    driveLetter_->setText(QString(QChar(letter)));
    // The check runs as Start Backup gets the focus; it runs now when it has it already.
    if (start_->hasFocus()) {
        checkDestination();
    } else {
        start_->setFocus(Qt::OtherFocusReason);
    }
}

bool Win_BackupData::eventFilter(QObject* watched, QEvent* event) {
    if (watched == start_ && event->type() == QEvent::FocusIn) {
        // The focus coming back with the window (after a message box, from another
        // window) is no move to Start Backup.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Records that this focus ran the check, so the click that follows does not run it a
            // second time.
            checkedOnFocus_ = true;
            checkDestination();
        }
    }
    return CalledDialog::eventFilter(watched, event);
}

void Win_BackupData::checkDestination() {
    const QString text = driveLetter_->text();
    // Anything but one character becomes ' ', and a character outside Latin-1 becomes 0; both fail
    // the A to Z test below.
    const char letter = text.size() == 1 ? text.at(0).toLatin1() : ' ';
    destinationSet_ = false;
    // C: warns once per window: the first check with C stops and sends the focus back to the
    // letter, and any later check with C passes.
    if (letter == 'C' && !cWarned_) {
        app_.ui.messages.show(
            {"Are you sure?",
             "The program and its data are normally already on the C: drive.| If on C: it is "
             "recommended to backup to some other drive.|| USB flash or external hard drives "
             "are a good choice.||You can still backup to C: by clicking on the [Start] button.",
             MessageIcon::Question});
        cWarned_ = true;
        driveLetter_->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (letter < 'A' || letter > 'Z') {
        app_.ui.messages.show({"No destination drive!",
                               "The Drive Letter must be in the range of [ A - Z ].|| Please "
                               "enter a backup destination drive letter.",
                               MessageIcon::Warning});
        driveLetter_->setFocus(Qt::OtherFocusReason);
        return;
    }
    letter_ = letter;
    // The text is shown before the folder is made; letter E, for example, shows "E:\BirthBup".
    destination_->setText(QString::fromStdString(backupFolderText(letter)));
    const std::filesystem::path folder = backupFolder(letter);
    std::error_code ec;
    // A folder that cannot be made shows up as a failed copy.
    if (!std::filesystem::exists(folder, ec)) std::filesystem::create_directory(folder, ec);
    destinationSet_ = true;
}

void Win_BackupData::startPressed() {
    // A click that brought the focus here has had its check; a press of a button that had
    // the focus already (or a letter typed since) gets one now.
    if (!checkedOnFocus_ && !destinationSet_) checkDestination();
    // Cleared on each press, so the next press without a new focus check relies on destinationSet_
    // alone.
    checkedOnFocus_ = false;
    if (destinationSet_) startBackup();
}

void Win_BackupData::setBusy(bool busy) {
    for (QPushButton* b : {start_, close_, help_}) b->setEnabled(!busy);
}

void Win_BackupData::startBackup() {
    setBusy(true);
    // The folder comes from letter_, the last letter that passed the check.
    backupDestination_ = backupFolder(letter_);
    nextItem_ = 0;
    // A fresh backup starts from the first item, with no copy left over and no earlier failure.
    copy_.reset();
    copyFailed_ = false;
    slices_ = std::make_unique<TimedSlices>(
        [this](std::chrono::steady_clock::time_point deadline) { return copySlice(deadline); });
    // backupEnded is connected to the slices' finished signal and makes the backup's report.
    connect(slices_.get(), &TimedSlices::finished, this, &Win_BackupData::backupEnded);
    slices_->start();
}

bool Win_BackupData::copySlice(std::chrono::steady_clock::time_point deadline) {
    const std::span<const BackupItem> items = backupItems();
    int steps = 0;
    while (nextItem_ < items.size()) {
        const BackupItem& item = items[nextItem_];
        if (!copy_) {
            std::error_code ec;
            // A file the program folder does not hold is skipped without a word.
            if (!std::filesystem::exists(app_.folder / item.name, ec)) {
                // A skipped file still moves the bar to its mark, and it costs no step of the
                // slice.
                showProgress(item.progressAfter);
                ++nextItem_;
                continue;
            }
            // Made only when the file exists; from here the copy is stepped across slices until it
            // is done or has failed.
            copy_ = startBackUpFile(item, app_.folder, backupDestination_);
        }
        const bool more = copy_->step(kStepBytes);
        ++steps;
        // A failed status ends the backup: the copy is dropped, which removes its temporary file,
        // and false stops the slices with copyFailed_ set.
        if (!copy_->status()) {
            copy_.reset();
            copyFailed_ = true;
            return false;
        }
        // For example, with the previous item at 20 and this one at 60, a copy 25% done shows 20 +
        // (60 - 20) * 0.25 = 30.
        const int before = nextItem_ == 0 ? 0 : items[nextItem_ - 1].progressAfter;
        if (more) {
            // Within a file the bar moves on with the part of it copied.
            showProgress(before +
                         static_cast<int>((item.progressAfter - before) * copy_->fractionDone()));
        } else {
            copy_.reset();
            showProgress(item.progressAfter);
            ++nextItem_;
        }
        // A slice ends after kStepsPerSlice steps (4 steps of 1 MiB) or sooner, once the deadline
        // has passed.
        if (steps >= kStepsPerSlice || std::chrono::steady_clock::now() >= deadline) break;
    }
    // True keeps the slices coming; false once every item is done.
    return nextItem_ < items.size();
}

void Win_BackupData::showProgress(int value) {
    // The bar never moves back while a file is copied over from its start.
    if (value > progress_->value()) progress_->setValue(value);
}

void Win_BackupData::stopCopying() {
    // The slices stop first, so that no later slice starts a new copy of the same item after the
    // reset.
    if (slices_) slices_->stop();
    // The copy under way removes its temporary file; the earlier copy stays.
    copy_.reset();
}

void Win_BackupData::backupEnded() {
    // A failed copy leaves the window open with its buttons back on, ready for a retry.
    if (copyFailed_) {
        copyFailed();
        return;
    }
    progress_->setValue(100);
    // Clearing the letter voids the check, so another backup needs a new letter.
    driveLetter_->clear();
    const int answer = app_.ui.messages.show({"Data Backup...",
                                              "The backup process is complete.||   Create "
                                              "another backup?",
                                              MessageIcon::Question, "&Yes|&No", 1, true});
    // 1 is the first button, Yes: the window stays open for another backup, with the bar back at
    // 0.
    if (answer == 1) {
        driveLetter_->setFocus(Qt::OtherFocusReason);
        setBusy(false);
        progress_->setValue(0);
        return;
    }
    // No: backupDone_ spares the user the warning in ending, and reject closes the window.
    backupDone_ = true;
    reject();
}

void Win_BackupData::copyFailed() {
    app_.ui.messages.show({"Error...",
                           "Some possible reasons...|     - Is drive the letter entered correct?|"
                           "     - Is the backup media in the selected drive?|     - Is the disk "
                           "full?||     Please check then retry.",
                           MessageIcon::RedCross});
    // A close after this failure warns that nothing was backed up.
    backupDone_ = false;
    setBusy(false);
    progress_->setValue(0);
}

void Win_BackupData::ending() {
    // Closed while copying: the copy stops, and nothing was backed up as a whole.
    stopCopying();
    // Only a backup that ended with the answer No skips this warning.
    if (!backupDone_) {
        app_.ui.messages.show(
            {"Close selected!", "No data files have been backed up!", MessageIcon::Warning});
    }
    if (ownsSingleWindow_) app_.shared.backupWindowThread = 0;
    // Cleared so that the destructor, which runs after ending, does not free a slot a newer window
    // may have taken.
    ownsSingleWindow_ = false;
}

}  // namespace ntx
