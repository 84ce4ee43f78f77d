// Recent files, the file group and bookmarks: the data lists/ keeps for them during a run.
#pragma once

#include <array>
#include <string>

namespace kaldor {

// How a file was opened or saved, 7 characters: kind, options, tab step, line length.
struct FileParamsValue {
  int LoadKind = 1;
  int FileOptions = 0;
  int TabStep = 5;
  int MaxLineLen = 75;
};

struct ListEntry {
  std::string Name;
  std::string Params;
};

// A remembered place: TopOffset, CursorRow, ColOffset, CursorCol.
struct SavedPosition {
  int TopOffset = 0, CursorRow = 0, ColOffset = 0, CursorCol = 0;
  bool IsSet() const { return TopOffset + CursorRow != 0 && ColOffset + CursorCol != 0; }
};

struct FileLists {
  std::array<ListEntry, 17> RecentFiles;  // 1..16
  int RecentCount = 0;
  std::array<ListEntry, 10> GroupFiles;  // 1..9
  std::array<std::string, 10> GroupItems;  // texts of the group chooser, 0..9
  int GroupListWidth = 0;                  // in 1/1440 inch
  int GroupIndex = 0;
  std::array<SavedPosition, 10> GroupPositions;  // 1..9
  std::array<SavedPosition, 10> Bookmarks;       // 1..9
  SavedPosition ReturnPosition;
};

}  // namespace kaldor
