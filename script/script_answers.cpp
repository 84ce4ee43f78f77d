// Answers queued for the boxes and dialogs still to come: message boxes, input boxes, the file
// dialog, the options dialog, the password prompt and the group chooser.
#include <filesystem>

#include "files/unicode.h"
#include "script/script_commands.h"

namespace kaldor {
namespace {

// Words are queued in order with case ignored. An unknown word fails, but the answers before it
// have already been queued.
bool Answer(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1) return run.Usage(line);
  for (size_t k = 0; k < line.size(); ++k) {
    std::string a = Lower(line.Word(k));
    if (a == "yes") run.ui().answers.push_back(MsgAnswer::Yes);
    else if (a == "no") run.ui().answers.push_back(MsgAnswer::No);
    else if (a == "cancel") run.ui().answers.push_back(MsgAnswer::Cancel);
    else if (a == "ok") run.ui().answers.push_back(MsgAnswer::Ok);
    else return run.Error("unknown answer " + line.Word(k));
  }
  return true;
}

// Unquoted text is queued exactly as written, and may be empty. A quoted text must be the only
// argument.
bool Input(ScriptRun& run, const ScriptLine& line) {
  std::string text = line.rest;
  if (!text.empty() && text[0] == '"') {
    if (line.size() != 1) return run.Usage(line);
    text = line.Word(0);
  }
  run.ui().inputs.push_back(text);
  return true;
}

bool File(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  ScriptedUi::FileAnswer a;
  // Only an unquoted "cancel" cancels; a quoted "cancel" is a file name.
  if (!line.Quoted(0) && Lower(line.Word(0)) == "cancel") {
    a.cancel = true;
  } else {
    if (!run.MakeFolder()) return false;
    // The resolved path is split into the dialog's folder and file name, so "out/a.txt" gives the
    // name "a.txt" and the resolved "out" as the folder. A path ending in '/' leaves the name
    // empty and fails.
    std::filesystem::path path(run.Resolve(line.Word(0)));
    a.name = path.filename().string();
    a.folder = path.parent_path().string();
    if (a.name.empty()) return run.Error("usage: file PATH|cancel (a file name, not a folder)");
  }
  run.ui().fileAnswers.push_back(a);
  return true;
}

// One option word of `options accept`; false for an unknown word.
bool SetOption(ScriptedUi::OptionsAnswer& a, const std::string& w) {
  // Each word sets its flag true or false, so a later word of the same pair overrides an earlier
  // one.
  if (w == "utf8" || w == "noutf8") a.utf8 = w == "utf8";
  else if (w == "sig" || w == "nosig") a.signature = w == "sig";
  else if (w == "recode" || w == "norecode") a.recode = w == "recode";
  else if (w == "paragraph" || w == "noparagraph") a.paragraph = w == "paragraph";
  else if (w == "currenttabs" || w == "standardtabs") a.currentTabs = w == "currenttabs";
  else return false;
  return true;
}

bool Options(ScriptRun& run, const ScriptLine& line) {
  ScriptedUi::OptionsAnswer a;
  std::string mode = Lower(line.Word(0));
  // Cancel queues a default answer whose accept stays false. "options accept" with no words queues
  // the defaults as accepted.
  if (mode == "cancel" && line.size() == 1) {
    run.ui().optionsAnswers.push_back(a);
    return true;
  }
  if (mode != "accept") return run.Usage(line);
  a.accept = true;
  for (size_t k = 1; k < line.size(); ++k)
    if (!SetOption(a, Lower(line.Word(k)))) return run.Usage(line);
  run.ui().optionsAnswers.push_back(a);
  return true;
}

// Never echoes the password: errors name the rule only.
bool Password(ScriptRun& run, const ScriptLine& line) {
  const bool quoted = !line.rest.empty() && line.rest[0] == '"';
  if (quoted && line.size() != 1) return run.Usage(line);
  std::string text = quoted ? line.Word(0) : line.rest;
  // Only an unquoted "esc" queues the empty string that stands for Esc. A quoted "esc" has three
  // characters and fails the count.
  if (!quoted && Lower(text) == "esc") {
    run.ui().passwords.push_back(std::string());
    return true;
  }
  std::vector<char32_t> cps = CodePoints(text);
  if (cps.size() != 4) return run.Error("a password has exactly four characters");
  std::string bytes;
  for (char32_t cp : cps) {
    int b = CodePointToWin1251(cp);
    // The test `b <= 0` rejects both characters Win1251 cannot hold and code 0.
    if (b <= 0) return run.Error("a password character has no Win1251 code");
    bytes += static_cast<char>(b);
  }
  run.ui().passwords.push_back(std::move(bytes));
  return true;
}

// The passphrase dialog's answer: the text, typed again the same unless a second is given, or
// Esc. Never echoed: errors name the rule only.
bool Passphrase(ScriptRun& run, const ScriptLine& line) {
  ScriptedUi::PassphraseAnswer a;
  if (line.size() == 1 && !line.Quoted(0) && Lower(line.Word(0)) == "esc") {
    a.cancel = true;
  } else if (line.size() == 1 || line.size() == 2) {
    a.passphrase = line.Word(0);
    // A second word lets a script type a different passphrase the second time and exercise the
    // dialog's mismatch handling.
    a.repeated = line.size() == 2 ? line.Word(1) : a.passphrase;
  } else {
    return run.Usage(line);
  }
  run.ui().passphraseAnswers.push_back(std::move(a));
  return true;
}

bool Group(ScriptRun& run, const ScriptLine& line) {
  ScriptedUi::GroupAnswer a;
  // With the "digit" form the number is read from the second word and must be 1..9. The plain form
  // takes 0..9, and cancel is item 0.
  const bool digit = line.size() == 2 && Lower(line.Word(0)) == "digit";
  auto n = line.Num(digit ? 1 : 0);
  if (line.size() == 1 && Lower(line.Word(0)) == "cancel") {
    a.item = 0;
  } else if (line.size() == 1 && n && *n >= 0 && *n <= 9) {
    a.item = static_cast<int>(*n);
  } else if (digit && n && *n >= 1 && *n <= 9) {
    a.item = static_cast<int>(*n);
    a.byDigit = true;
  } else {
    return run.Usage(line);
  }
  run.ui().groupAnswers.push_back(a);
  return true;
}

// The case conversion dialog: the option and letter kinds clicked, then Выбрать; or Esc.
bool CaseDialog(ScriptRun& run, const ScriptLine& line) {
  ScriptedUi::CaseAnswer a;
  const std::string mode = Lower(line.Word(0));
  if (mode == "cancel" && line.size() == 1) {
    run.ui().caseAnswers.push_back(a);
    return true;
  }
  if (mode != "accept") return run.Usage(line);
  a.accept = true;
  for (size_t k = 1; k < line.size(); ++k) {
    const std::string w = Lower(line.Word(k));
    // Only one option is kept, so the last of upper, lower and sentence wins.
    if (w == "upper") a.option = 0;
    else if (w == "lower") a.option = 1;
    else if (w == "sentence") a.option = 2;
    else if (w == "rus" || w == "norus") a.russian = w == "rus";
    else if (w == "lat" || w == "nolat") a.latin = w == "lat";
    else return run.Usage(line);
  }
  run.ui().caseAnswers.push_back(a);
  return true;
}

// The spelling dialog: suggestion N (1..8) or the suggestion reading TEXT, then Заменить;
// "Пропустить везде"; "Добавить в словарь"; or Esc.
bool Spelling(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 1) return run.Usage(line);
  SpellingAnswer a;
  const std::string w = Lower(line.Word(0));
  const long number = line.Num(0).value_or(0);
  // Quoting is checked first, so `spelling "3"` asks for the suggestion reading 3 and not
  // suggestion number 3. Its text goes to spellingChoices with suggestion -1.
  if (line.Quoted(0)) {
    a.action = SpellingAnswer::Action::Replace;
    a.suggestion = -1;
    run.ui().spellingChoices.push_back(line.Word(0));
  } else if (number >= 1 && number <= 8) {
    a.action = SpellingAnswer::Action::Replace;
    // Suggestions 1..8 become indexes 0..7.
    a.suggestion = static_cast<int>(number) - 1;
    run.ui().spellingChoices.push_back({});
  } else if (w == "ignore" || w == "add" || w == "cancel") {
    a.action = w == "ignore" ? SpellingAnswer::Action::IgnoreAll
             : w == "add"    ? SpellingAnswer::Action::AddToDictionary
                             : SpellingAnswer::Action::Cancel;
    // Every answer also pushes a choice (empty unless quoted), so spellingChoices and
    // spellingAnswers stay paired by position.
    run.ui().spellingChoices.push_back({});
  } else {
    return run.Usage(line);
  }
  run.ui().spellingAnswers.push_back(a);
  return true;
}

// Each entry gives the answer command's word, its handler and its usage text.
const ScriptEntry kAnswers[] = {
    {"answer", Answer, "Yes|No|Cancel|Ok ..."},
    {"casedialog", CaseDialog, "cancel | casedialog accept [upper|lower|sentence] [rus|norus] [lat|nolat]"},
    {"file", File, "PATH|cancel"},
    {"group", Group, "N | group digit N | group cancel"},
    {"input", Input, "TEXT or input \"TEXT\""},
    {"options", Options,
     "cancel | options accept [utf8|noutf8] [sig|nosig] [recode|norecode] [paragraph|noparagraph] "
     "[currenttabs|standardtabs]"},
    {"passphrase", Passphrase, "\"TEXT\" [\"TYPED AGAIN\"] | passphrase esc"},
    {"password", Password, "ABCD|\"AB D\"|esc"},
    {"spelling", Spelling, "N|\"TEXT\"|ignore|add|cancel"},
};

}  // namespace

std::span<const ScriptEntry> AnswerCommands() { return kAnswers; }

}  // namespace kaldor
