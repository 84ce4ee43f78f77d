/*
 * Runs the editor's settings commands. A SettingsDialogSession wraps one showing of the dialog: it
 * holds the editor's settings as current_, routes each control to its SettingsDialogModel, and
 * shows refusals and the line-count warning through UiServices. OpenSettingsDialog first asks to
 * save a modified text, then lets the front end drive the session and copies an accepted result
 * back, keeping the window size. ApplySettings then pushes the settings to the scroll bars,
 * colours and menus, and asks to restart when the number of lines changed. ReadAtStart and
 * WriteSettings move the settings between the editor and the settings file, and the language
 * switches refill the message table and the menu captions.
 */
#include "settings/settings_commands.h"

#include <algorithm>

#include "core/editor.h"
#include "core/object_names.h"
#include "files/files.h"
#include "files/files_state.h"
#include "settings/settings_file.h"
#include "texts/interface_language.h"
#include "texts/latin_texts.h"

namespace kaldor {

namespace menu = object_names::menu;

// --- The dialog session -----------------------------------------------------------------

SettingsDialogSession::SettingsDialogSession(const Settings& current, int linesInUse, int language,
                                             UiServices& ui)
    : current_(current), result_(current), linesInUse_(linesInUse), language_(language), ui_(ui) {
  // The model starts as a copy of the current settings with Accepted false, so a session closed
  // without Accept leaves Result() at current_.
  model.Activate(current);
}

// Shared by both field commits; by the time it runs the model has already put the field's value
// back to the current setting, so the caller only has to show the field again.
void SettingsDialogSession::Refuse() {
  ui_.MessageBox(std::string(UiTextFor(UiText::InvalidValue, language_)), MsgIcon::Error,
                 MsgButtons::Ok);
}

bool SettingsDialogSession::EnterLineLength(std::string_view text) {
  // On refusal the field returns to the setting in use before the dialog, not to a value entered
  // earlier in this same dialog.
  if (model.CommitLineLength(text, current_)) return true;
  Refuse();
  return false;
}

bool SettingsDialogSession::EnterTabStep(std::string_view text) {
  if (model.CommitTabStep(text, current_)) return true;
  Refuse();
  return false;
}

void SettingsDialogSession::ClickLineCount(int index) {
  // No warning for an index outside the list or for the count already in use: with linesInUse
  // 8192, index 1 (8192) stays quiet while index 2 (16384) warns.
  if (!model.ChooseLineCount(index, linesInUse_)) return;
  const std::string text = std::string(UiTextFor(UiText::LineCountWarning1, language_)) + "\n" +
                           std::string(UiTextFor(UiText::LineCountWarning2, language_)) + "\n" +
                           std::string(UiTextFor(UiText::LineCountWarning3, language_));
  ui_.MessageBox(text, MsgIcon::Information, MsgButtons::Ok);
}

// The line length is committed before the tab step, so a refused line length returns before the
// tab step is read; the model stays unaccepted and the dialog remains open.
bool SettingsDialogSession::Accept(std::string_view lineLengthText, std::string_view tabStepText) {
  if (!EnterLineLength(lineLengthText)) return false;
  if (!EnterTabStep(tabStepText)) return false;
  // result_ starts from current_, so the fields the model does not carry, such as the window size,
  // keep their current values; model.Accept overwrites only the model's own fields and sets
  // Accepted.
  result_ = current_;
  model.Accept(result_);
  return true;
}

void SettingsDialogSession::Cancel() { model.Cancel(); }

// Before Accept, or after Cancel, this gives back the unchanged current settings.
Settings SettingsDialogSession::Result() const { return model.Accepted ? result_ : current_; }

namespace settings {

namespace {

// The three keyboard menu items that ApplySettings enables or disables together according to
// BuiltInKeyboard.
constexpr const char* kKeyboardItems[] = {menu::kLatinKeyboard, menu::kRussianKeyboard, menu::kGraphicKeyboard};

// Joins the five texts in this order with one newline between each, none before the first.
std::string RestartQuestion(const MessageTable& m) {
  std::string text;
  for (MessageId id : {MessageId::LineCountChanged, MessageId::ToContinue,
                       MessageId::SaveSettingsAndRestart, MessageId::RestoreLineCount,
                       MessageId::SaveAndExit}) {
    if (!text.empty()) text += '\n';
    text += m.Text(id);
  }
  return text;
}

void SwitchLanguage(Editor& e, int language) {
  // FillLanguageTables reads e.InterfaceLanguage, so the language must be stored before the tables
  // are filled.
  e.InterfaceLanguage = language;
  FillLanguageTables(e);
  // A new text is named in the interface's language.
  if (e.state.DocumentPath.empty()) {
    e.state.TitleName = e.messages.Text(MessageId::NewFile);
    e.SetTitle();
  }
  e.UpdateStatus();
  e.ui().ScreenChanged();
}

}  // namespace

std::string DamagedSettingsMessage(int language) {
  return std::string(UiTextFor(UiText::SettingsDamaged, language));
}

bool ReadAtStart(Editor& e) {
  // The front end adjusts the settings it has read before they become the editor's; damage is only
  // returned here and is shown later through ReportDamage.
  SettingsRead read = ReadSettingsFile(e.SettingsFile());
  e.ui().AdjustStartSettings(read.settings);
  e.settings = read.settings;
  return read.damaged;
}

void ReportDamage(Editor& e) {
  e.ui().MessageBox(DamagedSettingsMessage(e.InterfaceLanguage), MsgIcon::Warning, MsgButtons::Ok);
}

bool WriteSettings(Editor& e) {
  // A line length a load raised for its text alone is not the settings'.
  Settings kept = e.settings;
  // A nonzero SettingsLineLen replaces the editor's current line length in what is written, while
  // e.settings itself keeps the raised value.
  if (files::State(e).SettingsLineLen != 0) kept.MaxLineLen = files::State(e).SettingsLineLen;
  if (WriteSettingsFile(e.SettingsFile(), kept)) return true;
  // Callers that would close the window after saving rely on this false to stay open.
  e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
  return false;
}

void ApplySettings(Editor& e, int linesBefore) {
  UiServices& ui = e.ui();
  // A new number of lines works only after a restart: offer to save and quit now. (The text
  // may hold more lines than the settings say, grown for a long file: that is no change.)
  if (e.settings.MaxLines != linesBefore) {
    const MsgAnswer answer = ui.MessageBox(RestartQuestion(e.messages), MsgIcon::Question,
                                           MsgButtons::YesNo);
    bool close = false;
    if (answer == MsgAnswer::Yes) close = WriteSettings(e);
    // MaxLines goes back to the old count whether or not the user saved, because the running line
    // store keeps its size. With 8192 before and 16384 chosen, Yes writes 16384 to the file and
    // closes the window. No keeps 8192, so a later SaveSettings writes 8192.
    e.settings.MaxLines = linesBefore;
    // Only a successful write closes the window; a failed write falls through and the rest of the
    // settings are applied as usual.
    if (close) {
      ui.CloseWindow();
      return;
    }
  }
  // The page steps are at least 1, even when the window shows one row or column or none.
  ui.SetVScroll(e.state.TopOffset, e.Lines.MaxLines(), std::max(e.state.Rows - 1, 1));
  ui.SetHScroll(e.state.ColOffset, kHorizontalScrollMax, std::max(e.state.Cols - 1, 1));
  e.screen.Background = e.settings.BackColor;
  for (const char* item : kKeyboardItems) ui.SetMenuEnabled(item, e.settings.BuiltInKeyboard);
  // The copy, paste and cut captions and the buffer items follow the own-buffer switch.
  e.ApplyBufferMenus();
  // Before the window is ready only the stored state changes and no redraw is attempted.
  if (e.state.FormReady) {
    e.state.RedrawNeeded = true;
    e.RedrawText();
    e.UpdateStatus();
    ui.ScreenChanged();
  }
}

void OpenSettingsDialog(Editor& e) {
  // AskSaveChanges returning false keeps the dialog closed, so a modified text is always resolved
  // before the settings can change.
  if (e.state.Modified && !files::AskSaveChanges(e)) {
    // Cancel (or a save that did not complete): the dialog does not open.
    e.ui().FocusTextArea();
    return;
  }
  // Taken before the dialog so that ApplySettings can tell whether the line count changed and
  // restore it.
  const int linesBefore = e.settings.MaxLines;
  SettingsDialogSession session(e.settings, linesBefore, e.InterfaceLanguage, e.ui());
  // The front end shows the dialog here and forwards its controls to the session before returning.
  e.ui().ShowSettingsDialog(session);
  if (session.Accepted()) {
    const Settings chosen = session.Result();
    // A line length chosen here is the settings' own from now on.
    if (chosen.MaxLineLen != e.settings.MaxLineLen) files::State(e).SettingsLineLen = 0;
    // The window size is the main window's, not the dialog's.
    const int width = e.settings.WindowWidth, height = e.settings.WindowHeight;
    e.settings = chosen;
    e.settings.WindowWidth = width;
    e.settings.WindowHeight = height;
  }
  // Runs whether or not the dialog was accepted, so menus, colours and scroll ranges are refreshed
  // after a cancel as well.
  ApplySettings(e, linesBefore);
  e.ui().FocusTextArea();
}

void SaveSettings(Editor& e) { WriteSettings(e); }

void SwitchToCyrillic(Editor& e) { SwitchLanguage(e, kCyrillic); }
void SwitchToLatin(Editor& e) { SwitchLanguage(e, kLatin); }

void FillLanguageTables(Editor& e) {
  // Any language value other than kLatin is treated as Cyrillic.
  const int language = e.InterfaceLanguage == kLatin ? kLatin : kCyrillic;
  // The Cyrillic table is filled first and Latin overwrites entries 1 to 65, so any entry outside
  // that range keeps its Cyrillic text.
  e.messages.Fill(kCyrillic);
  if (language == kLatin) {
    for (int k = 1; k <= 65; ++k) e.messages.Set(k, std::string(LatinMessage(k)));
  }
  UiServices& ui = e.ui();
  // The captions are chosen by the language and the own-buffer switch together.
  for (const MenuCaption& c : MenuCaptionsFor(language, e.settings.UseOwnBuffer)) {
    ui.SetMenuCaption(c.name, c.caption);
  }
  ui.SetMenuChecked(menu::kCyrillicMenus, language == kCyrillic);
  ui.SetMenuChecked(menu::kLatinMenus, language == kLatin);
}

}  // namespace settings
}  // namespace kaldor
