/*
 * Shows the notes of the person in the thread's Birthday record buffer in a resizable, non-modal
 * window captioned from its CLIPNAME2 field. The constructor opens the Birthday file, and build
 * copies the memo into an editor while keeping the text as found. print lends the typed notes and
 * the photo path to the person page report while the viewer is blocked. ending then puts the kept
 * memo back and closes the file only if this viewer opened it.
 */
#include "birthdays/Win_ViewNotes.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/BirthdayFile.h"
#include "data/Globals.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/TextEntry.h"
#include "platform/qt/WindowHelp.h"

namespace ntx {
namespace {

// Drops surrounding blanks from a stored text field before it serves as a caption or a path.
QString trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed();
}

}  // namespace

void Win_ViewNotes::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                        std::function<void()> done) {
    auto* viewer = new Win_ViewNotes(app, thread, owner, std::move(done));
    showCalledWindow(viewer);
}

Win_ViewNotes::Win_ViewNotes(AppContext& app, ThreadContext& thread, QWidget* owner,
                             std::function<void()> done)
    : CalledDialog(app, thread, kProcedure, owner, std::move(done)), app_(app), thread_(thread) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setWindowIcon(artworkIcon(QStringLiteral("UserOrg.ico")));

    // A failed open has been shown; the notes are in the buffer all the same.
    openedFile_ = openShowing(thread_.files().birthdays()).ok();
    build();
    resize(DialogUnits(font()).toPixels(QSize(456, 160)));
    openCalled(kProcedure);
    setWindowTitle(trimmed(thread_.files().birthdays().buffer().text(bir::CLIPNAME2)));
}

void Win_ViewNotes::build() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(artworkPicture(QStringLiteral("WinBG2.bmp"))));
    setPalette(palette);

    const RecordBuffer& person = thread_.files().birthdays().buffer();
    bufferNotes_ = person.memo();
    QString text = QString::fromStdString(bufferNotes_);
    // The memo's CR LF line ends become single line feeds for the editor.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    notes_ = new QPlainTextEdit(text, this);
    notes_->setObjectName(QStringLiteral("BIR:NOTESBIG"));
    notes_->setAccessibleName(QStringLiteral("Notes"));
    letTabMoveFocus(notes_);

    auto* print = new QPushButton(this);
    print->setObjectName(QStringLiteral("PRINT"));
    print->setIcon(artworkIcon(QStringLiteral("Printer.ico")));
    print->setToolTip(QStringLiteral("Print all this persons details."));
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &Win_ViewNotes::print);

    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CLOSE"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The notes box takes what the window grows by; the buttons keep to the lower right.
    const DialogUnits du(font());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.toPixelsX(4), du.toPixelsY(4), du.toPixelsX(4), du.toPixelsY(3));
    layout->setSpacing(du.toPixelsY(3));
    layout->addWidget(notes_, 1);
    layout->addLayout(buttons);
}

void Win_ViewNotes::print() {
    RecordBuffer& person = thread_.files().birthdays().buffer();
    // The report finds the photo through the shared path, so it is set from this person's record
    // before starting.
    app_.shared.shownPhotoPath = trimmed(person.text(bir::PHOTOIMAGEPATH)).toStdString();
    // The page shows the notes as they stand in the window.
    person.setMemo(notes_->toPlainText().toStdString());
    // The page is printed on this thread over the viewer, which waits for it.
    caller_.block();
    // The guarded pointer skips the release when the viewer is destroyed before the report ends.
    const auto release = [viewer = QPointer<Win_ViewNotes>(this)] {
        if (viewer) viewer->caller_.release();
    };
    if (!app_.procedures.start(kPersonPageProcedure, {this, &thread_, release})) release();
}

void Win_ViewNotes::ending() {
    // Typed notes went into the buffer only for printing: the caller finds it unchanged.
    RecordBuffer& person = thread_.files().birthdays().buffer();
    // Restored only when different, as after a print that carried edited text into the buffer.
    if (person.memo() != bufferNotes_) person.setMemo(bufferNotes_);
    // Closed only when this viewer's own open succeeded, so a file the caller had open stays open.
    if (openedFile_) thread_.files().birthdays().close();
}

}  // namespace ntx
