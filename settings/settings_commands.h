// The settings and the interface language as the editor uses them: reading the settings file at
// start, applying the settings, the settings dialog, "Сохранить настройки", and the switch
// between the Cyrillic and the Latin interface.
#pragma once

#include <string>
#include <string_view>

#include "settings/settings_dialog.h"

namespace kaldor {

class Editor;
class UiServices;

// One showing of the settings dialog: the working copy and what the dialog's controls do,
// with the messages they show. The Qt dialog and the scripted answers drive it alike.
class SettingsDialogSession {
 public:
  SettingsDialogSession(const Settings& current, int linesInUse, int language, UiServices& ui);

  SettingsDialogModel model;
  int Language() const { return language_; }
  const Settings& Current() const { return current_; }

  // Enter in the line-length or tab-step field, with the field's text. False when the value
  // was refused ("Недопустимое значение!" shown): the field must then show FieldText again.
  bool EnterLineLength(std::string_view text);
  bool EnterTabStep(std::string_view text);
  // A click on entry 0..3 of the number-of-lines list; warns when a restart will be needed.
  void ClickLineCount(int index);
  // "Принять" with the texts of the two fields: each is checked first; false (dialog stays
  // open) when one was refused, else the working copy is taken and the dialog may close.
  bool Accept(std::string_view lineLengthText, std::string_view tabStepText);
  // "Отменить", Esc or the close box.
  void Cancel();
  // Whether "Принять" closed the dialog; only then are the settings changed.
  bool Accepted() const { return model.Accepted; }
  // The settings to use after an accepted dialog.
  Settings Result() const;

 private:
  void Refuse();

  Settings current_;
  Settings result_;
  int linesInUse_;
  int language_;
  UiServices& ui_;
};

namespace settings {

// Reads the settings file beside the executable (the front end may then adjust what was read).
// Called before the line store is made. True when the file was damaged: something was
// replaced by its default, and the user is to be told once (ReportDamage).
bool ReadAtStart(Editor& e);
void ReportDamage(Editor& e);
// Applies the settings: the restart question when the number of lines changed, scroll ranges,
// colours, menu states and captions, status labels, and a redraw once the window is ready.
void ApplySettings(Editor& e, int linesBefore);
// Writes the settings file; message 23 when it could not be written (the old file stays).
bool WriteSettings(Editor& e);

// Menu items.
void OpenSettingsDialog(Editor& e);  // menu::kSettings
void SaveSettings(Editor& e);        // menu::kSaveSettings
void SwitchToCyrillic(Editor& e);    // menu::kCyrillicMenus
void SwitchToLatin(Editor& e);       // menu::kLatinMenus

// Fills the message table and the menu captions for e.InterfaceLanguage and checks the
// matching language item.
void FillLanguageTables(Editor& e);

// The message shown at start when the settings file was damaged, in the language.
std::string DamagedSettingsMessage(int language);

}  // namespace settings
}  // namespace kaldor
