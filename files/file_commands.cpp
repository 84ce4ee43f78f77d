// The file commands: new text, the four loads and saves with their options dialogs, the
// picture export's question, the save-changes question, and opening a listed file.
#include "core/editor.h"
#include "files/files.h"
#include "lists/lists.h"

namespace kaldor {
namespace files {

bool AskSaveChanges(Editor& e) {
  if (!e.state.Modified) return true;
  switch (e.ShowMessage(MessageId::SaveChanges, MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes:
      // A save that did not complete must not let the text be discarded.
      return SaveText(e, 1) && !e.state.Modified;
    case MsgAnswer::No:
      return true;
    default:
      return false;
  }
}

void NewText(Editor& e) {
  if (!AskSaveChanges(e)) return;
  e.state.DocumentPath.clear();
  e.ClearText();
  e.ClearBlockMarks();
  lists::AddRecentFile(e);
  lists::StoreGroupPosition(e, +1);
  e.lists.GroupIndex = 0;
  e.state.TitleName = e.messages.Text(MessageId::NewFile);
  e.SetTitle();
  e.screen.Status.lblFILE.clear();
}

namespace {
// A load command: asks to save changes, shows the options dialog when the kind has one
// (nullptr: none, the options are reset), loads, and leaves the group.
void LoadCommand(Editor& e, int kind, const char* options) {
  if (!AskSaveChanges(e)) return;
  if (options == nullptr) {
    e.FileOptions = 0;
  } else if (!RunOptionsDialog(e, options)) {
    return;
  }
  if (LoadText(e, kind) >= 0) {
    lists::StoreGroupPosition(e, +1);
    e.lists.GroupIndex = 0;
  }
}

void SaveCommand(Editor& e, int kind, const char* options) {
  if (options != nullptr && !RunOptionsDialog(e, options)) return;
  SaveText(e, kind);
}
}  // namespace

void LoadAsIs(Editor& e) { LoadCommand(e, 1, nullptr); }
void LoadEncrypted(Editor& e) { LoadCommand(e, 2, nullptr); }
void LoadUnicode(Editor& e) { LoadCommand(e, 3, "uni"); }
void LoadVariants(Editor& e) { LoadCommand(e, 4, "alt"); }
void SaveAsIs(Editor& e) { SaveCommand(e, 1, nullptr); }
void SaveEncrypted(Editor& e) { SaveCommand(e, 2, nullptr); }
void SaveUnicode(Editor& e) { SaveCommand(e, 3, "uni"); }
void SaveVariants(Editor& e) { SaveCommand(e, 4, "alt"); }

void SavePicture(Editor& e) {
  if (e.ShowMessage(MessageId::AreYouSure, MsgIcon::Question, MsgButtons::YesNoCancel) == MsgAnswer::Yes) {
    SaveText(e, 5);
  }
}

// Opens a list entry with the settings it was opened with; when the load fails the settings
// that were in force come back. Returns the load's result.
int LoadListEntry(Editor& e, const ListEntry& entry) {
  FileParamsValue v;
  if (entry.Name.empty() || entry.Params.empty() || !ParseFileParams(entry.Params, v)) return -1;
  e.state.FilePath = entry.Name;
  const int oldOptions = e.FileOptions;
  const int oldLineLen = e.settings.MaxLineLen;
  const double oldTabStep = e.settings.TabStep;
  e.FileOptions = v.FileOptions;
  e.settings.MaxLineLen = v.MaxLineLen;
  e.settings.TabStep = v.TabStep;
  const int kind = LoadText(e, v.LoadKind + 10);
  if (kind == -1) {
    e.FileOptions = oldOptions;
    e.settings.MaxLineLen = oldLineLen;
    e.settings.TabStep = oldTabStep;
  }
  return kind;
}

void OpenRecentFile(Editor& e, int index) {
  if (index < 1 || index > kRecentMax) return;
  if (!AskSaveChanges(e)) return;
  LoadListEntry(e, e.lists.RecentFiles[static_cast<size_t>(index)]);
}

void OpenGroupFile(Editor& e, int slot) {
  if (slot < 1 || slot > kGroupSlots) return;
  if (!AskSaveChanges(e)) return;
  if (e.lists.GroupIndex >= 1) lists::StoreGroupPosition(e, +1);
  e.lists.GroupIndex = slot;
  if (LoadListEntry(e, e.lists.GroupFiles[static_cast<size_t>(slot)]) != -1) lists::StoreGroupPosition(e, -1);
}

}  // namespace files
}  // namespace kaldor
