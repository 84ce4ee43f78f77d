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
#include "files/files.h"
#include "lists/lists.h"
#include "files/codepages.h"
#include "files/encrypted.h"
#include "files/paths.h"
#include "files/unicode.h"

namespace kaldor {
namespace files {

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

bool SaveText(Editor& e, int kind) {
  // The file dialog proposes the document's own name with the kind's extension.
  e.FileDialog.DialogTitle = e.messages.Text(MessageId::WriteFile);
  std::string defaultExtension = ".txt";
  e.FileDialog.FilterPatterns = {"*.txt"};
  e.FileDialog.FilterNames = {e.messages.Text(MessageId::TextFile) + " (.txt)"};
  if (kind == 2) {
    e.FileDialog.FilterPatterns = {"*.kd!"};
    e.FileDialog.FilterNames = {e.messages.Text(MessageId::EncryptedFile) + " (.kd!)"};
    defaultExtension = ".kd!";
  } else if (kind == 5) {
    e.FileDialog.FilterPatterns = {"*.pcx"};
    e.FileDialog.FilterNames = {e.messages.Text(MessageId::EncryptedFile) + " (.pcx)"};
    defaultExtension = ".pcx";
  }
  e.FileDialog.FilterIndex = 1;
  e.state.FilePath = e.state.DocumentPath.empty() ? e.FileDialog.FilterPatterns[0] : e.state.DocumentPath;
  SplitPathResult parts = SplitPath(e.state.FilePath);
  if (parts.Status != -1) {
    e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  std::string extension = parts.Extension;
  if (LowerAscii(extension) == ".kd!" && kind != 2) extension = defaultExtension;
  if (!e.state.DocumentPath.empty() && LowerAscii(extension) != ".txt" && kind != 2 && kind != 5) {
    defaultExtension = extension;
  }
  e.FileDialog.DialogDrive = parts.Folder.substr(0, 2);
  e.FileDialog.DialogStartFolder = parts.Folder;
  e.FileDialog.DialogFileName = JoinFileName(parts.BaseName, defaultExtension);
  ChooseFile(e);
  if (e.state.FilePath.empty()) return false;

  // The extent of the text: trailing blank lines are never written.
  int last = 0;
  e.MaxTextWidth = 0;
  for (int n = 1; n <= e.Lines.MaxLines(); ++n) {
    const int length = e.Lines.Length(n);
    if (length > 0) last = n;
    e.MaxTextWidth = std::max(e.MaxTextWidth, length);
  }
  e.Lines.LastLine = last;
  if (kind == 5) {
    // A picture is an export: no backup, and the document stays what it was.
    e.PictureFile = e.state.FilePath;
    return ExportPicture(e);
  }

  e.screen.WaitShown = true;
  e.ui().ScreenChanged();
  std::string bytes;
  if (kind == 2) {
    std::string password = e.ui().AskPassword();
    if (password.size() != 4) {
      e.screen.WaitShown = false;
      e.ui().ScreenChanged();
      return false;  // Esc: nothing is written
    }
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(e.Lines.LastLine));
    for (int n = 1; n <= e.Lines.LastLine; ++n) lines.push_back(e.Lines.Content(n));
    bytes = EncryptLines(lines, password, NewEncryptionRandom());
    std::fill(password.begin(), password.end(), '\0');
  } else {
    bytes = EncodeText(e, kind);
  }
  const bool written = WriteWithBackup(e, e.state.FilePath, bytes);
  e.screen.WaitShown = false;
  e.ui().ScreenChanged();
  if (!written) return false;

  e.state.DocumentPath = e.state.FilePath;
  e.screen.Status.lblFILE = " '" + e.state.DocumentPath + "'";
  SplitPathResult saved = SplitPath(e.state.DocumentPath);
  e.state.TitleName = JoinFileName(saved.BaseName, saved.Extension);
  e.lists.RecentFiles[1] = ListEntry{e.state.DocumentPath, MakeFileParams(lists::CurrentFileParams(e, kind))};
  if (e.lists.RecentCount < 1) e.lists.RecentCount = 1;
  e.state.Modified = false;
  e.SetTitle();
  lists::RefreshRecentMenu(e);
  e.ui().ScreenChanged();
  return true;
}

bool WriteWithBackup(Editor& e, const std::string& path, const std::string& bytes) {
  const QString target = QString::fromStdString(path);
  const SplitPathResult parts = SplitPath(path);
  const QString backup = QString::fromStdString(JoinFolder(parts.Folder, parts.BaseName + ".bak"));
  const bool makeBackup = QFileInfo(backup).absoluteFilePath() != QFileInfo(target).absoluteFilePath();

  // The new text goes to a temporary file beside the target first.
  QSaveFile out(target);
  out.setDirectWriteFallback(false);
  if (!out.open(QIODevice::WriteOnly)) {
    e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  if (out.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !out.flush()) {
    out.cancelWriting();
    e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  // Only now does the previous version make way: the old backup goes, the old file becomes
  // the backup.
  if (makeBackup) {
    QFileInfo oldBackup(backup);
    if (oldBackup.exists() || oldBackup.isSymLink()) {
      QFile::setPermissions(backup, QFile::permissions(backup) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
      if (!QFile::remove(backup)) {
        out.cancelWriting();
        e.ShowMessage(MessageId::FileInUse, MsgIcon::Error, MsgButtons::Ok);
        return false;
      }
    }
    if (QFileInfo::exists(target) && !QFile::rename(target, backup)) {
      out.cancelWriting();
      e.ShowMessage(MessageId::FileInUse, MsgIcon::Error, MsgButtons::Ok);
      return false;
    }
  }
  if (!out.commit()) {
    // The old text stays as the backup; put it back under its own name.
    if (makeBackup && !QFileInfo::exists(target)) QFile::rename(backup, target);
    e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
    return false;
  }
  return true;
}


}  // namespace files
}  // namespace kaldor
