#include "platform/qt/TextEntry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace ntx {
namespace {

bool isCtrlTab(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier;
}

// Claims Ctrl+Tab for the entry and types the tab. It watches the whole application, as
// the frame's window area does to switch child windows on Ctrl+Tab, and comes before it.
class CtrlTabTypesTab : public QObject {
  public:
    explicit CtrlTabTypesTab(QPlainTextEdit* text) : QObject(text), text_(text) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != text_) return false;
        if (event->type() == QEvent::ShortcutOverride && isCtrlTab(event)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && isCtrlTab(event)) {
            if (!text_->isReadOnly()) text_->insertPlainText(QStringLiteral("\t"));
            return true;
        }
        return false;
    }

  private:
    QPlainTextEdit* text_;
};

}  // namespace

void letTabMoveFocus(QPlainTextEdit* text) {
    text->setTabChangesFocus(true);
    new CtrlTabTypesTab(text);
}

}  // namespace ntx
