// The start and end of an editing session and the menu clicks: the steps that involve every
// subsystem (lists, start file, save question), for the Qt front end, the script runner, the
// tests and the benchmarks.
#pragma once

#include <string>

namespace kaldor {

class Editor;

// Loads the window: language tables, lists, store, initial state, then the file named on the
// command line (raw argument, quotes allowed). Runs one closing sequence.
void StartSession(Editor& e, const std::string& commandLine);
// The window is about to close: asks to save changes. False keeps the window open.
bool QueryEndSession(Editor& e);
// The window goes: writes the lists.
void EndSession(Editor& e);
// A click on a menu item by its object name: runs its command code through the processor,
// or its own routine from the table of direct menu items.
void MenuClick(Editor& e, const std::string& name);

}  // namespace kaldor
