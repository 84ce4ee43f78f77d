#include "script/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "files/files.h"
#include "lists/lists.h"
#include "core/keys.h"
#include "files/unicode.h"
#include "script/scripted_ui.h"

namespace kaldor {
namespace {

struct Token {
  std::string text;
  bool quoted = false;
};

// Words separated by blanks; "quoted strings" may hold blanks, \" and \\.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          auto hex = [](char h) {
            return h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10
                   : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
          };
          if (e == 'x' && i + 1 < line.size() && hex(line[i]) >= 0 && hex(line[i + 1]) >= 0) {
            t.text += static_cast<char>(hex(line[i]) * 16 + hex(line[i + 1]));
            i += 2;
          } else {
            t.text += e == 'n' ? '\n' : e;
          }
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          t.text += c;
        }
      }
      if (!closed) {
        error = "unterminated quoted text";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') t.text += line[i++];
    }
    out.push_back(t);
  }
  return true;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<long> ParseInt(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return v;
}

std::optional<bool> ParseBool(const std::string& s) {
  std::string l = Lower(s);
  if (l == "on" || l == "yes" || l == "true" || l == "1") return true;
  if (l == "off" || l == "no" || l == "false" || l == "0") return false;
  return std::nullopt;
}

// Code points of a UTF-8 string; a malformed byte stands for itself.
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    if (extra > 0 && i + extra >= s.size()) {
      extra = 0;
      cp = c;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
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

std::optional<long> num3(const std::vector<Token>& t) {
  return t.size() > 2 ? ParseInt(t[2].text) : std::nullopt;
}

std::string Hex(std::string_view bytes, size_t limit = 64) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (i) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  if (bytes.size() > limit) out += " ...";
  return out;
}

// Hex byte words ("FF", "0D0A") and quoted texts (their Dos866 bytes) as one byte string.
bool ParseBytes(const std::vector<Token>& t, size_t from, std::string& out, std::string& error) {
  for (size_t k = from; k < t.size(); ++k) {
    if (t[k].quoted) {
      out += DisplayUtf8ToDos(t[k].text);
      continue;
    }
    const std::string& w = t[k].text;
    if (w.empty() || w.size() % 2 != 0 || w.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      error = "not hex bytes: " + w;
      return false;
    }
    for (size_t i = 0; i < w.size(); i += 2)
      out += static_cast<char>(std::stoi(w.substr(i, 2), nullptr, 16));
  }
  return true;
}

// How the lines of a file block are written: the code page (Dos866, Win1251, UTF-8 or
// UTF-16LE), a byte-order signature, and whether the last line has its line end.
struct FileForm {
  enum Coding { Dos, Win, Utf8, Utf16 } coding = Dos;
  bool signature = false;
  bool lastLineEnd = true;
};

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

// A block line with its escapes: \t is a tab, \\ a backslash.
std::string Unescape(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == 't' || line[i + 1] == '\\')) {
      out += line[i + 1] == 't' ? '\t' : '\\';
      ++i;
    } else {
      out += line[i];
    }
  }
  return out;
}

bool EncodeFileLines(const std::vector<std::string>& block, const FileForm& form, std::string& out,
                     std::string& error) {
  if (form.signature) {
    if (form.coding == FileForm::Utf8) out += "\xEF\xBB\xBF";
    else if (form.coding == FileForm::Utf16) out += "\xFF\xFE";
    else {
      error = "a signature needs utf8 or utf16";
      return false;
    }
  }
  for (size_t n = 0; n < block.size(); ++n) {
    std::string line = Unescape(block[n]);
    switch (form.coding) {
      case FileForm::Dos: out += DisplayUtf8ToDos(line); break;
      case FileForm::Utf8: out += line; break;
      case FileForm::Win:
        for (char32_t cp : CodePoints(line)) {
          int b = CodePointToWin1251(cp);
          if (b < 0) {
            error = "a character of line " + std::to_string(n + 1) + " has no Win1251 code";
            return false;
          }
          out += static_cast<char>(b);
        }
        break;
      case FileForm::Utf16:
        for (char32_t cp : CodePoints(line)) {
          auto unit = [&](char32_t u) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>((u >> 8) & 0xFF);
          };
          if (cp >= 0x10000) {
            unit(0xD800 + ((cp - 0x10000) >> 10));
            unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
          } else {
            unit(cp);
          }
        }
        break;
    }
    if (n + 1 < block.size() || form.lastLineEnd)
      out += form.coding == FileForm::Utf16 ? std::string("\r\0\n\0", 4) : std::string("\r\n");
  }
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// FileParams written as KIND/OPTIONS/TAB/LENGTH, e.g. 4/5/8/75.
std::string ParamsText(const FileParamsValue& v) {
  return std::to_string(v.LoadKind) + "/" + std::to_string(v.FileOptions) + "/" +
         std::to_string(v.TabStep) + "/" + std::to_string(v.MaxLineLen);
}
std::string ParamsText(const std::string& raw) {
  FileParamsValue v;
  if (raw.empty()) return "(none)";
  if (!ParseFileParams(raw, v)) return "(invalid: " + Hex(raw) + ")";
  return ParamsText(v);
}

class Runner {
 public:
  Runner(std::string name, std::string textFile, std::ostream& log)
      : name_(std::move(name)), textFile_(std::move(textFile)), log_(log) {
    // The editor runs in the script's own folder; a text file named by the caller keeps its
    // real place.
    std::error_code ec;
    if (!textFile_.empty() && textFile_[0] != '/' && textFile_[0] != '"') {
      std::filesystem::path absolute = std::filesystem::absolute(textFile_, ec);
      if (!ec) textFile_ = absolute.string();
    }
  }
  ~Runner() {
    editor_.reset();
    std::error_code ec;
    if (!previousFolder_.empty()) std::filesystem::current_path(previousFolder_, ec);
    if (!folder_.empty()) {
      std::filesystem::remove_all(folder_, ec);
    }
  }

  ScriptOutcome Run(const std::vector<std::string>& lines);

 private:
  // --- reporting
  void Fail(const std::string& what) {
    ++outcome_.failures;
    outcome_.passed = false;
    log_ << name_ << ":" << lineNo_ << ": " << what << "\n";
  }
  bool Error(const std::string& what) {
    Fail("error: " + what);
    return false;
  }
  void Check(bool ok, const std::string& what) {
    ++outcome_.checks;
    if (!ok) Fail(what);
  }
  template <typename T>
  void CheckEq(const T& actual, const T& expected, const std::string& what) {
    std::ostringstream msg;
    msg << what << ": expected " << expected << ", got " << actual;
    Check(actual == expected, msg.str());
  }

  // --- the editor
  bool EnsureStarted();
  bool EnsureOpen();
  void AfterAction();
  std::string Display(std::string_view dos) const { return DosToDisplayUtf8(dos); }

  bool Step(const std::vector<Token>& t, const std::string& rest);
  bool Set(const std::vector<Token>& t);
  bool Press(const std::vector<Token>& t);
  bool Type(const std::string& rest);
  bool Expect(const std::vector<Token>& t);
  bool ExpectLines(const std::vector<std::string>& block);
  bool ExpectFile(const std::vector<Token>& t, const std::vector<std::string>& block);
  bool ExpectFiles(const std::vector<Token>& t);
  bool ExpectDialogs(const std::vector<Token>& t, bool& handled);
  bool WriteFileBlock(const std::vector<Token>& t, const std::vector<std::string>& block);
  bool FileFixture(const std::vector<Token>& t, bool& handled);
  bool QueueDialogAnswer(const std::vector<Token>& t, const std::string& rest, bool& handled);
  bool MakeFolder();
  // A script's file name: relative names lie in the script's temporary folder.
  std::string Resolve(const std::string& name) const;
  // "$DIR" in an expected text stands for the script's temporary folder.
  std::string ExpandDir(const std::string& text) const;
  bool WriteBytes(const std::string& name, const std::string& bytes);
  void Finish();

  std::string name_, textFile_;
  std::ostream& log_;
  ScriptOutcome outcome_;
  int lineNo_ = 0;

  Settings settings_;
  int cols_ = 80, rows_ = 25;
  std::string folder_;
  ScriptedUi ui_;
  std::unique_ptr<Editor> editor_;
  bool closed_ = false;
  int closeRequestsSeen_ = 0;
  size_t messagesSeen_ = 0, promptsSeen_ = 0;
  int beepsSeen_ = 0;
  size_t optionsChecked_ = 0;  // options dialogs whose refusals were reported
  size_t fileDialogsSeen_ = 0, groupListsSeen_ = 0;
  int passwordPromptsSeen_ = 0;
  std::filesystem::path previousFolder_;
};

bool Runner::MakeFolder() {
  if (!folder_.empty()) return true;
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = ".";
  std::string templ = (base / "kaldor-script-XXXXXX").string();
  std::vector<char> buf(templ.begin(), templ.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) return Error("cannot create a working folder");
  folder_ = buf.data();
  // Relative names and the working folder the dialogs start in are the script's folder.
  previousFolder_ = std::filesystem::current_path(ec);
  if (ec) previousFolder_.clear();
  std::filesystem::current_path(folder_, ec);
  return true;
}

std::string Runner::Resolve(const std::string& name) const {
  if (name.empty() || name[0] == '/') return name;
  return folder_ + "/" + name;
}

std::string Runner::ExpandDir(const std::string& text) const {
  std::string out = text;
  for (size_t at = out.find("$DIR"); at != std::string::npos; at = out.find("$DIR", at + folder_.size()))
    out.replace(at, 4, folder_);
  return out;
}

bool Runner::WriteBytes(const std::string& name, const std::string& bytes) {
  if (!MakeFolder()) return false;
  std::ofstream out(Resolve(name), std::ios::binary | std::ios::trunc);
  if (!out) return Error("cannot write the file " + name);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) return Error("cannot write the file " + name);
  return true;
}

bool Runner::EnsureStarted() {
  if (editor_) return true;
  if (!MakeFolder()) return false;
  editor_ = std::make_unique<Editor>(ui_, Commands());
  StartHeadless(*editor_, settings_, cols_, rows_, folder_, textFile_);
  AfterAction();
  return true;
}

bool Runner::EnsureOpen() {
  if (!EnsureStarted()) return false;
  if (closed_) return Error("the window is closed");
  return true;
}

// Carries out what the window system would do after a command: a requested close asks the
// editor first and then ends it.
void Runner::AfterAction() {
  while (!closed_ && closeRequestsSeen_ < ui_.closeRequests) {
    ++closeRequestsSeen_;
    if (QueryEndSession(*editor_)) {
      EndSession(*editor_);
      closed_ = true;
    }
  }
  closeRequestsSeen_ = ui_.closeRequests;
  for (; optionsChecked_ < ui_.optionsDialogs.size(); ++optionsChecked_) {
    const std::string& refusal = ui_.optionsDialogs[optionsChecked_].refusal;
    if (!refusal.empty()) Fail("options dialog cancelled: " + refusal);
  }
}

ScriptOutcome Runner::Run(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    lineNo_ = static_cast<int>(i) + 1;
    std::string line = TrimRight(lines[i]);
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);
    std::vector<Token> tokens;
    std::string err;
    if (!Tokenize(line, tokens, err)) {
      Error(err);
      return outcome_;
    }
    std::string command = tokens[0].text;
    std::string rest;
    size_t sp = line.find_first_of(" \t");
    if (sp != std::string::npos) rest = line.substr(line.find_first_not_of(" \t", sp));

    // Block commands: `text` and `expect lines` read lines up to `end`.
    bool isText = command == "text" && tokens.size() == 1;
    bool isLines = command == "expect" && tokens.size() == 2 && tokens[1].text == "lines";
    bool isFileWrite = command == "file-write";
    bool isFileExpect = command == "expect" && tokens.size() >= 2 && tokens[1].text == "file";
    if (isText || isLines || isFileWrite || isFileExpect) {
      int startLine = lineNo_;
      std::vector<std::string> block;
      bool ended = false;
      for (++i; i < lines.size(); ++i) {
        std::string raw = lines[i];
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (TrimRight(raw) == "end") {
          ended = true;
          break;
        }
        block.push_back(raw);
      }
      if (!ended) {
        Error("no `end` for the block");
        return outcome_;
      }
      int endLine = static_cast<int>(i) + 1;
      lineNo_ = startLine;
      bool ok;
      if (isFileWrite) {
        ok = WriteFileBlock(tokens, block);
      } else if (isFileExpect) {
        ok = ExpectFile(tokens, block);
      } else if (isText) {
        ok = EnsureOpen();
        if (ok) {
          Editor& e = *editor_;
          if (static_cast<int>(block.size()) > e.Lines.MaxLines()) {
            ok = Error("more lines than MaxLines");
          } else {
            e.ClearText();
            for (size_t k = 0; k < block.size(); ++k)
              e.Lines.WriteLine(static_cast<int>(k) + 1, DisplayUtf8ToDos(block[k]));
            e.Lines.LastLine = static_cast<int>(block.size());
            e.RenewLineOnEntry();
            e.state.RedrawNeeded = true;
            RunClosingPass(e);
          }
        }
      } else {
        ok = ExpectLines(block);
      }
      lineNo_ = endLine;
      if (!ok) return outcome_;
      continue;
    }
    if (!Step(tokens, rest)) return outcome_;
  }
  lineNo_ = static_cast<int>(lines.size());
  Finish();
  return outcome_;
}

void Runner::Finish() {
  for (; messagesSeen_ < ui_.messages.size(); ++messagesSeen_) {
    const auto& m = ui_.messages[messagesSeen_];
    Fail("message box not expected by the script: " + Quote(m.text));
  }
  for (; promptsSeen_ < ui_.prompts.size(); ++promptsSeen_)
    Fail("input box not expected by the script: " + Quote(ui_.prompts[promptsSeen_].prompt));
  if (!ui_.answers.empty())
    Fail(std::to_string(ui_.answers.size()) + " queued answer(s) never asked for");
  if (!ui_.inputs.empty())
    Fail(std::to_string(ui_.inputs.size()) + " queued input(s) never asked for");
  auto unanswered = [&](int n, const char* what) {
    if (n > 0) Fail(std::to_string(n) + " " + what + " found no queued answer");
  };
  unanswered(ui_.unansweredFileDialogs, "file dialog(s)");
  unanswered(ui_.unansweredOptions, "options dialog(s)");
  unanswered(ui_.unansweredPasswords, "password prompt(s)");
  unanswered(ui_.unansweredGroupLists, "group chooser(s)");
  auto unused = [&](size_t n, const char* what) {
    if (n > 0) Fail(std::to_string(n) + " queued " + what + " never asked for");
  };
  unused(ui_.fileAnswers.size(), "file answer(s)");
  unused(ui_.optionsAnswers.size(), "options answer(s)");
  unused(ui_.passwords.size(), "password(s)");
  unused(ui_.groupAnswers.size(), "group answer(s)");
}

bool Runner::Set(const std::vector<Token>& t) {
  if (editor_) return Error("`set` must come before the editor starts");
  if (t.size() != 3) return Error("usage: set NAME VALUE");
  const std::string& name = t[1].text;
  const std::string& value = t[2].text;
  std::map<std::string, int*> ints = {
      {"MaxLines", &settings_.MaxLines},     {"MaxLineLen", &settings_.MaxLineLen},
      {"FontSize", &settings_.FontSize},     {"WindowWidth", &settings_.WindowWidth},
      {"WindowHeight", &settings_.WindowHeight}};
  std::map<std::string, bool*> bools = {{"BuiltInKeyboard", &settings_.BuiltInKeyboard},
                                        {"FlexibleTables", &settings_.FlexibleTables},
                                        {"UseOwnBuffer", &settings_.UseOwnBuffer},
                                        {"ShowBlockSpaces", &settings_.ShowBlockSpaces}};
  std::map<std::string, Rgb*> colors = {{"TextColor", &settings_.TextColor},
                                        {"BackColor", &settings_.BackColor},
                                        {"BlockColor", &settings_.BlockColor}};
  if (auto it = ints.find(name); it != ints.end()) {
    auto v = ParseInt(value);
    if (!v) return Error("not a number: " + value);
    *it->second = static_cast<int>(*v);
  } else if (auto b = bools.find(name); b != bools.end()) {
    auto v = ParseBool(value);
    if (!v) return Error("not on/off: " + value);
    *b->second = *v;
  } else if (auto c = colors.find(name); c != colors.end()) {
    std::string hex = value[0] == '#' ? value.substr(1) : value;
    char* end = nullptr;
    unsigned long v = std::strtoul(hex.c_str(), &end, 16);
    if (hex.empty() || *end != '\0') return Error("not a colour RRGGBB: " + value);
    *c->second = static_cast<Rgb>(v);
  } else if (name == "TabStep") {
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    if (value.empty() || *end != '\0') return Error("not a number: " + value);
    settings_.TabStep = v;
  } else {
    return Error("unknown setting " + name);
  }
  return true;
}

bool Runner::Press(const std::vector<Token>& t) {
  if (t.size() < 2) return Error("usage: press KEY [KEY...]");
  std::vector<KeyStroke> strokes;
  for (size_t k = 1; k < t.size(); ++k) {
    std::string name = t[k].text;
    long times = 1;
    size_t star = name.rfind('*');
    if (star != std::string::npos && star > 0) {
      auto n = ParseInt(name.substr(star + 1));
      if (!n || *n < 1) return Error("bad repeat count in " + name);
      times = *n;
      name = name.substr(0, star);
    }
    std::optional<KeyStroke> stroke = ParseKeyName(name);
    if (!stroke) return Error("unknown key " + name);
    for (long r = 0; r < times; ++r) strokes.push_back(*stroke);
  }
  if (!EnsureOpen()) return false;
  for (const KeyStroke& s : strokes) {
    if (closed_) return Error("the window is closed");
    RouteKeyStroke(*editor_, ui_, s);
    AfterAction();
  }
  return true;
}

bool Runner::Type(const std::string& rest) {
  std::string text = rest;
  if (!rest.empty() && rest[0] == '"') {
    std::vector<Token> t;
    std::string err;
    if (!Tokenize(rest, t, err)) return Error(err);
    if (t.size() != 1 || !t[0].quoted) return Error("usage: type TEXT or type \"TEXT\"");
    text = t[0].text;
  }
  if (text.empty()) return Error("usage: type TEXT");
  if (!EnsureOpen()) return false;
  for (char32_t cp : CodePoints(text)) {
    int ch = CodePointToWin1251(cp);
    if (ch < 0) return Error("character not in Win1251 cannot be typed");
    // The key itself does nothing in key-down for plain characters; what counts is the
    // character the keyboard delivers to key-press.
    int vk = 0;
    if (ch >= 'a' && ch <= 'z') vk = ch - 'a' + 'A';
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') vk = ch;
    int shift = ch >= 'A' && ch <= 'Z' ? kShift : 0;
    if (ch == '\t') vk = kVkTab;
    editor_->KeyDown(vk, shift);
    editor_->KeyPress(ch);
    AfterAction();
    if (closed_) break;
  }
  return true;
}

bool Runner::Step(const std::vector<Token>& t, const std::string& rest) {
  const std::string& cmd = t[0].text;
  if (cmd == "set") return Set(t);
  if (cmd == "size") {
    if (t.size() != 3) return Error("usage: size COLS ROWS");
    auto c = ParseInt(t[1].text), r = ParseInt(t[2].text);
    if (!c || !r || *c < 1 || *r < 1) return Error("usage: size COLS ROWS");
    cols_ = static_cast<int>(*c);
    rows_ = static_cast<int>(*r);
    if (editor_) {
      if (!EnsureOpen()) return false;
      ResizeCells(*editor_, cols_, rows_);
    }
    return true;
  }
  if (cmd == "start") {
    if (editor_) return Error("the editor has already started");
    if (t.size() > 2) return Error("usage: start [FILE]");
    if (t.size() == 2) {
      if (!MakeFolder()) return false;
      textFile_ = Resolve(t[1].text);
    }
    return EnsureStarted();
  }
  if (cmd == "restart") {
    // The program ends (writing its lists) and starts again in the same folder.
    if (t.size() > 2) return Error("usage: restart [FILE]");
    if (!EnsureStarted()) return false;
    if (!closed_) EndSession(*editor_);
    editor_.reset();
    closed_ = false;
    closeRequestsSeen_ = ui_.closeRequests;
    textFile_ = t.size() == 2 ? Resolve(t[1].text) : std::string();
    return EnsureStarted();
  }
  {
    bool handled = false;
    bool ok = FileFixture(t, handled);
    if (handled) return ok;
    ok = QueueDialogAnswer(t, rest, handled);
    if (handled) return ok;
  }
  if (cmd == "press") return Press(t);
  if (cmd == "type") return Type(rest);
  if (cmd == "char") {
    if (t.size() < 2) return Error("usage: char CODE [CODE...]");
    std::vector<int> codes;
    for (size_t k = 1; k < t.size(); ++k) {
      auto v = ParseInt(t[k].text);
      if (!v || *v < 0 || *v > 255) return Error("not a character code: " + t[k].text);
      codes.push_back(static_cast<int>(*v));
    }
    if (!EnsureOpen()) return false;
    for (int c : codes) {
      editor_->KeyDown(0, 0);
      editor_->KeyPress(c);
      AfterAction();
    }
    return true;
  }
  if (cmd == "menu") {
    if (t.size() != 2) return Error("usage: menu mnuNAME");
    if (!EnsureOpen()) return false;
    const std::string& item = t[1].text;
    if (ui_.IsMenuDisabled(item)) {
      Check(false, "menu item " + item + " is disabled and cannot be clicked");
      return true;
    }
    MenuClick(*editor_, item);
    AfterAction();
    return true;
  }
  if (cmd == "answer") {
    if (t.size() < 2) return Error("usage: answer Yes|No|Cancel|Ok ...");
    for (size_t k = 1; k < t.size(); ++k) {
      std::string a = Lower(t[k].text);
      if (a == "yes") ui_.answers.push_back(MsgAnswer::Yes);
      else if (a == "no") ui_.answers.push_back(MsgAnswer::No);
      else if (a == "cancel") ui_.answers.push_back(MsgAnswer::Cancel);
      else if (a == "ok") ui_.answers.push_back(MsgAnswer::Ok);
      else return Error("unknown answer " + t[k].text);
    }
    return true;
  }
  if (cmd == "input") {
    std::string text = rest;
    if (!rest.empty() && rest[0] == '"') {
      std::vector<Token> q;
      std::string err;
      if (!Tokenize(rest, q, err)) return Error(err);
      if (q.size() != 1) return Error("usage: input TEXT or input \"TEXT\"");
      text = q[0].text;
    }
    ui_.inputs.push_back(text);
    return true;
  }
  if (cmd == "blink") {
    long n = 1;
    if (t.size() == 2) {
      auto v = ParseInt(t[1].text);
      if (!v || *v < 1) return Error("usage: blink [COUNT]");
      n = *v;
    } else if (t.size() > 2) {
      return Error("usage: blink [COUNT]");
    }
    if (!EnsureOpen()) return false;
    // The timer only fires while it runs.
    for (long k = 0; k < n; ++k)
      if (ui_.timerRunning) editor_->BlinkTick();
    return true;
  }
  if (cmd == "vscroll" || cmd == "hscroll") {
    auto v = t.size() == 2 ? ParseInt(t[1].text) : std::nullopt;
    if (!v) return Error("usage: " + cmd + " VALUE");
    if (!EnsureOpen()) return false;
    // The user moved the bar: it shows the new value, then tells the editor.
    if (cmd == "vscroll") {
      ui_.vscroll.value = static_cast<int>(*v);
      editor_->OnVScroll(static_cast<int>(*v));
    } else {
      ui_.hscroll.value = static_cast<int>(*v);
      editor_->OnHScroll(static_cast<int>(*v));
    }
    return true;
  }
  if (cmd == "window") {
    if (t.size() != 2) return Error("usage: window normal|minimized|maximized");
    std::string s = Lower(t[1].text);
    WindowState state;
    if (s == "normal") state = WindowState::Normal;
    else if (s == "minimized") state = WindowState::Minimized;
    else if (s == "maximized") state = WindowState::Maximized;
    else return Error("usage: window normal|minimized|maximized");
    if (!EnsureOpen()) return false;
    ui_.windowState = state;
    editor_->WindowStateChanged(state);
    return true;
  }
  if (cmd == "activate" || cmd == "focus") {
    auto v = t.size() == 2 ? ParseBool(t[1].text) : std::nullopt;
    if (!v) return Error("usage: " + cmd + " yes|no");
    if (!EnsureOpen()) return false;
    if (cmd == "activate") editor_->Activated(*v);
    else editor_->FocusChanged(*v);
    return true;
  }
  if (cmd == "close") {
    if (t.size() != 1) return Error("usage: close");
    if (!EnsureOpen()) return false;
    ++ui_.closeRequests;
    AfterAction();
    return true;
  }
  if (cmd == "expect") return Expect(t);
  return Error("unknown command " + cmd);
}

// --- File fixtures ----------------------------------------------------------------------

bool Runner::WriteFileBlock(const std::vector<Token>& t, const std::vector<std::string>& block) {
  if (t.size() < 2) return Error("usage: file-write NAME [dos|win|utf8|utf16] [bom] [noeol]");
  FileForm form;
  std::string error, bytes;
  if (!ParseFileForm(t, 2, form, error) || !EncodeFileLines(block, form, bytes, error))
    return Error(error);
  return WriteBytes(t[1].text, bytes);
}

bool Runner::FileFixture(const std::vector<Token>& t, bool& handled) {
  const std::string& cmd = t[0].text;
  handled = true;
  if (cmd == "file-bytes") {
    if (t.size() < 2) return Error("usage: file-bytes NAME [HEX|\"text\"...]");
    std::string bytes, error;
    if (!ParseBytes(t, 2, bytes, error)) return Error(error);
    return WriteBytes(t[1].text, bytes);
  }
  if (cmd == "file-repeat") {
    // file-repeat NAME COUNT "line" [form]: the line COUNT times.
    auto n = t.size() >= 4 ? ParseInt(t[2].text) : std::nullopt;
    if (!n || *n < 0 || *n > 10000000) return Error("usage: file-repeat NAME COUNT \"line\" [dos|win|utf8|utf16] [bom] [noeol]");
    FileForm form;
    std::string error, bytes;
    if (!ParseFileForm(t, 4, form, error)) return Error(error);
    std::vector<std::string> block(static_cast<size_t>(*n), t[3].text);
    if (!EncodeFileLines(block, form, bytes, error)) return Error(error);
    return WriteBytes(t[1].text, bytes);
  }
  if (cmd == "mkdir") {
    if (t.size() != 2) return Error("usage: mkdir NAME");
    if (!MakeFolder()) return false;
    std::error_code ec;
    std::filesystem::create_directories(Resolve(t[1].text), ec);
    if (ec) return Error("cannot make the folder " + t[1].text);
    return true;
  }
  if (cmd == "remove") {
    if (t.size() != 2) return Error("usage: remove NAME");
    if (!MakeFolder()) return false;
    std::error_code ec;
    std::filesystem::remove(Resolve(t[1].text), ec);
    return true;
  }
  handled = false;
  return true;
}

// --- Dialog answers ---------------------------------------------------------------------

bool Runner::QueueDialogAnswer(const std::vector<Token>& t, const std::string& rest, bool& handled) {
  const std::string& cmd = t[0].text;
  handled = true;
  if (cmd == "file") {
    if (t.size() != 2) return Error("usage: file PATH|cancel");
    ScriptedUi::FileAnswer a;
    if (!t[1].quoted && Lower(t[1].text) == "cancel") {
      a.cancel = true;
    } else {
      if (!MakeFolder()) return false;
      std::filesystem::path path(Resolve(t[1].text));
      a.name = path.filename().string();
      a.folder = path.parent_path().string();
      if (a.name.empty()) return Error("usage: file PATH|cancel (a file name, not a folder)");
    }
    ui_.fileAnswers.push_back(a);
    return true;
  }
  if (cmd == "options") {
    const char* u = "usage: options cancel | options accept [utf8|noutf8] [sig|nosig] [recode|norecode] "
                    "[paragraph|noparagraph] [currenttabs|standardtabs]";
    if (t.size() < 2) return Error(u);
    ScriptedUi::OptionsAnswer a;
    std::string mode = Lower(t[1].text);
    if (mode == "cancel") {
      if (t.size() != 2) return Error(u);
    } else if (mode == "accept") {
      a.accept = true;
      for (size_t k = 2; k < t.size(); ++k) {
        std::string w = Lower(t[k].text);
        if (w == "utf8" || w == "noutf8") a.utf8 = w == "utf8";
        else if (w == "sig" || w == "nosig") a.signature = w == "sig";
        else if (w == "recode" || w == "norecode") a.recode = w == "recode";
        else if (w == "paragraph" || w == "noparagraph") a.paragraph = w == "paragraph";
        else if (w == "currenttabs" || w == "standardtabs") a.currentTabs = w == "currenttabs";
        else return Error(u);
      }
    } else {
      return Error(u);
    }
    ui_.optionsAnswers.push_back(a);
    return true;
  }
  if (cmd == "password") {
    // Never echo the password: errors name the rule only.
    std::string text = rest;
    if (!rest.empty() && rest[0] == '"') {
      std::vector<Token> q;
      std::string err;
      if (!Tokenize(rest, q, err) || q.size() != 1) return Error("usage: password ABCD|\"AB D\"|esc");
      text = q[0].text;
    }
    if (Lower(text) == "esc" && !(rest.size() && rest[0] == '"')) {
      ui_.passwords.push_back(std::string());
      return true;
    }
    std::vector<char32_t> cps = CodePoints(text);
    if (cps.size() != 4) return Error("a password has exactly four characters");
    std::string bytes;
    for (char32_t cp : cps) {
      int b = CodePointToWin1251(cp);
      if (b <= 0) return Error("a password character has no Win1251 code");
      bytes += static_cast<char>(b);
    }
    ui_.passwords.push_back(std::move(bytes));
    return true;
  }
  if (cmd == "group") {
    const char* u = "usage: group N | group digit N | group cancel";
    ScriptedUi::GroupAnswer a;
    if (t.size() == 2 && Lower(t[1].text) == "cancel") {
      a.item = 0;
    } else if (t.size() == 2) {
      auto n = ParseInt(t[1].text);
      if (!n || *n < 0 || *n > 9) return Error(u);
      a.item = static_cast<int>(*n);
    } else if (t.size() == 3 && Lower(t[1].text) == "digit") {
      auto n = ParseInt(t[2].text);
      if (!n || *n < 1 || *n > 9) return Error(u);
      a.item = static_cast<int>(*n);
      a.byDigit = true;
    } else {
      return Error(u);
    }
    ui_.groupAnswers.push_back(a);
    return true;
  }
  handled = false;
  return true;
}

// --- File checks -------------------------------------------------------------------------

bool Runner::ExpectFile(const std::vector<Token>& t, const std::vector<std::string>& block) {
  if (t.size() < 3) return Error("usage: expect file NAME [dos|win|utf8|utf16] [bom] [noeol]");
  if (!MakeFolder()) return false;
  FileForm form;
  std::string error, want;
  if (!ParseFileForm(t, 3, form, error) || !EncodeFileLines(block, form, want, error)) return Error(error);
  const std::string& name = t[2].text;
  std::optional<std::string> got = ReadWholeFile(Resolve(name));
  if (!got) {
    Check(false, "file " + name + " does not exist");
    return true;
  }
  if (*got == want) {
    Check(true, "");
    return true;
  }
  std::string diffs = "file " + name + " differs:";
  if (form.coding == FileForm::Dos && !form.signature) {
    // Line by line, as the editor shows the characters.
    std::vector<std::string> lines;
    std::string_view rest(*got);
    while (!rest.empty()) {
      size_t end = rest.find("\r\n");
      lines.emplace_back(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    if (lines.size() != block.size())
      diffs += "\n    lines: expected " + std::to_string(block.size()) + ", got " + std::to_string(lines.size());
    for (size_t k = 0; k < std::max(lines.size(), block.size()); ++k) {
      std::string w = k < block.size() ? DosToDisplayUtf8(DisplayUtf8ToDos(Unescape(block[k]))) : "";
      std::string g = k < lines.size() ? DosToDisplayUtf8(lines[k]) : "";
      if (w != g) diffs += "\n    line " + std::to_string(k + 1) + ": expected " + Quote(w) + ", got " + Quote(g);
    }
  }
  size_t at = 0;
  while (at < got->size() && at < want.size() && (*got)[at] == want[at]) ++at;
  diffs += "\n    first difference at byte " + std::to_string(at) + ": expected " +
           Hex(std::string_view(want).substr(std::min(at, want.size())), 16) + ", got " +
           Hex(std::string_view(*got).substr(std::min(at, got->size())), 16) + " (sizes " +
           std::to_string(want.size()) + " and " + std::to_string(got->size()) + ")";
  Check(false, diffs);
  return true;
}

bool Runner::ExpectFiles(const std::vector<Token>& t) {
  const std::string& what = t[1].text;
  if (!MakeFolder()) return false;
  if (t.size() < 3) return Error("usage: expect " + what + " NAME ...");
  const std::string& name = t[2].text;
  std::optional<std::string> got = ReadWholeFile(Resolve(name));
  if (what == "no-file") {
    if (t.size() != 3) return Error("usage: expect no-file NAME");
    std::error_code ec;
    bool exists = std::filesystem::exists(Resolve(name), ec);
    Check(!exists, "file " + name + " exists");
    return true;
  }
  if (what == "file-size") {
    auto n = t.size() == 4 ? ParseInt(t[3].text) : std::nullopt;
    if (!n) return Error("usage: expect file-size NAME N");
    if (!got) {
      Check(false, "file " + name + " does not exist");
      return true;
    }
    CheckEq(static_cast<long>(got->size()), *n, "size of " + name);
    return true;
  }
  if (what == "file-bytes" || what == "file-start") {
    std::string want, error;
    if (!ParseBytes(t, 3, want, error)) return Error(error);
    if (!got) {
      Check(false, "file " + name + " does not exist");
      return true;
    }
    std::string_view actual(*got);
    if (what == "file-start") actual = actual.substr(0, std::min(actual.size(), want.size()));
    Check(actual == want, "bytes of " + name + ": expected " + Hex(want) + ", got " + Hex(actual));
    return true;
  }
  return Error("unknown expectation " + what);
}

// --- Dialog, document and list checks ----------------------------------------------------

bool Runner::ExpectDialogs(const std::vector<Token>& t, bool& handled) {
  const std::string& what = t[1].text;
  handled = true;
  const Editor& e = *editor_;
  auto count = [&](const std::string& label, long got) {
    auto n = t.size() == 3 ? ParseInt(t[2].text) : std::nullopt;
    if (!n) return Error("usage: expect " + what + " N");
    CheckEq(got, *n, label);
    return true;
  };
  if (what == "filedialogs") {
    bool ok = count("file dialogs shown", static_cast<long>(ui_.fileDialogs.size() - fileDialogsSeen_));
    fileDialogsSeen_ = ui_.fileDialogs.size();
    return ok;
  }
  if (what == "passwords") {
    bool ok = count("password prompts", ui_.passwordPrompts - passwordPromptsSeen_);
    passwordPromptsSeen_ = ui_.passwordPrompts;
    return ok;
  }
  if (what == "grouplists") {
    bool ok = count("group choosers shown", static_cast<long>(ui_.groupLists.size() - groupListsSeen_));
    groupListsSeen_ = ui_.groupLists.size();
    return ok;
  }
  if (what == "filedialog") {
    const char* u = "usage: expect filedialog [title|folder|name|pattern|filter \"text\"]...";
    if (t.size() < 4 || t.size() % 2 != 0) return Error(u);
    if (ui_.fileDialogs.empty()) {
      Check(false, "no file dialog was shown");
      return true;
    }
    const ScriptedUi::ShownFileDialog& d = ui_.fileDialogs.back();
    for (size_t k = 2; k + 1 < t.size(); k += 2) {
      std::string field = Lower(t[k].text);
      const std::string* got = field == "title"     ? &d.title
                               : field == "folder"  ? &d.startFolder
                               : field == "name"    ? &d.fileName
                               : field == "pattern" ? &d.pattern
                               : field == "filter"  ? &d.filterName
                                                    : nullptr;
      if (!got || !t[k + 1].quoted) return Error(u);
      CheckEq(Quote(*got), Quote(ExpandDir(t[k + 1].text)), "file dialog " + field);
    }
    return true;
  }
  if (what == "options") {
    const char* u = "usage: expect options [uni|alt] [utf8|noutf8] [sig|nosig] [recode|norecode] "
                    "[paragraph|noparagraph] [currenttabs|standardtabs] [greyed|notgreyed]";
    if (t.size() < 3) return Error(u);
    if (ui_.optionsDialogs.empty()) {
      Check(false, "no options dialog was shown");
      return true;
    }
    const ScriptedUi::ShownOptions& d = ui_.optionsDialogs.back();
    for (size_t k = 2; k < t.size(); ++k) {
      std::string w = Lower(t[k].text);
      auto flag = [&](const char* on, const char* off, bool value) {
        CheckEq(std::string(value ? on : off), w, std::string("options dialog as shown"));
      };
      if (w == "uni" || w == "alt") CheckEq(d.tag, w, "options dialog shown with");
      else if (w == "utf8" || w == "noutf8") flag("utf8", "noutf8", d.chkUTF);
      else if (w == "sig" || w == "nosig") flag("sig", "nosig", d.chkSIG);
      else if (w == "recode" || w == "norecode") flag("recode", "norecode", d.chkKODIR);
      else if (w == "paragraph" || w == "noparagraph") flag("paragraph", "noparagraph", d.chkABZAC);
      else if (w == "currenttabs" || w == "standardtabs") flag("currenttabs", "standardtabs", d.optSAVE == 1);
      else if (w == "greyed" || w == "notgreyed") flag("notgreyed", "greyed", d.frame1Enabled);
      else return Error(u);
    }
    return true;
  }
  if (what == "groupitem") {
    auto k = num3(t);
    if (!k || t.size() != 4 || !t[3].quoted || *k < 0 || *k > 9) return Error("usage: expect groupitem K \"text\"");
    if (ui_.groupLists.empty()) {
      Check(false, "no group chooser was shown");
      return true;
    }
    const std::vector<std::string>& items = ui_.groupLists.back();
    std::string got = static_cast<size_t>(*k) < items.size() ? items[static_cast<size_t>(*k)] : "(none)";
    CheckEq(Quote(got), Quote(ExpandDir(t[3].text)), "group chooser item " + t[2].text);
    return true;
  }
  if (what == "recent" || what == "group") {
    auto k = num3(t);
    const long top = what == "recent" ? 16 : 9;
    if (!k || *k < 1 || *k > top || t.size() < 4 || t.size() > 5 || !t[3].quoted)
      return Error("usage: expect " + what + " K \"NAME\" [KIND/OPTIONS/TAB/LENGTH]");
    const ListEntry& entry = what == "recent" ? e.lists.RecentFiles[static_cast<size_t>(*k)]
                                              : e.lists.GroupFiles[static_cast<size_t>(*k)];
    std::string want = t[3].text.empty() ? "" : Resolve(ExpandDir(t[3].text));
    CheckEq(Quote(entry.Name), Quote(want), what + " entry " + t[2].text);
    if (t.size() == 5) CheckEq(ParamsText(entry.Params), t[4].text, what + " entry " + t[2].text + " parameters");
    return true;
  }
  if (what == "recentcount") return count("recent files", e.lists.RecentCount);
  if (what == "groupindex") return count("GroupIndex", e.lists.GroupIndex);
  if (what == "document") {
    if (t.size() != 3 || !t[2].quoted) return Error("usage: expect document \"NAME\"");
    std::string want = t[2].text.empty() ? "" : Resolve(ExpandDir(t[2].text));
    CheckEq(Quote(e.state.DocumentPath), Quote(want), "document");
    return true;
  }
  handled = false;
  return true;
}

bool Runner::ExpectLines(const std::vector<std::string>& block) {
  if (!EnsureStarted()) return false;
  const Editor& e = *editor_;
  int last = e.Lines.LastLine;
  int n = std::max(last, static_cast<int>(block.size()));
  std::string diffs;
  if (last != static_cast<int>(block.size()))
    diffs += "\n    LastLine: expected " + std::to_string(block.size()) + ", got " +
             std::to_string(last);
  for (int k = 1; k <= n; ++k) {
    std::string want = k <= static_cast<int>(block.size()) ? TrimRight(block[k - 1]) : "";
    std::string got = Display(e.Lines.Content(k));
    if (got != want)
      diffs += "\n    line " + std::to_string(k) + ": expected " + Quote(want) + ", got " +
               Quote(got);
  }
  Check(diffs.empty(), "text differs:" + diffs);
  return true;
}

bool Runner::Expect(const std::vector<Token>& t) {
  if (t.size() < 2) return Error("usage: expect WHAT ...");
  const std::string& what = t[1].text;
  if (!EnsureStarted()) return false;
  const Editor& e = *editor_;
  const EditorState& state = e.state;
  auto arg = [&](size_t k) -> const std::string& {
    static const std::string empty;
    return k < t.size() ? t[k].text : empty;
  };
  auto num = [&](size_t k) { return ParseInt(arg(k)); };
  auto usage = [&](const std::string& u) { return Error("usage: expect " + u); };
  {
    bool handled = false;
    bool ok = ExpectDialogs(t, handled);
    if (handled) return ok;
  }
  if (what.rfind("file", 0) == 0 || what == "no-file") return ExpectFiles(t);

  if (what == "line") {
    auto n = num(2);
    if (!n || t.size() != 4 || !t[3].quoted) return usage("line N \"text\"");
    std::string got = Display(e.Lines.Content(static_cast<int>(*n)));
    CheckEq(Quote(got), Quote(TrimRight(t[3].text)), "line " + arg(2));
  } else if (what == "cursor" || what == "window" || what == "row") {
    auto a = num(2), b = num(3);
    if (!a || !b || t.size() != 4) return usage(what + " A B");
    std::ostringstream want, got;
    want << *a << " " << *b;
    if (what == "cursor") got << e.AbsLine() << " " << e.AbsCol();
    if (what == "window") got << state.TopOffset << " " << state.ColOffset;
    if (what == "row") got << state.CursorRow << " " << state.CursorCol;
    const char* label = what == "cursor"   ? "cursor (line column)"
                        : what == "window" ? "window (TopOffset ColOffset)"
                                           : "cursor in window (row column)";
    CheckEq(got.str(), want.str(), label);
  } else if (what == "lastline") {
    auto n = num(2);
    if (!n || t.size() != 3) return usage("lastline N");
    CheckEq(static_cast<long>(e.Lines.LastLine), *n, "LastLine");
  } else if (what == "size") {
    auto c = num(2), r = num(3);
    if (!c || !r || t.size() != 4) return usage("size COLS ROWS");
    std::ostringstream want, got;
    want << *c << " " << *r;
    got << state.Cols << " " << state.Rows;
    CheckEq(got.str(), want.str(), "window size (Cols Rows)");
  } else if (what == "modified" || what == "insert" || what == "closed" || what == "timer") {
    auto v = t.size() == 3 ? ParseBool(arg(2)) : std::nullopt;
    if (!v) return usage(what + " yes|no");
    bool got = what == "modified" ? state.Modified
               : what == "insert" ? state.InsertMode
               : what == "closed" ? closed_
                                  : ui_.timerRunning;
    CheckEq(std::string(got ? "yes" : "no"), std::string(*v ? "yes" : "no"), what);
  } else if (what == "keyboard") {
    std::string k = Lower(arg(2));
    int want = k == "lat" ? kKeyboardLatin : k == "rus" ? kKeyboardRussian
               : k == "gra" ? kKeyboardGraphic : 99;
    if (want == 99 || t.size() != 3) return usage("keyboard lat|rus|gra");
    CheckEq(state.Keyboard, want, "Keyboard (-1 rus, 0 lat, 1 gra)");
  } else if (what == "beeps") {
    auto n = num(2);
    if (!n || t.size() != 3) return usage("beeps N");
    CheckEq(static_cast<long>(ui_.beeps - beepsSeen_), *n, "beeps");
    beepsSeen_ = ui_.beeps;
  } else if (what == "message") {
    if (t.size() < 3 || !t[2].quoted || t.size() > 5) return usage("message \"text\" [ICON] [BUTTONS]");
    if (messagesSeen_ >= ui_.messages.size()) {
      Check(false, "expected message " + Quote(t[2].text) + ", but no message box was shown");
      return true;
    }
    const auto& m = ui_.messages[messagesSeen_++];
    CheckEq(Quote(m.text), Quote(t[2].text), "message box text");
    for (size_t k = 3; k < t.size(); ++k) {
      std::string want = arg(k);
      if (want == IconName(MsgIcon::Error) || want == IconName(MsgIcon::Warning) ||
          want == IconName(MsgIcon::Information) || want == IconName(MsgIcon::Question))
        CheckEq(std::string(IconName(m.icon)), want, "message box icon");
      else if (want == "Ok" || want == "YesNo" || want == "YesNoCancel")
        CheckEq(std::string(ButtonsName(m.buttons)), want, "message box buttons");
      else
        return Error("unknown icon or button set " + want);
    }
  } else if (what == "no-message") {
    if (t.size() != 2) return usage("no-message");
    bool none = messagesSeen_ >= ui_.messages.size();
    Check(none, none ? "" : "unexpected message box " + Quote(ui_.messages[messagesSeen_].text));
    messagesSeen_ = ui_.messages.size();
  } else if (what == "prompt") {
    if (t.size() != 3 || !t[2].quoted) return usage("prompt \"text\"");
    if (promptsSeen_ >= ui_.prompts.size()) {
      Check(false, "expected input box " + Quote(t[2].text) + ", but none was shown");
      return true;
    }
    CheckEq(Quote(ui_.prompts[promptsSeen_++].prompt), Quote(t[2].text), "input box prompt");
  } else if (what == "unanswered") {
    auto n = num(2);
    if (!n || t.size() != 3) return usage("unanswered N");
    CheckEq(static_cast<long>(ui_.unansweredMessages), *n, "message boxes left unanswered");
  } else if (what == "status") {
    if (t.size() != 4 || !t[3].quoted) return usage("status lblNAME \"text\"");
    const StatusLabels& s = e.screen.Status;
    std::map<std::string, const std::string*> labels = {
        {"lblSTRO", &s.lblSTRO}, {"lblSTOL", &s.lblSTOL}, {"lblKOD", &s.lblKOD},
        {"lblBLOK", &s.lblBLOK}, {"lblTAB", &s.lblTAB},   {"lblDLIN", &s.lblDLIN},
        {"lblLANG", &s.lblLANG}, {"lblFILE", &s.lblFILE}};
    auto it = labels.find(arg(2));
    if (it == labels.end()) return Error("unknown status label " + arg(2));
    CheckEq(Quote(*it->second), Quote(ExpandDir(t[3].text)), arg(2));
  } else if (what == "title") {
    if (t.size() != 3 || !t[2].quoted) return usage("title \"text\"");
    CheckEq(Quote(e.screen.Title), Quote(ExpandDir(t[2].text)), "title");
  } else if (what == "screen") {
    auto r = num(2);
    if (!r || t.size() != 4 || !t[3].quoted) return usage("screen ROW \"text\"");
    if (*r < 1 || *r > e.screen.Rows()) {
      Check(false, "screen row " + arg(2) + " does not exist (" +
                       std::to_string(e.screen.Rows()) + " rows)");
      return true;
    }
    std::string got = TrimRight(Display(e.screen.RowText(static_cast<int>(*r))));
    CheckEq(Quote(got), Quote(TrimRight(t[3].text)), "screen row " + arg(2));
  } else if (what == "cursormark") {
    std::string vis = Lower(arg(2));
    if ((vis != "visible" && vis != "hidden") || t.size() > 4) return usage("cursormark visible|hidden [bar|cell]");
    const CursorMark& c = e.screen.Cursor;
    CheckEq(std::string(c.Visible ? "visible" : "hidden"), vis, "cursor mark");
    if (t.size() == 4) {
      std::string shape = Lower(arg(3));
      double want;
      if (shape == "bar") want = state.CharHeight / 8;
      else if (shape == "cell") want = state.CharHeight;
      else return usage("cursormark visible|hidden [bar|cell]");
      std::string got = std::fabs(c.Height - state.CharHeight) < 1e-6       ? "cell"
                        : std::fabs(c.Height - state.CharHeight / 8) < 1e-6 ? "bar"
                                                                          : "height " + std::to_string(c.Height);
      (void)want;
      CheckEq(got, shape, "cursor mark shape");
    }
  } else if (what == "keycode") {
    auto n = num(2);
    if (!n || t.size() > 4) return usage("keycode N [extended|char]");
    CheckEq(static_cast<long>(state.KeyCode), *n, "KeyCode");
    if (t.size() == 4) {
      std::string kind = Lower(arg(3));
      if (kind != "extended" && kind != "char") return usage("keycode N [extended|char]");
      std::string got = state.Key.size() == 2 && state.Key[0] == '\0' ? "extended"
                        : state.Key.size() == 1                     ? "char"
                                                                 : "key of length " + std::to_string(state.Key.size());
      CheckEq(got, kind, "kind of Key");
    }
  } else if (what == "vscroll" || what == "hscroll") {
    const ScriptedUi::ScrollBar& bar = what == "vscroll" ? ui_.vscroll : ui_.hscroll;
    auto v = num(2);
    if (!v || t.size() > 5) return usage(what + " VALUE [MAX [PAGE]]");
    CheckEq(static_cast<long>(bar.value), *v, what + " value");
    if (t.size() >= 4) {
      auto m = num(3);
      if (!m) return usage(what + " VALUE [MAX [PAGE]]");
      CheckEq(static_cast<long>(bar.maximum), *m, what + " maximum");
    }
    if (t.size() == 5) {
      auto p = num(4);
      if (!p) return usage(what + " VALUE [MAX [PAGE]]");
      CheckEq(static_cast<long>(bar.pageStep), *p, what + " page step");
    }
  } else if (what == "menu") {
    if (t.size() < 4) return usage("menu mnuNAME enabled|disabled|checked|unchecked|caption \"text\"");
    const std::string& item = arg(2);
    std::string prop = Lower(arg(3));
    auto it = ui_.menus.find(item);
    ScriptedUi::MenuState m = it == ui_.menus.end() ? ScriptedUi::MenuState{} : it->second;
    if (prop == "enabled" || prop == "disabled")
      CheckEq(std::string(m.enabled ? "enabled" : "disabled"), prop, item);
    else if (prop == "checked" || prop == "unchecked")
      CheckEq(std::string(m.checked ? "checked" : "unchecked"), prop, item);
    else if (prop == "caption" && t.size() == 5 && t[4].quoted)
      CheckEq(Quote(m.caption), Quote(ExpandDir(t[4].text)), item + " caption");
    else
      return usage("menu mnuNAME enabled|disabled|checked|unchecked|caption \"text\"");
  } else if (what == "messagetext") {
    auto k = num(2);
    if (!k || t.size() != 4 || !t[3].quoted) return usage("messagetext K \"text\"");
    CheckEq(Quote(e.messages.Text(static_cast<int>(*k))), Quote(t[3].text),
            "message table entry " + arg(2));
  } else if (what == "windowstate") {
    if (t.size() != 3) return usage("windowstate normal|minimized|maximized");
    CheckEq(std::string(WindowStateName(ui_.windowState)), Lower(arg(2)), "window state");
  } else {
    return Error("unknown expectation " + what);
  }
  return true;
}

}  // namespace

ScriptOutcome RunScriptLines(const std::vector<std::string>& lines, const std::string& scriptName,
                             const std::string& textFile, std::ostream& log) {
  Runner runner(scriptName, textFile, log);
  return runner.Run(lines);
}

ScriptOutcome RunScriptText(const std::string& script, const std::string& scriptName,
                            const std::string& textFile, std::ostream& log) {
  std::vector<std::string> lines;
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return RunScriptLines(lines, scriptName, textFile, log);
}

ScriptOutcome RunScriptFile(const std::string& scriptPath, const std::string& textFile,
                            std::ostream& log) {
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) {
    log << scriptPath << ": cannot read the script\n";
    ScriptOutcome failed;
    failed.passed = false;
    failed.failures = 1;
    return failed;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return RunScriptLines(lines, scriptPath, textFile, log);
}

}  // namespace kaldor
