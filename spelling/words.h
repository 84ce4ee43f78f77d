// The words of a Dos866 line as the spelling checker sees them: runs of letters, joined inside
// by a hyphen or an apostrophe. Box and block characters, blanks and punctuation separate
// words; numbers, words with digits or underscores, e-mail and web addresses and file paths are
// not words at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kaldor::spelling {

// A word's place in its line: the index of its first byte (0-based) and its length in bytes,
// which are also its columns on screen (column = start + 1).
struct WordSpan {
  int start = 0;
  int length = 0;
  bool operator==(const WordSpan&) const = default;
};

// The alphabet a word is written in. A word mixing Cyrillic and Latin letters is never right.
enum class Script { Cyrillic, Latin, Mixed };

// Every word of the line, left to right.
std::vector<WordSpan> FindWords(std::string_view line);

// The word that holds the column (1-based), or ends just before it; nullopt-like {0, 0} when
// there is none.
WordSpan WordAt(std::string_view line, int column);

Script ScriptOf(std::string_view dosWord);

// Dos866 letter tests (Cyrillic: А..я, Ё ё and the other Cyrillic letters of the code page).
bool IsDosLetter(unsigned char c);
bool IsDosCyrillic(unsigned char c);

}  // namespace kaldor::spelling
