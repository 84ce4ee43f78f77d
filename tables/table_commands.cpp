/*
 * Runs the table menu commands on top of the grid finder, the format writers and the CSV reader.
 * Export finds the table at the cursor or in the shown block, asks the export dialog, writes the
 * chosen format and hands it to the clipboard as UTF-16 or to a file chosen in the file dialog.
 * Import gets UTF-8 text from the clipboard or a file, picks the delimiter, parses the records and
 * draws them as a box table. It checks the table's width and height against the text before
 * inserting it at the cursor as one edit. Every Russian message passes through TableText, so a
 * Latin interface shows it transliterated.
 */
#include "tables/table_choices.h"
#include "tables/table_commands.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/dos866.h"
#include "core/edit_scope.h"
#include "files/files.h"
#include "files/files_state.h"
#include "files/paths.h"
#include "files/safe_write.h"
#include "tables/csv_import.h"
#include "tables/grid.h"

namespace kaldor::tables {

namespace {

// Caps the import width together with the editor's line length setting.
constexpr int kLongestTableLine = 1024;

void ShowText(Editor& e, const std::string& cyrillic, MsgIcon icon) {
  e.ui().MessageBox(TableText(e.InterfaceLanguage, cyrillic), icon, MsgButtons::Ok);
}

// The lambda holds the editor by reference and returns views into its line storage, so the
// LineSource must not outlive the editor or a change to its lines.
LineSource EditorLines(const Editor& e) {
  return [&e](int n) -> std::string_view { return e.Lines.Content(n); };
}

// The table to export: the one around the cursor, or with a block shown, the first table that
// lies in the block's lines (and, for a rectangle, its columns).
GridResult FindTableToExport(const Editor& e, RowMode mode) {
  const BlockCorner& start = e.block.BlockStart;
  const BlockCorner& end = e.block.BlockEnd;
  // A block counts only with a real first line and an end not above its start; otherwise the table
  // around the cursor is used.
  const bool blockShown = e.block.BlockVisible && start.Line > 0 && end.Line >= start.Line;
  if (!blockShown) return FindTableAt(EditorLines(e), e.Lines.LastLine, e.AbsLine(), e.AbsCol(), mode);
  for (GridResult& found : FindAllTables(EditorLines(e), e.Lines.LastLine, mode)) {
    // A drawing that is no grid has no table, so its error position serves as all four edges, and
    // a faulty drawing inside the block is returned and its error reported.
    int top = found.error.line, bottom = found.error.line, left = found.error.col, right = found.error.col;
    if (found.table) {
      top = found.table->top, bottom = found.table->bottom, left = found.table->left, right = found.table->right;
    }
    const bool linesMeet = top <= end.Line && bottom >= start.Line;
    // A block of whole lines covers every column, so only the lines must meet.
    const bool columnsMeet = e.block.BlockHorizontal || (left <= end.Column && right >= start.Column);
    if (linesMeet && columnsMeet) return std::move(found);
  }
  // With no table meeting the block, the error has no position (0, 0).
  return GridResult{std::nullopt, GridError{GridProblem::NoTable, 0, 0}};
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  // Each UTF-8 byte yields at most one UTF-16 unit: a 4-byte sequence gives a 2-unit surrogate
  // pair, so the buffer never overflows.
  std::u16string out(utf8.size(), u'\0');  // never more units than bytes
  char16_t* unit = out.data();
  size_t pos = 0;
  while (pos < utf8.size()) {
    const unsigned char b = static_cast<unsigned char>(utf8[pos]);
    if (b < 0x80) {
      *unit++ = b;
      ++pos;
      continue;
    }
    char32_t cp = 0;
    const int length = ReadUtf8(utf8, pos, cp);
    // A byte that starts no valid sequence becomes U+FFFD, and the scan resumes at the next byte.
    if (length == 0) {
      cp = 0xFFFD;
      ++pos;
    } else {
      pos += static_cast<size_t>(length);
    }
    // Example: U+1F600 gives 0xF600 after subtracting 0x10000, so the units are 0xD800 + 0x3D =
    // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      *unit++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *unit++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      *unit++ = static_cast<char16_t>(cp);
    }
  }
  out.resize(static_cast<size_t>(unit - out.data()));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    char32_t cp = text[k];
    // A high surrogate followed by a low one combines, so 0xD83D 0xDE00 gives back 0x1F600; any
    // surrogate left unpaired becomes U+FFFD.
    if (cp >= 0xD800 && cp < 0xDC00 && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[k + 1] - 0xDC00);
      ++k;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string FormatFilterName(TableFormat format) {
  switch (format) {
    case TableFormat::Csv: return "CSV (.csv)";
    case TableFormat::Tsv: return "TSV (.tsv)";
    case TableFormat::Markdown: return "Markdown (.md)";
    case TableFormat::Html: return "HTML (.html)";
  }
  return {};
}

// The file dialog for an export, proposing the document's name with the format's extension.
// "" when cancelled.
std::string AskExportFile(Editor& e, TableFormat format) {
  // The dialog request lives in the shared files state and must be filled before ChooseFile reads
  // it.
  FileDialogRequest& dialog = files::State(e).FileDialog;
  const std::string extension(TableFormatExtension(format));
  dialog.DialogTitle = e.messages.Text(MessageId::WriteFile);
  dialog.FilterPatterns = {"*" + extension};
  dialog.FilterNames = {FormatFilterName(format)};
  dialog.FilterIndex = 1;
  // Without a document path the pattern itself is split, so the proposed name still gets the
  // format's extension.
  const SplitPathResult parts = SplitPath(e.state.DocumentPath.empty() ? "*" + extension : e.state.DocumentPath);
  if (!parts.ok()) return {};
  dialog.DialogDrive = parts.Folder.substr(0, 2);
  dialog.DialogStartFolder = parts.Folder;
  dialog.DialogFileName = JoinFileName(parts.BaseName, extension);
  return files::ChooseFile(e);
}

// The file dialog for an import: CSV, TSV or any file. "" when cancelled.
std::string AskImportFile(Editor& e) {
  FileDialogRequest& dialog = files::State(e).FileDialog;
  dialog.DialogTitle = e.messages.Text(MessageId::ReadFile);
  dialog.FilterPatterns = {"*.csv", "*.tsv", "*.*"};
  dialog.FilterNames = {"CSV (.csv)", "TSV (.tsv)", TableText(e.InterfaceLanguage, "Все файлы") + " (*.*)"};
  dialog.FilterIndex = 1;
  const SplitPathResult parts = SplitPath(e.state.DocumentPath.empty() ? "*.csv" : e.state.DocumentPath);
  if (!parts.ok()) return {};
  dialog.DialogDrive = parts.Folder.substr(0, 2);
  dialog.DialogStartFolder = parts.Folder;
  dialog.DialogFileName = "*.csv";
  return files::ChooseFile(e);
}


bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  // The file is appended to bytes in 64 KiB pieces; an empty file succeeds with nothing added.
  char chunk[65536];
  size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
  // fread returning 0 means either end of file or an error; ferror tells them apart.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool WriteExport(const std::string& path, const std::string& bytes) {
  files::PendingFile file;
  // The steps short-circuit, so a failed Open or Write never reaches Commit.
  return file.Open(files::ResolveWriteTarget(path)) && file.Write(bytes) && file.Commit();
}

}  // namespace

std::string TableText(int interfaceLanguage, const std::string& cyrillic) {
  return interfaceLanguage == kLatin ? TransliterateInterfaceText(cyrillic) : cyrillic;
}

TableDialogTexts TableDialogTextsFor(int interfaceLanguage) {
  auto t = [&](const char* cyrillic) { return TableText(interfaceLanguage, cyrillic); };
  TableDialogTexts texts;
  texts.ExportCaption = t("Вывод таблицы");
  texts.Where = t("Куда");
  texts.ToFile = t("В файл");
  texts.ToClipboard = t("В Clipboard");
  texts.MergeRows = t("Строки между линиями - одна строка таблицы");
  texts.ImportCaption = t("Ввод таблицы");
  texts.Source = t("Откуда");
  texts.FromFile = t("Из файла CSV или TSV");
  texts.FromClipboard = t("Из Clipboard");
  texts.Lines = t("Линии таблицы");
  texts.SingleLines = t("Одинарные линии");
  texts.DoubleLines = t("Двойные линии");
  texts.HeaderRule = t("Линия после первой строки");
  texts.Delimiter = t("Разделитель");
  texts.DelimiterAuto = t("Определить");
  texts.DelimiterComma = t("Запятая");
  texts.DelimiterSemicolon = t("Точка с запятой");
  texts.DelimiterTab = t("Табуляция");
  texts.Ok = t("Выбрать");
  texts.Cancel = t("Отменить");
  return texts;
}

void ExportTable(Editor& e, TableFormat format) {
  // The table is found before the dialog opens, so a drawing that is no grid is reported without
  // asking anything.
  GridResult found = FindTableToExport(e, RowMode::EachLine);
  if (!found.table) {
    ShowText(e, GridErrorText(found.error), MsgIcon::Error);
    return;
  }
  TableExportChoice choice;
  if (!e.ui().ShowTableExportDialog(e.InterfaceLanguage, choice)) return;
  if (choice.mergeRows) {
    // Merging rows changes the grid, so the table is found again and can fail on its own.
    found = FindTableToExport(e, RowMode::MergeBetweenRules);
    if (!found.table) {
      ShowText(e, GridErrorText(found.error), MsgIcon::Error);
      return;
    }
  }
  const std::string text = WriteTable(*found.table, format);
  if (choice.toClipboard) {
    // Only the HTML format also fills the clipboard's HTML form; the others pass an empty string.
    const std::string html = format == TableFormat::Html ? text : std::string();
    if (e.ui().PutClipboardTable(Utf8ToUtf16(text), html) != ClipboardStatus::Ok) {
      e.ShowMessage(MessageId::ClipboardBusy, MsgIcon::Warning, MsgButtons::Ok);
    }
    return;
  }
  const std::string path = AskExportFile(e, format);
  if (path.empty()) return;
  if (!WriteExport(path, text)) e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
}

void ExportCsv(Editor& e) { ExportTable(e, TableFormat::Csv); }
void ExportTsv(Editor& e) { ExportTable(e, TableFormat::Tsv); }
void ExportMarkdown(Editor& e) { ExportTable(e, TableFormat::Markdown); }
void ExportHtml(Editor& e) { ExportTable(e, TableFormat::Html); }

void ImportTable(Editor& e) {
  TableImportChoice choice;
  if (!e.ui().ShowTableImportDialog(e.InterfaceLanguage, choice)) return;
  std::string utf8;
  if (choice.fromClipboard) {
    std::u16string clip;
    // Ok falls through to the conversion; NoText and Busy each end the command with their own
    // message.
    switch (e.ui().GetClipboardText(clip)) {
      case ClipboardStatus::Ok: break;
      case ClipboardStatus::NoText:
        e.ShowMessage(MessageId::ClipboardEmpty, MsgIcon::Information, MsgButtons::Ok);
        return;
      case ClipboardStatus::Busy:
        e.ShowMessage(MessageId::ClipboardBusy, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    utf8 = Utf16ToUtf8(clip);
  } else {
    const std::string path = AskImportFile(e);
    if (path.empty()) return;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
      e.ShowMessage(MessageId::NoFileOrAccess, MsgIcon::Error, MsgButtons::Ok);
      return;
    }
    // File bytes go through CsvBytesToUtf8 so that the parser always sees UTF-8, as clipboard text
    // does.
    utf8 = CsvBytesToUtf8(bytes);
  }
  // A delimiter of 0 means the dialog's automatic choice, so it is found from the text.
  const char delimiter = choice.delimiter != 0 ? choice.delimiter : SniffDelimiter(utf8);
  const std::vector<CsvRecord> records = ParseCsv(utf8, delimiter);
  if (records.empty()) {
    ShowText(e, "Нет данных для таблицы", MsgIcon::Information);
    return;
  }
  BoxTable table = DrawBoxTable(records, choice.doubleLines ? BoxLines::Double : BoxLines::Single, choice.headerRule);
  const int line = e.AbsLine(), col = e.AbsCol();
  const int widest = std::min(e.settings.MaxLineLen, kLongestTableLine);
  // The indent of col - 1 spaces counts toward the width: at column 11 a 60-wide table needs 70.
  const int width = col - 1 + table.width;
  if (width > widest) {
    ShowText(e, "Таблица шире длины строки: " + std::to_string(width) + " > " + std::to_string(widest), MsgIcon::Error);
    return;
  }
  const int height = static_cast<int>(table.lines.size());
  const int freeLines = e.Lines.MaxLines() - std::max(e.Lines.LastLine, line - 1);
  if (height > freeLines) {
    ShowText(e, "Таблица длиннее свободных строк: " + std::to_string(height) + " > " + std::to_string(freeLines),
             MsgIcon::Error);
    return;
  }
  {
    // The scope makes the insertion a single edit; all refusals happen before it, so a refused
    // table changes nothing.
    EditScope scope(e);
    const std::string indent(static_cast<size_t>(col - 1), ' ');
    if (col > 1) {
      // Each drawn line is shifted right so the table starts in the cursor's column.
      for (std::string& l : table.lines) l.insert(0, indent);
    }
    e.Lines.InsertLines(line, std::move(table.lines));
    e.RenewLineOnEntry();
    e.state.RedrawNeeded = true;
  }
  // Settle runs after the scope has closed, once the edit is complete.
  e.Settle();
  // The count of replaced characters is reported only after the table is already inserted.
  if (table.replaced > 0) {
    ShowText(e, "Заменено на ? знаков, которых нет в кодовой странице 866: " + std::to_string(table.replaced),
             MsgIcon::Warning);
  }
}

}  // namespace kaldor::tables
