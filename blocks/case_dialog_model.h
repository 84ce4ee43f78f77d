// The case conversion dialog without its widgets: the choices it keeps between
// showings, the answer it gives, and its captions in both interface languages.
#pragma once

#include <array>
#include <string>

namespace kaldor {

struct CaseDialogModel {
  // Kept for the whole run: the chosen option (0 capitals, 1 small letters, 2 as in a
  // sentence, -1 none) and the two letter kinds.
  int Option = -1;
  bool Russian = false;
  bool Latin = false;
  // The answer of the last showing: option + 1, plus 4 for Russian, plus 8 for Latin;
  // 0 when cancelled.
  int Choice = 0;

  void Activate() { Choice = 0; }
  void Accept() { Choice = (Option >= 0 && Option <= 2 ? Option + 1 : 0) + (Russian ? 4 : 0) + (Latin ? 8 : 0); }
  void Cancel() { Choice = 0; }
};

struct CaseDialogTexts {
  std::string Caption;
  std::string ConversionFrame;
  std::array<std::string, 3> Options;
  std::array<std::string, 3> OptionTips;
  std::string LettersFrame;
  std::string Russian, RussianTip;
  std::string Latin, LatinTip;
  std::string Ok, OkTip;
  std::string Cancel, CancelTip;
};

// The captions and tooltips (UTF-8) for interface language 0 (Cyrillic) or 1 (Latin).
const CaseDialogTexts& CaseDialogTextsFor(int interfaceLanguage);

}  // namespace kaldor
