// The settings dialog in key scripts: the scripted dialog that plays queued steps on a dialog
// session, the `settings` answer that queues them, and the checks of the settings in use and
// of the dialog as it showed.
#include <algorithm>
#include <cstdio>
#include <map>

#include "core/editor.h"
#include "core/object_names.h"
#include "script/script_commands.h"
#include "settings/settings_commands.h"
#include "texts/latin_texts.h"

namespace kaldor {

namespace {

// The controls' states by the words scripts use for the four switches.
bool* SwitchOf(SettingsDialogModel& m, const std::string& word) {
  // A pointer into the model lets the caller set the check box directly. nullptr for any other
  // word lets the caller's else-if chain go on to the remaining actions.
  if (word == "own") return &m.UseOwnBuffer;
  if (word == "keyboard") return &m.BuiltInKeyboard;
  if (word == "spaces") return &m.ShowBlockSpaces;
  if (word == "tables") return &m.FlexibleTables;
  if (word == "spelling") return &m.CheckSpelling;
  return nullptr;
}

std::optional<ColorTarget> TargetOf(const std::string& word) {
  if (word == "text") return ColorTarget::Text;
  if (word == "back") return ColorTarget::Background;
  if (word == "block") return ColorTarget::Block;
  return std::nullopt;
}

// Gives the index of the line-count choice whose decimal text equals the word, or -1 when none
// does. So "8192" gives the position of 8192 in kLineCountChoices.
int LineEntryOf(const std::string& word) {
  for (size_t i = 0; i < kLineCountChoices.size(); ++i)
    if (word == std::to_string(kLineCountChoices[i])) return static_cast<int>(i);
  return -1;
}

}  // namespace

// --- The scripted dialog ------------------------------------------------------------------

void ScriptedUi::AdjustStartSettings(Settings& settings) {
  // The start-settings hook is optional; without it the settings stay as given.
  if (startSettings) startSettings(settings);
}

// Takes a snapshot of the dialog as it opened, before any step changes it. It then plays the next
// queued answer on the session and appends the snapshot, with its outcome, to settingsDialogs.
void ScriptedUi::ShowSettingsDialog(SettingsDialogSession& session) {
  SettingsDialogModel& m = session.model;
  ShownSettings shown;
  shown.language = session.Language();
  shown.caption = std::string(UiTextFor(UiText::SettingsCaption, session.Language()));
  shown.lengthText = m.LineLengthText();
  shown.tabText = m.TabStepText();
  shown.sizeText = m.FontSizeText();
  shown.lineIndex = m.LineCountIndex();
  shown.own = m.UseOwnBuffer;
  shown.keyboard = m.BuiltInKeyboard;
  shown.spaces = m.ShowBlockSpaces;
  shown.tables = m.FlexibleTables;
  shown.spelling = m.CheckSpelling;
  // With no queued answer the dialog counts as unanswered. The step list stays empty, and the
  // dialog is cancelled below as if by Esc.
  shown.defaulted = settingsAnswers.empty();
  SettingsAnswer steps;
  if (shown.defaulted) {
    ++unansweredSettings;
  } else {
    // Answers are used in the order they were queued, one for each dialog shown.
    steps = settingsAnswers.front();
    settingsAnswers.pop_front();
  }
  // The texts of the two fields as the user left them.
  std::string length = shown.lengthText, tab = shown.tabText;
  // Enters the field's text as the user would. If the session refuses it, the local text falls
  // back to the model's value, so a later accept sees what the field now holds.
  const auto enterLength = [&] {
    const bool taken = session.EnterLineLength(length);
    if (!taken) length = m.LineLengthText();
    return taken;
  };
  const auto enterTab = [&] {
    const bool taken = session.EnterTabStep(tab);
    if (!taken) tab = m.TabStepText();
    return taken;
  };
  bool open = true;
  for (const SettingsStep& step : steps) {
    // A step after accept or cancel is not played. It is recorded as the refusal that the
    // settingsdialogs check reports as a failure.
    if (!open) {
      shown.refusal = "step " + step.action + " after the dialog closed";
      break;
    }
    const std::string& a = step.action;
    if (a == "font+") {
      m.FontLarger();
    } else if (a == "font-") {
      m.FontSmaller();
    } else if (a == "color") {
      // The target word and the number 0..15 were checked when the answer was queued, so TargetOf
      // finds a target here and stoi reads the number.
      m.ChooseColorTarget(*TargetOf(step.arg1));
      m.PickColor(std::stoi(step.arg2));
    } else if (a == "length" || a == "length-typed") {
      length = step.arg1;
      if (a == "length") enterLength();
    } else if (a == "tab" || a == "tab-typed") {
      tab = step.arg1;
      if (a == "tab") enterTab();
    } else if (a == "lines") {
      session.ClickLineCount(LineEntryOf(step.arg1));
    } else if (bool* box = SwitchOf(m, a)) {
      *box = step.arg1 == "on";
    } else if (a == "accept") {
      // "Принять" checks both fields as they stand; a refused one keeps the dialog open.
      if (enterLength() && enterTab() && session.Accept(length, tab)) open = false;
    } else if (a == "cancel") {
      session.Cancel();
      open = false;
    }
  }
  // Also covers a dialog whose answer had no accept or cancel step.
  if (open) session.Cancel();  // Esc
  shown.accepted = session.Accepted();
  settingsDialogs.push_back(shown);
}

// --- Settings by name -----------------------------------------------------------------------

bool CopySetting(const std::string& name, const Settings& from, Settings& to) {
  // Copies the one named field and returns false for a name it does not know. CheckSpelling is
  // copied here although `set` does not accept it.
  if (name == "MaxLines") to.MaxLines = from.MaxLines;
  else if (name == "MaxLineLen") to.MaxLineLen = from.MaxLineLen;
  else if (name == "TabStep") to.TabStep = from.TabStep;
  else if (name == "FontSize") to.FontSize = from.FontSize;
  else if (name == "WindowWidth") to.WindowWidth = from.WindowWidth;
  else if (name == "WindowHeight") to.WindowHeight = from.WindowHeight;
  else if (name == "BuiltInKeyboard") to.BuiltInKeyboard = from.BuiltInKeyboard;
  else if (name == "FlexibleTables") to.FlexibleTables = from.FlexibleTables;
  else if (name == "UseOwnBuffer") to.UseOwnBuffer = from.UseOwnBuffer;
  else if (name == "ShowBlockSpaces") to.ShowBlockSpaces = from.ShowBlockSpaces;
  else if (name == "CheckSpelling") to.CheckSpelling = from.CheckSpelling;
  else if (name == "TextColor") to.TextColor = from.TextColor;
  else if (name == "BackColor") to.BackColor = from.BackColor;
  else if (name == "BlockColor") to.BlockColor = from.BlockColor;
  else return false;
  return true;
}

namespace {

// A setting as scripts write it: numbers, on/off, colours as RRGGBB.
std::optional<std::string> SettingText(const Settings& s, const std::string& name) {
  // Six hex digits and the terminator fit in eight chars.
  char hex[8];
  const auto color = [&hex](Rgb c) {
    // Only the low 24 bits are printed, in upper case with zero padding, so 0x00ABCDEF gives
    // "ABCDEF".
    std::snprintf(hex, sizeof hex, "%06X", c & 0xFFFFFF);
    return std::string(hex);
  };
  const auto onOff = [](bool b) { return std::string(b ? "on" : "off"); };
  if (name == "MaxLines") return std::to_string(s.MaxLines);
  if (name == "MaxLineLen") return std::to_string(s.MaxLineLen);
  if (name == "TabStep") return TabStepToText(s.TabStep);
  if (name == "FontSize") return std::to_string(s.FontSize);
  if (name == "WindowWidth") return std::to_string(s.WindowWidth);
  if (name == "WindowHeight") return std::to_string(s.WindowHeight);
  if (name == "BuiltInKeyboard") return onOff(s.BuiltInKeyboard);
  if (name == "FlexibleTables") return onOff(s.FlexibleTables);
  if (name == "UseOwnBuffer") return onOff(s.UseOwnBuffer);
  if (name == "ShowBlockSpaces") return onOff(s.ShowBlockSpaces);
  if (name == "CheckSpelling") return onOff(s.CheckSpelling);
  if (name == "TextColor") return color(s.TextColor);
  if (name == "BackColor") return color(s.BackColor);
  if (name == "BlockColor") return color(s.BlockColor);
  return std::nullopt;
}

// --- The answer -----------------------------------------------------------------------------

// settings STEP... : font+ font- | color text|back|block N | length TEXT | length-typed TEXT |
// tab TEXT | tab-typed TEXT | lines N | own|keyboard|spaces|tables|spelling on|off | accept | cancel
bool SettingsAnswer(ScriptRun& run, const ScriptLine& line) {
  // Walks the words in order. Each step with arguments moves k past them, so the next word read is
  // the next step.
  ScriptedUi::SettingsAnswer steps;
  for (size_t k = 0; k < line.size(); ++k) {
    // Step words are lower-cased, so "Accept" and "accept" are the same step.
    const std::string w = Lower(line.Word(k));
    ScriptedUi::SettingsStep step{w, "", ""};
    if (w == "font+" || w == "font-" || w == "accept" || w == "cancel") {
      // no argument
    } else if (w == "color") {
      const auto n = line.Num(k + 2);
      // The target must be text, back or block, and N a colour index from 0 to 15.
      if (!TargetOf(Lower(line.Word(k + 1))) || !n || *n < 0 || *n > 15) return run.Usage(line);
      step.arg1 = Lower(line.Word(k + 1));
      step.arg2 = std::to_string(*n);
      k += 2;
    } else if (w == "length" || w == "length-typed" || w == "tab" || w == "tab-typed") {
      if (k + 1 >= line.size()) return run.Usage(line);
      step.arg1 = line.Word(++k);
    } else if (w == "lines") {
      if (LineEntryOf(line.Word(k + 1)) < 0) return run.Error("lines: one of 4096 8192 16384 32760");
      step.arg1 = line.Word(++k);
    } else if (w == "own" || w == "keyboard" || w == "spaces" || w == "tables" || w == "spelling") {
      // on/off is stored in one fixed spelling because ShowSettingsDialog sets a box only when
      // arg1 equals "on".
      const auto v = ParseBool(line.Word(k + 1));
      if (!v) return run.Usage(line);
      step.arg1 = *v ? "on" : "off";
      ++k;
    } else {
      return run.Error("unknown settings dialog step " + line.Word(k));
    }
    steps.push_back(step);
  }
  if (steps.empty()) return run.Usage(line);
  // One queued answer is used by the next settings dialog shown.
  run.ui().settingsAnswers.push_back(std::move(steps));
  return true;
}

// --- The checks -----------------------------------------------------------------------------

// expect setting NAME VALUE ...
bool Setting(ScriptRun& run, const ScriptLine& line) {
  // Takes NAME VALUE pairs, so the word count must be even and at least two.
  if (line.size() < 2 || line.size() % 2 != 0) return run.Usage(line);
  for (size_t k = 0; k < line.size(); k += 2) {
    // Reads the settings the running editor holds now, not the script's start settings.
    const auto got = SettingText(run.editor().settings, line.Word(k));
    if (!got) return run.Error("unknown setting " + line.Word(k));
    std::string want = line.Word(k + 1);
    // A value ParseBool reads is turned into on/off only when the setting itself prints as on/off.
    // A value given for a numeric setting is compared as written.
    if (const auto b = ParseBool(want); b && (*got == "on" || *got == "off")) want = *b ? "on" : "off";
    // Colour values are upper-cased with one leading '#' dropped, to match the "%06X" form, so
    // "#1f2f3f" compares equal to "1F2F3F".
    if (line.Word(k).find("Color") != std::string::npos) {
      std::transform(want.begin(), want.end(), want.begin(), ::toupper);
      if (!want.empty() && want[0] == '#') want.erase(0, 1);
    }
    // A mismatch is recorded as a failed check, but the step still returns true so the script goes
    // on.
    run.CheckEq(*got, want, "setting " + line.Word(k));
  }
  return true;
}

// expect settingsdialog [caption|length|tab|size "text"] [lines N|none] [own|keyboard|spaces|tables|spelling on|off] [accepted|cancelled]
bool SettingsDialogCheck(ScriptRun& run, const ScriptLine& line) {
  namespace control = object_names::settings_dialog;
  const auto& shown = run.ui().settingsDialogs;
  // With no dialog shown, this counts as one failed check, not a script error.
  if (shown.empty()) {
    run.Check(false, "no settings dialog was shown");
    return true;
  }
  // Every word is checked against the last settings dialog shown.
  const ScriptedUi::ShownSettings& d = shown.back();
  for (size_t k = 0; k < line.size(); ++k) {
    const std::string w = Lower(line.Word(k));
    const std::string& v = line.Word(k + 1);
    // accepted and cancelled take no value, so k moves on by one word only.
    if (w == "accepted" || w == "cancelled") {
      run.CheckEq(std::string(d.accepted ? "accepted" : "cancelled"), w, "settings dialog");
      continue;
    }
    if (k + 1 >= line.size()) return run.Usage(line);
    ++k;
    if (w == "caption") run.CheckEq(Quote(d.caption), Quote(v), "settings dialog caption");
    else if (w == "length") run.CheckEq(Quote(d.lengthText), Quote(v), control::kLineLength);
    else if (w == "tab") run.CheckEq(Quote(d.tabText), Quote(v), control::kTabStep);
    else if (w == "size") run.CheckEq(Quote(d.sizeText), Quote(v), control::kFontSize);
    else if (w == "lines") {
      // A negative index means no line count was selected, which scripts write as "none".
      const std::string got = d.lineIndex < 0 ? "none"
                                              : std::to_string(kLineCountChoices[static_cast<size_t>(d.lineIndex)]);
      run.CheckEq(got, Lower(v), std::string(control::kLineCount) + " selection");
    } else if (w == "own" || w == "keyboard" || w == "spaces" || w == "tables" || w == "spelling") {
      const bool got = w == "own" ? d.own : w == "keyboard" ? d.keyboard : w == "spaces" ? d.spaces
                     : w == "tables" ? d.tables : d.spelling;
      const auto want = ParseBool(v);
      if (!want) return run.Usage(line);
      run.CheckEq(std::string(got ? "on" : "off"), std::string(*want ? "on" : "off"), "check box " + w);
    } else {
      // Any other word ends the step with the usage text.
      return run.Usage(line);
    }
  }
  return true;
}

// Counts only the dialogs shown since the last such check. With three shown and one seen, `expect
// settingsdialogs 2` passes and the seen count becomes three.
bool SettingsDialogs(ScriptRun& run, const ScriptLine& line) {
  auto n = line.Num(0);
  if (!n || line.size() != 1) return run.Usage(line);
  const size_t now = run.ui().settingsDialogs.size();
  run.CheckEq(static_cast<long>(now - run.seen.settingsDialogs), *n, "settings dialogs shown");
  // Each newly seen dialog that recorded a refused step adds its own failure, apart from the count
  // check.
  for (; run.seen.settingsDialogs < now; ++run.seen.settingsDialogs) {
    const std::string& refusal = run.ui().settingsDialogs[run.seen.settingsDialogs].refusal;
    if (!refusal.empty()) run.Fail("settings dialog: " + refusal);
  }
  return true;
}

// This is the answer command that queues dialog steps; its usage text lists every step word.
const ScriptEntry kSettingsAnswers[] = {
    {"settings", SettingsAnswer,
     "STEP... (font+ font- | color text|back|block N | length TEXT | length-typed TEXT | tab TEXT | "
     "tab-typed TEXT | lines N | own|keyboard|spaces|tables|spelling on|off | accept | cancel)"},
};

// These are the `expect` checks for settings in use, the last dialog, and the count of dialogs
// shown.
const ScriptEntry kSettingsChecks[] = {
    {"setting", Setting, "NAME VALUE ..."},
    {"settingsdialog", SettingsDialogCheck,
     "[caption|length|tab|size \"text\"] [lines N|none] [own|keyboard|spaces|tables|spelling on|off] "
     "[accepted|cancelled]"},
    {"settingsdialogs", SettingsDialogs, "N"},
};

}  // namespace

std::span<const ScriptEntry> SettingsAnswers() { return kSettingsAnswers; }
std::span<const ScriptEntry> SettingsChecks() { return kSettingsChecks; }

}  // namespace kaldor
