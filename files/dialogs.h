// Request and answer of the two file dialogs: the file selection dialog and the read/save
// options dialog. The logic of both lives here, so that the Qt dialogs and the scripted front
// end only show controls and forward clicks.
#pragma once

#include <string>
#include <vector>

namespace kaldor {

// The shared request and result variables of the file selection dialog.
struct FileDialogRequest {
  std::string DialogTitle;
  std::string DialogDrive;        // first two characters of the default folder
  std::string DialogStartFolder;  // folder shown first
  std::string DialogFileName;     // in: default name; out: chosen name, "" after Cancel
  std::string DialogFolder;       // out: folder shown when the dialog closed
  std::vector<std::string> FilterPatterns;
  std::vector<std::string> FilterNames;
  int FilterIndex = 1;
  int AttributeMask = 0;  // bits 2 or 4 enable the hidden-files box
  bool HelpEnabled = false;
  bool MakeFolderEnabled = true;
  int InterfaceLanguage = 0;
};

// Texts of the file selection dialog in the interface language.
struct FileDialogTexts {
  std::string NameLabel, TypeLabel, Hidden, MakeFolder, Select, Cancel, Help;
  std::string NoFileChosen, InvalidName, FolderPrompt, BadFolderName;
};
FileDialogTexts FileDialogTextsFor(int interfaceLanguage);

// Checks the name box at Select: "" when the name may be taken, else the message to show.
std::string ValidateDialogFileName(const std::string& name, int interfaceLanguage);

// The read and save options dialog. Its check boxes keep their state for the whole run (the
// window is only hidden between uses); the option buttons are set anew at every showing.
class OptionsDialogModel {
 public:
  std::string Tag;  // "uni" or "alt" when shown; "" after Cancel

  // Shared answers.
  int FileOptions = 0;
  bool UseSignature = false;

  // Controls.
  bool chkSIG = false;
  bool chkUTF = false;
  bool chkKODIR = false;
  bool chkABZAC = false;
  int optSAVE = 0;  // 0 standard tabs, 1 current tab step
  bool Frame1Enabled = true;
  bool ShowsUnicode() const { return Tag == "uni"; }

  // Showing: sets the controls from FileOptions and resets FileOptions.
  void Activate();
  void AbzacClicked(bool checked);
  void Accept();
  void Cancel();
};

struct OptionsDialogTexts {
  std::string Caption, frUNI, chkSIG, chkUTF, frALT, chkKODIR, chkKODIRTip, chkABZAC, chkABZACTip,
      Frame1, optSAVE0, optSAVE0Tip, optSAVE1, optSAVE1Tip, cbOK, cbOKTip, cbCANCEL, cbCANCELTip;
};
OptionsDialogTexts OptionsDialogTextsFor(int interfaceLanguage);

}  // namespace kaldor
