/*
 * Indexes the command table and answers lookups on it: the constructor files each entry under its
 * code in one of two 256-slot arrays chosen by kind, so Find takes one array read, while
 * FindByName and FindMenuAction scan their spans in order and return the first match.
 */
#include "core/command_codes.h"

namespace kaldor {

CommandTable::CommandTable(std::span<const CommandEntry> entries, std::span<const MenuAction> menuActions,
                           CoreSteps steps)
    : entries_(entries), menuActions_(menuActions), steps_(steps) {
  for (const CommandEntry& entry : entries_) {
    const int code = CodeOf(entry.code);
    // Codes outside 1..255, such as None or CloseWindow, get no slot and are found only by name; a
    // later entry with the same code and kind replaces an earlier one.
    if (code <= 0 || code > 255) continue;
    auto& index = entry.kind == CmdKind::Character ? character_ : extended_;
    index[static_cast<size_t>(code)] = &entry;
  }
}

const CommandEntry* CommandTable::Find(int code, CmdKind kind) const {
  if (code <= 0 || code > 255) return nullptr;
  return (kind == CmdKind::Character ? character_ : extended_)[static_cast<size_t>(code)];
}

const CommandEntry* CommandTable::FindByName(std::string_view name) const {
  for (const CommandEntry& entry : entries_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

const MenuAction* CommandTable::FindMenuAction(std::string_view menu) const {
  for (const MenuAction& action : menuActions_) {
    if (action.menu == menu) return &action;
  }
  return nullptr;
}

}  // namespace kaldor
