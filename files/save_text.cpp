// Saving text files: as is, Unicode and with variants. The whole text is encoded first and
// then written safely: a temporary file in the same folder, checked and synced, renamed into
// place only when complete. The previous version becomes name.bak.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/editor.h"
#include "files/codepages.h"
#include "files/encrypted.h"
#include "files/paths.h"
#include "files/safe_write.h"
#include "files/unicode.h"

namespace kaldor {

namespace {

// Runs of two or more spaces become tabs of width w where that keeps the columns.
std::string CompressSpaces(const std::string& line, int w) {
  std::string out;
  out.reserve(line.size());
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] != ' ' || i + 1 >= line.size() || line[i + 1] != ' ') {
      out.push_back(line[i++]);
      continue;
    }
    size_t runEnd = i;
    while (runEnd < line.size() && line[runEnd] == ' ') ++runEnd;
    const int j = static_cast<int>(i) + 1;       // first column of the run
    const int k = static_cast<int>(runEnd) + 1;  // column of the next non-space
    const int tabs = (k - 1) / w - (j - 1) / w;
    if (tabs == 0) {
      out.append(runEnd - i, ' ');
    } else {
      out.append(static_cast<size_t>(tabs), '\t');
      out.append(static_cast<size_t>((k - 1) % w), ' ');
    }
    i = runEnd;
  }
  return out;
}
}  // namespace

// The file's bytes for a save of this kind (1 as is, 3 Unicode, 4 with variants).
static std::string EncodeText(const Editor& e, int kind) {
  const LineStore& lines = e.Lines;
  const int last = lines.LastLine;
  std::string out;
  if (kind == 1) {
    size_t total = 0;
    for (int n = 1; n <= last; ++n) total += lines.Content(n).size() + 2;
    out.reserve(total);
    for (int n = 1; n <= last; ++n) {
      out += lines.Content(n);
      out += "\r\n";
    }
  } else if (kind == 3 && e.FileOptions == -1) {
    if (e.UseSignature) out += "\xFF\xFE";
    for (int n = 1; n <= last; ++n) {
      out += UnicodeConvert(lines.Content(n), kEncodeUtf16);
      out += std::string("\r\0\n\0", 4);
    }
  } else if (kind == 3) {
    if (e.UseSignature) out += "\xEF\xBB\xBF";
    for (int n = 1; n <= last; ++n) {
      out += UnicodeConvert(lines.Content(n), kEncodeUtf8);
      out += "\r\n";
    }
  } else if (kind == 4) {
    const int options = std::max(e.FileOptions, 0);
    const CodeMap& toWin = BuildCodeMap(kDosToWin);
    auto lineAt = [&](int n) {
      std::string s = lines.Content(n);
      if (options & 2) RecodeString(s, toWin);
      return s;
    };
    if (options & 4) {
      std::string paragraph;
      for (int n = 1; n <= last; ++n) {
        std::string s = lineAt(n);
        if (s.empty()) {
          out += paragraph;
          paragraph.clear();
          out += "\r\n";
        } else if (s[0] == ' ') {
          out += paragraph;
          paragraph = (n > 1 ? "\r\n\t" : "\t") + s.substr(s.find_first_not_of(' '));
        } else if (n == 1) {
          paragraph = s;
        } else {
          paragraph += ' ';
          paragraph += s;
        }
      }
      out += paragraph;
      out += "\r\n";
    } else {
      const int w = (options & 1) ? std::max(1, static_cast<int>(std::lround(e.settings.TabStep))) : 5;
      for (int n = 1; n <= last; ++n) {
        out += CompressSpaces(lineAt(n), w);
        out += "\r\n";
      }
    }
  }
  return out;
}

bool Editor::SaveText(int kind) {
  // 1.-4. The dialog proposes the document's own name.
  FileDialog.DialogTitle = messages.Text(kMessageWriteFile);
  std::string defaultExtension = ".txt";
  FileDialog.FilterPatterns = {"*.txt"};
  FileDialog.FilterNames = {messages.Text(kMessageTextFile) + " (.txt)"};
  if (kind == 2) {
    FileDialog.FilterPatterns = {"*.kd!"};
    FileDialog.FilterNames = {messages.Text(kMessageEncryptedFile) + " (.kd!)"};
    defaultExtension = ".kd!";
  } else if (kind == 5) {
    FileDialog.FilterPatterns = {"*.pcx"};
    FileDialog.FilterNames = {messages.Text(kMessageEncryptedFile) + " (.pcx)"};
    defaultExtension = ".pcx";
  }
  FileDialog.FilterIndex = 1;
  state.FilePath = state.DocumentPath.empty() ? FileDialog.FilterPatterns[0] : state.DocumentPath;
  SplitPathResult parts = SplitPath(state.FilePath);
  if (parts.Status != -1) {
    ShowMessage(kMessageAccessError, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  std::string extension = parts.Extension;
  if (LowerAscii(extension) == ".kd!" && kind != 2) extension = defaultExtension;
  if (!state.DocumentPath.empty() && LowerAscii(extension) != ".txt" && kind != 2 && kind != 5) {
    defaultExtension = extension;
  }
  FileDialog.DialogDrive = parts.Folder.substr(0, 2);
  FileDialog.DialogStartFolder = parts.Folder;
  FileDialog.DialogFileName = JoinFileName(parts.BaseName, defaultExtension);
  const bool timerWasRunning = ui_.BlinkTimerRunning();
  ui_.StopBlinkTimer();
  ChooseFile();
  if (timerWasRunning) ui_.StartBlinkTimer();
  if (state.FilePath.empty()) return false;

  // 5. The extent of the text: trailing blank lines are never written.
  int last = 0;
  MaxTextWidth = 0;
  for (int n = 1; n <= Lines.MaxLines(); ++n) {
    const int length = Lines.Length(n);
    if (length > 0) last = n;
    MaxTextWidth = std::max(MaxTextWidth, length);
  }
  Lines.LastLine = last;
  if (kind == 5) {
    // A picture is an export: no backup, and the document stays what it was.
    PictureFile = state.FilePath;
    return ExportPicture();
  }

  screen.WaitShown = true;
  ui_.ScreenChanged();
  std::string bytes;
  if (kind == 2) {
    std::string password = ui_.AskPassword();
    if (password.size() != 4) {
      screen.WaitShown = false;
      ui_.ScreenChanged();
      return false;  // Esc: nothing is written
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(Lines.LastLine));
    for (int n = 1; n <= Lines.LastLine; ++n) lines.push_back(Lines.Content(n));
    bytes = EncryptLines(lines, password, NewEncryptionRandom());
    std::fill(password.begin(), password.end(), '\0');
  } else {
    bytes = EncodeText(*this, kind);
  }
  const bool written = WriteWithBackup(state.FilePath, bytes);
  screen.WaitShown = false;
  ui_.ScreenChanged();
  if (!written) return false;

  state.DocumentPath = state.FilePath;
  screen.Status.lblFILE = " '" + state.DocumentPath + "'";
  SplitPathResult saved = SplitPath(state.DocumentPath);
  state.TitleName = JoinFileName(saved.BaseName, saved.Extension);
  lists.RecentFiles[1] = ListEntry{state.DocumentPath, MakeFileParams(CurrentFileParams(kind))};
  if (lists.RecentCount < 1) lists.RecentCount = 1;
  state.Modified = false;
  SetTitle();
  RefreshRecentMenu();
  ui_.ScreenChanged();
  return true;
}

bool Editor::WriteWithBackup(const std::string& path, const std::string& bytes) {
  switch (files::WriteFileSafely(path, bytes)) {
    case files::SafeWriteResult::Ok:
      return true;
    case files::SafeWriteResult::BackupInUse:
      ShowMessage(kMessageFileInUse, MsgIcon::Error, MsgButtons::Ok);
      return false;
    case files::SafeWriteResult::AccessError:
      break;
  }
  ShowMessage(kMessageAccessError, MsgIcon::Error, MsgButtons::Ok);
  return false;
}

void Editor::RegisterFileCommands() {
  struct LoadCommand {
    int code;
    int kind;
    const char* options;  // options dialog shown first, or nullptr
  };
  static constexpr LoadCommand kLoads[] = {{61, 1, nullptr}, {86, 2, nullptr}, {96, 3, "uni"}, {106, 4, "alt"}};
  for (const auto& load : kLoads) {
    ExtendedCommands[static_cast<size_t>(load.code)] = [load](Editor& e) {
      if (!e.AskSaveChanges()) return;
      if (load.options == nullptr) {
        e.FileOptions = 0;
      } else if (!e.RunOptionsDialog(load.options)) {
        return;
      }
      if (e.LoadText(load.kind) >= 0) {
        e.StoreGroupPosition(+1);
        e.lists.GroupIndex = 0;
      }
    };
  }
  static constexpr LoadCommand kSaves[] = {{60, 1, nullptr}, {85, 2, nullptr}, {95, 3, "uni"}, {105, 4, "alt"}};
  for (const auto& save : kSaves) {
    ExtendedCommands[static_cast<size_t>(save.code)] = [save](Editor& e) {
      if (save.options != nullptr && !e.RunOptionsDialog(save.options)) return;
      e.SaveText(save.kind);
    };
  }
}

}  // namespace kaldor
