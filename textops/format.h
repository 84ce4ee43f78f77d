// The formatting commands: the paragraph at the cursor (full format, remove double spaces,
// align as is), Restore paragraph, and the whole-text clean-ups (delete empty lines, delete
// double spaces). The algorithms are in textops/reflow.h.
#pragma once

namespace kaldor {
class Editor;
}

namespace kaldor::textops {

void FullFormat(Editor& e);            // Ctrl+F11
void FormatNoDoubleSpaces(Editor& e);  // Shift+F11
void AlignAsIs(Editor& e);             // Ctrl+Shift+F11
// "Восстановить абзац": puts back the paragraph saved by the last format, while the text is
// unchanged since.
void RestoreParagraph(Editor& e);
void DeleteEmptyLines(Editor& e);      // Ctrl+Del, after "Вы уверены?"
void DeleteDoubleSpaces(Editor& e);    // Alt+Del, after "Вы уверены?"

}  // namespace kaldor::textops
