// What textops/ keeps for one editor (core/editor_parts.h): the texts of the last search and
// replace, the direction of the last search, the line "go back" returns to, and the paragraph
// the last format saved for Restore paragraph.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/editor.h"

namespace kaldor::textops {

// The paragraph saved by the last format, which Restore paragraph puts back while the text is
// unchanged since.
struct ParagraphSave {
  std::vector<std::string> SavedParagraph;  // lines ParagraphFirst..ParagraphLast
  int ParagraphFirst = 0;
  int ParagraphLast = 0;
  int FormatEnd = 0;             // the line after the formatted part
  int LinesAdded = 0;            // lines the format inserted minus the lines it removed
  std::uint64_t Revision = 0;    // the text's revision when the format ended
  bool Saved = false;
};

struct TextopsState {
  std::string SearchText;   // the last search or old text, as typed (UTF-8)
  std::string ReplaceText;  // the last new text, as typed (UTF-8)
  int SearchDirection = 0;  // 1 after search down, -1 after search up, 0 before either
  int ReturnLine = 0;       // the line before the last go to line; 0 before the first
  ParagraphSave paragraph;  // textops/format.cpp
};

inline TextopsState& State(Editor& e) { return e.Part<TextopsState>(); }
inline const TextopsState& State(const Editor& e) { return e.Part<TextopsState>(); }

}  // namespace kaldor::textops
