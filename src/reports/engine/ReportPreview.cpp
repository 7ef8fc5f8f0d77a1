/*
 * Shows a report's pages in a window: a scroll area holds one PreviewPage, which paints the
 * current page at the current scale. Toolbar actions and keys change page_ or zoom_ and then call
 * refresh. refresh resizes the page widget, sets the page box and updates the zoom label. zoom_ is
 * either a percentage or one of the two negative fitting modes, read from and saved to the
 * settings section. Print and Save as PDF each build a PageOutput, and runOutput drives it in
 * timed slices behind a progress window. During that run the window is disabled and busy_ is set,
 * and closing is refused until the output ends.
 */
#include "reports/engine/ReportPreview.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <array>
#include <optional>

#include "platform/qt/ProgressWindow.h"
#include "platform/qt/TimedSlices.h"
#include "platform/services/UiServices.h"
#include "platform/settings/SectionChanges.h"
#include "platform/settings/SettingsSection.h"
#include "reports/engine/PagePainter.h"

namespace ntx {
namespace {

// Ascending percentages. zoomIn and zoomOut step along them, and savedZoom accepts only values
// from the first to the last.
constexpr std::array kZoomSteps{25, 50, 75, 100, 125, 150, 200, 300, 400};
constexpr int kPageMargin = 12;  // grey around the page, in pixels

// The preview's own settings.
constexpr std::string_view kSection = "ReportPreview";
constexpr std::string_view kZoomKey = "Zoom";

// Read once, into zoom_, when the preview is constructed.
int savedZoom(const SettingsStore& settings) {
    const SettingsSection saved(settings, kSection);
    if (saved.text(kZoomKey) == "WholePage") return ReportPreview::kWholePage;
    // "FitWidth", a missing key and anything that is not a percentage in range fit the width.
    return saved.integer(kZoomKey, ReportPreview::kFitWidth, kZoomSteps.front(), kZoomSteps.back());
}

// The two modes are stored as words so they cannot be mistaken for percentages. For example, 150
// is stored as "150".
void saveZoom(SettingsStore& settings, int zoom) {
    const std::string value = zoom == ReportPreview::kWholePage  ? "WholePage"
                              : zoom == ReportPreview::kFitWidth ? "FitWidth"
                                                                 : std::to_string(zoom);
    // Unsaved, the preview opens at its usual zoom.
    (void)SectionChanges(kSection).text(kZoomKey, value).apply(settings);
}

// Uses the same A4 fallback as pdfOutput, so the screen page has the same proportions as the
// written PDF.
QSizeF pageInches(const ReportLayout& layout) {
    return layout.design().paper.value_or(QPageSize(QPageSize::A4)).size(QPageSize::Inch);
}

}  // namespace

// The page on the screen, painted when it is shown.
class PreviewPage : public QWidget {
  public:
    PreviewPage(const ReportLayout& layout, QWidget* parent) : QWidget(parent), layout_(layout) {
        setObjectName(QStringLiteral("PreviewPage"));
        // paintEvent fills the whole rectangle white, so Qt need not clear the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The pixel size is inches times pixels per inch, truncated. For example, A4 at 96 gives 793
    // by 1122. The fixed size is what the scroll area scrolls over.
    void show(int page, double pixelsPerInch) {
        page_ = page;
        dpi_ = pixelsPerInch;
        const QSizeF inches = pageInches(layout_);
        setFixedSize(static_cast<int>(inches.width() * dpi_),
                     static_cast<int>(inches.height() * dpi_));
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // With no pages, only the blank white sheet is shown.
        if (page_ < layout_.pageCount()) paintPage(painter, layout_, page_, dpi_);
    }

  private:
    const ReportLayout& layout_;
    int page_ = 0;
    // Used only until the first show call sets a real scale.
    double dpi_ = 96;
};

// refresh runs after the window is shown, because the fitting zooms are measured from the scroll
// area's viewport. Later size changes are handled by resizeEvent.
ReportPreview* ReportPreview::open(WindowContext& context,
                                   std::shared_ptr<const ReportLayout> layout, const QString& title,
                                   QWidget* owner, std::function<void()> closed) {
    auto* preview = new ReportPreview(context, std::move(layout), title, owner, std::move(closed));
    preview->showMaximized();
    preview->activateWindow();
    preview->refresh();
    return preview;
}

// Parented to the owner's top-level window but kept a separate window. It is deleted when it
// closes.
ReportPreview::ReportPreview(WindowContext& context, std::shared_ptr<const ReportLayout> layout,
                             const QString& title, QWidget* owner, std::function<void()> closed)
    : QWidget(owner != nullptr ? owner->window() : nullptr, Qt::Window),
      context_(context),
      layout_(std::move(layout)),
      title_(title),
      closed_(std::move(closed)),
      zoom_(savedZoom(context.settings)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Print Preview - %1").arg(title));
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("PreviewArea"));
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    pageView_ = new PreviewPage(*layout_, scroll_);
    scroll_->setWidget(pageView_);
    // The scroll area takes Page Down and Page Up for itself, even where it has nothing left to
    // scroll (the whole-page view): the preview decides what they do.
    scroll_->installEventFilter(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // buildToolBar adds the bar through layout(), so the column must exist first. Adding the bar
    // before scroll_ puts it on top.
    buildToolBar();
    column->addWidget(scroll_, 1);
}

void ReportPreview::buildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("PreviewToolBar"));
    // Adds an action that calls `slot` and gives it an object name.
    const auto button = [&](const char* name, const QString& text, auto slot) {
        QAction* action = bar->addAction(text, this, slot);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    button("Print", QStringLiteral("&Print..."), &ReportPreview::print);
    button("SaveAsPdf", QStringLiteral("Save as P&DF..."), &ReportPreview::saveAsPdf);
    bar->addSeparator();
    button("First", QStringLiteral("|<"), [this] { showPage(0); });
    button("Previous", QStringLiteral("<"), [this] { showPage(page_ - 1); });
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("Page"));
    pageBox_->setAccessibleName(QStringLiteral("Page"));
    // Keeps the range valid for an empty report.
    pageBox_->setRange(1, std::max(1, layout_->pageCount()));
    // The value is then committed only on Enter, the arrows or focus loss, not on each digit
    // typed.
    pageBox_->setKeyboardTracking(false);
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
    pageBox_->installEventFilter(this);  // Page Down there turns one page, not ten
    bar->addWidget(pageBox_);
    pageCount_ = new QLabel(QStringLiteral(" of %1 ").arg(layout_->pageCount()), bar);
    pageCount_->setObjectName(QStringLiteral("PageCount"));
    bar->addWidget(pageCount_);
    button("Next", QStringLiteral(">"), [this] { showPage(page_ + 1); });
    button("Last", QStringLiteral(">|"), [this] { showPage(layout_->pageCount() - 1); });
    bar->addSeparator();
    button("ZoomOut", QStringLiteral("Zoom &Out"), &ReportPreview::zoomOut);
    button("ZoomIn", QStringLiteral("Zoom &In"), &ReportPreview::zoomIn);
    button("FitWidth", QStringLiteral("Fit &Width"), [this] { setZoom(kFitWidth); });
    button("WholePage", QStringLiteral("&Whole Page"), [this] { setZoom(kWholePage); });
    zoomText_ = new QLabel(bar);
    zoomText_->setObjectName(QStringLiteral("ZoomText"));
    bar->addWidget(zoomText_);
    bar->addSeparator();
    button("Close", QStringLiteral("&Close"), &QWidget::close);
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);
}

// Pixels per inch of the page. Fit width divides the viewport width, less the margin on each side,
// by the page width: for example, (1000 - 24) / 8.27 is about 118. Whole page takes the smaller of
// the width and height fits. A percentage scales the screen's logical DPI: 150% at 96 gives 144.
// The max(1, …) keeps the scale positive when the viewport is tiny.
double ReportPreview::scale() const {
    const QSizeF inches = pageInches(*layout_);
    const QSize room = scroll_->viewport()->size() - QSize(2 * kPageMargin, 2 * kPageMargin);
    const double byWidth = std::max(1, room.width()) / inches.width();
    if (zoom_ == kFitWidth) return byWidth;
    if (zoom_ == kWholePage) return std::min(byWidth, std::max(1, room.height()) / inches.height());
    return logicalDpiX() * zoom_ / 100.0;
}

void ReportPreview::refresh() {
    pageView_->show(page_, scale());
    // Without blocking signals, setting the box would call showPage again.
    const QSignalBlocker quiet(pageBox_);
    pageBox_->setValue(page_ + 1);
    // Shown relative to the logical DPI and rounded. For example, 118 at 96 DPI shows 123%.
    const int shownPercent = static_cast<int>(scale() * 100.0 / std::max(1, logicalDpiX()) + 0.5);
    zoomText_->setText(QStringLiteral(" %1% ").arg(shownPercent));
}

void ReportPreview::showPage(int page) {
    // Clamps the page into the report, or to 0 when it has no pages. The early return needs the
    // box to agree as well, so a box that disagrees is set back by refresh. Turning a page scrolls
    // back to its top.
    page = std::clamp(page, 0, std::max(0, layout_->pageCount() - 1));
    if (page == page_ && pageBox_->value() == page + 1) return;
    page_ = page;
    refresh();
    scroll_->verticalScrollBar()->setValue(0);
}

void ReportPreview::setZoom(int zoom) {
    // Every change is saved at once.
    zoom_ = zoom;
    saveZoom(context_.settings, zoom_);
    refresh();
}

void ReportPreview::zoomIn() {
    // Truncates the current percentage and then takes the first step above it. For example, 124.7%
    // becomes 124 and goes to 125, and a value past 400 stays at 400.
    const int now = static_cast<int>(scale() * 100.0 / std::max(1, logicalDpiX()));
    for (int step : kZoomSteps) {
        if (step > now) {
            setZoom(step);
            return;
        }
    }
    setZoom(kZoomSteps.back());
}

void ReportPreview::zoomOut() {
    // Rounds up and then takes the largest step below. For example, 75.3% becomes 76 and goes to
    // 75, not 50, so a zoom between steps snaps to the nearest step in that direction.
    const int now = static_cast<int>(scale() * 100.0 / std::max(1, logicalDpiX()) + 0.999);
    for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it) {
        if (*it < now) {
            setZoom(*it);
            return;
        }
    }
    setZoom(kZoomSteps.front());
}

void ReportPreview::print() {
    if (busy_) return;
    QPrinter* printer = context_.ui.printer.printer();
    if (printer == nullptr) {
        context_.ui.messages.show(
            {"Print", "No printer is set up on this computer.", MessageIcon::Exclamation});
        return;
    }
    // When confirmPrint returns false, nothing is printed.
    if (!context_.ui.printer.confirmPrint(*printer, layout_->pageCount())) return;
    // Without a chosen page range, 0 and 0 ask printerOutput for every page.
    const bool range = printer->printRange() == QPrinter::PageRange;
    runOutput(printerOutput(*layout_, *printer, range ? printer->fromPage() : 0,
                            range ? printer->toPage() : 0),
              "Print");
}

void ReportPreview::saveAsPdf() {
    if (busy_) return;
    QString fileName = title_;
    // Replaces characters that file names cannot hold. For example, "Birthdays 1/2" is suggested
    // as "Birthdays 1-2.pdf" in the context folder. The unchanged title still becomes the PDF's
    // title.
    for (QChar& c : fileName)
        if (QStringLiteral("\\/:*?\"<>|").contains(c)) c = QLatin1Char('-');
    const std::string suggested = (context_.folder / (fileName.toStdString() + ".pdf")).string();
    const auto path =
        context_.ui.files.saveFile("Save as PDF", suggested, "PDF files (*.pdf);;All files (*)");
    if (!path) return;
    runOutput(pdfOutput(*layout_, QString::fromStdString(*path), title_), "Save as PDF");
}

void ReportPreview::showFailure(const std::string& caption, const Failure& failure) {
    context_.ui.messages.show({caption, "The report's pages could not be written.|" + failure.text,
                               MessageIcon::Exclamation});
}

void ReportPreview::runOutput(std::unique_ptr<PageOutput> output,
                              const std::string& failureCaption) {
    // A failed begin is ended without keeping and reported. In that case the window is never
    // disabled.
    if (Status begun = output->begin(); !begun) {
        (void)output->end(false);
        showFailure(failureCaption, begun.failure());
        return;
    }
    busy_ = true;
    setEnabled(false);
    // Shared, because the slice lambda and the finish lambda both hold the output.
    std::shared_ptr<PageOutput> pages = std::move(output);
    auto* progress =
        new ProgressWindow(context_, "ReportPreview", QStringLiteral("Progress..."), this);
    progress->setUserString(QString());
    progress->setPercent(0);
    progress->show();
    // slices is a child of progress, so it is deleted together with the progress window's
    // deleteLater.
    auto* slices = new TimedSlices(
        [pages, progress](std::chrono::steady_clock::time_point deadline) {
            bool more = true;
            while (more && std::chrono::steady_clock::now() < deadline) more = pages->paintNext();
            progress->setUserString(
                QStringLiteral("Page %1 of %2").arg(pages->pagesDone()).arg(pages->pageTotal()));
            // Integer percentage. For example, 3 pages done of 8 gives 37.
            progress->setPercent(pages->pagesDone() * 100 / std::max(1, pages->pageTotal()));
            return more;
        },
        std::chrono::milliseconds(30), progress);
    // Runs on both a normal finish and Cancel. It re-enables the window before any failure
    // message.
    const auto finish = [this, pages, progress, failureCaption](bool keep) {
        const Status ended = pages->end(keep);
        progress->finish();
        progress->deleteLater();
        busy_ = false;
        setEnabled(true);
        if (!ended) showFailure(failureCaption, ended.failure());
    };
    connect(slices, &TimedSlices::finished, this, [finish] { finish(true); });
    // The slices are stopped first so no page is painted after the output has ended.
    connect(progress, &ProgressWindow::cancelRequested, this, [slices, finish] {
        slices->stop();
        finish(false);
    });
    slices->start();
}

void ReportPreview::closeEvent(QCloseEvent* event) {
    if (busy_) {  // the pages being written are ended through their own Cancel
        event->ignore();
        return;
    }
    event->accept();
    // Exchanging closed_ with null makes the callback run at most once.
    if (auto closed = std::exchange(closed_, nullptr)) closed();
}

namespace {

// Page Down or Page Up alone (the keypad's too), and which of them.
std::optional<bool> plainPageKey(const QKeyEvent& key) {
    // Any modifier other than keypad makes this return nothing, so Ctrl+Page Down reaches the
    // switch in keyPressEvent instead.
    if ((key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
    if (key.key() == Qt::Key_PageDown) return true;
    if (key.key() == Qt::Key_PageUp) return false;
    return std::nullopt;
}

}  // namespace

// In the whole-page view the scroll bar has no range, so the page turns at once.
void ReportPreview::pageKey(bool forward) {
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Scrolls by one page step while the scroll bar can still move that way.
    if (forward ? bar->value() < bar->maximum() : bar->value() > bar->minimum()) {
        bar->triggerAction(forward ? QAbstractSlider::SliderPageStepAdd
                                   : QAbstractSlider::SliderPageStepSub);
        return;
    }
    const int before = page_;
    showPage(page_ + (forward ? 1 : -1));
    // Going back, the previous page is shown from its end, where reading it backwards goes on.
    if (!forward && page_ != before) bar->setValue(bar->maximum());
}

// Installed on the scroll area and the page box. Plain page keys are handled here before those
// widgets see them, and other events pass on.
bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        if (const auto forward = plainPageKey(*static_cast<QKeyEvent*>(event))) {
            pageKey(*forward);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Receives the keys that no child widget took. The switch checks only the key, so any modifier
// combination not caught above lands there.
void ReportPreview::keyPressEvent(QKeyEvent* event) {
    if (const auto forward = plainPageKey(*event)) {
        pageKey(*forward);
        return;
    }
    switch (event->key()) {
        case Qt::Key_PageDown:  // with Ctrl: the next page whatever is scrolled
            showPage(page_ + 1);
            return;
        case Qt::Key_PageUp:
            showPage(page_ - 1);
            return;
        case Qt::Key_Home:
            showPage(0);
            return;
        case Qt::Key_End:
            showPage(layout_->pageCount() - 1);
            return;
        case Qt::Key_Plus:
            zoomIn();
            return;
        case Qt::Key_Minus:
            zoomOut();
            return;
        case Qt::Key_Escape:
            close();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the fitting modes, which are negative, depend on the window's size.
    if (zoom_ < 0) refresh();
}

}  // namespace ntx
