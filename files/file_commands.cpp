// The file commands: new text, the four loads and saves with their options dialogs, the
// picture export's question, the save-changes question, and opening a listed file.
#include <cmath>

#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/files.h"
#include "files/files_state.h"
#include "files/paths.h"
#include "files/strong_text.h"
#include "lists/lists.h"

namespace kaldor {
namespace files {

std::string ChooseFile(Editor& e) {
  FileDialogRequest& dialog = State(e).FileDialog;
  BlinkPause pause(e, BlinkPause::Resume::IfRunning);
  dialog.InterfaceLanguage = e.InterfaceLanguage;
  e.ui().ShowFileDialog(dialog);
  if (dialog.DialogFileName.empty()) return {};
  return JoinFolder(dialog.DialogFolder, dialog.DialogFileName);
}

FileParamsValue CurrentFileParams(const Editor& e, int kind) {
  FileParamsValue v;
  v.LoadKind = kind;
  v.FileOptions = State(e).FileOptions.Code();
  v.TabStep = static_cast<int>(std::nearbyint(e.settings.TabStep));
  v.MaxLineLen = e.settings.MaxLineLen;
  return v;
}

bool RunOptionsDialog(Editor& e, const std::string& tag) {
  FileState& state = State(e);
  state.OptionsDialog.Tag = tag;
  state.OptionsDialog.FileOptions = state.FileOptions.Code();
  e.ui().ShowOptionsDialog(state.OptionsDialog);
  state.FileOptions = FileOptionsValue::FromCode(state.OptionsDialog.FileOptions);
  state.UseSignature = state.OptionsDialog.UseSignature;
  return !state.OptionsDialog.Tag.empty();
}

bool AskSaveChanges(Editor& e) {
  if (!e.state.Modified) return true;
  switch (e.ShowMessage(MessageId::SaveChanges, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
      // A save that did not complete must not let the text be discarded. A text from a .kdx
      // file is saved encrypted again, never proposed as plain text.
      return SaveText(e, CurrentTextKey(e) ? FileKind::Strong : FileKind::AsIs) && !e.state.Modified;
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void NewText(Editor& e) {
  if (!AskSaveChanges(e)) return;
  e.state.DocumentPath.clear();
  SetCurrentTextKey(e, nullptr);
  State(e).CutFromFile.clear();
  // A line length a load raised was for that text alone.
  if (State(e).SettingsLineLen != 0) e.settings.MaxLineLen = State(e).SettingsLineLen;
  State(e).SettingsLineLen = 0;
  e.ClearText();
  e.ClearBlockMarks();
  lists::AddRecentFile(e, std::string());  // the new text, unnamed, is entry 1
  lists::StoreGroupPosition(e, +1);
  lists::State(e).GroupIndex = 0;
  e.state.TitleName = e.messages.Text(MessageId::NewFile);
  e.SetTitle();
  e.screen.Status.File.clear();
}

namespace {
// A load command: asks to save changes, shows the options dialog when the kind has one
// (nullptr: none, the options are reset), loads, and leaves the group.
void LoadCommand(Editor& e, FileKind kind, const char* options) {
  if (!AskSaveChanges(e)) return;
  if (options == nullptr) {
    State(e).FileOptions = FileOptionsValue();
  } else if (!RunOptionsDialog(e, options)) {
    return;
  }
  if (LoadText(e, kind)) {
    lists::StoreGroupPosition(e, +1);
    lists::State(e).GroupIndex = 0;
  }
}

void SaveCommand(Editor& e, FileKind kind, const char* options) {
  if (options != nullptr && !RunOptionsDialog(e, options)) return;
  SaveText(e, kind);
}
}  // namespace

void LoadAsIs(Editor& e) { LoadCommand(e, FileKind::AsIs, nullptr); }
void LoadEncrypted(Editor& e) { LoadCommand(e, FileKind::Encrypted, nullptr); }
void LoadUnicode(Editor& e) { LoadCommand(e, FileKind::Unicode, "uni"); }
void LoadVariants(Editor& e) { LoadCommand(e, FileKind::Variants, "alt"); }
void SaveAsIs(Editor& e) { SaveCommand(e, FileKind::AsIs, nullptr); }
void SaveEncrypted(Editor& e) { SaveCommand(e, FileKind::Encrypted, nullptr); }
void SaveUnicode(Editor& e) { SaveCommand(e, FileKind::Unicode, "uni"); }
void SaveVariants(Editor& e) { SaveCommand(e, FileKind::Variants, "alt"); }
void LoadStrong(Editor& e) { LoadCommand(e, FileKind::Strong, nullptr); }
void SaveStrong(Editor& e) { SaveCommand(e, FileKind::Strong, nullptr); }

void SavePicture(Editor& e) {
  if (e.ShowMessage(MessageId::AreYouSure, MsgIcon::Question, MsgButtons::YesNoCancel) == MsgAnswer::Yes) {
    SaveText(e, FileKind::Picture);
  }
}

// Opens a list entry with the settings it was opened with; when the load fails the settings
// that were in force come back. Returns the load's result.
bool LoadListEntry(Editor& e, const ListEntry& entry) {
  FileParamsValue v;
  if (entry.Name.empty() || entry.Params.empty() || !ParseFileParams(entry.Params, v)) return false;
  const FileOptionsValue oldOptions = State(e).FileOptions;
  const int oldLineLen = e.settings.MaxLineLen;
  const int oldSettingsLineLen = State(e).SettingsLineLen;
  const double oldTabStep = e.settings.TabStep;
  State(e).FileOptions = FileOptionsValue::FromCode(v.FileOptions);
  e.settings.MaxLineLen = v.MaxLineLen;
  State(e).SettingsLineLen = 0;  // the entry's line length is the one the load starts from
  e.settings.TabStep = v.TabStep;
  const bool loaded = LoadText(e, static_cast<FileKind>(v.LoadKind), entry.Name);
  if (!loaded) {
    State(e).FileOptions = oldOptions;
    e.settings.MaxLineLen = oldLineLen;
    State(e).SettingsLineLen = oldSettingsLineLen;
    e.settings.TabStep = oldTabStep;
  }
  return loaded;
}

void OpenRecentFile(Editor& e, int index) {
  if (index < 1 || index > kRecentMax) return;
  if (!AskSaveChanges(e)) return;
  LoadListEntry(e, lists::State(e).RecentFiles[static_cast<size_t>(index)]);
}

void OpenGroupFile(Editor& e, int slot) {
  if (slot < 1 || slot > kGroupSlots) return;
  if (!AskSaveChanges(e)) return;
  if (lists::State(e).GroupIndex >= 1) lists::StoreGroupPosition(e, +1);
  lists::State(e).GroupIndex = slot;
  if (LoadListEntry(e, lists::State(e).GroupFiles[static_cast<size_t>(slot)]) ) lists::StoreGroupPosition(e, -1);
}

}  // namespace files
}  // namespace kaldor
