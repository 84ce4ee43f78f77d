// The names the windows, controls and menu items carry as Qt object names: the names key
// scripts (`menu mnuSAVEOPT`, `expect status lblSTRO "1"`), the widget tests and accessibility
// tools use to find them. This is the one place those names are written; code names each thing
// by what it is (`menu::kSaveSettings`) and takes its object name from here.
#pragma once

#include <string>

namespace kaldor::object_names {

// Buttons several dialogs share.
inline constexpr char kOkButton[] = "cbOK";
// Dialogs that name their own cancel button use a different string: the settings and spelling
// dialogs both use "cbOTMENA", and the file dialog uses "cmbNET". A script that looks for
// "cbCANCEL" therefore finds only the dialogs that take this shared constant.
inline constexpr char kCancelButton[] = "cbCANCEL";

// The main window and what it holds.
namespace main_window {
// The object name of the top-level window. A lookup of a child name should start from this window,
// because several child names below are reused in other windows.
inline constexpr char kWindow[] = "frmKALDOR";
inline constexpr char kTextArea[] = "picTXT";
inline constexpr char kBlinkTimer[] = "timKURS";
inline constexpr char kVerticalBar[] = "srlVER";
inline constexpr char kHorizontalBar[] = "srlGOR";
// "Label1" is also the file dialog's name label. A search over the whole application can return
// either widget, so scripts and tests need to search inside the main window.
inline constexpr char kScrollCorner[] = "Label1";  // the square between the two bars
// "Frame1" appears four times in this header: here, as the options dialog's tab frame and as the
// case dialog's conversion frame. Qt's findChild returns one of them when the search is not
// limited to one window.
inline constexpr char kStatusBar[] = "Frame1";
inline constexpr char kPasswordLabel[] = "lblPW";
inline constexpr char kPasswordBox[] = "txtPW";
// The list of the group that the File menu's add-to-group item fills. It is named here so that
// tests can reach it by name like every other control.
inline constexpr char kGroupList[] = "lstFIX";
// This string differs from menu::kKeyboardPicture, although the constant has the same identifier.
// Code must name the namespace to pick the window rather than the menu item.
inline constexpr char kKeyboardPicture[] = "frmKEYB";
}  // namespace main_window

// The fields of the status bar.
namespace status {
// The labels below are separate widgets whose text scripts compare with `expect status`. Renaming
// one string breaks every script and test that refers to it, even though the code compiles
// unchanged.
inline constexpr char kLine[] = "lblSTRO";
inline constexpr char kColumn[] = "lblSTOL";
inline constexpr char kCode[] = "lblKOD";
// Also the object name of the settings dialog's sample block label. The two do not collide as long
// as each lookup starts from its own window.
inline constexpr char kBlockKind[] = "lblBLOK";
inline constexpr char kTab[] = "lblTAB";
inline constexpr char kLength[] = "lblDLIN";
// Shows the built-in keyboard as " RUS", " GRA" or " LAT", or four blanks when that keyboard is
// off, so a script compares against one of these four-character texts.
inline constexpr char kKeyboard[] = "lblLANG";
inline constexpr char kMode[] = "lblMODE";
inline constexpr char kFile[] = "lblFILE";
inline constexpr char kNote[] = "lblNOTE";
// The waiting indicator of the status bar. It follows the same naming scheme as the other fields
// so scripts can address it.
inline constexpr char kWait[] = "lblWAIT";
}  // namespace status

// The menus of the menu bar and their items.
namespace menu {
// Each menu's own name comes first, followed by the names of its items. A script opens the menu by
// the first name before it triggers an item by the others.
inline constexpr char kFileMenu[] = "mnuFILE";
inline constexpr char kNewText[] = "mnuFILENEW";
inline constexpr char kLoadAsIs[] = "mnuLOADDOS";
inline constexpr char kLoadEncrypted[] = "mnuLOADKD";
inline constexpr char kLoadStrong[] = "mnuLOADKDX";
inline constexpr char kLoadUnicode[] = "mnuLOADUNI";
inline constexpr char kLoadVariants[] = "mnuLOADWIN";
// The submenu that holds the recent files. Its items are not written as constants: RecentFile
// builds them in the form "name(index)".
inline constexpr char kRecentMenu[] = "mnuLAST";
inline constexpr char kAddToGroup[] = "mnuFIX";
inline constexpr char kSaveAsIs[] = "mnuSAVEDOS";
inline constexpr char kSaveEncrypted[] = "mnuSAVEKD";
inline constexpr char kSaveStrong[] = "mnuSAVEKDX";
inline constexpr char kSaveUnicode[] = "mnuSAVEUNI";
inline constexpr char kSaveVariants[] = "mnuSAVEWIN";
inline constexpr char kSavePicture[] = "mnuSAVEPCX";
inline constexpr char kSavePdf[] = "mnuSAVEPDF";
inline constexpr char kPrint[] = "mnuPRINT";
inline constexpr char kPrintPreview[] = "mnuPROSMOTR";
inline constexpr char kExit[] = "mnuEXIT";

// The menu's items follow; the undo and redo names are the ones the command processor enables or
// disables after each command, according to the history.
inline constexpr char kEditMenu[] = "mnuEDIT";
// Editor::RefreshUndoMenus looks this item up by its object name after every command, so the menu
// item must carry exactly this string or it is never enabled.
inline constexpr char kUndo[] = "mnuUNDO";
// Updated together with kUndo from the same history state at the end of each command.
inline constexpr char kRedo[] = "mnuREDO";
inline constexpr char kUndoLineChange[] = "mnuEDITUNDO";
inline constexpr char kRestoreLine[] = "mnuEDITOTMENA";
inline constexpr char kClearBookmarks[] = "mnuCLABEL";
inline constexpr char kBlockStart[] = "mnuBEGBLO";
inline constexpr char kBlockEnd[] = "mnuENDBLO";
inline constexpr char kSelectAll[] = "mnuVYDELVSE";
inline constexpr char kShowHideBlock[] = "mnuEDITVIEW";
inline constexpr char kBlockShape[] = "mnuVERTGORI";
inline constexpr char kUnmarkBlock[] = "mnuBLOKNET";
inline constexpr char kClearOwnBuffer[] = "mnuCLSBUFER";
inline constexpr char kRememberLine[] = "mnuSTROKA";
inline constexpr char kCopyBlock[] = "mnuEDITCOPY";
inline constexpr char kPasteBlock[] = "mnuEDITPASTE";
inline constexpr char kCutBlock[] = "mnuEDITCUT";
inline constexpr char kDeleteBlock[] = "mnuEDITDEL";
inline constexpr char kWriteBufferFile[] = "mnuEDITSAVE";
inline constexpr char kReadBufferFile[] = "mnuEDITREAD";
inline constexpr char kBufferToClipboard[] = "mnuTOCLIP";
inline constexpr char kClipboardToBuffer[] = "mnuIZCLIP";
inline constexpr char kClearClipboard[] = "mnuCLSCLIP";

// The recoding menu. Its items are addressed by name in the same way as those of the other menus.
inline constexpr char kRecodeMenu[] = "mnuKOD";
inline constexpr char kWinToDos[] = "mnuWINDOS";
inline constexpr char kDosToWin[] = "mnuDOSWIN";
inline constexpr char kKoiToDos[] = "mnuKOIDOS";
inline constexpr char kDosToKoi[] = "mnuDOSKOI";
inline constexpr char kWinToKoi[] = "mnuWINKOI";
inline constexpr char kKoiToWin[] = "mnuKOIWIN";
inline constexpr char kDetectCodePage[] = "mnuKODOPRED";
inline constexpr char kTranslitLatToRus[] = "mnuLATRUS";
inline constexpr char kTranslitRusToLat[] = "mnuRUSLAT";
inline constexpr char kFixLayoutEnRu[] = "mnuKODENRU";
inline constexpr char kFixLayoutRuEn[] = "mnuKODRUEN";

// The search and spelling menu.
inline constexpr char kSearchMenu[] = "mnuFIND";
inline constexpr char kFindDown[] = "mnuFINDVNIZ";
inline constexpr char kFindUp[] = "mnuFINDVERX";
inline constexpr char kFindAgain[] = "mnuFINDPERED";
inline constexpr char kReplaceQuery[] = "mnuZAPROS";
inline constexpr char kReplaceAll[] = "mnuZAMENA";
inline constexpr char kSpelling[] = "mnuSPELL";
inline constexpr char kNextMisspelt[] = "mnuSPELLNEXT";

// The format menu, which also holds going to a line and going back.
inline constexpr char kFormatMenu[] = "mnuFORMA";
inline constexpr char kChangeLineLength[] = "mnuDLISTRO";
inline constexpr char kFullFormat[] = "mnuFORMAT";
inline constexpr char kFormatNoDoubleSpaces[] = "mnuFORMANET";
inline constexpr char kAlignAsIs[] = "mnuFORMADA";
inline constexpr char kRestoreParagraph[] = "mnuABZAC";
inline constexpr char kChangeTabStep[] = "mnuSTEPTAB";
inline constexpr char kGoToLine[] = "mnuPEREXOD";
inline constexpr char kGoBack[] = "mnuVOZVRAT";
inline constexpr char kInsertDateTime[] = "mnuVREMA";

// The operations menu, which holds the block arithmetic, sorting and the table conversions.
inline constexpr char kOperationsMenu[] = "mnuOPERA";
inline constexpr char kSumBlock[] = "mnuSUMBLO";
inline constexpr char kAverageBlock[] = "mnuSREBLO";
inline constexpr char kSortDescending[] = "mnuSORTVERX";
inline constexpr char kSortAscending[] = "mnuSORTVNIZ";
inline constexpr char kUndoSort[] = "mnuNOSORT";
inline constexpr char kConvertCase[] = "mnuPREOSTROK";
inline constexpr char kDeleteEmptyLines[] = "mnuUDASTRO";
inline constexpr char kDeleteDoubleSpaces[] = "mnuUDAPROB";
inline constexpr char kTableToCsv[] = "mnuTABCSV";
inline constexpr char kTableToTsv[] = "mnuTABTSV";
inline constexpr char kTableToMarkdown[] = "mnuTABMD";
inline constexpr char kTableToHtml[] = "mnuTABHTML";
inline constexpr char kTableFromCsv[] = "mnuTABIMPORT";

// The interface menu. Its item kKeyboardPicture below is a different string from the main window's
// keyboard picture.
inline constexpr char kInterfaceMenu[] = "mnuMISC";
inline constexpr char kCyrillicMenus[] = "mnuKIRFON";
inline constexpr char kLatinMenus[] = "mnuLATFON";
inline constexpr char kMinimizeWindow[] = "mnuOKNOMIN";
inline constexpr char kMaximizeWindow[] = "mnuOKNOMAX";
inline constexpr char kRestoreWindow[] = "mnuOKNOSRED";
inline constexpr char kLatinKeyboard[] = "mnuLAT";
inline constexpr char kRussianKeyboard[] = "mnuRUS";
inline constexpr char kGraphicKeyboard[] = "mnuGRA";
inline constexpr char kKeyboardPicture[] = "mnuKLAVIEW";
inline constexpr char kSettings[] = "mnuSETUP";
// The name used in the header's example script line. Key scripts written against it depend on this
// exact spelling.
inline constexpr char kSaveSettings[] = "mnuSAVEOPT";

// The help menu. Its two help items open the two pages of help_window.
inline constexpr char kHelpMenu[] = "mnuHELP";
inline constexpr char kShortHelp[] = "mnuHELPMAIN";
inline constexpr char kHistory[] = "mnuHELPISTO";
inline constexpr char kOnlineHelp[] = "mnuHELPOL";
inline constexpr char kAbout[] = "mnuABOUT";

// Item `index` (1..16) of the recent files.
inline std::string RecentFile(int index) { return "mnuLASTFIL(" + std::to_string(index) + ")"; }
}  // namespace menu

// The help window with its two pages, the About window.
namespace help_window {
// The help window has one page per help item of the menu. The page names are the ones tests use to
// check which page is shown.
inline constexpr char kWindow[] = "frmHELP";
inline constexpr char kShortHelp[] = "txtHELP";
inline constexpr char kHistory[] = "txtISTOR";
}  // namespace help_window
namespace about_window {
inline constexpr char kWindow[] = "frmABOUT";
inline constexpr char kTitle[] = "lblTITLE";
inline constexpr char kLogo[] = "picLOGO";
inline constexpr char kAuthor[] = "lblAUTHOR";
inline constexpr char kLinks[] = "fraLINKS";
inline constexpr char kWebsite[] = "lblSAIT";
inline constexpr char kMail[] = "lblMAIL";
inline constexpr char kNotice[] = "lblNOTICE";
// The About window does not take the shared kOkButton; it uses "cmdOK", and scripts must use this
// name there.
inline constexpr char kOkButton[] = "cmdOK";
}  // namespace about_window

// The passphrase dialog of the strong encrypted files.
namespace passphrase_dialog {
// Both passphrase fields have their own label names, so tests can check the texts shown above each
// field.
inline constexpr char kDialog[] = "frmPASSPHRASE";
inline constexpr char kPassphraseLabel[] = "lblPASS1";
inline constexpr char kPassphrase[] = "txtPASS1";
inline constexpr char kRepeatLabel[] = "lblPASS2";
inline constexpr char kRepeat[] = "txtPASS2";
}  // namespace passphrase_dialog

// The file selection dialog.
namespace file_dialog {
// The file dialog does not use the shared OK and cancel names; its select and cancel buttons are
// the "cmb" names below.
inline constexpr char kDialog[] = "frmLOSA";
// The same string as main_window::kScrollCorner; "Label2" below has no duplicate in this header.
inline constexpr char kNameLabel[] = "Label1";
inline constexpr char kName[] = "txtFILE";
inline constexpr char kTypeLabel[] = "Label2";
inline constexpr char kTypeList[] = "lstEXT";
inline constexpr char kHiddenFiles[] = "chkATR4";
inline constexpr char kDriveList[] = "drvDISK";
inline constexpr char kMakeFolderButton[] = "cmbFOLDER";
inline constexpr char kFolderTree[] = "dirKAT";
// Accepts the dialog. A script must use this name here instead of "cbOK".
inline constexpr char kSelectButton[] = "cmbDA";
inline constexpr char kCancelButton[] = "cmbNET";
inline constexpr char kHelpButton[] = "cmbHELP";
// File list `index` (0..2); the dialog shows the first one only.
inline std::string FileList(int index) { return "filSPIS(" + std::to_string(index) + ")"; }
}  // namespace file_dialog

// The read and save options dialog.
namespace options_dialog {
// The options dialog's two groups of check boxes sit in their own frames. The tab choice is a pair
// of options in "Frame1".
inline constexpr char kDialog[] = "frmDIALOG";
inline constexpr char kUnicodeFrame[] = "frUNI";
inline constexpr char kSignature[] = "chkSIG";
inline constexpr char kUtf8[] = "chkUTF";
inline constexpr char kVariantsFrame[] = "frALT";
inline constexpr char kRecode[] = "chkKODIR";
inline constexpr char kParagraphPerLine[] = "chkABZAC";
inline constexpr char kTabsFrame[] = "Frame1";
// This constant is written out as a literal in the same "name(index)" form that the helper
// functions build. Index 0 and index 1 are the two choices of one option group.
inline constexpr char kStandardTabs[] = "optSAVE(0)";
inline constexpr char kCurrentTabStep[] = "optSAVE(1)";
}  // namespace options_dialog

// The settings dialog.
namespace settings_dialog {
// The settings dialog holds the colour buttons, the palette whose entries PaletteColor names, the
// font size controls and the numeric fields.
inline constexpr char kDialog[] = "frmOPCII";
inline constexpr char kSampleText[] = "lblTEXT";
inline constexpr char kSampleBlock[] = "lblBLOK";
inline constexpr char kTextColorButton[] = "cbCVETEXT";
inline constexpr char kBlockColorButton[] = "cbCVETBLO";
inline constexpr char kBackgroundColorButton[] = "cbCVETFON";
inline constexpr char kPalette[] = "frCVET";
inline constexpr char kFontSizeLabel[] = "lblSHRIFT";
inline constexpr char kSmallerButton[] = "cbMINUS";
inline constexpr char kFontSize[] = "lblSIM";
inline constexpr char kLargerButton[] = "cbPLUS";
inline constexpr char kLineLengthLabel[] = "lblDLINA";
// The line length field. Its text is read as a number, and the settings numbers are written by
// FormatSettingNumber.
inline constexpr char kLineLength[] = "txtDLINA";
inline constexpr char kTabStepLabel[] = "lblTABUL";
// The tab step field. The settings dialog shows this value through FormatSettingNumber.
inline constexpr char kTabStep[] = "txtTABUL";
inline constexpr char kLineCountLabel[] = "lblMAX";
inline constexpr char kLineCount[] = "lstMAX";
inline constexpr char kOwnBuffer[] = "chkBUFER";
// "chkRUS" is also the case dialog's Russian letters box. The two are told apart only by the
// window they belong to.
inline constexpr char kBuiltInKeyboard[] = "chkRUS";
inline constexpr char kShowBlockSpaces[] = "chkPRO";
inline constexpr char kFlexibleTables[] = "chkGIT";
inline constexpr char kCheckSpelling[] = "chkORFO";
inline constexpr char kAcceptButton[] = "cbIZMENA";
// The same string as the spelling dialog's cancel button, but not the shared kCancelButton.
inline constexpr char kCancelButton[] = "cbOTMENA";
// Colour `index` (0..15) of the palette.
inline std::string PaletteColor(int index) { return "cbCVET(" + std::to_string(index) + ")"; }
}  // namespace settings_dialog

// The case conversion dialog.
namespace case_dialog {
// The case dialog puts the three conversion options, built by Conversion, in "Frame1" and the two
// letter boxes in "Frame2".
inline constexpr char kDialog[] = "frmSTROKI";
inline constexpr char kConversionFrame[] = "Frame1";
inline constexpr char kLettersFrame[] = "Frame2";
inline constexpr char kRussianLetters[] = "chkRUS";
inline constexpr char kLatinLetters[] = "chkLAT";
// Conversion `index`: 0 capitals, 1 small letters, 2 as in a sentence.
inline std::string Conversion(int index) { return "optPREOB(" + std::to_string(index) + ")"; }
}  // namespace case_dialog

// The table export and import dialogs.
namespace table_dialog {
// The export and import dialogs differ only in their window names. The control names that follow
// serve whichever of the two holds them.
inline constexpr char kExportDialog[] = "frmTABVYVOD";
inline constexpr char kImportDialog[] = "frmTABVVOD";
inline constexpr char kWhereFrame[] = "frKUDA";
inline constexpr char kFile[] = "optFAIL";
inline constexpr char kClipboard[] = "optCLIP";
inline constexpr char kMergeRows[] = "chkOBEDIN";
inline constexpr char kLinesFrame[] = "frLINII";
inline constexpr char kSingleLines[] = "optODIN";
inline constexpr char kDoubleLines[] = "optDVOIN";
inline constexpr char kHeaderRule[] = "chkWAPKA";
inline constexpr char kDelimiterFrame[] = "frRAZDEL";
// The delimiter choice of the table dialogs.
inline constexpr char kDelimiter[] = "cmbRAZDEL";
}  // namespace table_dialog

// The spelling dialog.
namespace spelling_dialog {
// The spelling dialog shows the unknown word in a label and its suggestions in a list, with the
// three actions as buttons.
inline constexpr char kDialog[] = "frmSPELL";
inline constexpr char kNotInDictionary[] = "lblNETSLOVA";
inline constexpr char kWord[] = "lblSLOVO";
inline constexpr char kSuggestionsLabel[] = "lblVARIANT";
inline constexpr char kSuggestions[] = "lstVARIANT";
inline constexpr char kReplaceButton[] = "cbZAMENA";
inline constexpr char kIgnoreAllButton[] = "cbPROPUSK";
inline constexpr char kAddButton[] = "cbDOBAVIT";
// Identical to settings_dialog::kCancelButton, so it is found correctly only within this dialog.
inline constexpr char kCancelButton[] = "cbOTMENA";
}  // namespace spelling_dialog

// Printing: the print dialog, the preview and the progress window.
namespace printing {
// The three printing windows carry only window names here; no child names are listed for them.
inline constexpr char kPrintDialog[] = "frmPECHAT";
inline constexpr char kPreview[] = "frmPROSMOTR";
inline constexpr char kProgress[] = "frmPROGRESS";
}  // namespace printing

}  // namespace kaldor::object_names
