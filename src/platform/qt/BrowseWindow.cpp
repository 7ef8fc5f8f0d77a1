#include "platform/qt/BrowseWindow.h"

#include <QCloseEvent>
#include <QLayout>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>

#include "platform/format/PictureFormatter.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/NamedPictures.h"

namespace ntx {
namespace {

// Tabs as narrow as their captions allow with a small margin, so that a list's whole tab row
// (up to fourteen tabs) fits the window at its designed size; drawn as the desktop draws them.
class CompactTabs : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // The room on either side of a caption, which the tab's size and its drawing share.
        if (metric == PM_TabBarTabHSpace && widget != nullptr)
            return widget->fontMetrics().averageCharWidth() * 2;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

}  // namespace

BrowseWindow::BrowseWindow(WindowContext& app, LogicalThread& thread, FileAccessManager& file,
                           BrowseWindowDesign design)
    : app_(app), thread_(thread), file_(file), design_(std::move(design)) {
    setObjectName(QString::fromLatin1(design_.procedure));
    setWindowTitle(QString::fromLatin1(design_.caption));
    setWindowIcon(namedIcon(QString::fromLatin1(design_.icon)));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setProperty("helpTopic", QString::fromLatin1(design_.helpTopic));

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("CURRENTTAB"));
    // The whole row shows with full captions: no scroll arrows, no shortened tab texts.
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    tabs_->setExpanding(false);
    auto* compact = new CompactTabs;
    compact->setParent(tabs_);
    tabs_->setStyle(compact);
    for (const BrowseTab& t : design_.tabs) {
        const int i = tabs_->addTab(QString::fromLatin1(t.text));
        tabs_->setTabData(i, QString::fromLatin1(t.useName));
    }
    list_ = new BrowseList(file, QString::fromLatin1(design_.tableName), this);
    list_->table()->setToolTip(QStringLiteral("Browsing Records"));
    caller_ = CallerBlock(this, list_->table());
    list_->model().setRowColour([this](const RecordValues& v) { return rowColour(v); });
    countLabel_ = new QLabel(this);
    countLabel_->setObjectName(QStringLiteral("LOC:RECORDCOUNT"));
    countLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto button = [this](const char* name, const char* text, const char* tip) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        if (*tip != '\0') b->setToolTip(QString::fromLatin1(tip));
        return b;
    };
    insert_ = button("INSERT:2", "&Insert", "Add a new record.");
    change_ = button("CHANGE:2", "&Change", "Edit the selected record.");
    delete_ = button("DELETE:2", "&Delete", "Remove the selected record.");
    close_ = button("CLOSE", "Close", "Close Window");
    help_ = button("HELP", "", "");
    help_->setIcon(namedIcon(QStringLiteral("HELP.ICO")));
    help_->setAccessibleName(QStringLiteral("Help"));

    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != tab_) chooseTab(index);
    });
    // Clicking the current tab again puts its caption back as well.
    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        if (index >= 0 && index == tab_)
            setWindowTitle(
                QString::fromLatin1(design_.tabs[static_cast<std::size_t>(index)].caption));
    });
    connect(list_, &BrowseList::highlightChanged, this, [this] { refresh(); });
    connect(list_, &BrowseList::rowOpened, this,
            [this] { callForm(change_->isEnabled() ? ChangeRecord : ViewRecord); });
    setUpKeyboard();
    connect(insert_, &QPushButton::clicked, this, [this] { callForm(InsertRecord); });
    connect(change_, &QPushButton::clicked, this, [this] { callForm(ChangeRecord); });
    connect(delete_, &QPushButton::clicked, this, [this] { callForm(DeleteRecord); });
    connect(close_, &QPushButton::clicked, this, [this] {
        if (QWidget* w = parentWidget()) w->close();
    });
    connect(help_, &QPushButton::clicked, this, [this] {
        list_->loadHighlighted();
        app_.ui.help.lookUpKeyword(design_.helpKeyword, "Help Topic", "Not Found");
    });
}

BrowseWindow::~BrowseWindow() = default;

bool BrowseWindow::open(QMdiSubWindow* window) {
    procedure_ =
        std::make_unique<ProcedureWindow>(design_.procedure, thread_, app_.settings, window, true);
    window->resize(DialogUnits(font()).toPixels(design_.designedSize));
    const std::uint8_t request = procedure_->open();
    *design_.threadSlot = thread_.number();
    fileOpened_ = openShowing(file_).ok();
    if (!fileOpened_) return false;
    const bool viewOnly = request == ViewRecord;
    for (QPushButton* b : {insert_, change_, delete_}) b->setEnabled(!viewOnly);
    const std::string format =
        openListLayout(app_.settings, design_.layout, design_.designedFormat);
    if (!list_->setFormat(format, design_.columnFields))
        list_->setFormat(design_.designedFormat, design_.columnFields);
    *design_.openFlag = true;
    procedure_->setSizeLimits(design_.minimumSize, design_.maximumSize);
    chooseTab(0);
    // Until the user picks a tab the window keeps its own caption.
    setWindowTitle(QString::fromLatin1(design_.caption));
    return true;
}

// The background picture is painted behind the controls rather than set as the window's
// palette, which the tab row and buttons would inherit and draw their own faces with.
void BrowseWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), namedPicture(QStringLiteral("WinBG3.bmp")));
}

void BrowseWindow::closeEvent(QCloseEvent* event) {
    if (caller_.isBlocked()) {
        // A form or viewer of this list is still open; it closes first.
        event->ignore();
        return;
    }
    if (fileOpened_) {
        const std::string format = list_->currentFormat();
        file_.close();
        fileOpened_ = false;
        afterClose();
        (void)saveListLayout(  // unsaved, the list opens with its designed format
            app_.settings, design_.layout, format);
    }
    if (procedure_) procedure_->close();
    *design_.openFlag = false;
    if (*design_.threadSlot == thread_.number()) *design_.threadSlot = 0;
    event->accept();
}

void BrowseWindow::fitInto(QMdiArea* area) {
    QWidget* child = parentWidget();
    if (child == nullptr) return;
    // No larger than the client area, as far as the window's minimum size allows; what is
    // left over the area's edge is reached through its scroll bars.
    const QSize room = area->viewport()->size();
    if (!child->isMaximized()) {
        child->resize(child->size().boundedTo(room).expandedTo(child->minimumSize()));
        QPoint at = child->pos();
        at.setX(std::max(0, std::min(at.x(), room.width() - child->width())));
        at.setY(std::max(0, std::min(at.y(), room.height() - child->height())));
        child->move(at);
    }
    if (QLayout* l = layout()) l->activate();
    showCurrentMonthTab();
}

// The tab row scrolls (the current tab stays as it is) until this month's tab shows.
void BrowseWindow::showCurrentMonthTab() {
    const int month = monthOf(app_.ui.clock.today());
    if (month < 1 || month > 12) return;
    const QString name = QLocale::c().monthName(month, QLocale::ShortFormat);
    int index = -1;
    for (int i = 0; i < tabs_->count(); ++i) {
        if (tabs_->tabText(i).trimmed() == name) index = i;
    }
    // The tab bar's two scroll buttons sit together at its right end.
    QToolButton* right = nullptr;
    int visibleRight = tabs_->width();
    for (auto* b : tabs_->findChildren<QToolButton*>()) {
        if (b->isVisible()) visibleRight = std::min(visibleRight, b->geometry().left());
        if (b->arrowType() == Qt::RightArrow) right = b;
    }
    if (index < 0 || right == nullptr) return;
    for (int step = 0; step < tabs_->count() && right->isVisible() && right->isEnabled() &&
                       tabs_->tabRect(index).right() > visibleRight;
         ++step) {
        right->click();
    }
}

void BrowseWindow::setUpKeyboard() {
    // Ctrl+Tab belongs to the frame's window area, so the tabs change with Ctrl+Page Down and
    // Ctrl+Page Up; a focused tab row takes the arrow keys itself.
    tabs_->setFocusPolicy(Qt::StrongFocus);
    const auto step = [this](int by) {
        const int n = tabs_->count();
        if (n > 0 && isEnabled()) chooseTab(((tab_ + by) % n + n) % n);
    };
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this);
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this);
    for (QShortcut* s : {next, previous}) s->setContext(Qt::WidgetWithChildrenShortcut);
    connect(next, &QShortcut::activated, this, [step] { step(1); });
    connect(previous, &QShortcut::activated, this, [step] { step(-1); });
}

void BrowseWindow::chooseTab(int index) {
    tab_ = index;
    if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
    const BrowseTab& t = design_.tabs[static_cast<std::size_t>(index)];
    setWindowTitle(QString::fromLatin1(t.caption));
    // A screen reader names the list by the tab it shows.
    list_->table()->setAccessibleName(tabs_->tabText(index).trimmed());
    updateCount(list_->setSortOrder({t.key, t.filter, t.locator}));
    refresh();
    list_->table()->setFocus();
}

void BrowseWindow::updateCount(std::int64_t n) {
    // A failed read keeps the count shown before.
    if (n >= 0) count_ = n;
    countLabel_->setText(
        QString::fromStdString(formatNumber(*parsePicture(design_.countPicture), count_)));
}

void BrowseWindow::reloadRows(const KeyPosition* at) {
    updateCount(list_->reload(at));
    refresh();
}

void BrowseWindow::showFileChanges() {
    if (caller_.isBlocked()) {
        reloadWhenFree_ = true;
        return;
    }
    reloadWhenFree_ = false;
    if (list_->currentRow() >= 0 && list_->loadHighlighted()) {
        const KeyPosition at{record().values(), record().position()};
        reloadRows(&at);
    } else {
        reloadRows();
    }
}

void BrowseWindow::callOnThread(const std::function<void(std::function<void()>)>& call) {
    caller_.block();
    call([this] {
        caller_.release();
        if (reloadWhenFree_)
            showFileChanges();
        else
            refresh();
    });
}

void BrowseWindow::callForm(std::uint8_t request) {
    if (caller_.isBlocked()) return;
    if (request != InsertRecord && !list_->loadHighlighted()) return;
    beforeForm(request);
    thread_.requestCode = request;
    caller_.block();
    runForm(request, [this](std::uint8_t response) {
        // After a save the list shows the record saved; otherwise it stays where it was.
        const KeyPosition at{record().values(), record().position()};
        const KeyPosition* keep =
            response == RequestCompleted && record().position() != 0 ? &at : nullptr;
        const int row = list_->currentRow();
        reloadWhenFree_ = false;  // the reload below shows every change
        reloadRows(keep);
        if (keep == nullptr && row > 0)
            list_->selectRow(std::min(row, list_->model().rowCount() - 1));
        caller_.release();
    });
}

}  // namespace ntx
