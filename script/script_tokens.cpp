/*
 * Splits a key-script line into words and quoted texts, and supplies the small parsers every
 * command shares: trimming, lower-casing, integers, booleans, UTF-8 code points, hex dumps, byte
 * lists and texts that carry a cursor mark. Tokenize and ParseCursorText resolve backslashes
 * through the same Escape, so \n, \xHH and any other escaped character read alike in both.
 * ParseBytes instead hands a quoted token's raw text to the file escapes and the Dos encoding.
 * Cursor columns are counted in code points through CodePoints, not in bytes.
 */
#include "script/script_tokens.h"

#include <cctype>
#include <cstdlib>

#include "files/unicode.h"
#include "script/script_files.h"

namespace kaldor {
namespace {

// Value of one hex digit in either case, -1 for any other character; callers test both digits for
// >= 0 before combining them.
int HexDigit(char h) {
  return h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10
         : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
}

// Resolves the escape after a backslash at raw[i] (i points past the backslash); returns the
// byte it stands for and moves i past it.
char Escape(const std::string& raw, size_t& i) {
  // The caller guarantees i < raw.size(). A \x not followed by two hex digits gives the letter x,
  // and the digits after it are read as plain text: "\x41" is the byte 65, "\x4" is x then 4.
  char e = raw[i++];
  if (e == 'x' && i + 1 < raw.size() && HexDigit(raw[i]) >= 0 && HexDigit(raw[i + 1]) >= 0) {
    char byte = static_cast<char>(HexDigit(raw[i]) * 16 + HexDigit(raw[i + 1]));
    i += 2;
    return byte;
  }
  return e == 'n' ? '\n' : e;
}

// Reads a quoted text from line[i] (just past the opening quote); false when unterminated.
bool ReadQuoted(const std::string& line, size_t& i, Token& t) {
  // raw keeps the text exactly as written, escapes unresolved, so ParseBytes can apply its own
  // escape rules to it.
  size_t start = i;
  while (i < line.size()) {
    char c = line[i++];
    // A backslash as the line's last character is kept as a plain character, and the loop then
    // ends with no closing quote.
    if (c == '\\' && i < line.size()) {
      t.text += Escape(line, i);
    } else if (c == '"') {
      // i is already past the closing quote, so i - 1 - start leaves it out: for ab" read from 0,
      // i is 3 and raw is "ab".
      t.raw = line.substr(start, i - 1 - start);
      return true;
    } else {
      t.text += c;
    }
  }
  return false;
}

// Blanks between a line's text and a cursor at its end only place the cursor.
void TrimBeforeCursor(std::string& line, int col) {
  // Whenever the cursor lies beyond the last non-blank character, every trailing blank goes,
  // before or after the bar: "ab  " with col 5 becomes "ab" because 2 < 5. An all-blank line
  // becomes "".
  const size_t text = line.find_last_not_of(' ');
  if (text == std::string::npos || CodePoints(line.substr(0, text + 1)).size() < static_cast<size_t>(col))
    line = TrimRight(line);
}

}  // namespace

// Runs of blanks or tabs separate words and produce no empty tokens. A quote opens a quoted text
// only at the start of a word, and out is appended to, not cleared.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      if (!ReadQuoted(line, i, t)) {
        error = "unterminated quoted text";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') t.text += line[i++];
    }
    // A quoted text may run straight into a word: "a"b gives two tokens, a and b.
    out.push_back(t);
  }
  return true;
}

// Also drops \r, so a line read with a CRLF ending loses its carriage return.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string Lower(std::string s) {
  // The unsigned char cast keeps bytes above 127 valid for tolower; in the C locale only ASCII
  // letters change.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<long> ParseInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // strtol accepts leading blanks and a sign, so " 7" and "-5" parse, while "12x" or " " leave end
  // short of the terminator and fail.
  if (*end != '\0') return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(const std::string& s) {
  std::string l = Lower(s);
  if (l == "on" || l == "yes" || l == "true" || l == "1") return true;
  if (l == "off" || l == "no" || l == "false" || l == "0") return false;
  return std::nullopt;
}

std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    // A sequence cut short by the end of the string falls back to its lead byte alone.
    if (extra > 0 && i + extra >= s.size()) {
      extra = 0;
      cp = c;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      // Any byte that is not a continuation makes the lead byte stand alone; the following bytes
      // are read again as their own code points, so C3 41 gives 0xC3 then 'A'.
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      extra = 0;
      cp = c;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string Hex(std::string_view bytes, size_t limit) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (i) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  // Three bytes with limit 2 give "AA BB ...".
  if (bytes.size() > limit) out += " ...";
  return out;
}

// Bytes from every token from `from` on are appended to out in order; on an error out keeps what
// earlier tokens added.
bool ParseBytes(const std::vector<Token>& t, size_t from, std::string& out, std::string& error) {
  for (size_t k = from; k < t.size(); ++k) {
    if (t[k].quoted) {
      // Dos866 bytes, \xHH bytes as they are.
      std::string unused;
      EncodeFileText(ResolveFileEscapes(t[k].raw, true), FileForm::Dos, 1, out, unused);
      continue;
    }
    const std::string& w = t[k].text;
    // Each word must be a whole number of hex pairs: "0D0A" is two bytes, while "ABC" is an error.
    if (w.empty() || w.size() % 2 != 0 ||
        w.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      error = "not hex bytes: " + w;
      return false;
    }
    for (size_t i = 0; i < w.size(); i += 2)
      out += static_cast<char>(HexDigit(w[i]) * 16 + HexDigit(w[i + 1]));
  }
  return true;
}

bool ParseCursorText(const std::string& raw, CursorText& out, std::string& error) {
  out = CursorText{};
  std::string line;
  for (size_t i = 0; i < raw.size();) {
    char c = raw[i++];
    if (c == '|') {
      // A set cursor line is at least 1, so a nonzero line means a second bar.
      if (out.line != 0) {
        error = "more than one | (cursor) in " + Quote(raw);
        return false;
      }
      out.line = static_cast<int>(out.lines.size()) + 1;
      out.col = static_cast<int>(CodePoints(line).size()) + 1;
      continue;
    }
    if (c == '\\' && i < raw.size()) {
      if (raw[i] == '|') {
        line += raw[i++];
        continue;
      }
      c = Escape(raw, i);
    }
    if (c == '\n') {
      out.lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  // The last line is always pushed, so "a\n" gives the lines "a" and "".
  out.lines.push_back(line);
  // Only the cursor's line is trimmed; the other lines keep their trailing blanks.
  if (out.line > 0) TrimBeforeCursor(out.lines[static_cast<size_t>(out.line - 1)], out.col);
  // An empty text is no line at all.
  if (out.lines.size() == 1 && out.lines[0].empty()) out.lines.clear();
  return true;
}

}  // namespace kaldor
