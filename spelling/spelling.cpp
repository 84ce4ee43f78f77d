/*
 * Editor commands built on the shared checker: the check-word dialog with replace,
 * ignore-everywhere and add-to-list; the jump to the next misspelt word; enabling the menu items
 * at start; the interface texts; the underline colour; and the command-line check of a file.
 * Commands go through ReadyChecker, which loads the dictionaries on demand. StartSpelling resets
 * the session's words and reads the user's list, which ShowSpelling appends to. SpellFile reads a
 * file whole and prints each misspelt word with its line and column.
 */
#include "spelling/spelling.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/dos866.h"
#include "core/edit_scope.h"
#include "core/editor.h"
#include "core/object_names.h"
#include "spelling/checker.h"
#include "textops/jump.h"

namespace kaldor::spelling {

namespace {

// A text of this feature in the interface language: the Latin form follows the interface's
// transliteration rule.
std::string InLanguage(const std::string& cyrillic, int language) {
  return language == kLatin ? TransliterateInterfaceText(cyrillic) : cyrillic;
}

// The shared checker with its dictionaries read (a command waits for them: it was asked for).
SpellChecker* ReadyChecker(Editor& e) {
  SpellChecker& checker = SharedChecker();
  if (!checker.Ready()) {
    WaitShown wait(e);
    // If the background worker is already loading, call_once makes this call wait until that load
    // finishes.
    checker.Load(FindDictionaries());
  }
  if (checker.Ready()) return &checker;
  // Reached when neither dictionary could be read.
  e.ui().MessageBox(NoDictionaryText(e.InterfaceLanguage), MsgIcon::Information, MsgButtons::Ok);
  return nullptr;
}

// Puts the cursor on line, column: within the window when it shows that place, else with the
// window moved there as search moves it.
void MoveCursor(Editor& e, int line, int column) {
  const int row = line - e.state.TopOffset, col = column - e.state.ColOffset;
  if (row >= 1 && row <= e.state.Rows && col >= 1 && col <= e.state.Cols) {
    e.state.CursorRow = row;
    e.state.CursorCol = col;
    e.RenewLineOnEntry();
  } else {
    textops::JumpTo(e, line, column);
  }
}

// The screen shows the underlines anew (the lists of right words changed).
void Repaint(Editor& e) {
  e.state.RedrawNeeded = true;
  e.Settle();
  e.ui().ScreenChanged();
}

void ReplaceWord(Editor& e, int line, WordSpan word, const std::string& replacement) {
  std::string text = e.Lines.Content(line);
  text.replace(static_cast<size_t>(word.start), static_cast<size_t>(word.length), replacement);
  // A line that would grow past kSlotWidth is left untouched, and the user hears a beep.
  if (static_cast<int>(text.size()) > kSlotWidth) {
    e.Beep();
    return;
  }
  {
    // One edit: Undo change puts the line back as it was.
    EditScope scope(e, EditScope::Snapshot::CurrentLine);
    e.Lines.WriteLine(line, text);
    // Columns are 1-based while word.start is 0-based, hence the +1.
    MoveCursor(e, line, word.start + 1);
    e.state.RedrawNeeded = true;
  }
  e.Settle();
}

}  // namespace

std::string OwnWordsPath(const Editor& e) {
  const std::string& settings = e.SettingsFile();
  const size_t slash = settings.find_last_of("/\\");
  // "dir/kaldor.ini" gives "dir/kaldor.words". A settings path with no slash or backslash gives a
  // bare "kaldor.words".
  return (slash == std::string::npos ? std::string() : settings.substr(0, slash + 1)) + "kaldor.words";
}

std::string NoDictionaryText(int language) {
  return InLanguage("Словари для проверки орфографии не установлены. Установите пакеты ", language) +
         std::string(kDictionaryPackages) + ".";
}
std::string NoMisspeltWordsText(int language) { return InLanguage("Ошибок не найдено", language); }
std::string WordIsRightText(int language) { return InLanguage("Слово написано верно", language); }

namespace {
// Sum of squared differences of the three 0xRRGGBB channels.
int ColorDistance(unsigned a, unsigned b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}
}  // namespace

// On white, red is 255²+255² = 130050 away, which is at least 40000, so red is chosen. On pure
// red, red is 0 away and magenta is 65025 away, so magenta is chosen. If no candidate is far
// enough, the farthest one wins.
unsigned UnderlineColor(unsigned background) {
  constexpr int kEnough = 200 * 200;
  unsigned best = 0xFF0000;
  for (unsigned candidate : {0xFF0000u, 0xFF00FFu, 0x00FFFFu, 0xFFFF00u}) {
    if (ColorDistance(candidate, background) >= kEnough) return candidate;
    if (ColorDistance(candidate, background) > ColorDistance(best, background)) best = candidate;
  }
  return best;
}

std::string SwitchCaption(int language) { return InLanguage("Проверять орфографию", language); }
std::string SwitchTip(int language) {
  return InLanguage("Подчеркивать волнистой линией слова, которых нет в словарях", language);
}

SpellingDialogTexts SpellingDialogTextsFor(int language) {
  SpellingDialogTexts t{"Орфография", "Нет в словаре:", "Варианты:", "(нет вариантов)", "Заменить",
                        "Пропустить везде", "Добавить в словарь", "Отменить"};
  // Each text is replaced in place by its interface-language form.
  for (std::string* s : {&t.caption, &t.notInDictionary, &t.suggestions, &t.noSuggestions, &t.replace,
                         &t.ignoreAll, &t.addToDictionary, &t.cancel})
    *s = InLanguage(*s, language);
  return t;
}

void StartSpelling(Editor& e) {
  // Clearing first removes the previous list's words from the dictionaries, so reading the list
  // again does not stack copies.
  SharedChecker().ForgetSessionWords();
  ReadOwnWords(SharedChecker(), OwnWordsPath(e));
  // This only looks for the files. The dictionaries are loaded later, when a command first needs
  // them.
  const bool installed = FindDictionaries().Any();
  const std::string tip = installed ? std::string() : NoDictionaryText(e.InterfaceLanguage);
  for (const char* item : {object_names::menu::kSpelling, object_names::menu::kNextMisspelt}) {
    e.ui().SetMenuEnabled(item, installed);
    e.ui().SetMenuTip(item, tip);
  }
}

bool UnderlineShown(const Editor& e) { return e.settings.CheckSpelling && FindDictionaries().Any(); }

void ShowSpelling(Editor& e) {
  const int line = e.AbsLine();
  const std::string& text = e.Lines.Content(line);
  const WordSpan word = WordAt(text, e.AbsCol());
  // No word at the cursor gives a zero-length span.
  if (word.length == 0) {
    e.Beep();
    return;
  }
  SpellChecker* checker = ReadyChecker(e);
  if (checker == nullptr) return;
  const std::string dosWord = text.substr(static_cast<size_t>(word.start), static_cast<size_t>(word.length));
  // IsCorrect is also true for words ignored this session or found in the user's list.
  if (checker->IsCorrect(dosWord)) {
    e.ui().MessageBox(WordIsRightText(e.InterfaceLanguage), MsgIcon::Information, MsgButtons::Ok);
    return;
  }
  SpellingQuestion question;
  question.word = DosToDisplayUtf8(dosWord);
  question.latin = e.InterfaceLanguage == kLatin;
  // Suggestions stay in Dos866 so the dialog's index picks the exact bytes to write into the line.
  const std::vector<std::string> suggestions = checker->Suggestions(dosWord);
  for (const std::string& s : suggestions) question.suggestions.push_back(DosToDisplayUtf8(s));
  const SpellingAnswer answer = e.ui().ShowSpellingDialog(question);
  switch (answer.action) {
    case SpellingAnswer::Action::Replace:
      // An index outside the list, such as -1, replaces nothing.
      if (answer.suggestion >= 0 && answer.suggestion < static_cast<int>(suggestions.size()))
        ReplaceWord(e, line, word, suggestions[static_cast<size_t>(answer.suggestion)]);
      break;
    case SpellingAnswer::Action::IgnoreAll:
      checker->IgnoreForSession(dosWord);
      Repaint(e);
      break;
    case SpellingAnswer::Action::AddToDictionary:
      // The file is written first. If that fails, the checker stays unchanged, so the list and the
      // checker agree.
      if (!AppendOwnWord(OwnWordsPath(e), question.word)) {
        e.ShowMessage(MessageId::AccessError, MsgIcon::Error, MsgButtons::Ok);
        return;
      }
      checker->AddOwnWord(question.word);
      Repaint(e);
      break;
    case SpellingAnswer::Action::Cancel:
      break;
  }
}

void NextMisspelt(Editor& e) {
  SpellChecker* checker = ReadyChecker(e);
  if (checker == nullptr) return;
  const int here = e.AbsLine(), column = e.AbsCol();
  // last is at least the cursor's line, so a cursor below the last line still has its own line
  // searched.
  const int last = std::max(e.Lines.LastLine, here);
  const auto go = [&e](int line, const WordSpan& w) {
    MoveCursor(e, line, w.start + 1);
    e.Settle();
  };
  // The cursor's line right of the cursor, the lines below, then from the top round to the
  // cursor's line again.
  const std::vector<WordSpan> current = checker->Misspelt(e.Lines.Content(here));
  // Only words starting strictly right of the cursor qualify. With column 5, a word at start 4 is
  // skipped and one at start 5 is taken.
  for (const WordSpan& w : current)
    if (w.start + 1 > column) return go(here, w);
  for (int line = here + 1; line <= last; ++line)
    if (auto found = checker->Misspelt(e.Lines.Content(line)); !found.empty()) return go(line, found.front());
  for (int line = 1; line < here; ++line)
    if (auto found = checker->Misspelt(e.Lines.Content(line)); !found.empty()) return go(line, found.front());
  // The search wraps back to the cursor's line and takes its first misspelt word, which lies at or
  // left of the cursor.
  if (!current.empty()) return go(here, current.front());
  e.ui().MessageBox(NoMisspeltWordsText(e.InterfaceLanguage), MsgIcon::Information, MsgButtons::Ok);
}

void ReportMisspelt(SpellChecker& checker, const std::string& dosText, std::ostream& out) {
  int number = 0;
  size_t start = 0;
  std::string text;
  // A final '\n' adds no empty line, because the loop stops once start reaches the size. An empty
  // text prints nothing.
  while (start < dosText.size()) {
    size_t end = dosText.find('\n', start);
    if (end == std::string::npos) end = dosText.size();
    std::string_view line(dosText.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    // remember is false: a single pass over a file does not fill the line cache.
    for (const WordSpan& w : checker.Misspelt(line, false)) {
      out << number << ':' << (w.start + 1) << ": "
          << DosToDisplayUtf8(line.substr(static_cast<size_t>(w.start), static_cast<size_t>(w.length))) << '\n';
    }
    start = end + 1;
  }
}

int SpellFile(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string bytes;
  bool ok = false;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    // Exit codes are 1 when the file cannot be read, 2 when no dictionary is found, and 0
    // otherwise, even when misspelt words were printed.
    ok = !std::ferror(f);  // a folder opens but cannot be read
    std::fclose(f);
  }
  if (!ok) {
    err << "kaldor: " << path << ": cannot read\n";
    return 1;
  }
  SpellChecker& checker = SharedChecker();
  if (!checker.Load(FindDictionaries())) {
    err << "kaldor: no spelling dictionary is installed (Debian packages " << kDictionaryPackages << ")\n";
    return 2;
  }
  ReportMisspelt(checker, bytes, out);
  return 0;
}

}  // namespace kaldor::spelling
