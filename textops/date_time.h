// Ctrl+Shift+F9: the date and the time typed at the cursor.
#pragma once

#include <ctime>
#include <string>

namespace kaldor {

class Editor;

namespace textops {

// "dd/mm/yy  hh:mm:ss" (18 characters) from one reading of the clock.
std::string DateTimeText(const std::tm& t);
// Types the current date and time at the cursor like typed text.
void InsertDateTime(Editor& e);

}  // namespace textops
}  // namespace kaldor
