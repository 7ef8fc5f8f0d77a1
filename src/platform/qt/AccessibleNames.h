#pragma once
// Every control is named for screen readers. A control that has no name of its own and no
// text that names it (an entry, a button with only an icon or "...", a check box without
// text) takes the text of the label that is its buddy or, where it has none, its tip. The
// names are given when a control is first shown, so every window gets them without doing
// anything itself.

#include <QObject>

class QWidget;

namespace ntx {

class AccessibleNames : public QObject {
    Q_OBJECT
  public:
    // Watches every widget of the application for as long as it lives.
    explicit AccessibleNames(QObject* parent = nullptr);

    // Whether `w` is a control a user works with (a button, entry, box, list or tab row).
    [[nodiscard]] static bool isControl(const QWidget* w);
    // The name a screen reader reads for `w`, as the accessibility interface gives it.
    [[nodiscard]] static QString spokenName(QWidget* w);
    // Names `w` when it has no name yet: from the buddy label, else from its tip.
    static void name(QWidget* w);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ntx
