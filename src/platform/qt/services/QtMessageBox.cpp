/*
 * Turns a MessageRequest into an application-modal QMessageBox and runs it. build sets the
 * caption, text, icon and buttons from the request, and show runs the box and maps the clicked
 * button back to its 1-based number.
 */
#include "platform/qt/services/QtMessageBox.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

namespace ntx {
namespace {

// The program's own icon for serious errors: a red cross on a white disc.
QPixmap redCross() {
    // Draws on a transparent 32 by 32 pixmap: a white disc with a 2-pixel dark red rim, crossed by
    // two round-capped 5-pixel strokes between the corners of the square from 10 to 22.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(180, 0, 0), 2));
    p.drawEllipse(2, 2, 28, 28);
    p.setPen(QPen(QColor(220, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(10, 10, 22, 22);
    p.drawLine(22, 10, 10, 22);
    return pixmap;
}

void setIcon(QMessageBox& box, MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageIcon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageIcon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case MessageIcon::Exclamation:
        // Exclamation and Warning both get the standard warning icon.
        case MessageIcon::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageIcon::RedCross:
            box.setIconPixmap(redCross());
            break;
    }
}

}  // namespace

std::unique_ptr<QMessageBox> QtMessageBox::build(const MessageRequest& request, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(QString::fromStdString(request.caption));
    box->setText(QString::fromStdString(request.text).replace(QLatin1Char('|'), QLatin1Char('\n')));
    // Plain text format shows any markup signs in the text as typed.
    box->setTextFormat(Qt::PlainText);
    setIcon(*box, request.icon);
    box->setWindowModality(Qt::ApplicationModal);
    const QStringList captions = QString::fromStdString(request.buttons).split(QLatin1Char('|'));
    for (int i = 0; i < captions.size(); ++i) {
        // Each caption becomes one button, in request order, named button1, button2 and so on; an
        // "&" in a caption marks its accelerator. A defaultButton outside 1 to the number of
        // buttons leaves no default set.
        QPushButton* button = box->addButton(captions[i], QMessageBox::ActionRole);
        button->setObjectName(QStringLiteral("button%1").arg(i + 1));
        if (i + 1 == request.defaultButton) box->setDefaultButton(button);
    }
    // Escape answers with the last button, as closing the box does.
    box->setEscapeButton(box->buttons().isEmpty() ? nullptr : box->buttons().constLast());
    return box;
}

int QtMessageBox::show(const MessageRequest& request) {
    auto box = build(request, parent_);
    box->exec();
    const QList<QAbstractButton*> buttons = box->buttons();
    const int index = static_cast<int>(buttons.indexOf(box->clickedButton()));
    // A box closed without a click has no clicked button, so indexOf gives -1 and the last
    // button's number is returned: for "&Yes|&No" that is 2.
    return index >= 0 ? index + 1 : static_cast<int>(buttons.size());
}

}  // namespace ntx
