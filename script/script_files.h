// Files as key scripts write and compare them: lines in a chosen code page and form.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "script/script_tokens.h"

namespace kaldor {

// How the lines of a file block are written: the code page (Dos866, Win1251, UTF-8 or
// UTF-16LE), a byte-order signature, and whether the last line has its line end.
struct FileForm {
  enum Coding { Dos, Win, Utf8, Utf16 } coding = Dos;
  bool signature = false;
  bool lastLineEnd = true;
};

// The form words dos|win|utf8|utf16, bom, noeol from token `from` on.
bool ParseFileForm(const std::vector<Token>& t, size_t from, FileForm& form, std::string& error);
// A block line with its escapes: \t is a tab, \\ a backslash.
std::string Unescape(const std::string& line);
// The bytes of the block's lines in the form, each ended by CR LF.
bool EncodeFileLines(const std::vector<std::string>& block, const FileForm& form, std::string& out,
                     std::string& error);
// The whole file, or nothing when it is not a readable regular file.
std::optional<std::string> ReadWholeFile(const std::string& path);
// The differences between a file's bytes and the expected lines, for a failure report.
std::string DescribeFileDifference(const std::string& got, const std::string& want,
                                   const std::vector<std::string>& block, const FileForm& form);
// Recent and group list parameters written as KIND/OPTIONS/TAB/LENGTH, e.g. 4/5/8/75.
std::string ParamsText(const std::string& raw);

}  // namespace kaldor
