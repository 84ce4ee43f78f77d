// What blocks/ keeps for one editor (core/editor_parts.h): the lines of the last sort as they
// were before it ("Вернуть" puts them back while the block stands) and the buffer file's name.
#pragma once

#include <string>
#include <vector>

#include "core/editor.h"

namespace kaldor::blocks {

struct BlocksState {
  std::vector<std::string> SortUndoLines;  // the lines of the last sort as they were before it
  int SortUndoFirstLine = 0;               // where they stood; 0: no sort to undo
  int SortUndoLastLine = 0;                // LastLine before that sort
  std::string BufferFilePath;              // the buffer file name last typed (UTF-8)
};

inline BlocksState& State(Editor& e) { return e.Part<BlocksState>(); }
inline const BlocksState& State(const Editor& e) { return e.Part<BlocksState>(); }

// The block marks were cleared: the sort can no longer be undone (the core's step when the
// block marks go, commands/command_table.cpp).
void ForgetSort(Editor& e);

}  // namespace kaldor::blocks
