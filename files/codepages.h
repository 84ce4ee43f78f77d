// The eight fixed byte-to-byte maps between Dos866, Win1251 and Koi8 (KOI8-R), and the two
// transliteration maps, with the routines that apply them to a string or to the whole text.
#pragma once

#include <array>
#include <string>

namespace kaldor {

class LineStore;

// Entry c is the code that replaces code c.
using CodeMap = std::array<unsigned char, 256>;

enum CodeMapNumber : int {
  kDosToWin = 1,
  kWinToDos,
  kDosToKoi,
  kKoiToDos,
  kWinToKoi,
  kKoiToWin,
  kLatToCyr,  // Latin letters -> Russian letters (Dos866), one for one
  kCyrToLat,  // Russian letters (Dos866) -> Latin letters, everything else above 175 -> space
};

// The map with the given number 1..8; any other number gives the identity.
const CodeMap& BuildCodeMap(int number);

// Replaces every code of s by its map entry; the length never changes.
void RecodeString(std::string& s, const CodeMap& map);
void DosToWinString(std::string& s);  // map 1
void WinToDosString(std::string& s);  // map 2

// Recodes every slot 1..lines.MaxLines() with map `number`.
void RecodeText(LineStore& lines, int number);

}  // namespace kaldor
