#pragma once
// The print preview of a report: opens maximised on the first page and paints only the page
// it shows, when it shows it. Page navigation (first, previous, a page number, next, last),
// zoom (in, out, fit width, whole page; the choice kept in the settings file), Print (to the
// printer of Print Setup, through the desktop's print dialog) and Save as PDF, both written in
// slices behind a progress window with Cancel, so a long report never freezes the program.
// Page Down and Page Up scroll through the page shown and turn to the next or previous page
// at its end, wherever the focus is in the preview (in the whole-page view they turn the page
// at once); Ctrl+Page Down and Ctrl+Page Up always turn it.

#include <QWidget>
#include <functional>
#include <memory>

#include "platform/services/WindowContext.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportOutput.h"

class QLabel;
class QScrollArea;
class QSpinBox;

namespace ntx {

class PreviewPage;

class ReportPreview : public QWidget {
    Q_OBJECT
  public:
    // Zoom: a percentage of the page's real size, or one of the two fitting modes.
    static constexpr int kFitWidth = -1;
    static constexpr int kWholePage = -2;

    // Opens the preview above `owner`; `closed` is called when it closes. `title` is the
    // report's name as people read it: in the caption, and the proposed PDF's name and title.
    static ReportPreview* open(WindowContext& context, std::shared_ptr<const ReportLayout> layout,
                               const QString& title, QWidget* owner, std::function<void()> closed);

    [[nodiscard]] int currentPage() const { return page_; }  // 0-based
    [[nodiscard]] int zoom() const { return zoom_; }
    void showPage(int page);
    void setZoom(int zoom);
    void zoomIn();
    void zoomOut();
    void print();
    void saveAsPdf();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    ReportPreview(WindowContext& context, std::shared_ptr<const ReportLayout> layout,
                  const QString& title, QWidget* owner, std::function<void()> closed);
    void buildToolBar();
    // Writes or prints the pages in slices behind a progress window; `failureCaption` heads
    // the message when it fails.
    void runOutput(std::unique_ptr<PageOutput> output, const std::string& failureCaption);
    void showFailure(const std::string& caption, const Failure& failure);
    void refresh();
    // Page Down (`forward`) or Page Up: scrolls the page shown while it can, else turns it.
    void pageKey(bool forward);
    [[nodiscard]] double scale() const;  // screen pixels per inch of the page

    WindowContext& context_;
    std::shared_ptr<const ReportLayout> layout_;
    QString title_;
    std::function<void()> closed_;
    QScrollArea* scroll_ = nullptr;
    PreviewPage* pageView_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* pageCount_ = nullptr;
    QLabel* zoomText_ = nullptr;
    int page_ = 0;
    int zoom_ = kFitWidth;
    bool busy_ = false;  // pages are being printed or written
};

}  // namespace ntx
