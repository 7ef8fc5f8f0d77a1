#include "shell/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "birthdays/BrowseBirthdays.h"
#include "data/Globals.h"
#include "maintenance/UpdateAges.h"
#include "maintenance/Win_BackupData.h"
#include "platform/keyring/Keyring.h"
#include "platform/qt/Artwork.h"
#include "platform/qt/ChildWindow.h"
#include "platform/settings/WindowPosition.h"
#include "reminders/BrowseReminders.h"
#include "shell/CountCurrentBirthdays.h"
#include "shell/CountCurrentReminders.h"
#include "shell/FrameStatus.h"
#include "shell/MainMenus.h"
#include "shell/Maker.h"
#include "shell/Procedures.h"
#include "sync/SyncService.h"

namespace ntx {
namespace {

QString objectNameOf(const char* useName) {
    QString name = QString::fromLatin1(useName);
    if (name.startsWith(QLatin1Char('?'))) name.remove(0, 1);
    return name;
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// The toolbar with "MainBG.bmp" behind its buttons.
class PictureToolBar : public QToolBar {
  public:
    using QToolBar::QToolBar;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(this);
        p.drawTiledPixmap(rect(), artworkPicture(QStringLiteral("MainBG.bmp")));
        QToolBar::paintEvent(event);
    }
};

}  // namespace

Main::Main(AppContext& app, ThreadContext& thread, QWidget* parent)
    : QMainWindow(parent),
      app_(app),
      thread_(thread),
      procedure_(kProcedure, thread, app.settings, this, true),
      locale_(conventionsOfUserLocale()) {
    setObjectName(QString::fromLatin1(kProcedure));
    setWindowTitle(QStringLiteral("Natalix"));
    setWindowIcon(artworkIcon(QStringLiteral("UserOrg.ico")));
    setFont(QFont(QStringLiteral("Arial")));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    showBackground();
    // A child window larger than the client area is reached through scroll bars.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    connectActions();
    sync_ = new SyncService(app_, readKeyringPassword, this);
    registerProcedures(app_, *this);
    mdi_->viewport()->installEventFilter(this);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &Main::updateMaintenance);
    timer_.setInterval(frameTimerInterval(100) * 10);
    connect(&timer_, &QTimer::timeout, this, &Main::tick);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    f1->setContext(Qt::ApplicationShortcut);
    connect(f1, &QShortcut::activated, this, &Main::contextHelp);
}

Main::~Main() {
    procedure_.close();
}

void Main::buildMenus() {
    std::map<int, QMenu*> menus;
    for (const FrameMenuEntry& e : frameMenus()) {
        QAction* action = nullptr;
        if (e.isMenu) {
            QMenu* menu = e.parent == 0 ? menuBar()->addMenu(QString::fromUtf8(e.caption))
                                        : menus.at(e.parent)->addMenu(QString::fromUtf8(e.caption));
            menu->setObjectName(objectNameOf(e.useName));
            // A menu is a window of its own; it takes the menu bar's font.
            menu->setFont(menuBar()->font());
            menus[e.number] = menu;
            action = menu->menuAction();
        } else {
            if (e.separatorBefore) menus.at(e.parent)->addSeparator();
            action = menus.at(e.parent)->addAction(QString::fromUtf8(e.caption));
            if (*e.shortcut != '\0')
                action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
        }
        action->setObjectName(objectNameOf(e.useName));
        action->setStatusTip(QString::fromUtf8(e.tip));
        action->setToolTip(QString::fromUtf8(e.tip));
        actions_[objectNameOf(e.useName).toStdString()] = action;
        if (*e.procedure != '\0')
            itemProcedures_[objectNameOf(e.useName).toStdString()] = e.procedure;
    }
}

void Main::buildToolbar() {
    auto* bar = new PictureToolBar(QStringLiteral("Toolbar"), this);
    addToolBar(bar);
    bar->setObjectName(QStringLiteral("Toolbar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (const FrameToolEntry& e : frameTools()) {
        const QString name = objectNameOf(e.useName);
        if (!e.isButton) {
            auto* label = new QLabel(bar);
            label->setObjectName(name);
            label->setFont(QFont(QStringLiteral("Arial")));
            label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 30);
            bar->addWidget(label);
            (name == QLatin1String("GLO:ANYREMINDERS") ? reminders_ : birthdays_) = label;
            continue;
        }
        QAction* action =
            bar->addAction(artworkIcon(QString::fromLatin1(e.icon)), QString::fromUtf8(e.text));
        action->setObjectName(name);
        action->setToolTip(QString::fromUtf8(e.tip));
        action->setStatusTip(QString::fromUtf8(e.tip));
        bar->widgetForAction(action)->setObjectName(name);
        actions_[name.toStdString()] = action;
        if (*e.procedure != '\0') itemProcedures_[name.toStdString()] = e.procedure;
    }
}

void Main::buildStatusBar() {
    // Zone 1 is the status bar's own message area, where menu tips show.
    for (QLabel** zone : {&emptyZone_, &dateZone_, &timeZone_}) {
        *zone = new QLabel(this);
        statusBar()->addPermanentWidget(*zone);
    }
    emptyZone_->setObjectName(QStringLiteral("StatusZone2"));
    dateZone_->setObjectName(QStringLiteral("StatusZone3"));
    timeZone_->setObjectName(QStringLiteral("StatusZone4"));
}

// The frame's own commands; every other item starts its procedure.
void Main::connectActions() {
    commands_ = {
        {"PRINTSETUP", [this] { app_.ui.printer.showPrinterSetup(); }},
        {"EXIT", [this] { close(); }},
        {"CUT", [this] { editCommand("cut"); }},
        {"COPY", [this] { editCommand("copy"); }},
        {"PASTE", [this] { editCommand("paste"); }},
        {"MAINTENANCEAUTOUPDATEALLAGES", [this] { autoUpdateAges(); }},
        {"TILE", [this] { tileChildWindows(); }},
        {"CASCADE", [this] { mdi_->cascadeSubWindows(); }},
        {"ARRANGE", [this] { arrangeIcons(); }},
        {"HELPINDEX", [this] { app_.ui.help.showContents(); }},
        {"HELPQUICKHELP",
         [this] {
             app_.ui.help.lookUpKeyword("Tour Browse Birthdays", "Help topic", "Not found");
         }},
        {"HELPCHECKFORUPDATESONLINE", [this] { checkForUpdates(); }},
        {"CALENDAR", [this] { (void)app_.ui.dates.pickDate("View Calendar", kNoDate); }},
        {"BUPBUT", [this] { backupButton(); }},
    };
    for (const auto& [name, action] : actions_) {
        connect(action, &QAction::triggered, this, [this, key = name] { run(key); });
    }
}

void Main::run(const std::string& useName) {
    if (const auto it = commands_.find(useName); it != commands_.end()) {
        it->second();
    } else if (const auto p = itemProcedures_.find(useName); p != itemProcedures_.end()) {
        startProcedure(p->second);
    }
}

void Main::startProcedure(const std::string& name) {
    app_.procedures.start(name, {this, &thread_, {}});
}

// An item whose procedure is not registered is disabled rather than silently dead.
void Main::enableProcedureItems() {
    for (const auto& [useName, procedure] : itemProcedures_) {
        if (QAction* a = action(QString::fromStdString(useName)))
            a->setEnabled(app_.procedures.has(procedure));
    }
}

QAction* Main::action(const QString& useName) const {
    const auto it = actions_.find(useName.toStdString());
    return it == actions_.end() ? nullptr : it->second;
}

QMdiSubWindow* Main::addChildWindow(QWidget* window) {
    QMdiSubWindow* child = ntx::addChildWindow(mdi_, window);
    updateMaintenance();
    return child;
}

void Main::showPeopleChanges() {
    for (auto* list : mdi_->findChildren<BrowseBirthdays*>()) list->showFileChanges();
}

void Main::open() {
    procedure_.setSizeLimits({535, 330});
    const bool firstRun = !hasSavedWindowPosition(app_.settings, kProcedure);
    procedure_.open();
    const Date today = app_.ui.clock.today();
    keepBirthdayCount(CountCurrentBirthdays::run(thread_, today));
    keepReminderCount(CountCurrentReminders::run(thread_, today));
    refreshCounts();
    show();
    if (firstRun) makeRoomForBirthdayList();
    // Fixed for the whole run, even past midnight.
    app_.shared.thisDay = today;
    app_.shared.programStartDate = today;
    tick();
    timer_.start();
    enableProcedureItems();
    updateMaintenance();
}

// With no place saved yet the frame opens large enough to hold the birthday list at its
// designed size, as far as the screen allows, in the middle of the screen.
void Main::makeRoomForBirthdayList() {
    const QScreen* screen = this->screen();
    if (screen == nullptr) return;
    const QSize around = size() - mdi_->viewport()->size();
    const QSize child = BrowseBirthdays::designedPixelSize();
    const int border = 2 * style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const QSize needed = child + QSize(border, border) + around;
    const QRect room = screen->availableGeometry();
    const QSize decoration = frameGeometry().size() - size();
    const QSize wanted = needed.expandedTo(size()).boundedTo(room.size() - decoration);
    resize(wanted);
    move(room.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void Main::recountReminders(ThreadContext& listThread) {
    keepReminderCount(CountCurrentReminders::run(listThread, app_.ui.clock.today()));
    refreshCounts();
}

void Main::keepBirthdayCount(const MonthCountResult& count) {
    app_.shared.anyBirthdays = count.text;
    app_.shared.birthdayCount = count.count;
}

void Main::keepReminderCount(const MonthCountResult& count) {
    app_.shared.anyReminders = count.text;
    app_.shared.reminderCount = count.count;
}

void Main::refreshCounts() {
    birthdays_->setText(q(app_.shared.anyBirthdays));
    reminders_->setText(q(app_.shared.anyReminders));
}

void Main::tick() {
    dateZone_->setText(q(statusDateText(app_.ui.clock.today(), locale_)));
    timeZone_->setText(q(statusTimeText(app_.ui.clock.now(), locale_)));
    refreshCounts();
    updateMaintenance();
}

// The age update may start only while no child window is open.
void Main::updateMaintenance() {
    const bool open = !mdi_->subWindowList().isEmpty();
    for (const char* name : {"TILE", "CASCADE", "ARRANGE"}) actions_.at(name)->setEnabled(open);
    if (open != windowsOpen_) {
        actions_.at("MAINTENANCE")->setEnabled(!open);
        windowsOpen_ = open;
    }
}

// "MainBG.bmp" fills the whole client area at any size, rather than repeating in bands.
void Main::showBackground() {
    const QSize size = mdi_->viewport()->size().expandedTo(QSize(1, 1));
    mdi_->setBackground(QBrush(artworkPicture(QStringLiteral("MainBG.bmp"))
                                   .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

bool Main::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize) showBackground();
    if (watched == mdi_->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved)) {
        QTimer::singleShot(0, this, &Main::updateMaintenance);
    }
    return QMainWindow::eventFilter(watched, event);
}

void Main::autoUpdateAges() {
    const int answer =
        app_.ui.messages.show({"Auto age update...",
                               "- Frequent updates are not necessary as this age is stored in "
                               "'Years' only.|- Ages will be "
                               "re-calculated using the current date (System Date).|- Records set "
                               "as being excluded from 'Auto Age "
                               "Updates' will remain unchanged.||  Once started please wait until "
                               "the 'Complete' message is displayed.|",
                               MessageIcon::Information, "&Continue|&Abort", 1});
    if (answer == 1) {
        startProcedure(UpdateAges::kProcedure);
        return;
    }
    app_.ui.messages.show(
        {"Aborted by user...", "No changes have been made.", MessageIcon::Information});
}

void Main::backupButton() {
    const bool people = app_.shared.birthdayListOpen;
    const bool reminders = app_.shared.reminderListOpen;
    const char* text = people && reminders ? "Please [Close] the Browse windows first."
                       : people            ? "Please [Close] the Browse Birthdays window first."
                       : reminders         ? "Please [Close] the Browse Reminders window first."
                                           : nullptr;
    if (text != nullptr) {
        app_.ui.messages.show({"Important...", text, MessageIcon::Information});
        return;
    }
    startProcedure(Win_BackupData::kProcedure);
}

void Main::checkForUpdates() {
    app_.ui.messages.show({"Please note...",
                           "You must be connected to the Internet to use this option.",
                           MessageIcon::Information});
    openMakerPage(app_.ui, kUpdatesPage);
}

// Cut, copy and paste act on the entry that has the focus.
void Main::editCommand(const char* slot) {
    if (QWidget* w = QApplication::focusWidget()) QMetaObject::invokeMethod(w, slot);
}

namespace {

// The smallest size a child window may be given.
QSize smallestSize(const QMdiSubWindow* child) {
    return child->minimumSize().expandedTo(child->minimumSizeHint());
}

// Columns for `n` windows in `area` such that each share holds every window at its
// smallest size: the squarest grid first, then the others; 0 when none does.
int columnsThatFit(const QList<QMdiSubWindow*>& shown, const QRect& area) {
    const auto n = static_cast<int>(shown.size());
    int squarest = 1;
    while (squarest * squarest < n) ++squarest;
    std::vector<int> tries{squarest};
    for (int c = 1; c <= n; ++c) {
        if (c != squarest) tries.push_back(c);
    }
    for (const int columns : tries) {
        const int rows = (n + columns - 1) / columns;
        const QSize share(area.width() / columns, area.height() / rows);
        const bool fits = std::all_of(shown.begin(), shown.end(), [&](const QMdiSubWindow* c) {
            const QSize least = smallestSize(c);
            return least.width() <= share.width() && least.height() <= share.height();
        });
        if (fits) return columns;
    }
    return 0;
}

// Each window a title bar's height below and to the right of the one before, as large as it
// was but within the area, never below its minimum size; the windows keep their stacking
// order, so the one in use stays in front.
void cascadeWithin(const QList<QMdiSubWindow*>& shown, const QRect& area) {
    const int step =
        shown.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, shown.first());
    for (int i = 0; i < shown.size(); ++i) {
        QMdiSubWindow* child = shown[i];
        QPoint at(i * step, i * step);
        const QSize size = child->size()
                               .boundedTo(area.size() - QSize(at.x(), at.y()))
                               .expandedTo(smallestSize(child));
        at.setX(std::max(0, std::min(at.x(), area.width() - size.width())));
        at.setY(std::max(0, std::min(at.y(), area.height() - size.height())));
        child->setGeometry(QRect(at, size));
    }
}

}  // namespace

// Shares the client area out among the child windows that are not minimised, in rows and
// columns, the frame keeping its size. No window is made smaller than its minimum size:
// when no grid gives every window room for that, the windows are cascaded instead, each at
// least its minimum size, so that every title bar stays in view and none hides another's
// controls side by side.
void Main::tileChildWindows() {
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* child : mdi_->subWindowList(QMdiArea::StackingOrder)) {
        if (!child->isMinimized()) shown.append(child);
    }
    if (shown.isEmpty()) return;
    for (QMdiSubWindow* child : shown) {
        if (child->isMaximized()) child->showNormal();
    }
    const QRect area = mdi_->viewport()->rect();
    const int columns = columnsThatFit(shown, area);
    if (columns == 0) {
        cascadeWithin(shown, area);
        return;
    }
    const auto n = static_cast<int>(shown.size());
    const int rows = (n + columns - 1) / columns;
    const int width = area.width() / columns;
    const int height = area.height() / rows;
    for (int i = 0; i < n; ++i) {
        const QRect place((i % columns) * width, (i / columns) * height, width, height);
        shown[i]->setGeometry(place);
    }
}

// Lines the minimised child windows up along the bottom of the client area.
void Main::arrangeIcons() {
    int x = 0;
    for (QMdiSubWindow* child : mdi_->subWindowList()) {
        if (!child->isMinimized()) continue;
        child->move(x, mdi_->viewport()->height() - child->height());
        x += child->width();
    }
}

// F1 shows the topic of the window the user is in (the nearest "helpTopic" property from
// the focused control outwards), or the table of contents where the window names none.
void Main::contextHelp() {
    QWidget* w = QApplication::focusWidget();
    if (w == nullptr && mdi_->activeSubWindow() != nullptr) w = mdi_->activeSubWindow()->widget();
    for (; w != nullptr; w = w->parentWidget()) {
        const QString topic = w->property("helpTopic").toString();
        if (!topic.isEmpty()) {
            app_.ui.help.showTopic(topic.toStdString());
            return;
        }
    }
    app_.ui.help.showContents();
}

void Main::closeEvent(QCloseEvent* event) {
    timer_.stop();
    mdi_->closeAllSubWindows();
    procedure_.close();
    // Every other window of the program goes with the frame (the help window, a form left
    // open), so nothing keeps the program running once the frame has closed.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible()) w->hide();
    }
    event->accept();
}

}  // namespace ntx
