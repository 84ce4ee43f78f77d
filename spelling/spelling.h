// Spelling as the editor uses it: the "Орфография" item (suggestions for the word at the
// cursor, pass it over, add it to the user's word list), the next misspelt word, the start of a
// session (the user's list, the items' state), and `kaldor --spell FILE`.
#pragma once

#include <ostream>
#include <string>

namespace kaldor {
class Editor;
}

namespace kaldor::spelling {

class SpellChecker;

// The user's word list beside the settings file: kaldor.words, one word a line, UTF-8.
std::string OwnWordsPath(const Editor& e);

// At the start of a session: reads the user's word list into the shared checker, and enables
// the two items when a dictionary is installed (otherwise they are disabled with a tip naming
// the packages).
void StartSpelling(Editor& e);
// Whether misspelt words are underlined: the settings' switch is on and a dictionary is there.
bool UnderlineShown(const Editor& e);

// "Орфография": the spelling dialog for the misspelt word at the cursor.
void ShowSpelling(Editor& e);
// "Следующая ошибка": the cursor to the first letter of the next misspelt word after it, going on
// from the top at the end of the text.
void NextMisspelt(Editor& e);

// The messages of spelling in the interface language.
std::string NoDictionaryText(int language);
std::string NoMisspeltWordsText(int language);
std::string WordIsRightText(int language);

// The colour of the wavy line under misspelt words on this background: red where red shows,
// else the first of magenta, cyan and yellow that stands out from it (0xRRGGBB).
unsigned UnderlineColor(unsigned background);

// The settings dialog's spelling switch: its caption and tip.
std::string SwitchCaption(int language);
std::string SwitchTip(int language);

// The captions of the spelling dialog in the interface language.
struct SpellingDialogTexts {
  std::string caption, notInDictionary, suggestions, noSuggestions, replace, ignoreAll, addToDictionary, cancel;
};
SpellingDialogTexts SpellingDialogTextsFor(int language);

// kaldor --spell: writes "LINE:COLUMN: word" (UTF-8) for every misspelt word of the file (read
// as Dos866, as the editor reads it) to out. Returns 0; 1 when the file cannot be read ("kaldor:
// FILE: cannot read" on err); 2 when no dictionary is installed (the packages named on err).
int SpellFile(const std::string& path, std::ostream& out, std::ostream& err);
// The same over lines already read, with this checker (tests and benchmarks).
void ReportMisspelt(SpellChecker& checker, const std::string& dosText, std::ostream& out);

}  // namespace kaldor::spelling
