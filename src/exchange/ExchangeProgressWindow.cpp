/*
 * Builds a dialog with a text, a bar and a Stop button. progress() gives the pass a callback that
 * shows the window on first use, moves the bar, and lets events run so painting and the Stop click
 * are handled. It answers false once Stop was pressed.
 */
#include "exchange/ExchangeProgressWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ntx {

ExchangeProgressWindow::ExchangeProgressWindow(const QString& title, const QString& text,
                                               QWidget* owner)
    : QDialog(owner) {
    setObjectName(QStringLiteral("ExchangeProgress"));
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("PROGRESSTEXT"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("PROGRESS"));
    // A range of 1000 shows tenths of a percent: a fraction of 0.4567 sets 456.
    bar_->setRange(0, 1000);
    auto* stop = new QPushButton(QStringLiteral("&Stop"), this);
    stop->setObjectName(QStringLiteral("STOP"));
    // The click only sets the flag; the pass learns of it at its next call to tell.
    connect(stop, &QPushButton::clicked, this, [this] { stopped_ = true; });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar_);
    layout->addWidget(stop, 0, Qt::AlignRight);
    setMinimumWidth(360);
}

ExchangeProgress ExchangeProgressWindow::progress() {
    // The callback holds `this`, so it must not be called after the window is gone.
    return [this](double fraction) { return tell(fraction); };
}

bool ExchangeProgressWindow::tell(double fraction) {
    if (!isVisible()) show();
    bar_->setValue(static_cast<int>(fraction * 1000.0));
    // Only here can the Stop click be handled while the pass holds the thread.
    QCoreApplication::processEvents();
    return !stopped_;
}

}  // namespace ntx
