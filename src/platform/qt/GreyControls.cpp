#include "platform/qt/GreyControls.h"

#include <QPalette>

namespace ntx {

void makeGrey(QWidget* control) {
    const QColor grey(128, 128, 128);
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, grey);
    p.setColor(QPalette::ButtonText, grey);
    control->setPalette(p);
}

QLabel* greyLabel(const QString& text, QWidget* parent, const QString& name) {
    auto* label = new QLabel(text, parent);
    if (!name.isEmpty()) label->setObjectName(name);
    makeGrey(label);
    return label;
}

}  // namespace ntx
