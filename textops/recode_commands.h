// The whole-text recoding and transliteration commands, and the in-place recoding of one line
// that reports whether anything changed.
#pragma once

#include <string>

#include "files/codepage_detector.h"
#include "files/codepages.h"

namespace kaldor {
class Editor;

// Replaces every byte of `line` by its map entry in place and drops the trailing blanks a map
// may produce (the Latin transliteration turns pseudographics into blanks). True when a byte
// changed.
bool RecodeLine(std::string& line, const CodeMap& map);

namespace textops {

// Recodes every line of the text with code map `number` (files/codepages.h); the text is
// marked modified when a byte changed. The cursor, the window and the block stay.
void RecodeWholeText(Editor& e, int number);

template <int number>
void RecodeWholeTextWith(Editor& e) {
  RecodeWholeText(e, number);
}

inline constexpr auto RecodeWinToDos = RecodeWholeTextWith<kWinToDos>;    // Ctrl+O
inline constexpr auto RecodeDosToWin = RecodeWholeTextWith<kDosToWin>;    // Ctrl+V
inline constexpr auto RecodeKoiToDos = RecodeWholeTextWith<kKoiToDos>;    // Ctrl+T
inline constexpr auto RecodeDosToKoi = RecodeWholeTextWith<kDosToKoi>;    // Ctrl+K
inline constexpr auto RecodeWinToKoi = RecodeWholeTextWith<kWinToKoi>;    // Ctrl+I
inline constexpr auto RecodeKoiToWin = RecodeWholeTextWith<kKoiToWin>;    // Ctrl+N
inline constexpr auto TranslitLatToRus = RecodeWholeTextWith<kLatToCyr>;  // Ctrl+U
inline constexpr auto TranslitRusToLat = RecodeWholeTextWith<kCyrToLat>;  // Ctrl+L

// Ctrl+Shift+K, "Определить кодировку": finds the code page of the text's bytes (as loaded as is, they
// are the file's bytes) and, when it is Win1251, KOI8-R or UTF-8, recodes the whole text to
// Dos866 and says so; when it is Dos866 or cannot be told, says so and changes nothing.
void DetectAndRecode(Editor& e);

// The map from a code page the detector found (Win1251 or KOI8-R) to Dos866.
CodeMap DetectedPageToDos(CodePage page);

}  // namespace textops
}  // namespace kaldor
