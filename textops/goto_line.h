// Go to line (Shift+F8) and go back (Ctrl+Shift+F8).
#pragma once

namespace kaldor {
class Editor;
}

namespace kaldor::textops {

// The answer names a line of the text (1..lastLine).
bool AcceptLineNumber(long long answer, int lastLine);

// Asks for a line number; a line of the text becomes the cursor's line (column 1, the window
// on its page) and the line left becomes the return point. Any other answer changes nothing.
void GoToLine(Editor& e);
// Back to the return point of the last Go to line (which stays); nothing before the first.
void GoBack(Editor& e);

}  // namespace kaldor::textops
