// Saving text files: as is, encrypted, Unicode and with variants, and pictures. Every save runs
// the same skeleton: prepare (the file chosen, the extent of the text measured), write (the
// kind's encoder handing its bytes piece by piece to a safe write: a temporary file in the same
// folder, checked and synced, renamed into place only when complete), finish (the saved file
// becomes the document). The previous version becomes name.bak. Only the .kd! form is made
// whole first, by its encryption of the lines.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/codepages.h"
#include "files/document_file.h"
#include "files/encrypted.h"
#include "files/files.h"
#include "files/files_state.h"
#include "files/paths.h"
#include "files/safe_write.h"
#include "files/strong_text.h"
#include "files/unicode.h"
#include "lists/lists.h"
#include "texts/latin_texts.h"

namespace kaldor {
namespace files {

// --- Encoders: the text (lines 1..last) -> the file's bytes ----------------------------------

namespace {

// Every text form is made in one buffer of fixed size, each character through a table, and
// handed to the writer whenever the next line might not fit: no string per line, no buffer of
// the whole file (whose fresh pages would cost more than the encoding itself, and whose size
// would add to the text's own at every save).
constexpr size_t kPieceSize = size_t{256} << 10;

class PieceBuffer {
 public:
  explicit PieceBuffer(const ByteWriter& write) : write_(write), buffer_(kPieceSize) {}
  // Room for at least n more bytes (n <= kPieceSize), handing the full part on first; null
  // when the writer refused it.
  char* Room(size_t n) {
    if (kPieceSize - used_ < n && !Flush()) return nullptr;
    return buffer_.data() + used_;
  }
  void Used(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }
  bool Flush() {
    const bool ok = write_(std::string_view(buffer_.data(), used_));
    used_ = 0;
    return ok;
  }

 private:
  const ByteWriter& write_;
  std::vector<char> buffer_;
  size_t used_ = 0;
};

bool WriteUtf16Text(const LineStore& lines, int last, bool signature, const ByteWriter& write) {
  PieceBuffer out(write);
  if (signature) out.Used(std::copy_n("\xFF\xFE", 2, out.Room(2)));
  for (int n = 1; n <= last; ++n) {
    const std::string& line = lines.Content(n);
    char* o = out.Room(2 * line.size() + 4);
    if (o == nullptr) return false;
    for (const char c : line) {
      const char16_t unit = dos866::kDosToCodePoint[static_cast<unsigned char>(c)];
      o[0] = static_cast<char>(unit & 0xFF);
      o[1] = static_cast<char>(unit >> 8);
      o += 2;
    }
    std::memcpy(o, "\r\0\n\0", 4);
    out.Used(o + 4);
  }
  return out.Flush();
}

bool WriteUtf8Text(const LineStore& lines, int last, bool signature, const ByteWriter& write) {
  const std::array<Utf8Code, 256>& codes = Utf8Codes();
  PieceBuffer out(write);
  if (signature) out.Used(std::copy_n("\xEF\xBB\xBF", 3, out.Room(3)));
  for (int n = 1; n <= last; ++n) {
    const std::string& line = lines.Content(n);
    // Every character writes two bytes and moves on by its length (0, 1 or 2).
    char* o = out.Room(2 * line.size() + 2);
    if (o == nullptr) return false;
    for (const char c : line) {
      const Utf8Code& code = codes[static_cast<unsigned char>(c)];
      o[0] = code.bytes[0];
      o[1] = code.bytes[1];
      o += code.length;
    }
    o[0] = '\r';
    o[1] = '\n';
    out.Used(o + 2);
  }
  return out.Flush();
}

}  // namespace

bool WriteAsIsText(const LineStore& lines, int last, const ByteWriter& write) {
  PieceBuffer out(write);
  for (int n = 1; n <= last; ++n) {
    const std::string& line = lines.Content(n);
    char* o = out.Room(line.size() + 2);
    if (o == nullptr) return false;
    o = std::copy(line.begin(), line.end(), o);
    o[0] = '\r';
    o[1] = '\n';
    out.Used(o + 2);
  }
  return out.Flush();
}

namespace {

// Copies line through map (the identity when not recoding) to o, runs of two or more spaces
// becoming tabs of width w where that keeps the columns; returns the end. Never longer than
// the line.
char* PutCompressed(std::string_view line, const CodeMap& map, int w, char* o) {
  const size_t size = line.size();
  size_t i = 0;
  while (i < size) {
    const char c = line[i];
    if (c != ' ' || i + 1 >= size || line[i + 1] != ' ') {
      *o++ = static_cast<char>(map[static_cast<unsigned char>(c)]);
      ++i;
      continue;
    }
    size_t runEnd = i + 2;
    while (runEnd < size && line[runEnd] == ' ') ++runEnd;
    const int j = static_cast<int>(i) + 1;       // first column of the run
    const int k = static_cast<int>(runEnd) + 1;  // column of the next non-space
    const int tabs = (k - 1) / w - (j - 1) / w;
    if (tabs == 0) {
      o = std::fill_n(o, runEnd - i, ' ');
    } else {
      o = std::fill_n(o, tabs, '\t');
      o = std::fill_n(o, (k - 1) % w, ' ');
    }
    i = runEnd;
  }
  return o;
}

const CodeMap& IdentityMap() {
  static const CodeMap identity = [] {
    CodeMap m{};
    for (int c = 0; c < 256; ++c) m[static_cast<size_t>(c)] = static_cast<unsigned char>(c);
    return m;
  }();
  return identity;
}

// One file line per paragraph: a line starting with a blank opens a paragraph (written after
// a tab), an empty line stands alone, other lines join the paragraph with one space.
bool WriteParagraphs(const LineStore& lines, int last, const CodeMap& map, const ByteWriter& write) {
  PieceBuffer out(write);
  const auto put = [&map](std::string_view text, char* o) {
    for (const char c : text) *o++ = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return o;
  };
  for (int n = 1; n <= last; ++n) {
    const std::string& line = lines.Content(n);
    char* o = out.Room(line.size() + 4);
    if (o == nullptr) return false;
    if (line.empty()) {
      *o++ = '\r';
      *o++ = '\n';
    } else if (line[0] == ' ') {
      if (n > 1) {
        *o++ = '\r';
        *o++ = '\n';
      }
      *o++ = '\t';
      const size_t text = line.find_first_not_of(' ');
      if (text != std::string::npos) o = put(std::string_view(line).substr(text), o);
    } else {
      if (n > 1) *o++ = ' ';
      o = put(line, o);
    }
    out.Used(o);
  }
  char* o = out.Room(2);
  if (o == nullptr) return false;
  o[0] = '\r';
  o[1] = '\n';
  out.Used(o + 2);
  return out.Flush();
}

}  // namespace

// With variants: paragraphs, or lines with runs of spaces turned into tabs; recoded to
// Win1251 when chosen.
bool WriteVariantsText(const LineStore& lines, int last, FileOptionsValue options, double tabStep,
                       const ByteWriter& write) {
  const CodeMap& map = options.Recode() ? BuildCodeMap(kDosToWin) : IdentityMap();
  if (options.Paragraphs()) return WriteParagraphs(lines, last, map, write);
  const int w = options.CurrentTabStep() ? std::max(1, static_cast<int>(std::lround(tabStep))) : 5;
  PieceBuffer out(write);
  for (int n = 1; n <= last; ++n) {
    const std::string& line = lines.Content(n);
    char* o = out.Room(line.size() + 2);
    if (o == nullptr) return false;
    o = PutCompressed(line, map, w, o);
    o[0] = '\r';
    o[1] = '\n';
    out.Used(o + 2);
  }
  return out.Flush();
}

namespace {

// Asks the password twice, again while the two differ, so that a typing slip cannot lock the
// text away (Esc: nullopt, nothing is written), and encrypts the lines.
std::optional<std::string> EncodeEncrypted(Editor& e, int last, std::shared_ptr<JournalKey>& journalKey) {
  std::string password;
  while (true) {
    password = e.ui().AskPassword();
    if (password.size() != 4) return std::nullopt;
    std::string again = e.ui().AskPassword(true);
    const bool same = again == password;
    const bool escaped = again.size() != 4;
    std::fill(again.begin(), again.end(), '\0');
    if (escaped) {
      std::fill(password.begin(), password.end(), '\0');
      return std::nullopt;
    }
    if (same) break;
    std::fill(password.begin(), password.end(), '\0');
    e.ui().MessageBox(std::string(UiTextFor(UiText::PasswordsDiffer, e.InterfaceLanguage)), MsgIcon::Warning,
                      MsgButtons::Ok);
  }
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(last));
  for (int n = 1; n <= last; ++n) lines.push_back(e.Lines.Content(n));
  std::string bytes = EncryptLines(lines, password, NewEncryptionRandom());
  journalKey = JournalKey::FromPassword(password);
  std::fill(password.begin(), password.end(), '\0');
  return bytes;
}

// --- Prepare and finish --------------------------------------------------------------------

std::string WithName(UiText text, int language, const std::string& name) {
  std::string message(UiTextFor(text, language));
  const size_t at = message.find("%1");
  if (at != std::string::npos) message.replace(at, 2, name);
  return message;
}

// Whether a and b name the same file (the same path, or two names of one file).
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// Whether path names an existing file that is not the document's own.
bool IsOtherExistingFile(const std::string& path, const std::string& documentPath) {
  std::error_code error;
  if (!std::filesystem::exists(path, error) || error) return false;
  return documentPath.empty() || !SameFile(path, documentPath);
}

// The file to write: the file dialog proposes the document's own name with the kind's
// extension. "": no file was chosen (or the path cannot be read).
std::string NameFileToSave(Editor& e, FileKind kind) {
  FileDialogRequest& dialog = State(e).FileDialog;
  const bool encrypted = kind == FileKind::Encrypted, picture = kind == FileKind::Picture,
             strong = kind == FileKind::Strong;
  dialog.DialogTitle = e.messages.Text(MessageId::WriteFile);
  std::string defaultExtension = encrypted ? ".kd!" : picture ? ".pcx" : strong ? ".kdx" : ".txt";
  dialog.FilterPatterns = {"*" + defaultExtension};
  dialog.FilterNames = {FileTypeName(e, kind)};
  if (picture) {
    // A picture is a PCX or, by a name ending in .png, a PNG: the type list offers both.
    dialog.FilterPatterns.push_back("*.png");
    dialog.FilterNames.push_back(std::string(UiTextFor(UiText::PicturePng, e.InterfaceLanguage)) + " (.png)");
  }
  dialog.FilterIndex = 1;
  SplitPathResult parts = SplitPath(e.state.DocumentPath.empty() ? dialog.FilterPatterns[0] : e.state.DocumentPath);
  if (!parts.ok()) {
    e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return {};
  }
  std::string extension = parts.Extension;
  if (LowerAscii(extension) == ".kd!" && !encrypted) extension = defaultExtension;
  if (LowerAscii(extension) == ".kdx" && !strong) extension = defaultExtension;
  if (!e.state.DocumentPath.empty() && LowerAscii(extension) != ".txt" && !encrypted && !picture && !strong) {
    defaultExtension = extension;
  }
  dialog.DialogDrive = parts.Folder.substr(0, 2);
  dialog.DialogStartFolder = parts.Folder;
  dialog.DialogFileName = JoinFileName(parts.BaseName, defaultExtension);
  while (true) {
    const std::string path = ChooseFile(e);
    if (path.empty()) return {};
    // A name that is no regular file is refused before anything is written, without this question.
    if (ClassifySaveTarget(path) == SaveTarget::NotRegularFile || !IsOtherExistingFile(path, e.state.DocumentPath))
      return path;
    // Another file of that name is there: replaced only when the user says so; No goes back to
    // the dialog with the name chosen.
    SplitPathResult chosen = SplitPath(path);
    const std::string name = ReadableFileName(JoinFileName(chosen.BaseName, chosen.Extension));
    if (e.ui().MessageBox(WithName(UiText::FileExistsReplace, e.InterfaceLanguage, name), MsgIcon::Question,
                          MsgButtons::YesNo) == MsgAnswer::Yes)
      return path;
    dialog.DialogStartFolder = chosen.Folder;
    dialog.DialogFileName = JoinFileName(chosen.BaseName, chosen.Extension);
  }
}

// A text loaded only in part is written over the file it came from only when the user says so.
bool MayWriteOverCutFile(Editor& e, const std::string& path) {
  const std::string& cutFrom = State(e).CutFromFile;
  if (cutFrom.empty() || !SameFile(path, cutFrom)) return true;
  const SplitPathResult cut = SplitPath(cutFrom);
  const std::string name = ReadableFileName(JoinFileName(cut.BaseName, cut.Extension));
  return e.ui().MessageBox(WithName(UiText::SaveCutText, e.InterfaceLanguage, name),
                           MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes;
}

// The extent of the text: trailing blank lines are never written. Also measures the widest
// line (the picture's width).
void MeasureText(Editor& e) {
  int last = 0;
  int widest = 0;
  for (int n = 1; n <= e.Lines.MaxLines(); ++n) {
    const int length = e.Lines.Length(n);
    if (length > 0) last = n;
    widest = std::max(widest, length);
  }
  e.Lines.LastLine = last;
  State(e).MaxTextWidth = widest;
}

// Before anything is written: the name must be a file that can take a text, and a file another
// program wrote since it was loaded or saved is written over only when the user says so.
// False: nothing is written, the text stays as it is.
bool MayWriteOver(Editor& e, const std::string& path, FileKind kind) {
  if (ClassifySaveTarget(path) == SaveTarget::NotRegularFile) {
    e.ui().MessageBox(std::string(UiTextFor(UiText::NotRegularFile, e.InterfaceLanguage)), MsgIcon::Error,
                      MsgButtons::Ok);
    return false;
  }
  if (kind == FileKind::Picture || !DocumentFileChanged(e, path)) return true;
  return e.ui().MessageBox(std::string(UiTextFor(UiText::ChangedOnDisk, e.InterfaceLanguage)), MsgIcon::Question,
                           MsgButtons::YesNo) == MsgAnswer::Yes;
}

// The saved file becomes the document and the recent list's entry 1; the text keeps the key
// of a .kdx file, and no key otherwise (a .kd! text keeps its password's journal key). A text
// open only for reading, saved under another name, is a normal text from now on. The first
// .kd! save of a session says in the status bar what that format is.
void FinishSave(Editor& e, FileKind kind, const std::string& path, std::shared_ptr<const kdx::TextKey> key,
                std::shared_ptr<JournalKey> journalKey) {
  e.state.DocumentPath = path;
  e.state.ReadOnly = false;
  SetCurrentTextKey(e, std::move(key));
  if (journalKey) SetJournalKey(e, std::move(journalKey));
  e.screen.Status.File = " '" + ReadableFileName(e.state.DocumentPath) + "'";
  if (kind == FileKind::Encrypted && TakeWeakSaveNotice(e)) {
    e.screen.Status.File += "  ";
    e.screen.Status.File += UiTextFor(UiText::WeakSaveNotice, e.InterfaceLanguage);
  }
  SplitPathResult saved = SplitPath(e.state.DocumentPath);
  e.state.TitleName = ReadableFileName(JoinFileName(saved.BaseName, saved.Extension));
  lists::State(e).RecentFiles[1] =
      ListEntry{e.state.DocumentPath, MakeFileParams(CurrentFileParams(e, ListKind(kind)))};
  if (lists::State(e).RecentCount < 1) lists::State(e).RecentCount = 1;
  e.state.Modified = false;
  // The text written whole is the file's whole text now.
  if (!State(e).CutFromFile.empty() && SameFile(e.state.DocumentPath, State(e).CutFromFile)) State(e).CutFromFile.clear();
  e.SetTitle();
  lists::RefreshRecentMenu(e);
  e.ui().ScreenChanged();
}

}  // namespace

bool WriteUnicodeText(const LineStore& lines, int last, UnicodeForm form, bool signature, const ByteWriter& write) {
  return form == UnicodeForm::Utf16 ? WriteUtf16Text(lines, last, signature, write)
                                    : WriteUtf8Text(lines, last, signature, write);
}

std::string EncodeUnicodeText(const LineStore& lines, int last, UnicodeForm form, bool signature) {
  std::string out;
  WriteUnicodeText(lines, last, form, signature, [&out](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

bool SaveText(Editor& e, FileKind kind) {
  const std::string path = NameFileToSave(e, kind);
  if (path.empty()) return false;
  // A text open only for reading is never written over its own file (another running copy
  // edits it); under another name it may be saved.
  if (e.state.ReadOnly && kind != FileKind::Picture && !e.state.DocumentPath.empty() &&
      SameFile(path, e.state.DocumentPath)) {
    e.ui().MessageBox(std::string(UiTextFor(UiText::ReadOnlySaveElsewhere, e.InterfaceLanguage)), MsgIcon::Warning,
                      MsgButtons::Ok);
    return false;
  }
  if (!MayWriteOver(e, path, kind)) return false;
  if (kind != FileKind::Picture && !MayWriteOverCutFile(e, path)) return false;
  MeasureText(e);
  // A picture is an export: no backup, and the document stays what it was.
  if (kind == FileKind::Picture) return ExportPicture(e, path);
  std::shared_ptr<const kdx::TextKey> key;
  std::shared_ptr<JournalKey> journalKey;
  if (kind == FileKind::Strong) {
    key = AskKeyForSave(e);
    if (!key) return false;
  }
  {
    WaitShown wait(e);
    if (kind == FileKind::Strong) {
      const int last = e.Lines.LastLine;
      if (!WriteWithBackup(e, path, [&](const ByteWriter& write) {
            return WriteStrongText(e.Lines, last, *key, write);
          }))
        return false;
    } else if (kind == FileKind::Unicode) {
      const int last = e.Lines.LastLine;
      const UnicodeForm form = State(e).FileOptions.Form();
      const bool signature = State(e).UseSignature;
      if (!WriteWithBackup(e, path, [&](const ByteWriter& write) {
            return WriteUnicodeText(e.Lines, last, form, signature, write);
          }))
        return false;
    } else if (kind == FileKind::AsIs) {
      const int last = e.Lines.LastLine;
      if (!WriteWithBackup(e, path, [&](const ByteWriter& write) {
            return WriteAsIsText(e.Lines, last, write);
          }))
        return false;
    } else if (kind == FileKind::Variants) {
      const int last = e.Lines.LastLine;
      const FileOptionsValue options = State(e).FileOptions;
      const double tabStep = e.settings.TabStep;
      if (!WriteWithBackup(e, path, [&](const ByteWriter& write) {
            return WriteVariantsText(e.Lines, last, options, tabStep, write);
          }))
        return false;
    } else {
      const std::optional<std::string> bytes = EncodeEncrypted(e, e.Lines.LastLine, journalKey);
      if (!bytes || !WriteWithBackup(e, path, *bytes)) return false;
    }
  }
  RememberDocumentFile(e, path);
  FinishSave(e, kind, path, std::move(key), std::move(journalKey));
  return true;
}

std::string FileTypeName(const Editor& e, FileKind kind) {
  switch (kind) {
    case FileKind::Encrypted:
      return std::string(UiTextFor(UiText::WeakFileType, e.InterfaceLanguage)) + " (.kd!)";
    case FileKind::Strong:
      return std::string(UiTextFor(UiText::StrongFileType, e.InterfaceLanguage)) + " (.kdx)";
    case FileKind::Picture:
      return std::string(UiTextFor(UiText::PicturePcx, e.InterfaceLanguage)) + " (.pcx)";
    default:
      return e.messages.Text(MessageId::TextFile) + " (.txt)";
  }
}

bool WriteWithBackup(Editor& e, const std::string& path, const std::string& bytes) {
  return WriteWithBackup(e, path, [&bytes](const ByteWriter& write) { return write(bytes); });
}

bool WriteWithBackup(Editor& e, const std::string& path, const ByteProducer& produce) {
  switch (files::WriteFileSafely(path, produce)) {
    case files::SafeWriteResult::Ok:
      return true;
    case files::SafeWriteResult::BackupInUse:
      e.ShowMessage(MessageId::FileInUse, MsgIcon::Error, MsgButtons::Ok);
      return false;
    case files::SafeWriteResult::NotRegularFile:
      e.ui().MessageBox(std::string(UiTextFor(UiText::NotRegularFile, e.InterfaceLanguage)), MsgIcon::Error,
                        MsgButtons::Ok);
      return false;
    case files::SafeWriteResult::AccessError:
      break;
  }
  e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
  return false;
}

}  // namespace files
}  // namespace kaldor
