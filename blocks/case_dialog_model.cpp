/*
 * Holds the case conversion dialog's captions and tooltips for both interface languages. The
 * Cyrillic set is written out in full, and the Latin set is derived from it field by field through
 * TransliterateInterfaceText, so the two can only differ by that transliteration.
 * CaseDialogTextsFor builds each set once and hands out references to them.
 */
#include "blocks/case_dialog_model.h"

#include "core/messages.h"

namespace kaldor {

namespace {

CaseDialogTexts CyrillicTexts() {
  CaseDialogTexts t;
  t.Caption = "Преобразование символов блока";
  t.ConversionFrame = "Варианты преобразования строк";
  t.Options = {"Сделать прописные", "Сделать строчные", "Как в предложении"};
  t.OptionTips = {"Все символы перевести в верхний регистр", "Все символы перевести в нижний регистр",
                  "Все символы, кроме первого, в нижний регистр"};
  t.LettersFrame = "Тип преобразуемых символов";
  t.Russian = "Русские символы";
  t.RussianTip = "Переводить символы кириллицы";
  t.Latin = "Латинские символы";
  t.LatinTip = "Переводить символы латиницы";
  t.Ok = "Выбрать";
  t.OkTip = "Выполнить операцию";
  t.Cancel = "Отменить";
  t.CancelTip = "Отменить операцию";
  return t;
}

// Every field of CaseDialogTexts is copied through the transliteration; a field added to the
// struct would stay empty in the Latin set unless listed here too.
CaseDialogTexts LatinTexts(const CaseDialogTexts& c) {
  auto tr = [](const std::string& s) { return TransliterateInterfaceText(s); };
  CaseDialogTexts t;
  t.Caption = tr(c.Caption);
  t.ConversionFrame = tr(c.ConversionFrame);
  for (size_t i = 0; i < 3; ++i) {
    t.Options[i] = tr(c.Options[i]);
    t.OptionTips[i] = tr(c.OptionTips[i]);
  }
  t.LettersFrame = tr(c.LettersFrame);
  t.Russian = tr(c.Russian);
  t.RussianTip = tr(c.RussianTip);
  t.Latin = tr(c.Latin);
  t.LatinTip = tr(c.LatinTip);
  t.Ok = tr(c.Ok);
  t.OkTip = tr(c.OkTip);
  t.Cancel = tr(c.Cancel);
  t.CancelTip = tr(c.CancelTip);
  return t;
}

}  // namespace

const CaseDialogTexts& CaseDialogTextsFor(int interfaceLanguage) {
  // Function-local statics are built on the first call and live to the end of the program, so the
  // returned reference stays valid; the Latin set depends on the Cyrillic one being built first,
  // which the order of these two lines ensures.
  static const CaseDialogTexts cyrillic = CyrillicTexts();
  static const CaseDialogTexts latin = LatinTexts(cyrillic);
  // Any value other than kLatin, not only 0, gets the Cyrillic texts.
  return interfaceLanguage == kLatin ? latin : cyrillic;
}

}  // namespace kaldor
