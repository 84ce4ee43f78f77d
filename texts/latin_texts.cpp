/*
 * Holds the Latin forms of the message table and of the menu captions, and a table giving both
 * forms of the other interface texts, all as constant data in static storage, together with
 * lookups into them. Messages are found by index with a range check, menu captions by a linear
 * search on the object name, and the other texts by using the UiText value directly as an array
 * index. Every returned string_view and pointer refers to these constant tables, so it stays valid
 * for the whole run of the program. The UiText table must list its rows in enum order; only its
 * length is checked at compile time.
 */
#include "texts/latin_texts.h"

#include <array>

#include "core/object_names.h"

namespace kaldor {

namespace menu = object_names::menu;

namespace {

// Entries 0..65 of the message table in the Latin interface.
constexpr std::array<std::string_view, 66> kLatinMessages = {
    "",  // 0
    "",  // 1
    "Zapisat` izmenenia?",  // 2
    "Net faila ili dostupa!",  // 3
    "Perevodit` iz Win1251?",  // 4
    "Nedopustimye atributy faila!",  // 5
    "Perevodit` v Win1251?",  // 6
    "Metka ne zadana!",  // 7
    "Perexoda ne bylo!",  // 8
    "Novaa stroka men`we, trebuetsa formatirovanie!",  // 9
    "Stroka ne naidena",  // 10
    "Zamenit`?",  // 11
    "V dannoi stroke zamena nevozmojna iz-za prevywenia razmera stroki",  // 12
    "Zameneno",  // 13
    " raz",  // 14
    "Blok otmehen nekorrektno!",  // 15
    "Tol`ko dla vidimogo vertikal`nogo bloka!",  // 16
    "Tablicy rabotaqt tol`ko v rejime nalojenia!",  // 17
    "Vy izmenili hislo strok!",  // 18
    "Dla prodoljenia raboty nujno",  // 19
    "ili soxranit` nastroiki i perezapustit` redaktor,",  // 20
    "ili vosstanovit` prejnee znahenie hisla strok.",  // 21
    "Soxranit` i vyiti?",  // 22
    "Owibka dostupa",  // 23
    "Fail ne naiden!",  // 24
    "Fail obrezan iz-za nesootvetstvia hisla strok",  // 25
    "Nekorrektnyi fail!",  // 26
    "Owibka v spiske failov",  // 27
    "Owibka v spiske fiksirovannyx",  // 28
    "Vvedite ima faila",  // 29
    "Vvedite stroku dla poiska",  // 30
    "Poisk vpered",  // 31
    "Poisk nazad",  // 32
    "Vvedite staruq stroku",  // 33
    "Zamena stroki",  // 34
    "Vvedite novuq stroku",  // 35
    "Vvedite dlinu stroki ot 32 do 1024 simvolov",  // 36
    "Dopustimaa dlina stroki",  // 37
    "Vvedite wag tabulacii ot 4 do 32 simvolov",  // 38
    "Wag tabulacii",  // 39
    "Zapisat` fail",  // 40
    "Tekstovyi fail",  // 41
    "Wifrovannyi fail",  // 42
    "Hitat` fail",  // 43
    "Novyi fail",  // 44
    "VERT",  // 45
    "GORI",  // 46
    "Tab=",  // 47
    "Dlina=",  // 48
    "Kopirovat` v svoi bufer",  // 49
    "Vstavit` iz svoego bufera",  // 50
    "Vyrezat` v svoi bufer",  // 51
    "Kopirovat` v Clipboard",  // 52
    "Vstavit` iz Clipboard",  // 53
    "Vyrezat` v Clipboard",  // 54
    "Vy uvereny?",  // 55
    "Sistemnyi bufer pust",  // 56
    "Sistemnyi bufer zanat drugoi programmoi",  // 57
    "Tol`ko dla vidimogo bloka!",  // 58
    "Fail ispol`zuetsa drugoi programmoi",  // 59
    "Oba znahenia doljny soderjat` (ili ne soderjat`) priznak granicy strok",  // 60
    "Vvedite nomer stroki",  // 61
    "Perexod po nomeru stroki",  // 62
    "Dlina stroki v bufere bol`we dopustimoi",  // 63
    "Sliwkom dlinnaa stroka",  // 64
    "Tol`ko dla gorizontal`nogo bloka!",  // 65
};

// Pairs an object name of the menu with its Latin caption; both views refer to constants, which
// lets the table be constexpr and need no allocation at run time.
struct CaptionPair {
  // Compared by content with the name passed to LatinMenuCaption, so an equal name that comes from
  // a different string matches as well.
  std::string_view name;
  // Handed out by address from LatinMenuCaption; that address is this field inside the static
  // table, not a copy.
  std::string_view latin;
};

// Latin captions of the menus and items, by object name. The two language items keep their
// own captions; the code-page items have no Cyrillic letters and read the same.
constexpr CaptionPair kLatinCaptions[] = {
    {menu::kFileMenu, "Fail"},
    {menu::kNewText, "Sozdat` novyi"},
    {menu::kLoadAsIs, "Zagruzit` tekst kak est`"},
    {menu::kLoadEncrypted, "Zagruzit` wifrovannyi"},
    {menu::kLoadStrong, "Zagruzit` zawifrovannyi (nadejno)"},
    {menu::kLoadUnicode, "Zagruzit` Unicode"},
    {menu::kLoadVariants, "Zagruzit` s variantami"},
    {menu::kRecentMenu, "Otkryt` poslednii"},
    {menu::kAddToGroup, "Dobavit` okno          ( Alt+0 )"},
    {menu::kSaveAsIs, "Soxranit` tekst kak est`"},
    {menu::kSaveEncrypted, "Soxranit` wifrovannyi"},
    {menu::kSaveStrong, "Soxranit` zawifrovannym (nadejno)"},
    {menu::kSaveUnicode, "Soxranit` Unicode"},
    {menu::kSaveVariants, "Soxranit` s variantami"},
    {menu::kSavePicture, "Soxranit` grafiheski"},
    {menu::kSavePdf, "Soxranit` v PDF..."},
    {menu::kPrint, "Pehat`..."},
    {menu::kPrintPreview, "Predvaritel`nyi prosmotr..."},
    {menu::kExit, "Vyxod                        ( Alt+F4 )"},
    {menu::kEditMenu, "Pravka"},
    {menu::kUndo, "Otmenit`"},
    {menu::kRedo, "Povtorit`"},
    {menu::kUndoLineChange, "Otmenit` izmenenie            ( Ctrl+BkSp )"},
    {menu::kRestoreLine, "Vosstanovit` stroku"},
    {menu::kClearBookmarks, "Ohistit` zakladki"},
    {menu::kBlockStart, "Otmetit` nahalo bloka"},
    {menu::kBlockEnd, "Otmetit` konec bloka"},
    {menu::kSelectAll, "Vydelit` vse"},
    {menu::kShowHideBlock, "Pokazat`/Spratat` blok"},
    {menu::kBlockShape, "Vertikal`nyi/Gorizontal`nyi"},
    {menu::kUnmarkBlock, "Ubrat` vydelenie bloka"},
    {menu::kClearOwnBuffer, "Ohistit` svoi bufer"},
    {menu::kRememberLine, "Zapomnit` stroku"},
    {menu::kCopyBlock, "Kopirovat` v svoi bufer"},
    {menu::kPasteBlock, "Vstavit` iz svoego bufera"},
    {menu::kCutBlock, "Vyrezat` v svoi bufer"},
    {menu::kDeleteBlock, "Udalit` otmehennyi blok"},
    {menu::kWriteBufferFile, "Zapisat` v fail iz bufera"},
    {menu::kReadBufferFile, "Hitat` iz faila v bufer"},
    {menu::kBufferToClipboard, "Iz svoego bufera v Clipboard"},
    {menu::kClipboardToBuffer, "Iz Clipboard v svoi bufer"},
    {menu::kClearClipboard, "Ohistit` Clipboard"},
    {menu::kRecodeMenu, "Perekodirovki"},
    {menu::kWinToDos, "Win1251 --> Dos866"},
    {menu::kDosToWin, "Dos866 --> Win1251"},
    {menu::kKoiToDos, "Koi8 --> Dos866"},
    {menu::kDosToKoi, "Dos866 --> Koi8"},
    {menu::kWinToKoi, "Win1251 --> Koi8"},
    {menu::kKoiToWin, "Koi8 --> Win1251"},
    {menu::kTranslitLatToRus, "Translit Lat --> Rus"},
    {menu::kTranslitRusToLat, "Translit Rus --> Lat"},
    {menu::kDetectCodePage, "Opredelit` kodirovku"},
    {menu::kFixLayoutEnRu, "Ispravit` En --> Ru"},
    {menu::kFixLayoutRuEn, "Ispravit` Ru --> En"},
    {menu::kSearchMenu, "Poisk"},
    {menu::kFindDown, "Poisk vniz"},
    {menu::kFindUp, "Poisk vverx"},
    {menu::kFindAgain, "Iskat` dal`we"},
    {menu::kReplaceQuery, "Zamena s zaprosom"},
    {menu::kReplaceAll, "Zamena bez zaprosa"},
    {menu::kSpelling, "Orfografia"},
    {menu::kNextMisspelt, "Sleduqwaa owibka"},
    {menu::kFormatMenu, "Formatirovanie"},
    {menu::kChangeLineLength, "Izmenit` dlinu stroki"},
    {menu::kFullFormat, "Polnyi format"},
    {menu::kFormatNoDoubleSpaces, "Ubrat` dvoinye probely"},
    {menu::kAlignAsIs, "Vyravnivat` stroki kak est`"},
    {menu::kRestoreParagraph, "Vosstanovit` abzac"},
    {menu::kChangeTabStep, "Izmenit` wag tabulacii"},
    {menu::kGoToLine, "Pereiti na stroku"},
    {menu::kGoBack, "Vernut`sa obratno"},
    {menu::kInsertDateTime, "Vstavit` datu/vrema"},
    {menu::kOperationsMenu, "Operacii"},
    {menu::kSumBlock, "Summa v bloke"},
    {menu::kAverageBlock, "Srednee v bloke"},
    {menu::kSortDescending, "Sortirovka po ubyvaniq"},
    {menu::kSortAscending, "Sortirovka po vozrastaniq"},
    {menu::kUndoSort, "Vernut`"},
    {menu::kConvertCase, "Preobrazovanie strok"},
    {menu::kDeleteEmptyLines, "Udalit` pustye stroki          (Ctrl+Del)"},
    {menu::kDeleteDoubleSpaces, "Udalit` dvoinye probely    (Alt+Del)"},
    {menu::kTableToCsv, "Tablica v CSV"},
    {menu::kTableToTsv, "Tablica v TSV"},
    {menu::kTableToMarkdown, "Tablica v Markdown"},
    {menu::kTableToHtml, "Tablica v HTML"},
    {menu::kTableFromCsv, "Tablica iz CSV/TSV"},
    {menu::kInterfaceMenu, "Interfeis"},
    {menu::kCyrillicMenus, "Меню кириллицей"},
    {menu::kLatinMenus, "Menu latinicei"},
    {menu::kMinimizeWindow, "Minimizirovat` okno"},
    {menu::kMaximizeWindow, "Maksimizirovat` okno"},
    {menu::kRestoreWindow, "Vosstanovit` razmer okna"},
    {menu::kLatinKeyboard, "Latinskaa klaviatura"},
    {menu::kRussianKeyboard, "Russkaa klaviatura"},
    {menu::kGraphicKeyboard, "Grafiheskaa klaviatura"},
    {menu::kKeyboardPicture, "Pokazat`/spratat` raskladku"},
    {menu::kSettings, "Nastroiki"},
    {menu::kSaveSettings, "Soxranit` nastroiki"},
    {menu::kHelpMenu, "Pomow`"},
    {menu::kShortHelp, "Kratkaa spravka"},
    {menu::kHistory, "Istoria versii"},
    {menu::kOnlineHelp, "Online podrobno"},
    {menu::kAbout, "O programme"},
};

// One row of kUiTexts: the Cyrillic and the Latin form of a single interface text.
struct UiTextPair {
  // Names the row for a reader only; UiTextFor finds a row by its position and never reads this
  // field.
  UiText id;
  // Returned for language 0 and also for every language value other than 1.
  std::string_view cyrillic;
  // Returned only when the language is exactly 1.
  std::string_view latin;
};

// Rows must follow the order of UiText exactly, because UiTextFor indexes by the enum's value.
// Moving a row, or inserting an enum value in the middle without a row in the same place, shifts
// every later text onto the wrong id without any build error. Each text that holds %1 keeps the %1
// in both forms, so both languages carry the same placeholder.
constexpr UiTextPair kUiTexts[] = {
    {UiText::SettingsCaption, "Настройки редактора", "Nastroiki redaktora"},
    {UiText::OwnBuffer, "Использовать внутренний буфер", "Ispol`zovat` vnutrennii bufer"},
    {UiText::OwnBufferTip, "Копировать, вставлять и вырезать через свой буфер, а не через Clipboard",
     "Kopirovat`, vstavlat` i vyrezat` herez svoi bufer, a ne herez Clipboard"},
    {UiText::BuiltInKeyboard, "Встроенное переключение клавиатуры", "Vstroennoe pereklqhenie klaviatury"},
    {UiText::BuiltInKeyboardTip, "Клавиши F9, Ctrl+F9 и Shift+F9 выбирают встроенную клавиатуру",
     "Klaviwi F9, Ctrl+F9 i Shift+F9 vybiraqt vstroennuq klaviaturu"},
    {UiText::ShowBlockSpaces, "Явно показывать пробелы в блоке", "Avno pokazyvat` probely v bloke"},
    {UiText::ShowBlockSpacesTip, "Пробелы в вертикальном блоке видны как особый знак",
     "Probely v vertikal`nom bloke vidny kak osobyi znak"},
    {UiText::FlexibleTables, "Использовать гибкие таблицы", "Ispol`zovat` gibkie tablicy"},
    {UiText::FlexibleTablesTip, "Ячейки таблицы расширяются при вводе текста",
     "Aheiki tablicy raswiraqtsa pri vvode teksta"},
    {UiText::TextColor, "Цвет текста в редакторе", "Cvet teksta v redaktore"},
    {UiText::BlockColor, "Цвет блока выделения", "Cvet bloka vydelenia"},
    {UiText::BackgroundColor, "Цвет фона редактора", "Cvet fona redaktora"},
    {UiText::ColorButtonTip, "Выбрать цвет из шестнадцати", "Vybrat` cvet iz westnadcati"},
    {UiText::Palette, "Нажмите нужный цвет", "Najmite nujnyi cvet"},
    {UiText::FontSize, "Размер букв", "Razmer bukv"},
    {UiText::SmallerTip, "Уменьшить буквы", "Umen`wit` bukvy"},
    {UiText::LargerTip, "Увеличить буквы", "Uvelihit` bukvy"},
    {UiText::LineLength, "Длина строки", "Dlina stroki"},
    {UiText::LineLengthTip, "От 32 до 1024 символов", "Ot 32 do 1024 simvolov"},
    {UiText::TabStep, "Шаг табуляции", "Wag tabulacii"},
    {UiText::TabStepTip, "От 4 до 32 символов, можно с дробью", "Ot 4 do 32 simvolov, mojno s drob`q"},
    {UiText::LineCount, "Число строк", "Hislo strok"},
    {UiText::LineCountTip, "Действует после перезапуска редактора",
     "Deistvuet posle perezapuska redaktora"},
    {UiText::Accept, "Принять", "Prinat`"},
    {UiText::AcceptTip, "Принять настройки", "Prinat` nastroiki"},
    {UiText::Reject, "Отменить", "Otmenit`"},
    {UiText::RejectTip, "Закрыть без изменений", "Zakryt` bez izmenenii"},
    {UiText::InvalidValue, "Недопустимое значение!", "Nedopustimoe znahenie!"},
    {UiText::LineCountWarning1, "Внимание!", "Vnimanie!"},
    {UiText::LineCountWarning2, "Для изменения этого параметра потребуется",
     "Dla izmenenia etogo parametra potrebuetsa"},
    {UiText::LineCountWarning3, "сохранить настройки и перезапустить редактор!",
     "soxranit` nastroiki i perezapustit` redaktor!"},
    {UiText::SettingsDamaged, "Файл настроек повреждён; взяты значения по умолчанию",
     "Fail nastroek povrejden; vzaty znahenia po umolhaniq"},
    {UiText::PasswordLabel, "Пароль:", "Parol`:"},
    {UiText::PasswordTip,
     "Введите пароль 4 символа. Файл .kd! защищает только от беглого взгляда: его прочтёт любой, кто "
     "постарается",
     "Vvedite parol` 4 simvola. Fail .kd! zawiwaet tol`ko ot beglogo vzglada: ego prohtet lqboi, kto "
     "postaraetsa"},
    {UiText::CodePageRecoded, "Кодировка: %1, текст перекодирован", "Kodirovka: %1, tekst perekodirovan"},
    {UiText::CodePageIsDos866, "Кодировка: Dos866, текст не изменён", "Kodirovka: Dos866, tekst ne izmenen"},
    {UiText::CodePageUnknown, "Кодировку определить не удалось", "Kodirovku opredelit` ne udalos`"},
    {UiText::PicturePng, "Рисунок PNG", "Risunok PNG"},
    {UiText::WeakFileType, "Шифрованный файл, защита только от взгляда",
     "Wifrovannyi fail, zawita tol`ko ot vzglada"},
    {UiText::StrongFileType, "Зашифрованный файл, надёжно", "Zawifrovannyi fail, nadejno"},
    {UiText::WeakSaveNotice, "Файл .kd! защищает только от беглого взгляда; для секрета сохраните .kdx",
     "Fail .kd! zawiwaet tol`ko ot beglogo vzglada; dla sekreta soxranite .kdx"},
    {UiText::PassphraseTitle, "Пароль файла .kdx", "Parol` faila .kdx"},
    {UiText::PassphraseLabel, "Пароль (не короче 8 символов):", "Parol` (ne korohe 8 simvolov):"},
    {UiText::PassphraseRepeat, "Повторите пароль:", "Povtorite parol`:"},
    {UiText::PassphraseTooShort, "Пароль должен быть не короче 8 символов", "Parol` doljen byt` ne korohe 8 simvolov"},
    {UiText::PassphraseMismatch, "Пароли не совпадают", "Paroli ne sovpadaqt"},
    {UiText::WrongPassphrase, "Неверный пароль или файл изменён. Ничего не загружено",
     "Nevernyi parol` ili fail izmenen. Nihego ne zagrujeno"},
    {UiText::StrongFileDamaged, "Файл повреждён или изменён. Ничего не загружено",
     "Fail povrejden ili izmenen. Nihego ne zagrujeno"},
    {UiText::StrongFileNewer, "Файл записан более новой версией программы", "Fail zapisan bolee novoi versiei programmy"},
    {UiText::NotRegularFile, "Это не обычный файл", "Eto ne obyhnyi fail"},
    {UiText::ChangedOnDisk, "Файл изменён другой программой после загрузки. Записать поверх?",
     "Fail izmenen drugoi programmoi posle zagruzki. Zapisat` poverx?"},
    {UiText::EndedWhileReading, "Файл укорочен другой программой во время чтения",
     "Fail ukorohen drugoi programmoi vo vrema htenia"},
    {UiText::PdfFile, "Документ PDF", "Dokument PDF"},
    {UiText::PdfBlockOnly, "Сохранить в PDF только отмеченный блок?", "Soxranit` v PDF tol`ko otmehennyi blok?"},
    {UiText::PdfProgress, "Запись PDF", "Zapis` PDF"},
    {UiText::PrintProgress, "Печать", "Pehat`"},
    {UiText::ProgressStop, "Остановить", "Ostanovit`"},
    {UiText::PicturePcx, "Рисунок PCX", "Risunok PCX"},
    {UiText::LineLengthRaised, "Длина строки увеличена до %1 для этого текста",
     "Dlina stroki uvelihena do %1 dla etogo teksta"},
    {UiText::LinesBroken, "Строки длиннее 1024 символов разбиты на части: %1. Текст изменён",
     "Stroki dlinnee 1024 simvolov razbity na hasti: %1. Tekst izmenen"},
    {UiText::LinesLeftOut,
     "Файл обрезан: не загружено строк: %1. Текст вмещает не больше 32760 строк (настройка «Число строк»)",
     "Fail obrezan: ne zagrujeno strok: %1. Tekst vmewaet ne bol`we 32760 strok (nastroika «Hislo strok»)"},
    {UiText::SaveCutText, "Текст загружен из файла %1 не полностью. Записать его поверх файла?",
     "Tekst zagrujen iz faila %1 ne polnost`q. Zapisat` ego poverx faila?"},
    {UiText::LooksLikeUtf8, "Некорректный файл! Похоже, он в UTF-8", "Nekorrektnyi fail! Poxoje, on v UTF-8"},
    {UiText::LooksLikeUtf16, "Некорректный файл! Похоже, он в UTF-16", "Nekorrektnyi fail! Poxoje, on v UTF-16"},
    {UiText::FileExistsReplace, "Файл %1 уже существует. Заменить?", "Fail %1 uje suwestvuet. Zamenit`?"},
    {UiText::PasswordRepeat, "Ещё раз:", "Ewe raz:"},
    {UiText::PasswordsDiffer, "Пароли не совпадают", "Paroli ne sovpadaqt"},
    {UiText::WrongPassword, "Неверный пароль. Осталось попыток: %1", "Nevernyi parol`. Ostalos` popytok: %1"},
    {UiText::StatusInsert, "ВСТ", "VST"},
    {UiText::StatusOverwrite, "ЗАМ", "ZAM"},
    {UiText::TipLine, "Номер строки курсора", "Nomer stroki kursora"},
    {UiText::TipColumn, "Номер столбца курсора", "Nomer stolbca kursora"},
    {UiText::TipCode, "Код символа под курсором (Dos866)", "Kod simvola pod kursorom (Dos866)"},
    {UiText::TipBlockKind, "Вид следующего блока: вертикальный или горизонтальный",
     "Vid sleduqwego bloka: vertikal`nyi ili gorizontal`nyi"},
    {UiText::TipTab, "Шаг табуляции", "Wag tabulacii"},
    {UiText::TipLength, "Длина строки", "Dlina stroki"},
    {UiText::TipKeyboard, "Встроенная клавиатура: RUS, GRA или LAT", "Vstroennaa klaviatura: RUS, GRA ili LAT"},
    {UiText::TipFile, "Имя редактируемого файла", "Ima redaktiruemogo faila"},
    {UiText::TipMode, "Режим ввода: вставка (ВСТ) или замена (ЗАМ), клавиша Ins",
     "Rejim vvoda: vstavka (VST) ili zamena (ZAM), klaviwa Ins"},
    {UiText::FirstStartNote, "Ctrl+Z, S, C, V здесь рисуют линии и перекодируют; F1 — справка",
     "Ctrl+Z, S, C, V zdes` risuqt linii i perekodiruqt; F1 — spravka"},
    {UiText::ButtonOk, "ОК", "OK"},
    {UiText::ButtonCancel, "Отмена", "Otmena"},
    {UiText::JournalNotWritten, "Журнал восстановления не записывается", "Jurnal vosstanovlenia ne zapisyvaetsa"},
    {UiText::JournalDamaged, "Журнал восстановления повреждён и не используется: %1",
     "Jurnal vosstanovlenia povrejden i ne ispol`zuetsa: %1"},
    {UiText::RecoverChanges, "Восстановить несохранённые изменения от %1?",
     "Vosstanovit` nesoxranennye izmenenia ot %1?"},
    {UiText::JournalWrongPassword, "Неверный пароль: журнал восстановления не открыт и оставлен на месте",
     "Nevernyi parol`: jurnal vosstanovlenia ne otkryt i ostavlen na meste"},
    {UiText::AnotherCopyEdits, "Файл %1 уже редактирует другая копия KALDOR. Открыть только для чтения?",
     "Fail %1 uje redaktiruet drugaa kopia KALDOR. Otkryt` tol`ko dla htenia?"},
    {UiText::ReadOnlySaveElsewhere, "Текст открыт только для чтения: запишите его под другим именем",
     "Tekst otkryt tol`ko dla htenia: zapiwite ego pod drugim imenem"},
};

// Fails the build when a UiText value is added without a row, or a row without a value; Count, the
// last enumerator, equals the number of real values. It checks only the count, not that the rows
// are in enum order.
static_assert(std::size(kUiTexts) == static_cast<std::size_t>(UiText::Count));

}  // namespace

// Returns entry k of kLatinMessages. For example, k = 13 gives entry 13, while k = -1 or k = 66
// falls outside 0..65 and gives an empty view.
std::string_view LatinMessage(int k) {
  // The bounds check is done in int before the cast, so a negative k is rejected here instead of
  // turning into a huge size_t index.
  if (k < 0 || k >= static_cast<int>(kLatinMessages.size())) return {};
  // The unfilled entries 0 and 1 also yield empty views, so from the result alone a caller cannot
  // tell them apart from an out-of-range k.
  return kLatinMessages[static_cast<std::size_t>(k)];
}

// Returns the address of the Latin caption of the first row whose name equals name, or nullptr.
// The recent-file items have no row here, so their names always give nullptr.
const std::string_view* LatinMenuCaption(std::string_view name) {
  // Each call scans the table from its first row; nothing is cached between calls.
  for (const auto& c : kLatinCaptions) {
    // The pointer addresses a field of the static table, so it never dangles. If two rows shared a
    // name, only the earlier one could ever be returned.
    if (c.name == name) return &c.latin;
  }
  // Reached for every name that matches no row.
  return nullptr;
}

// Picks the row of kUiTexts at position id and then one of its two forms. id must be a real text,
// below UiText::Count. Language 1 selects the Latin form, and every other value, not only 0,
// selects the Cyrillic form.
std::string_view UiTextFor(UiText id, int language) {
  // Relies on the row order matching the enum order: the cast turns, for example,
  // UiText::OwnBuffer (value 1) into row 1, which is the own-buffer row.
  const auto& entry = kUiTexts[static_cast<std::size_t>(id)];
  // For example, language 2 or -1 returns the Cyrillic form, exactly as 0 does.
  return language == 1 ? entry.latin : entry.cyrillic;
}

}  // namespace kaldor
