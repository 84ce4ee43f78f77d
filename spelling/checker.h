// The spelling checker: Hunspell with the Russian and the English dictionary, the words of this
// session to pass over and the user's own word list, and the caches that make a checked line
// or word cost nothing the next time. Words go in and out as Dos866 bytes; each dictionary gets
// them in its own encoding (the SET line of its .aff file).
//
// One checker may serve two threads: a background thread that checks lines, and the window's
// thread, which only asks the caches (KnownMisspelt) and never waits for a dictionary.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "spelling/words.h"

class Hunspell;

namespace kaldor::spelling {

// The .aff and .dic files of the two dictionaries; an empty name when it is not installed.
struct DictionaryFiles {
  std::string russianAff, russianDic, englishAff, englishDic;
  bool Russian() const { return !russianAff.empty(); }
  bool English() const { return !englishAff.empty(); }
  bool Any() const { return Russian() || English(); }
};

// Where dictionaries are looked for: the folders of the DICPATH variable (as the hunspell
// program reads it, separated by ':'), else /usr/share/hunspell.
std::vector<std::string> DictionaryFolders();
// ru_RU and en_US in the first folder that holds each.
DictionaryFiles FindDictionaries(const std::vector<std::string>& folders);
DictionaryFiles FindDictionaries();

// The Debian packages that bring the dictionaries (named in the messages when none is there).
inline constexpr std::string_view kDictionaryPackages = "hunspell-ru, hunspell-en-us";

class SpellChecker {
 public:
  SpellChecker();
  ~SpellChecker();
  SpellChecker(const SpellChecker&) = delete;
  SpellChecker& operator=(const SpellChecker&) = delete;

  // Reads the dictionaries (the first call only; later calls return what it found). False when
  // neither could be read.
  bool Load(const DictionaryFiles& files);
  // The dictionaries are read and at least one is there.
  bool Ready() const { return ready_.load(std::memory_order_acquire); }

  // Whether the word (Dos866) is right: in a dictionary, the user's list or the session's
  // words to pass over. False before Load.
  bool IsCorrect(std::string_view dosWord);
  // The misspelt words of a line, checked now where the caches do not know them. remember:
  // keep the line's answer (a window shows the line again; one pass over a file does not).
  std::vector<WordSpan> Misspelt(std::string_view line, bool remember = true);
  // The misspelt words of a line as far as the caches know them, without touching a
  // dictionary; complete is false when some word is still to be checked. A word that ends
  // just before the byte index `typing` (the word being typed at the cursor; -1 for none) is
  // left out: it is neither shown nor waited for until the cursor leaves it. When the line has
  // just been edited at the cursor (edited), a word not yet checked that the cursor touches
  // (typing at its start or inside it) is not waited for either: every key makes it anew.
  std::vector<WordSpan> KnownMisspelt(std::string_view line, bool& complete, int typing = -1, bool edited = false);
  // Up to max suggestions for a word (Dos866), best first, in Dos866; those with a character
  // the code page lacks are left out.
  std::vector<std::string> Suggestions(std::string_view dosWord, std::size_t max = 8);

  // "Пропустить везде": the word counts as right until the program ends.
  void IgnoreForSession(std::string_view dosWord);
  // The user's own words (UTF-8), e.g. as read from the word list.
  void AddOwnWord(const std::string& utf8Word);
  // A new session: no word passed over, no own word (the dictionaries stay read).
  void ForgetSessionWords();
  // Moves on whenever the words to pass over or the user's words change: what was drawn
  // before may be wrong now.
  unsigned Generation() const { return generation_.load(std::memory_order_acquire); }

 private:
  struct Dictionary;
  bool CheckWithDictionaries(const std::string& dosWord);
  std::optional<bool> CachedWord(const std::string& dosWord);
  void Forget();

  std::once_flag loadOnce_;
  std::atomic<bool> ready_{false};
  std::atomic<unsigned> generation_{0};
  std::mutex dictionaryMutex_;  // the Hunspell objects
  std::unique_ptr<Dictionary> russian_, english_;

  std::mutex cacheMutex_;  // everything below
  std::unordered_set<std::string> ignored_;     // Dos866
  std::unordered_set<std::string> ownWords_;    // Dos866
  std::vector<std::string> ownWordsUtf8_;       // also added to the dictionaries once read
  std::unordered_map<std::string, bool> words_;  // Dos866 word -> right
  std::unordered_map<std::string, std::vector<WordSpan>> lines_;  // line content -> misspelt
};

// The checker the editor's commands and its window share (one per program).
SpellChecker& SharedChecker();

// The user's word list: one word a line, UTF-8. Reads it into the checker (a missing file is an
// empty list). AppendOwnWord adds one word at its end; false when the file could not be written.
void ReadOwnWords(SpellChecker& checker, const std::string& path);
bool AppendOwnWord(const std::string& path, const std::string& utf8Word);

}  // namespace kaldor::spelling
