// Undo and redo of the text's changes ("Отменить", "Повторить"): the text, the cursor, the
// window and the block go back to where the step began, or forward to where it ended.
#pragma once

namespace kaldor {

class Editor;

namespace undo {
void Undo(Editor& e);
void Redo(Editor& e);
}  // namespace undo

}  // namespace kaldor
