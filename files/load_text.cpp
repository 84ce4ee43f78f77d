// Loading text files: as is, Unicode (UTF-16 or UTF-8) and with variants. Every line read goes
// through StoreLoadedLine, which breaks lines longer than the line length and stops at the
// line-count limit.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/edit_scope.h"
#include "core/editor.h"
#include "files/files.h"
#include "lists/lists.h"
#include "files/codepages.h"
#include "files/encrypted.h"
#include "files/paths.h"
#include "files/text_reader.h"
#include "files/unicode.h"

namespace kaldor {
namespace files {

namespace {
constexpr size_t kUtf16Chunk = 4100;
constexpr int kLongestPiece = 1024;

int RoundedTabStep(double tabStep) { return std::max(1, static_cast<int>(std::lround(tabStep))); }

std::string WithTabsExpanded(std::string s, int width) {
  return s.find('\t') == std::string::npos ? s : ExpandTabs(s, width);
}

// How reading a file ended.
enum class ReadEnd { Done, Full, BadFile };
}  // namespace

bool StoreLoadedLine(Editor& e, std::string s) {
  const int maxLen = e.settings.MaxLineLen;
  while (true) {
    if (static_cast<int>(s.size()) <= maxLen) {
      if (e.Lines.LastLine >= e.Lines.MaxLines()) return false;
      ++e.Lines.LastLine;
      e.Lines.TakeLine(e.Lines.LastLine, std::move(s));
      return true;
    }
    // Break at a space: the first one at or after column MaxLineLen + 1 bounds the head.
    size_t p = s.find(' ', static_cast<size_t>(maxLen));
    if (p == std::string::npos) p = s.size();
    size_t headLength = p;
    size_t breakAt = p;  // index of the dropped space (s.size() when none)
    if (s[static_cast<size_t>(maxLen)] == ' ') {
      headLength = static_cast<size_t>(maxLen);
      breakAt = headLength;
    } else {
      size_t space = headLength > 1 ? s.rfind(' ', headLength - 1) : std::string::npos;
      if (space != std::string::npos && space >= 1) {
        headLength = space;
        breakAt = space;
      }
    }
    if (e.Lines.LastLine >= e.Lines.MaxLines()) return false;
    ++e.Lines.LastLine;
    if (headLength > static_cast<size_t>(kLongestPiece)) {
      // A run without spaces longer than any line may be: it goes on in the next line, with no
      // character dropped.
      e.Lines.WriteLine(e.Lines.LastLine, std::string_view(s).substr(0, kLongestPiece));
      s.erase(0, kLongestPiece);
      continue;
    }
    e.Lines.WriteLine(e.Lines.LastLine, std::string_view(s).substr(0, headLength));
    if (breakAt >= s.size()) return true;
    s.erase(0, breakAt + 1);
    if (s.empty()) return true;
  }
}

void ChooseFile(Editor& e) {
  BlinkPause pause(e, BlinkPause::Resume::IfRunning);
  e.state.FilePath.clear();
  e.FileDialog.InterfaceLanguage = e.InterfaceLanguage;
  e.ui().ShowFileDialog(e.FileDialog);
  if (!e.FileDialog.DialogFileName.empty()) e.state.FilePath = JoinFolder(e.FileDialog.DialogFolder, e.FileDialog.DialogFileName);
}

bool RunOptionsDialog(Editor& e, const std::string& tag) {
  e.OptionsDialog.Tag = tag;
  e.OptionsDialog.FileOptions = e.FileOptions;
  e.ui().ShowOptionsDialog(e.OptionsDialog);
  e.FileOptions = e.OptionsDialog.FileOptions;
  e.UseSignature = e.OptionsDialog.UseSignature;
  return !e.OptionsDialog.Tag.empty();
}

int LoadText(Editor& e, int kind) {
  if (kind < 10) e.state.FilePath = e.state.DocumentPath;
  SplitPathResult parts;
  if (!e.state.FilePath.empty()) {
    parts = SplitPath(e.state.FilePath);
    if (parts.Status != -1) {
      e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
      return -1;
    }
    e.state.FilePath = JoinFolder(parts.Folder, JoinFileName(parts.BaseName, parts.Extension));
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
    e.FileDialog.FilterPatterns = {encrypted ? "*.kd!" : "*.txt"};
    e.FileDialog.FilterNames = {e.messages.Text(encrypted ? MessageId::EncryptedFile : MessageId::TextFile) +
                              (encrypted ? " (.kd!)" : " (.txt)")};
    e.FileDialog.FilterIndex = 1;
    e.FileDialog.DialogDrive = parts.Folder.substr(0, 2);
    e.FileDialog.DialogStartFolder = parts.Folder;
    e.FileDialog.DialogFileName = parts.BaseName == "*" ? "*" + extension : JoinFileName(parts.BaseName, extension);
    e.FileDialog.DialogTitle = e.messages.Text(MessageId::ReadFile);
    ChooseFile(e);
    if (e.state.FilePath.empty()) return -1;
  }
  const FileParamsValue params = lists::CurrentFileParams(e, kind);

  // Open the file before anything of the current text is touched: a file that cannot be read
  // leaves the text as it was.
  FileBytes file;
  switch (file.Open(e.state.FilePath)) {
    case ReadStatus::NotFound:
      e.ShowMessage(MessageId::FileNotFound, MsgIcon::Error, MsgButtons::Ok);
      return -1;
    case ReadStatus::NotAFile:
    case ReadStatus::AccessError:
      e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
      return -1;
    case ReadStatus::Ok:
      break;
  }
  // An encrypted file is checked and its password asked before the text is replaced.
  EncryptedHeader encrypted;
  std::string password;
  if (kind == 2) {
    if (!ParseEncryptedHeader(file.Bytes(), encrypted)) {
      e.ShowMessage(MessageId::BadFile, MsgIcon::Error, MsgButtons::Ok);
      return -1;
    }
    for (int attempt = 1;; ++attempt) {
      password = e.ui().AskPassword();
      if (password.size() != 4) return -1;  // Esc
      if (PasswordMatches(encrypted, password)) break;
      if (attempt == 3) {
        // Three wrong passwords end the program, with nothing of the text left behind.
        e.ClearText();
        e.ui().CloseWindow();
        return -1;
      }
    }
  }
  lists::AddRecentFile(e);
  e.lists.RecentFiles[1] = ListEntry{e.state.FilePath, MakeFileParams(params)};
  if (e.lists.RecentCount < 1) e.lists.RecentCount = 1;
  lists::RefreshRecentMenu(e);
  e.state.DocumentPath = e.state.FilePath;
  e.ClearText();
  e.ClearBlockMarks();
  e.screen.WaitShown = true;
  e.ui().ScreenChanged();

  const std::string_view bytes = file.Bytes();
  ReadEnd end = ReadEnd::Done;
  auto store = [&](std::string line) {
    if (!StoreLoadedLine(e, std::move(line))) end = ReadEnd::Full;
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
  } else if (kind == 3 && e.FileOptions == -1) {
    if (bytes.size() < 2) {
      end = ReadEnd::BadFile;
    } else {
      size_t pos = (static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE) ? 2 : 0;
      const int width = RoundedTabStep(e.settings.TabStep);
      while (bytes.size() - pos >= 2) {
        // The line ends at the first carriage return within one chunk; only the unit 0x000D
        // decodes to it, so the units are searched before anything is decoded.
        const std::string_view chunk = bytes.substr(pos, kUtf16Chunk);
        size_t cr = std::string_view::npos;
        for (size_t i = 0; i + 1 < chunk.size(); i += 2) {
          if (chunk[i] == '\r' && chunk[i + 1] == '\0') {
            cr = i;
            break;
          }
        }
        if (cr == std::string_view::npos) {
          end = ReadEnd::BadFile;
          break;
        }
        size_t lineEnd = cr + 2;
        if (lineEnd + 1 < chunk.size() && chunk[lineEnd] == '\n' && chunk[lineEnd + 1] == '\0') lineEnd += 2;
        pos += lineEnd;
        if (!store(WithTabsExpanded(UnicodeConvert(chunk.substr(0, cr), kDecodeUtf16), width))) break;
      }
    }
  } else if (kind == 3 && e.FileOptions == -2) {
    if (bytes.size() < 3) {
      end = ReadEnd::BadFile;
    } else {
      size_t start = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
      const int width = RoundedTabStep(e.settings.TabStep);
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
    const int options = std::max(e.FileOptions, 0);
    const int width = ((options & 1) && options < 4) ? RoundedTabStep(e.settings.TabStep) : 5;
    LineSplitter lines(bytes);
    while (lines.Next(line)) {
      std::string s(line);
      if ((options & 4) && (s.empty() || s[0] != '\t')) s.insert(s.begin(), '\t');
      if (!store(WithTabsExpanded(std::move(s), width))) break;
    }
    if (options & 2) RecodeText(e.Lines, kWinToDos);
  }

  e.screen.WaitShown = false;
  if (end == ReadEnd::BadFile) {
    e.ShowMessage(MessageId::BadFile, MsgIcon::Error, MsgButtons::Ok);
    e.ui().ScreenChanged();
    return -1;
  }
  if (end == ReadEnd::Full) {
    e.Lines.LastLine = e.Lines.MaxLines();
    e.ShowMessage(MessageId::FileTruncated, MsgIcon::Error, MsgButtons::Ok);
  }
  e.state.DocumentPath = e.state.FilePath;
  e.screen.Status.lblFILE = " '" + e.state.DocumentPath + "'";
  SplitPathResult loaded = SplitPath(e.state.DocumentPath);
  e.state.TitleName = JoinFileName(loaded.BaseName, loaded.Extension);
  e.SetTitle();
  e.state.RedrawNeeded = true;
  e.RenewLineOnEntry();
  return kind;
}

}  // namespace files
}  // namespace kaldor
