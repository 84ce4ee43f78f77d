/*
 * Splits a Dos866 line into the byte spans the spelling checker treats as words. FindWords first
 * cuts the line into chunks at blanks, control bytes and box or block bytes, and skips any chunk
 * that looks like an address or path. Within each remaining chunk it takes runs of word bytes and
 * drops every run that holds a digit or underscore.
 */
#include "spelling/words.h"

namespace kaldor::spelling {

namespace {

bool IsLatin(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigitOrUnderscore(unsigned char c) { return (c >= '0' && c <= '9') || c == '_'; }
// Digits and underscores count as word characters so that a run like abc1 is scanned whole and
// then dropped, instead of leaving abc behind as a word.
bool IsWordChar(unsigned char c) { return IsDosLetter(c) || IsDigitOrUnderscore(c); }
// What splits a line into chunks: blanks, control characters, and the box, shade and block
// characters of the code page.
bool IsChunkBreak(unsigned char c) { return c <= ' ' || (c >= 0xB0 && c <= 0xDF) || c == 0xFF; }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (LowerAscii(s[i]) != prefix[i]) return false;
  return true;
}

// An e-mail or web address, or a file path: its letters are no words.
bool IsAddressOrPath(std::string_view chunk) {
  return chunk.find('@') != std::string_view::npos || chunk.find("://") != std::string_view::npos ||
         chunk.find('\\') != std::string_view::npos || StartsWithNoCase(chunk, "www.");
}

}  // namespace

bool IsDosCyrillic(unsigned char c) { return (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF7); }
bool IsDosLetter(unsigned char c) { return IsLatin(c) || IsDosCyrillic(c); }

std::vector<WordSpan> FindWords(std::string_view line) {
  std::vector<WordSpan> words;
  const auto at = [&line](size_t i) { return static_cast<unsigned char>(line[i]); };
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    if (IsChunkBreak(at(i))) {
      ++i;
      continue;
    }
    size_t end = i;
    while (end < n && !IsChunkBreak(at(end))) ++end;
    if (!IsAddressOrPath(line.substr(i, end - i))) {
      size_t k = i;
      while (k < end) {
        if (!IsWordChar(at(k))) {
          ++k;
          continue;
        }
        const size_t start = k;
        bool digits = false;
        while (k < end) {
          if (IsWordChar(at(k))) {
            digits = digits || IsDigitOrUnderscore(at(k));
            ++k;
          } else if ((at(k) == '-' || at(k) == '\'') && k + 1 < end && IsWordChar(at(k + 1))) {
            ++k;
          } else {
            break;
          }
        }
        // One digit or underscore anywhere drops the whole joined run: v2-beta is one 7-byte run
        // and yields no word.
        if (!digits) words.push_back({static_cast<int>(start), static_cast<int>(k - start)});
      }
    }
    i = end;
  }
  return words;
}

WordSpan WordAt(std::string_view line, int column) {
  const int index = column - 1;
  for (const WordSpan& w : FindWords(line)) {
    // The bound start + length accepts the column just past the last letter: a word at start 4,
    // length 3 (columns 5..7) is also returned for column 8.
    if (index >= w.start && index <= w.start + w.length) return w;
  }
  return {};
}

Script ScriptOf(std::string_view dosWord) {
  bool cyrillic = false, latin = false;
  for (char ch : dosWord) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsDosCyrillic(c)) cyrillic = true;
    else if (IsLatin(c)) latin = true;
  }
  if (cyrillic && latin) return Script::Mixed;
  // A word with no Cyrillic byte is reported as Latin even when it has no Latin letter either.
  return cyrillic ? Script::Cyrillic : Script::Latin;
}

}  // namespace kaldor::spelling
