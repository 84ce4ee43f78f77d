// Recent files, the file group and bookmarks.
//
// The recent list and the group live in two small text files beside the executable, one entry
// per line with CR LF line ends, in the quoted comma-separated form:
//   recent list (.fil):  "path","params"
//   group       (.fix):  slot,"path","params"
// where params are the 7 FileParams characters (the third one a raw byte 131..159).
// Bookmarks and the group positions are kept only for the run.
#include <QByteArray>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cmath>
#include <vector>

#include "lists/lists.h"

#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "core/object_names.h"
#include "texts/menu_table.h"

namespace kaldor {

namespace {


constexpr int kParamsLength = 7;
constexpr int kGroupItemTwips = 109;  // width of one character of the group chooser
constexpr int kGroupItemMinChars = 10;
const char* const kGroupCancelItem = "  (отмена)";

// No list line is anywhere near this long; a longer one is damage, not a path.
constexpr size_t kMaxListLine = 64 * 1024;

QString FromUtf8(const std::string& s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Characters of a name as shown (a stray byte of a name that is not UTF-8 counts as one).
int CharacterCount(const std::string& s) {
  int n = 0;
  for (unsigned char c : ReadableFileName(s))
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Reads a list file line by line. A line ends at CR LF, CR or LF; the last line may lack an
// end. A line longer than kMaxListLine is reported instead of being collected. A read error
// counts as the end of the file.
class ListReader {
 public:
  enum Result { kLine, kEnd, kTooLong };

  explicit ListReader(QFile& file) : file_(file) {}

  Result Next(std::string& line) {
    line.clear();
    for (;;) {
      if (pos_ >= buffer_.size() && !Fill()) return line.empty() ? kEnd : kLine;
      const char c = buffer_[pos_++];
      if (skipLf_) {
        skipLf_ = false;
        if (c == '\n') continue;
      }
      if (c == '\r' || c == '\n') {
        skipLf_ = c == '\r';
        return kLine;
      }
      if (line.size() >= kMaxListLine) return kTooLong;
      line.push_back(c);
    }
  }

 private:
  bool Fill() {
    buffer_ = file_.read(16 * 1024);
    pos_ = 0;
    return !buffer_.isEmpty();
  }

  QFile& file_;
  QByteArray buffer_;
  qsizetype pos_ = 0;
  bool skipLf_ = false;
};

struct Field {
  std::string text;
  bool quoted = false;
};

// Splits one list line into its comma-separated fields. A quoted field runs to the next
// double quote (a quote cannot be part of a field); blanks around fields are ignored. False
// for an unterminated quote, text after a closing quote, or more than maxFields fields.
bool SplitFields(const std::string& line, size_t maxFields, std::vector<Field>& fields) {
  fields.clear();
  size_t i = 0;
  const size_t n = line.size();
  auto skipBlanks = [&] {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  for (;;) {
    if (fields.size() == maxFields) return false;
    Field f;
    skipBlanks();
    if (i < n && line[i] == '"') {
      f.quoted = true;
      const size_t close = line.find('"', i + 1);
      if (close == std::string::npos) return false;
      f.text = line.substr(i + 1, close - i - 1);
      i = close + 1;
      skipBlanks();
    } else {
      const size_t comma = line.find(',', i);
      const size_t end = comma == std::string::npos ? n : comma;
      f.text = line.substr(i, end - i);
      while (!f.text.empty() && (f.text.back() == ' ' || f.text.back() == '\t')) f.text.pop_back();
      i = end;
    }
    fields.push_back(std::move(f));
    if (i >= n) return true;
    if (line[i] != ',') return false;
    ++i;
  }
}

bool IsBlank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// A name and parameters the lists accept: more than 3 characters of name, valid parameters.
// A name that holds a double quote, a line end or NUL cannot be kept in a list file.
bool IsValidEntry(const std::string& name, const std::string& params) {
  FileParamsValue value;
  return CharacterCount(name) > 3 && name.find_first_of(std::string("\"\r\n\0", 4)) == std::string::npos &&
         ParseFileParams(params, value);
}

// `"name","params"`; fields written without quotes read alike (the comma-separated form's
// reader takes both).
bool ParseRecentLine(const std::string& line, ListEntry& entry) {
  std::vector<Field> f;
  if (!SplitFields(line, 2, f) || f.size() != 2) return false;
  if (!IsValidEntry(f[0].text, f[1].text)) return false;
  entry.Name = f[0].text;
  entry.Params = f[1].text;
  return true;
}

// `slot,"name","params"`
bool ParseGroupLine(const std::string& line, int& slot, ListEntry& entry) {
  std::vector<Field> f;
  if (!SplitFields(line, 3, f) || f.size() != 3 || f[0].quoted || !f[1].quoted || !f[2].quoted)
    return false;
  const std::string& number = f[0].text;
  if (number.empty() || number.size() > 5 ||
      number.find_first_not_of("0123456789") != std::string::npos)
    return false;
  slot = std::stoi(number);
  if (slot < 1 || slot > kGroupSlots) return false;
  if (!IsValidEntry(f[1].text, f[2].text)) return false;
  entry.Name = f[1].text;
  entry.Params = f[2].text;
  return true;
}

std::string GroupItemText(int slot, const std::string& name) {
  return std::string(1, static_cast<char>('0' + slot)) + ") " + ReadableFileName(name);
}

// Writes text to path through a temporary file in the same folder that replaces the old file
// only once it is complete. Errors are ignored: the old file then stays as it was.
void WriteListFile(const std::string& path, const std::string& text) {
  // The configuration folder of an installed copy is made on the first write.
  QDir().mkpath(QFileInfo(FromUtf8(path)).absolutePath());
  QSaveFile file(FromUtf8(path));
  if (!file.open(QIODevice::WriteOnly)) return;
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    file.cancelWriting();
    return;
  }
  file.commit();
}

bool FileExists(const std::string& path) {
  QFileInfo info(FromUtf8(path));
  return info.exists() && !info.isDir();
}

void DeleteFile(const std::string& path) { QFile::remove(FromUtf8(path)); }

}  // namespace

// --- FileParams ------------------------------------------------------------------------

std::string MakeFileParams(const FileParamsValue& value) {
  // Out-of-range values are brought into range: a list file must always read back.
  const int kind = std::clamp(value.LoadKind, 1, 4);
  const int options = std::clamp(value.FileOptions, -2, 7);
  const int tab = std::clamp(value.TabStep, 4, 32);
  const int length = std::clamp(value.MaxLineLen, 32, 1024);
  std::string s;
  s += static_cast<char>('0' + kind);
  s += static_cast<char>('C' + options);
  s += static_cast<char>(static_cast<unsigned char>(127 + tab));
  const std::string digits = std::to_string(length);
  s += std::string(4 - digits.size(), '0') + digits;
  return s;
}

bool ParseFileParams(const std::string& params, FileParamsValue& value) {
  if (params.size() != kParamsLength) return false;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(params[i]); };
  const int kind = byte(0) - '0';
  const int options = byte(1) - 'C';
  const int tab = byte(2) - 127;
  int length = 0;
  for (size_t i = 3; i < kParamsLength; ++i) {
    if (byte(i) < '0' || byte(i) > '9') return false;
    length = length * 10 + (byte(i) - '0');
  }
  if (kind < 1 || kind > 4 || options < -2 || options > 7 || tab < 4 || tab > 32 || length < 32 ||
      length > 1024)
    return false;
  value.LoadKind = kind;
  value.FileOptions = options;
  value.TabStep = tab;
  value.MaxLineLen = length;
  return true;
}

namespace lists {

// --- List files --------------------------------------------------------------------------

namespace {
// Reads the non-blank lines of a list file and hands each to take, which returns false for a
// damaged line; reading also ends when enough() holds. Returns true when a damaged or
// overlong line was met. A missing or unreadable file reads as empty.
template <typename Take, typename Enough>
bool ReadListFile(const std::string& path, Take take, Enough enough) {
  if (!FileExists(path)) return false;
  QFile file(FromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  ListReader reader(file);
  std::string line;
  while (!enough()) {
    const ListReader::Result r = reader.Next(line);
    if (r == ListReader::kEnd) return false;
    if (r != ListReader::kLine) return true;
    if (IsBlank(line)) continue;
    if (!take(line)) return true;
  }
  return false;
}

// The recent list file's text: one line per entry a list file can give back.
std::string RecentListText(const FileLists& lists) {
  std::string text;
  for (int i = 1; i <= std::min(lists.RecentCount, kRecentMax); ++i) {
    const ListEntry& entry = lists.RecentFiles[static_cast<size_t>(i)];
    if (entry.Name.empty() || !IsValidEntry(entry.Name, entry.Params)) continue;
    text += "\"" + entry.Name + "\",\"" + entry.Params + "\"\r\n";
  }
  return text;
}
}  // namespace

void LoadRecentList(Editor& e) {
  std::array<ListEntry, 17> read{};
  int count = 0;
  bool damaged = false;
  if (FileExists(e.FilPath())) {
    QFile file(FromUtf8(e.FilPath()));
    if (file.open(QIODevice::ReadOnly)) {
      ListReader reader(file);
      std::string line;
      // A damaged entry is skipped; the entries around it stay.
      for (ListReader::Result r; (r = reader.Next(line)) != ListReader::kEnd;) {
        if (r == ListReader::kTooLong) {
          damaged = true;
          break;  // the rest of an overlong line cannot be told from the next entries
        }
        if (IsBlank(line)) continue;
        ListEntry entry;
        if (!ParseRecentLine(line, entry)) {
          damaged = true;
          continue;
        }
        // Entries beyond the sixteenth are left out.
        if (count < kRecentMax) read[static_cast<size_t>(++count)] = std::move(entry);
      }
    }
  }
  lists::State(e).RecentFiles = std::move(read);
  lists::State(e).RecentCount = count;
  if (damaged) {
    e.ShowMessage(MessageId::BadRecentList, MsgIcon::Error, MsgButtons::Ok);
    // The file keeps the valid entries only, so the message shows once.
    if (count > 0) {
      WriteListFile(e.FilPath(), RecentListText(lists::State(e)));
    } else {
      DeleteFile(e.FilPath());
    }
  }
}

void LoadGroupList(Editor& e) {
  lists::State(e).GroupItems[0] = kGroupCancelItem;
  for (int j = 1; j <= kGroupSlots; ++j)
    lists::State(e).GroupItems[static_cast<size_t>(j)] = std::string(1, static_cast<char>('0' + j)) + ")";
  lists::State(e).GroupListWidth = kGroupItemTwips * kGroupItemMinChars;
  if (!FileExists(e.FixPath())) return;  // the chooser keeps its bare digits
  int valid = 0;
  const bool damaged = ReadListFile(
      e.FixPath(),
      [&](const std::string& line) {
        int slot = 0;
        ListEntry entry;
        if (!ParseGroupLine(line, slot, entry)) return false;
        lists::State(e).GroupFiles[static_cast<size_t>(slot)] = std::move(entry);
        ++valid;
        return true;
      },
      [&] { return valid >= kGroupSlots; });
  if (damaged) {
    e.ShowMessage(MessageId::BadGroupList, MsgIcon::Error, MsgButtons::Ok);
    DeleteFile(e.FixPath());
  }
  // The chooser shows what the group holds, also the slots kept from before a damaged line.
  int longest = CharacterCount(lists::State(e).GroupItems[0]);
  for (int j = 1; j <= kGroupSlots; ++j) {
    std::string& item = lists::State(e).GroupItems[static_cast<size_t>(j)];
    item = GroupItemText(j, lists::State(e).GroupFiles[static_cast<size_t>(j)].Name);
    longest = std::max(longest, CharacterCount(item));
  }
  lists::State(e).GroupListWidth = kGroupItemTwips * std::max(longest, kGroupItemMinChars);
}

void SaveLists(Editor& e) {
  // Entries a list file could not give back (a name with a double quote, say) are left out,
  // so that one odd entry never makes the whole list unreadable at the next start.
  if (lists::State(e).RecentCount > 0) WriteListFile(e.FilPath(), RecentListText(lists::State(e)));
  bool anySlot = false;
  std::string text;
  for (int k = 1; k <= kGroupSlots; ++k) {
    const ListEntry& entry = lists::State(e).GroupFiles[static_cast<size_t>(k)];
    if (entry.Name.empty()) continue;
    anySlot = true;
    if (!IsValidEntry(entry.Name, entry.Params)) continue;
    text += std::to_string(k) + ",\"" + entry.Name + "\",\"" + entry.Params + "\"\r\n";
  }
  if (anySlot) WriteListFile(e.FixPath(), text);
}

// --- Recent files ----------------------------------------------------------------------

void AddRecentFile(Editor& e, const std::string& path) {
  auto& recent = lists::State(e).RecentFiles;
  int& count = lists::State(e).RecentCount;
  count = std::clamp(count, 0, kRecentMax);
  int position = 0;
  for (int i = 1; i <= count; ++i) {
    if (recent[static_cast<size_t>(i)].Name == path) {
      position = i;
      break;
    }
  }
  if (position == 0) {
    if (count < kRecentMax) ++count;
    position = count;
  }
  for (int i = position; i >= 2; --i) recent[static_cast<size_t>(i)] = recent[static_cast<size_t>(i - 1)];
  if (position > 1) recent[1] = ListEntry{};
  // The menu follows at once; a caller that fills entry 1 refreshes it again.
  RefreshRecentMenu(e);
}

void RefreshRecentMenu(Editor& e) {
  e.ui().SetMenuEnabled(object_names::menu::kRecentMenu, lists::State(e).RecentCount > 0);
  for (int i = 1; i <= std::min(lists::State(e).RecentCount, kRecentMax); ++i) {
    const std::string item = RecentItemName(i);
    e.ui().SetMenuCaption(item, ReadableFileName(lists::State(e).RecentFiles[static_cast<size_t>(i)].Name));
    e.ui().SetMenuEnabled(item, true);
  }
}

// --- File group --------------------------------------------------------------------------

namespace {
// Puts the cursor at a remembered place: the line when it lies in the store, the column when
// it lies within the line length. The window is shifted so that the remembered line stays the
// cursor's line even when the window has fewer rows than when the place was taken.
bool RestorePosition(Editor& e, const SavedPosition& p) {
  bool moved = false;
  const int maxLines = e.Lines.MaxLines();
  if (p.TopOffset + p.CursorRow <= maxLines && p.TopOffset >= 0 && p.CursorRow >= 1) {
    e.state.TopOffset = p.TopOffset;
    e.state.CursorRow = p.CursorRow;
    const int rows = std::max(e.state.Rows, 1);
    if (e.state.CursorRow > rows) {
      e.state.TopOffset += e.state.CursorRow - rows;
      e.state.CursorRow = rows;
    }
    const int highestTop = std::max(maxLines - rows, 0);
    if (e.state.TopOffset > highestTop) {
      e.state.CursorRow += e.state.TopOffset - highestTop;
      e.state.TopOffset = highestTop;
    }
    e.RenewLineOnEntry();
    moved = true;
  }
  if (p.ColOffset + p.CursorCol <= e.settings.MaxLineLen && p.ColOffset >= 0 && p.CursorCol >= 1) {
    e.state.ColOffset = p.ColOffset;
    e.state.CursorCol = p.CursorCol;
    moved = true;
  }
  if (moved) e.state.RedrawNeeded = true;
  return moved;
}

SavedPosition CurrentPosition(const EditorState& state) {
  return SavedPosition{state.TopOffset, state.CursorRow, state.ColOffset, state.CursorCol};
}
}  // namespace

void StoreGroupPosition(Editor& e, int direction) {
  const int slot = lists::State(e).GroupIndex;
  if (slot < 1 || slot > kGroupSlots) return;
  SavedPosition& stored = lists::State(e).GroupPositions[static_cast<size_t>(slot)];
  if (direction > 0) {
    stored = CurrentPosition(e.state);
  } else if (stored.IsSet()) {
    RestorePosition(e, stored);
  }
}

void AddToGroup(Editor& e) {
  BlinkPause pause(e);
  const std::vector<std::string> items(lists::State(e).GroupItems.begin(), lists::State(e).GroupItems.end());
  const UiServices::GroupListAnswer answer = e.ui().ShowGroupList(items);
  const int k = answer.item;
  if (k >= 1 && k <= kGroupSlots) {
    lists::State(e).GroupFiles[static_cast<size_t>(k)] = lists::State(e).RecentFiles[1];
    if (!answer.byDigit) lists::State(e).GroupIndex = k;
    lists::State(e).GroupItems[static_cast<size_t>(k)] = GroupItemText(k, lists::State(e).GroupFiles[static_cast<size_t>(k)].Name);
    int longest = 0;
    for (const std::string& item : lists::State(e).GroupItems) longest = std::max(longest, CharacterCount(item));
    lists::State(e).GroupListWidth = kGroupItemTwips * std::max(longest, kGroupItemMinChars);
  }
}

// --- Bookmarks ---------------------------------------------------------------------------

void SetBookmark(Editor& e, int index) {
  if (index < 1 || index > kGroupSlots) return;
  lists::State(e).Bookmarks[static_cast<size_t>(index)] = CurrentPosition(e.state);
}

void GoToBookmark(Editor& e, int index) {
  if (index < 1 || index > kGroupSlots) return;
  lists::State(e).ReturnPosition = CurrentPosition(e.state);
  const SavedPosition& mark = lists::State(e).Bookmarks[static_cast<size_t>(index)];
  if (mark.IsSet()) {
    RestorePosition(e, mark);
  } else {
    e.ShowMessage(MessageId::BookmarkNotSet, MsgIcon::Error, MsgButtons::Ok);
  }
}

void GoBack(Editor& e) {
  if (lists::State(e).ReturnPosition.IsSet()) {
    RestorePosition(e, lists::State(e).ReturnPosition);
  } else {
    e.ShowMessage(MessageId::NoJump, MsgIcon::Error, MsgButtons::Ok);
  }
}

void ClearBookmarks(Editor& e) { lists::State(e).Bookmarks = {}; }

}  // namespace lists
}  // namespace kaldor
