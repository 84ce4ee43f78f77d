// The interface texts that are not in the message table or the menu table, in both languages,
// and the Latin forms of the message table and the menu captions. Every Latin text is the
// Cyrillic one with each Cyrillic letter replaced by its Latin letter (the hard and soft signs
// by a grave accent), except the two language items, which keep their own captions, and the
// undo item, whose Latin caption has one space more before its key name.
#pragma once

#include <string_view>

namespace kaldor {

// Entry k of the message table in the Latin interface ("" for unfilled entries).
std::string_view LatinMessage(int k);

// The Latin caption of a menu or menu item, or nullptr when the table holds none.
const std::string_view* LatinMenuCaption(std::string_view name);

// Texts of the settings dialog, the password prompt, the passphrase dialog and the start, by
// what they say.
enum class UiText {
  SettingsCaption,
  OwnBuffer, OwnBufferTip,
  BuiltInKeyboard, BuiltInKeyboardTip,
  ShowBlockSpaces, ShowBlockSpacesTip,
  FlexibleTables, FlexibleTablesTip,
  TextColor, BlockColor, BackgroundColor, ColorButtonTip,
  Palette,
  FontSize, SmallerTip, LargerTip,
  LineLength, LineLengthTip,
  TabStep, TabStepTip,
  LineCount, LineCountTip,
  Accept, AcceptTip,
  Reject, RejectTip,
  InvalidValue,
  LineCountWarning1, LineCountWarning2, LineCountWarning3,
  SettingsDamaged,
  PasswordLabel, PasswordTip,
  CodePageRecoded, CodePageIsDos866, CodePageUnknown,
  PicturePng,
  WeakFileType, StrongFileType, WeakSaveNotice,
  PassphraseTitle, PassphraseLabel, PassphraseRepeat,
  PassphraseTooShort, PassphraseMismatch, WrongPassphrase, StrongFileDamaged, StrongFileNewer,
  NotRegularFile, ChangedOnDisk, EndedWhileReading,
  PdfFile, PdfBlockOnly, PdfProgress, PrintProgress, ProgressStop,
  PicturePcx,
  // Loading and saving: what a load did to the text, questions before a save.
  LineLengthRaised, LinesBroken, LinesLeftOut, SaveCutText,
  LooksLikeUtf8, LooksLikeUtf16, FileExistsReplace,
  PasswordRepeat, PasswordsDiffer, WrongPassword,
  // The status bar's mode field and the tips of its fields; the first start's note.
  StatusInsert, StatusOverwrite,
  TipLine, TipColumn, TipCode, TipBlockKind, TipTab, TipLength, TipKeyboard, TipFile, TipMode,
  FirstStartNote,
  // Buttons of the input boxes.
  ButtonOk, ButtonCancel,
  // The recovery journal, and files another running copy edits.
  JournalNotWritten, JournalDamaged, RecoverChanges, JournalWrongPassword,
  AnotherCopyEdits, ReadOnlySaveElsewhere,
  Count
};

// The text in the interface language (0 Cyrillic, 1 Latin).
std::string_view UiTextFor(UiText id, int language);

// The sample texts of the settings dialog: the same in both languages (they show the editor's
// text, not its interface).
constexpr std::string_view kSampleText =
    "Пример текста для проверки комфортности используемых цветов и размера шрифта.";
constexpr std::string_view kSampleBlock = "Eto vydelennyi blok teksta. 1234567890";

}  // namespace kaldor
