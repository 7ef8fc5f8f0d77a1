/*
 * Shows a fixed-size, non-modal progress dialog for a long pass and keeps its screen place between
 * showings. The constructor builds the four controls, lays them out in dialog units of the
 * window's font, and restores the place saved under the procedure name. The pass drives the window
 * with setPercent and setUserString, and it hears Cancel, Esc and the close box through
 * cancelRequested. The pass ends the window with finish(). The place is saved at most once per
 * showing: showEvent arms positionSaved_, and the first of finish, a hide the program asks for, or
 * the destructor writes it.
 */
#include "platform/qt/ProgressWindow.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtPositionedWindow.h"
#include "platform/settings/WindowPosition.h"

namespace ntx {

ProgressWindow::ProgressWindow(WindowContext& context, std::string procedureName,
                               const QString& caption, QWidget* parent)
    : QDialog(parent),
      context_(context),
      procedureName_(std::move(procedureName)),
      userString_(new QLabel(this)),
      thermometer_(new QProgressBar(this)),
      percentText_(new QLabel(this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QString::fromStdString(procedureName_));
    // A small fixed window: a title, a close box, nothing to maximise.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    setModal(false);
    setWindowModality(Qt::NonModal);
    userString_->setObjectName(QStringLiteral("PROGRESS:USERSTRING"));
    thermometer_->setObjectName(QStringLiteral("PROGRESS:THERMOMETER"));
    percentText_->setObjectName(QStringLiteral("PROGRESS:PCTTEXT"));
    cancel_->setObjectName(QStringLiteral("PROGRESS:CANCEL"));
    for (QLabel* label : {userString_, percentText_}) label->setAlignment(Qt::AlignCenter);
    thermometer_->setRange(0, 100);
    thermometer_->setTextVisible(false);
    // With auto-default off, a focused Cancel button never becomes the dialog's default button, so
    // Enter does not press it.
    cancel_->setAutoDefault(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::cancelRequested);
    // Layout{} gives the standard 142 x 59 arrangement, and arrange fixes the window at that size
    // so the user cannot resize it.
    arrange(Layout{});
    setPercent(0);
    // This runs after arrange, so the fixed size is already in place. The window is described as
    // not resizable, so only its place is taken from the settings.
    restorePosition();
}

void ProgressWindow::restorePosition() {
    QtPositionedWindow positioned(this, false);
    fetchWindowPosition(context_.settings, procedureName_, positioned);
}

QLabel* ProgressWindow::addField(const QString& name, QRect units) {
    auto* field = new QLabel(this);
    field->setObjectName(name);
    field->setAlignment(Qt::AlignCenter);
    place(field, units);
    return field;
}

// positionSaved_ starts true, so a window that was never shown writes nothing here; after a
// showing, only the first save counts.
ProgressWindow::~ProgressWindow() {
    savePosition();
}

void ProgressWindow::arrange(const Layout& layout) {
    // The size is converted with the current font, so calling arrange again after a font change
    // gives the same layout in dialog units.
    setFixedSize(DialogUnits(font()).toPixels(layout.size));
    place(userString_, layout.userString);
    place(thermometer_, layout.thermometer);
    place(percentText_, layout.percentText);
    place(cancel_, layout.cancel);
}

void ProgressWindow::place(QWidget* control, QRect units) const {
    const DialogUnits du(font());
    control->setGeometry(QRect(du.toPixels(units.topLeft()), du.toPixels(units.size())));
}

void ProgressWindow::setUserString(const QString& text) {
    userString_->setText(text);
}

void ProgressWindow::setPercent(int percent) {
    // Out-of-range values are clamped first: 130 shows a full bar and "100% Completed", and -5
    // shows "0% Completed".
    const int value = std::clamp(percent, 0, 100);
    thermometer_->setValue(value);
    percentText_->setText(QStringLiteral("%1% Completed").arg(value));
}

void ProgressWindow::setCancelText(const QString& text) {
    cancel_->setText(text);
}

int ProgressWindow::percent() const {
    return thermometer_->value();
}

void ProgressWindow::savePosition() {
    // This guard lets finish, hideEvent and the destructor all call here while only one write
    // happens per showing.
    if (positionSaved_) return;
    positionSaved_ = true;
    const QtPositionedWindow positioned(this, false);
    // A place that cannot be saved is let pass: the window opens at its designed place next time.
    (void)updateWindowPosition(context_.settings, procedureName_, positioned);
}

// QDialog::reject is not called, so Esc leaves the window open until the pass ends it.
void ProgressWindow::reject() {
    // Esc: the pass decides when the window goes.
    emit cancelRequested();
}

void ProgressWindow::finish() {
    savePosition();
    // done() hides the window, and that non-spontaneous hide reaches savePosition again, which
    // then returns at once.
    done(QDialog::Accepted);
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // The close box asks like Cancel; the pass ends the window once it has stopped.
    event->ignore();
    emit cancelRequested();
}

void ProgressWindow::showEvent(QShowEvent* event) {
    // Each showing arms a new save.
    positionSaved_ = false;
    QDialog::showEvent(event);
}

void ProgressWindow::hideEvent(QHideEvent* event) {
    // Hidden by the pass (not minimised by the user): the window's place is kept.
    if (!event->spontaneous()) savePosition();
    QDialog::hideEvent(event);
}

}  // namespace ntx
