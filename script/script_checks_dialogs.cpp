// Checks of what the editor showed: message and input boxes, beeps, the file dialog, the
// options dialog, password prompts and the group chooser.
#include <algorithm>

#include "core/editor.h"
#include "script/script_commands.h"

namespace kaldor {
namespace {

bool Beeps(ScriptRun& run, const ScriptLine& line) {
  auto n = line.Num(0);
  if (!n || line.size() != 1) return run.Usage(line);
  // Counts only the beeps since the previous beeps check and then moves the mark, so two checks of
  // `expect beeps 1` in a row need two new beeps.
  run.CheckEq(static_cast<long>(run.ui().beeps - run.seen.beeps), *n, "beeps");
  run.seen.beeps = run.ui().beeps;
  return true;
}

// ICON or BUTTONS word of `expect message`.
bool MessageWord(ScriptRun& run, const ScriptedUi::ShownMessage& m, const std::string& want) {
  // Icon names are tested before button set names. A word that is neither is an error, which stops
  // Message from reading the rest of the line.
  if (want == IconName(MsgIcon::Error) || want == IconName(MsgIcon::Warning) ||
      want == IconName(MsgIcon::Information) || want == IconName(MsgIcon::Question)) {
    run.CheckEq(std::string(IconName(m.icon)), want, "message box icon");
    return true;
  }
  if (want == "Ok" || want == "YesNo" || want == "YesNoCancel") {
    run.CheckEq(std::string(ButtonsName(m.buttons)), want, "message box buttons");
    return true;
  }
  return run.Error("unknown icon or button set " + want);
}

// The next message box shown, in order; after ICON and BUTTONS, what the window showed when
// it came up: `at LINE COL` the cursor, `window TOP LEFT` the offsets, `marked "text"` the
// cells of the cursor's row drawn in the block colour.
bool Message(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1 || !line.Quoted(0)) return run.Usage(line);
  const auto& messages = run.ui().messages;
  // Message boxes are consumed in the order shown, one per check. Asking past the last one records
  // a failure instead of a usage error.
  if (run.seen.messages >= messages.size()) {
    run.Check(false, "expected message " + Quote(line.Word(0)) + ", but no message box was shown");
    return true;
  }
  // The index moves on even when the text differs, so the next check looks at the next box.
  const ScriptedUi::ShownMessage& m = messages[run.seen.messages++];
  run.CheckEq(Quote(m.text), Quote(run.ExpandDir(line.Word(0))), "message box text");
  for (size_t k = 1; k < line.size(); ++k) {
    const std::string& word = line.Word(k);
    // `at` and `window` each take the two following numbers and skip them. For `"Saved"
    // Information Ok at 3 1`, word 1 is the icon, word 2 the buttons, and word 3 reads 3 and 1
    // from words 4 and 5.
    if (word == "at" || word == "window") {
      auto a = line.Num(k + 1), b = line.Num(k + 2);
      if (!a || !b) return run.Usage(line);
      std::ostringstream got;
      got << (word == "at" ? m.seen.line : m.seen.top) << " " << (word == "at" ? m.seen.col : m.seen.left);
      std::ostringstream want;
      want << *a << " " << *b;
      run.CheckEq(got.str(), want.str(), word == "at" ? "cursor at the message box" : "window at the message box");
      k += 2;
    } else if (word == "marked") {
      if (!line.Quoted(k + 1)) return run.Usage(line);
      run.CheckEq(Quote(m.seen.marked), Quote(line.Word(k + 1)), "marked at the message box");
      k += 1;
    } else if (!MessageWord(run, m, word)) {
      return false;
    }
  }
  return true;
}

bool NoMessage(ScriptRun& run, const ScriptLine& line) {
  if (line.size() != 0) return run.Usage(line);
  const auto& messages = run.ui().messages;
  // On a failure the first unseen box is named. All shown boxes are then marked seen, so one
  // unexpected box fails only one check.
  bool none = run.seen.messages >= messages.size();
  run.Check(none, none ? "" : "unexpected message box " + Quote(messages[run.seen.messages].text));
  run.seen.messages = messages.size();
  return true;
}

// The next input box: its prompt, and when given its title and the default answer it proposed.
bool Prompt(ScriptRun& run, const ScriptLine& line) {
  // Two forms: "prompt" ["title" ["default"]], or "prompt" default "text".
  const bool withDefault = line.size() == 3 && !line.Quoted(1) && Lower(line.Word(1)) == "default" && line.Quoted(2);
  // In the `default` form only the default text is compared, with $DIR expanded. In the all-quoted
  // form the third word is the default and is compared without expansion.
  if (line.size() < 1 || line.size() > 3) return run.Usage(line);
  if (!withDefault)
    for (size_t k = 0; k < line.size(); ++k)
      if (!line.Quoted(k)) return run.Usage(line);
  const auto& prompts = run.ui().prompts;
  // Input boxes are consumed in order, as messages are.
  if (run.seen.prompts >= prompts.size()) {
    run.Check(false, "expected input box " + Quote(line.Word(0)) + ", but none was shown");
    return true;
  }
  const ScriptedUi::ShownPrompt& p = prompts[run.seen.prompts++];
  run.CheckEq(Quote(p.prompt), Quote(line.Word(0)), "input box prompt");
  if (withDefault) {
    run.CheckEq(Quote(p.defaultText), Quote(run.ExpandDir(line.Word(2))), "input box default");
  } else {
    if (line.size() > 1) run.CheckEq(Quote(p.title), Quote(line.Word(1)), "input box title");
    if (line.size() > 2) run.CheckEq(Quote(p.defaultText), Quote(line.Word(2)), "input box default");
  }
  return true;
}

bool Unanswered(ScriptRun& run, const ScriptLine& line) {
  auto n = line.Num(0);
  if (!n || line.size() != 1) return run.Usage(line);
  // This is the total count kept by the UI, not a count since the previous check.
  run.CheckEq(static_cast<long>(run.ui().unansweredMessages), *n, "message boxes left unanswered");
  return true;
}

// How many were shown since the previous such check.
bool CountSince(ScriptRun& run, const ScriptLine& line, size_t now, size_t& seen, const char* label) {
  auto n = line.Num(0);
  if (!n || line.size() != 1) return run.Usage(line);
  run.CheckEq(static_cast<long>(now - seen), *n, label);
  seen = now;
  return true;
}

bool FileDialogs(ScriptRun& run, const ScriptLine& line) {
  return CountSince(run, line, run.ui().fileDialogs.size(), run.seen.fileDialogs, "file dialogs shown");
}
bool GroupLists(ScriptRun& run, const ScriptLine& line) {
  return CountSince(run, line, run.ui().groupLists.size(), run.seen.groupLists, "group choosers shown");
}
bool Passwords(ScriptRun& run, const ScriptLine& line) {
  // The password mark is an int, so it is copied into a size_t for CountSince and stored back
  // after.
  size_t seen = static_cast<size_t>(run.seen.passwordPrompts);
  bool ok = CountSince(run, line, static_cast<size_t>(run.ui().passwordPrompts), seen, "password prompts");
  run.seen.passwordPrompts = static_cast<int>(seen);
  return ok;
}

bool Passphrases(ScriptRun& run, const ScriptLine& line) {
  return CountSince(run, line, run.ui().passphraseDialogs.size(), run.seen.passphraseDialogs,
                    "passphrase dialogs shown");
}

// The last passphrase dialog shown: for a save (typed twice) or for opening; its language.
bool PassphraseShown(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1) return run.Usage(line);
  if (run.ui().passphraseDialogs.empty()) {
    // With no passphrase dialog shown, the check fails and the words are not read.
    run.Fail("no passphrase dialog was shown");
    return true;
  }
  const ScriptedUi::ShownPassphrase& shown = run.ui().passphraseDialogs.back();
  for (size_t k = 0; k < line.size(); ++k) {
    const std::string w = Lower(line.Word(k));
    // A confirming dialog counts as save, any other as open. Language 1 reads latin; any other
    // value reads cyrillic.
    if (w == "save" || w == "open") run.CheckEq(std::string(shown.confirm ? "save" : "open"), w, "passphrase dialog");
    else if (w == "cyrillic" || w == "latin") run.CheckEq(std::string(shown.language == 1 ? "latin" : "cyrillic"), w,
                                                        "passphrase dialog language");
    else return run.Usage(line);
  }
  return true;
}

// The last file dialog shown: pairs of field and text.
bool FileDialog(ScriptRun& run, const ScriptLine& line) {
  // Words come in field and text pairs, so an odd count is a usage error.
  if (line.size() < 2 || line.size() % 2 != 0) return run.Usage(line);
  if (run.ui().fileDialogs.empty()) {
    run.Check(false, "no file dialog was shown");
    return true;
  }
  const ScriptedUi::ShownFileDialog& d = run.ui().fileDialogs.back();
  for (size_t k = 0; k + 1 < line.size(); k += 2) {
    std::string field = Lower(line.Word(k));
    const std::string* got = field == "title"     ? &d.title
                             : field == "folder"  ? &d.startFolder
                             : field == "name"    ? &d.fileName
                             : field == "pattern" ? &d.pattern
                             : field == "filter"  ? &d.filterName
                                                  : nullptr;
    if (!got || !line.Quoted(k + 1)) return run.Usage(line);
    // Every expected text has $DIR expanded, so folders and names can be written relative to the
    // script.
    run.CheckEq(Quote(*got), Quote(run.ExpandDir(line.Word(k + 1))), "file dialog " + field);
  }
  return true;
}

// One word of `expect options` against the dialog as shown; false for an unknown word.
bool OptionWord(ScriptRun& run, const ScriptedUi::ShownOptions& d, const std::string& w) {
  // Each flag word is compared with the on or off name that the shown value selects, so either
  // word of a pair checks the same value.
  auto flag = [&](const char* on, const char* off, bool value) {
    run.CheckEq(std::string(value ? on : off), w, std::string("options dialog as shown"));
    return true;
  };
  if (w == "uni" || w == "alt") {
    run.CheckEq(d.tag, w, "options dialog shown with");
    return true;
  }
  if (w == "utf8" || w == "noutf8") return flag("utf8", "noutf8", d.utf8);
  if (w == "sig" || w == "nosig") return flag("sig", "nosig", d.signature);
  if (w == "recode" || w == "norecode") return flag("recode", "norecode", d.recode);
  if (w == "paragraph" || w == "noparagraph") return flag("paragraph", "noparagraph", d.paragraphPerLine);
  if (w == "currenttabs" || w == "standardtabs") return flag("currenttabs", "standardtabs", d.tabChoice == 1);
  // The names are inverted: the word reads notgreyed when the tab choice was enabled.
  if (w == "greyed" || w == "notgreyed") return flag("notgreyed", "greyed", d.tabChoiceEnabled);
  return false;
}

bool Options(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1) return run.Usage(line);
  if (run.ui().optionsDialogs.empty()) {
    run.Check(false, "no options dialog was shown");
    return true;
  }
  const ScriptedUi::ShownOptions& d = run.ui().optionsDialogs.back();
  for (size_t k = 0; k < line.size(); ++k)
    if (!OptionWord(run, d, Lower(line.Word(k)))) return run.Usage(line);
  return true;
}

bool GroupItem(ScriptRun& run, const ScriptLine& line) {
  auto k = line.Num(0);
  // K must be 0..9. An index past the shown items reads "(none)".
  if (!k || line.size() != 2 || !line.Quoted(1) || *k < 0 || *k > 9) return run.Usage(line);
  if (run.ui().groupLists.empty()) {
    run.Check(false, "no group chooser was shown");
    return true;
  }
  const std::vector<std::string>& items = run.ui().groupLists.back().items;
  std::string got = static_cast<size_t>(*k) < items.size() ? items[static_cast<size_t>(*k)] : "(none)";
  run.CheckEq(Quote(got), Quote(run.ExpandDir(line.Word(1))), "group chooser item " + line.Word(0));
  return true;
}

// The last case conversion dialog as it was shown: its option, letter kinds and language.
bool CaseDialogShown(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1) return run.Usage(line);
  if (run.ui().caseDialogs.empty()) {
    run.Check(false, "no case conversion dialog was shown");
    return true;
  }
  const ScriptedUi::ShownCase& shown = run.ui().caseDialogs.back();
  static const char* const kOptions[] = {"none", "upper", "lower", "sentence"};
  for (size_t k = 0; k < line.size(); ++k) {
    const std::string w = Lower(line.Word(k));
    if (w == "none" || w == "upper" || w == "lower" || w == "sentence") {
      // The option is stored one below its table index: -1 is none, 0 upper, 1 lower, 2 sentence.
      run.CheckEq(std::string(kOptions[shown.option + 1]), w, "case dialog option");
    } else if (w == "rus" || w == "norus") {
      run.CheckEq(std::string(shown.russian ? "rus" : "norus"), w, "case dialog Russian letters");
    } else if (w == "lat" || w == "nolat") {
      run.CheckEq(std::string(shown.latin ? "lat" : "nolat"), w, "case dialog Latin letters");
    } else if (w == "cyrillic" || w == "latin") {
      run.CheckEq(std::string(shown.language == 1 ? "latin" : "cyrillic"), w, "case dialog captions");
    } else {
      return run.Usage(line);
    }
  }
  return true;
}

bool CaseDialogs(ScriptRun& run, const ScriptLine& line) {
  return CountSince(run, line, run.ui().caseDialogs.size(), run.seen.caseDialogs, "case dialogs shown");
}

// The last spelling dialog: the word it showed, then each suggestion named among those it
// offered, or `none` when it offered none.
bool SpellingShown(ScriptRun& run, const ScriptLine& line) {
  if (line.size() < 1 || !line.Quoted(0)) return run.Usage(line);
  if (run.ui().spellingDialogs.empty()) {
    run.Check(false, "no spelling dialog was shown");
    return true;
  }
  const SpellingQuestion& shown = run.ui().spellingDialogs.back();
  run.CheckEq(Quote(shown.word), Quote(line.Word(0)), "spelling dialog word");
  for (size_t k = 1; k < line.size(); ++k) {
    // An unquoted `none` requires no suggestions; quoted words only need to be among those
    // offered, in any order.
    if (!line.Quoted(k) && Lower(line.Word(k)) == "none") {
      run.CheckEq(static_cast<long>(shown.suggestions.size()), 0L, "spelling suggestions offered");
      continue;
    }
    if (!line.Quoted(k)) return run.Usage(line);
    const auto& offered = shown.suggestions;
    const bool found = std::find(offered.begin(), offered.end(), line.Word(k)) != offered.end();
    std::string all;
    for (const std::string& s : offered) all += (all.empty() ? "" : " ") + Quote(s);
    run.Check(found, "suggestion " + Quote(line.Word(k)) + " not offered; offered: " + all);
  }
  // The limit of eight suggestions is checked on every `expect spelling`, whatever words it names.
  run.Check(shown.suggestions.size() <= 8, "more than 8 suggestions offered");
  return true;
}

bool SpellingDialogs(ScriptRun& run, const ScriptLine& line) {
  return CountSince(run, line, run.ui().spellingDialogs.size(), run.seen.spellingDialogs, "spelling dialogs shown");
}

const ScriptEntry kDialogChecks[] = {
    {"beeps", Beeps, "N"},
    {"casedialog", CaseDialogShown, "[none|upper|lower|sentence] [rus|norus] [lat|nolat] [cyrillic|latin]"},
    {"casedialogs", CaseDialogs, "N"},
    {"filedialog", FileDialog, "[title|folder|name|pattern|filter \"text\"]..."},
    {"filedialogs", FileDialogs, "N"},
    {"groupitem", GroupItem, "K \"text\""},
    {"grouplists", GroupLists, "N"},
    {"message", Message, "\"text\" [ICON] [BUTTONS] [at LINE COL] [window TOP LEFT] [marked \"text\"]"},
    {"no-message", NoMessage, ""},
    {"options", Options,
     "[uni|alt] [utf8|noutf8] [sig|nosig] [recode|norecode] [paragraph|noparagraph] "
     "[currenttabs|standardtabs] [greyed|notgreyed]"},
    {"passphrase", PassphraseShown, "save|open [cyrillic|latin]"},
    {"passphrases", Passphrases, "N"},
    {"passwords", Passwords, "N"},
    {"prompt", Prompt, "\"text\" [\"title\" [\"default\"]] or \"text\" default \"text\""},
    {"spelling", SpellingShown, "\"WORD\" [\"SUGGESTION\"...|none]"},
    {"spellingdialogs", SpellingDialogs, "N"},
    {"unanswered", Unanswered, "N"},
};

}  // namespace

// The dialog checks are handed out as a span over the static table.
std::span<const ScriptEntry> DialogChecks() { return kDialogChecks; }

}  // namespace kaldor
