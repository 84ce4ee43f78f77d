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
// A text for a file with its escapes resolved: \t is a tab, \\ a backslash, \xHH the one byte
// HH (written into the file as it is, whatever the form); a quoted text also knows \" and \n.
struct FileText {
  std::string text;
  std::vector<size_t> byteAt;  // where the \xHH bytes stand in text
};
FileText ResolveFileEscapes(const std::string& written, bool quoted);
// A block line with its escapes resolved (the \xHH bytes as they are).
std::string Unescape(const std::string& line);
// The text in the form's code, its \xHH bytes as they are, appended to out.
bool EncodeFileText(const FileText& line, FileForm::Coding coding, size_t lineNo, std::string& out,
                    std::string& error);
// The bytes of the block's lines in the form, each ended by CR LF. Lines as a script writes
// them: block lines, or quoted texts as written between their quotes (`quoted`).
bool EncodeFileLines(const std::vector<std::string>& block, const FileForm& form, std::string& out,
                     std::string& error, bool quoted = false);
// The whole file, or nothing when it is not a readable regular file.
std::optional<std::string> ReadWholeFile(const std::string& path);
// The differences between a file's bytes and the expected lines, for a failure report.
std::string DescribeFileDifference(const std::string& got, const std::string& want,
                                   const std::vector<std::string>& block, const FileForm& form);
// Recent and group list parameters written as KIND/OPTIONS/TAB/LENGTH, e.g. 4/5/8/75.
std::string ParamsText(const std::string& raw);

}  // namespace kaldor
