// The text exchanged with the system clipboard: the own buffer's lines as Unicode text with a
// CR LF after every line, and clipboard text split back into Dos866 lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kaldor {

// The buffer's lines as clipboard text (UTF-16 units): each line, without its trailing blanks
// when `trimLines`, followed by CR LF; the Dos866 characters become their Unicode characters
// (control codes as their glyphs, tab, LF and CR as themselves).
std::u16string LinesToClipboardText(const std::vector<std::string>& lines, bool trimLines);

// Clipboard text as Dos866 lines. A line ends at CR LF, CR or LF; a line end at the very end
// closes the last line rather than opening an empty one. A tab becomes one blank. Characters
// Dos866 lacks become what the UTF-16 decoder makes of them. `width` receives the length of the
// longest line.
std::vector<std::string> ClipboardTextToLines(std::u16string_view text, int& width);

}  // namespace kaldor
