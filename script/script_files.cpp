/*
 * Builds and inspects the byte images of files for scripts. Form words pick a coding, a signature
 * and whether the last line ends. Escapes in written lines become text, with each raw \xHH byte's
 * position recorded, and EncodeFileText uses those positions to pass such bytes through unencoded
 * while encoding the rest. Lines end with CR LF. ReadWholeFile reads a regular file whole,
 * DescribeFileDifference explains a mismatch, and ParamsText renders stored list parameters.
 */
#include "script/script_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "lists/lists.h"
#include "files/unicode.h"

namespace kaldor {

// Words from index from onward are compared after Lower. A later coding word replaces an earlier
// one, so "dos utf8" gives utf8, and fields no word names keep what the caller's FileForm held.
bool ParseFileForm(const std::vector<Token>& t, size_t from, FileForm& form, std::string& error) {
  for (size_t k = from; k < t.size(); ++k) {
    std::string w = Lower(t[k].text);
    if (w == "dos") form.coding = FileForm::Dos;
    else if (w == "win") form.coding = FileForm::Win;
    else if (w == "utf8") form.coding = FileForm::Utf8;
    else if (w == "utf16") form.coding = FileForm::Utf16;
    else if (w == "bom") form.signature = true;
    else if (w == "noeol") form.lastLineEnd = false;
    else {
      error = "unknown file form " + t[k].text + " (dos|win|utf8|utf16, bom, noeol)";
      return false;
    }
  }
  return true;
}

namespace {
int HexValue(char h) {
  // -1 marks a character that is not a hex digit.
  return h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
}
}  // namespace

FileText ResolveFileEscapes(const std::string& written, bool quoted) {
  FileText out;
  for (size_t i = 0; i < written.size(); ++i) {
    const char c = written[i];
    const char next = i + 1 < written.size() ? written[i + 1] : '\0';
    // \xHH needs two hex digits. The byte goes into text and its index into byteAt, so the encoder
    // writes it raw; e.g. "a\x41" gives text "aA" with byteAt {1}.
    if (c == '\\' && next == 'x' && i + 3 < written.size() && HexValue(written[i + 2]) >= 0 &&
        HexValue(written[i + 3]) >= 0) {
      out.byteAt.push_back(out.text.size());
      out.text += static_cast<char>(HexValue(written[i + 2]) * 16 + HexValue(written[i + 3]));
      i += 3;
    } else if (c == '\\' && (next == 't' || next == '\\' || (quoted && (next == '"' || next == 'n')))) {
      out.text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
      ++i;
    } else {
      out.text += c;
    }
  }
  return out;
}

// Unquoted escapes, keeping only the text; the raw-byte positions are dropped.
std::string Unescape(const std::string& line) { return ResolveFileEscapes(line, false).text; }

namespace {

// Each code point becomes one byte; one with no Win1251 byte stops with an error naming the line,
// counted from 1.
bool EncodeWin1251(const std::string& line, size_t lineNo, std::string& out, std::string& error) {
  for (char32_t cp : CodePoints(line)) {
    int b = CodePointToWin1251(cp);
    if (b < 0) {
      error = "a character of line " + std::to_string(lineNo) + " has no Win1251 code";
      return false;
    }
    out += static_cast<char>(b);
  }
  return true;
}

// Little-endian UTF-16, low byte first. Code points from 0x10000 become a surrogate pair: U+1F600
// minus 0x10000 is 0xF600, giving 0xD83D then 0xDE00.
void EncodeUtf16(const std::string& line, std::string& out) {
  auto unit = [&](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  for (char32_t cp : CodePoints(line)) {
    if (cp >= 0x10000) {
      unit(0xD800 + ((cp - 0x10000) >> 10));
      unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      unit(cp);
    }
  }
}

}  // namespace

bool EncodeFileLines(const std::vector<std::string>& block, const FileForm& form, std::string& out,
                     std::string& error, bool quoted) {
  // A signature is allowed only for utf8 and utf16; any other coding is an error.
  if (form.signature) {
    if (form.coding == FileForm::Utf8) out += "\xEF\xBB\xBF";
    else if (form.coding == FileForm::Utf16) out += "\xFF\xFE";
    else {
      error = "a signature needs utf8 or utf16";
      return false;
    }
  }
  for (size_t n = 0; n < block.size(); ++n) {
    if (!EncodeFileText(ResolveFileEscapes(block[n], quoted), form.coding, n + 1, out, error)) return false;
    // Every line but the last ends with CR LF, and the last does too unless noeol is given; in
    // UTF-16 each end character is a two-byte unit. An empty block yields only the signature.
    if (n + 1 < block.size() || form.lastLineEnd)
      out += form.coding == FileForm::Utf16 ? std::string("\r\0\n\0", 4) : std::string("\r\n");
  }
  return true;
}

bool EncodeFileText(const FileText& line, FileForm::Coding coding, size_t lineNo, std::string& out,
                    std::string& error) {
  // The text between two \xHH bytes goes in the file's code; each such byte as it is.
  size_t from = 0;
  // k runs one past the last marker so the tail after it is encoded too; e.g. text "aAb" with
  // byteAt {1} encodes "a", writes "A" raw, then encodes "b".
  for (size_t k = 0; k <= line.byteAt.size(); ++k) {
    const size_t to = k < line.byteAt.size() ? line.byteAt[k] : line.text.size();
    const std::string piece = line.text.substr(from, to - from);
    switch (coding) {
      case FileForm::Dos: out += DisplayUtf8ToDos(piece); break;
      case FileForm::Utf8: out += piece; break;
      case FileForm::Win:
        if (!EncodeWin1251(piece, lineNo, out, error)) return false;
        break;
      case FileForm::Utf16: EncodeUtf16(piece, out); break;
    }
    if (k < line.byteAt.size()) out += line.text[to];
    // The raw byte at to is skipped by starting the next piece after it.
    from = to + 1;
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code ec;
  // Anything that is not a regular file reads as absent.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

namespace {

// Line by line, as the editor shows the characters (plain Dos866 files only).
std::string LineDifferences(const std::string& got, const std::vector<std::string>& block) {
  // The file is split at CR LF, and a final CR LF adds no empty line, so "a\r\nb" and "a\r\nb\r\n"
  // both give two lines.
  std::vector<std::string> lines;
  std::string_view rest(got);
  while (!rest.empty()) {
    size_t end = rest.find("\r\n");
    lines.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
  }
  std::string diffs;
  if (lines.size() != block.size())
    diffs += "\n    lines: expected " + std::to_string(block.size()) + ", got " + std::to_string(lines.size());
  for (size_t k = 0; k < std::max(lines.size(), block.size()); ++k) {
    // The expected line goes through the Dos conversion and back, so it shows as the editor would
    // show the stored bytes.
    std::string w = k < block.size() ? DosToDisplayUtf8(DisplayUtf8ToDos(Unescape(block[k]))) : "";
    std::string g = k < lines.size() ? DosToDisplayUtf8(lines[k]) : "";
    if (w != g) diffs += "\n    line " + std::to_string(k + 1) + ": expected " + Quote(w) + ", got " + Quote(g);
  }
  return diffs;
}

}  // namespace

std::string DescribeFileDifference(const std::string& got, const std::string& want,
                                   const std::vector<std::string>& block, const FileForm& form) {
  std::string diffs;
  // Line details are given only for Dos files without a signature; the first differing byte is
  // reported for every form.
  if (form.coding == FileForm::Dos && !form.signature) diffs = LineDifferences(got, block);
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  diffs += "\n    first difference at byte " + std::to_string(at) + ": expected " +
           Hex(std::string_view(want).substr(std::min(at, want.size())), 16) + ", got " +
           Hex(std::string_view(got).substr(std::min(at, got.size())), 16) + " (sizes " +
           std::to_string(want.size()) + " and " + std::to_string(got.size()) + ")";
  return diffs;
}

std::string ParamsText(const std::string& raw) {
  FileParamsValue v;
  // Empty parameters show as "(none)", unparsable ones as hex, and others as their four values
  // joined by '/'.
  if (raw.empty()) return "(none)";
  if (!ParseFileParams(raw, v)) return "(invalid: " + Hex(raw) + ")";
  return std::to_string(v.LoadKind) + "/" + std::to_string(v.FileOptions) + "/" +
         std::to_string(v.TabStep) + "/" + std::to_string(v.MaxLineLen);
}

}  // namespace kaldor
