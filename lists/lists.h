// Recent files, the file group and bookmarks: the list files beside the executable, the
// recent-files menu, the group chooser and the remembered places. The lists are this folder's
// state of the editor (lists::State, lists/list_types.h); opening a listed file is in files/.
#pragma once

#include <string>

#include "core/editor.h"
#include "lists/list_types.h"

namespace kaldor {

constexpr int kRecentMax = 16;  // recent files 1..16
constexpr int kGroupSlots = 9;  // group slots and bookmarks 1..9

std::string MakeFileParams(const FileParamsValue& value);
// Parses 7 parameter characters; false when their length or any value is out of range.
bool ParseFileParams(const std::string& params, FileParamsValue& value);

namespace lists {

// The lists this editor keeps (core/editor_parts.h).
inline FileLists& State(Editor& e) { return e.Part<FileLists>(); }
inline const FileLists& State(const Editor& e) { return e.Part<FileLists>(); }

// The list files (.fil, .fix): read at start, written at the end of a session. A damaged
// file is reported and deleted.
void LoadRecentList(Editor& e);
void LoadGroupList(Editor& e);
void SaveLists(Editor& e);

// The file at path (the text about to be loaded, or "" for a new text) moves to the top of the
// recent list, or comes in there: entry 1 is then left for the caller to fill; the menu follows.
void AddRecentFile(Editor& e, const std::string& path);
void RefreshRecentMenu(Editor& e);

// direction > 0 remembers the place in the current group slot; otherwise goes back to it.
void StoreGroupPosition(Editor& e, int direction);
// Alt+0: the group chooser puts the current file into a slot.
void AddToGroup(Editor& e);

void SetBookmark(Editor& e, int index);
void GoToBookmark(Editor& e, int index);
// Back to the place before the last bookmark jump.
void GoBack(Editor& e);
void ClearBookmarks(Editor& e);

// Command handlers for the numbered codes (index from the code).
template <int k> void SetBookmarkN(Editor& e) { SetBookmark(e, k); }
template <int k> void GoToBookmarkN(Editor& e) { GoToBookmark(e, k); }

}  // namespace lists
}  // namespace kaldor
