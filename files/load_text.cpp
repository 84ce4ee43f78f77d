// Loading text files: as is, encrypted, Unicode (UTF-16 or UTF-8) and with variants. Every
// load runs the same skeleton: prepare (the file named or chosen, opened, an encrypted file
// unlocked), read (the kind's decoder hands each line to the store), finish (messages, title).
// Every line read goes through StoreLoadedLine, the one place where lines are broken at the
// line length and the line-count limit is kept.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/codepages.h"
#include "files/document_file.h"
#include "files/encrypted.h"
#include "files/files.h"
#include "files/paths.h"
#include "files/strong_text.h"
#include "files/text_reader.h"
#include "files/unicode.h"
#include "lists/lists.h"
#include "texts/latin_texts.h"

namespace kaldor {
namespace files {

namespace {
constexpr int kLongestPiece = 1024;
constexpr size_t kSpareRoom = 16;

int RoundedTabStep(double tabStep) { return std::max(1, static_cast<int>(std::lround(tabStep))); }

std::string WithTabsExpanded(std::string s, int width) {
  if (s.find('\t') == std::string::npos) return s;
  return ExpandTabs(s, width);
}

// How reading a file ended.
enum class ReadEnd { Done, Full, BadFile };

// Takes the decoded lines into the store and remembers whether it filled up.
class LineSink {
 public:
  explicit LineSink(Editor& e) : e_(e) {}
  // False once the store is full: the decoder stops.
  bool operator()(std::string line) {
    if (end_ == ReadEnd::Done && !StoreLoadedLine(e_, std::move(line))) end_ = ReadEnd::Full;
    return end_ == ReadEnd::Done;
  }
  ReadEnd End(bool badFile) const { return badFile && end_ == ReadEnd::Done ? ReadEnd::BadFile : end_; }

 private:
  Editor& e_;
  ReadEnd end_ = ReadEnd::Done;
};

// --- Decoders: bytes -> Dos866 lines; each returns false when the bytes are not its kind -----

// As is: tabs become single spaces.
bool DecodeAsIs(FileReader& file, LineSink& sink) {
  LineReader lines(file);
  std::string_view line;
  while (lines.Next(line)) {
    std::string s(line);
    // Most lines hold no tab: looked for at memchr's speed before any byte is rewritten.
    if (std::memchr(s.data(), '\t', s.size()) != nullptr) std::replace(s.begin(), s.end(), '\t', ' ');
    if (!sink(std::move(s))) break;
  }
  return true;
}

// Whether the file is UTF-16 at all: it has the signature, or most of its first characters
// are ones the editor knows (a file of one-byte text read as UTF-16 gives units far outside).
bool LooksLikeUtf16(std::string_view start) {
  if (start.size() < 2) return false;
  if (static_cast<unsigned char>(start[0]) == 0xFF && static_cast<unsigned char>(start[1]) == 0xFE) return true;
  size_t units = 0, known = 0;
  for (size_t i = 0; i + 1 < start.size() && units < 1024; i += 2, ++units) {
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>(start[i]) |
                                            (static_cast<unsigned char>(start[i + 1]) << 8));
    if (unit < 0x80 || (unit < 0x8000 && Utf16UnitToDos(unit) != dos866::kNoMatch)) ++known;
  }
  return 2 * known >= units;
}

// UTF-16 little endian, lines ending in CR (CR LF), an optional FF FE signature; a file with no
// CR at all ends its lines with LF. The last line may lack its line end; a line of any length
// is read (a very long one in pieces).
bool DecodeUtf16File(FileReader& file, int tabWidth, LineSink& sink) {
  const std::string_view start = file.Fill(2048);
  if (!LooksLikeUtf16(start)) return false;
  const bool signature = static_cast<unsigned char>(start[0]) == 0xFF && static_cast<unsigned char>(start[1]) == 0xFE;
  LineReader lines(file, signature ? 2 : 0, 2);
  std::string_view line;
  while (lines.Next(line)) {
    if (!sink(WithTabsExpanded(UnicodeConvert(line, kDecodeUtf16), tabWidth))) break;
  }
  return true;
}

// UTF-8 with an optional EF BB BF signature.
bool DecodeUtf8File(FileReader& file, int tabWidth, LineSink& sink) {
  const std::string_view start = file.Fill(3);
  if (start.size() < 3) return false;
  LineReader lines(file, start.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
  std::string_view line;
  while (lines.Next(line)) {
    if (!sink(WithTabsExpanded(UnicodeConvert(line, kDecodeUtf8), tabWidth))) break;
  }
  return true;
}

// With variants: tabs of the chosen width, one paragraph per file line (a tab opens each),
// and afterwards the whole text recoded from Win1251.
bool DecodeVariants(Editor& e, FileReader& file, FileOptionsValue options, LineSink& sink) {
  const int width = options.CurrentTabStep() && !options.Paragraphs() ? RoundedTabStep(e.settings.TabStep) : 5;
  LineReader lines(file);
  std::string_view line;
  while (lines.Next(line)) {
    std::string s(line);
    if (options.Paragraphs() && (s.empty() || s[0] != '\t')) s.insert(s.begin(), '\t');
    if (!sink(WithTabsExpanded(std::move(s), width))) break;
  }
  if (options.Recode()) RecodeText(e.Lines, kWinToDos);
  return true;
}

// --- Prepare ------------------------------------------------------------------------------

bool IsStrongFile(std::string_view bytes) { return bytes.substr(0, kdx::kMagic.size()) == kdx::kMagic; }

// The file to read: the document's own path or the one given (checked and normalised), or
// the one chosen in the file dialog. False: nothing to load.
bool NameFileToLoad(Editor& e, FileKind kind, FileChoice choice) {
  if (choice == FileChoice::AskWithDialog) e.state.FilePath = e.state.DocumentPath;
  SplitPathResult parts;
  if (!e.state.FilePath.empty()) {
    parts = SplitPath(e.state.FilePath);
    if (!parts.ok()) {
      e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
      return false;
    }
    e.state.FilePath = JoinFolder(parts.Folder, JoinFileName(parts.BaseName, parts.Extension));
  } else {
    parts = SplitPath("x");
    parts.BaseName = "*";
    parts.Extension = "";
  }
  if (choice == FileChoice::UseFilePath) return true;
  const bool encrypted = kind == FileKind::Encrypted, strong = kind == FileKind::Strong;
  std::string extension = parts.Extension;
  if (encrypted) {
    extension = ".kd!";
  } else if (strong) {
    extension = ".kdx";
  } else if (LowerAscii(extension) == ".kd!" || LowerAscii(extension) == ".kdx") {
    extension = ".txt";
  }
  e.FileDialog.FilterPatterns = {encrypted ? "*.kd!" : strong ? "*.kdx" : "*.txt"};
  e.FileDialog.FilterNames = {FileTypeName(e, kind)};
  e.FileDialog.FilterIndex = 1;
  e.FileDialog.DialogDrive = parts.Folder.substr(0, 2);
  e.FileDialog.DialogStartFolder = parts.Folder;
  e.FileDialog.DialogFileName = parts.BaseName == "*" ? "*" + extension : JoinFileName(parts.BaseName, extension);
  e.FileDialog.DialogTitle = e.messages.Text(MessageId::ReadFile);
  ChooseFile(e);
  return !e.state.FilePath.empty();
}

// Opens the file before anything of the current text is touched: a file that cannot be read
// leaves the text as it was.
bool OpenFileToLoad(Editor& e, FileReader& file) {
  switch (file.Open(e.state.FilePath)) {
    case ReadStatus::NotFound:
      e.ShowMessage(MessageId::FileNotFound, MsgIcon::Error, MsgButtons::Ok);
      return false;
    case ReadStatus::NotAFile:
    case ReadStatus::AccessError:
      e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
      return false;
    case ReadStatus::Ok:
      break;
  }
  return true;
}

// An encrypted file is checked and its password asked before the text is replaced. Three
// wrong passwords end the program, with nothing of the text left behind.
bool UnlockEncrypted(Editor& e, std::string_view bytes, EncryptedHeader& header, std::string& password) {
  if (!ParseEncryptedHeader(bytes, header)) {
    e.ShowMessage(MessageId::BadFile, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  for (int attempt = 1;; ++attempt) {
    password = e.ui().AskPassword();
    if (password.size() != 4) return false;  // Esc
    if (PasswordMatches(header, password)) return true;
    if (attempt == 3) {
      e.ClearText();
      e.ui().CloseWindow();
      return false;
    }
  }
}

// The current text makes way: it goes to the recent list, the new file becomes its entry 1.
void ClearForLoad(Editor& e, FileKind kind) {
  const FileParamsValue params = lists::CurrentFileParams(e, ListKind(kind));
  lists::AddRecentFile(e);
  e.lists.RecentFiles[1] = ListEntry{e.state.FilePath, MakeFileParams(params)};
  if (e.lists.RecentCount < 1) e.lists.RecentCount = 1;
  lists::RefreshRecentMenu(e);
  e.state.DocumentPath = e.state.FilePath;
  e.ClearText();
  e.ClearBlockMarks();
}

// --- Finish -------------------------------------------------------------------------------

bool FinishLoad(Editor& e, ReadEnd end) {
  if (end == ReadEnd::BadFile) {
    e.ShowMessage(MessageId::BadFile, MsgIcon::Error, MsgButtons::Ok);
    e.ui().ScreenChanged();
    return false;
  }
  if (end == ReadEnd::Full) {
    e.Lines.LastLine = e.Lines.MaxLines();
    e.ShowMessage(MessageId::FileTruncated, MsgIcon::Error, MsgButtons::Ok);
  }
  e.state.DocumentPath = e.state.FilePath;
  e.screen.Status.lblFILE = " '" + ReadableFileName(e.state.DocumentPath) + "'";
  SplitPathResult loaded = SplitPath(e.state.DocumentPath);
  e.state.TitleName = ReadableFileName(JoinFileName(loaded.BaseName, loaded.Extension));
  e.SetTitle();
  e.state.RedrawNeeded = true;
  e.RenewLineOnEntry();
  return true;
}

}  // namespace

bool StoreLoadedLine(Editor& e, std::string s) {
  const size_t maxLen = static_cast<size_t>(e.settings.MaxLineLen);
  if (s.size() <= maxLen) {
    if (e.Lines.LastLine >= e.Lines.MaxLines()) return false;
    ++e.Lines.LastLine;
    // A line keeps no spare room: a decoder may have reserved more than the line needed (UTF-8
    // takes up to twice its Dos866 length), and a whole text of such lines would hold it all.
    s.resize(RTrim(s).size());
    if (s.capacity() > s.size() + kSpareRoom) s.shrink_to_fit();
    e.Lines.TakeLine(e.Lines.LastLine, std::move(s));
    return true;
  }
  // The line is cut into pieces by walking an offset through it, never by erasing its front,
  // and the next space beyond the line length is looked up once for many pieces: a file of one
  // huge line loads in linear time.
  const std::string_view whole(s);
  size_t offset = 0;
  size_t nextSpace = 0;  // first space at or after some earlier offset + maxLen (whole.size(): none)
  while (true) {
    const std::string_view rest = whole.substr(offset);
    if (rest.size() <= maxLen) {
      if (e.Lines.LastLine >= e.Lines.MaxLines()) return false;
      ++e.Lines.LastLine;
      e.Lines.WriteLine(e.Lines.LastLine, rest);
      return true;
    }
    // The piece ends at the last space before column MaxLineLen + 1 (a space exactly there
    // counts); without one, at the first space after it. The space itself is dropped.
    size_t breakAt;
    if (rest[maxLen] == ' ') {
      breakAt = maxLen;
    } else {
      const size_t space = rest.rfind(' ', maxLen - 1);
      if (space != std::string_view::npos && space >= 1) {
        breakAt = space;
      } else {
        if (nextSpace < offset + maxLen) {
          nextSpace = whole.find(' ', offset + maxLen);
          if (nextSpace == std::string_view::npos) nextSpace = whole.size();
        }
        breakAt = nextSpace - offset;
      }
    }
    if (e.Lines.LastLine >= e.Lines.MaxLines()) return false;
    ++e.Lines.LastLine;
    if (breakAt > static_cast<size_t>(kLongestPiece)) {
      // A run without spaces longer than any line may be: it goes on in the next line, with no
      // character dropped.
      e.Lines.WriteLine(e.Lines.LastLine, rest.substr(0, kLongestPiece));
      offset += kLongestPiece;
      continue;
    }
    e.Lines.WriteLine(e.Lines.LastLine, rest.substr(0, breakAt));
    if (breakAt >= rest.size()) return true;
    offset += breakAt + 1;
    if (offset >= whole.size()) return true;
  }
}

bool LoadText(Editor& e, FileKind kind, FileChoice choice) {
  if (!NameFileToLoad(e, kind, choice)) return false;
  FileReader file;
  if (!OpenFileToLoad(e, file)) return false;
  // Either encrypted load opens either encrypted format, told apart by the file's first bytes.
  if (kind == FileKind::Encrypted || kind == FileKind::Strong)
    kind = IsStrongFile(file.Fill(kdx::kMagic.size())) ? FileKind::Strong : FileKind::Encrypted;
  EncryptedHeader header;
  std::string password;
  std::vector<std::string> openedLines;
  std::unique_ptr<kdx::TextKey> key;
  if (kind == FileKind::Encrypted && !UnlockEncrypted(e, file.Fill(kEncryptedHeaderSize), header, password))
    return false;
  if (kind == FileKind::Strong) {
    // The strong format is authenticated as a whole: it is read whole before anything is shown.
    std::string whole;
    for (std::string_view piece = file.Fill(file.PieceSize()); !piece.empty(); piece = file.Fill(file.PieceSize())) {
      whole.append(piece);
      file.Consume(piece.size());
    }
    const bool opened = OpenStrongFile(e, whole, openedLines, key);
    kdx::Wipe(whole);
    if (!opened) return false;
  }
  ClearForLoad(e, kind);
  SetCurrentTextKey(e, std::move(key));

  ReadEnd end;
  {
    WaitShown wait(e);
    LineSink sink(e);
    const int tabWidth = RoundedTabStep(e.settings.TabStep);
    bool wellFormed = true;
    switch (kind) {
      case FileKind::AsIs:
        wellFormed = DecodeAsIs(file, sink);
        break;
      case FileKind::Encrypted:
        wellFormed =
            DecryptRecordsFrom(file, header, password, [&](std::string line) { return sink(std::move(line)); });
        std::fill(password.begin(), password.end(), '\0');
        break;
      case FileKind::Unicode:
        wellFormed = e.FileOptions.Form() == UnicodeForm::Utf16 ? DecodeUtf16File(file, tabWidth, sink)
                                                                 : DecodeUtf8File(file, tabWidth, sink);
        break;
      case FileKind::Variants:
        wellFormed = DecodeVariants(e, file, e.FileOptions, sink);
        break;
      case FileKind::Strong:
        for (std::string& line : openedLines) {
          if (!sink(std::move(line))) break;
        }
        for (std::string& line : openedLines) kdx::Wipe(line);  // those beyond a full store
        break;
      case FileKind::Picture:
        break;
    }
    end = sink.End(!wellFormed);
  }
  if (!FinishLoad(e, end)) return false;
  RememberDocumentFile(e, e.state.DocumentPath, file.Identity());
  // Another program cut the file short while it was read: what was there is loaded.
  if (file.EndedShort())
    e.ui().MessageBox(std::string(UiTextFor(UiText::EndedWhileReading, e.InterfaceLanguage)), MsgIcon::Warning,
                      MsgButtons::Ok);
  return true;
}

}  // namespace files
}  // namespace kaldor
