// The whole command vocabulary in one place: code, kind, name, handler. A null handler is a
// feature that is not built yet: its code beeps. The key bindings (core/key_bindings.cpp) say
// which chord runs which code, the menu table (texts/menu_table.cpp) which item.
#include "commands/command_table.h"

#include "blocks/block_operations.h"
#include "blocks/buffer_file_commands.h"
#include "blocks/blocks.h"
#include "blocks/blocks_state.h"
#include "core/editing_commands.h"
#include "core/object_names.h"
#include "core/undo_commands.h"
#include "files/files.h"
#include "help/help.h"
#include "lists/lists.h"
#include "print/print_commands.h"
#include "settings/settings_commands.h"
#include "tables/table_commands.h"
#include "spelling/spelling.h"
#include "tables/tables.h"
#include "textops/goto_line.h"
#include "textops/line_settings.h"
#include "textops/replace.h"
#include "textops/search.h"
#include "textops/date_time.h"
#include "textops/format.h"
#include "textops/layout_fix.h"
#include "textops/recode_commands.h"

namespace kaldor {

namespace menu = object_names::menu;

namespace {

// Short aliases that keep each row of the table on one line.
constexpr CmdKind Char = CmdKind::Character;
constexpr CmdKind Ext = CmdKind::Extended;
// The command may change the text (refused while the text is open only for reading).
constexpr TextUse Edits = TextUse::Changes;

// Each row ties a command code to its kind, its name and its handler; a row ending in Edits is a
// command that may change the text, and rows without it are not refused by the read-only rule. The
// numbered rows for recent files, group slots and bookmarks each use one instance of a template
// handler, OpenRecentN<k>, OpenGroupN<k>, SetBookmarkN<k> or GoToBookmarkN<k>, whose k matches the
// digit in the row's name, so a new slot needs its own row here.
constexpr CommandEntry kCommands[] = {
    // --- One-character keys ------------------------------------------------------------
    {Cmd::NewLine, Char, "NewLine", editing::NewLine, Edits},
    {Cmd::DeleteLine, Char, "DeleteLine", editing::DeleteLine, Edits},
    {Cmd::UndoChange, Char, "UndoChange", editing::UndoChange, Edits},
    {Cmd::TypeTab, Char, "TypeTab", editing::TypeCharacter, Edits},
    {Cmd::DrawDoubleUp, Char, "DrawDoubleUp", tables::DrawDoubleUp, Edits},
    {Cmd::DrawDoubleLeft, Char, "DrawDoubleLeft", tables::DrawDoubleLeft, Edits},
    {Cmd::DrawDoubleRight, Char, "DrawDoubleRight", tables::DrawDoubleRight, Edits},
    {Cmd::DrawDoubleDown, Char, "DrawDoubleDown", tables::DrawDoubleDown, Edits},
    {Cmd::DrawSingleUp, Char, "DrawSingleUp", tables::DrawSingleUp, Edits},
    {Cmd::DrawSingleLeft, Char, "DrawSingleLeft", tables::DrawSingleLeft, Edits},
    {Cmd::DrawSingleRight, Char, "DrawSingleRight", tables::DrawSingleRight, Edits},
    {Cmd::DrawSingleDown, Char, "DrawSingleDown", tables::DrawSingleDown, Edits},

    // --- Typing and line editing -------------------------------------------------------
    {Cmd::Undo, Ext, "Undo", undo::Undo, Edits},
    {Cmd::Redo, Ext, "Redo", undo::Redo, Edits},
    {Cmd::Backspace, Ext, "Backspace", editing::Backspace, Edits},
    {Cmd::RestoreLine, Ext, "RestoreLine", editing::RestoreLine, Edits},
    {Cmd::NextTabStop, Ext, "NextTabStop", editing::NextTabStop, Edits},
    {Cmd::ToggleInsert, Ext, "ToggleInsert", editing::ToggleInsert},
    {Cmd::DeleteChar, Ext, "DeleteChar", editing::DeleteChar, Edits},
    {Cmd::KeyboardLatin, Ext, "KeyboardLatin", editing::KeyboardLatin},
    {Cmd::KeyboardRussian, Ext, "KeyboardRussian", editing::KeyboardRussian},
    {Cmd::KeyboardGraphic, Ext, "KeyboardGraphic", editing::KeyboardGraphic},

    // --- Movement ------------------------------------------------------------------------
    {Cmd::LineStart, Ext, "LineStart", movement::LineStart},
    {Cmd::LineEnd, Ext, "LineEnd", movement::LineEnd},
    {Cmd::Left, Ext, "Left", movement::Left},
    {Cmd::Right, Ext, "Right", movement::Right},
    {Cmd::Up, Ext, "Up", movement::Up},
    {Cmd::Down, Ext, "Down", movement::Down},
    {Cmd::PageUp, Ext, "PageUp", movement::PageUp},
    {Cmd::PageDown, Ext, "PageDown", movement::PageDown},
    {Cmd::WindowTop, Ext, "WindowTop", movement::WindowTop},
    {Cmd::WindowBottom, Ext, "WindowBottom", movement::WindowBottom},
    {Cmd::TextStart, Ext, "TextStart", movement::TextStart},
    {Cmd::TextEnd, Ext, "TextEnd", movement::TextEnd},
    {Cmd::WordLeft, Ext, "WordLeft", movement::WordLeft},
    {Cmd::WordRight, Ext, "WordRight", movement::WordRight},
    {Cmd::WindowLeft, Ext, "WindowLeft", movement::WindowLeft},
    {Cmd::WindowRight, Ext, "WindowRight", movement::WindowRight},

    // --- Files ---------------------------------------------------------------------------
    {Cmd::NewText, Ext, "NewText", files::NewText},
    {Cmd::LoadAsIs, Ext, "LoadAsIs", files::LoadAsIs},
    {Cmd::LoadEncrypted, Ext, "LoadEncrypted", files::LoadEncrypted},
    {Cmd::LoadUnicode, Ext, "LoadUnicode", files::LoadUnicode},
    {Cmd::LoadVariants, Ext, "LoadVariants", files::LoadVariants},
    {Cmd::SaveAsIs, Ext, "SaveAsIs", files::SaveAsIs},
    {Cmd::SaveEncrypted, Ext, "SaveEncrypted", files::SaveEncrypted},
    {Cmd::SaveUnicode, Ext, "SaveUnicode", files::SaveUnicode},
    {Cmd::SaveVariants, Ext, "SaveVariants", files::SaveVariants},

    // --- Recent files, group, bookmarks --------------------------------------------------
    {Nth(Cmd::OpenRecent1, 1), Ext, "OpenRecent1", files::OpenRecentN<1>},
    {Nth(Cmd::OpenRecent1, 2), Ext, "OpenRecent2", files::OpenRecentN<2>},
    {Nth(Cmd::OpenRecent1, 3), Ext, "OpenRecent3", files::OpenRecentN<3>},
    {Nth(Cmd::OpenRecent1, 4), Ext, "OpenRecent4", files::OpenRecentN<4>},
    {Nth(Cmd::OpenRecent1, 5), Ext, "OpenRecent5", files::OpenRecentN<5>},
    {Nth(Cmd::OpenRecent1, 6), Ext, "OpenRecent6", files::OpenRecentN<6>},
    {Nth(Cmd::OpenRecent1, 7), Ext, "OpenRecent7", files::OpenRecentN<7>},
    {Nth(Cmd::OpenRecent1, 8), Ext, "OpenRecent8", files::OpenRecentN<8>},
    {Nth(Cmd::OpenRecent1, 9), Ext, "OpenRecent9", files::OpenRecentN<9>},
    {Nth(Cmd::OpenRecent1, 10), Ext, "OpenRecent10", files::OpenRecentN<10>},
    {Nth(Cmd::OpenRecent1, 11), Ext, "OpenRecent11", files::OpenRecentN<11>},
    {Nth(Cmd::OpenRecent1, 12), Ext, "OpenRecent12", files::OpenRecentN<12>},
    {Nth(Cmd::OpenRecent1, 13), Ext, "OpenRecent13", files::OpenRecentN<13>},
    {Nth(Cmd::OpenRecent1, 14), Ext, "OpenRecent14", files::OpenRecentN<14>},
    {Nth(Cmd::OpenRecent1, 15), Ext, "OpenRecent15", files::OpenRecentN<15>},
    {Nth(Cmd::OpenRecent1, 16), Ext, "OpenRecent16", files::OpenRecentN<16>},
    {Nth(Cmd::OpenGroup1, 1), Ext, "OpenGroup1", files::OpenGroupN<1>},
    {Nth(Cmd::OpenGroup1, 2), Ext, "OpenGroup2", files::OpenGroupN<2>},
    {Nth(Cmd::OpenGroup1, 3), Ext, "OpenGroup3", files::OpenGroupN<3>},
    {Nth(Cmd::OpenGroup1, 4), Ext, "OpenGroup4", files::OpenGroupN<4>},
    {Nth(Cmd::OpenGroup1, 5), Ext, "OpenGroup5", files::OpenGroupN<5>},
    {Nth(Cmd::OpenGroup1, 6), Ext, "OpenGroup6", files::OpenGroupN<6>},
    {Nth(Cmd::OpenGroup1, 7), Ext, "OpenGroup7", files::OpenGroupN<7>},
    {Nth(Cmd::OpenGroup1, 8), Ext, "OpenGroup8", files::OpenGroupN<8>},
    {Nth(Cmd::OpenGroup1, 9), Ext, "OpenGroup9", files::OpenGroupN<9>},
    {Cmd::AddToGroup, Ext, "AddToGroup", lists::AddToGroup},
    {Nth(Cmd::SetBookmark1, 1), Ext, "SetBookmark1", lists::SetBookmarkN<1>},
    {Nth(Cmd::SetBookmark1, 2), Ext, "SetBookmark2", lists::SetBookmarkN<2>},
    {Nth(Cmd::SetBookmark1, 3), Ext, "SetBookmark3", lists::SetBookmarkN<3>},
    {Nth(Cmd::SetBookmark1, 4), Ext, "SetBookmark4", lists::SetBookmarkN<4>},
    {Nth(Cmd::SetBookmark1, 5), Ext, "SetBookmark5", lists::SetBookmarkN<5>},
    {Nth(Cmd::SetBookmark1, 6), Ext, "SetBookmark6", lists::SetBookmarkN<6>},
    {Nth(Cmd::SetBookmark1, 7), Ext, "SetBookmark7", lists::SetBookmarkN<7>},
    {Nth(Cmd::SetBookmark1, 8), Ext, "SetBookmark8", lists::SetBookmarkN<8>},
    {Nth(Cmd::SetBookmark1, 9), Ext, "SetBookmark9", lists::SetBookmarkN<9>},
    {Nth(Cmd::GoToBookmark1, 1), Ext, "GoToBookmark1", lists::GoToBookmarkN<1>},
    {Nth(Cmd::GoToBookmark1, 2), Ext, "GoToBookmark2", lists::GoToBookmarkN<2>},
    {Nth(Cmd::GoToBookmark1, 3), Ext, "GoToBookmark3", lists::GoToBookmarkN<3>},
    {Nth(Cmd::GoToBookmark1, 4), Ext, "GoToBookmark4", lists::GoToBookmarkN<4>},
    {Nth(Cmd::GoToBookmark1, 5), Ext, "GoToBookmark5", lists::GoToBookmarkN<5>},
    {Nth(Cmd::GoToBookmark1, 6), Ext, "GoToBookmark6", lists::GoToBookmarkN<6>},
    {Nth(Cmd::GoToBookmark1, 7), Ext, "GoToBookmark7", lists::GoToBookmarkN<7>},
    {Nth(Cmd::GoToBookmark1, 8), Ext, "GoToBookmark8", lists::GoToBookmarkN<8>},
    {Nth(Cmd::GoToBookmark1, 9), Ext, "GoToBookmark9", lists::GoToBookmarkN<9>},
    {Cmd::ReturnFromBookmark, Ext, "ReturnFromBookmark", lists::GoBack},

    // --- Block and own buffer ------------------------------------------------------------
    {Cmd::BlockStart, Ext, "BlockStart", blocks::MarkBlockStart},
    {Cmd::BlockEnd, Ext, "BlockEnd", blocks::MarkBlockEnd},
    {Cmd::SelectAll, Ext, "SelectAll", blocks::SelectAll},
    {Cmd::ToggleBlockShape, Ext, "ToggleBlockShape", blocks::ToggleBlockShape},
    {Cmd::ToggleBlockVisible, Ext, "ToggleBlockVisible", blocks::ToggleBlockVisible},
    {Cmd::CopyBlock, Ext, "CopyBlock", blocks::CopyBlock},
    {Cmd::CutBlock, Ext, "CutBlock", blocks::CutBlock, Edits},
    {Cmd::PasteBlock, Ext, "PasteBlock", blocks::PasteBlock, Edits},
    {Cmd::DeleteBlock, Ext, "DeleteBlock", blocks::DeleteBlock, Edits},
    {Cmd::RememberLine, Ext, "RememberLine", blocks::RememberLine},
    {Cmd::ClipboardToBuffer, Ext, "ClipboardToBuffer", blocks::ClipboardToBuffer},
    {Cmd::BufferToClipboard, Ext, "BufferToClipboard", blocks::BufferToClipboard},
    {Cmd::ReadBufferFile, Ext, "ReadBufferFile", blocks::ReadBufferFromFile},
    {Cmd::WriteBufferFile, Ext, "WriteBufferFile", blocks::WriteBufferToFile},

    // --- Block operations ----------------------------------------------------------------
    {Cmd::SumBlock, Ext, "SumBlock", blocks::SumBlock, Edits},
    {Cmd::AverageBlock, Ext, "AverageBlock", blocks::AverageBlock, Edits},
    {Cmd::SortDescending, Ext, "SortDescending", blocks::SortDescending, Edits},
    {Cmd::SortAscending, Ext, "SortAscending", blocks::SortAscending, Edits},
    {Cmd::ConvertCase, Ext, "ConvertCase", blocks::ConvertCase, Edits},

    // --- Search, replace, formatting -----------------------------------------------------
    {Cmd::FindDown, Ext, "FindDown", textops::FindDown},
    {Cmd::FindUp, Ext, "FindUp", textops::FindUp},
    {Cmd::FindAgain, Ext, "FindAgain", textops::FindAgain},
    {Cmd::ReplaceQuery, Ext, "ReplaceQuery", textops::ReplaceWithQuery, Edits},
    {Cmd::ReplaceAll, Ext, "ReplaceAll", textops::ReplaceWithoutQuery, Edits},
    {Cmd::FullFormat, Ext, "FullFormat", textops::FullFormat, Edits},
    {Cmd::FormatNoDoubleSpaces, Ext, "FormatNoDoubleSpaces", textops::FormatNoDoubleSpaces, Edits},
    {Cmd::AlignAsIs, Ext, "AlignAsIs", textops::AlignAsIs, Edits},
    {Cmd::DeleteEmptyLines, Ext, "DeleteEmptyLines", textops::DeleteEmptyLines, Edits},
    {Cmd::DeleteDoubleSpaces, Ext, "DeleteDoubleSpaces", textops::DeleteDoubleSpaces, Edits},

    // --- Recoding, transliteration, layout fix -------------------------------------------
    {Cmd::RecodeWinToDos, Ext, "RecodeWinToDos", textops::RecodeWinToDos, Edits},
    {Cmd::RecodeDosToWin, Ext, "RecodeDosToWin", textops::RecodeDosToWin, Edits},
    {Cmd::RecodeKoiToDos, Ext, "RecodeKoiToDos", textops::RecodeKoiToDos, Edits},
    {Cmd::RecodeDosToKoi, Ext, "RecodeDosToKoi", textops::RecodeDosToKoi, Edits},
    {Cmd::RecodeWinToKoi, Ext, "RecodeWinToKoi", textops::RecodeWinToKoi, Edits},
    {Cmd::RecodeKoiToWin, Ext, "RecodeKoiToWin", textops::RecodeKoiToWin, Edits},
    {Cmd::TranslitLatToRus, Ext, "TranslitLatToRus", textops::TranslitLatToRus, Edits},
    {Cmd::TranslitRusToLat, Ext, "TranslitRusToLat", textops::TranslitRusToLat, Edits},
    {Cmd::FixLayoutEnRu, Ext, "FixLayoutEnRu", textops::FixLayoutEnRu, Edits},
    {Cmd::FixLayoutRuEn, Ext, "FixLayoutRuEn", textops::FixLayoutRuEn, Edits},
    {Cmd::DetectCodePage, Ext, "DetectCodePage", textops::DetectAndRecode, Edits},

    // --- Go to line, line length, tab step, date, window ---------------------------------
    {Cmd::GoToLine, Ext, "GoToLine", textops::GoToLine},
    {Cmd::GoBack, Ext, "GoBack", textops::GoBack},
    {Cmd::ChangeLineLength, Ext, "ChangeLineLength", textops::ChangeLineLength},
    {Cmd::ChangeTabStep, Ext, "ChangeTabStep", textops::ChangeTabStep},
    {Cmd::InsertDateTime, Ext, "InsertDateTime", textops::InsertDateTime, Edits},
    {Cmd::ToggleKeyboardPicture, Ext, "ToggleKeyboardPicture", help::ToggleKeyboardPicture},
    {Cmd::MinimizeWindow, Ext, "MinimizeWindow", window::Minimize},
    {Cmd::MaximizeWindow, Ext, "MaximizeWindow", window::Maximize},
    {Cmd::RestoreWindow, Ext, "RestoreWindow", window::Restore},
};

// Menu items without a code: their click runs the routine itself, with the blink paused
// unless the entry says otherwise.
constexpr MenuAction kMenuActions[] = {
    {menu::kExit, window::Close, false},
    {menu::kSavePicture, files::SavePicture},
    {menu::kLoadStrong, files::LoadStrong},
    {menu::kSaveStrong, files::SaveStrong},
    {menu::kSavePdf, print::SaveAsPdf},
    {menu::kPrint, print::PrintText},
    {menu::kPrintPreview, print::PreviewText},
    {menu::kClearBookmarks, lists::ClearBookmarks},
    {menu::kUnmarkBlock, blocks::UnmarkBlock},
    {menu::kClearOwnBuffer, blocks::ClearOwnBuffer},
    {menu::kClearClipboard, blocks::ClearClipboard},
    {menu::kUndoSort, blocks::UndoSort, true, Edits},
    {menu::kRestoreParagraph, textops::RestoreParagraph, true, Edits},
    {menu::kSettings, settings::OpenSettingsDialog},
    {menu::kSaveSettings, settings::SaveSettings},
    {menu::kCyrillicMenus, settings::SwitchToCyrillic},
    {menu::kLatinMenus, settings::SwitchToLatin},
    {menu::kShortHelp, help::ShortHelp},
    {menu::kHistory, help::History},
    {menu::kOnlineHelp, help::OnlineHelp},
    {menu::kAbout, help::About},
    {menu::kTableToCsv, tables::ExportCsv},
    {menu::kTableToTsv, tables::ExportTsv},
    {menu::kTableToMarkdown, tables::ExportMarkdown},
    {menu::kTableToHtml, tables::ExportHtml},
    {menu::kTableFromCsv, tables::ImportTable, true, Edits},
    {menu::kSpelling, spelling::ShowSpelling, true, Edits},
    {menu::kNextMisspelt, spelling::NextMisspelt},
};

}  // namespace

// The table is built once, on the first call, from the two arrays above and the core hooks, and
// the same object is returned from then on.
const CommandTable& Commands() {
  // The core hooks: typing in overwrite mode goes through tables::WidenTableOnTyping, and clearing
  // the block marks calls blocks::ForgetSort, which drops the remembered lines so "Undo sort" has
  // nothing left to undo.
  static const CommandTable table(kCommands, kMenuActions,
                                  CoreSteps{.overwriteTyping = tables::WidenTableOnTyping,
                                            .blockMarksCleared = blocks::ForgetSort});
  return table;
}

}  // namespace kaldor
