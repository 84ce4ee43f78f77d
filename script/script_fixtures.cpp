// Fixtures: settings and the window size before the editor starts, and files written, made or
// removed at any point of a script.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/editor.h"
#include "script/script_files.h"
#include "script/script_commands.h"

namespace kaldor {
namespace {

// Strips one leading '#' and reads the rest as base-16 digits. For example, "#1F2F3F" and "1F2F3F"
// both store 0x1F2F3F.
bool SetColor(ScriptRun& run, Rgb& target, const std::string& value) {
  std::string hex = !value.empty() && value[0] == '#' ? value.substr(1) : value;
  char* end = nullptr;
  unsigned long v = std::strtoul(hex.c_str(), &end, 16);
  // An empty digit string is tested on its own because strtoul on "" leaves end on the terminator.
  // Without the test, "#" or "" would pass as colour 0.
  if (hex.empty() || *end != '\0') return run.Error("not a colour RRGGBB: " + value);
  target = static_cast<Rgb>(v);
  return true;
}

// TabStep is the only setting held as a double. The whole value must be read as a number, so "8x"
// is refused while "7.5" is taken.
bool SetTabStep(ScriptRun& run, double& target, const std::string& value) {
  char* end = nullptr;
  double v = std::strtod(value.c_str(), &end);
  if (value.empty() || *end != '\0') return run.Error("not a number: " + value);
  target = v;
  return true;
}

// Handles `set NAME VALUE`. It writes into run.settings, which only has effect before the editor
// starts.
bool Set(ScriptRun& run, const ScriptLine& line) {
  if (run.Started()) return run.Error("`set` must come before the editor starts");
  if (line.size() != 2) return run.Usage(line);
  Settings& s = run.settings;
  const std::string& name = line.Word(0);
  // The name is recorded before its value is checked, so it is listed even when the line then
  // fails.
  run.settingsNamed.push_back(name);
  const std::string& value = line.Word(1);
  // Each table maps a script name to a field of run.settings. A found name is parsed by its kind
  // and written through the pointer.
  const std::map<std::string, int*> ints = {
      {"MaxLines", &s.MaxLines}, {"MaxLineLen", &s.MaxLineLen}, {"FontSize", &s.FontSize},
      {"WindowWidth", &s.WindowWidth}, {"WindowHeight", &s.WindowHeight}};
  const std::map<std::string, bool*> bools = {
      {"BuiltInKeyboard", &s.BuiltInKeyboard}, {"FlexibleTables", &s.FlexibleTables},
      {"UseOwnBuffer", &s.UseOwnBuffer}, {"ShowBlockSpaces", &s.ShowBlockSpaces}};
  const std::map<std::string, Rgb*> colors = {
      {"TextColor", &s.TextColor}, {"BackColor", &s.BackColor}, {"BlockColor", &s.BlockColor}};
  if (auto it = ints.find(name); it != ints.end()) {
    auto v = ParseInt(value);
    if (!v) return run.Error("not a number: " + value);
    *it->second = static_cast<int>(*v);
    return true;
  }
  if (auto b = bools.find(name); b != bools.end()) {
    auto v = ParseBool(value);
    if (!v) return run.Error("not on/off: " + value);
    *b->second = *v;
    return true;
  }
  if (auto c = colors.find(name); c != colors.end()) return SetColor(run, *c->second, value);
  if (name == "TabStep") return SetTabStep(run, s.TabStep, value);
  // Any name found in no table and not TabStep ends the step with an error.
  return run.Error("unknown setting " + name);
}

// Before the start it sets the text area's size; later it resizes the window.
bool Size(ScriptRun& run, const ScriptLine& line) {
  // Both numbers are read before the count is checked. A short line still fails on the size test
  // that follows.
  auto c = line.Num(0), r = line.Num(1);
  if (line.size() != 2 || !c || !r || *c < 1 || *r < 1) return run.Usage(line);
  run.cols = static_cast<int>(*c);
  run.rows = static_cast<int>(*r);
  // Before the start, only cols and rows are kept for the editor to use when it starts. After it,
  // the open editor's cell grid is resized to them at once.
  if (!run.Started()) return true;
  if (!run.EnsureOpen()) return false;
  ResizeCells(run.editor(), run.cols, run.rows);
  return true;
}

// The form words start at token 1, after NAME. The lines come from the block that the runner reads
// up to `end`, because the entry is kBlock.
bool FileWrite(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1) return run.Usage(line);
  FileForm form;
  std::string error, bytes;
  // A bad form word and a line the code page cannot encode both end the step with the error text
  // they produced.
  if (!ParseFileForm(line.args, 1, form, error) || !EncodeFileLines(line.block, form, bytes, error))
    return run.Error(error);
  return run.WriteBytes(line.Word(0), bytes);
}

bool FileBytes(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1) return run.Usage(line);
  std::string bytes, error;
  // Reads the HEX and quoted words after NAME into raw bytes, which are written as they are with
  // no code page or line ends.
  if (!ParseBytes(line.args, 1, bytes, error)) return run.Error(error);
  return run.WriteBytes(line.Word(0), bytes);
}

// The line COUNT times.
bool FileRepeat(ScriptRun& run, const ScriptLine& line) {
  // Fewer than three words (NAME COUNT LINE) leaves n empty, so the count test below reports
  // usage.
  auto n = line.size() >= 3 ? line.Num(1) : std::nullopt;
  if (!n || *n < 0 || *n > 10000000) return run.Usage(line);
  FileForm form;
  std::string error, bytes;
  if (!ParseFileForm(line.args, 3, form, error)) return run.Error(error);
  // A quoted line is passed as written between its quotes, with the quoted flag, so
  // EncodeFileLines resolves \" and \n itself. A bare word is passed as its token text.
  const std::string& written = line.Quoted(2) ? line.args[2].raw : line.Word(2);
  // COUNT 3 with "ab" gives a block of three "ab" lines, each ended by CR LF unless noeol applies
  // to the last.
  std::vector<std::string> block(static_cast<size_t>(*n), written);
  if (!EncodeFileLines(block, form, bytes, error, line.Quoted(2))) return run.Error(error);
  return run.WriteBytes(line.Word(0), bytes);
}

bool MakeDir(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  if (!run.MakeFolder()) return false;
  std::error_code ec;
  // create_directories also makes any missing parent folders.
  std::filesystem::create_directories(run.Resolve(line.Word(0)), ec);
  if (ec) return run.Error("cannot make the folder " + line.Word(0));
  return true;
}

bool Remove(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  if (!run.MakeFolder()) return false;
  std::error_code ec;
  // The error code is ignored, so a missing name or a failed removal still lets the script go on.
  std::filesystem::remove(run.Resolve(line.Word(0)), ec);
  return true;
}

// Each entry holds the command word, its handler and the usage text that run.Usage shows.
const ScriptEntry kFixtures[] = {
    {"file-bytes", FileBytes, "NAME [HEX|\"text\"...]"},
    {"file-repeat", FileRepeat, "NAME COUNT \"line\" [dos|win|utf8|utf16] [bom] [noeol]"},
    {"file-write", FileWrite, "NAME [dos|win|utf8|utf16] [bom] [noeol]", ScriptEntry::kBlock},
    {"mkdir", MakeDir, "NAME"},
    {"remove", Remove, "NAME"},
    {"set", Set, "NAME VALUE"},
    {"size", Size, "COLS ROWS"},
};

}  // namespace

std::span<const ScriptEntry> FixtureCommands() { return kFixtures; }

}  // namespace kaldor
