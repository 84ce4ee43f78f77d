// The words of a key-script line and the small parsers every command shares.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kaldor {

struct Token {
  std::string text;  // the word, or the quoted text with its escapes resolved
  std::string raw;   // a quoted text as written between its quotes
  bool quoted = false;
};

// Words separated by blanks; "quoted texts" may hold blanks, \" \\ \n and \xHH (one byte).
// False (with error set) for an unterminated quoted text.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error);

std::string TrimRight(std::string s);
std::string Lower(std::string s);
std::optional<long> ParseInt(const std::string& s);
// on/yes/true/1 and off/no/false/0.
std::optional<bool> ParseBool(const std::string& s);
// Code points of a UTF-8 string; a malformed byte stands for itself.
std::vector<char32_t> CodePoints(const std::string& s);
std::string Quote(const std::string& s);
// Bytes as hex pairs "0D 0A", at most limit of them.
std::string Hex(std::string_view bytes, size_t limit = 64);
// Hex byte words ("FF", "0D0A") and quoted texts (their Dos866 bytes) from token `from` on.
bool ParseBytes(const std::vector<Token>& t, size_t from, std::string& out, std::string& error);

// A text with its cursor: lines as UTF-8, and the place the `|` marked (line and column from
// 1; 0 0 when the text has no `|`).
struct CursorText {
  std::vector<std::string> lines;
  int line = 0, col = 0;
};
// Reads the raw quoted text of a case: \n ends a line, | is the cursor (at most one), \| a
// bar, \" \\ and \xHH as in every quoted text. Blanks between a line's text and a cursor
// at its end only place the cursor: "ab  |" is the line "ab" with the cursor in column 5.
bool ParseCursorText(const std::string& raw, CursorText& out, std::string& error);

}  // namespace kaldor
