// Request and answer of the two file dialogs: the file selection dialog and the read/save
// options dialog. The logic of both lives here, so that the Qt dialogs and the scripted front
// end only show controls and forward clicks.
#pragma once

#include <string>
#include <vector>

#include "files/dialog_requests.h"

namespace kaldor {

// Texts of the file selection dialog in the interface language.
struct FileDialogTexts {
  std::string NameLabel, TypeLabel, Hidden, MakeFolder, Select, Cancel, Help;
  std::string NoFileChosen, InvalidName, FolderPrompt, BadFolderName;
};
FileDialogTexts FileDialogTextsFor(int interfaceLanguage);

// The name box's text after filter `chosen` (0-based) of patterns ("*.pcx", "*.png") was picked
// in the type list: a name ending in another listed pattern's extension gets the chosen one's
// ("a.pcx" -> "a.png"); any other name stays as it is.
std::string NameForFilter(const std::string& name, const std::vector<std::string>& patterns, int chosen);

// Checks the name box at Select: "" when the name may be taken, else the message to show.
std::string ValidateDialogFileName(const std::string& name, int interfaceLanguage);

struct OptionsDialogTexts {
  std::string Caption, UnicodeFrame, Signature, Utf8, VariantsFrame, Recode, RecodeTip, ParagraphPerLine,
      ParagraphPerLineTip, TabsFrame, StandardTabs, StandardTabsTip, CurrentTabStep, CurrentTabStepTip, Ok,
      OkTip, Cancel, CancelTip;
};
OptionsDialogTexts OptionsDialogTextsFor(int interfaceLanguage);

}  // namespace kaldor
