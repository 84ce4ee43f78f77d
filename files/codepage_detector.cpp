#include "files/codepage_detector.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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
// Detection goes on block by block until it is beyond doubt: a thousand letters and a lead of
// five hundred nats (short texts score a few nats per letter).
constexpr size_t kBlock = 64 * 1024;
constexpr long long kSureLetters = 1000;
constexpr long long kSureLead = 500LL * kScoreUnitsPerNat;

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

// Each hypothesis reads a byte as one of 67 symbols: the 33 small letters (0..32), the 33
// capitals (33..65) and the gap (66). The score of a symbol after another is one table lookup:
// the letter pair (case folded) plus the case of the new letter after the one before.
constexpr int kSmall = 0, kCapital = 33, kGapSymbol = 66, kCased = 67;

constexpr std::array<std::array<unsigned char, 256>, 3> MakeSymbolMaps() {
  std::array<std::array<unsigned char, 256>, 3> maps{};
  for (int h = 0; h < 3; ++h) {
    for (auto& m : maps[static_cast<size_t>(h)]) m = kGapSymbol;
    for (int s = 0; s < 33; ++s) {
      maps[static_cast<size_t>(h)][kLetters[h].capital[static_cast<size_t>(s)]] = static_cast<unsigned char>(kCapital + s);
      maps[static_cast<size_t>(h)][kLetters[h].small[static_cast<size_t>(s)]] = static_cast<unsigned char>(kSmall + s);
    }
  }
  return maps;
}
constexpr auto kSymbolMaps = MakeSymbolMaps();

constexpr int Folded(int symbol) { return symbol == kGapSymbol ? kGap : symbol % 33; }
// 0 after a gap, 1 after a small letter, 2 after a capital.
constexpr int CaseState(int symbol) { return symbol == kGapSymbol ? 0 : symbol < kCapital ? 1 : 2; }

using PairScores = std::array<std::array<std::int16_t, kCased>, kCased>;

constexpr PairScores MakePairScores() {
  PairScores t{};
  for (int a = 0; a < kCased; ++a) {
    for (int b = 0; b < kCased; ++b) {
      if (a == kGapSymbol && b == kGapSymbol) continue;  // a run of gaps is one gap
      int score = kBigramScore[Folded(a)][Folded(b)];
      if (b != kGapSymbol) score += kCaseScore[CaseState(a)][b >= kCapital ? 1 : 0];
      t[static_cast<size_t>(a)][static_cast<size_t>(b)] = static_cast<std::int16_t>(score);
    }
  }
  return t;
}
constexpr PairScores kPairScores = MakePairScores();

// The first position at or after i whose byte is 128 or more (n if none), eight bytes at a time.
size_t SkipAscii(const unsigned char* data, size_t i, size_t n) {
  while (i + 8 <= n) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    if (word & 0x8080808080808080ULL) break;
    i += 8;
  }
  while (i < n && data[i] < 128) ++i;
  return i;
}

// The running score of the three single-byte hypotheses.
struct SingleByteScores {
  int prev[3] = {kGapSymbol, kGapSymbol, kGapSymbol};
  long long score[3] = {0, 0, 0};
  long long letters[3] = {0, 0, 0};
  unsigned before = 0x100, last = 0x200;  // the two bytes before; no byte equals them at first

  // Scores bytes [i, end) of data.
  void Add(const unsigned char* data, size_t i, size_t end) {
    const auto& map0 = kSymbolMaps[0];
    const auto& map1 = kSymbolMaps[1];
    const auto& map2 = kSymbolMaps[2];
    int prev0 = prev[0], prev1 = prev[1], prev2 = prev[2];
    long long score0 = score[0], score1 = score[1], score2 = score[2];
    long long letters0 = letters[0], letters1 = letters[1], letters2 = letters[2];
    while (i < end) {
      const unsigned b = data[i];
      if (b < 128) {
        // Below 128 nothing is a letter in any of the three: one gap for the whole run.
        score0 += kPairScores[static_cast<size_t>(prev0)][kGapSymbol];
        score1 += kPairScores[static_cast<size_t>(prev1)][kGapSymbol];
        score2 += kPairScores[static_cast<size_t>(prev2)][kGapSymbol];
        prev0 = prev1 = prev2 = kGapSymbol;
        i = SkipAscii(data, i + 1, end);
        before = 0x100;
        last = 0x80;  // an ASCII byte: the next high byte starts a new run
        continue;
      }
      // The third equal byte in a row scores as noise wherever it is a letter.
      const bool run = b == last && b == before;
      before = last;
      last = b;
      const int s0 = map0[b], s1 = map1[b], s2 = map2[b];
      const int p0 = kPairScores[static_cast<size_t>(prev0)][static_cast<size_t>(s0)];
      const int p1 = kPairScores[static_cast<size_t>(prev1)][static_cast<size_t>(s1)];
      const int p2 = kPairScores[static_cast<size_t>(prev2)][static_cast<size_t>(s2)];
      score0 += run && s0 != kGapSymbol ? kRunScore : p0;
      score1 += run && s1 != kGapSymbol ? kRunScore : p1;
      score2 += run && s2 != kGapSymbol ? kRunScore : p2;
      letters0 += s0 != kGapSymbol;
      letters1 += s1 != kGapSymbol;
      letters2 += s2 != kGapSymbol;
      prev0 = s0;
      prev1 = s1;
      prev2 = s2;
      ++i;
    }
    prev[0] = prev0, prev[1] = prev1, prev[2] = prev2;
    score[0] = score0, score[1] = score1, score[2] = score2;
    letters[0] = letters0, letters[1] = letters1, letters[2] = letters2;
  }

  // The scores as if the text ended here (with a gap).
  void Report(CodePageEvidence& ev) const {
    for (int h = 0; h < 3; ++h) {
      ev.score[h] = score[h] + kPairScores[static_cast<size_t>(prev[h])][kGapSymbol];
      ev.letters[h] = letters[h];
    }
  }
};

// The hypothesis with the highest score and its lead over the next one.
struct Ranking {
  int best = 0;
  long long lead = 0;
};
Ranking Rank(const CodePageEvidence& ev) {
  Ranking r;
  for (int h = 1; h < 3; ++h)
    if (ev.score[h] > ev.score[r.best]) r.best = h;
  long long second = -(1LL << 62);
  for (int h = 0; h < 3; ++h)
    if (h != r.best && ev.score[h] > second) second = ev.score[h];
  r.lead = ev.score[r.best] - second;
  return r;
}

// Scores the bytes block by block, and stops once one hypothesis is beyond doubt: a long text
// in one code page is decided by its first blocks.
void ScoreSingleByte(std::string_view bytes, CodePageEvidence& ev) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  SingleByteScores scores;
  for (size_t at = 0; at < bytes.size(); at += kBlock) {
    scores.Add(data, at, std::min(bytes.size(), at + kBlock));
    scores.Report(ev);
    const Ranking r = Rank(ev);
    if (ev.letters[r.best] >= kSureLetters && r.lead >= kSureLead) break;
  }
  scores.Report(ev);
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
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  while (true) {
    i = SkipAscii(data, i, n);
    if (i >= n) break;
    // Stop early: when even all the rest as letters could not make the bytes well-formed, and
    // when a thousand letters came without a stray byte.
    if (ev.utf8Invalid * 100 > ev.utf8Letters + static_cast<long long>(n - i)) break;
    if (ev.utf8Invalid == 0 && ev.utf8Letters >= kSureLetters) break;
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
  const Ranking r = Rank(ev);
  const int best = r.best;
  if (ev.letters[best] < kDetectMinLetters || ev.score[best] <= 0 || r.lead < kLeadNeeded) return CodePage::Unknown;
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
