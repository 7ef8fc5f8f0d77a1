#pragma once
// The windows' grey for texts that explain rather than hold a value: grey labels and
// controls.

#include <QLabel>
#include <QString>

namespace ntx {

// Gives a control's text the windows' grey.
void makeGrey(QWidget* control);
// A label in grey, named `name` when one is given.
[[nodiscard]] QLabel* greyLabel(const QString& text, QWidget* parent, const QString& name = {});

}  // namespace ntx
