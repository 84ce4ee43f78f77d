// Loading and saving the text, the file dialogs around them, and the file commands: free
// functions over the editor. File kinds: 1 as is, 2 encrypted, 3 Unicode, 4 with variants,
// 5 picture (saving only).
#pragma once

#include <string>

#include "core/list_types.h"

namespace kaldor {

class Editor;

namespace files {

// Loads a file: kind 1..4; +10 when state.FilePath already names the file (no dialog).
// Returns the plain kind, or -1 when nothing was loaded.
int LoadText(Editor& e, int kind);
// Saves the text: kinds as for loading, 5 picture. True when the save completed.
bool SaveText(Editor& e, int kind);
// The file selection dialog: state.FilePath = the chosen file, or "" when cancelled.
void ChooseFile(Editor& e);
// The options dialog with tag "uni" or "alt"; false when cancelled.
bool RunOptionsDialog(Editor& e, const std::string& tag);
// Stores one line read from a file, breaking it at the line length; false when the store is
// full.
bool StoreLoadedLine(Editor& e, std::string line);
// Writes bytes to path through a temporary file, keeping the previous version as name.bak.
// False (message shown) when anything failed; the previous text is then still on disk.
bool WriteWithBackup(Editor& e, const std::string& path, const std::string& bytes);
// Writes the text as a picture (PictureFile); false when it could not be written.
bool ExportPicture(Editor& e);

// "Записать изменения?" when modified; false when the user cancelled (or the save that Yes
// asked for did not complete).
bool AskSaveChanges(Editor& e);

// Opens a recent-list or group entry with the settings it was opened with; when the load
// fails the settings that were in force come back. Returns the load's result.
int LoadListEntry(Editor& e, const ListEntry& entry);
void OpenRecentFile(Editor& e, int index);
void OpenGroupFile(Editor& e, int slot);

// --- Command handlers ----------------------------------------------------------------------
void NewText(Editor& e);
void LoadAsIs(Editor& e);
void LoadEncrypted(Editor& e);
void LoadUnicode(Editor& e);
void LoadVariants(Editor& e);
void SaveAsIs(Editor& e);
void SaveEncrypted(Editor& e);
void SaveUnicode(Editor& e);
void SaveVariants(Editor& e);
// Menu item "Сохранить графически": asks "Вы уверены?" and saves a picture.
void SavePicture(Editor& e);
template <int k> void OpenRecentN(Editor& e) { OpenRecentFile(e, k); }
template <int k> void OpenGroupN(Editor& e) { OpenGroupFile(e, k); }

}  // namespace files
}  // namespace kaldor
