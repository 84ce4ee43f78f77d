// Correction of text typed with the wrong keyboard layout: the Latin and Russian key rows
// (position p of one row and of the other is the same key) and the byte table built from them.
#pragma once

#include <string>
#include <string_view>

#include "files/codepages.h"

namespace kaldor {

class Editor;

// The keys of the Latin layout, and the Dos866 characters of the Russian layout on the same
// keys, position for position (75 each).
extern const std::string_view kLatinKeys;
extern const std::string_view kRussianKeys;

// The byte table of one direction: a character of the source row becomes the character at the
// same position of the other row (where a character stands twice in the source row its first
// place counts); every other character stays.
CodeMap BuildLayoutFixMap(bool latinToRussian);

// Converts the characters of `line` (content without trailing blanks) in the 1-based columns
// first .. first + width - 1, each once; columns beyond the content are blanks and stay. The
// length never changes. True when a character changed.
bool FixLayout(std::string& line, int first, int width, const CodeMap& map);

namespace textops {

// Ctrl+G and Ctrl+H: convert the columns between the block's two corners on each of its lines,
// for a valid, visible block ("Только для видимого блока!" otherwise).
void FixLayoutEnRu(Editor& e);
void FixLayoutRuEn(Editor& e);

}  // namespace textops
}  // namespace kaldor
