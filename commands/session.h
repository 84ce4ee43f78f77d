// The start and end of an editing session and the menu clicks: the steps that involve every
// subsystem (lists, start file, save question), for the Qt front end, the script runner, the
// tests and the benchmarks.
//
// A session's state: the editor keeps the text, cursor, window, block, screen, settings and
// messages (core/editor.h); each folder above the core keeps its own as a part of the editor
// (core/editor_parts.h), reached through the folder's accessor:
//   files::State(e)    the options dialog's choice, the two file dialogs, the picture's width,
//                      what the last load did (a raised line length, a text loaded in part)
//   lists::State(e)    the recent list, the group and its places, the bookmarks
//   textops::State(e)  the last search and replace texts and direction, the line "go back"
//                      returns to, the paragraph Restore paragraph puts back
//   blocks::State(e)   the sort's undo copy, the buffer file's name
//   help::State(e)     whether the keyboard picture is shown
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
