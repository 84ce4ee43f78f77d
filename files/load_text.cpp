// Loading text files: as is, Unicode (UTF-16 or UTF-8) and with variants. Every line read goes
// through StoreLoadedLine, which breaks lines longer than the line length and stops at the
// line-count limit.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/editor.h"
#include "files/codepages.h"
#include "files/encrypted.h"
#include "files/paths.h"
#include "files/text_reader.h"
#include "files/unicode.h"

namespace kaldor {

namespace {
constexpr size_t kUtf16Chunk = 4100;
constexpr int kLongestPiece = 1024;

int RoundedTabStep(double tabStep) { return std::max(1, static_cast<int>(std::lround(tabStep))); }

std::string WithTabsExpanded(std::string s, int width) {
  return s.find('\t') == std::string::npos ? s : ExpandTabs(s, width);
}

// Whether the UTF-16LE units from pos on hold the unit c.
bool HasUtf16Unit(std::string_view bytes, size_t pos, char c) {
  for (size_t i = pos; i + 1 < bytes.size(); i += 2)
    if (bytes[i] == c && bytes[i + 1] == '\0') return true;
  return false;
}

// How reading a file ended.
enum class ReadEnd { Done, Full, BadFile };
}  // namespace

bool Editor::StoreLoadedLine(std::string s) {
  const size_t maxLen = static_cast<size_t>(settings.MaxLineLen);
  if (s.size() <= maxLen) {
    if (Lines.LastLine >= Lines.MaxLines()) return false;
    ++Lines.LastLine;
    Lines.TakeLine(Lines.LastLine, std::move(s));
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
      if (Lines.LastLine >= Lines.MaxLines()) return false;
      ++Lines.LastLine;
      Lines.WriteLine(Lines.LastLine, rest);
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
    if (Lines.LastLine >= Lines.MaxLines()) return false;
    ++Lines.LastLine;
    if (breakAt > static_cast<size_t>(kLongestPiece)) {
      // A run without spaces longer than any line may be: it goes on in the next line, with no
      // character dropped.
      Lines.WriteLine(Lines.LastLine, rest.substr(0, kLongestPiece));
      offset += kLongestPiece;
      continue;
    }
    Lines.WriteLine(Lines.LastLine, rest.substr(0, breakAt));
    if (breakAt >= rest.size()) return true;
    offset += breakAt + 1;
    if (offset >= whole.size()) return true;
  }
}

void Editor::ChooseFile() {
  state.FilePath.clear();
  FileDialog.InterfaceLanguage = InterfaceLanguage;
  ui_.ShowFileDialog(FileDialog);
  if (!FileDialog.DialogFileName.empty()) state.FilePath = JoinFolder(FileDialog.DialogFolder, FileDialog.DialogFileName);
}

bool Editor::RunOptionsDialog(const std::string& tag) {
  OptionsDialog.Tag = tag;
  OptionsDialog.FileOptions = FileOptions;
  ui_.ShowOptionsDialog(OptionsDialog);
  FileOptions = OptionsDialog.FileOptions;
  UseSignature = OptionsDialog.UseSignature;
  return !OptionsDialog.Tag.empty();
}

int Editor::LoadText(int kind) {
  if (kind < 10) state.FilePath = state.DocumentPath;
  SplitPathResult parts;
  if (!state.FilePath.empty()) {
    parts = SplitPath(state.FilePath);
    if (parts.Status != -1) {
      ShowMessage(kMessageAccessError, MsgIcon::Error, MsgButtons::Ok);
      return -1;
    }
    state.FilePath = JoinFolder(parts.Folder, JoinFileName(parts.BaseName, parts.Extension));
  } else {
    parts = SplitPath("x");
    parts.BaseName = "*";
    parts.Extension = "";
  }
  if (kind > 9) {
    kind -= 10;
  } else {
    const bool encrypted = kind == 2;
    std::string extension = parts.Extension;
    if (encrypted) {
      extension = ".kd!";
    } else if (LowerAscii(extension) == ".kd!") {
      extension = ".txt";
    }
    FileDialog.FilterPatterns = {encrypted ? "*.kd!" : "*.txt"};
    FileDialog.FilterNames = {messages.Text(encrypted ? kMessageEncryptedFile : kMessageTextFile) +
                              (encrypted ? " (.kd!)" : " (.txt)")};
    FileDialog.FilterIndex = 1;
    FileDialog.DialogDrive = parts.Folder.substr(0, 2);
    FileDialog.DialogStartFolder = parts.Folder;
    FileDialog.DialogFileName = parts.BaseName == "*" ? "*" + extension : JoinFileName(parts.BaseName, extension);
    FileDialog.DialogTitle = messages.Text(kMessageReadFile);
    const bool timerWasRunning = ui_.BlinkTimerRunning();
    ui_.StopBlinkTimer();
    ChooseFile();
    if (timerWasRunning) ui_.StartBlinkTimer();
    if (state.FilePath.empty()) return -1;
  }
  const FileParamsValue params = CurrentFileParams(kind);

  // Open the file before anything of the current text is touched: a file that cannot be read
  // leaves the text as it was.
  FileBytes file;
  switch (file.Open(state.FilePath)) {
    case ReadStatus::NotFound:
      ShowMessage(kMessageFileNotFound, MsgIcon::Error, MsgButtons::Ok);
      return -1;
    case ReadStatus::NotAFile:
    case ReadStatus::AccessError:
      ShowMessage(kMessageAccessError, MsgIcon::Error, MsgButtons::Ok);
      return -1;
    case ReadStatus::Ok:
      break;
  }
  // An encrypted file is checked and its password asked before the text is replaced.
  EncryptedHeader encrypted;
  std::string password;
  if (kind == 2) {
    if (!ParseEncryptedHeader(file.Bytes(), encrypted)) {
      ShowMessage(kMessageBadFile, MsgIcon::Error, MsgButtons::Ok);
      return -1;
    }
    for (int attempt = 1;; ++attempt) {
      password = ui_.AskPassword();
      if (password.size() != 4) return -1;  // Esc
      if (PasswordMatches(encrypted, password)) break;
      if (attempt == 3) {
        // Three wrong passwords end the program, with nothing of the text left behind.
        ClearText();
        ui_.CloseWindow();
        return -1;
      }
    }
  }
  AddRecentFile();
  lists.RecentFiles[1] = ListEntry{state.FilePath, MakeFileParams(params)};
  if (lists.RecentCount < 1) lists.RecentCount = 1;
  RefreshRecentMenu();
  state.DocumentPath = state.FilePath;
  ClearText();
  ClearBlockMarks();
  screen.WaitShown = true;
  ui_.ScreenChanged();

  const std::string_view bytes = file.Bytes();
  ReadEnd end = ReadEnd::Done;
  auto store = [&](std::string line) {
    if (!StoreLoadedLine(std::move(line))) end = ReadEnd::Full;
    return end == ReadEnd::Done;
  };
  std::string_view line;
  if (kind == 1) {
    LineSplitter lines(bytes);
    while (lines.Next(line)) {
      std::string s(line);
      std::replace(s.begin(), s.end(), '\t', ' ');
      if (!store(std::move(s))) break;
    }
  } else if (kind == 3 && FileOptions == -1) {
    if (bytes.size() < 2) {
      end = ReadEnd::BadFile;
    } else {
      size_t pos = (static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) ? 2 : 0;
      const int width = RoundedTabStep(settings.TabStep);
      // Lines end with carriage returns; a file that has none ends them with line feeds.
      const char lineEnd = HasUtf16Unit(bytes, pos, '\r') ? '\r' : '\n';
      while (bytes.size() - pos >= 2) {
        // The line ends at the first line-end unit within one chunk; only that unit decodes to
        // it, so the units are searched before anything is decoded.
        const std::string_view chunk = bytes.substr(pos, kUtf16Chunk);
        size_t cr = std::string_view::npos;
        for (size_t i = 0; i + 1 < chunk.size(); i += 2) {
          if (chunk[i] == lineEnd && chunk[i + 1] == '\0') {
            cr = i;
            break;
          }
        }
        if (cr == std::string_view::npos) {
          end = ReadEnd::BadFile;
          break;
        }
        size_t next = cr + 2;
        if (lineEnd == '\r' && next + 1 < chunk.size() && chunk[next] == '\n' && chunk[next + 1] == '\0') next += 2;
        pos += next;
        if (!store(WithTabsExpanded(UnicodeConvert(chunk.substr(0, cr), kDecodeUtf16), width))) break;
      }
    }
  } else if (kind == 3 && FileOptions == -2) {
    if (bytes.size() < 3) {
      end = ReadEnd::BadFile;
    } else {
      size_t start = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
      const int width = RoundedTabStep(settings.TabStep);
      LineSplitter lines(bytes, start);
      while (lines.Next(line)) {
        if (!store(WithTabsExpanded(UnicodeConvert(line, kDecodeUtf8), width))) break;
      }
    }
  } else if (kind == 2) {
    if (!DecryptRecords(bytes, encrypted, password, [&](std::string line) { return store(std::move(line)); }) &&
        end == ReadEnd::Done) {
      end = ReadEnd::BadFile;
    }
    std::fill(password.begin(), password.end(), '\0');
  } else if (kind == 4) {
    const int options = std::max(FileOptions, 0);
    const int width = ((options & 1) && options < 4) ? RoundedTabStep(settings.TabStep) : 5;
    LineSplitter lines(bytes);
    while (lines.Next(line)) {
      std::string s(line);
      if ((options & 4) && (s.empty() || s[0] != '\t')) s.insert(s.begin(), '\t');
      if (!store(WithTabsExpanded(std::move(s), width))) break;
    }
    if (options & 2) RecodeText(Lines, kWinToDos);
  }

  screen.WaitShown = false;
  if (end == ReadEnd::BadFile) {
    ShowMessage(kMessageBadFile, MsgIcon::Error, MsgButtons::Ok);
    ui_.ScreenChanged();
    return -1;
  }
  if (end == ReadEnd::Full) {
    Lines.LastLine = Lines.MaxLines();
    ShowMessage(kMessageFileTruncated, MsgIcon::Error, MsgButtons::Ok);
  }
  state.DocumentPath = state.FilePath;
  screen.Status.lblFILE = " '" + state.DocumentPath + "'";
  SplitPathResult loaded = SplitPath(state.DocumentPath);
  state.TitleName = JoinFileName(loaded.BaseName, loaded.Extension);
  SetTitle();
  state.RedrawNeeded = true;
  RenewLineOnEntry();
  return kind;
}

}  // namespace kaldor
