/*
 * Puts up to two Hunspell dictionaries behind caches of answers for single words and for whole
 * lines, and picks the dictionary by the script of each word. Words arrive as Dos866 bytes and are
 * turned into UTF-8, then into each dictionary's own encoding. dictionaryMutex_ guards the
 * Hunspell objects and cacheMutex_ guards the caches and word lists. No dictionary is consulted
 * while cacheMutex_ is held, so KnownMisspelt waits only for cache work. generation_ moves on with
 * every change to the lists, and Misspelt keeps a line's answer only if it did not move in the
 * meantime.
 */
#include "spelling/checker.h"

#include <hunspell/hunspell.hxx>
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/dos866.h"

namespace kaldor::spelling {

namespace {

// The caches are dropped whole when they grow past these sizes (a long session over many
// texts); what is on screen is checked again at once.
constexpr std::size_t kMaxCachedWords = 200000;
constexpr std::size_t kMaxCachedLines = 20000;

// Converts between UTF-8 and a dictionary's own encoding with iconv; a text that does not
// convert gives "".
std::string Convert(const std::string& text, const char* to, const char* from) {
  // A conversion descriptor is opened and closed on each call, so no iconv state is shared between
  // threads.
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  // The output buffer allows 4 bytes per input byte plus 8. For "abc" that is 20 bytes. A single
  // iconv call does all the work, so output that does not fit ends in an error as well.
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  // An invalid or incomplete sequence also gives "". Spell then reports the word as wrong, and
  // Suggest returns nothing.
  if (r == static_cast<std::size_t>(-1)) return {};
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

// One Hunspell dictionary and its encoding.
struct SpellChecker::Dictionary {
  Dictionary(const std::string& aff, const std::string& dic) : hunspell(aff.c_str(), dic.c_str()) {
    encoding = hunspell.get_dict_encoding();
    // An empty encoding name is also taken as UTF-8, and the text is passed through unchanged.
    utf8 = encoding == "UTF-8" || encoding == "utf-8" || encoding.empty();
  }
  std::string ToDictionary(const std::string& utf8Text) const {
    return utf8 ? utf8Text : Convert(utf8Text, encoding.c_str(), "UTF-8");
  }
  std::string FromDictionary(const std::string& text) const {
    return utf8 ? text : Convert(text, "UTF-8", encoding.c_str());
  }
  bool Spell(const std::string& utf8Text) {
    const std::string word = ToDictionary(utf8Text);
    return !word.empty() && hunspell.spell(word);
  }
  std::vector<std::string> Suggest(const std::string& utf8Text) {
    std::vector<std::string> out;
    const std::string word = ToDictionary(utf8Text);
    if (word.empty()) return out;
    for (const std::string& s : hunspell.suggest(word)) out.push_back(FromDictionary(s));
    return out;
  }
  // Adds a word the dictionary does not know; RemoveAdded takes back every word added so
  // (never one of the dictionary's own).
  void Add(const std::string& utf8Text) {
    const std::string word = ToDictionary(utf8Text);
    // A word the dictionary already accepts is not recorded, so RemoveAdded can never take out one
    // of the dictionary's own words, and a repeated word is added only once.
    if (word.empty() || hunspell.spell(word)) return;
    hunspell.add(word);
    added.push_back(word);
  }
  void RemoveAdded() {
    for (const std::string& word : added) hunspell.remove(word);
    added.clear();
  }

  Hunspell hunspell;
  std::vector<std::string> added;
  std::string encoding;
  bool utf8 = true;
};

std::vector<std::string> DictionaryFolders() {
  std::vector<std::string> folders;
  // When DICPATH is set, even to an empty value, only its folders are used and the default folder
  // is not added.
  const char* variable = std::getenv("DICPATH");
  if (variable != nullptr) {
    std::string list = variable;
    std::size_t start = 0;
    while (start <= list.size()) {
      // Empty pieces are skipped. "a::b:" gives "a" and "b": the piece at start 2 ends at colon 2,
      // and the last start, 5, equals the length and yields nothing.
      const std::size_t colon = std::min(list.find(':', start), list.size());
      if (colon > start) folders.push_back(list.substr(start, colon - start));
      start = colon + 1;
    }
    return folders;
  }
  folders.push_back("/usr/share/hunspell");
  return folders;
}

DictionaryFiles FindDictionaries(const std::vector<std::string>& folders) {
  DictionaryFiles files;
  const auto find = [&folders](const char* name, std::string& aff, std::string& dic) {
    for (const std::string& folder : folders) {
      const std::string base = folder + "/" + name;
      std::error_code ec;
      // A folder counts only when both files are regular files. Each language takes the first
      // folder that has its pair, so the two dictionaries may come from different folders.
      if (std::filesystem::is_regular_file(base + ".aff", ec) &&
          std::filesystem::is_regular_file(base + ".dic", ec)) {
        aff = base + ".aff";
        dic = base + ".dic";
        return;
      }
    }
  };
  find("ru_RU", files.russianAff, files.russianDic);
  find("en_US", files.englishAff, files.englishDic);
  return files;
}

DictionaryFiles FindDictionaries() { return FindDictionaries(DictionaryFolders()); }

SpellChecker::SpellChecker() = default;
SpellChecker::~SpellChecker() = default;

bool SpellChecker::Load(const DictionaryFiles& files) {
  // Callers that arrive while the first call runs wait for it to finish. Later calls skip the body
  // and ignore their files argument.
  std::call_once(loadOnce_, [&] {
    std::lock_guard lock(dictionaryMutex_);
    if (files.Russian()) russian_ = std::make_unique<Dictionary>(files.russianAff, files.russianDic);
    if (files.English()) english_ = std::make_unique<Dictionary>(files.englishAff, files.englishDic);
    std::vector<std::string> own;
    {
      std::lock_guard cache(cacheMutex_);
      // The own words are copied while cacheMutex_ is held and added after it is released, so
      // cache readers never wait on Hunspell. dictionaryMutex_ stays held throughout.
      own = ownWordsUtf8_;
      // Room for the words of a long text at once: the table never grows while a text is
      // checked. Made with the dictionaries, so a session that never checks does not hold it.
      words_.reserve(kMaxCachedWords / 2);
    }
    for (const std::string& w : own) {
      if (russian_) russian_->Add(w);
      if (english_) english_->Add(w);
    }
    // The release store makes a thread that sees Ready() true also see the finished dictionary
    // objects.
    ready_.store(russian_ != nullptr || english_ != nullptr, std::memory_order_release);
  });
  return Ready();
}

std::optional<bool> SpellChecker::CachedWord(const std::string& dosWord) {
  std::lock_guard lock(cacheMutex_);
  // Session and own words are answered before the words_ cache, so adding one takes effect without
  // clearing words_.
  if (!ignored_.empty() && ignored_.count(dosWord) != 0) return true;
  if (!ownWords_.empty() && ownWords_.count(dosWord) != 0) return true;
  const auto it = words_.find(dosWord);
  if (it == words_.end()) return std::nullopt;
  return it->second;
}

bool SpellChecker::CheckWithDictionaries(const std::string& dosWord) {
  const Script script = ScriptOf(dosWord);
  if (script == Script::Mixed) return false;
  const std::string utf8 = DosToDisplayUtf8(dosWord);
  std::lock_guard lock(dictionaryMutex_);
  // Any script other than Cyrillic goes to the English dictionary.
  Dictionary* dictionary = script == Script::Cyrillic ? russian_.get() : english_.get();
  // Without the dictionary of its alphabet a word cannot be judged: it passes.
  return dictionary == nullptr || dictionary->Spell(utf8);
}

bool SpellChecker::IsCorrect(std::string_view dosWord) {
  // Before Load the answer is false and nothing is cached.
  if (!Ready()) return false;
  const std::string word(dosWord);
  // The lookup and the store are two separate lock spans, with the dictionary checked between
  // them. Two threads may therefore check the same word, and emplace keeps whichever answer
  // arrives first.
  if (auto cached = CachedWord(word)) return *cached;
  const bool right = CheckWithDictionaries(word);
  std::lock_guard lock(cacheMutex_);
  // When the cache reaches 200000 words it is emptied whole, and then only this word is stored.
  if (words_.size() >= kMaxCachedWords) words_.clear();
  words_.emplace(word, right);
  return right;
}

std::vector<WordSpan> SpellChecker::Misspelt(std::string_view line, bool remember) {
  std::vector<WordSpan> out;
  if (!Ready()) return out;
  // Without remember, lines_ is neither read nor written, but IsCorrect still fills words_.
  if (!remember) {
    for (const WordSpan& w : FindWords(line)) {
      if (!IsCorrect(line.substr(static_cast<size_t>(w.start), static_cast<size_t>(w.length)))) out.push_back(w);
    }
    return out;
  }
  const std::string key(line);
  const unsigned generation = Generation();
  {
    std::lock_guard lock(cacheMutex_);
    const auto it = lines_.find(key);
    if (it != lines_.end()) return it->second;
  }
  for (const WordSpan& w : FindWords(line)) {
    if (!IsCorrect(line.substr(static_cast<size_t>(w.start), static_cast<size_t>(w.length)))) out.push_back(w);
  }
  std::lock_guard lock(cacheMutex_);
  // A list changed while the line was checked: the answer may be stale, so it is not kept.
  if (generation == Generation()) {
    // The line cache is emptied whole at 20000 entries.
    if (lines_.size() >= kMaxCachedLines) lines_.clear();
    lines_.emplace(key, out);
  }
  return out;
}

std::vector<WordSpan> SpellChecker::KnownMisspelt(std::string_view line, bool& complete, int typing, bool edited) {
  complete = true;
  std::vector<WordSpan> out;
  if (!Ready()) {
    complete = false;
    return out;
  }
  // A word "abc" at start 0 with typing 3 ends at 3, so it is left out entirely.
  const auto typed = [typing](const WordSpan& w) { return typing == w.start + w.length; };
  // In a line just edited, the word the cursor touches is not waited for either: typing into
  // it makes a new word at every key; it is checked once the cursor leaves it or rests.
  const auto touched = [typing, edited](const WordSpan& w) {
    return edited && typing >= w.start && typing <= w.start + w.length;
  };
  // The whole scan runs while cacheMutex_ is held and never takes dictionaryMutex_.
  std::lock_guard lock(cacheMutex_);
  const auto it = lines_.find(std::string(line));
  // A cached line is complete by definition. Only the typed word is dropped from it, since its
  // answer is already known.
  if (it != lines_.end()) {
    for (const WordSpan& w : it->second)
      if (!typed(w)) out.push_back(w);
    return out;
  }
  for (const WordSpan& w : FindWords(line)) {
    if (typed(w)) continue;
    const std::string word(line.substr(static_cast<size_t>(w.start), static_cast<size_t>(w.length)));
    // Session and own words are treated as right: they are neither shown nor waited for.
    if ((!ignored_.empty() && ignored_.count(word) != 0) || (!ownWords_.empty() && ownWords_.count(word) != 0)) continue;
    const auto known = words_.find(word);
    if (known == words_.end()) {
      if (!touched(w)) complete = false;
    } else if (!known->second) {
      out.push_back(w);
    }
  }
  return out;
}

std::vector<std::string> SpellChecker::Suggestions(std::string_view dosWord, std::size_t max) {
  std::vector<std::string> out;
  if (!Ready()) return out;
  const std::string utf8 = DosToDisplayUtf8(dosWord);
  std::vector<std::string> found;
  {
    std::lock_guard lock(dictionaryMutex_);
    const Script script = ScriptOf(dosWord);
    // Russian comes first, then English. A Cyrillic word asks only Russian and a Latin word only
    // English; any other script asks both.
    for (Dictionary* d : {russian_.get(), english_.get()}) {
      if (d == nullptr) continue;
      if (script == Script::Cyrillic && d != russian_.get()) continue;
      if (script == Script::Latin && d != english_.get()) continue;
      for (std::string& s : d->Suggest(utf8)) found.push_back(std::move(s));
    }
  }
  for (const std::string& s : found) {
    // The limit is checked before each suggestion, so a max of 0 gives an empty list.
    if (out.size() >= max) break;
    Dos866Text dos = Utf8ToDos866(s);
    // Suggestions that do not convert exactly to Dos866 are dropped, as is the word itself.
    if (!dos.exact || dos.text == dosWord) continue;
    if (std::find(out.begin(), out.end(), dos.text) == out.end()) out.push_back(dos.text);
  }
  return out;
}

void SpellChecker::Forget() {
  // Every caller holds cacheMutex_ while calling this. The generation bump stops a Misspelt
  // already in progress from storing its answer.
  lines_.clear();
  generation_.fetch_add(1, std::memory_order_acq_rel);
}

void SpellChecker::IgnoreForSession(std::string_view dosWord) {
  std::lock_guard lock(cacheMutex_);
  ignored_.emplace(dosWord);
  Forget();
}

void SpellChecker::AddOwnWord(const std::string& utf8Word) {
  if (utf8Word.empty()) return;
  {
    std::lock_guard lock(cacheMutex_);
    ownWordsUtf8_.push_back(utf8Word);
    const Dos866Text dos = Utf8ToDos866(utf8Word);
    // A word that does not convert exactly to Dos866 is not put into ownWords_ and is known only
    // through the dictionaries.
    if (dos.exact) ownWords_.insert(dos.text);
    // words_ is emptied because its cached answers came from the dictionaries before this word was
    // added to them.
    words_.clear();
    Forget();
  }
  // Before Load the word waits in ownWordsUtf8_, and Load adds it to the dictionaries.
  if (Ready()) {
    std::lock_guard lock(dictionaryMutex_);
    if (russian_) russian_->Add(utf8Word);
    if (english_) english_->Add(utf8Word);
  }
}

void SpellChecker::ForgetSessionWords() {
  {
    std::lock_guard lock(cacheMutex_);
    ownWordsUtf8_.clear();
    ignored_.clear();
    ownWords_.clear();
    words_.clear();
    Forget();
  }
  if (Ready()) {
    std::lock_guard lock(dictionaryMutex_);
    // Only words that Add inserted are removed, so the dictionaries go back to their own contents.
    if (russian_) russian_->RemoveAdded();
    if (english_) english_->RemoveAdded();
  }
}

SpellChecker& SharedChecker() {
  // The checker is created on the first call. Initialising a function-local static is thread-safe
  // in C++.
  static SpellChecker checker;
  return checker;
}

void ReadOwnWords(SpellChecker& checker, const std::string& path) {
  // When the file is missing the stream fails and the loop never runs, so the list is simply
  // empty.
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) checker.AddOwnWord(line);
  }
}

bool AppendOwnWord(const std::string& path, const std::string& utf8Word) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) return false;
  out << utf8Word << '\n';
  out.flush();
  // Returns false when the file could not be opened or when the write or flush failed.
  return static_cast<bool>(out);
}

}  // namespace kaldor::spelling
