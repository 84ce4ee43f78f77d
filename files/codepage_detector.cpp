#include "files/codepage_detector.h"

#include <array>
#include <cstdint>

#include "core/dos866.h"
#include "files/unicode.h"

namespace kaldor {
namespace {

#include "files/codepage_bigrams.inc"

constexpr int kGap = 33;
constexpr int kSymbols = 34;
// Score of a letter that is the third (or later) equal byte in a row: four nats against it.
constexpr int kRunScore = -4 * kScoreUnitsPerNat;
// How far the best hypothesis must lead the next one: three nats.
constexpr int kLeadNeeded = 3 * kScoreUnitsPerNat;

static_assert(sizeof(kBigramScore) == kSymbols * kSymbols, "the table has 33 letters and the gap");

// The Russian letters in alphabetical order (symbol 0..32: а б в г д е ё ж з ... я) as bytes of
// each code page: capitals, then small letters.
struct CodePageLetters {
  std::array<unsigned char, 33> capital;
  std::array<unsigned char, 33> small;
};

// А..Е, Ё, Ж..Я, with Ё between Е and Ж as in the alphabet.
constexpr std::array<unsigned char, 33> WithYo(unsigned char firstCapital, unsigned char yo, int offset,
                                               bool split) {
  std::array<unsigned char, 33> a{};
  int k = 0;
  for (int n = 0; n < 32; ++n) {
    if (n == 6) a[k++] = yo;
    // Dos866 small letters р..я stand apart from а..п.
    int code = firstCapital + offset + n;
    if (split && offset != 0 && n >= 16) code = 224 + (n - 16);
    a[k++] = static_cast<unsigned char>(code);
  }
  return a;
}

// KOI8-R letters in alphabetical order (а..я, without ё), small letters 192..223.
constexpr std::array<unsigned char, 32> kKoiSmall = {
    0xC1, 0xC2, 0xD7, 0xC7, 0xC4, 0xC5, 0xD6, 0xDA, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0,
    0xD2, 0xD3, 0xD4, 0xD5, 0xC6, 0xC8, 0xC3, 0xDE, 0xDB, 0xDD, 0xDF, 0xD9, 0xD8, 0xDC, 0xC0, 0xD1};

constexpr std::array<unsigned char, 33> KoiLetters(bool capital) {
  std::array<unsigned char, 33> a{};
  int k = 0;
  for (int n = 0; n < 32; ++n) {
    if (n == 6) a[k++] = capital ? 0xB3 : 0xA3;
    a[k++] = static_cast<unsigned char>(kKoiSmall[static_cast<size_t>(n)] + (capital ? 32 : 0));
  }
  return a;
}

constexpr CodePageLetters kLetters[3] = {
    // Dos866: А..Я 128..159, а..п 160..175, р..я 224..239, Ё 240, ё 241.
    {WithYo(128, 240, 0, false), WithYo(128, 241, 32, true)},
    // Win1251: А..Я 192..223, а..я 224..255, Ё 168, ё 184.
    {WithYo(192, 168, 0, false), WithYo(192, 184, 32, false)},
    // KOI8-R: а..я 192..223, А..Я 224..255, ё 163, Ё 179.
    {KoiLetters(true), KoiLetters(false)},
};

// Byte -> symbol (bits 0..5) and capital (bit 6) for each hypothesis; kGap for non-letters.
constexpr std::array<std::array<unsigned char, 256>, 3> MakeSymbolMaps() {
  std::array<std::array<unsigned char, 256>, 3> maps{};
  for (int h = 0; h < 3; ++h) {
    for (auto& m : maps[static_cast<size_t>(h)]) m = kGap;
    for (int s = 0; s < 33; ++s) {
      maps[static_cast<size_t>(h)][kLetters[h].capital[static_cast<size_t>(s)]] = static_cast<unsigned char>(s | 64);
      maps[static_cast<size_t>(h)][kLetters[h].small[static_cast<size_t>(s)]] = static_cast<unsigned char>(s);
    }
  }
  return maps;
}
constexpr auto kSymbolMaps = MakeSymbolMaps();

// Scores the bytes under the three single-byte hypotheses in one pass.
void ScoreSingleByte(std::string_view bytes, CodePageEvidence& ev) {
  int prev[3] = {kGap, kGap, kGap};
  int caseState[3] = {0, 0, 0};  // 0 after a gap, 1 after a small letter, 2 after a capital
  long long score[3] = {0, 0, 0};
  long long letters[3] = {0, 0, 0};
  int previousByte = -1;
  int run = 0;
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    run = b == previousByte ? run + 1 : 1;
    previousByte = b;
    if (b < 128) {
      // Below 128 nothing is a Russian letter in any of the three.
      for (int h = 0; h < 3; ++h) {
        if (prev[h] != kGap) score[h] += kBigramScore[prev[h]][kGap];
        prev[h] = kGap;
        caseState[h] = 0;
      }
      continue;
    }
    for (int h = 0; h < 3; ++h) {
      const int m = kSymbolMaps[static_cast<size_t>(h)][b];
      const int sym = m & 63;
      if (sym == kGap) {
        if (prev[h] != kGap) score[h] += kBigramScore[prev[h]][kGap];
        prev[h] = kGap;
        caseState[h] = 0;
        continue;
      }
      const int capital = m >> 6;
      ++letters[h];
      score[h] += run >= 3 ? kRunScore : kBigramScore[prev[h]][sym] + kCaseScore[caseState[h]][capital];
      prev[h] = sym;
      caseState[h] = capital ? 2 : 1;
    }
  }
  for (int h = 0; h < 3; ++h) {
    if (prev[h] != kGap) score[h] += kBigramScore[prev[h]][kGap];
    ev.score[h] = score[h];
    ev.letters[h] = letters[h];
  }
}

bool IsCyrillicLetter(char32_t cp) { return (cp >= 0x410 && cp <= 0x44F) || cp == 0x401 || cp == 0x451; }

// Counts the Cyrillic letters of well-formed UTF-8 sequences and the bytes outside any; a
// sequence cut off by the end of the bytes is not held against them. Returns whether any
// multi-byte sequence was seen.
bool ScanUtf8(std::string_view bytes, CodePageEvidence& ev) {
  bool multiByte = false;
  size_t i = 0;
  const size_t n = bytes.size();
  if (n >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    ev.utf8Signature = true;
    i = 3;
  }
  while (i < n) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp = 0;
    const int length = ReadUtf8(bytes, i, cp);
    if (length == 0) {
      // The last bytes may be the start of a sequence that the sample cut off.
      const auto lead = static_cast<unsigned char>(bytes[i]);
      const size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
      bool cutOff = want > 0 && i + want > n;
      for (size_t k = i + 1; cutOff && k < n; ++k) cutOff = (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
      if (cutOff) break;
      ++ev.utf8Invalid;
      ++i;
      continue;
    }
    multiByte = true;
    if (IsCyrillicLetter(cp)) ++ev.utf8Letters;
    i += static_cast<size_t>(length);
  }
  return multiByte;
}

}  // namespace

std::string_view CodePageName(CodePage page) {
  switch (page) {
    case CodePage::Dos866: return "Dos866";
    case CodePage::Win1251: return "Win1251";
    case CodePage::Koi8: return "KOI8-R";
    case CodePage::Utf8: return "UTF-8";
    case CodePage::Unknown: break;
  }
  return "unknown";
}

CodePage DetectCodePage(std::string_view bytes, CodePageEvidence* evidence) {
  CodePageEvidence local;
  CodePageEvidence& ev = evidence ? *evidence : local;
  ev = CodePageEvidence{};
  const bool multiByte = ScanUtf8(bytes, ev);
  // Well-formed UTF-8: at most one stray byte per hundred letters (a line broken inside a
  // character); single-byte Russian text breaks the rules at almost every letter.
  const bool wellFormed = ev.utf8Invalid * 100 <= ev.utf8Letters;
  if (wellFormed && (multiByte || ev.utf8Signature)) {
    if (ev.utf8Signature || ev.utf8Letters >= kDetectMinLetters) return CodePage::Utf8;
    if (ev.utf8Invalid == 0) return CodePage::Unknown;  // UTF-8, but too little Russian in it
  }
  ScoreSingleByte(bytes, ev);
  int best = 0;
  for (int h = 1; h < 3; ++h)
    if (ev.score[h] > ev.score[best]) best = h;
  long long second = -(1LL << 62);
  for (int h = 0; h < 3; ++h)
    if (h != best && ev.score[h] > second) second = ev.score[h];
  if (ev.letters[best] < kDetectMinLetters || ev.score[best] <= 0 || ev.score[best] - second < kLeadNeeded)
    return CodePage::Unknown;
  constexpr CodePage kPages[3] = {CodePage::Dos866, CodePage::Win1251, CodePage::Koi8};
  return kPages[best];
}

std::string Utf8TextToDos866(std::string_view bytes, std::string* pending) {
  std::string joined;
  if (pending && !pending->empty()) {
    joined = *pending + std::string(bytes);
    pending->clear();
    bytes = joined;
  }
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b == '\t' ? ' ' : static_cast<char>(b));
      ++i;
      continue;
    }
    char32_t cp = 0;
    const int length = ReadUtf8(bytes, i, cp);
    if (length == 0) {
      const size_t want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
      bool cutOff = pending && want > 0 && i + want > n;
      for (size_t k = i + 1; cutOff && k < n; ++k) cutOff = (static_cast<unsigned char>(bytes[k]) & 0xC0) == 0x80;
      if (cutOff) {
        *pending = std::string(bytes.substr(i));
        break;
      }
      out.push_back(static_cast<char>(dos866::kNoMatch));
      ++i;
      continue;
    }
    i += static_cast<size_t>(length);
    if (cp == 0xFEFF) continue;
    if (cp >= 0x8000) {
      out.push_back(static_cast<char>(dos866::kNoMatch));
      continue;
    }
    out.push_back(static_cast<char>(Utf16UnitToDos(static_cast<char16_t>(cp))));
  }
  return out;
}

}  // namespace kaldor
