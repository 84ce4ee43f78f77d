// Loading and saving the text, the file dialogs around them, and the file commands: free
// functions over the editor.
#pragma once

#include <functional>
#include <string>

#include "files/file_options.h"
#include "files/safe_write.h"
#include "lists/list_types.h"

namespace kaldor {

class Editor;
class LineStore;

namespace files {

// The kinds of file; the numbers 1..4 are those the list files keep (FileParamsValue::LoadKind).
// Encrypted is the .kd! cover against a casual look; Strong the .kdx format (files/kdx_format.h),
// kept in the lists as Encrypted: an encrypted load opens either by the file's first bytes.
enum class FileKind { AsIs = 1, Encrypted = 2, Unicode = 3, Variants = 4, Picture = 5, Strong = 6 };
// The kind a list file keeps for a file of this kind.
constexpr int ListKind(FileKind kind) { return kind == FileKind::Strong ? 2 : static_cast<int>(kind); }
// How a file is opened: for editing, only for reading (another running copy of the editor
// edits it), or not at all.
enum class OpenMode { Edit, ReadOnly, Cancel };
// Asked once the file to load is found and readable, before anything of the current text is
// touched (and before a password): how to open the file at path. The recovery journal answers
// it (it knows which documents other running copies edit); without one, every file is edited.
using OpenGuard = std::function<OpenMode(Editor& e, const std::string& path)>;
void SetOpenGuard(const Editor& e, OpenGuard guard);

// Loads the file at path (from the command line, the recent list, the group) as this kind (not
// Picture); Unicode and Variants read with the options chosen (State(e).FileOptions). The name
// is checked and normalised first. True when a text was loaded, opened only for reading when the open guard said so;
// otherwise the text, its name and the lists stay.
bool LoadText(Editor& e, FileKind kind, const std::string& path);
// The same with the file chosen in the file dialog, which proposes the document's own name.
bool LoadText(Editor& e, FileKind kind);
// Saves the text as this kind after the file dialog; Unicode and Variants write with
// the options chosen (State(e).FileOptions, State(e).UseSignature). True when the save completed.
bool SaveText(Editor& e, FileKind kind);
// What a Unicode save writes for lines 1..last: each line in the form, then CR LF, after the
// form's signature when asked. Handed to write in pieces of a fixed buffer; false when write
// refused one.
bool WriteUnicodeText(const LineStore& lines, int last, UnicodeForm form, bool signature, const ByteWriter& write);
// What an as-is save writes for lines 1..last (each line, then CR LF), and a save with
// variants by its options, handed to write in pieces as WriteUnicodeText does.
bool WriteAsIsText(const LineStore& lines, int last, const ByteWriter& write);
bool WriteVariantsText(const LineStore& lines, int last, FileOptionsValue options, double tabStep,
                       const ByteWriter& write);
// The same bytes as one string.
std::string EncodeUnicodeText(const LineStore& lines, int last, UnicodeForm form, bool signature);
// The file selection dialog as State(e).FileDialog sets it up: the chosen file, or "" when
// cancelled.
std::string ChooseFile(Editor& e);
// The options dialog with tag "uni" or "alt"; false when cancelled.
bool RunOptionsDialog(Editor& e, const std::string& tag);
// The file dialog's type text for a kind, with its extension: "Текстовый файл (.txt)"; the
// two encrypted kinds say what they protect against.
std::string FileTypeName(const Editor& e, FileKind kind);
// Writes bytes to path through a temporary file, keeping the previous version as name.bak.
// False (message shown) when anything failed; the previous text is then still on disk.
bool WriteWithBackup(Editor& e, const std::string& path, const std::string& bytes);
// The same for bytes made piece by piece while they are written.
bool WriteWithBackup(Editor& e, const std::string& path, const ByteProducer& produce);
// Writes the text as a picture to path (PNG for a name ending in .png, else PCX); false when
// it could not be written.
bool ExportPicture(Editor& e, const std::string& path);

// How the current text is read and saved, as a list entry's parameters.
FileParamsValue CurrentFileParams(const Editor& e, int kind);

// "Записать изменения?" when modified; false when the user cancelled (or the save that Yes
// asked for did not complete).
bool AskSaveChanges(Editor& e);

// Opens a recent-list or group entry with the settings it was opened with; when the load
// fails the settings that were in force come back. True when a text was loaded.
bool LoadListEntry(Editor& e, const ListEntry& entry);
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
// Menu items "Загрузить зашифрованный (надёжно)" and "Сохранить зашифрованным (надёжно)": the
// .kdx format under a passphrase.
void LoadStrong(Editor& e);
void SaveStrong(Editor& e);
// Menu item "Сохранить графически": asks "Вы уверены?" and saves a picture.
void SavePicture(Editor& e);
template <int k> void OpenRecentN(Editor& e) { OpenRecentFile(e, k); }
template <int k> void OpenGroupN(Editor& e) { OpenGroupFile(e, k); }

}  // namespace files
}  // namespace kaldor
