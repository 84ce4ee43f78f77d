// Loading text files: as is, encrypted, Unicode (UTF-16 or UTF-8) and with variants. Every
// load runs the same skeleton: prepare (the file named or chosen, opened, an encrypted file
// unlocked), read (the kind's decoder hands each line to the store), finish (messages, title).
// The lines are read aside and become the text only when the whole file was read: a load that
// fails leaves the text as it was. BreakLoadedLine is the one place where lines are broken.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>

#include <QStringDecoder>

#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/codepages.h"
#include "files/document_file.h"
#include "files/encrypted.h"
#include "files/files.h"
#include "files/files_state.h"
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

// The most lines a text can hold, and the line counts a text grows through to hold a file.
constexpr int kMostLines = 32760;
constexpr int kLineCountSteps[] = {4096, 8192, 16384, kMostLines};
// The longest line length there is: a load raises the line length to at most this.
constexpr int kLongestLineLen = 1024;

// Takes the decoded lines as they are, up to as many as a text can hold; the lines beyond are
// only counted. Nothing of the current text is touched while a file is read.
bool BreakLoadedLine(std::string s, size_t maxLen, std::vector<std::string>& out, size_t room);

// A line longer than the longest line length is broken as it arrives (unless paragraphs are
// broken later at the line length in force), so that a huge line never sits whole in memory.
class LineSink {
 public:
  explicit LineSink(bool breakLongLines = true) : breakLongLines_(breakLongLines) {}
  bool operator()(std::string line) {
    if (lines_.size() >= static_cast<size_t>(kMostLines)) {
      ++leftOut_;
      return true;
    }
    line.resize(RTrim(line).size());
    longest_ = std::max(longest_, line.size());
    if (breakLongLines_ && line.size() > static_cast<size_t>(kLongestLineLen)) {
      ++broken_;
      if (!BreakLoadedLine(std::move(line), kLongestLineLen, lines_, kMostLines)) ++leftOut_;
      return true;
    }
    lines_.push_back(std::move(line));
    return true;
  }
  std::vector<std::string>& Lines() { return lines_; }
  size_t Longest() const { return longest_; }
  long long LeftOut() const { return leftOut_; }
  long long Broken() const { return broken_; }

 private:
  bool breakLongLines_;
  std::vector<std::string> lines_;
  size_t longest_ = 0;
  long long leftOut_ = 0;
  long long broken_ = 0;
};

// A text with its %1 replaced by the number.
std::string WithNumber(UiText text, int language, long long n) {
  std::string message(UiTextFor(text, language));
  const size_t at = message.find("%1");
  if (at != std::string::npos) message.replace(at, 2, std::to_string(n));
  return message;
}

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
  // The UTF-16 signature is no UTF-8 text (FF never occurs in UTF-8).
  if (start.substr(0, 2) == "\xFF\xFE") return false;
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
    if (options.Recode()) WinToDosString(s);
    if (!sink(WithTabsExpanded(std::move(s), width))) break;
  }
  return true;
}

// --- Prepare ------------------------------------------------------------------------------

bool IsStrongFile(std::string_view bytes) { return bytes.substr(0, kdx::kMagic.size()) == kdx::kMagic; }

// The path given, checked and normalised; nullopt (message shown) when it cannot be read.
std::optional<std::string> NormalisedPath(Editor& e, const std::string& path) {
  if (path.empty()) return path;
  const SplitPathResult parts = SplitPath(path);
  if (!parts.ok()) {
    e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return std::nullopt;
  }
  return JoinFolder(parts.Folder, JoinFileName(parts.BaseName, parts.Extension));
}

// The file dialog, proposing the document's own name with the kind's extension: the file
// chosen, or "" when none was.
std::string AskFileToLoad(Editor& e, FileKind kind) {
  FileDialogRequest& dialog = State(e).FileDialog;
  SplitPathResult parts;
  if (!e.state.DocumentPath.empty()) {
    parts = SplitPath(e.state.DocumentPath);
    if (!parts.ok()) {
      e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
      return {};
    }
  } else {
    parts = SplitPath("x");
    parts.BaseName = "*";
    parts.Extension = "";
  }
  const bool encrypted = kind == FileKind::Encrypted, strong = kind == FileKind::Strong;
  std::string extension = parts.Extension;
  if (encrypted) {
    extension = ".kd!";
  } else if (strong) {
    extension = ".kdx";
  } else if (LowerAscii(extension) == ".kd!" || LowerAscii(extension) == ".kdx") {
    extension = ".txt";
  }
  dialog.FilterPatterns = {encrypted ? "*.kd!" : strong ? "*.kdx" : "*.txt"};
  dialog.FilterNames = {FileTypeName(e, kind)};
  dialog.FilterIndex = 1;
  dialog.DialogDrive = parts.Folder.substr(0, 2);
  dialog.DialogStartFolder = parts.Folder;
  dialog.DialogFileName = parts.BaseName == "*" ? "*" + extension : JoinFileName(parts.BaseName, extension);
  dialog.DialogTitle = e.messages.Text(MessageId::ReadFile);
  return ChooseFile(e);
}

// Opens the file before anything of the current text is touched: a file that cannot be read
// leaves the text as it was.
bool OpenFileToLoad(Editor& e, FileReader& file, const std::string& path) {
  switch (file.Open(path)) {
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
  constexpr int kTries = 3;
  for (int attempt = 1;; ++attempt) {
    password = e.ui().AskPassword();
    if (password.size() != 4) return false;  // Esc
    if (PasswordMatches(header, password)) return true;
    std::fill(password.begin(), password.end(), '\0');
    // The user learns the password was wrong, and how many tries are left, before the next.
    e.ui().MessageBox(WithNumber(UiText::WrongPassword, e.InterfaceLanguage, kTries - attempt), MsgIcon::Error,
                      MsgButtons::Ok);
    if (attempt == kTries) {
      e.ClearText();
      e.ui().CloseWindow();
      return false;
    }
  }
}

// How the lines read become the text: the line length they are broken at (raised for this text
// when a line is longer than the one in force, up to the longest there is), and the line count
// of the text (grown for this text up to the most there is).
struct TextShape {
  int lineLen = 0;        // the line length the text gets
  bool raised = false;    // lineLen is longer than the settings' for this text
  long long broken = 0;   // lines longer than lineLen, broken into pieces
  long long leftOut = 0;  // file lines that did not fit
  int lineCount = 0;      // the slots of the text
};

// Breaks one line read from a file into pieces no longer than maxLen and appends them to out,
// while out has fewer than room lines. False when out filled up before the line's end.
bool BreakLoadedLine(std::string s, size_t maxLen, std::vector<std::string>& out, size_t room) {
  if (s.size() <= maxLen) {
    if (out.size() >= room) return false;
    // A line keeps no spare room: a decoder may have reserved more than the line needed (UTF-8
    // takes up to twice its Dos866 length), and a whole text of such lines would hold it all.
    if (s.capacity() > s.size() + kSpareRoom) s.shrink_to_fit();
    out.push_back(std::move(s));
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
    if (out.size() >= room) return false;
    if (rest.size() <= maxLen) {
      out.emplace_back(RTrim(rest));
      return true;
    }
    // The piece ends at the last space before column maxLen + 1 (a space exactly there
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
    if (breakAt > static_cast<size_t>(kLongestPiece)) {
      // A run without spaces longer than any line may be: it goes on in the next line, with no
      // character dropped.
      out.emplace_back(rest.substr(0, kLongestPiece));
      offset += kLongestPiece;
      continue;
    }
    out.emplace_back(RTrim(rest.substr(0, breakAt)));
    if (breakAt >= rest.size()) return true;
    offset += breakAt + 1;
    if (offset >= whole.size()) return true;
  }
}

// Lays the lines read out as the text's lines. A load never changes a line silently: the line
// length rises for this text to the longest line (up to kLongestLineLen); only longer lines are
// broken. The "with variants" load in paragraph mode breaks its paragraphs at the line length
// in force, which is what that mode is for.
std::vector<std::string> ShapeText(LineSink& sink, int lineLen, bool breakParagraphs, int settingsLines,
                                   TextShape& shape) {
  shape.lineLen = lineLen;
  if (!breakParagraphs && sink.Longest() > static_cast<size_t>(lineLen)) {
    shape.lineLen = static_cast<int>(std::min(sink.Longest(), static_cast<size_t>(kLongestLineLen)));
    shape.raised = shape.lineLen > lineLen;
  }
  std::vector<std::string> pieces;
  std::vector<std::string>& lines = sink.Lines();
  const size_t maxLen = static_cast<size_t>(shape.lineLen);
  shape.leftOut = sink.LeftOut();
  shape.broken = sink.Broken();
  if (sink.Longest() <= maxLen) {
    // Every line fits (the sink holds no more lines than a text may): the lines read are the
    // text's lines, without a second list of them beside the first.
    for (std::string& line : lines) {
      if (line.capacity() > line.size() + kSpareRoom) line.shrink_to_fit();
    }
    pieces = std::move(lines);
  } else {
    pieces.reserve(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].size() > maxLen && !breakParagraphs) ++shape.broken;
      if (!BreakLoadedLine(std::move(lines[i]), maxLen, pieces, kMostLines)) {
        shape.leftOut += static_cast<long long>(lines.size() - i);
        break;
      }
    }
  }
  std::vector<std::string>().swap(lines);
  // The text grows to hold the file, through the line counts the settings offer.
  shape.lineCount = settingsLines;
  for (int step : kLineCountSteps) {
    if (static_cast<int>(pieces.size()) <= shape.lineCount) break;
    shape.lineCount = std::max(shape.lineCount, step);
  }
  return pieces;
}

// A text read whole replaces the current one: the current text goes to the recent list, the new
// file becomes its entry 1, and the lines read become the text.
void ReplaceText(Editor& e, FileKind kind, const std::string& path, std::vector<std::string> lines,
                 const TextShape& shape) {
  const FileParamsValue params = CurrentFileParams(e, static_cast<int>(kind));
  lists::AddRecentFile(e, path);
  if (shape.lineLen != e.settings.MaxLineLen || State(e).SettingsLineLen != 0) {
    const int settingsLen = State(e).SettingsLineLen != 0 ? State(e).SettingsLineLen : e.settings.MaxLineLen;
    e.settings.MaxLineLen = shape.lineLen;
    State(e).SettingsLineLen = shape.raised ? settingsLen : 0;
  }
  FileParamsValue entryParams = params;
  entryParams.MaxLineLen = e.settings.MaxLineLen;
  lists::State(e).RecentFiles[1] = ListEntry{path, MakeFileParams(entryParams)};
  if (lists::State(e).RecentCount < 1) lists::State(e).RecentCount = 1;
  lists::RefreshRecentMenu(e);
  e.state.DocumentPath = path;
  if (shape.lineCount != e.Lines.MaxLines()) e.Lines.Allocate(shape.lineCount);
  e.ClearText();
  e.ClearBlockMarks();
  int n = 0;
  for (std::string& line : lines) e.Lines.TakeLine(++n, std::move(line));
  e.Lines.LastLine = n;
  State(e).CutFromFile = shape.leftOut > 0 ? e.state.DocumentPath : std::string();
}

// --- Finish -------------------------------------------------------------------------------

// Whether the bytes read as UTF-8 text (a sequence cut at the end of the part looked at counts;
// a NUL byte, which UTF-16 text is full of, never stands in a text).
bool IsValidUtf8(std::string_view bytes) {
  constexpr size_t kLookedAt = 1 << 16;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const std::string_view part = bytes.substr(0, kLookedAt);
  if (part.find('\0') != std::string_view::npos) return false;
  QString decoded = decoder.decode(QByteArrayView(part.data(), static_cast<qsizetype>(part.size())));
  (void)decoded;
  return !decoder.hasError();
}

// A Unicode file that is not in the form chosen: which form it looks like, by its signature or,
// without one, by being valid UTF-8.
std::string NotTheFormChosen(Editor& e, std::string_view bytes) {
  const bool utf16Signature = bytes.substr(0, 2) == "\xFF\xFE";
  const bool utf8Signature = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  UiText text = UiText::Count;
  if (State(e).FileOptions.Form() == UnicodeForm::Utf16) {
    if (utf8Signature || (!utf16Signature && IsValidUtf8(bytes))) text = UiText::LooksLikeUtf8;
  } else if (utf16Signature) {
    text = UiText::LooksLikeUtf16;
  }
  if (text == UiText::Count) return e.messages.Text(MessageId::BadFile);
  return std::string(UiTextFor(text, e.InterfaceLanguage));
}

void FinishLoad(Editor& e, const TextShape& shape) {
  e.screen.Status.File = " '" + ReadableFileName(e.state.DocumentPath) + "'";
  SplitPathResult loaded = SplitPath(e.state.DocumentPath);
  e.state.TitleName = ReadableFileName(JoinFileName(loaded.BaseName, loaded.Extension));
  // The lines are in; what the load had to change is said, and a changed text is marked (one
  // open only for reading cannot be saved over its file: it stays unmarked).
  if ((shape.broken > 0 || shape.leftOut > 0) && !e.state.ReadOnly) e.state.Modified = true;
  e.SetTitle();
  e.state.RedrawNeeded = true;
  e.RenewLineOnEntry();
  if (shape.raised) e.screen.Status.Note = WithNumber(UiText::LineLengthRaised, e.InterfaceLanguage, shape.lineLen);
  // A box about the load shows over the loaded text.
  if (shape.broken > 0 || shape.leftOut > 0) e.Settle();
  if (shape.broken > 0) {
    e.ui().MessageBox(WithNumber(UiText::LinesBroken, e.InterfaceLanguage, shape.broken), MsgIcon::Warning,
                      MsgButtons::Ok);
  }
  if (shape.leftOut > 0) {
    e.ui().MessageBox(WithNumber(UiText::LinesLeftOut, e.InterfaceLanguage, shape.leftOut), MsgIcon::Error,
                      MsgButtons::Ok);
  }
}

std::map<const Editor*, OpenGuard>& OpenGuards() {
  static std::map<const Editor*, OpenGuard> guards;
  return guards;
}

OpenMode AskOpenGuard(Editor& e, const std::string& path) {
  const auto found = OpenGuards().find(&e);
  return found == OpenGuards().end() || !found->second ? OpenMode::Edit : found->second(e, path);
}

// Reads the file at path as this kind and makes it the text. Whatever fails leaves the text,
// its name, its mark and the lists as they were.
bool LoadFile(Editor& e, FileKind kind, const std::string& path) {
  FileReader file;
  if (!OpenFileToLoad(e, file, path)) return false;
  // Another running copy may edit this file: the user chooses to read it only, to edit it
  // anyway, or to leave it.
  const OpenMode mode = AskOpenGuard(e, path);
  if (mode == OpenMode::Cancel) return false;
  // Either encrypted load opens either encrypted format, told apart by the file's first bytes.
  if (kind == FileKind::Encrypted || kind == FileKind::Strong)
    kind = IsStrongFile(file.Fill(kdx::kMagic.size())) ? FileKind::Strong : FileKind::Encrypted;
  EncryptedHeader header;
  std::string password;
  std::vector<std::string> openedLines;
  std::unique_ptr<kdx::TextKey> key;
  std::shared_ptr<JournalKey> journalKey;  // a .kd! text's journal is sealed under its password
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

  LineSink sink(!(kind == FileKind::Variants && State(e).FileOptions.Paragraphs()));
  bool wellFormed = true;
  {
    WaitShown wait(e);
    const int tabWidth = RoundedTabStep(e.settings.TabStep);
    switch (kind) {
      case FileKind::AsIs:
        wellFormed = DecodeAsIs(file, sink);
        break;
      case FileKind::Encrypted:
        wellFormed =
            DecryptRecordsFrom(file, header, password, [&](std::string line) { return sink(std::move(line)); });
        if (wellFormed) journalKey = JournalKey::FromPassword(password);
        std::fill(password.begin(), password.end(), '\0');
        break;
      case FileKind::Unicode:
        wellFormed = State(e).FileOptions.Form() == UnicodeForm::Utf16 ? DecodeUtf16File(file, tabWidth, sink)
                                                                 : DecodeUtf8File(file, tabWidth, sink);
        break;
      case FileKind::Variants:
        wellFormed = DecodeVariants(e, file, State(e).FileOptions, sink);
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
  }
  file.Close();
  if (!wellFormed) {
    if (kind == FileKind::Unicode) {
      // The message says which form the file looks like: its first bytes are read again.
      FileReader again;
      const std::string_view start =
          again.Open(path) == ReadStatus::Ok ? again.Fill(again.PieceSize()) : std::string_view();
      e.ui().MessageBox(NotTheFormChosen(e, start), MsgIcon::Error, MsgButtons::Ok);
    } else {
      e.ShowMessage(MessageId::BadFile, MsgIcon::Error, MsgButtons::Ok);
    }
    e.ui().ScreenChanged();
    return false;
  }
  // The line length a load starts from is the settings', not one an earlier load raised.
  const int lineLen = State(e).SettingsLineLen != 0 ? State(e).SettingsLineLen : e.settings.MaxLineLen;
  const bool paragraphs = kind == FileKind::Variants && State(e).FileOptions.Paragraphs();
  TextShape shape;
  std::vector<std::string> lines = ShapeText(sink, lineLen, paragraphs,
                                             e.settings.MaxLines, shape);
  ReplaceText(e, kind, path, std::move(lines), shape);
  e.state.ReadOnly = mode == OpenMode::ReadOnly;
  SetCurrentTextKey(e, std::move(key));
  if (journalKey) SetJournalKey(e, std::move(journalKey));
  FinishLoad(e, shape);
  RememberDocumentFile(e, e.state.DocumentPath, file.Identity());
  // Another program cut the file short while it was read: what was there is loaded.
  if (file.EndedShort()) {
    e.Settle();
    e.ui().MessageBox(std::string(UiTextFor(UiText::EndedWhileReading, e.InterfaceLanguage)), MsgIcon::Warning,
                      MsgButtons::Ok);
  }
  return true;
}

}  // namespace

void SetOpenGuard(const Editor& e, OpenGuard guard) {
  if (guard) {
    OpenGuards()[&e] = std::move(guard);
  } else {
    OpenGuards().erase(&e);
  }
}

bool LoadText(Editor& e, FileKind kind, const std::string& path) {
  const std::optional<std::string> named = NormalisedPath(e, path);
  return named && LoadFile(e, kind, *named);
}

bool LoadText(Editor& e, FileKind kind) {
  const std::string chosen = AskFileToLoad(e, kind);
  return !chosen.empty() && LoadFile(e, kind, chosen);
}

}  // namespace files
}  // namespace kaldor
