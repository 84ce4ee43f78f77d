// The indexed texts of the interface: messages, prompts, titles and status words.
#pragma once

#include <array>
#include <string>

namespace kaldor {

enum InterfaceLanguage : int { kCyrillic = 0, kLatin = 1 };

// Entries of the message table by what they say.
enum MessageId : int {
  kMessageSaveChanges = 2,
  kMessageBookmarkNotSet = 7,
  kMessageNoJump = 8,
  kMessageAccessError = 23,
  kMessageFileNotFound = 24,
  kMessageFileTruncated = 25,
  kMessageBadFile = 26,
  kMessageBadRecentList = 27,
  kMessageBadGroupList = 28,
  kMessageWriteFile = 40,
  kMessageTextFile = 41,
  kMessageEncryptedFile = 42,
  kMessageReadFile = 43,
  kMessageNewFile = 44,
  kMessageAreYouSure = 55,
  kMessageFileInUse = 59,
  kMessageLineTooLong = 64,
};

class MessageTable {
 public:
  // Writes entries 1..65 for the language; the others stay empty.
  void Fill(int language);
  // Entry k, or an empty string for an unfilled or out-of-range entry.
  const std::string& Text(int k) const;

 private:
  std::array<std::string, 100> entries_;
};

// Latin form of an interface text: each Cyrillic letter replaced by its Latin letter.
std::string TransliterateInterfaceText(const std::string& utf8);

}  // namespace kaldor
