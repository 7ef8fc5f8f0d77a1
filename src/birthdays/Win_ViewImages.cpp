/*
 * Shows one photo in a resizable, non-modal window and keeps the program to a single viewer. run
 * either brings the open viewer forward or builds a new one; the constructor records its thread as
 * the shared photo viewer thread, remembers itself in open_ and reads the picture once. Every
 * resize of the picture area refits the stored picture, centred and in its own proportions.
 * Whether the viewer ends normally or is destroyed with its owner, releaseShownPhoto blanks the
 * shared photo path and name and clears the viewer thread it set.
 */
#include "birthdays/Win_ViewImages.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "data/Globals.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/CalledWindow.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/WaitCursor.h"
#include "platform/qt/WindowHelp.h"
#include "platform/qt/images/ImageFile.h"

namespace ntx {
namespace {

// Pictures larger than this along either side are reduced once when read: the window never
// shows more, and scaling on every resize stays quick.
constexpr int kLargestShown = 2560;

// The wait cursor for as long as the guard lives.
}  // namespace

void Win_ViewImages::run(AppContext& app, ThreadContext& thread, QWidget* owner,
                         std::function<void()> done) {
    // Both checks matter: the shared number says a viewer registered itself, and the guarded
    // pointer turns null once that viewer is destroyed.
    if (app.shared.photoViewerThread != 0 && open_) {
        thread.takeRequest();
        bringToFront(open_);
        QObject* context = owner != nullptr ? static_cast<QObject*>(owner) : qApp;
        // Qt drops the deferred call if the context object is destroyed first; qApp stands in when
        // there is no owner.
        if (done) QTimer::singleShot(0, context, std::move(done));
        return;
    }
    auto* viewer = new Win_ViewImages(app, thread, owner, std::move(done));
    showCalledWindow(viewer);
    // Fitted once after showing, so the region has its laid-out size; later sizes are refitted
    // through the event filter.
    viewer->fitPicture();
}

Win_ViewImages::Win_ViewImages(AppContext& app, ThreadContext& thread, QWidget* owner,
                               std::function<void()> done)
    : CalledDialog(app, thread, kProcedure, owner, std::move(done)),
      app_(app),
      thread_(thread),
      threadNumber_(thread.number()) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    setWindowIcon(artworkIcon(QStringLiteral("UserOrg.ico")));
    build();
    resize(DialogUnits(font()).toPixels(QSize(191, 218)));

    openCalled("Win_Photo1");
    // Paired with storedViewerThread_ so that only this viewer clears the number again.
    app_.shared.photoViewerThread = thread_.number();
    storedViewerThread_ = true;
    open_ = this;
    setWindowTitle(QString::fromStdString(app_.shared.shownPhotoName).trimmed());
    loadPicture();
}

Win_ViewImages::~Win_ViewImages() {
    // A viewer that has ended was already released through ending.
    if (hasEnded()) return;
    // Gone with its owner, without finishing: the shared values must not keep pointing at
    // this viewer, and its thread, when it still runs, gets the procedure closed.
    if (app_.threads.find(threadNumber_) == &thread_) procedure().close();
    releaseShownPhoto();
}

void Win_ViewImages::build() {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(artworkPicture(QStringLiteral("WinBG2.bmp"))));
    setPalette(palette);

    const DialogUnits du(font());
    region_ = new QWidget(this);
    region_->setObjectName(QStringLiteral("REGION1"));
    region_->installEventFilter(this);
    image_ = new QLabel(region_);
    image_->setObjectName(QStringLiteral("IMAGE1"));

    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("CLOSE"));
    close->setAutoDefault(false);
    close->hide();
    connect(close, &QPushButton::clicked, this, [this] {
        app_.shared.shownPhotoPath.clear();
        app_.shared.shownPhotoName.clear();
        reject();
    });

    // The picture area fills the window and follows its size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(du.toPixelsX(2), du.toPixelsY(2), du.toPixelsX(2), du.toPixelsY(3));
    layout->addWidget(region_);
}

void Win_ViewImages::loadPicture() {
    const WaitCursor wait;
    picture_ = loadImageFile(imagePathIn(app_.folder, app_.shared.shownPhotoPath));
    // The size before any reduction is kept, so fitting follows the picture's own proportions, not
    // those of a reduced copy.
    naturalSize_ = picture_.size();
    // A 5120×2880 photo becomes 2560×1440 here, while naturalSize_ stays 5120×2880.
    if (picture_.width() > kLargestShown || picture_.height() > kLargestShown) {
        picture_ = picture_.scaled(kLargestShown, kLargestShown, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
    }
}

void Win_ViewImages::fitPicture() {
    const QSize area = region_->size();
    const QSize size = fitImageSize(naturalSize_, area);
    // When the fit leaves nothing to show, the label is emptied and hidden rather than left with
    // an old pixmap.
    if (size.isEmpty()) {
        image_->clear();
        image_->hide();
        return;
    }
    // Scaling to device pixels and tagging the pixmap with the ratio keeps it sharp on dense
    // screens while it covers `size` logical pixels.
    const qreal ratio = devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(
        picture_.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    image_->setPixmap(pixmap);
    // Centred in the region: a 200×150 fit in a 300×150 area is placed at (50, 0).
    image_->setGeometry(QRect(
        QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size));
    image_->show();
}

bool Win_ViewImages::eventFilter(QObject* watched, QEvent* event) {
    if (watched == region_ && event->type() == QEvent::Resize) fitPicture();
    return QDialog::eventFilter(watched, event);
}

void Win_ViewImages::ending() {
    releaseShownPhoto();
}

void Win_ViewImages::releaseShownPhoto() {
    app_.shared.shownPhotoPath.clear();
    app_.shared.shownPhotoName.clear();
    // The flag makes a second call harmless and leaves the number alone when this viewer never set
    // it.
    if (storedViewerThread_) {
        app_.shared.photoViewerThread = 0;
        storedViewerThread_ = false;
    }
}

}  // namespace ntx
