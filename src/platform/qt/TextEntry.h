#pragma once
// Multi-line entries that keyboard users can leave: Tab and Shift+Tab move to the next and
// previous control, as in every other entry; Ctrl+Tab types a tab character.

class QPlainTextEdit;

namespace ntx {

void letTabMoveFocus(QPlainTextEdit* text);

}  // namespace ntx
