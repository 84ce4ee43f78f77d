// The indexed texts of the interface: messages, prompts, titles and status words.
#pragma once

#include <array>
#include <string>

namespace kaldor {

enum InterfaceLanguage : int { kCyrillic = 0, kLatin = 1 };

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
