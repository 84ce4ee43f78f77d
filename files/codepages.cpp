#include "files/codepages.h"

#include "core/line_store.h"

namespace kaldor {
namespace {

// The 32 Russian letters without Ё are numbered 0..31 in alphabetical order (а = 0 ... я = 31);
// every code page below places the upper- and lower-case forms of letter i somewhere.
constexpr int kLetterCount = 32;

constexpr int DosUpper(int letter) { return 128 + letter; }
constexpr int DosLower(int letter) { return letter < 16 ? 160 + letter : 224 + (letter - 16); }
constexpr int WinUpper(int letter) { return 192 + letter; }
constexpr int WinLower(int letter) { return 224 + letter; }

// KOI8-R orders its letters by Latin sound: entry k is the letter at code 192 + k (lower case);
// the upper-case form sits 32 higher.
constexpr std::array<int, kLetterCount> kKoiLetterAt = {
    30, 0,  1,  22, 4,  5,  20, 3,  21, 8,  9,  10, 11, 12, 13, 14,  // ю а б ц д е ф г х и й к л м н о
    15, 31, 16, 17, 18, 19, 6,  2,  28, 27, 7,  24, 29, 25, 23, 26,  // п я р с т у ж в ь ы з ш э щ ч ъ
};

constexpr int KoiLower(int letter) {
  for (int k = 0; k < kLetterCount; ++k)
    if (kKoiLetterAt[k] == letter) return 192 + k;
  return -1;  // unreachable: the order above is a permutation
}
constexpr int KoiUpper(int letter) { return KoiLower(letter) + 32; }

constexpr CodeMap Identity() {
  CodeMap map{};
  for (int c = 0; c < 256; ++c) map[c] = static_cast<unsigned char>(c);
  return map;
}

// Moves the codes first..last to first+offset..last+offset.
constexpr void Shift(CodeMap& map, int first, int last, int offset) {
  for (int c = first; c <= last; ++c) map[c] = static_cast<unsigned char>(c + offset);
}

template <typename From, typename To>
constexpr void Letters(CodeMap& map, From fromUpper, From fromLower, To toUpper, To toLower) {
  for (int letter = 0; letter < kLetterCount; ++letter) {
    map[fromUpper(letter)] = static_cast<unsigned char>(toUpper(letter));
    map[fromLower(letter)] = static_cast<unsigned char>(toLower(letter));
  }
}

constexpr bool IsPermutation(const CodeMap& map) {
  std::array<bool, 256> seen{};
  for (unsigned char v : map) {
    if (seen[v]) return false;
    seen[v] = true;
  }
  return true;
}

constexpr CodeMap Inverse(const CodeMap& map) {
  CodeMap inverse{};
  for (int c = 0; c < 256; ++c) inverse[map[c]] = static_cast<unsigned char>(c);
  return inverse;
}

constexpr CodeMap MakeDosToWin() {
  CodeMap map = Identity();
  Shift(map, 128, 175, +64);  // А..п, where Win1251 has them
  Shift(map, 176, 223, -48);  // box drawing and shades as one block
  Shift(map, 224, 239, +16);  // р..я
  Shift(map, 240, 255, -64);  // Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ and 255 as one block
  return map;
}

constexpr CodeMap MakeDosToKoi() {
  CodeMap map = Identity();
  Letters(map, DosUpper, DosLower, KoiUpper, KoiLower);
  Shift(map, 192, 223, -64);
  Shift(map, 240, 255, -80);
  return map;  // 176..191 stay where they are
}

constexpr CodeMap MakeWinToKoi() {
  CodeMap map = Identity();
  Shift(map, 128, 143, +48);
  Shift(map, 144, 191, -16);
  Letters(map, WinUpper, WinLower, KoiUpper, KoiLower);
  return map;
}

// A..Z and a..z go to the upper- and lower-case form of the same Russian letter.
constexpr CodeMap MakeLatToCyr() {
  // Russian letter number for A..Z.
  constexpr std::array<int, 26> kRussianFor = {
      0,  1,  22, 4,  5,  20, 3,  23, 8,  6,  10, 11, 12,  // А Б Ц Д Е Ф Г Ч И Ж К Л М
      13, 14, 15, 30, 16, 17, 18, 19, 2,  24, 21, 27, 7,   // Н О П Ю Р С Т У В Ш Х Ы З
  };
  constexpr int kSoftSign = 28;  // ь
  CodeMap map = Identity();
  for (int a = 0; a < 26; ++a) {
    map['A' + a] = static_cast<unsigned char>(DosUpper(kRussianFor[a]));
    map['a' + a] = static_cast<unsigned char>(DosLower(kRussianFor[a]));
  }
  map['`'] = static_cast<unsigned char>(DosLower(kSoftSign));
  return map;
}

constexpr char ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

constexpr CodeMap MakeCyrToLat() {
  // Latin letter for А..Я; the hard and soft signs become the grave accent.
  constexpr char kLatinFor[] = "ABVGDEJZIIKLMNOPRSTUFXCHWW`Y`EQA";
  constexpr int kDosYo = 240;
  constexpr int kDosYoSmall = 241;
  CodeMap map = Identity();
  for (int c = 176; c <= 255; ++c) map[c] = ' ';  // pseudographics and the rare signs
  for (int letter = 0; letter < kLetterCount; ++letter) {
    map[DosUpper(letter)] = static_cast<unsigned char>(kLatinFor[letter]);
    map[DosLower(letter)] = static_cast<unsigned char>(ToLowerAscii(kLatinFor[letter]));
  }
  map[kDosYo] = 'E';
  map[kDosYoSmall] = 'e';
  return map;
}

constexpr CodeMap kDosToWinMap = MakeDosToWin();
constexpr CodeMap kDosToKoiMap = MakeDosToKoi();
constexpr CodeMap kWinToKoiMap = MakeWinToKoi();
static_assert(IsPermutation(kDosToWinMap) && IsPermutation(kDosToKoiMap) &&
              IsPermutation(kWinToKoiMap));

// Index 0 is the identity, returned for numbers outside 1..8.
constexpr std::array<CodeMap, 9> kMaps = {
    Identity(),           kDosToWinMap,   Inverse(kDosToWinMap), kDosToKoiMap,
    Inverse(kDosToKoiMap), kWinToKoiMap,  Inverse(kWinToKoiMap), MakeLatToCyr(),
    MakeCyrToLat(),
};

}  // namespace

const CodeMap& BuildCodeMap(int number) {
  if (number < kDosToWin || number > kCyrToLat) return kMaps[0];
  return kMaps[number];
}

void RecodeString(std::string& s, const CodeMap& map) {
  for (char& c : s) c = static_cast<char>(map[static_cast<unsigned char>(c)]);
}

void DosToWinString(std::string& s) { RecodeString(s, BuildCodeMap(kDosToWin)); }
void WinToDosString(std::string& s) { RecodeString(s, BuildCodeMap(kWinToDos)); }

void RecodeText(LineStore& lines, int number) {
  const CodeMap& map = BuildCodeMap(number);
  const int maxLines = lines.MaxLines();
  for (int n = 1; n <= maxLines; ++n) {
    const std::string& content = lines.Content(n);
    if (content.empty()) continue;  // blanks map to blanks in every map
    std::string recoded = content;
    RecodeString(recoded, map);
    lines.WriteLine(n, recoded);
  }
}

}  // namespace kaldor
