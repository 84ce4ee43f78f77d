/*
 * Plays the window system for key scripts: each box or dialog the editor opens takes the next
 * answer from its queue on ScriptedUi, records what was shown, and when the queue is empty counts
 * an unanswered showing and falls back to a cancel or a default. Each showing takes the front
 * entry of its queue, so scripts must queue answers in the order the editor will ask. The case,
 * options and table dialogs keep their state in models or choices held between showings, and an
 * answer changes only the controls it names. The free functions route key strokes as the window
 * would and start an editor without a window at a fixed cell size.
 */
#include "script/scripted_ui.h"

#include <algorithm>
#include <filesystem>

#include "commands/command_table.h"
#include "commands/session.h"
#include "core/editor.h"
#include "core/key_bindings.h"
#include "files/files.h"
#include "lists/lists.h"
#include "print/pdf_file.h"
#include "print/print_commands.h"
#include "texts/menu_table.h"

namespace kaldor {

bool ScriptedUi::IsMenuDisabled(const std::string& name) const {
  auto it = menus.find(name);
  return it != menus.end() && !it->second.enabled;
}

bool ScriptedUi::IsMenuChecked(const std::string& name) const {
  auto it = menus.find(name);
  return it != menus.end() && it->second.checked;
}

MsgAnswer ScriptedUi::MessageBox(const std::string& text, MsgIcon icon, MsgButtons buttons) {
  // The screen is described before the answer is taken; without describeScreen the record holds
  // zeroes.
  const SeenScreen seen = describeScreen ? describeScreen() : SeenScreen{};
  ShownMessage shown;
  shown.text = text;
  shown.icon = icon;
  shown.buttons = buttons;
  if (!answers.empty()) {
    shown.answer = answers.front();
    answers.pop_front();
  } else {
    // Nobody is there to answer: the box is dismissed the way Escape dismisses it.
    shown.answer = buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::Cancel;
    shown.defaulted = true;
    ++unansweredMessages;
  }
  shown.seen = seen;
  messages.push_back(shown);
  return shown.answer;
}

std::string ScriptedUi::InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) {
  ShownPrompt shown;
  shown.prompt = prompt;
  shown.title = title;
  shown.defaultText = defaultText;
  // With no queued input the answer stays "", not defaultText.
  if (!inputs.empty()) {
    shown.answer = inputs.front();
    inputs.pop_front();
  } else {
    shown.defaulted = true;
    ++unansweredPrompts;
  }
  prompts.push_back(shown);
  return shown.answer;
}

void ScriptedUi::StartBlinkTimer() {
  timerRunning = true;
  ++timerStarts;
}

void ScriptedUi::StopBlinkTimer() {
  timerRunning = false;
  ++timerStops;
}

void ScriptedUi::SetVScroll(int value, int maximum, int pageStep) {
  vscroll.value = value;
  vscroll.maximum = maximum;
  vscroll.pageStep = pageStep;
  // Every call counts, even one that writes the same values.
  ++vscroll.writes;
}

void ScriptedUi::SetHScroll(int value, int maximum, int pageStep) {
  hscroll.value = value;
  hscroll.maximum = maximum;
  hscroll.pageStep = pageStep;
  ++hscroll.writes;
}

void ScriptedUi::SetMenuEnabled(const std::string& name, bool enabled) {
  // operator[] creates a default entry (enabled, unchecked) for a new name, so setting the check
  // alone leaves the item enabled.
  menus[name].enabled = enabled;
}

void ScriptedUi::SetMenuChecked(const std::string& name, bool checked) {
  menus[name].checked = checked;
}

void ScriptedUi::SetMenuCaption(const std::string& name, const std::string& caption) {
  MenuState& m = menus[name];
  m.caption = caption;
  m.captionSet = true;
}

void ScriptedUi::ShowFileDialog(FileDialogRequest& request) {
  ShownFileDialog shown;
  shown.request = request;
  shown.title = request.DialogTitle;
  shown.startFolder = request.DialogStartFolder;
  shown.fileName = request.DialogFileName;
  // FilterIndex counts from 1; 0 or less picks the first filter, and an index past the lists
  // leaves the pattern and filter name empty. FilterIndex 2 picks element 1.
  const size_t filter = request.FilterIndex >= 1 ? static_cast<size_t>(request.FilterIndex - 1) : 0;
  if (filter < request.FilterPatterns.size()) shown.pattern = request.FilterPatterns[filter];
  if (filter < request.FilterNames.size()) shown.filterName = request.FilterNames[filter];
  // The dialog shows the start folder until the user moves elsewhere.
  request.DialogFolder = request.DialogStartFolder;
  if (fileAnswers.empty()) {
    shown.defaulted = true;
    ++unansweredFileDialogs;
    // An empty DialogFileName is the cancel result, both here and for a queued Cancel.
    request.DialogFileName.clear();
  } else {
    FileAnswer a = fileAnswers.front();
    fileAnswers.pop_front();
    if (a.cancel) {
      request.DialogFileName.clear();
    } else {
      request.DialogFolder = a.folder;
      request.DialogFileName = a.name;
    }
  }
  fileDialogs.push_back(shown);
}

SpellingAnswer ScriptedUi::ShowSpellingDialog(const SpellingQuestion& question) {
  // Recorded first, so refused and unanswered questions appear too.
  spellingDialogs.push_back(question);
  if (spellingAnswers.empty()) {
    ++unansweredSpellingDialogs;
    return {};
  }
  SpellingAnswer a = spellingAnswers.front();
  spellingAnswers.pop_front();
  // Popped in step with spellingAnswers, so spellingChoices must hold one entry for each queued
  // answer.
  const std::string text = spellingChoices.front();
  spellingChoices.pop_front();
  if (!text.empty()) {
    const auto& offered = question.suggestions;
    // A suggestion named by its text becomes its index: "cat" among {"bat", "cat"} gives 1.
    const auto it = std::find(offered.begin(), offered.end(), text);
    if (it == offered.end()) {
      spellingRefusals.push_back("\"" + text + "\" is not among the suggestions for \"" + question.word + "\"");
      // A refusal returns the same empty answer as an empty queue but is not counted as
      // unanswered.
      return {};
    }
    a.suggestion = static_cast<int>(it - offered.begin());
  }
  return a;
}

PrintOutcome ScriptedUi::Print(const PrintRequest& request) {
  printDialogs.push_back(request.Preview ? "preview" : "print");
  // Print shares fileAnswers with ShowFileDialog, so a queued file answer goes to whichever asks
  // first; a preview, or no queued answer, consumes nothing.
  if (request.Preview || fileAnswers.empty()) return PrintOutcome::Cancelled;
  const FileAnswer a = fileAnswers.front();
  fileAnswers.pop_front();
  if (a.cancel) return PrintOutcome::Cancelled;
  const std::filesystem::path path = std::filesystem::path(a.folder) / a.name;
  // Written maps to Printed, Stopped to Stopped, and CannotWrite, like any other value, to Failed.
  switch (print::WritePdf(path.string(), print::TextOf(request, true), print::PaperSetup{}, nullptr)) {
    case print::PdfOutcome::Written: return PrintOutcome::Printed;
    case print::PdfOutcome::Stopped: return PrintOutcome::Stopped;
    case print::PdfOutcome::CannotWrite: break;
  }
  return PrintOutcome::Failed;
}

int ScriptedUi::ShowCaseDialog(int interfaceLanguage) {
  // Activated before the controls are read, so the record shows them as the dialog opened.
  caseModel.Activate();
  ShownCase shown;
  shown.language = interfaceLanguage;
  shown.option = caseModel.Option;
  shown.russian = caseModel.Russian;
  shown.latin = caseModel.Latin;
  if (caseAnswers.empty()) {
    shown.defaulted = true;
    ++unansweredCaseDialogs;
    caseModel.Cancel();
  } else {
    const CaseAnswer a = caseAnswers.front();
    caseAnswers.pop_front();
    if (a.accept) {
      // Each control changes only when named; the others keep what the model kept from its last
      // use.
      if (a.option) caseModel.Option = *a.option;
      if (a.russian) caseModel.Russian = *a.russian;
      if (a.latin) caseModel.Latin = *a.latin;
      caseModel.Accept();
    } else {
      caseModel.Cancel();
    }
  }
  caseDialogs.push_back(shown);
  // The result is the model's Choice after either Accept or Cancel.
  return caseModel.Choice;
}

namespace {

// Clicks the controls the answer names, as a user can: only those of the frame shown, the tab
// options only while their frame is enabled (before paragraph mode greys it out, or after it
// is unchecked). Returns why the answer could not be given, or "".
std::string ClickOptions(OptionsDialogModel& model, const ScriptedUi::OptionsAnswer& a) {
  // Only one frame shows; an answer naming a control of the other frame is refused before anything
  // is clicked.
  if (model.ShowsUnicode()) {
    if (a.recode || a.paragraph || a.currentTabs) return "the text options are not shown with the Unicode options";
    if (a.utf8) model.Utf8 = *a.utf8;
    if (a.signature) model.Signature = *a.signature;
    return {};
  }
  if (a.utf8 || a.signature) return "the Unicode options are not shown with the text options";
  if (a.recode) model.Recode = *a.recode;
  std::string refusal;
  auto clickTabs = [&] {
    if (!a.currentTabs) return;
    // true picks 1, the current tab step, false picks 0, standard tabs.
    if (model.TabChoiceEnabled) model.TabChoice = *a.currentTabs ? 1 : 0;
    else refusal = "the tab options are greyed out in paragraph mode";
  };
  // With the tab frame enabled, tabs go before the paragraph click that may grey it; with it
  // greyed, the paragraph click goes first and may enable it. Greyed frame, paragraph off and
  // currentTabs on: unchecking enables the frame, then TabChoice becomes 1.
  const bool tabsFirst = model.TabChoiceEnabled;
  if (tabsFirst) clickTabs();
  // Clicked only when the wanted value differs, as one click toggles a checkbox.
  if (a.paragraph && *a.paragraph != model.ParagraphPerLine) model.ParagraphPerLineClicked(*a.paragraph);
  if (!tabsFirst) clickTabs();
  // Clicks done before a tab refusal stay on the model; the caller then cancels the dialog.
  return refusal;
}

}  // namespace

void ScriptedUi::ShowOptionsDialog(OptionsDialogModel& model) {
  model.Activate();
  ShownOptions shown;
  shown.tag = model.Tag;
  shown.signature = model.Signature;
  shown.utf8 = model.Utf8;
  shown.recode = model.Recode;
  shown.paragraphPerLine = model.ParagraphPerLine;
  shown.tabChoice = model.TabChoice;
  shown.tabChoiceEnabled = model.TabChoiceEnabled;
  // Recorded before any click, so the record holds the controls as the dialog opened.
  shown.defaulted = optionsAnswers.empty();
  if (shown.defaulted) ++unansweredOptions;
  OptionsAnswer a;  // an empty queue cancels
  if (!shown.defaulted) {
    a = optionsAnswers.front();
    optionsAnswers.pop_front();
  }
  if (a.accept) shown.refusal = ClickOptions(model, a);
  // Any refusal cancels instead of accepting.
  if (a.accept && shown.refusal.empty()) {
    model.Accept();
  } else {
    model.Cancel();
  }
  optionsDialogs.push_back(shown);
}

UiServices::GroupListAnswer ScriptedUi::ShowGroupList(const std::vector<std::string>& items) {
  // The timer state is stored with the items, so scripts can check whether blinking ran while the
  // chooser showed.
  groupLists.push_back({items, timerRunning});
  if (groupAnswers.empty()) {
    ++unansweredGroupLists;
    return {};
  }
  GroupAnswer a = groupAnswers.front();
  groupAnswers.pop_front();
  GroupListAnswer answer;
  // An item outside the list, e.g. 12 of 10 or -1, leaves the answer default-constructed, as an
  // empty queue does, and byDigit is dropped.
  if (a.item >= 0 && a.item < static_cast<int>(items.size())) {
    answer.item = a.item;
    answer.byDigit = a.byDigit;
  }
  return answer;
}

std::string ScriptedUi::AskPassword(bool repeat) {
  (void)repeat;
  // repeat is ignored; each call counts a prompt and a beep, answered or not.
  ++passwordPrompts;
  // The prompt beeps when it shows.
  ++beeps;
  if (passwords.empty()) {
    ++unansweredPasswords;
    return {};
  }
  std::string answer = std::move(passwords.front());
  passwords.pop_front();
  return answer;
}

bool ScriptedUi::AskPassphrase(bool confirm, int language, std::string& passphrase, std::string& repeated) {
  // defaulted is true exactly when nothing is queued.
  ShownPassphrase shown{confirm, language, passphraseAnswers.empty()};
  passphraseDialogs.push_back(shown);
  if (shown.defaulted) {
    ++unansweredPassphrases;
    return false;
  }
  PassphraseAnswer& a = passphraseAnswers.front();
  const bool accepted = !a.cancel;
  // Written into the caller's strings, within the room they have: no copy is left behind.
  if (accepted) {
    // At most kPassphraseMaxBytes bytes are copied and a longer queued text is cut; the repeated
    // text is written only for a confirming dialog, and a cancel leaves the caller's strings
    // untouched.
    passphrase.assign(a.passphrase, 0, std::min(a.passphrase.size(), kPassphraseMaxBytes));
    if (confirm) repeated.assign(a.repeated, 0, std::min(a.repeated.size(), kPassphraseMaxBytes));
  }
  // The queued strings are zeroed before the entry is dropped, whether accepted or cancelled.
  std::fill(a.passphrase.begin(), a.passphrase.end(), '\0');
  std::fill(a.repeated.begin(), a.repeated.end(), '\0');
  passphraseAnswers.pop_front();
  return accepted;
}

ClipboardStatus ScriptedUi::PutClipboardText(const std::u16string& text) {
  // When busy, nothing changes and the put is not counted.
  if (clipboardBusy) return ClipboardStatus::Busy;
  ++clipboardPuts;
  clipboard = text;
  // A plain text put clears the HTML, so clipboardHtml holds only HTML from a table put.
  clipboardHtml.clear();
  return ClipboardStatus::Ok;
}

ClipboardStatus ScriptedUi::PutClipboardTable(const std::u16string& text, const std::string& html) {
  const ClipboardStatus status = PutClipboardText(text);
  // Set after the text because PutClipboardText clears it; when busy both keep their old values.
  if (status == ClipboardStatus::Ok) clipboardHtml = html;
  return status;
}

namespace {

// Takes the next table dialog answer for the dialog shown; false when it cancels.
bool AnswerTableDialog(ScriptedUi& ui, bool exportDialog, int language, ScriptedUi::TableAnswer& answer) {
  ScriptedUi::ShownTableDialog shown;
  shown.exportDialog = exportDialog;
  shown.language = language;
  if (ui.tableAnswers.empty()) {
    shown.defaulted = true;
    ++ui.unansweredTableDialogs;
  } else {
    answer = ui.tableAnswers.front();
    ui.tableAnswers.pop_front();
    // An answer meant for the other dialog is still consumed, recorded as a refusal and taken as a
    // cancel; a cancel answer fits either dialog because only accepting answers are checked.
    if (answer.accept && answer.exportDialog != exportDialog) {
      shown.refusal = exportDialog ? "an import answer for the export dialog" : "an export answer for the import dialog";
      answer.accept = false;
    }
  }
  ui.tableDialogs.push_back(shown);
  // An empty queue leaves answer default, with accept false.
  return answer.accept;
}

}  // namespace

bool ScriptedUi::ShowTableExportDialog(int interfaceLanguage, TableExportChoice& choice) {
  TableAnswer a;
  if (!AnswerTableDialog(*this, true, interfaceLanguage, a)) return false;
  // Only named controls change tableExport, which persists across showings; choice gets the whole
  // kept state.
  if (a.clipboard) tableExport.toClipboard = *a.clipboard;
  if (a.merge) tableExport.mergeRows = *a.merge;
  choice = tableExport;
  return true;
}

bool ScriptedUi::ShowTableImportDialog(int interfaceLanguage, TableImportChoice& choice) {
  TableAnswer a;
  if (!AnswerTableDialog(*this, false, interfaceLanguage, a)) return false;
  if (a.clipboard) tableImport.fromClipboard = *a.clipboard;
  if (a.doubleLines) tableImport.doubleLines = *a.doubleLines;
  if (a.headerRule) tableImport.headerRule = *a.headerRule;
  // This tests presence, not value: a queued auto sets '\0', which still replaces the kept
  // delimiter.
  if (a.delimiter) tableImport.delimiter = *a.delimiter;
  choice = tableImport;
  return true;
}

ClipboardStatus ScriptedUi::GetClipboardText(std::u16string& text) {
  // Cleared first, so every failure hands back "".
  text.clear();
  if (clipboardBusy) return ClipboardStatus::Busy;
  if (!clipboard) return ClipboardStatus::NoText;
  text = *clipboard;
  return ClipboardStatus::Ok;
}

ClipboardStatus ScriptedUi::ClearClipboard() {
  if (clipboardBusy) return ClipboardStatus::Busy;
  clipboard.reset();
  return ClipboardStatus::Ok;
}

void ScriptedUi::PopupMenu(const std::string& name, double x, double y) {
  (void)x, (void)y;
  popups.push_back(name);
}

const char* AnswerName(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Ok: return "Ok";
    case MsgAnswer::Yes: return "Yes";
    case MsgAnswer::No: return "No";
    case MsgAnswer::Cancel: return "Cancel";
  }
  // "?" for a value outside the named enumerators; the functions below do the same.
  return "?";
}

const char* IconName(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Error: return "Error";
    case MsgIcon::Warning: return "Warning";
    case MsgIcon::Information: return "Information";
    case MsgIcon::Question: return "Question";
  }
  return "?";
}

const char* ButtonsName(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return "Ok";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
  }
  return "?";
}

const char* WindowStateName(WindowState state) {
  switch (state) {
    case WindowState::Normal: return "normal";
    case WindowState::Minimized: return "minimized";
    case WindowState::Maximized: return "maximized";
  }
  return "?";
}


void RouteKeyStroke(Editor& editor, ScriptedUi& ui, KeyStroke stroke) {
  // As the window system does: the window's own chord, then the menu item the chord is the
  // shortcut of while that item is enabled, then the text area's key input.
  const KeyBinding* binding = FindKeyBinding(stroke);
  // The close chord goes to the window and never reaches the editor.
  if (binding != nullptr && binding->command == Cmd::CloseWindow) {
    ui.CloseWindow();
    return;
  }
  if (binding != nullptr && !binding->menuItem.empty()) {
    const std::string item(binding->menuItem);
    // A disabled item lets its shortcut fall through to the text area like any other stroke.
    if (!ui.IsMenuDisabled(item)) {
      MenuClick(editor, item);
      return;
    }
  }
  editor.KeyDown(stroke.virtualKey, stroke.shift);
  // The key-press follows the key-down, and only for a stroke that types a character.
  if (std::optional<int> ch = CharacterForStroke(stroke)) editor.KeyPress(*ch);
}

void ResizeCells(Editor& editor, int cols, int rows) {
  // The cell size is set before the resize, so 80 x 25 cells become 640 x 400 pixels.
  editor.SetCharSize(kScriptCharWidth, kScriptCharHeight);
  editor.Resize(cols * kScriptCharWidth, rows * kScriptCharHeight);
}

void StartHeadlessFromFile(Editor& editor, int cols, int rows, const std::string& folder,
                           const std::string& commandLine) {
  std::string exeFolder = folder;
  // A slash is appended to a non-empty folder; an empty folder stays empty.
  if (!exeFolder.empty() && exeFolder.back() != '/') exeFolder += '/';
  editor.Create(exeFolder, "kaldor");
  ResizeCells(editor, cols, rows);
  StartSession(editor, commandLine);
  // When the session start leaves another grid, the cells are applied again and the screen
  // redrawn.
  if (editor.state.Rows != rows || editor.state.Cols != cols) {
    ResizeCells(editor, cols, rows);
    editor.state.RedrawNeeded = true;
    editor.Settle();
  }
}

void StartHeadless(Editor& editor, const Settings& wanted, int cols, int rows,
                   const std::string& folder, const std::string& commandLine) {
  std::string exeFolder = folder;
  if (!exeFolder.empty() && exeFolder.back() != '/') exeFolder += '/';
  // Set before Create so it starts with them, and again after, so whatever Create put in their
  // place is overwritten.
  editor.settings = wanted;
  editor.Create(exeFolder, "kaldor");
  editor.settings = wanted;
  ResizeCells(editor, cols, rows);
  StartSession(editor, commandLine);
  bool changed = false;
  // A different line capacity reallocates the line store and clears the text, including any loaded
  // by commandLine.
  if (editor.Lines.MaxLines() != wanted.MaxLines) {
    editor.Lines.Allocate(wanted.MaxLines);
    editor.ClearText();
    changed = true;
  }
  Settings& s = editor.settings;
  if (s.MaxLines != wanted.MaxLines || s.MaxLineLen != wanted.MaxLineLen ||
      s.TabStep != wanted.TabStep || s.BuiltInKeyboard != wanted.BuiltInKeyboard ||
      s.FlexibleTables != wanted.FlexibleTables || s.ShowBlockSpaces != wanted.ShowBlockSpaces ||
      s.UseOwnBuffer != wanted.UseOwnBuffer || s.CheckSpelling != wanted.CheckSpelling ||
      s.TextColor != wanted.TextColor ||
      s.BackColor != wanted.BackColor || s.BlockColor != wanted.BlockColor) {
    // Everything reverts to wanted except the window size the session chose.
    int width = s.WindowWidth, height = s.WindowHeight;
    s = wanted;
    s.WindowWidth = width;
    s.WindowHeight = height;
    changed = true;
  }
  if (editor.state.Rows != rows || editor.state.Cols != cols) {
    ResizeCells(editor, cols, rows);
    changed = true;
  }
  // One redraw and Settle cover all the changes together.
  if (changed) {
    editor.state.RedrawNeeded = true;
    editor.Settle();
  }
}

}  // namespace kaldor
