#include "textops/date_time.h"

#include <cstdio>

#include "core/editing_commands.h"
#include "core/editor.h"

namespace kaldor::textops {

std::string DateTimeText(const std::tm& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d  %02d:%02d:%02d", t.tm_mday % 100, (t.tm_mon + 1) % 100,
                ((t.tm_year + 1900) % 100 + 100) % 100, t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
  return buf;
}

void InsertDateTime(Editor& e) {
  // One reading of the clock: the date and the time always belong together.
  const std::tm now = e.ui().LocalTime();
  editing::TypeText(e, DateTimeText(now));
}

}  // namespace kaldor::textops
