// Upper, lower and sentence case of Russian and Latin letters in code page 866.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kaldor {

// The choice made in the case conversion dialog: the option in bits 0..1, Russian
// letters in bit 2, Latin letters in bit 3; 0 means the dialog was cancelled.
enum CaseChoice : int {
  kCaseNone = 0,
  kCaseUpper = 1,
  kCaseLower = 2,
  kCaseSentence = 3,
  kCaseOptionMask = 3,
  kCaseRussian = 4,
  kCaseLatin = 8,
};

// Letter pairs of code page 866: A..Z/a..z, А..П/а..п, Р..Я/р..я, Ё/ё.
bool IsLatinLetter(unsigned char c);
bool IsRussianLetter(unsigned char c);
unsigned char UpperDos(unsigned char c);  // any letter above; everything else unchanged
unsigned char LowerDos(unsigned char c);

// A byte table turning every character into its capital (upper) or small form for the
// kinds of letter switched on; other characters map to themselves.
std::array<uint8_t, 256> CaseTable(bool upper, bool russian, bool latin);

// Applies the table to columns first..last (1-based) of `content`, a line without its
// trailing blanks; columns beyond the content are blanks and stay so.
void ConvertCaseColumns(std::string& content, int first, int last, const std::array<uint8_t, 256>& table);

// As in a sentence over whole lines (contents without trailing blanks): the lines are
// read as one text with a line end after each; after ".", "!" or "?", or after a run
// of `tabStep` spaces (the run is passed over), the next letter of a kind switched on
// becomes capital, every other such letter small. Line ends alone do not start a
// sentence; the first letter is small unless an indent or a mark comes first.
void SentenceCase(std::vector<std::string>& lines, int tabStep, bool russian, bool latin);

}  // namespace kaldor
