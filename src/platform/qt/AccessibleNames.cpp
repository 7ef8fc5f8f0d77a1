#include "platform/qt/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>

namespace ntx {
namespace {

// "&Last name:" is read as "Last name".
QString withoutAccessKey(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    text = text.simplified();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

// A button's own text names it unless it is only an ellipsis.
bool textNames(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (b == nullptr) return false;
    const QString text = withoutAccessKey(b->text());
    return !text.isEmpty() && text != QStringLiteral("...");
}

QString buddyText(const QWidget* w) {
    const QWidget* window = w->window();
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->buddy() == w) {
            const QString text = withoutAccessKey(label->text());
            if (!text.isEmpty()) return text;
        }
    }
    return {};
}

}  // namespace

AccessibleNames::AccessibleNames(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

bool AccessibleNames::isControl(const QWidget* w) {
    if (w == nullptr) return false;
    // The line inside an editable box or a spin box belongs to it and is named with it.
    if (qobject_cast<const QLineEdit*>(w) &&
        (qobject_cast<const QComboBox*>(w->parentWidget()) ||
         qobject_cast<const QAbstractSpinBox*>(w->parentWidget())))
        return false;
    // The scroll buttons of a tab row belong to the row, the headings and scroll bars to
    // their list or box.
    if (qobject_cast<const QTabBar*>(w->parentWidget()) || qobject_cast<const QHeaderView*>(w) ||
        qobject_cast<const QScrollBar*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractSlider*>(w);
}

QString AccessibleNames::spokenName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face == nullptr ? QString() : face->text(QAccessible::Name).trimmed();
}

void AccessibleNames::name(QWidget* w) {
    if (!isControl(w) || !w->accessibleName().isEmpty() || textNames(w)) return;
    QString text = buddyText(w);
    if (text.isEmpty()) text = withoutAccessKey(w->toolTip());
    if (!text.isEmpty()) w->setAccessibleName(text);
}

bool AccessibleNames::eventFilter(QObject* watched, QEvent* event) {
    // Polish comes once, before a widget is first shown; a control named by nothing then may
    // have been given its label or tip by the time it shows.
    if ((event->type() == QEvent::Polish || event->type() == QEvent::Show) &&
        watched->isWidgetType())
        name(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
}

}  // namespace ntx
