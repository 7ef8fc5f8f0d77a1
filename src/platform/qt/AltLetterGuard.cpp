#include "platform/qt/AltLetterGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace ntx {
namespace {

// A key that a control would take as typed text while Alt is held (AltGr, which types
// characters on many keyboards, comes with Ctrl or as a group switch, not as Alt alone).
bool isAltText(const QKeyEvent& key) {
    const Qt::KeyboardModifiers m = key.modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    const QString text = key.text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

}  // namespace

AltLetterGuard::AltLetterGuard(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool AltLetterGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isAltText(*static_cast<QKeyEvent*>(event)))
        return QObject::eventFilter(watched, event);
    // An open menu picks its item by the key whether Alt is still held or not.
    if (qobject_cast<QMenu*>(watched) != nullptr || qobject_cast<QMenuBar*>(watched) != nullptr)
        return QObject::eventFilter(watched, event);
    // Only widgets take text; the key press still reaches the window system's objects.
    return watched->isWidgetType();
}

}  // namespace ntx
