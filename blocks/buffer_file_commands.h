// Shift+F6 and Ctrl+F6: the own buffer read from and appended to a buffer file.
#pragma once

namespace kaldor {

class Editor;

namespace blocks {

// Replaces the own buffer with the lines of a file named in an input box (optionally from
// Win1251). Only while the own buffer is in use.
void ReadBufferFromFile(Editor& e);
// Appends the own buffer's lines to a file named in an input box (optionally in Win1251).
// Only while the own buffer is in use and not empty.
void WriteBufferToFile(Editor& e);

}  // namespace blocks
}  // namespace kaldor
