/*
 * Shows the About dialog on a logical thread of its own, taken from app.threads in start and
 * handed back in the destructor. The dialog deletes itself on close, and each way out leads there:
 * the Close button, a two-minute single-shot timer, or losing the focus. While the licence viewer
 * runs, inLicence_ holds both automatic closes back; a timer tick that arrives then is kept in
 * tickWaiting_ and acted on when the viewer returns.
 */
#include "shell/AboutProgram.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <utility>

#include "platform/qt/Artwork.h"
#include "shell/Maker.h"
#include "shell/ViewLicence.h"

namespace ntx {

// The caller gets the pointer but does not own it; the window frees itself on close.
AboutProgram* AboutProgram::start(AppContext& app, QWidget* frame) {
    ThreadContext& thread = app.threads.start();
    auto* window = new AboutProgram(app, thread, frame);
    window->show();
    window->activateWindow();
    return window;
}

AboutProgram::AboutProgram(AppContext& app, ThreadContext& thread, QWidget* frame)
    : QDialog(frame),
      app_(app),
      thread_(thread),
      procedure_(kProcedure, thread, app.settings, this, false) {
    setObjectName(QString::fromLatin1(kProcedure));
    // Each close destroys the dialog, which runs the destructor that closes procedure_ and ends
    // the thread taken in start.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About..."));
    setFont(QFont(QStringLiteral("MS Sans Serif")));
    build();
    procedure_.open();
    // Two minutes, then the window closes by itself.
    timer_.setObjectName(QStringLiteral("TIMER"));
    timer_.setSingleShot(true);
    timer_.setInterval(120000);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // A tick that comes while the licence viewer is open waits for the viewer to return.
        if (inLicence_) {
            tickWaiting_ = true;
            return;
        }
        close();
    });
    timer_.start();
}

AboutProgram::~AboutProgram() {
    procedure_.close();
    app_.threads.end(thread_.number());
}

void AboutProgram::build() {
    // Without auto-fill the palette's Window brush is not painted, so the splash picture would not
    // show behind the widgets.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(artworkPicture(QStringLiteral("Splash.GIF"))));
    setPalette(palette);
    auto label = [this](const QString& name, const QString& text, const QString& font, int size) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(QFont(font, size));
        return l;
    };
    auto* version = label(QStringLiteral("STRING7"), QString::fromLatin1(kVersionText),
                          QStringLiteral("Arial"), 9);
    auto* link = new QPushButton(QString::fromLatin1(kMakerWebSite), this);
    link->setObjectName(QStringLiteral("INTERNETLINK"));
    link->setToolTip(QStringLiteral("Click to visit our web site"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // Styled as a web link: blue and underlined.
    link->setStyleSheet(QStringLiteral(
        "QPushButton { color: #0000ee; text-decoration: underline; border: none; }"));
    auto* name = label(QStringLiteral("STRING11:2"), QStringLiteral("Natalix"),
                       QStringLiteral("Times New Roman"), 24);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CLOSE"));
    close->setDefault(true);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("IMAGE1"));
    logo->setPixmap(artworkIcon(QStringLiteral("Logo.ico")).pixmap(48, 48));
    auto* licence = new QPushButton(QStringLiteral("Licence agreement"), this);
    licence->setObjectName(QStringLiteral("BUTTON2"));
    licence->setToolTip(QStringLiteral("View Licence Agreement"));
    licence->setFont(QFont(QStringLiteral("Arial")));
    auto* years =
        label(QStringLiteral("STRING12"), QStringLiteral("2011 - 2026  The Natalix developers"),
              QStringLiteral("Arial"), 8);
    auto* name2 = label(QStringLiteral("STRING11:3"), QStringLiteral("Natalix"),
                        QStringLiteral("Times New Roman"), 14);

    // The logo spans rows 0 and 1 of the first column; the two names, version and years stack in
    // the second; the link spans both columns; Licence and Close share the last row.
    auto* grid = new QGridLayout(this);
    grid->addWidget(logo, 0, 0, 2, 1);
    grid->addWidget(name, 0, 1);
    grid->addWidget(name2, 1, 1);
    grid->addWidget(version, 2, 1);
    grid->addWidget(years, 3, 1);
    grid->addWidget(link, 4, 0, 1, 2);
    grid->addWidget(licence, 5, 0);
    grid->addWidget(close, 5, 1, Qt::AlignRight);

    connect(link, &QPushButton::clicked, this, [this] { openMakerPage(app_.ui, kMakerWebSite); });
    connect(licence, &QPushButton::clicked, this, &AboutProgram::showLicence);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void AboutProgram::showLicence() {
    // The window takes no events while the viewer is open; its clock runs on, and a tick
    // that came due meanwhile is handled as soon as the viewer returns.
    inLicence_ = true;
    ViewLicence::run(app_, thread_, this);
    inLicence_ = false;
    // Reading and clearing the flag in one step means a waiting tick closes the window once and is
    // not carried over to a later viewer.
    if (std::exchange(tickWaiting_, false)) {
        close();
        return;
    }
    // Focus goes back to Close, found by its object name.
    if (auto* close = findChild<QPushButton*>(QStringLiteral("CLOSE"))) close->setFocus();
}

// Losing the focus closes the window, except to its own licence viewer.
bool AboutProgram::event(QEvent* e) {
    // The close is queued, so it runs from the event loop after QDialog::event has handled the
    // deactivation.
    if (e->type() == QEvent::WindowDeactivate && !inLicence_)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return QDialog::event(e);
}

void AboutProgram::closeEvent(QCloseEvent* e) {
    // Stopping the single-shot timer keeps a later tick from closing the window again while it is
    // going away.
    timer_.stop();
    QDialog::closeEvent(e);
}

}  // namespace ntx
