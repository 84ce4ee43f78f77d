// Checks of files on disk, the document the text belongs to, and the recent and group lists.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/editor.h"
#include "lists/lists.h"
#include "script/script_files.h"
#include "script/script_commands.h"

namespace kaldor {
namespace {

// The file named by the first word, or nothing (a failed check) when it does not exist.
std::optional<std::string> ReadChecked(ScriptRun& run, const std::string& name) {
  // ReadWholeFile gives nothing for anything that is not a regular file, so a folder of that name
  // also counts as missing here.
  std::optional<std::string> got = ReadWholeFile(run.Resolve(name));
  // A missing file is counted as one failed check; callers then skip their own check, so the file
  // fails once and not twice.
  if (!got) run.Check(false, "file " + name + " does not exist");
  return got;
}

// `expect file NAME [FORM]` ... `end`: the file holds exactly these lines.
bool File(ScriptRun& run, const ScriptLine& line) {
  // Word 0 is the file name; any further words are form words, parsed from index 1.
  if (line.size() < 1) return run.Usage(line);
  // The folder must exist before Resolve can place the name inside it; a false MakeFolder has
  // already reported its error.
  if (!run.MakeFolder()) return false;
  FileForm form;
  std::string error, want;
  // The block lines are encoded into the exact expected bytes; an unknown form word or a character
  // the coding cannot hold is a script error, not a failed check.
  if (!ParseFileForm(line.args, 1, form, error) || !EncodeFileLines(line.block, form, want, error))
    return run.Error(error);
  const std::string& name = line.Word(0);
  std::optional<std::string> got = ReadChecked(run, name);
  // The absence was already counted as a failure; returning true lets the script go on.
  if (!got) return true;
  if (*got == want) {
    run.Check(true, "");
    return true;
  }
  // The description lists line differences for plain Dos files and, for every form, the first
  // differing byte.
  run.Check(false, "file " + name + " differs:" + DescribeFileDifference(*got, want, line.block, form));
  return true;
}

// Shared by file-bytes and file-start. With startOnly the file need only begin with the bytes: for
// 3 expected bytes and a 10-byte file only the first 3 are compared, while a 2-byte file is
// compared whole and so differs.
bool Bytes(ScriptRun& run, const ScriptLine& line, bool startOnly) {
  if (line.size() < 1) return run.Usage(line);
  if (!run.MakeFolder()) return false;
  std::string want, error;
  if (!ParseBytes(line.args, 1, want, error)) return run.Error(error);
  std::optional<std::string> got = ReadChecked(run, line.Word(0));
  if (!got) return true;
  std::string_view actual(*got);
  if (startOnly) actual = actual.substr(0, std::min(actual.size(), want.size()));
  run.Check(actual == want, "bytes of " + line.Word(0) + ": expected " + Hex(want) + ", got " + Hex(actual));
  return true;
}

bool FileBytes(ScriptRun& run, const ScriptLine& line) { return Bytes(run, line, false); }
bool FileStart(ScriptRun& run, const ScriptLine& line) { return Bytes(run, line, true); }

bool FileSize(ScriptRun& run, const ScriptLine& line) {
  // Exactly two words, the second a number; anything else is a usage error.
  auto n = line.size() == 2 ? line.Num(1) : std::nullopt;
  if (!n) return run.Usage(line);
  if (!run.MakeFolder()) return false;
  std::optional<std::string> got = ReadChecked(run, line.Word(0));
  // The size is the byte count of the whole file as read; a missing file reports only its absence.
  if (got) run.CheckEq(static_cast<long>(got->size()), *n, "size of " + line.Word(0));
  return true;
}

bool NoFile(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  if (!run.MakeFolder()) return false;
  std::error_code ec;
  // With an error_code argument, exists does not throw; on an error it returns false.
  bool exists = std::filesystem::exists(run.Resolve(line.Word(0)), ec);
  run.Check(!exists, "file " + line.Word(0) + " exists");
  return true;
}

// A file name as lists and the document hold it: "" stays "", others are resolved.
std::string ListName(ScriptRun& run, const std::string& text) {
  // $DIR is expanded before resolving, so "$DIR/a.txt" and "a.txt" both become the run folder plus
  // "/a.txt"; absolute names are kept.
  return text.empty() ? "" : run.Resolve(run.ExpandDir(text));
}

bool Document(ScriptRun& run, const ScriptLine& line) {
  // The name must be quoted, so the empty name "" can be written.
  if (line.size() != 1 || !line.Quoted(0)) return run.Usage(line);
  // Both sides are quoted so that empty names and spaces show in the failure message.
  run.CheckEq(Quote(run.editor().state.DocumentPath), Quote(ListName(run, line.Word(0))), "document");
  return true;
}

// Entry K of a list: its name and, when given, its parameters.
bool ListEntryCheck(ScriptRun& run, const ScriptLine& line, const ListEntry* entries, long top,
                    const std::string& what) {
  // K runs from 1 to top and indexes entries directly, so entries must hold index top.
  auto k = line.Num(0);
  if (!k || *k < 1 || *k > top || line.size() < 2 || line.size() > 3 || !line.Quoted(1))
    return run.Usage(line);
  const ListEntry& entry = entries[*k];
  run.CheckEq(Quote(entry.Name), Quote(ListName(run, line.Word(1))), what + " entry " + line.Word(0));
  // The optional third word is compared with ParamsText of the stored parameters:
  // KIND/OPTIONS/TAB/LENGTH, "(none)" or "(invalid: ...)".
  if (line.size() == 3)
    run.CheckEq(ParamsText(entry.Params), line.Word(2), what + " entry " + line.Word(0) + " parameters");
  return true;
}

bool Recent(ScriptRun& run, const ScriptLine& line) {
  // Recent entries take K from 1 to 16.
  return ListEntryCheck(run, line, lists::State(run.editor()).RecentFiles.data(), 16, "recent");
}
bool Group(ScriptRun& run, const ScriptLine& line) {
  // Group entries take K from 1 to 9.
  return ListEntryCheck(run, line, lists::State(run.editor()).GroupFiles.data(), 9, "group");
}

bool Count(ScriptRun& run, const ScriptLine& line, long got, const char* label) {
  // Exactly one word, a number; otherwise a usage error.
  auto n = line.size() == 1 ? line.Num(0) : std::nullopt;
  if (!n) return run.Usage(line);
  run.CheckEq(got, *n, label);
  return true;
}

bool RecentCount(ScriptRun& run, const ScriptLine& line) {
  return Count(run, line, lists::State(run.editor()).RecentCount, "recent files");
}
bool GroupIndex(ScriptRun& run, const ScriptLine& line) {
  return Count(run, line, lists::State(run.editor()).GroupIndex, "GroupIndex");
}

// The file entry reads its lines up to `end`, and its false last field keeps the editor from
// starting for this check; every other entry keeps the defaults.
const ScriptEntry kFileChecks[] = {
    {"document", Document, "\"NAME\""},
    {"file", File, "NAME [dos|win|utf8|utf16] [bom] [noeol]", ScriptEntry::kBlock, false},
    {"file-bytes", FileBytes, "NAME BYTES..."},
    {"file-size", FileSize, "NAME N"},
    {"file-start", FileStart, "NAME BYTES..."},
    {"group", Group, "K \"NAME\" [KIND/OPTIONS/TAB/LENGTH]"},
    {"groupindex", GroupIndex, "N"},
    {"no-file", NoFile, "NAME"},
    {"recent", Recent, "K \"NAME\" [KIND/OPTIONS/TAB/LENGTH]"},
    {"recentcount", RecentCount, "N"},
};

}  // namespace

// The span covers the whole table; FindCheck searches it by name.
std::span<const ScriptEntry> FileChecks() { return kFileChecks; }

}  // namespace kaldor
