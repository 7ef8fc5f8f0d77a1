#pragma once
// Alt with a letter or digit is a window's access key and never text. Where no control of
// the window answers to the key, the key press would otherwise reach the focused entry and
// type the letter into it (and the record would be saved with it). The guard drops such key
// presses before any control sees them; menus, which take their items' keys with Alt held,
// still get theirs.

#include <QObject>

namespace ntx {

class AltLetterGuard : public QObject {
    Q_OBJECT
  public:
    // Watches every widget of the application for as long as it lives.
    explicit AltLetterGuard(QObject* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ntx
