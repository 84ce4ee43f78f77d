// The indexed texts of the interface: messages, prompts, titles and status words.
#pragma once

#include <array>
#include <string>

namespace kaldor {

enum InterfaceLanguage : int { kCyrillic = 0, kLatin = 1 };

// Entries of the message table by what they say (the number is the entry's index).
enum class MessageId : int {
  SaveChanges = 2,           // "Записать изменения?"
  NoFileOrAccess = 3,
  RecodeFromWin1251 = 4,
  BadFileAttributes = 5,
  RecodeToWin1251 = 6,
  BookmarkNotSet = 7,
  NoJump = 8,
  LineShorterNeedsFormat = 9,
  NotFound = 10,             // "Строка не найдена"
  ReplaceQuestion = 11,
  ReplaceTooLong = 12,
  Replaced = 13,
  Times = 14,
  BadBlock = 15,
  VisibleVerticalBlockOnly = 16,
  TablesOverwriteOnly = 17,
  LineCountChanged = 18,
  ToContinue = 19,
  SaveSettingsAndRestart = 20,
  RestoreLineCount = 21,
  SaveAndExit = 22,
  AccessError = 23,
  FileNotFound = 24,
  FileTruncated = 25,
  BadFile = 26,
  BadRecentList = 27,
  BadGroupList = 28,
  EnterFileName = 29,
  EnterSearchText = 30,
  SearchForward = 31,
  SearchBackward = 32,
  EnterOldText = 33,
  ReplaceTitle = 34,
  EnterNewText = 35,
  EnterLineLength = 36,
  LineLengthTitle = 37,
  EnterTabStep = 38,
  TabStepTitle = 39,
  WriteFile = 40,
  TextFile = 41,
  EncryptedFile = 42,
  ReadFile = 43,
  NewFile = 44,
  StatusVertical = 45,       // "ВЕРТ"
  StatusHorizontal = 46,     // "ГОРИ"
  StatusTab = 47,            // "Таб="
  StatusLength = 48,         // "Длина="
  CopyToBuffer = 49,
  PasteFromBuffer = 50,
  CutToBuffer = 51,
  CopyToClipboard = 52,
  PasteFromClipboard = 53,
  CutToClipboard = 54,
  AreYouSure = 55,
  ClipboardEmpty = 56,
  ClipboardBusy = 57,
  VisibleBlockOnly = 58,
  FileInUse = 59,
  LineBreakMismatch = 60,
  EnterLineNumber = 61,
  GoToLineTitle = 62,
  BufferLineTooLong = 63,
  LineTooLong = 64,          // "Слишком длинная строка"
  HorizontalBlockOnly = 65,
};

class MessageTable {
 public:
  // Writes entries 1..65 for the language; the others stay empty.
  void Fill(int language);
  // Replaces entry k (1..65) by a text held elsewhere (the Latin interface's fixed texts).
  void Set(int k, std::string text);
  // Entry k, or an empty string for an unfilled or out-of-range entry.
  const std::string& Text(int k) const;
  const std::string& Text(MessageId id) const { return Text(static_cast<int>(id)); }

 private:
  std::array<std::string, 100> entries_;
};

// Latin form of an interface text: each Cyrillic letter replaced by its Latin letter.
std::string TransliterateInterfaceText(const std::string& utf8);

// A text open only for reading: what the status bar says when a command would change it, and
// the mark the window title carries, in the interface language.
std::string ReadOnlyNote(int language);
std::string ReadOnlyTitleMark(int language);

}  // namespace kaldor
