#pragma once
// Walks the controls of a window as a user meets them: which access keys are live at the same
// time, and what a screen reader says for each control.

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/qt/AccessibleNames.h"

namespace ntx::test {

// The access key of a text ("E&xit" -> 'x'), or 0.
inline QChar accessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

// Whether `w` shows in `root` on some page: hidden only as part of a tab page that is not
// the current one.
inline bool shownOnSomePage(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w; p != nullptr && p != root; p = p->parentWidget()) {
        const bool page = qobject_cast<const QStackedWidget*>(p->parentWidget()) != nullptr;
        if (p->isHidden() && !page) return false;
    }
    return true;
}

// Two controls on different pages of one tab sheet are never live at the same time.
inline bool onOtherPages(const QWidget* a, const QWidget* b) {
    for (const QWidget* p = a; p != nullptr; p = p->parentWidget()) {
        if (p->isAncestorOf(b) || p == b) return qobject_cast<const QStackedWidget*>(p) != nullptr;
    }
    return false;
}

struct KeyedControl {
    QChar key;
    QString text;
    const QWidget* widget;
};

// The controls under `root` that carry an access key, leaving out the child windows of a
// frame (each is a scope of its own).
inline void collectKeys(const QWidget* root, const QWidget* scope, std::vector<KeyedControl>& out) {
    for (const QWidget* w : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<const QMdiSubWindow*>(w) != nullptr || w->isWindow()) continue;
        if (!shownOnSomePage(w, scope)) continue;
        QStringList texts;
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texts << b->text();
        if (const auto* l = qobject_cast<const QLabel*>(w)) texts << l->text();
        if (const auto* g = qobject_cast<const QGroupBox*>(w)) texts << g->title();
        if (const auto* t = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
        }
        if (const auto* m = qobject_cast<const QMenuBar*>(w)) {
            for (const QAction* a : m->actions()) texts << a->text();
        }
        for (const QString& text : texts) {
            if (const QChar key = accessKey(text); !key.isNull()) out.push_back({key, text, w});
        }
        collectKeys(w, scope, out);
    }
}

// "A: &All people / &Alarm" for every key two live controls of `window` share. A frame's
// child windows are checked one at a time, each with the frame's menu bar.
inline std::vector<std::string> accessKeyClashes(const QWidget* window) {
    std::vector<std::vector<KeyedControl>> scopes(1);
    collectKeys(window, window, scopes[0]);
    for (const QMdiSubWindow* child : window->findChildren<QMdiSubWindow*>()) {
        std::vector<KeyedControl> keys = scopes[0];
        collectKeys(child, child, keys);
        scopes.push_back(keys);
    }
    std::vector<std::string> clashes;
    for (const auto& keys : scopes) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            for (std::size_t j = i + 1; j < keys.size(); ++j) {
                if (keys[i].key != keys[j].key || onOtherPages(keys[i].widget, keys[j].widget))
                    continue;
                const std::string clash = QString(QStringLiteral("%1: %2 / %3"))
                                              .arg(keys[i].key, keys[i].text, keys[j].text)
                                              .toStdString();
                if (std::find(clashes.begin(), clashes.end(), clash) == clashes.end())
                    clashes.push_back(clash);
            }
        }
    }
    return clashes;
}

// "Menu: x: E&xport... / E&xit" for every key two items of one menu share.
inline std::vector<std::string> menuKeyClashes(const QWidget* window) {
    std::vector<std::string> clashes;
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        std::map<QChar, QString> seen;
        for (const QAction* a : menu->actions()) {
            const QChar key = accessKey(a->text());
            if (key.isNull()) continue;
            if (const auto it = seen.find(key); it != seen.end()) {
                clashes.push_back(QString(QStringLiteral("%1: %2: %3 / %4"))
                                      .arg(menu->title(), key, it->second, a->text())
                                      .toStdString());
            }
            seen.emplace(key, a->text());
        }
    }
    return clashes;
}

// "QPushButton HELP" for every control of `window` that a screen reader names with
// nothing.
inline std::vector<std::string> unnamedControls(QWidget* window) {
    std::vector<std::string> unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !AccessibleNames::isControl(w) || !shownOnSomePage(w, window))
            continue;
        if (AccessibleNames::spokenName(w).isEmpty())
            unnamed.push_back(std::string(w->metaObject()->className()) + " " +
                              w->objectName().toStdString());
    }
    return unnamed;
}

}  // namespace ntx::test
